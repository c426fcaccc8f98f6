// What the employee screen requires of an employee's name and address before it stores one, as
// tests of the texts its boxes hold, with the messages it shows: the screen's save checks use
// them, and so does the import, which holds each employee it would store to the same rules.
#pragma once
#include <QString>
#include <QStringList>

namespace employee_rules {

inline const QString kFullNameMissing = QStringLiteral("Please enter Full Name for this employee.");
inline const QString kFullOrCompanyNameMissing = QStringLiteral("Please enter Full Name and/or Company name for this employee.");
inline const QString kFirstNameMissing = QStringLiteral("Please enter employee's first name.");
inline const QString kStreetMissing = QStringLiteral("Please complete employee's address.");
inline const QString kCityMissing = QStringLiteral("Please complete employee's city.");
inline const QString kStateMissing = QStringLiteral("Please complete employee's state.");
inline const QString kZipMissing = QStringLiteral("Please complete employee's ZIP code.");

// A name part of nothing but blanks is none.
bool NamePartMissing(const QString& part);
// A person with an SSN needs a last name, or a second name line in its place.
bool FullNameMissing(const QString& lastName, const QString& name2);
// A holder of an EIN needs some name: first, last or the second name line.
bool FullOrCompanyNameMissing(const QString& firstName, const QString& lastName, const QString& name2);

bool StreetMissing(const QString& street);
// An empty city, or the box's placeholder "City".
bool CityMissing(const QString& city);
// A United States address: an empty state or the placeholder "ST".
bool StateMissing(const QString& state);
// A United States address: fewer than five characters, or the placeholder "ZIP".
bool ZipMissing(const QString& zip);

// The messages of a United States address's missing parts, in the order the screen checks them.
QStringList UsAddressProblems(const QString& street, const QString& city, const QString& state, const QString& zip);

} // namespace employee_rules
