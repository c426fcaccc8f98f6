// What the 1095-C and 1095-B copies share: the column mapping generated from the transfer
// tables' layouts, the selection of eligible forms, the "X" to "TRUE" pass and the statement
// runner that logs a refusal and reports it.
#pragma once
#include "efile/modCreateEfileIRS.h"
#include "platform/db/TableLayout.h"
#include "platform/db/Value.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace efile {

// One target column of a transfer table and the expression of the form row it takes.
struct CopyColumn {
    QString target;
    QString source;
};

// Source of a transfer column, or a null text for a column the copy leaves to its default.
using SourceOf = std::function<QString(const QString& transferColumn)>;

// Walks the layout in column order. Throws std::logic_error for a column that sourceOf maps to
// an empty text, so that a layout change that the mapping misses shows at once. Every text column
// takes its value without blanks, tabs or line breaks at either end (Trimmed). A check column
// (default "FALSE") takes "TRUE" where the form holds "X" and the stored value otherwise, so the
// rows come out of the copy already finished.
std::vector<CopyColumn> MapColumns(const db::TableLayout& transfer, const SourceOf& sourceOf);

// An SQL text expression without blanks, tabs or line breaks at either end (Null stays Null).
QString Trimmed(const QString& expression);

// A check column's value: "TRUE" for a ticked box, anything else as it is.
QString TickedAsTrue(const QString& expression);

// A column of the form's company (COMPANY by COMPFEDID) or of its employee (PERSON by COMPFEDID
// and PERSID), as an expression over the form row a; fallback where there is no such row.
QString CompanyValue(const QString& column, const QString& fallback);
QString PersonValue(const QString& column, const QString& fallback);

// Street line 1 or 2 of the form's company or employee, for a form that keeps both lines joined
// in one street (formStreet, with formSecond after it). Where the form's street is the row's two
// lines joined (symbols, blanks and letter case aside), the row's own lines go, a lone second line
// moving up; otherwise formStreet goes as line 1 and formSecond as line 2, so a street typed or
// imported on the form is sent as the form holds it. The company's lines lose the symbols the forms drop from a
// filer's street, as its Box 9 does; an employee's go as stored.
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
// in single-company mode the one form.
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

// The first value that the copy of the selected rows of formTable would put into a text column of
// the transfer table that is too small for it (in the order of the rows, then of the columns).
// False with the reason in error when the rows cannot be read.
bool FindTooLong(const db::TableLayout& transfer, const std::vector<CopyColumn>& columns, const QString& formTable,
                 const FormSelection& selection, std::optional<TooLongValue>& found, QString& error);

// "INSERT INTO target (cols) SELECT sources FROM [form] AS a WHERE condition".
QString InsertSelect(const QString& target, const std::vector<CopyColumn>& columns, const QString& formTable,
                     const QString& condition);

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

// What one rule finds wrong with a form's stored value: its column and the reason; nothing when
// the row passes.
struct Refusal {
    QString column;
    QString value;
    QString reason;
};
// The rules a form's stored values are held to before the copy: the expressions read from each
// eligible form row (alias a), and the judge of one row's values, in that order.
struct FormRules {
    QStringList expressions;
    std::function<std::optional<Refusal>(const QStringList& values)> judge;
};
// The first eligible form of the call, in the order of the form rows, that the rules refuse
// (stop.refused); false when one is found or the rows cannot be read (stop.error).
bool FindRefused(const IRSRecordInput& in, const QString& formTable, const FormRules& rules, CopyStop& stop);

// The recipient's address on a form as the employee screen requires it (employee_rules): street
// and city; in the United States (countryCode "US" or none) a state the program knows and a ZIP
// code of 5 or 9 digits. Outside it the form keeps the province and the country with the postal
// code in those columns, which the screen has judged. who names the recipient ("employee").
std::optional<Refusal> AddressRefusal(const QString& who, const QString& street, const QString& city, const QString& state,
                                      const QString& zip, const QString& countryCode);
// The state and ZIP code of a United States address: a state the program knows and a ZIP code of 5
// or 9 digits, the refusal naming the given column and whose address it is ("employer").
std::optional<Refusal> StateZipRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                       const QString& zipColumn, const QString& zip);
// The same for a state and a ZIP code that may be left out: each is judged when given.
std::optional<Refusal> GivenStateZipRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                            const QString& zipColumn, const QString& zip);
// The expression of the form's employee's country code ("US" where the form has no employee row).
QString RecipientCountry();
// The expression of the form's company's country code ("US" where the company is not on file).
QString CompanyCountry();

// Copies into the page-1 transfer table the eligible rows of formTable ("1095C", "1095B") for
// the call's recipients, or for the whole company. A value too long for its column stops the
// copy before it writes anything.
bool CopyEligiblePageOnes(const IRSRecordInput& in, const db::TableLayout& transfer, const std::vector<CopyColumn>& columns,
                          const QString& formTable, CopyStop& stop);

// Copies into the continuation transfer table the rows of continuationTable whose page 1 in
// pageOneTable is one the call copies (joined on all three keys), so no other form's page 2 goes.
bool CopyEligibleContinuations(const IRSRecordInput& in, const db::TableLayout& transfer,
                               const std::vector<CopyColumn>& columns, const QString& pageOneTable,
                               const QString& continuationTable, CopyStop& stop);

} // namespace efile
