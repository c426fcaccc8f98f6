// What the 1095-C and 1095-B copies share: the column mapping generated from the transfer
// tables' layouts, the selection of eligible forms, the one pass that reads, judges, lays out and
// writes each form's values, the "X" to "TRUE" pass and the statement runner that logs a refusal
// and reports it.
#pragma once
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

// A column of the form's company (COMPANY by COMPFEDID, alias c) or of its employee (PERSON by
// COMPFEDID and PERSID, alias e), as an expression over the rows FormRows joins; fallback where
// there is no such row.
QString CompanyValue(const QString& column, const QString& fallback);
QString PersonValue(const QString& column, const QString& fallback);

// The form rows of formTable (alias a) with their company (c) and their employee (e), each found
// once per form: PERSON has no unique key, so a form's employee is the first row of its company
// and PERSID.
QString FormRows(const QString& formTable);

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

// What one rule finds wrong with a form's stored value: its column, the value and the reason;
// nothing when the row passes. valueNamed: the reason quotes the value already.
struct Refusal {
    QString column;
    QString value;
    QString reason;
    bool valueNamed = false;
};

// The values the copy sends laid out by their readers where the reader's layout is not the stored
// text ("oh" goes as "OH", "1/2/1980" as "01/02/1980", "7" as "07"): transfer column and value.
using SentValues = std::vector<std::pair<QString, QString>>;

// Reads a stored value by its kind's reader (ReadValue), the one rule the screens and the imports
// store it by. A value the reader refuses is refused naming the form's column, the value and what
// it is (words: "the employee's state"); a required value that is none as "<words> is empty". A
// taken value goes into sent under the transfer column target (when not empty) where the reader
// lays it out otherwise than the copy's trimmed text. stored (optional) gets the reader's layout.
std::optional<Refusal> ReadStored(ValueKind kind, const QString& column, const QString& value, const QString& words,
                                  bool required, SentValues& sent, const QString& target, QString* stored = nullptr);
// The refusal of a reading (ReadValue of value), or nothing for a value taken (or none where it is
// not required): what ReadStored answers, for a caller that makes its column and words only when
// they are needed.
std::optional<Refusal> RefusalOf(const ValueReading& reading, const QString& column, const QString& value,
                                 const QString& words, bool required);
// What the copy sends for a value its reader took: the reader's layout (a telephone as SentPhone
// lays it out). Whether it differs from the copy's trimmed text: laidOut.
QString SentLayout(ValueKind kind, const ValueReading& reading, const QString& value, bool& laidOut);

// The rules a form's stored values are held to before the copy: the expressions read from each
// eligible form row (alias a), and the judge of one row's values, in that order. The judge puts
// the values the copy sends laid out into sent.
struct FormRules {
    QStringList expressions;
    std::function<std::optional<Refusal>(const QStringList& values, SentValues& sent)> judge;
};

// The recipient's address on a form as the employee screen requires it: street and city; the
// country (countryPair, of RecipientCountry) by the one country reader, sent as the list's code in
// rcountry; in the United States a state and a ZIP code, each read by its reader and laid out into
// rstate and rzip; abroad the province (form column R_STATE, at most the two characters the e-file
// takes) into rstate and the postal code alone into rzip (ForeignAddressRefusal). who names the
// recipient ("employee").
std::optional<Refusal> AddressRefusal(const QString& who, const QString& street, const QString& city, const QString& state,
                                      const QString& zip, const QString& countryPair, SentValues& sent);
// The country of a value RecipientCountry or CompanyCountry gave, by the value table's country
// reader (ReadCountry); storedCode (optional) gets the code as stored.
CountryReading StoredCountry(const QString& pair, QString* storedCode = nullptr);
// The country of such a value: refused naming whose it is when the reader refuses it; else read
// into country, and sent laid out under target (when not empty) where the stored code is not the
// list's ("UK" goes as GB, none with the name CANADA as CA).
std::optional<Refusal> CountryRefusal(const QString& who, const QString& pair, SentValues& sent, const QString& target,
                                      CountryReading& country);
// An address abroad on a form: the province of stateColumn read as the e-file takes it, into
// stateTarget; the postal column's postal code without the country's name before it, into zipTarget.
std::optional<Refusal> ForeignAddressRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                             const QString& zip, const CountryReading& country,
                                             SentValues& sent, const QString& stateTarget, const QString& zipTarget);
// The state and ZIP code of a United States address, each read by its reader when given and laid
// out into the transfer columns stateTarget and zipTarget; the refusal names the form's column and
// whose address it is ("employer"). With required, a state or ZIP code the entry step reads as none
// is refused as empty.
std::optional<Refusal> GivenStateZipRefusal(const QString& who, const QString& stateColumn, const QString& state,
                                            const QString& zipColumn, const QString& zip, SentValues& sent,
                                            const QString& stateTarget, const QString& zipTarget, bool required = false);
// An address in a territory of the United States (ReadCountry: Puerto Rico, Guam, ...), which the
// IRS takes as a state of a United States address: the form's state and ZIP code as the copy reads
// them, the territory's code where the form holds no state and the ZIP code without the
// territory's name that a form made when such an address was kept abroad holds before it
// ("PUERTO RICO 00901"). For any other country the form's own two.
struct UsStateAndZip {
    QString state;
    QString zip;
};
UsStateAndZip TerritoryStateAndZip(const CountryReading& country, const QString& state, const QString& zip);
// Once such an address is taken: its state and ZIP code as their readers lay them out and the
// country US go in place of the form's, under the transfer columns given (no country for an empty
// countryTarget). Nothing for any other country.
void SendTerritoryAsUnitedStates(const CountryReading& country, const UsStateAndZip& read, const QString& stateTarget,
                                 const QString& zipTarget, const QString& countryTarget, SentValues& sent);
// The covered individuals of one page, each line's name, SSN and date of birth (form columns
// <prefix><line>A, B and C, lines first to last) read by their readers and laid out into cName,
// cTIN and cDOB of the transfer (individual = line - lineOffset).
QStringList CoveredExpressions(const QString& prefix, int first, int last);
std::optional<Refusal> CoveredRefusal(const QStringList& values, int at, const QString& prefix, int first, int last,
                                      int lineOffset, SentValues& sent);
// A covered individual's name, SSN or date of birth in a transfer table ("cName7", "cTIN1", "cDOB18").
bool IsCoveredPersonColumn(const QString& column);
// The telephone number as the e-file sends it: the reader's "(614) 555-0100" as "614-555-0100".
QString SentPhone(const QString& stored);
// The expression of the form's employee's stored country, code and name together for StoredCountry
// ("US" where the form has no employee row).
QString RecipientCountry();
// The same of the form's company ("US" where the company is not on file).
QString CompanyCountry();

// Copies into the transfer table the rows of formTable that select gives for each call key
// (PageOneSelection, or ContinuationSelection for a continuation table), in one pass over them:
// each row's values are read once, held to the rules (the first the rules refuse, in the order of
// the rows, stops the copy: stop.refused), laid out as the judge laid them out and as SentText
// sends text, measured against their columns (the first too long, once every row has passed the
// rules: stop.tooLong), and written as bound values, each as soon as it has passed. Call it inside
// a unit of work that is rolled back when it returns false: nothing then stays written unless
// every row passes.
bool CopyForms(const IRSRecordInput& in, const db::TableLayout& transfer, const std::vector<CopyColumn>& columns,
               const QString& formTable, const FormRules& rules,
               const std::function<FormSelection(const RecipientKey*)>& select, CopyStop& stop);

} // namespace efile
