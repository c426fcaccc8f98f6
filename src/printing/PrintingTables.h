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

// PrintJobs: one row for each job handed to the printer whose outcome is not yet known, written
// before the job goes (JOB 0) and given the printing system's job number once it took it. A row
// holds the job as sent (number, queue, title) and the form as sent (a fingerprint of its stored
// rows when its page was made). The row goes when the job has ended: with the form's printed mark,
// in one unit of work, when it completed. A row left by a program that ended meanwhile, or by a
// watch that stopped while the printing system still had the job, is followed again.
db::TableLayout PrintJobsLayout();
// The columns a database of an earlier build lacks (added when the print records are made ready).
std::vector<db::FieldDef> PrintJobsSendColumns();
// The triggers that delete a print record with the form, employee or company it names.
QStringList PrintJobsTriggers();

} // namespace data
