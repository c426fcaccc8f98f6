// The parts of a United States address and a telephone number as the program takes them, one rule
// for every route that stores or sends one: the company, employee and form screens (their boxes and
// their saves), both form imports, the employee list, the transmittals and the e-file data.
#pragma once
#include <QString>
#include <QStringList>

// The codes a state box takes: the 50 states, the District of Columbia, the territories and freely
// associated states, and the military post codes. The States table is made with these rows for the
// lists of the state boxes; a database delivered earlier may hold other rows, so the rule is this
// list, never the table.
const QStringList& StateCodes();
// One of StateCodes, in any letter case, with no blanks around it.
bool IsStateCode(const QString& state);

// A ZIP code: five digits, or nine (written ddddd-dddd, as the ZIP boxes lay them out, or without
// the dash). Nothing else, no blanks around it.
bool IsZipCode(const QString& zip);

// A telephone number of ten digits laid out "(ddd) ddd-dddd", as the telephone boxes lay it out.
bool IsPhoneNumber(const QString& phone);
// A telephone number the value table takes (ten digits in any layout, "518.555.0100",
// "+1 518 555 0100") laid out as it stores it, "(518) 555-0100"; any other text as it is, for the
// caller to refuse by IsPhoneNumber.
QString PhoneLaidOut(const QString& text);
