// Save on the employee screen acts on its first click whatever box holds the cursor: the box's
// leave step (the TIN's layout, the state's check, a blank city's placeholder) runs first and the
// save stores what it left; a leave step that refuses shows its message and nothing is stored.
#include "EmployeeFixture.h"

using namespace testing_support;
using namespace employee_test;

namespace {

class EmployeeFirstClickTest : public EmployeeTest {};

TEST_F(EmployeeFirstClickTest, SaveActsOnItsFirstClickFromTheTinBoxAndTheStateBox)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QString(), QStringLiteral("Mary"), QStringLiteral("Lee"));
        Type(f->txtSSN, QStringLiteral("234567890")); // the TIN typed last keeps the cursor
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());
    EXPECT_EQ(Text(QStringLiteral("SELECT SSN FROM PERSON WHERE COMPANYID = 1")), QStringLiteral("234-56-7890"));

    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QStringLiteral("345678901"), QStringLiteral("Bob"), QStringLiteral("Ray"));
        Focus(f->cboState);
        Click(f->cmdSave);
    });
    dialogs.VerifyAndClear();
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT STATE FROM PERSON WHERE FNAME = 'Bob'")), QStringLiteral("NY"));
}

TEST_F(EmployeeFirstClickTest, AStateRefusedOnLeavingItsBoxStopsTheSaveWithItsMessage)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Mary"), QStringLiteral("Lee"));
        f->cboState->SetText(QString());
        Type(f->cboState, QStringLiteral("QQ"));
        dialogs.ExpectMsgBox(QStringLiteral("Please select a proper state."), ui::vbOK, QStringLiteral("Employee Data"));
        Click(f->cmdSave);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 0);
        EXPECT_EQ(f->ActiveControl(), f->cboState);
        dialogs.VerifyAndClear();

        f->cboState->SetText(QString());
        Type(f->cboState, QStringLiteral("NY"));
        Click(f->cmdSave);
    });
    Settle();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 1);
}

} // namespace

namespace {

class EmployeeKeysTest : public employee_test::EmployeeTest {};

// The user types an employee without looking at the screen: an SSN the IRS never issues, then on
// to the next boxes. The SSN's message comes up while the next keys are on their way: they never
// answer it, and never land in the boxes after the SSN; the cursor is back in the SSN box and the
// keys typed then go there.
TEST_F(EmployeeKeysTest, KeysTypedAfterARefusedSsnNeverLandInTheNextBoxes)
{
    AddCompany(1, QStringLiteral("Acme"));
    AddFromManager(1, [&](frmEmployees* f) {
        LookAtScreen(); // the user has seen the screen before typing into it
        Type(f->txtSSN, QStringLiteral("666123456"));
        TypeAhead(QStringLiteral("Dayton\tOH\t45406 \r"));
        dialogs.ExpectMsgBox(Containing(QStringLiteral("- SSN could not be: ")), ui::vbOK, QStringLiteral("Invalid SSN"));
        Tab(f->txtSSN);
        Settle();
        dialogs.VerifyAndClear();
        EXPECT_EQ(KeysTypedAheadWaiting(), 0);
        EXPECT_EQ(f->ActiveControl(), f->txtSSN);
        for (ui::TextBox* t : {f->txtFName, f->txtLName, f->txtMI, f->txtSuffix, f->txtAddress1})
            EXPECT_EQ(t->Text(), QString()) << t->Name().toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 0);

        TypeAhead(QStringLiteral("234567890"));
        Settle();
        EXPECT_EQ(f->txtSSN->Text(), QStringLiteral("234-56-7890"));
        f->txtSSN->SetText(QString());
        Click(f->cmdClose);
    });
    Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmEmployees>());
}

// Cancel, by a click, by Esc, or by Enter on the button reached with Tab, asks before a typed
// employee is thrown away; Yes stays on the screen.
TEST_F(EmployeeKeysTest, CancelAndEscAskBeforeATypedEmployeeIsThrownAway)
{
    AddCompany(1, QStringLiteral("Acme"));
    const QString question = QStringLiteral("unsaved data"); // the screen's unsaved-data question
    const struct {
        const char* how;
        void (*cancel)(frmEmployees*);
    } ways[] = {
        {"click", [](frmEmployees* f) { Click(f->cmdClose); }},
        {"Esc", [](frmEmployees* f) { PressKey(f->txtPhone, ui::vbKeyEscape); }},
        {"Tab to Cancel, Enter", [](frmEmployees* f) {
             Focus(f->cmdClose);
             PressKeyAtCursor(ui::vbKeyReturn);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        AddFromManager(1, [&](frmEmployees* f) {
            TypeUsEmployee(f, QStringLiteral("234567890"), QStringLiteral("Mary"), QStringLiteral("Lee"));
            dialogs.ExpectMsgBox(Containing(question), ui::vbYes, QStringLiteral("Employee Data"));
            way.cancel(f);
            Settle();
            dialogs.VerifyAndClear();
            EXPECT_FALSE(f->IsUnloaded()) << "Yes stays";
            EXPECT_EQ(f->txtFName->Text(), QStringLiteral("Mary"));
            dialogs.ExpectMsgBox(Containing(question), ui::vbNo, QStringLiteral("Employee Data"));
            way.cancel(f);
            Settle();
            dialogs.VerifyAndClear();
            EXPECT_TRUE(f->IsUnloaded()) << "No closes";
        });
        Settle();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 0);
    }
}

} // namespace
