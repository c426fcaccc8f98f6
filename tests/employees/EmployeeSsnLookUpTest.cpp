// The employee screen's checks and save find people by SSN through the SSN's index: the SSN rule
// reads the texts stored where the employee's can stand, not the SSN of every employee of the
// company, so that a save costs alike in a company of twenty employees and in one of thousands.
#include "EmployeeFixture.h"
#include "data/TinRoutines.h"
#include "platform/db/SchemaObjects.h"

using namespace employee_test;
using testing_support::Click;
using testing_support::Type;

namespace {

class EmployeeSsnLookUp : public EmployeeTest {
protected:
    // Employees pers first .. last of company 1, each SSN of another area and group.
    static void AddEmployees(int first, int last)
    {
        for (int p = first; p <= last; ++p) {
            Person person;
            person.pers = p;
            person.ssn = QStringLiteral("%1-%2-%3").arg(100 + p).arg(10 + p % 89).arg(1000 + p);
            person.first = QStringLiteral("F%1").arg(p);
            person.last = QStringLiteral("L%1").arg(p);
            AddPerson(person);
        }
    }
};

TEST_F(EmployeeSsnLookUp, ASaveReadsAsFewStoredSsnsInABigCompanyAsInASmallOne)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddEmployees(1, 20);
    // How often the SSN rule reads a stored text while the user saves employee 1 with the city.
    const auto readsOfASave = [this](const QString& city) {
        int reads = 0;
        db::CreateTextFunction(Db(), QStringLiteral("SsnKey"), [&reads](const QString& ssn) {
            ++reads;
            return SsnKey(ssn);
        });
        EditFromManager(1, 1, [&](frmEmployees* f) {
            f->txtCity->SetText(QString());
            Type(f->txtCity, city);
            Click(f->cmdSave);
        });
        dialogs.VerifyAndClear();
        testing_support::Settle();
        db::CreateTextFunction(Db(), QStringLiteral("SsnKey"), [](const QString& ssn) { return SsnKey(ssn); });
        return reads;
    };
    const int small = readsOfASave(QStringLiteral("Troy"));
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY FROM PERSON WHERE PERSID = 1")), "Troy");
    AddEmployees(21, 600);
    const int big = readsOfASave(QStringLiteral("Albany"));
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY FROM PERSON WHERE PERSID = 1")), "Albany");
    EXPECT_LE(big, small + 2) << "the rule reads the employees' SSNs one by one";
    EXPECT_LT(big, 40);
}

} // namespace
