// Whether a form's one street box holds a record's own two stored street lines. A form keeps an
// employee's (or its company's) street as one text, both lines joined; the e-file sends the
// record's two lines apart, each within the e-file's street line, when the form's street is those
// lines, and the form's street whole as line 1 otherwise. That decision is made here, once: the
// e-file copy builds its SQL from OwnStreetSql, and the screens ask IsEmployeesOwnStreet and
// IsCompanysOwnStreet, which run that same SQL, so that a street the screen lets through as the
// record's own is the one the e-file sends split.
//
// The comparison leaves out the white space the value readers trim (TrimWhiteSpace: blanks, tabs,
// line breaks, no-break spaces, ...) wherever it stands, and the symbols the forms drop from a
// filer's name and street (StripNameSymbolsKeepDash), and ignores the letter case of A to Z. A
// street the screen reads trimmed and the same street stored with a tab or a no-break space at its
// end are therefore the same street to both.
#pragma once
#include <QString>

// An SQL text expression without white space at either end (Null stays Null): the characters
// TrimWhiteSpace trims, read off that routine so that the two never differ.
QString TrimmedSql(const QString& expression);

// The SQL condition that the street expression formStreet (the form's street, its parts joined)
// is the two stored lines ADDRESS1 and ADDRESS2 of the row alias (a PERSON or COMPANY row).
QString OwnStreetSql(const QString& alias, const QString& formStreet);

// Whether street, as a form stores it (an apostrophe kept as the database's double quote), is the
// stored two lines of the form's employee: the first PERSON row of the company and PERSID, as the
// e-file finds a form's employee. False where there is no such employee.
bool IsEmployeesOwnStreet(long long companyId, long long persId, const QString& street);
// The same for the two stored lines of the company (COMPANY by COMPANYID).
bool IsCompanysOwnStreet(long long companyId, const QString& street);
