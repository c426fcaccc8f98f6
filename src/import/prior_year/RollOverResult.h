// What a roll-over tells the user: every company, employee and payee of the master list that a
// filter of the roll-over left behind, with why, and every value this year's rules refused
// (RollOverValues), on the Imported Data Error List under "Prior Year" and in the result's words.
// "All previous year data has been imported successfully." is said only when nothing was left
// behind and nothing refused.
#pragma once
#include "import/prior_year/RollOverValues.h"
#include <QString>
#include <vector>

namespace db {
class Database;
}

namespace prior_year {

// A record of last year's that the roll-over did not bring over.
struct LeftBehind {
    enum class Kind { Company, Employee, Payee };
    Kind kind = Kind::Employee;
    long long companyId = 0;   // this year's number of the employee's company; 0 where none came over
    QString companyName;       // the employee's company as last year held it
    QString tin;               // the company's TIN, the employee's or payee's SSN
    QString firstName, middleName, lastName, name2;   // a company's name in lastName
    QString address1, address2, city, state, zip, phone;
    QString reason;            // "second name line", "SSN not in the SSN layout", "no TIN", ...
};

// Which of last year's records the roll-over looked at.
struct RollOverScope {
    long long company = 0;     // last year's number of the one company imported; 0 for all companies
    bool payees = false;       // the master list's payees were copied
};

// The records the filters left behind, companies first, then employees and payees, in last year's
// order. Read from last year's links and the numbered staging tables (before they are cleared).
// Throws db::Error.
std::vector<LeftBehind> FindLeftBehind(db::Database& db, const RollOverScope& scope);

// Puts the records left behind and the refused values on the import error list ("Prior Year"),
// in place of what an earlier roll-over listed for the same companies. A record without a company
// this year is listed under company number 0. Throws db::Error.
void ListFindings(db::Database& db, const std::vector<LeftBehind>& left, const std::vector<RefusedPriorValue>& refused);

// The company number the error list shows the records without a company this year under.
inline constexpr long long kNoCompanyThisYear = 0;

// The message that names them: each record left behind and why, each refused value with whose it
// was and why (the first ten of each), and where the whole list is. Empty when there is nothing.
QString ResultMessage(const std::vector<LeftBehind>& left, const std::vector<RefusedPriorValue>& refused);

// The completion panel's heading: the success text when nothing was left or refused, else what was
// not brought over, which kinds of value were brought over empty and which need mending.
QString ResultHeader(const std::vector<LeftBehind>& left, const std::vector<RefusedPriorValue>& refused);
inline const QString kAllImported = QStringLiteral("All previous year data has been imported successfully.");

// A total of the completion panel: how many were brought over, and how many not where any were left.
QString TotalText(long long broughtOver, long long leftBehind);

} // namespace prior_year
