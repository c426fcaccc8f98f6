// Unsaved entries of a loaded 1095-C before whatever would load the form again or close it: every
// box, pick list and tick counts, the screen's own question comes first, Yes keeps the typed values.
#include "Form1095CFixture.h"
#include "companies/frmCompany.h"
#include "employees/frmEmployees.h"
#include <functional>

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

namespace {

class Form1095CUnsaved : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME", "20-1234567", "0001");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                     "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
        Db().Execute("UPDATE [1095C] SET R_ADDR = '1 Elm St', R_CITY = 'Troy', R_STATE = 'NY', R_POSTALCODE = '12180', "
                     "MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C'");
    }
    // The stored form of Ann Smith loaded by a pick, as the user does.
    frm1095C* Loaded()
    {
        frm1095C* f = OpenScreen();
        ChooseCompany(1);
        Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
        EXPECT_EQ(f->txtPersID->Text(), "1");
        EXPECT_EQ(f->bChange, 0);
        return f;
    }
    static void TypeMonth(frm1095C* f)
    {
        f->txtMonthStart->SetText("");
        Type(f->txtMonthStart, "02");
    }
};

// Edit Company and Edit Employee reload the form after their save: with a typed change the form
// asks first; Yes keeps the form as typed and opens nothing, No opens the screen as before.
TEST_F(Form1095CUnsaved, EditCompanyAndEditEmployeeAskBeforeTheFormIsLoadedAgain)
{
    struct Route {
        const char* what;
        std::function<ui::TextBox*(frm1095C*)> box;
        const char* screen;
    };
    const Route routes[] = {
        {"Edit Company from the employer name", [](frm1095C* f) { return f->txtCompName; }, "frmCompany"},
        {"Edit Company from the employer address", [](frm1095C* f) { return f->txtCompAddress; }, "frmCompany"},
        {"Edit Employee from the employee's city", [](frm1095C* f) { return f->txt_City; }, "frmEmployees"},
        {"Edit Employee from the employee's name", [](frm1095C* f) { return f->txt_LName; }, "frmEmployees"},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        frm1095C* f = Loaded();
        TypeMonth(f);
        ASSERT_EQ(f->bChange, -1);

        dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
        Click(r.box(f));
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbQuestion);
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
        EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());
        EXPECT_EQ(f->txtMonthStart->Text(), "02") << "the typed value stays";
        EXPECT_EQ(f->txtPersID->Text(), "1");
        EXPECT_EQ(f->bChange, -1);
        EXPECT_EQ(Column("1095C", "MONTH_START", 1, 1, "1"), "01");

        // No: the screen opens as it always did (closed here without a save). The fixture's
        // company has no contact: the company screen says so as it opens.
        const bool company = QString(r.screen) == "frmCompany";
        dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1095-C"));
        if (company)
            dialogs.ExpectMsgBox("Incomplete Information.", ui::vbOK, QString("Company Data"));
        dialogs.ExpectModal(r.screen, [](ui::Form& screen) { screen.Unload(); });
        Click(r.box(f));
        testing_support::Settle();
        dialogs.VerifyAndClear();

        // Saved, the same click opens the screen without a question.
        f = frm1095CForm();
        TypeMonth(f);
        dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        EXPECT_EQ(Column("1095C", "MONTH_START", 1, 1, "1"), "02");
        if (company)
            dialogs.ExpectMsgBox("Incomplete Information.", ui::vbOK, QString("Company Data"));
        dialogs.ExpectModal(r.screen, [](ui::Form& screen) { screen.Unload(); });
        Click(r.box(f));
        testing_support::Settle();
        dialogs.VerifyAndClear();
        Db().Execute("UPDATE [1095C] SET MONTH_START = '01'");
        frmDataListForm()->Unload();
        testing_support::Settle();
    }
}

// Another company chosen in the data list clears the form: with a typed change it asks first; Yes
// keeps the form and its company, No goes on.
TEST_F(Form1095CUnsaved, ACompanyChosenInTheListAsksBeforeTheFormIsCleared)
{
    AddCompany(2, "OTHER CO", "30-7654321", "0002");
    frm1095C* f = Loaded();
    frmDataList* list = frmDataListForm();
    TypeMonth(f);

    dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
    ChooseCompany(2);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(f->txtMonthStart->Text(), "02");
    EXPECT_EQ(f->txtPersID->Text(), "1");
    EXPECT_EQ(list->txtCompID->Text(), "1");
    EXPECT_EQ(CompanyIdOfEntry(list->cboCompany->Text()), 1);

    dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1095-C"));
    ChooseCompany(2);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(list->txtCompID->Text(), "2");
    EXPECT_EQ(f->txtPersID->Text(), "");
    EXPECT_EQ(Column("1095C", "MONTH_START", 1, 1, "1"), "01");
}

// Every kind of entry counts: a box, a pick list, a tick. Closing the window asks, Yes stays with
// the typed values, No closes.
TEST_F(Form1095CUnsaved, EveryBoxPickAndTickCountsWhenTheWindowCloses)
{
    struct Change {
        const char* what;
        std::function<void(frm1095C*)> act;
    };
    const Change changes[] = {
        {"plan start month typed", [](frm1095C* f) { TypeMonth(f); }},
        {"a line 14 code picked", [](frm1095C* f) { Pick(f->cbo14_All, "1C"); }},
        {"an amount typed", [](frm1095C* f) { f->txtCostAll->SetText(""); Type(f->txtCostAll, "5"); }},
        {"the CORRECTED box ticked", [](frm1095C* f) { Click(f->txtCorrected); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        frm1095C* f = Loaded();
        c.act(f);
        EXPECT_EQ(f->bChange, -1);

        dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
        f->UnloadWithMode(ui::vbFormControlMenu);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        ASSERT_TRUE(ui::Forms::IsLoaded<frm1095C>()) << "Yes stays to save";
        EXPECT_EQ(f->txtPersID->Text(), "1");

        dialogs.ExpectMsgBox(kUnsaved, ui::vbNo, QString("1095-C"));
        f->UnloadWithMode(ui::vbFormControlMenu);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_FALSE(ui::Forms::IsLoaded<frm1095C>()) << "No closes without saving";
        EXPECT_EQ(Column("1095C", "MONTH_START", 1, 1, "1"), "01");
        EXPECT_EQ(Column("1095C", "CORRECTED", 1, 1, "1"), "");
    }
}

} // namespace
