// Save, Save && Add Another and Delete act on their first click whatever box holds the cursor: the
// box's leave step (formatting the TIN, checking the location code, filling a blank city) runs
// first and the button sees what it left; a leave step that refuses shows its message and the
// button does not act.
#include "CompanyFixture.h"

using namespace testing_support;

namespace {

const QString kTitle = QStringLiteral("Company Data");

TEST_F(CompanyTest, SaveActsOnItsFirstClickWhateverBoxHoldsTheCursor)
{
    struct Case {
        const char* lastBox;
        void (*typeLast)(frmCompany*);
        QString office;
    };
    const Case cases[] = {
        // The TIN typed last: leaving it gives it its layout, and the save stores that.
        {"TIN",
         [](frmCompany* f) {
             f->txtTIN->SetText(QString());
             Type(f->txtTIN, QStringLiteral("201234567"));
         },
         QStringLiteral("0001")},
        // The location code typed last: leaving it checks it against the other branches.
        {"location code", [](frmCompany* f) { Type(f->txtOfficeCode, QStringLiteral("0007")); }, QStringLiteral("0007")},
        {"contact", [](frmCompany* f) { Type(f->txtContactName, QStringLiteral(" Lee")); }, QStringLiteral("0001")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastBox);
        Db().Execute(QStringLiteral("DELETE FROM COMPANY"));
        frmCompany* f = OpenBlankCompanyScreen();
        TypeUsCompany(f, QStringLiteral("Pat"));
        c.typeLast(f);
        Click(f->cmdSave);
        Settle();
        EXPECT_EQ(Text(QStringLiteral("SELECT COMP_ID FROM COMPANY WHERE NAME = 'Acme'")), QStringLiteral("20-1234567"));
        EXPECT_EQ(Text(QStringLiteral("SELECT OFFICECODE FROM COMPANY WHERE NAME = 'Acme'")), c.office);
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>()); // saved and closed
    }
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(CompanyTest, SaveAndAddAnotherActsOnItsFirstClickFromTheCityBox)
{
    frmCompany* f = OpenBlankCompanyScreen();
    TypeUsCompany(f, QStringLiteral("Pat"));
    Focus(f->txtCity);
    Click(f->cmdNew);
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT CITY FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Albany"));
    EXPECT_EQ(f->lblCo->Caption(), QStringLiteral("2")); // blank for the next company
}

TEST_F(CompanyTest, ALocationCodeRefusedOnLeavingItsBoxStopsTheSaveWithItsMessage)
{
    AddTwoBranches();
    frmCompany* f = OpenStoredCompanyScreen(2);
    Type(f->txtOfficeCode, QStringLiteral("0001"));
    dialogs.ExpectMsgBox(QStringLiteral("This location code is associated with another company.  Please choose a "
                                        "different location code."),
                         ui::vbOK, kTitle);
    Click(f->cmdSave);
    Settle();
    ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_TRUE(f->txtOfficeCode->HasFocus());
    EXPECT_EQ(Text(QStringLiteral("SELECT OFFICECODE FROM COMPANY WHERE COMPANYID = 2")), QStringLiteral("0002"));
    dialogs.VerifyAndClear();

    // Another code passes the check, and the same first click saves it.
    f->txtOfficeCode->SetText(QString());
    Type(f->txtOfficeCode, QStringLiteral("0009"));
    Click(f->cmdSave);
    Settle();
    EXPECT_EQ(Text(QStringLiteral("SELECT OFFICECODE FROM COMPANY WHERE COMPANYID = 2")), QStringLiteral("0009"));
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
}

TEST_F(CompanyTest, DeleteAsksOnItsFirstClickFromTheLocationCodeBox)
{
    AddTwoBranches();
    frmCompany* f = OpenStoredCompanyScreen(2);
    f->txtOfficeCode->SetText(QString());
    Type(f->txtOfficeCode, QStringLiteral("0005")); // a free code: its check passes
    dialogs.ExpectMsgBox(Containing(QStringLiteral("Do you want to DELETE this company?")), ui::vbNo, kTitle);
    Click(f->cmdDelete);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 2")), 1);

    // A code of the other branch: its message, and no question of the delete.
    f->txtOfficeCode->SetText(QString());
    Type(f->txtOfficeCode, QStringLiteral("0001"));
    dialogs.ExpectMsgBox(QStringLiteral("This location code is associated with another company.  Please choose a "
                                        "different location code."),
                         ui::vbOK, kTitle);
    Click(f->cmdDelete);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->txtOfficeCode->HasFocus());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 2")), 1);
}

} // namespace

namespace {

// A state refused as the cursor leaves its box for Save: the message, the cursor back in the
// state box; the state typed anew, the next single click on Save stores the company (whether the
// state was typed over the refused one or after emptying the box).
TEST_F(CompanyTest, AStateRefusedOnLeavingItsBoxThenCorrectedSavesOnTheNextClick)
{
    for (const bool emptyFirst : {false, true}) {
        SCOPED_TRACE(emptyFirst ? "box emptied first" : "typed over");
        Db().Execute(QStringLiteral("DELETE FROM COMPANY"));
        frmCompany* f = OpenBlankCompanyScreen();
        TypeUsCompany(f, QStringLiteral("Pat"));
        f->cboState->SetText(QString());
        Type(f->cboState, QStringLiteral("ZZ"));
        dialogs.ExpectMsgBox(QStringLiteral("Please select a proper state."), ui::vbOK, kTitle);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
        EXPECT_EQ(f->ActiveControl(), f->cboState);
        EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM COMPANY")), QStringLiteral("0"));

        if (emptyFirst)
            f->cboState->SetText(QString());
        TypeAhead(QStringLiteral("NY")); // where the cursor is
        Settle();
        EXPECT_EQ(f->cboState->Text(), QStringLiteral("NY"));
        Click(f->cmdSave);
        Settle();
        EXPECT_EQ(Text(QStringLiteral("SELECT STATE FROM COMPANY WHERE NAME = 'Acme'")), QStringLiteral("NY"));
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>());
    }
    EXPECT_EQ(dialogs.Shown().size(), 2u);
}

} // namespace
