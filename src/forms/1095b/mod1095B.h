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

// The SSN the rows carry: the box's text, or "APPLIED FOR" when it is blank.
QString HolderSsn(const QString& ssnBox);

// A policy holder without an SSN (none, or "APPLIED FOR") needs a date of birth, and a date of
// birth given is one by the rule every route takes it by (IsBirthDate: month first, 1915 to
// 2015); the save refuses a form without either, or with a date that is none, with this message.
// A date of blanks alone is none.
inline const QString kHolderDobMissing = QStringLiteral("Please enter valid Date of birth for policy holder.");
bool HolderDobMissing(const QString& ssn, const QString& dob);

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
// The text of a date box when it is left: mm/dd/yyyy when it reads as a month-first date.
QString DateOnLeaving(const QString& text);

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
// the finished flags, the void and the company's e-file status row.
bool Store1095B(const frm1095B& f, QString* error);
// Whether [1095B2] holds the row of the form shown.
bool Has1095B2Row(const frm1095B& f);

} // namespace f1095b
