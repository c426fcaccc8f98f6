// The 1094-C boxes that hold a value of one of the program's kinds (the government entity's EIN,
// state, ZIP code and telephone, the filer's telephone) read what is pasted or typed by the value
// table, whether the box is left or the form saved without leaving it: a value taken is stored in
// its layout, one refused shows the box's message with the reason and stores nothing.
#include "TransmittalFixture.h"
#include "data/TextRoutines.h"
#include "support/ValueCases.h"

using namespace transmittal_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Leave;
using testing_support::Paste;
using testing_support::PasteByMenu;
using testing_support::Type;

namespace {

const QString kTitle = "1094-C";
const QString kSaved = "Tax form has been saved.";

class TransmittalValueBoxes : public TransmittalTest {
protected:
    void SetUp() override
    {
        TransmittalTest::SetUp();
        AddCompany(1, "ACME");
        AddEmployee(1, 1, "111-22-0003", "ANN", "LEE");
        AddForm("1095C", 1, 1, true);
        ListWithKey("1");
        ASSERT_TRUE(Build1094C());
        ASSERT_TRUE(Build1094CCorrected());
    }

    frm1094C* Reloaded()
    {
        frm1094C* s = OpenScreen();
        ChooseCompany(1);
        EXPECT_TRUE(Open1094C());
        // A complete government entity and title, each box then replaced by the case's value.
        s->txtName->SetText("CITY OF TROY");
        s->txtEIN->SetText("20-1234567");
        s->txtAddress->SetText("2 Hall Rd");
        s->txtCity->SetText("Troy");
        s->txtState->SetText("NY");
        s->txtPostal->SetText("12180");
        s->txtContact->SetText("ANN HALL");
        s->txtPhone->SetText("(518) 555-0199");
        s->txtTitle->SetText("CFO");
        s->tab1094C->SetTab(0);
        return s;
    }

    // Closes the screens without saving the refused edit, so that the next case opens afresh.
    void Discard()
    {
        dialogs.SetLenient(true);
        ui::Forms::UnloadAll();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
    }
};

struct BoxOfKind {
    const char* name;
    ui::TextBox* frm1094C::*box;
    ValueKind kind;
    const char* column;
    const char* message;
};

const BoxOfKind kBoxes[] = {
    {"box 10", &frm1094C::txtEIN, ValueKind::Ein, "GOV_TIN", "Please enter a valid EIN in Box 10."},
    {"box 13", &frm1094C::txtState, ValueKind::State, "GOV_STATE", "Please enter a valid state in Box 13."},
    {"box 14", &frm1094C::txtPostal, ValueKind::Zip, "GOV_POSTALCODE", "Please enter a valid ZIP code in Box 14."},
    {"box 16", &frm1094C::txtPhone, ValueKind::Phone, "GOV_PHONE", "Please enter valid contact phone number in Box 16."},
    {"box 8", &frm1094C::txt_ALE_Phone, ValueKind::Phone, "P_PHONE", "Please enter valid contact phone number in Box 8."},
};

} // namespace

TEST_F(TransmittalValueBoxes, APastedValueIsReadByItsKindWhenLeftAndWhenSavedWithoutLeaving)
{
    for (const BoxOfKind& b : kBoxes) {
        for (const value_cases::ReadCase& c : value_cases::CasesOf(b.kind)) {
            if (c.stored.isEmpty())
                continue;   // an empty box is the completeness checks' matter
            for (const bool leave : {true, false}) {
                SCOPED_TRACE(std::string(b.name) + " \"" + c.text.toStdString() + (leave ? "\" left" : "\" saved"));
                frm1094C* s = Reloaded();
                ui::TextBox* box = s->*(b.box);
                const QString before = Stored(1, "", b.column).toString();
                box->SetText(QString());
                Paste(box, c.text);
                EXPECT_EQ(box->Text(), ui::FirstCellOfPaste(c.text)) << "Ctrl+V pastes the whole text (its first cell)";
                const QString stored = value_cases::StoredWhenPasted(c);
                const bool refused = stored == value_cases::kRefused;
                if (refused) {
                    dialogs.ExpectMsgBox(Containing(QString(b.message) + "\n\n"), ui::vbOK, kTitle);
                    if (leave)
                        Leave(box, s->txtName);
                    else
                        s->cmdSave->SetValue(true);
                    dialogs.VerifyAndClear();
                    ASSERT_FALSE(dialogs.Shown().empty());
                    EXPECT_TRUE(dialogs.Shown().back().text.contains(c.reasonPart)) << "the reader's reason follows";
                    EXPECT_EQ(s->ActiveControl(), box);
                    EXPECT_EQ(Stored(1, "", b.column).toString(), before) << "nothing stored";
                    Discard();
                    continue;
                }
                if (leave) {
                    Leave(box, s->txtName);
                    EXPECT_EQ(box->Text(), stored) << "laid out when left";
                }
                dialogs.ExpectMsgBox(kSaved, ui::vbOK, kTitle);
                s->cmdSave->SetValue(true);
                dialogs.VerifyAndClear();
                EXPECT_EQ(Stored(1, "", b.column).toString(), stored);
            }
        }
    }
}

// The EIN box lays out the digits as they are typed and takes no tenth digit; Ctrl+V pastes a
// whole EIN, which the leave step reads.
TEST_F(TransmittalValueBoxes, TheEinBoxTypesAndPastesByTheEinRule)
{
    frm1094C* s = Reloaded();
    s->txtEIN->SetText("");
    Type(s->txtEIN, "031-4567890x");
    EXPECT_EQ(s->txtEIN->Text(), "03-1456789") << "the typing rule takes nine digits";

    s->txtEIN->SetText("");
    Paste(s->txtEIN, "123456789");
    EXPECT_EQ(s->txtEIN->Text(), "123456789") << "a paste goes in whole";
    Leave(s->txtEIN, s->txtName);
    EXPECT_EQ(s->txtEIN->Text(), "12-3456789");

    Paste(s->txtEIN, "031-4567890");
    dialogs.ExpectMsgBox(Containing("Please enter a valid EIN in Box 10.\n\n\"031-4567890\""), ui::vbOK, kTitle);
    Leave(s->txtEIN, s->txtName);
    dialogs.VerifyAndClear();
    EXPECT_EQ(s->ActiveControl(), s->txtEIN);
}

// A Part IV EIN pasted with a digit too many is refused whole, never cut to nine digits; one
// pasted without its dash is stored laid out.
TEST_F(TransmittalValueBoxes, APartFourEinIsReadWhole)
{
    frm1094C* s = Reloaded();
    s->txt19->SetText("X");
    s->txt20->SetText("3");
    s->txt21Yes->SetText("X");
    s->Part3Box(23, frm1094C::ColYes)->SetText("X");
    s->Part3Box(23, frm1094C::ColB)->SetText("10");
    s->Part3Box(23, frm1094C::ColC)->SetText("12");
    s->Part3Box(23, frm1094C::ColD)->SetText("X");
    s->tab1094C->SetTab(3);
    s->Part4Name(36)->SetText("SISTER CO");
    Paste(s->Part4Ein(36), "203-4567890");
    EXPECT_EQ(s->Part4Ein(36)->Text(), "203-4567890");
    dialogs.ExpectMsgBox("Please enter a valid EIN.", ui::vbOK, QString("Invalid EIN"));
    s->cmdSave->SetValue(true);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(Stored(1, "", "BOX36_EIN").toString().isEmpty());

    s->Part4Ein(36)->SetText("");
    Paste(s->Part4Ein(36), "203456789");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, kTitle);
    s->cmdSave->SetValue(true);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Stored(1, "", "BOX36_EIN").toString(), "20-3456789");
}

// The boxes of text with no kind of their own (the contact, the government entity's name, street,
// city and contact) read what is pasted through the entry step, left or saved without
// leaving it: what they show is what is stored, never a copied line break, the next cell of a row,
// white space or a zero-width space at an end, nor a curly apostrophe for the apostrophe.
TEST_F(TransmittalValueBoxes, ATextPastedIntoABoxOfNoKindIsStoredAsTheUserSawIt)
{
    const struct {
        const char* name;
        ui::TextBox* frm1094C::*box;
        const char* column;
    } boxes[] = {
        {"box 7", &frm1094C::txt_ALE_Contact, "P_CONTACT"}, {"box 9", &frm1094C::txtName, "GOV_NAME"},
        {"box 11", &frm1094C::txtAddress, "GOV_ADDR"},      {"box 12", &frm1094C::txtCity, "GOV_CITY"},
        {"box 15", &frm1094C::txtContact, "GOV_CONTACT"},
    };
    for (const auto& b : boxes) {
        for (const value_cases::EnteredCase& c : value_cases::EnteredCases()) {
            for (const bool leave : {true, false}) {
                SCOPED_TRACE(std::string(b.name) + " \"" + c.text.toStdString() + (leave ? "\" left" : "\" saved"));
                frm1094C* s = Reloaded();
                ui::TextBox* box = s->*(b.box);
                box->SetText(QString());
                PasteByMenu(box, c.text);
                const QString shown = c.pasted.isNull() ? c.entered : c.pasted;
                if (leave) {
                    Leave(box, s->txtPhone);
                    EXPECT_EQ(box->Text(), shown) << "shown as it will be stored once left";
                }
                dialogs.ExpectMsgBox(kSaved, ui::vbOK, kTitle);
                s->cmdSave->SetValue(true);
                dialogs.VerifyAndClear();
                EXPECT_EQ(box->Text(), shown);
                EXPECT_EQ(Stored(1, "", b.column).toString(), ApostropheToQuote(shown));
            }
        }
    }
}
