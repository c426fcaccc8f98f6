// Unsaved entries of a loaded 1095-B before whatever would load the form again or close it: every
// box, pick list and tick counts, the screen's own question comes first, Yes keeps the typed values.
#include "Form1095BFixture.h"
#include "app/UnsavedEntries.h"
#include "companies/frmCompany.h"
#include "employees/frmEmployees.h"
#include <functional>

using namespace f1095b_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;
using testing_support::Type;

namespace {

const QString kHolder = QStringLiteral("111-22-3333");
const QString kQuestion = QStringLiteral("You have unsaved data.  Do you want to go back and click Save on the form screen to save your data?  No goes on without saving.");

class Form1095BUnsaved : public Form1095BTest {
protected:
    // The stored form of Ann Lee loaded again by a pick, nothing changed yet.
    frm1095B* Loaded()
    {
        OpenWithAStoredForm(kHolder);
        PickFinished(kHolder);
        frm1095B* f = frm1095BForm();
        EXPECT_EQ(f->bChange, 0);
        EXPECT_EQ(f->cboCode->Text(), "B. Employer-sponsored coverage");
        return f;
    }
};

struct Change {
    const char* what;
    std::function<void(frm1095B*)> act;
};

const Change kChanges[] = {
    {"the policy origin code picked", [](frm1095B* f) { Pick(f->cboCode, "D. Individual market insurance"); }},
    {"the employer's name typed (Part II)", [](frm1095B* f) { Type(f->txtCompName, "X"); }},
    {"the employer's city typed (Part II)", [](frm1095B* f) { Type(f->txtCompCity, "X"); }},
    {"a covered individual's month ticked", [](frm1095B* f) { f->Covered(24, 5)->SetText("X"); }},
    {"the CORRECTED box ticked", [](frm1095B* f) { Click(f->txtCorrected); }},
};

// Closing the window and closing the program ask for each kind of change; Yes keeps the screen
// and what was typed, No closes it and nothing is stored.
TEST_F(Form1095BUnsaved, EveryBoxPickAndTickAsksBeforeTheWindowOrTheProgramCloses)
{
    for (const Change& c : kChanges) {
        SCOPED_TRACE(c.what);
        frm1095B* f = Loaded();
        const QString stored = Text("SELECT POLICY_ORIGIN || '|' || IFNULL(CORRECTED, '') || '|' || IFNULL(EMPLOYER_CITY, '') FROM [1095B] WHERE PERSID = 1");
        c.act(f);
        ASSERT_EQ(f->bChange, -1);

        // The program's Exit: the screen's question, Yes stops the exit.
        dialogs.ExpectMsgBox(kQuestion, ui::vbYes, QString("1095-B"));
        EXPECT_FALSE(app::MayCloseWorkingScreens());
        dialogs.VerifyAndClear();

        dialogs.ExpectMsgBox(kQuestion, ui::vbYes, QString("1095-B"));
        EXPECT_FALSE(f->UnloadWithMode(ui::vbFormControlMenu));
        testing_support::Settle();
        dialogs.VerifyAndClear();
        ASSERT_TRUE(ui::Forms::IsLoaded<frm1095B>());
        EXPECT_EQ(f->bChange, -1);

        dialogs.ExpectMsgBox(kQuestion, ui::vbNo, QString("1095-B"));
        EXPECT_TRUE(f->UnloadWithMode(ui::vbFormControlMenu));
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_FALSE(ui::Forms::IsLoaded<frm1095B>());
        EXPECT_EQ(Text("SELECT POLICY_ORIGIN || '|' || IFNULL(CORRECTED, '') || '|' || IFNULL(EMPLOYER_CITY, '') FROM [1095B] WHERE PERSID = 1"), stored)
            << "nothing stored";
        Db().Execute("DELETE FROM [1095B]");
        Db().Execute("DELETE FROM [1095B2]");
        Db().Execute("DELETE FROM PERSON");
    }
}

// The employee and company screens opened from the form load it again after their save: with a
// typed change the form asks first, and Yes keeps it as typed without opening the screen.
TEST_F(Form1095BUnsaved, EditEmployeeAndEditCompanyAskBeforeTheFormIsLoadedAgain)
{
    struct Route {
        const char* what;
        std::function<void(frm1095B*)> open;
        const char* screen;
    };
    const Route routes[] = {
        {"a click on the holder's city", [](frm1095B* f) { Click(f->txt_City); }, "frmEmployees"},
        {"a key in the holder's first name", [](frm1095B* f) { Type(f->txt_FName, "a"); }, "frmEmployees"},
        {"a click on the issuer's name", [](frm1095B* f) { Click(f->txtIssuerName); }, "frmCompany"},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        frm1095B* f = Loaded();
        Pick(f->cboCode, "D. Individual market insurance");

        dialogs.ExpectMsgBox(kQuestion, ui::vbYes, QString("1095-B"));
        r.open(f);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
        EXPECT_EQ(f->cboCode->Text(), "D. Individual market insurance") << "the pick stays";
        EXPECT_EQ(f->bChange, -1);

        dialogs.ExpectMsgBox(kQuestion, ui::vbNo, QString("1095-B"));
        if (QString(r.screen) == "frmCompany")   // the fixture's company has no contact: said as it opens
            dialogs.ExpectMsgBox("Incomplete Information.", ui::vbOK, QString("Company Data"));
        dialogs.ExpectModal(r.screen, [](ui::Form& screen) { screen.Unload(); });
        r.open(f);
        testing_support::Settle();
        dialogs.VerifyAndClear();

        frmDataListForm()->Unload();
        testing_support::Settle();
        Db().Execute("DELETE FROM [1095B]");
        Db().Execute("DELETE FROM [1095B2]");
        Db().Execute("DELETE FROM PERSON");
    }
}

} // namespace
