// A 1095-B save the one judge refuses for a value of the policy holder names the employee screen,
// for one of the issuer's the company screen, and puts the cursor in the box that mends the form's
// value; followed by keys (that box) or by mouse (the screen named), saved there or closed, nothing
// typed on the form is lost.
#include "Form1095BFixture.h"
#include "companies/frmCompany.h"
#include "employees/frmEmployees.h"

using namespace f1095b_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;
using testing_support::Type;

namespace {

const QString kHolder = QStringLiteral("111-22-3333");
const QString kStateEmpty = QStringLiteral("The policy holder's state is empty. Please enter it on the employee screen "
                                           "(Edit Employee), which Enter in the policy holder's boxes of this form "
                                           "opens, then save the form again.");

class Form1095BRefusalRoute : public Form1095BTest {
protected:
    // A new form of Ann Lee, whose stored state is empty, with its origin, date of birth and line 23
    // typed; its save refused.
    frm1095B* RefusedNewForm()
    {
        AddEmployee(1, kHolder, "Ann", "Lee");
        Db().Execute("UPDATE PERSON SET STATE = '', ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
        frm1095B* f = Open();
        PickEmployee(kHolder);
        EXPECT_EQ(f->txt_State->Text(), "");
        Pick(f->cboCode, "B. Employer-sponsored coverage");
        Type(f->txt_DOB, "03041980");
        CoverAllYear(f);
        const QString typed = Typed(f);
        dialogs.ExpectMsgBox(kStateEmpty, ui::vbOK, QString("1095-B"));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
        EXPECT_TRUE(f->txt_State->HasFocus()) << "the cursor is in line 5, which mends the form's state";
        EXPECT_EQ(Typed(f), typed);
        return f;
    }
    static QString Typed(frm1095B* f)
    {
        return QStringList{f->cboCode->Text(), f->txt_DOB->Text(), f->Covered(23, 3)->Text()}.join('|');
    }
};

// The state mended in line 5 by keys, or on the employee screen opened by Enter in line 5 (where
// the refusal left the cursor) or by a click on line 6: the origin, the date of birth and line 23
// stay every way, and the next save stores them with the state.
TEST_F(Form1095BRefusalRoute, TheStateFollowedByKeysOrByMouseKeepsTheTypedForm)
{
    enum class Route { TypedInLine5, EnterInLine5, ClickOnLine6 };
    for (const Route route : {Route::TypedInLine5, Route::EnterInLine5, Route::ClickOnLine6}) {
        SCOPED_TRACE(route == Route::TypedInLine5 ? "typed in line 5" : route == Route::EnterInLine5 ? "by Enter" : "by mouse");
        frm1095B* f = RefusedNewForm();
        const QString typed = Typed(f);
        if (route != Route::TypedInLine5) {
            dialogs.ExpectModal("frmEmployees", [](ui::Form& screen) {
                auto& e = static_cast<frmEmployees&>(screen);
                EXPECT_EQ(e.Caption(), "Edit Policy Holder");
                EXPECT_EQ(e.cboState->Text(), "");
                e.cboState->SetText("NY");
                Click(e.cmdSave);
            });
            dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
            if (route == Route::EnterInLine5)
                testing_support::PressKeyAtCursor(ui::vbKeyReturn);
            else
                Click(f->txt_City);
            testing_support::Settle();
            dialogs.VerifyAndClear();
            f = frm1095BForm();
            EXPECT_EQ(Text("SELECT STATE FROM PERSON WHERE PERSID = 1"), "NY");
            EXPECT_EQ(f->txt_State->Text(), "NY") << "the holder as the employee screen stored it";
            EXPECT_EQ(Typed(f), typed) << "the typed entries are back";
            EXPECT_EQ(f->bChange, -1) << "and still to be saved";
        } else {
            Type(f->txt_State, "NY");
        }
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text("SELECT R_STATE || '|' || POLICY_ORIGIN || '|' || R_DOB || '|' || PART4_23D FROM [1095B] WHERE PERSID = 1"),
                  "NY|B|03/04/1980|X");

        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        Db().Execute("DELETE FROM [1095B]");
        Db().Execute("DELETE FROM [1095B2]");
        Db().Execute("DELETE FROM PERSON");
    }
}

// Every route a refusal names, the employee screen for the policy holder's state and the company
// screen for the issuer's ZIP code (named as the 1095-C names the employer's, not as a Part III
// that is "required"), opened by Enter where the refusal left the cursor or by a click on the
// box: saved there or closed, the form comes back with its typed entries, its holder and (saved)
// the value as that screen stored it, and the next save stores them all.
TEST_F(Form1095BRefusalRoute, EveryRouteKeepsTheTypedFormSavedThereOrClosedByKeysOrByMouse)
{
    const QString issuerZipEmpty = QStringLiteral("The issuer's ZIP code is empty. Please enter it on the company screen (Edit "
                                                  "Company), which Enter in the issuer's boxes of this form opens, then save the "
                                                  "form again.");
    AddEmployee(1, kHolder, "Ann", "Lee");
    Db().Execute("UPDATE PERSON SET ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES'");
    enum class Owner { Holder, Issuer };
    for (const Owner owner : {Owner::Holder, Owner::Issuer})
        for (const bool saveThere : {true, false})
            for (const bool byKeys : {true, false}) {
                const bool issuer = owner == Owner::Issuer;
                SCOPED_TRACE(std::string(issuer ? "issuer" : "policy holder") + (saveThere ? ", saved" : ", closed")
                             + (byKeys ? ", by Enter" : ", by mouse"));
                Db().Execute(issuer ? "UPDATE COMPANY SET ZIP = '' WHERE COMPANYID = 7" : "UPDATE PERSON SET STATE = '' WHERE PERSID = 1");
                frm1095B* f = Open();
                PickEmployee(kHolder);
                Pick(f->cboCode, "B. Employer-sponsored coverage");
                Type(f->txt_DOB, "03041980");
                CoverAllYear(f);
                const QString typed = Typed(f);
                dialogs.ExpectMsgBox(issuer ? issuerZipEmpty : kStateEmpty, ui::vbOK, QString("1095-B"));
                Save();
                dialogs.VerifyAndClear();
                ui::TextBox* box = issuer ? f->txtIssuerPostal : f->txt_State;
                ASSERT_TRUE(box->HasFocus());
                ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);

                if (issuer) {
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
                        EXPECT_EQ(e.Caption(), "Edit Policy Holder");
                        if (!saveThere) {
                            e.Unload();
                            return;
                        }
                        e.cboState->SetText("NY");
                        Click(e.cmdSave);
                    });
                }
                if (saveThere)
                    dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
                if (byKeys)
                    testing_support::PressKeyAtCursor(ui::vbKeyReturn);
                else
                    Click(box);
                testing_support::Settle();
                dialogs.VerifyAndClear();

                f = frm1095BForm();
                ASSERT_TRUE(f);
                EXPECT_EQ(f->txt_FName->Text(), "Ann") << "the form of the same holder";
                EXPECT_EQ(f->ShownKey(), "7,1,1");
                EXPECT_EQ(Typed(f), typed) << "the typed entries are back";
                EXPECT_EQ(f->bChange, -1) << "and still to be saved";
                EXPECT_EQ((issuer ? f->txtIssuerPostal : f->txt_State)->Text(), saveThere ? (issuer ? "12207" : "NY") : "")
                    << "the value as the other screen stored it";
                if (saveThere) {
                    Save();
                    dialogs.VerifyAndClear();
                    EXPECT_EQ(Text("SELECT R_STATE || '|' || POLICY_ORIGIN || '|' || R_DOB || '|' || PART4_23D || '|' || P_POSTALCODE "
                                   "FROM [1095B] WHERE PERSID = 1"),
                              "NY|B|03/04/1980|X|" + QString(issuer ? "12207" : "12207-1234"));
                }

                dialogs.SetLenient(true);
                ui::Forms::UnloadAll();
                testing_support::Settle();
                dialogs.SetLenient(false);
                dialogs.VerifyAndClear();
                Db().Execute("DELETE FROM [1095B]");
                Db().Execute("DELETE FROM [1095B2]");
                Db().Execute("UPDATE PERSON SET [1095B] = 0, STATE = 'NY'");
                Db().Execute("UPDATE COMPANY SET ZIP = '12207-1234', CONTACTNAME = NULL");
            }
}

// A payee of the master list becomes a new employee where the employee screen's save stores it: the
// form's person number changes to the new employee's, and the typed entries come back on the form of
// that person, the next save storing them under the new number.
TEST_F(Form1095BRefusalRoute, APayeeTheEmployeeScreenStoresAsANewEmployeeKeepsTheTypedForm)
{
    Db().Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName, Address1, City, State, Zip) "
                 "VALUES (4, '555-66-7771', 'Dee', 'Fox', '9 Oak Rd', 'Utica', '', '13501')");
    frm1095B* f = Open();
    PickEmployee("555-66-7771");
    ASSERT_TRUE(frmDataListForm()->PayeePicked());
    EXPECT_EQ(f->txt_FName->Text(), "Dee");
    Pick(f->cboCode, "B. Employer-sponsored coverage");
    Type(f->txt_DOB, "03041980");
    CoverAllYear(f);
    const QString typed = Typed(f);
    dialogs.ExpectMsgBox(kStateEmpty, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    ASSERT_TRUE(f->txt_State->HasFocus());
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);

    dialogs.ExpectModal("frmEmployees", [](ui::Form& screen) {
        auto& e = static_cast<frmEmployees&>(screen);
        e.cboState->SetText("NY");
        Click(e.cmdSave);
    });
    dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
    testing_support::PressKeyAtCursor(ui::vbKeyReturn);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    const QString persId = Text("SELECT PERSID FROM PERSON WHERE COMPANYID = 7 AND SSN = '555-66-7771'");
    ASSERT_FALSE(persId.isEmpty()) << "a new employee";
    f = frm1095BForm();
    EXPECT_EQ(f->ShownKey(), "7," + persId + ",1");
    EXPECT_EQ(f->txt_FName->Text(), "Dee");
    EXPECT_EQ(f->txt_State->Text(), "NY");
    EXPECT_EQ(Typed(f), typed) << "the typed entries are back on the form of the new employee";
    EXPECT_EQ(f->bChange, -1);
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT R_STATE || '|' || POLICY_ORIGIN || '|' || R_DOB || '|' || PART4_23D FROM [1095B] "
                   "WHERE COMPFEDID = 7 AND PERSID = ?",
                   {persId.toLongLong()}),
              "NY|B|03/04/1980|X");
}

// The issuer's telephone the judge reads is the company's: line 18 shows the form's own number, so
// the refusal names the company screen and the cursor does not go to line 18.
TEST_F(Form1095BRefusalRoute, TheCompanysTelephoneIsNamedOnTheCompanyScreenAndTheCursorStaysOutOfLine18)
{
    frm1095B* f = OpenWithAStoredForm(kHolder);
    ASSERT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 1);
    Db().Execute("UPDATE COMPANY SET TELEPHONE = ? WHERE COMPANYID = ?",
                 {QString::fromUtf8("(\U0001D7D3\U0001D7CF\U0001D7D6) \U0001D7D3\U0001D7D3\U0001D7D3-\U0001D7CE\U0001D7CF"
                                    "\U0001D7CE\U0001D7CE"),
                  kCompany});
    PickFinished(kHolder);
    f = frm1095BForm();
    Type(f->txt_DOB, "03041980");
    dialogs.ExpectMsgBox(Containing("The issuer's telephone number is refused: "), ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith(
        "Please correct it on the company screen (Edit Company), which Enter in the issuer's boxes of this form opens, "
        "then save the form again."))
        << dialogs.Shown().back().text.toStdString();
    EXPECT_FALSE(f->txtIssuerContact->HasFocus());
    EXPECT_EQ(Text("SELECT IFNULL(R_DOB, '') FROM [1095B]"), "");

    // Enter in the issuer's name opens the company screen the words name, without the unsaved-data
    // question, and the form stays as typed. (The company of the test lacks values, which the
    // screen names as it opens.)
    dialogs.ExpectMsgBox("Incomplete Information.", ui::vbOK, QString("Company Data"));
    dialogs.ExpectModal("frmCompany", [](ui::Form& screen) { screen.Unload(); });
    testing_support::PressKey(f->txtIssuerName, ui::vbKeyReturn);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    f = frm1095BForm();
    EXPECT_EQ(f->txt_DOB->Text(), "03/04/1980");
    EXPECT_EQ(f->bChange, -1);
}

// A suffix of the holder the judge refuses (stored in bold letters) is named on the employee
// screen, as every value of the holder is: Enter in the suffix box opens it without the
// unsaved-data question, and once the suffix is mended there the typed entries are back.
TEST_F(Form1095BRefusalRoute, ARefusedSuffixIsNamedOnTheEmployeeScreenAndItsRouteKeepsTheTypedForm)
{
    AddEmployee(1, kHolder, "Ann", "Lee");
    Db().Execute("UPDATE PERSON SET STATE = 'NY', ZIP = '12180', COUNTRYCODE = 'US', COUNTRYNAME = 'UNITED STATES', SUFFIX = ?",
                 {QString::fromUtf8("\U0001D409\U0001D411")});   // bold JR
    frm1095B* f = Open();
    PickEmployee(kHolder);
    Pick(f->cboCode, "B. Employer-sponsored coverage");
    Type(f->txt_DOB, "03041980");
    CoverAllYear(f);
    const QString typed = Typed(f);
    dialogs.ExpectMsgBox(Containing("The policy holder's suffix is refused: "), ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith(
        "Please correct it on the employee screen (Edit Employee), which Enter in the policy holder's boxes of this form "
        "opens, then save the form again."))
        << dialogs.Shown().back().text.toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
    EXPECT_TRUE(f->txtSuffix->HasFocus());

    dialogs.ExpectModal("frmEmployees", [](ui::Form& screen) {
        auto& e = static_cast<frmEmployees&>(screen);
        e.txtSuffix->SetText("JR");
        Click(e.cmdSave);
    });
    dialogs.ExpectMsgBox(Containing("Your changes have been saved"));
    testing_support::PressKeyAtCursor(ui::vbKeyReturn);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    f = frm1095BForm();
    EXPECT_EQ(f->txtSuffix->Text(), "JR");
    EXPECT_EQ(Typed(f), typed) << "the typed entries are back";
    EXPECT_EQ(f->bChange, -1);
}

} // namespace
