// The e-file copy: forms that are finished, not corrected and not yet e-filed are copied out of
// the tax-form tables into the flat transfer tables of their form (IRS_1095C with IRS_1095C2, or
// IRS_1095B with IRS_1095B2), one company per call, and the copied rows are then finished into
// the shape the upload workbook expects.
//
//   IRSRecordInput in;
//   in.formLink = "1095C";
//   in.companyId = 12;
//   in.mode = EfileMode::MultipleCompanies;          // or SingleCompany with in.recipients
//   IRSRecordResult r = CreateIRSRecord(in);
//   if (r.status == IRSRecordStatus::Failed) ... r.error ...
//   ... after the last company: FinishIRSRecords("1095C"), then the upload workbook ...
//   ... after a successful upload: mark exactly r.copied as e-filed ...
//
// Nothing here marks a form e-filed: the run marks the forms of r.copied once the upload has
// succeeded.
#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

enum class EfileMode {
    SingleCompany,      // the chosen forms of one company (IRSRecordInput::recipients)
    MultipleCompanies,  // every eligible form of the company
};

// One form of an employee: PERSID and ID_CLIENT (the form number, as stored).
struct RecipientKey {
    long long persId = 0;
    QString idClient;
    bool operator==(const RecipientKey&) const = default;
};

// One form that was copied: its company, employee and form number.
struct FormKey {
    long long companyId = 0;
    long long persId = 0;
    QString idClient;
    bool operator==(const FormKey&) const = default;
};

// A value that the copy would put into a transfer column too small for it.
struct TooLongValue {
    FormKey form;        // the form that holds it
    QString column;      // the transfer column ("paddress1")
    QString value;       // as the copy would send it
    int length = 0;      // its characters
    int limit = 0;       // the column's
};

// A value stored on a form that the program's own rules (the value readers, ValueRules.h, and the
// save's rules between values) refuse, and that the copy would therefore send: a line 15 amount
// past what its box takes, an employee's address the employee screen would not store, a state or
// telephone number the readers refuse, line 14 coded for All 12 Months beside a month, ... A form
// of an older database, or one stored before the rule, may hold one.
struct RefusedValue {
    FormKey form;        // the form that holds it
    QString column;      // the form's column ("AMT_15_JAN", "R_STATE")
    QString value;       // as stored
    QString reason;      // what is wrong with it, in the words of the form
    bool valueNamed = false; // the reason quotes the value itself
};

struct IRSRecordInput {
    QString formLink;                     // "1095C" or "1095B"; any other code copies nothing
    long long companyId = 0;              // COMPANYID of the company (COMPFEDID of its forms)
    EfileMode mode = EfileMode::SingleCompany;
    std::vector<RecipientKey> recipients; // SingleCompany: the chosen forms; ignored otherwise
    // Leaves out the forms an earlier run sent without learning the outcome (EfileSending.h), when
    // the user chose not to send them again.
    bool leaveOutUnknownOutcome = false;
    // Progress captions ("Collecting 1095-C data ..."), for the screen's message label; optional.
    std::function<void(const QString&)> showMessage;
};

enum class IRSRecordStatus {
    Copied,     // at least one form copied
    NoForms,    // nothing eligible (or a form code other than 1095C and 1095B)
    TooLong,    // a value does not fit its transfer column: nothing was copied, error names it
    Refused,    // a value the program's rules refuse: nothing was copied, error names it
    Failed,     // a statement was refused: nothing of this call is kept, error has the engine's words
};

struct IRSRecordResult {
    IRSRecordStatus status = IRSRecordStatus::NoForms;
    std::vector<FormKey> copied;          // in the order of the form rows
    QString error;
    std::optional<TooLongValue> tooLong;  // TooLong: the first value that does not fit
    std::optional<RefusedValue> refused;  // Refused: the first value the rules refuse
};

// Copies the company's eligible forms (all of them, or the chosen ones) with their continuation
// pages, and sets the employer telephone and the countries from the company and employee rows.
// A form that keeps a street's two lines joined sends the company's (or employee's) own lines
// where the joined street is theirs. Every value is held to the rules the screens and imports
// store it by (RefusedValue), then measured against its transfer column: the first that fails
// stops the call before anything is copied, and error names the form, the person, what is wrong
// (or the field, the value's length and the limit) and the value. One unit of work: a refused
// statement is logged and undoes the whole call.
IRSRecordResult CreateIRSRecord(const IRSRecordInput& input);

// The sentence that names a value too long for its transfer column, for the form code's form.
QString TooLongMessage(const QString& formLink, const TooLongValue& value);
// The sentence that names a value the rules refuse.
QString RefusedMessage(const QString& formLink, const RefusedValue& value);

// Finishes every row of the form's transfer tables: form type, telephone layout, "X" marks to
// "TRUE". A second pass changes nothing. False, logged, with the reason in error, when a
// statement is refused (then nothing of the pass is kept). Other form codes do nothing.
bool FinishIRSRecords(const QString& formLink, const std::function<void(const QString&)>& showMessage = {},
                      QString* error = nullptr);
