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
