// Line 18, the filer's telephone number, shows and stores as the company screen does: "(518)
// 555-0100", whether it comes from the company, from a form stored with the digits alone, or is
// typed.
#include "Form1095BFixture.h"

using namespace f1095b_test;
using testing_support::Type;

namespace {

const QString kHolderSsn = "234-56-7891";

TEST_F(Form1095BTest, Line18ShowsAndStoresThePhoneInItsLayout)
{
    frm1095B* f = OpenWithAStoredForm(kHolderSsn);
    EXPECT_EQ(Text("SELECT P_PHONE FROM [1095B] WHERE PERSID = 1"), "(518) 555-0100");

    // A form stored with the digits alone shows them in the layout, and counts as unchanged.
    Db().Execute("UPDATE [1095B] SET P_PHONE = '518 5550100' WHERE PERSID = 1");
    f->Clear1095Bholder();
    PickFinished(kHolderSsn);
    f = frm1095BForm();
    EXPECT_EQ(f->txtIssuerContact->Text(), "(518) 555-0100");
    EXPECT_EQ(f->bChange, 0);
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
    Save();
    EXPECT_EQ(Text("SELECT P_PHONE FROM [1095B] WHERE PERSID = 1"), "(518) 555-0100");
}

TEST_F(Form1095BTest, Line18TakesItsLayoutAsTheDigitsAreTyped)
{
    frm1095B* f = Open();
    EXPECT_EQ(f->txtIssuerContact->Text(), "(518) 555-0100");
    f->txtIssuerContact->SetText(QString());
    Type(f->txtIssuerContact, "614555");
    EXPECT_EQ(f->txtIssuerContact->Text(), "(614) 555-");
    Type(f->txtIssuerContact, "0100x");
    EXPECT_EQ(f->txtIssuerContact->Text(), "(614) 555-0100");
}

} // namespace
