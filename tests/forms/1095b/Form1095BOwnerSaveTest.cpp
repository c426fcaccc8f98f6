// A stored 1095-B refused for its own copy of a value of the policy holder (an older version or an
// import left it so, while the employee holds a good one) is mended where the refusal sends the
// user: the employee screen, saved there with nothing changed, copies the employee into the form,
// and the form then saves. (The screen shows the issuer as the company holds it: the issuer's
// values the form holds are refused by the print and the e-file, see the company's tests.)
#include "Form1095BFixture.h"
#include "app/FormJudge.h"
#include "companies/frmCompany.h"
#include "employees/frmEmployees.h"
#include <gmock/gmock.h>

using namespace f1095b_test;
using testing_support::Click;
using testing_support::Containing;

namespace {

const QString kHolder = QStringLiteral("111-22-3333");

TEST_F(Form1095BTest, AFormRefusedForItsCopyOfTheRecordSavesOnceTheScreenTheRefusalNamesIsSaved)
{
    const struct {
        const char* name;
        const char* column;
        QString stored;      // the form's copy
        bool company;        // the issuer's value, else the policy holder's
        QString mended;      // the form's copy once the record's screen is saved
    } cases[] = {
        {"the holder's state", "R_STATE", QString(), false, QStringLiteral("NY")},
    };
    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES', CONTACTNAME = 'Pat Lee', "
                 "EMAIL = 'pat@example.com'");
    frm1095B* f = OpenWithAStoredForm(kHolder);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);
    Db().Execute("UPDATE PERSON SET ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
    const QString stored = Text("SELECT R_STATE || '|' || FEDERALID || '|' || P_STATE FROM [1095B]");
    ASSERT_EQ(stored, "NY|20-1234567|NY");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute(QStringLiteral("UPDATE [1095B] SET PRINTED = 0, YEAR = '', %1 = ?").arg(QLatin1String(c.column)), {c.stored});
        PickFinished(kHolder);
        f = frm1095BForm();
        const QString screen = c.company ? QStringLiteral(" on the company screen (Edit Company)")
                                         : QStringLiteral(" on the employee screen (Edit Employee)");
        dialogs.ExpectMsgBox(Containing(screen), ui::vbOK, QString("1095-B"));
        Save();
        dialogs.VerifyAndClear();

        // The screen the words name, saved with nothing changed there.
        if (c.company) {
            dialogs.ExpectModal("frmCompany", [](ui::Form& s) { Click(static_cast<frmCompany&>(s).cmdSave); });
            dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
            Click(f->txtIssuerName);
        } else {
            dialogs.ExpectModal("frmEmployees", [](ui::Form& s) { Click(static_cast<frmEmployees&>(s).cmdSave); });
            dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
            Click(f->txt_LName);
        }
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM [1095B]").arg(QLatin1String(c.column))), c.mended)
            << "the record copied into the form";

        // The form, picked again, saves.
        PickFinished(kHolder);
        dialogs.ExpectMsgBox(Containing("saved"));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text("SELECT R_STATE || '|' || FEDERALID || '|' || P_STATE || '|' || FINISHED FROM [1095B]"), stored + "|-1");
    }
}

} // namespace

namespace {

// The issuer's values and the holder's ZIP code the stored 1095-B holds are judged as the print and
// the e-file judge them: refused, with words that name the company or the employee screen. Saved
// there with nothing changed (opened from the form's boxes), that screen copies its record into the
// form, and the print and the e-file take it.
TEST_F(Form1095BTest, AFormThePrintRefusesForItsCopyOfTheRecordIsTakenOnceTheScreenTheRefusalNamesIsSaved)
{
    const struct {
        const char* name;
        const char* column;
        QString stored;      // the form's copy
        bool company;        // the issuer's value, else the policy holder's
        QString mended;      // the form's copy once the record's screen is saved
    } cases[] = {
        {"the issuer's EIN", "FEDERALID", QString(), true, QStringLiteral("20-1234567")},
        {"the issuer's state", "P_STATE", QString(), true, QStringLiteral("NY")},
        {"a ZIP code with a letter", "R_POSTALCODE", QStringLiteral("1218O"), false, QStringLiteral("12180")},
    };
    Db().Execute("UPDATE COMPANY SET COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES', CONTACTNAME = 'Pat Lee', "
                 "EMAIL = 'pat@example.com'");
    OpenWithAStoredForm(kHolder);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);
    Db().Execute("UPDATE PERSON SET ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
    const auto judged = [] {
        const long long pers = Scalar("SELECT PERSID FROM [1095B]").toLongLong();
        return app::JudgeStored(app::JudgedForm::F1095B, kCompany, pers, QStringLiteral("1"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute(QStringLiteral("UPDATE [1095B] SET PRINTED = 0, YEAR = '', %1 = ?").arg(QLatin1String(c.column)), {c.stored});
        const app::Verdict refused = judged();
        ASSERT_TRUE(refused.refused.has_value());
        EXPECT_EQ(refused.refused->column, QLatin1String(c.column));
        EXPECT_THAT(app::RefusalText(app::JudgedForm::F1095B, *refused.refused, QStringLiteral("print the form again")).toStdString(),
                    testing::HasSubstr(c.company ? " on the company screen (Edit Company)" : " on the employee screen (Edit Employee)"));

        PickFinished(kHolder);
        frm1095B* f = frm1095BForm();
        if (c.company) {
            dialogs.ExpectModal("frmCompany", [](ui::Form& s) { Click(static_cast<frmCompany&>(s).cmdSave); });
            dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
            Click(f->txtIssuerName);
        } else {
            dialogs.ExpectModal("frmEmployees", [](ui::Form& s) { Click(static_cast<frmEmployees&>(s).cmdSave); });
            dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
            Click(f->txt_LName);
        }
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM [1095B]").arg(QLatin1String(c.column))), c.mended);
        const app::Verdict taken = judged();
        EXPECT_TRUE(taken.taken()) << (taken.refused ? taken.refused->reason.toStdString() : taken.error.toStdString());
    }
}

} // namespace
