// One judge per form kind: the list of values a 1095-C, a 1095-B (each with its continuation page)
// and a 1094-C or 1094-B needs, each read by its kind's reader (ReadValue), in one place. The
// form screens' saves, the print, the e-file copy and the data list ask it about a stored row (or a
// row as it would be stored) and act on the one verdict: taken, with the values laid out as their
// readers lay them out, or the first value refused, by its column, the value and the words that
// say whose value it is and what is wrong ("the employee's ZIP code is refused: ...").
//
// The judge reads its values through SQL expressions over a form row (alias a), its company (c,
// COMPANY by COMPFEDID) and its employee (e, PERSON by COMPFEDID and PERSID): the employer's
// telephone and the countries come from the company and the employee. A Null reads as empty.
#pragma once
#include "data/ValueRules.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace app {

enum class JudgedForm {
    F1095C,    // page 1 of the 1095-C (table 1095C)
    F1095C2,   // its continuation page, covered individuals 7 to 18 (1095C2)
    F1095B,
    F1095B2,
    F1094C,    // the filer's values of a transmittal
    F1094B,
};

// Whose value a refused column is, for the message that says where to mend it.
enum class Owner { Company, Employee, Form };

// What the judge finds wrong with a form's stored value: its column, the value and the words
// ("the employee's state is refused: ..."). valueNamed: the words quote the value already. owner:
// whose value it is where the column alone does not say (a country: the company's or the employee's).
struct Refusal {
    QString column;
    QString value;
    QString reason;
    bool valueNamed = false;
    std::optional<Owner> owner = std::nullopt;
};

// Values laid out by their readers where the layout is not the stored text: name and value.
using SentValues = std::vector<std::pair<QString, QString>>;

// The values of a taken form as their readers lay them out, where that is not the stored text
// trimmed ("oh" as "OH", "2134" as "02134", "applied for" as "APPLIED FOR"): sent by the upload's
// field names ("rstate", "pfin", "cTIN3"), paper by the form's columns ("R_STATE", "FEDERALID",
// "PART3_19B"), which the print tables share.
struct LaidOut {
    SentValues sent;
    SentValues paper;
};

// The judge of one form kind: the expressions read from a form row (FormRows), and the judge of
// one row's values (in that order).
struct FormJudge {
    QStringList expressions;
    std::function<std::optional<Refusal>(const QStringList& values, LaidOut& laidOut)> judge;
};
const FormJudge& JudgeOf(JudgedForm form);

// The judge's answer on one row.
struct Verdict {
    bool found = true;               // the row was there to judge
    QString error;                   // the row could not be read (the engine's words)
    std::optional<Refusal> refused;  // the first value refused
    LaidOut laidOut;                 // a taken row's values as laid out
    bool taken() const { return found && error.isEmpty() && !refused; }
};

// The stored form row of the table of the kind by its key, judged. finishedOnly: a page 1 stored
// unfinished (FINISHED 0) is not found, as a draft that no route prints or sends.
Verdict JudgeStored(JudgedForm form, long long companyId, long long persId, const QString& idClient, bool finishedOnly = false);
// A transmittal's filer values as a row of table holds them (the print's table): keyed by COMPFEDID.
Verdict JudgeTransmittal(JudgedForm form, const QString& table, long long companyId);
// A row as a screen would store it: the form's columns by name (a column not given reads as
// empty), with the company and the employee of the key as stored.
Verdict JudgeRow(JudgedForm form, const QHash<QString, QString>& row, long long companyId, long long persId);

// The form table of a kind ("1095C", "1095C2", "1095B", "1095B2", "1094C", "1094B").
QString FormTableOf(JudgedForm form);

Owner OwnerOf(JudgedForm form, const QString& column);
Owner OwnerOf(JudgedForm form, const Refusal& r);
// Whether the refused value is a column of the form's own row, which a box of the form shows and
// may mend: the company's telephone and the countries are read from the company and the employee
// (COMPANY, PERSON), and only their screens change them.
bool FormHolds(const Refusal& r);

// Where a refusal is shown, for the way to the screen its words name: elsewhere (the print), where
// the words name the screen alone; or on the form screen, whose boxes of that screen's values
// (the employee's, the employer's or issuer's) open it by Enter as by a click, the form's typed
// entries kept, and the words say so.
enum class ShownOn { Elsewhere, FormScreen };

// The refusal as one sentence for a message: its words with a capital, the value where the words
// do not quote it, and where to mend it ("Please correct it on the company screen (Edit Company)",
// "... employee screen (Edit Employee)", "Please correct it on the form"), on the form screen with
// the key that opens that screen ("..., which Enter in the employee's boxes of this form opens"),
// then "then <then>."
QString RefusalText(JudgedForm form, const Refusal& r, const QString& then, ShownOn shownOn = ShownOn::Elsewhere);

// The refusal's words alone, as RefusalText begins: with a capital, and the value where the
// words do not quote it ("The employee's suffix is refused: ...").
QString RefusalWords(const Refusal& r);

// What every form's judge says of a recipient's suffix (who: "employee"), by the suffix reader:
// the refusal (column R_SUFFIX), or none where the reader takes it. The employee screen asks it
// before it stores a suffix, so that no suffix it stores is refused by a form's save, print or e-file.
std::optional<Refusal> SuffixRefusal(const QString& who, const QString& suffix);

// A covered individual's SSN (column (b) of Part IV of a 1095-B, of Part III of a 1095-C), as every
// form's judge reads it: the SSN reader's reading, and "APPLIED FOR" (any letter case) refused by
// name, for it is no TIN the IRS can match: a covered individual without an SSN is given by the
// date of birth (column (c)). The covered lines' leave step and the form screens' saves ask it too.
ValueReading ReadCoveredSsn(const QString& text);

// The text of a value as the reader of a column lays it out in paper, or the stored text itself.
QString PaperValue(const LaidOut& laidOut, const QString& column, const QString& stored);

// --- The parts the judges and the e-file copy share ---

// An expression over the joined row of alias where FormRows found one, fallback where it did not.
QString RowValue(const QString& alias, const QString& expression, const QString& fallback);
// A column of the form's company or employee, as an expression over FormRows.
QString CompanyValue(const QString& column, const QString& fallback);
QString PersonValue(const QString& column, const QString& fallback);
// The form rows of formTable (alias a) with their company (c) and their employee (e), each found
// once per form: PERSON has no unique key, so a form's employee is the first row of its company
// and PERSID. A source in parentheses ("(SELECT ...)") is taken as it is.
QString FormRows(const QString& formTable);
// The stored country of the employee (code and name together for StoredCountry; "US" where the
// form has no employee row) and of the company.
QString RecipientCountry();
QString CompanyCountry();
// The country of such a value, by the country reader; storedCode (optional) gets the code as stored.
CountryReading StoredCountry(const QString& pair, QString* storedCode = nullptr);
// The telephone number as the e-file sends it: the reader's "(614) 555-0100" as "614-555-0100".
QString SentPhone(const QString& stored);

// Reads of one pass over many forms: a value the forms share (an EIN, a telephone, a code) is read
// once per pass. The reader gives one reading for one text, so the verdict is the same either way.
class JudgeReadingsScope {
public:
    JudgeReadingsScope();
    ~JudgeReadingsScope();
    JudgeReadingsScope(const JudgeReadingsScope&) = delete;
    JudgeReadingsScope& operator=(const JudgeReadingsScope&) = delete;

private:
    void* outer_;
    void* readings_;
};

} // namespace app
