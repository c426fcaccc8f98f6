// Layout of the alignment table; the prior-year and test-database copies are made from it too.
#pragma once
#include "platform/db/TableLayout.h"

namespace data {

db::TableLayout FormAlignmentLayout(const QString& name);   // FormAlignment: offsets per form code

// The form codes of the delivered alignment rows, in the order they are written.
const QStringList& AlignmentFormCodes();

// PrintedContinuation: one row for each 1095-B or 1095-C (FORM "1095B" or "1095C" and the form's
// key) whose continuation page has been printed. The first page keeps its mark in the form's own
// PRINTED column; the continuation page is printed in runs of its own and marked here.
db::TableLayout PrintedContinuationLayout();
// The triggers that keep a continuation page's mark no longer than the form's print state: a
// statement that clears a form's PRINTED (the form changed, was corrected or unfinished) or
// deletes the form takes its continuation page's mark too, on every route alike. The print
// screen makes them when it opens, before it can set a mark.
QStringList PrintedContinuationTriggers();

} // namespace data
