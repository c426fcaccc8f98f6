// What the employee screen requires of an employee's name and address before it stores one, as
// tests of the texts its boxes hold, with the messages it shows: the screen's save checks use
// them, and so do both form imports, the employee-list import and the e-file data, which hold each
// employee and form they store or send to the same rules.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace app {
class ValueBoxes;
}
namespace ui {
class TextBox;
}

namespace employee_rules {

inline const QString kFullNameMissing = QStringLiteral("Please enter Full Name for this employee.");
inline const QString kFullOrCompanyNameMissing = QStringLiteral("Please enter Full Name and/or Company name for this employee.");
inline const QString kFirstNameMissing = QStringLiteral("Please enter employee's first name.");
inline const QString kStreetMissing = QStringLiteral("Please complete employee's address.");
// A street line longer than the e-file sends; the reader's reason follows.
inline const QString kStreetTooLong = QStringLiteral("Please shorten employee's address.");
inline const QString kCityMissing = QStringLiteral("Please complete employee's city.");
inline const QString kStateMissing = QStringLiteral("Please complete employee's state.");
inline const QString kStateUnknown = QStringLiteral("Please select a proper state.");
inline const QString kZipMissing = QStringLiteral("Please complete employee's ZIP code.");
inline const QString kPostalCodeMissing = QStringLiteral("Please complete employee's address.");
inline const QString kProvinceTooLong = QStringLiteral("Please enter a province of at most 2 characters, as the e-file takes it.");
inline const QString kPhoneIncomplete = QStringLiteral("Please complete employee's telephone number.");
// A telephone number the value table refuses; the reader's reason (what is wrong) follows.
inline const QString kPhoneRefused = QStringLiteral("Please correct employee's telephone number.");

// A name part that the name rule leaves empty is none, as an empty one is: blanks alone, or
// symbols alone ("?", "#", "$$"), which the rule drops from every name it stores.
bool NamePartMissing(const QString& part);
// A name part given (not blank) of symbols alone: one that NamePartMissing calls none only
// because the name rule drops every character of it.
bool NameOfSymbolsAlone(const QString& part);
// A person with an SSN needs a last name, or a second name line in its place.
bool FullNameMissing(const QString& lastName, const QString& name2);
// A holder of an EIN needs some name: first, last or the second name line.
bool FullOrCompanyNameMissing(const QString& firstName, const QString& lastName, const QString& name2);

// A name part holding a character that breaks the e-file and print layouts (\ / : * ? " < > | @ !
// $ % ^ = + ~ ` [ ] { } ; & ( ) _): refused in the first and last name of an employee of a tax form.
// The name is judged as the user writes it, apostrophes as apostrophes.
bool HasRefusedNameCharacter(const QString& name);
// The import error list's words for such a name (the screen's own message does not fit its column).
inline const QString kNameCharactersRefused =
    QStringLiteral("A name takes letters (accented too), digits, blanks, - . ' but no & / or \\");

// Why a name part is refused for a character that no print or e-file carries (a writing-direction
// mark inside it, a tab): the name reader's reason; empty for any other name. The employee, 1095-C
// and 1095-B screens refuse such a name when its box is left and at the save, whatever the form,
// with kNameNotPrinted before the reason (both imports and the employee list list the cell that
// holds one when they stage it).
QString NameNotPrintedReason(const QString& part);
inline const QString kNameNotPrinted = QStringLiteral("Please correct employee's name.");

// The name checks of a form screen's first and last name boxes, when left and at the save: a name
// the name rule leaves empty (symbols alone: "?", "$$") is missing, as an empty one is, with the
// box's missing-name message; one holding a character no print or e-file carries is refused with
// kNameNotPrinted and the reason. Any other name is left as the employee record gives it.
void AddNameBoxChecks(app::ValueBoxes& boxes, ui::TextBox* first, ui::TextBox* last, const QString& title, int icon,
                      const std::function<void()>& showPage);

// A street of nothing but white space is none.
bool StreetMissing(const QString& street);
// An empty city (white space alone), or the box's placeholder "City".
bool CityMissing(const QString& city);
// A United States address: an empty state or the placeholder "ST".
bool StateMissing(const QString& state);
// A state code the value table takes (any letter case; "oh" is stored OH).
bool IsKnownState(const QString& state);
// The state's message: kStateMissing, kStateUnknown, or the empty text for a known state.
QString StateProblem(const QString& state);
// A United States address whose ZIP code is not one in the value table's stored layout: empty, the
// placeholder "ZIP", too short, too long, or other characters ("M5V 2T6"). The employee screen lays
// the box out by the table first, so that four digits are taken padded there.
bool ZipMissing(const QString& zip);

// An address in the United States by the value table's country reader (ReadCountry): the code
// US or a territory's (PR, GU, VI, AS, MP), or neither code nor name given. A code off the list
// ("XX") is not one in the United States.
bool IsUnitedStates(const QString& countryCode, const QString& countryName = QString());
// An address outside the United States (Hong Kong aside, which has none) needs its postal code.
bool PostalCodeMissing(const QString& countryCode, const QString& postalCode);

// The messages of a United States address's missing or wrong parts, in the order the screen
// checks them: street, city, state (missing, then unknown), ZIP code.
QStringList UsAddressProblems(const QString& street, const QString& city, const QString& state, const QString& zip);
// An address by its country: street and city always; state and ZIP code in the United States,
// the postal code elsewhere.
QStringList AddressProblems(const QString& street, const QString& city, const QString& state, const QString& zip,
                            const QString& countryCode, const QString& postalCode);

} // namespace employee_rules
