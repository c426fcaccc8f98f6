// A stored 1095-C refused for its own copy of a value of the employee or the company (an older
// version or an import left it so, while the employee or the company holds a good one) is mended
// where the refusal sends the user: the employee or company screen, saved there with nothing
// changed, copies the record into the form, and the form then saves.
#include "Form1095CFixture.h"
#include "companies/frmCompany.h"
#include "employees/frmEmployees.h"

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;

namespace {

TEST_F(Form1095CTest, AFormRefusedForItsCopyOfTheRecordSavesOnceTheScreenTheRefusalNamesIsSaved)
{
    const struct {
        const char* name;
        const char* column;
        QString stored;      // the form's copy
        bool company;        // the company's value, else the employee's
        QString mended;      // the form's copy once the record's screen is saved
        QString words;       // in the refusal
    } cases[] = {
        {"the employer's EIN", "FEDERALID", QString(), true, QStringLiteral("20-1234567"),
         QStringLiteral(" on the company screen (Edit Company)")},
        {"a last name with \"&\"", "R_LNAME", QStringLiteral("SMITH & JONES"), false, QStringLiteral("SMITH"),
         QStringLiteral(" on the employee screen (Edit Employee)")},
        {"the form's state alone", "R_STATE", QString(), false, QStringLiteral("NY"),
         QStringLiteral(" on the employee screen (Edit Employee)")},
    };
    AddCompany(1, "ACME");
    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES', CONTACTNAME = 'Pat Lee', "
                 "EMAIL = 'pat@example.com'");
    AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', COUNTRYCODE = 'US', "
                 "COUNTRYNAME = 'UNITED STATES', NAMELIST = '111-22-3331   SMITH, ANN'");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute("DELETE FROM [1095C]");
        Db().Execute("DELETE FROM [1095C2]");
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
        Db().Execute(QStringLiteral("UPDATE [1095C] SET PRINTED = 0, YEAR = '', MONTH_START = '01', CODE_14_ALL = '1B', "
                                    "AMT_15_ALL = '100.00', CODE_16_ALL = '2C', P_PHONE = '(518) 555-0100', %1 = ?")
                         .arg(QLatin1String(c.column)),
                     {c.stored});
        frm1095C* f = OpenScreen();
        ChooseCompany(1);
        Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
        dialogs.ExpectMsgBox(Containing(c.words), ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        testing_support::Settle();
        dialogs.VerifyAndClear();

        // The screen the words name, saved with nothing changed there.
        if (c.company) {
            dialogs.ExpectModal("frmCompany", [](ui::Form& s) { Click(static_cast<frmCompany&>(s).cmdSave); });
            dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
            Click(f->txtCompName);
        } else {
            dialogs.ExpectModal("frmEmployees", [](ui::Form& s) { Click(static_cast<frmEmployees&>(s).cmdSave); });
            dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
            Click(f->txt_LName);
        }
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Column("1095C", c.column, 1, 1, "1"), c.mended) << "the record copied into the form";

        // The form, picked again, saves.
        Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
        f = frm1095CForm();
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Column("1095C", c.column, 1, 1, "1"), c.mended);
        EXPECT_EQ(Column("1095C", "FINISHED", 1, 1, "1"), "-1");

        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
    }
}

} // namespace
