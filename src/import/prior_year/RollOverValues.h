// Last year's values brought over by this year's rules: the state, ZIP code, telephone and fax
// numbers, the employee's suffix ("Jr." as "Jr") and the TINs (the company's EIN and SSN, the employee's SSN, "APPLIED FOR" kept) of
// each staged company and employee are read by their kind's reader (ValueRules). A value read
// without doubt ("oh", "2134", "614.555.0100", "123456789") is brought over laid out ("OH",
// "02134", "(614) 555-0100", "12-3456789"); a value the reader refuses ("ZZ", "M5V 2T6",
// "555-0100", "07-1234567", "666-12-3456") is not stored: its
// record is brought over with that value empty, and the value is listed with its reason. Each
// employee's first, middle and last name is read by the name reader too ("@Ann!" as "Ann"), but a
// name is never emptied: one the reader refuses ("Lee & Co"), or one of symbols alone, is brought
// over as last year stored it and listed, as is a country off the list. A value of any kind, a name
// too, that holds only characters that are not printed (marks of the writing direction alone) is
// no value: it comes over empty and is listed with the characters it held. Nothing is stored wrong
// unseen, nothing is lost.
#pragma once
#include <QString>
#include <vector>

namespace db {
class Database;
}

namespace prior_year {

// A value of last year's that this year's rules refuse, and whose it was.
struct RefusedPriorValue {
    long long companyId = 0;   // this year's number of the company
    bool ofCompany = false;    // the company's own value, else an employee's
    QString tin;               // the company's EIN or the employee's SSN
    QString firstName, middleName, lastName, name2;   // the employee's; a company's name in lastName
    QString what;              // "state", "ZIP code", "telephone number", "fax number", "EIN", "SSN", "first name", ...
    QString value;             // as last year held it
    QString reason;            // the reader's
    // Brought over as last year held it (a name, never emptied; a country, whose emptying would put
    // the address in the United States), else brought over empty.
    bool kept = false;
};

// The list the error list screen shows the refused values (and the records left behind) under.
inline const QString kPriorYearList = QStringLiteral("Prior Year");

// Lays out the values of the staged companies (v2014COMPANY) and of their employees (v2014Person)
// and empties those refused, returning them in the order of the rows, companies first. A state and
// ZIP code are read where the address is in the United States (country code US or none, or a
// territory of the United States, whose code is the state where none is stored). Throws
// db::Error when a statement is refused.
std::vector<RefusedPriorValue> LayOutStagedValues(db::Database& db);

} // namespace prior_year