// A 1095-C save the one judge refuses names the screen that holds the value and puts the cursor
// in the box that mends it; followed by keys (the form's box) or by mouse (the employee or company
// screen the words name), saved there or closed, nothing typed on the form is lost.
#include "Form1095CFixture.h"
#include "companies/frmCompany.h"
#include "employees/frmEmployees.h"

using namespace f1095c_test;
using testing_support::Click;
using testing_support::Pick;
using testing_support::Type;

namespace {

const QString kStateEmpty = QStringLiteral(
    "The employee's state is empty. Please enter it on the employee screen (Edit Employee), which Enter in the employee's "
    "boxes of this form opens, then save the form again.");

class Form1095CRefusalRoute : public Form1095CTest {
protected:
    void SetUp() override
    {
        Form1095CTest::SetUp();
        AddCompany(1, "ACME");
        AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '1 Elm St', CITY = 'Troy', STATE = 'NY', ZIP = '12180', "
                     "COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
    }
    // A new form of Ann Smith, whose stored state is empty, with Part II typed; its save refused.
    frm1095C* RefusedNewForm()
    {
        Db().Execute("UPDATE PERSON SET STATE = '' WHERE PERSID = 1");
        frm1095C* f = OpenScreen();
        ChooseCompany(1);
        frmDataList* list = frmDataListForm();
        Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
        EXPECT_EQ(f->txt_State->Text(), "");
        TypePartTwo(f);
        dialogs.ExpectMsgBox(kStateEmpty, ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Rows("1095C", 1, 1, "1"), 0);
        EXPECT_TRUE(f->txt_State->HasFocus()) << "the cursor is in line 5, which mends the form's state";
        EXPECT_EQ(PartTwo(f), kPartTwo);
        return f;
    }
    // The stored form of Ann Smith loaded by a pick, its plan start month typed over.
    frm1095C* LoadedAndTyped()
    {
        AddForm("1095C", 1, 1, "1", "111-22-3331", "ANN", "SMITH", true);
        Db().Execute("UPDATE [1095C] SET MONTH_START = '01', CODE_14_ALL = '1B', AMT_15_ALL = '100.00', CODE_16_ALL = '2C'");
        frm1095C* f = OpenScreen();
        ChooseCompany(1);
        Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
        f->txtMonthStart->SetText("");
        Type(f->txtMonthStart, "02");
        return f;
    }
    static void TypePartTwo(frm1095C* f)
    {
        Type(f->txtMonthStart, "01");
        Pick(f->cbo14_All, "1B");
        Type(f->txtCostAll, "100");
        Pick(f->cbo16_All, "2C");
    }
    static QString PartTwo(frm1095C* f)
    {
        return QStringList{f->txtMonthStart->Text(), f->cbo14_All->Text(), f->txtCostAll->Text(), f->cbo16_All->Text()}.join('|');
    }
    static QString StoredPartTwo()
    {
        return Text("SELECT MONTH_START || '|' || CODE_14_ALL || '|' || AMT_15_ALL || '|' || CODE_16_ALL || '|' || R_STATE "
                    "FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 1 AND ID_CLIENT = '1'");
    }
    static inline const QString kPartTwo = QStringLiteral("01|1B|100.00|2C");
};

// The state the save names is mended in line 5 by keys, or on the employee screen the words name,
// opened from line 5 by Enter (where the refusal left the cursor) or by a click: the form's typed
// lines stay every way and the next save stores them all. Closed without a save, the employee
// screen leaves the form as typed too; once the form is saved, a later unsaved change is asked
// about again before the employee screen opens.
TEST_F(Form1095CRefusalRoute, TheStateFollowedByKeysOrByMouseKeepsTheTypedForm)
{
    enum class Route { TypedInLine5, EnterInLine5, ClickOnLine5 };
    for (const Route route : {Route::TypedInLine5, Route::EnterInLine5, Route::ClickOnLine5}) {
        SCOPED_TRACE(route == Route::TypedInLine5 ? "typed in line 5" : route == Route::EnterInLine5 ? "by Enter" : "by mouse");
        frm1095C* f = RefusedNewForm();
        const bool byEnter = route == Route::EnterInLine5;
        if (route != Route::TypedInLine5) {
            // Closed without a save: nothing is asked, nothing changes.
            dialogs.ExpectModal("frmEmployees", [](ui::Form& screen) {
                EXPECT_EQ(screen.Caption(), "Edit Employee");
                screen.Unload();
            });
            if (byEnter)
                testing_support::PressKeyAtCursor(ui::vbKeyReturn);
            else
                Click(f->txt_State);
            testing_support::Settle();
            dialogs.VerifyAndClear();
            EXPECT_EQ(PartTwo(f), kPartTwo);
            EXPECT_EQ(f->bChange, -1);

            dialogs.ExpectModal("frmEmployees", [](ui::Form& screen) {
                auto& e = static_cast<frmEmployees&>(screen);
                EXPECT_EQ(e.cboState->Text(), "");
                e.cboState->SetText("NY");
                Click(e.cmdSave);
            });
            dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
            if (byEnter)
                testing_support::PressKey(f->txt_State, ui::vbKeyReturn);
            else
                Click(f->txt_State);
            testing_support::Settle();
            dialogs.VerifyAndClear();
            f = frm1095CForm();
            EXPECT_EQ(Text("SELECT STATE FROM PERSON WHERE PERSID = 1"), "NY");
            EXPECT_EQ(f->txt_State->Text(), "NY") << "the employee as the employee screen stored it";
            EXPECT_EQ(PartTwo(f), kPartTwo) << "the typed lines are back";
            EXPECT_EQ(f->bChange, -1) << "and still to be saved";
        } else {
            Type(f->txt_State, "NY");
        }
        Click(f->cmdSave);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(StoredPartTwo(), kPartTwo + "|NY");

        // Saved (the screen is blanked for the next form): the stored form picked again, its next
        // unsaved change asks before the employee screen opens, as it always did.
        EXPECT_EQ(f->txt_SSN->Text(), "");
        Pick(frmDataListForm()->lstFinishedW2, FinishedEntry(1, "1"));
        EXPECT_EQ(f->txtMonthStart->Text(), "01");
        f->txtMonthStart->SetText("");
        Type(f->txtMonthStart, "03");
        dialogs.ExpectMsgBox(kUnsaved, ui::vbYes, QString("1095-C"));
        Click(f->txt_City);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(f->txtMonthStart->Text(), "03");

        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        Db().Execute("DELETE FROM [1095C]");
        Db().Execute("DELETE FROM [1095C2]");
        Db().Execute("UPDATE PERSON SET [1095C] = 0");
    }
}

// Every route a refusal names, the employee screen for the employee's state and the company screen
// for the employer's ZIP code, opened by Enter where the refusal left the cursor or by a click on
// the box: saved there or closed, the form comes back with its typed lines, its employee and
// (saved) the value as that screen stored it, and the next save stores them all. (The company's
// save from a form refills the data list, which clears the form: the form of the pick comes back.)
TEST_F(Form1095CRefusalRoute, EveryRouteKeepsTheTypedFormSavedThereOrClosedByKeysOrByMouse)
{
    enum class Owner { Employee, Company };
    for (const Owner owner : {Owner::Employee, Owner::Company})
        for (const bool saveThere : {true, false})
            for (const bool byKeys : {true, false}) {
                const bool company = owner == Owner::Company;
                SCOPED_TRACE(std::string(company ? "company" : "employee") + (saveThere ? ", saved" : ", closed")
                             + (byKeys ? ", by Enter" : ", by mouse"));
                Db().Execute(company ? "UPDATE COMPANY SET ZIP = '' WHERE COMPANYID = 1" : "UPDATE PERSON SET STATE = '' WHERE PERSID = 1");
                frm1095C* f = OpenScreen();
                ChooseCompany(1);
                frmDataList* list = frmDataListForm();
                Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
                TypePartTwo(f);
                dialogs.ExpectMsgBox(company ? QString("The employer's ZIP code is empty. Please enter it on the company screen (Edit "
                                                       "Company), which Enter in the employer's boxes of this form opens, then save the "
                                                       "form again.")
                                             : kStateEmpty,
                                     ui::vbOK, QString("1095-C"));
                Click(f->cmdSave);
                testing_support::Settle();
                dialogs.VerifyAndClear();
                ui::TextBox* box = company ? f->txtCompPostal : f->txt_State;
                ASSERT_TRUE(box->HasFocus());
                ASSERT_EQ(Rows("1095C", 1, 1, "1"), 0);

                if (company) {
                    // The fixture's company lacks its contact too: the screen says so as it opens.
                    dialogs.ExpectMsgBox("Incomplete Information.", ui::vbOK, QString("Company Data"));
                    dialogs.ExpectModal("frmCompany", [saveThere](ui::Form& screen) {
                        auto& c = static_cast<frmCompany&>(screen);
                        EXPECT_EQ(c.Caption(), "Edit Company");
                        if (!saveThere) {
                            c.Unload();
                            return;
                        }
                        Type(c.txtZip, "12207");
                        Type(c.txtContactName, "Jo Ann");
                        Click(c.cmdSave);
                    });
                } else {
                    dialogs.ExpectModal("frmEmployees", [saveThere](ui::Form& screen) {
                        auto& e = static_cast<frmEmployees&>(screen);
                        EXPECT_EQ(e.Caption(), "Edit Employee");
                        if (!saveThere) {
                            e.Unload();
                            return;
                        }
                        e.cboState->SetText("NY");
                        Click(e.cmdSave);
                    });
                }
                if (saveThere)
                    dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
                if (byKeys)
                    testing_support::PressKeyAtCursor(ui::vbKeyReturn);
                else
                    Click(box);
                testing_support::Settle();
                dialogs.VerifyAndClear();

                f = frm1095CForm();
                ASSERT_TRUE(f);
                EXPECT_EQ(f->txt_FName->Text(), "ANN") << "the form of the same employee";
                EXPECT_EQ(f->ShownKey(), "1,1,1");
                EXPECT_EQ(PartTwo(f), kPartTwo) << "the typed lines are back";
                EXPECT_EQ(f->bChange, -1) << "and still to be saved";
                EXPECT_EQ((company ? f->txtCompPostal : f->txt_State)->Text(), saveThere ? (company ? "12207" : "NY") : "")
                    << "the value as the other screen stored it";
                if (saveThere) {
                    Click(f->cmdSave);
                    testing_support::Settle();
                    dialogs.VerifyAndClear();
                    EXPECT_EQ(StoredPartTwo(), kPartTwo + "|NY");
                    EXPECT_EQ(Column("1095C", "P_POSTALCODE", 1, 1, "1"), "12207");
                }

                dialogs.SetLenient(true);
                ui::Forms::UnloadAll();
                testing_support::Settle();
                dialogs.SetLenient(false);
                dialogs.VerifyAndClear();
                Db().Execute("DELETE FROM [1095C]");
                Db().Execute("DELETE FROM [1095C2]");
                Db().Execute("UPDATE PERSON SET [1095C] = 0, STATE = 'NY'");
                Db().Execute("UPDATE COMPANY SET ZIP = '12207', CONTACTNAME = NULL");
            }
}

// A payee of the master list becomes a new employee where the employee screen's save stores it: the
// form's person number changes to the new employee's, and the typed lines come back on the form of
// that person, the next save storing them under the new number.
TEST_F(Form1095CRefusalRoute, APayeeTheEmployeeScreenStoresAsANewEmployeeKeepsTheTypedForm)
{
    AddPayee(7, "555-66-7771", "DEE", "FOX");
    Db().Execute("UPDATE Recipient SET Address1 = '9 Oak Rd', City = 'Utica', State = '', Zip = '13501'");
    frm1095C* f = OpenScreen();
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "555-66-7771"));
    ASSERT_TRUE(list->PayeePicked());
    EXPECT_EQ(f->txt_FName->Text(), "DEE");
    TypePartTwo(f);
    dialogs.ExpectMsgBox(kStateEmpty, ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    ASSERT_TRUE(f->txt_State->HasFocus());
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095C]"), 0);

    dialogs.ExpectModal("frmEmployees", [](ui::Form& screen) {
        auto& e = static_cast<frmEmployees&>(screen);
        e.cboState->SetText("NY");
        Click(e.cmdSave);
    });
    dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
    testing_support::PressKeyAtCursor(ui::vbKeyReturn);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    const QString persId = Text("SELECT PERSID FROM PERSON WHERE COMPANYID = 1 AND SSN = '555-66-7771'");
    ASSERT_EQ(persId, "2") << "a new employee";
    f = frm1095CForm();
    EXPECT_EQ(f->ShownKey(), "1,2,1");
    EXPECT_EQ(f->txt_FName->Text(), "DEE");
    EXPECT_EQ(f->txt_State->Text(), "NY");
    EXPECT_EQ(PartTwo(f), kPartTwo) << "the typed lines are back on the form of the new employee";
    EXPECT_EQ(f->bChange, -1);
    Click(f->cmdSave);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT MONTH_START || '|' || CODE_14_ALL || '|' || AMT_15_ALL || '|' || CODE_16_ALL || '|' || R_STATE "
                   "FROM [1095C] WHERE COMPFEDID = 1 AND PERSID = 2 AND ID_CLIENT = '1'"),
              kPartTwo + "|NY");
}

// Values the form's row does not hold are named where they are kept, and the cursor goes to no
// box that cannot mend them: the employee's country is named on the employee screen, which a click
// on line 6 opens with the form kept; the company's telephone, which line 10 does not show (it
// shows the form's own number), is named on the company screen.
TEST_F(Form1095CRefusalRoute, AValueNoBoxOfTheFormHoldsIsNamedWhereItIsKept)
{
    // The employee's country.
    {
        Db().Execute("UPDATE PERSON SET COUNTRYCODE = 'QQ', COUNTRYNAME = '' WHERE PERSID = 1");
        frm1095C* f = LoadedAndTyped();
        dialogs.ExpectMsgBox(testing_support::Containing("The employee's country is refused: "), ui::vbOK, QString("1095-C"));
        Click(f->cmdSave);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_TRUE(dialogs.Shown().back().text.endsWith(
            "Please correct it on the employee screen (Edit Employee), which Enter in the employee's boxes of this form opens, "
            "then save the form again."))
            << dialogs.Shown().back().text.toStdString();
        EXPECT_EQ(Column("1095C", "MONTH_START", 1, 1, "1"), "01") << "nothing is stored";
        for (ui::Control* box : {f->txt_Postal, f->txt_State, f->txtCompContact, f->txtCompPostal})
            EXPECT_FALSE(box->HasFocus()) << box->Name().toStdString();

        // Clicked, line 6 opens the employee screen the words name, without the unsaved-data
        // question, and the form stays as typed.
        dialogs.ExpectModal("frmEmployees", [](ui::Form& screen) {
            EXPECT_EQ(screen.Caption(), "Edit Employee");
            screen.Unload();
        });
        Click(f->txt_Postal);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        f = frm1095CForm();
        EXPECT_EQ(f->txtMonthStart->Text(), "02");
        EXPECT_EQ(f->bChange, -1);

        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        Db().Execute("UPDATE PERSON SET COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
        Db().Execute("DELETE FROM [1095C]");
        Db().Execute("DELETE FROM [1095C2]");
    }
    // The company's telephone in bold digits.
    {
        Db().Execute("UPDATE COMPANY SET TELEPHONE = ? WHERE COMPANYID = 1",
                     {QString::fromUtf8("(\U0001D7D3\U0001D7CF\U0001D7D6) \U0001D7D3\U0001D7D3\U0001D7D3-\U0001D7CE\U0001D7CF"
                                        "\U0001D7CE\U0001D7CE")});
        frm1095C* f = LoadedAndTyped();
        dialogs.ExpectMsgBox(testing_support::Containing("The employer's telephone number is refused: "), ui::vbOK,
                             QString("1095-C"));
        Click(f->cmdSave);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_TRUE(dialogs.Shown().back().text.endsWith(
            "Please correct it on the company screen (Edit Company), which Enter in the employer's boxes of this form opens, "
            "then save the form again."))
            << dialogs.Shown().back().text.toStdString();
        EXPECT_EQ(Column("1095C", "MONTH_START", 1, 1, "1"), "01");
        EXPECT_FALSE(f->txtCompContact->HasFocus()) << "line 10 shows the form's number, which is not the one refused";
        EXPECT_EQ(f->txtMonthStart->Text(), "02");

        // Enter in the employer's name opens the company screen the words name, without the
        // unsaved-data question, and the form stays as typed. (The company of the test lacks
        // values, which the screen names as it opens.)
        dialogs.ExpectMsgBox("Incomplete Information.", ui::vbOK, QString("Company Data"));
        dialogs.ExpectModal("frmCompany", [](ui::Form& screen) {
            EXPECT_EQ(screen.Caption(), "Edit Company");
            screen.Unload();
        });
        testing_support::PressKey(f->txtCompName, ui::vbKeyReturn);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        f = frm1095CForm();
        EXPECT_EQ(f->txtMonthStart->Text(), "02");
        EXPECT_EQ(f->bChange, -1);
    }
}

// A suffix of the employee the judge refuses (one stored in bold letters, as a word processor may
// give it) is named as every other value of the employee, on the employee screen: Enter in the
// suffix box, where the cursor is, opens it without the unsaved-data question; once the suffix is
// mended there, the typed lines are back and the next save stores them.
TEST_F(Form1095CRefusalRoute, ARefusedSuffixIsNamedOnTheEmployeeScreenAndItsRouteKeepsTheTypedForm)
{
    Db().Execute("UPDATE PERSON SET SUFFIX = ? WHERE PERSID = 1", {QString::fromUtf8("\U0001D409\U0001D411")});   // bold JR
    frm1095C* f = OpenScreen();
    ChooseCompany(1);
    frmDataList* list = frmDataListForm();
    Pick(list->lstEmployee, IndexOfSsn(list->lstEmployee, "111-22-3331"));
    TypePartTwo(f);
    dialogs.ExpectMsgBox(testing_support::Containing("The employee's suffix is refused: "), ui::vbOK, QString("1095-C"));
    Click(f->cmdSave);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith(
        "Please correct it on the employee screen (Edit Employee), which Enter in the employee's boxes of this form opens, "
        "then save the form again."))
        << dialogs.Shown().back().text.toStdString();
    EXPECT_EQ(Rows("1095C", 1, 1, "1"), 0);
    EXPECT_TRUE(f->txtSuffix->HasFocus());
    EXPECT_EQ(PartTwo(f), kPartTwo);

    dialogs.ExpectModal("frmEmployees", [](ui::Form& screen) {
        auto& e = static_cast<frmEmployees&>(screen);
        e.txtSuffix->SetText("JR");
        Click(e.cmdSave);
    });
    dialogs.ExpectMsgBox(testing_support::Containing("Your changes have been saved"));
    testing_support::PressKeyAtCursor(ui::vbKeyReturn);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    f = frm1095CForm();
    EXPECT_EQ(f->txtSuffix->Text(), "JR");
    EXPECT_EQ(PartTwo(f), kPartTwo) << "line 16 and the rest of Part II are back";
    Click(f->cmdSave);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(StoredPartTwo(), kPartTwo + "|NY");
    EXPECT_EQ(Column("1095C", "R_SUFFIX", 1, 1, "1"), "JR");
}

} // namespace
