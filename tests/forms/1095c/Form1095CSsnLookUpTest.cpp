// A 1095-C save finds its employee by SSN through the SSN's index: the SSN rule reads the texts
// stored where his can stand, not the SSN of every employee of the company, so that a save costs
// alike in a company of twenty employees and in one of thousands.
#include "Form1095CFixture.h"
#include "data/TinRoutines.h"
#include "platform/db/SchemaObjects.h"

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

namespace {

class Form1095CSsnLookUp : public Form1095CTest {
protected:
    // Employees pers first .. last of company 1, each SSN of another area and group.
    static void AddEmployees(int first, int last)
    {
        for (int p = first; p <= last; ++p)
            AddEmployee(1, p, QStringLiteral("%1-%2-%3").arg(100 + p).arg(10 + p % 89).arg(1000 + p), QStringLiteral("F%1").arg(p),
                        QStringLiteral("L%1").arg(p));
    }

    // How often the SSN rule reads a stored text while the user saves the form of employee 1 with
    // the suffix given.
    int RuleReadsOfASave(frm1095C* f, const QString& suffix)
    {
        int reads = 0;
        db::CreateTextFunction(Db(), QStringLiteral("SsnKey"), [&reads](const QString& ssn) {
            ++reads;
            return SsnKey(ssn);
        });
        ChooseCompany(1);
        Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
        f->txtSuffix->SetText(QString());
        Type(f->txtSuffix, suffix);
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        dialogs.VerifyAndClear();
        db::CreateTextFunction(Db(), QStringLiteral("SsnKey"), [](const QString& ssn) { return SsnKey(ssn); });
        return reads;
    }
};

TEST_F(Form1095CSsnLookUp, ASaveReadsAsFewStoredSsnsInABigCompanyAsInASmallOne)
{
    AddCompany(1, "ACME", "20-1234567", "0001");
    AddEmployees(1, 20);
    AddForm("1095C", 1, 1, "1", "101-11-1001", "F1", "L1", true);
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', COUNTRYCODE = 'US', "
                 "COUNTRYNAME = 'UNITED STATES' WHERE PERSID = 1");
    Db().Execute("UPDATE [1095C] SET MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C'");
    frm1095C* f = OpenScreen();
    const int small = RuleReadsOfASave(f, "JR");
    EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "JR");
    AddEmployees(21, 600);
    const int big = RuleReadsOfASave(f, "SR");
    EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "SR");
    EXPECT_LE(big, small + 2) << "the rule reads the employees' SSNs one by one";
    EXPECT_LT(big, 40);
}

} // namespace
