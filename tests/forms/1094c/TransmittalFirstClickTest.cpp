// The 1094-C screen's Save acts on its first click whatever box holds the cursor: the leave step of
// a line 22 box (any text there becomes the mark "X") runs first and the save sees what it left:
// the 98% Offer Method of line 22 D needs no full-time counts in Part III.
#include "TransmittalFixture.h"

using namespace transmittal_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Type;

namespace {

class TransmittalFirstClick : public TransmittalTest {
protected:
    void SetUp() override
    {
        TransmittalTest::SetUp();
        AddCompany(1, "ACME");
        AddEmployee(1, 1, "111-22-0003", "ANN", "LEE");
        AddForm("1095C", 1, 1, true);
        ListWithKey("1");
        ASSERT_TRUE(Build1094C());
    }
};

TEST_F(TransmittalFirstClick, SaveActsOnTheFirstClickFromALine22Box)
{
    frm1094C* s = OpenScreen();
    ChooseCompany(1);
    s->tab1094C->SetTab(0);
    Type(s->txtName, "CITY OF ALBANY");
    Type(s->txtEIN, "201234567");
    Type(s->txtAddress, "2 Hall Rd");
    Type(s->txtCity, "Albany");
    Type(s->txtState, "NY");
    Type(s->txtPostal, "12207");
    Type(s->txtContact, "ANN HARA");
    Type(s->txtPhone, "(518) 555-0199");
    dialogs.ExpectMsgBox(Containing("\"Authoritative Transmittal.\"  On Part II, Line 20"), ui::vbOK,
                         "Authoritative Transmittal Warning");
    Click(s->txt19);
    s->tab1094C->SetTab(1);
    Type(s->txt20, "1");
    Click(s->txt21No);
    Type(s->txtTitle, "TREASURER");
    s->tab1094C->SetTab(2);
    Type(s->Part3Box(23, frm1094C::ColYes), "X");
    Type(s->Part3Box(23, frm1094C::ColC), "12");
    s->tab1094C->SetTab(1);
    Type(s->txt22D, "x"); // the cursor stays in the box, marked by the key as by a click

    dialogs.ExpectMsgBox("Tax form has been saved.", ui::vbOK, QString("1094-C"));
    Click(s->cmdSave);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored(1, "", "BOX22_D").toString(), "X");
    EXPECT_EQ(Stored(1, "", "TITLE").toString(), "TREASURER");
}

} // namespace
