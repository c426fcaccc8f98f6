// What the 1095-C and 1095-B copies share: the column mapping generated from the transfer
// tables' layouts, the selection of eligible forms, the one pass that reads, judges, lays out and
// writes each form's values, the "X" to "TRUE" pass and the statement runner that logs a refusal
// and reports it.
#pragma once
#include "app/FormJudge.h"
#include "data/ValueRules.h"
#include "efile/modCreateEfileIRS.h"
#include "platform/db/TableLayout.h"
#include "platform/db/Value.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace efile {

// One target column of a transfer table and the expression it takes, over the form row a, its
// company c and its employee e (FormRows).
struct CopyColumn {
    QString target;
    QString source;
    bool text = false;   // a text column: sent trimmed, with apostrophes, measured against limit
    bool check = false;  // a check column (default "FALSE"): "X" goes as "TRUE"
    int limit = 0;       // the text column's size
};

// Source of a transfer column, or a null text for a column the copy leaves to its default.
using SourceOf = std::function<QString(const QString& transferColumn)>;

// Walks the layout in column order. Throws std::logic_error for a column that sourceOf maps to
// an empty text, so that a layout change that the mapping misses shows at once. The copy (CopyForms)
// sends every text column's value as SentText lays it out, and a check column's "X" as "TRUE", so
// the rows come out of the copy already finished.
std::vector<CopyColumn> MapColumns(const db::TableLayout& transfer, const SourceOf& sourceOf);

// A text value as the e-file sends it: without white space at either end (TrimWhiteSpace, the
// trimming the value readers share) and with an apostrophe where the database keeps its double
// quote ("O\"Brien" goes as "O'Brien").
QString SentText(const QString& stored);

// A check column's value: "TRUE" for a ticked box, anything else as it is.
QString TickedAsTrue(const QString& expression);

// The joined form rows and their values, and the judge's parts the copy uses, are the judge's own.
using app::CompanyValue;
using app::FormRows;
using app::LaidOut;
using app::PersonValue;
using app::Refusal;
using app::SentValues;

// Street line 1 or 2 of the form's company or employee, for a form that keeps both lines joined
// in one street (formStreet, with formSecond after it). Where the form's street is the row's two
// lines joined (OwnStreetSql: symbols, white space and letter case aside), the row's own lines go
// as stored, each trimmed, a lone second line moving up; otherwise formStreet goes as line 1 and
// formSecond as line 2, so a street typed or imported on the form is sent as the form holds it. The
// company's street and the employee's go by this one rule: "12 1/2 Main St" / "#4" goes as stored.
QString CompanyStreetLine(int line, const QString& formStreet, const QString& formSecond);
QString PersonStreetLine(int line, const QString& formStreet, const QString& formSecond);

// The condition that a row's check columns still hold a ticked "X".
QString AnyTicked(const db::TableLayout& transfer);

// The form tables' spelling of a transfer table's month ("Jun" gives "JUNE"), or a null text.
QString FormMonth(const QString& transferMonth);

// A covered-individual column of a transfer table ("cName7", "cAll1210", "cDec18") as the column
// of the form table: prefix "PART3_" or "PART4_", the line being the individual plus lineOffset.
// A null text when the name is not a covered-individual column.
QString CoveredSource(const QString& column, const QString& prefix, int lineOffset);

// A literal text for the SELECT list.
inline QString Literal(const QString& text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

// The eligible forms of the call, as a WHERE condition over a form table (alias a), with its
// bound values appended to params: finished, not corrected, not yet e-filed, of the company, and
// in single-company mode the one form; without those an earlier run sent with the outcome not known
// when the input leaves them out.
QString EligibleForms(const QString& alias, const IRSRecordInput& in, const RecipientKey* one,
                      std::vector<db::Value>& params);

// The rows of a form table that one call key selects: a condition over alias a and its values.
struct FormSelection {
    QString where;
    std::vector<db::Value> params;
};
// Page 1: the eligible forms (EligibleForms). Continuation: the rows of the continuation table
// whose page 1 in pageOneTable is eligible (joined on all three keys).
FormSelection PageOneSelection(const IRSRecordInput& in, const RecipientKey* one);
FormSelection ContinuationSelection(const IRSRecordInput& in, const RecipientKey* one, const QString& pageOneTable);

// One UPDATE that turns "X" into "TRUE" in every check column of the table (those whose default
// is "FALSE") of the rows that still hold one; other values stay.
QString ConvertChecksSql(const db::TableLayout& transfer);

// Runs a statement through the database object; a refusal is logged under label (with the
// statement) and the engine's words kept in error (the first refusal's only).
bool Step(const QString& sql, const std::vector<db::Value>& params, const QString& label, QString& error);

// The recipients of a call, each once and in their order; one empty key in multiple-companies mode.
std::vector<const RecipientKey*> CallKeys(const IRSRecordInput& in);

// The keys of the forms the condition selects, in the order of the form rows.
bool SelectFormKeys(const QString& formTable, const QString& condition, const std::vector<db::Value>& params,
                    std::vector<FormKey>& keys, QString& error);

// Shows a progress caption through the input's callback, when it has one.
void ShowProgress(const IRSRecordInput& in, const QString& text);

// What a copy routine met that stopped it: a refused statement (error), a value too long for its
// transfer column (tooLong, error empty) or a value the rules refuse (refused, error empty).
struct CopyStop {
    QString error;
    std::optional<TooLongValue> tooLong;
    std::optional<RefusedValue> refused;
};

// Copies into the transfer table the rows of formTable that select gives for each call key
// (PageOneSelection, or ContinuationSelection for a continuation table), in one pass over them:
// each row's values are read once, held to the rules (the first the rules refuse, in the order of
// the rows, stops the copy: stop.refused), laid out as the judge laid them out and as SentText
// sends text, measured against their columns (the first too long, once every row has passed the
// rules: stop.tooLong), and written as bound values, each as soon as it has passed. Call it inside
// a unit of work that is rolled back when it returns false: nothing then stays written unless
// every row passes.
bool CopyForms(const IRSRecordInput& in, const db::TableLayout& transfer, const std::vector<CopyColumn>& columns,
               const QString& formTable, const app::FormJudge& rules,
               const std::function<FormSelection(const RecipientKey*)>& select, CopyStop& stop);

} // namespace efile
