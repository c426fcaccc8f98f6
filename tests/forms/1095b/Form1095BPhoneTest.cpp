// Line 18, the filer's telephone number, shows as the company screen does: "(518) 555-0100",
// whether it comes from the company, from a form stored with the digits alone, or is typed. A save
// that changes nothing keeps the number as stored; one typed is stored in the layout.
#include "Form1095BFixture.h"

using namespace f1095b_test;
using testing_support::Type;

namespace {

const QString kHolderSsn = "234-56-7891";

TEST_F(Form1095BTest, Line18ShowsAndStoresThePhoneInItsLayout)
{
    frm1095B* f = OpenWithAStoredForm(kHolderSsn);
    EXPECT_EQ(Text("SELECT P_PHONE FROM [1095B] WHERE PERSID = 1"), "(518) 555-0100");

    // A form stored with the digits alone shows them in the layout, counts as unchanged, and an
    // unchanged save changes no byte of it.
    Db().Execute("UPDATE [1095B] SET P_PHONE = '518 5550100' WHERE PERSID = 1");
    f->Clear1095Bholder();
    PickFinished(kHolderSsn);
    f = frm1095BForm();
    EXPECT_EQ(f->txtIssuerContact->Text(), "(518) 555-0100");
    EXPECT_EQ(f->bChange, 0);
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT P_PHONE FROM [1095B] WHERE PERSID = 1"), "518 5550100");

    // The same number typed over it is the user's: stored as the box lays it out.
    f->txtIssuerContact->SetText(QString());
    Type(f->txtIssuerContact, "5185550100");
    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT P_PHONE FROM [1095B] WHERE PERSID = 1"), "(518) 555-0100");
}

TEST_F(Form1095BTest, Line18TakesItsLayoutAsTheDigitsAreTyped)
{
    frm1095B* f = Open();
    EXPECT_EQ(f->txtIssuerContact->Text(), "(518) 555-0100");
    f->txtIssuerContact->SetText(QString());
    Type(f->txtIssuerContact, "614555");
    EXPECT_EQ(f->txtIssuerContact->Text(), "(614) 555-");
    Type(f->txtIssuerContact, "0100");
    EXPECT_EQ(f->txtIssuerContact->Text(), "(614) 555-0100");
}

// More than ten digits or a "+" go in as typed, and a number with words goes in whole by Ctrl+V;
// each is read whole by the value table when the box is left: never the first ten digits kept.
TEST_F(Form1095BTest, Line18ReadsTheWholeNumberWhenLeft)
{
    OpenWithAStoredForm("234-56-7891");
    PickFinished("234-56-7891");
    frm1095B* f = frm1095BForm();
    const struct {
        const char* typed;
        const char* shown;   // "": refused
        bool pasted;         // by Ctrl+V, else typed
    } cases[] = {
        {"+1 614 555 0100", "(614) 555-0100", false},
        {"16145550100", "(614) 555-0100", false},
        {"1-614-555-0100", "(614) 555-0100", true},
        {"614-555-0100 x123", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        f->txtIssuerContact->SetText(QString());
        if (c.pasted)
            testing_support::Paste(f->txtIssuerContact, c.typed);
        else
            Type(f->txtIssuerContact, c.typed);
        const bool refused = QString(c.shown).isEmpty();
        if (refused)
            dialogs.ExpectMsgBox("Please complete company's telephone number.", ui::vbOK, QString("1095-B"));
        testing_support::Leave(f->txtIssuerContact, f->txt_SSN);
        dialogs.VerifyAndClear();
        if (refused) {
            EXPECT_TRUE(f->txtIssuerContact->HasFocus());
            EXPECT_TRUE(f->txtIssuerContact->Text().endsWith("x123")) << "kept as typed, not cut to ten digits";
            // Saved without another word: the save refuses it too, and stores nothing.
            dialogs.ExpectMsgBox("Please complete company's telephone number.", ui::vbOK, QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            EXPECT_EQ(Text("SELECT P_PHONE FROM [1095B] WHERE PERSID = 1"), "(614) 555-0100") << "the one saved before";
        } else {
            EXPECT_EQ(f->txtIssuerContact->Text(), c.shown);
            dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            EXPECT_EQ(Text("SELECT P_PHONE FROM [1095B] WHERE PERSID = 1"), c.shown);
        }
    }
}

} // namespace
