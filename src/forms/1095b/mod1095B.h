// Form 1095-B records: the origin-of-policy codes of Box 8, the typing rules of the screen's boxes
// (kept free of any window so that they can be checked as tables), and the statements that make
// and store the rows of a form: the holder's PERSON row, the form's [1095B] and [1095B2] rows and
// the save of the whole screen.
//
// Every statement binds its values. A routine that writes does so inside the caller's unit of
// work and answers false with the engine's reason in *error; the caller shows it and undoes all.
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class frm1095B;

namespace f1095b {

inline const QString kAppliedFor = QStringLiteral("APPLIED FOR");

// The Box 8 list: an empty entry, then the six codes A to F with their texts.
const QStringList& PolicyOriginCode();
// The stored letter of a Box 8 text: its first character, or the empty text.
QString OriginLetter(const QString& comboText);
// The list text of a stored letter A to F; any other text unchanged.
QString OriginText(const QString& stored);
// Whether a form of the origin letter stored ("B") requires Part III, the issuer: origins B to F.
// A form of origin A (SHOP) names the employer in Part II instead.
bool IssuerRequired(const QString& originLetter);

// The SSN the rows carry: the box's text, or "APPLIED FOR" when it is blank.
QString HolderSsn(const QString& ssnBox);

// A policy holder without an SSN (none, or "APPLIED FOR") needs a date of birth, and a date of
// birth given is one by the rule every route takes it by (the value table: month first, 1915 to
// 2015); the save refuses a form without either, or with a date that is none, with this message.
// A date of blanks alone is none.
inline const QString kHolderDobMissing = QStringLiteral("Please enter valid Date of birth for policy holder.");
bool HolderDobMissing(const QString& ssn, const QString& dob);

// Parts II and III hold the addresses of the employer and the issuer. A state or ZIP code given
// there is judged as every United States address of the program is (the value table): in
// Part II always, since the e-file sends the employer as one in the United States; in Part III when
// the filing company is in the United States (a foreign filer's keeps its province and its foreign
// postal code). Whether they are required is the origin code's affair (code A asks for Part II).
// The save, the import and the e-file judge them alike; the save and the import say what is wrong
// with these messages.
inline const QString kEmployerStateWrong = QStringLiteral("Please enter a valid state in Part II, Box 14.");
inline const QString kEmployerZipWrong = QStringLiteral("Please enter a valid ZIP code in Part II, Box 15.");
inline const QString kIssuerStateWrong = QStringLiteral("Please enter a valid state in Part III, Box 21.");
inline const QString kIssuerZipWrong = QStringLiteral("Please enter a valid ZIP code in Part III, Box 22.");
// The messages of Part II's state and ZIP code, state first; none when neither is given or both pass.
QStringList EmployerAddressProblems(const QString& state, const QString& zip);
// The messages of Part III's state and ZIP code likewise; none for a filer outside the United States.
QStringList IssuerAddressProblems(const QString& state, const QString& zip, bool filerInUnitedStates);
// The employer's EIN of Box 11 as the box takes it (ValidateBox11EIN): none, or nine digits (the
// hyphen aside) whose prefix the IRS gives. The import lists, and the e-file refuses, another with
// this message.
bool IsBox11Ein(const QString& ein);
inline const QString kEmployerEinWrong = QStringLiteral("Please enter a valid EIN in Part II, Box 11.");
// Code A asks for the whole of Part II (name, EIN, street, city, state, ZIP code): the save's message,
// and the import error list's (whose column takes 75 characters).
inline const QString kEmployerRequired =
    QStringLiteral("You have selected code A on line 8.  Part II: Employer Sponsored Coverage is required.");
inline const QString kEmployerRequiredListed = QStringLiteral("Code A on line 8 requires Part II: Employer Sponsored Coverage");
// Whether the filing company, the issuer of Part III, is in the United States by the value table's
// country reader over its stored code and name. A company that is not on file counts as one.
bool FilerInUnitedStates(long long companyId);

// Characters the name and address boxes of Parts II and III refuse.
bool IsPunctuationKey(int keyAscii);

// A box's text and caret after a typed key that the box rebuilds itself.
struct Typed {
    QString text;
    int caret = 0;
};
// EIN typing: a digit or the hyphen rebuilds the text in the EIN layout; other keys (but
// Backspace, which the caller leaves to the box) change nothing, given as nullopt.
std::optional<Typed> TypeEinKey(const QString& text, int selStart, int selLength, int keyAscii);
// Date typing: a digit or "/" rebuilds the text as mm/dd/yyyy; other keys change nothing.
std::optional<Typed> TypeDateKey(const QString& text, int selStart, int selLength, int keyAscii);

// The name of the first covered individual from the holder's name parts.
QString CoveredName(const QString& first, const QString& middle, const QString& last, const QString& suffix);

// What the save finds wrong with one Part IV line (boxes 0 name, 1 SSN, 2 date of birth, 3 all
// 12 months, 4-15 the months, as the screen holds them). Line 23 always needs a name; another line
// needs one only once something else on it is filled. A name of blanks lets the line pass.
// An SSN or a date of birth given is judged by the rule of its box (IsValidSsn, IsBirthDate), which
// the import lists it by.
enum class LineProblem { None, NameRequired, SsnOrDobRequired, InvalidSsn, InvalidDob, NoMonth };
LineProblem CheckCoveredLine(int line, const QStringList& boxes);

// A whole number above zero, or 0.
long long PositiveNumber(const QString& text);

// The next PERSID of the company ("1" for a company without employees).
QString NextPersID1095B(const QString& companyId);

// The holder on the screen as a new PERSON row of the screen's company and number.
bool InsertEmp1095B(const frm1095B& f, QString* error);
// The form's number (into lblIDClient) and its [1095B] and key-only [1095B2] rows.
bool Create1095BRecords(frm1095B& f, QString* error);
// Insert1095B's rows: [1095B] with ID_CLIENT "1" and the key row of [1095B2].
bool InsertForm1095B(const frm1095B& f, QString* error);
// Every statement of a save: the continuation row when missing, the holder's TIN, both rows,
// the finished flags, the void and the company's e-file status row. The flags, the print mark and
// the e-file status are written only where the save changed a value of the form (changedForm
// tells whether it did).
bool Store1095B(const frm1095B& f, QString* error, bool* changedForm = nullptr);
// Whether [1095B2] holds the row of the form shown.
bool Has1095B2Row(const frm1095B& f);

} // namespace f1095b
