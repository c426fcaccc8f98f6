// The 1095-B screen's boxes that hold a value of a kind of the value table, over the shared list
// of good and bad values (support/ValueCases.h): typed and saved without leaving the box, or
// pasted through the box's menu (no key filter) and left. A value the table takes is stored in its
// layout ("oh" as OH, "2134" as 02134); one it refuses shows the box's own message, puts the cursor
// back in the box and is never stored.
#include "Form1095BFixture.h"
#include "employees/EmployeeRules.h"
#include "forms/1095b/mod1095B.h"
#include "support/ValueCases.h"

using namespace f1095b_test;
using namespace value_cases;
using testing_support::Leave;
using testing_support::PasteByMenu;
using testing_support::Type;

namespace {

const QString kHolderSsn = "234-56-7891";
const QString kSaved = "Tax form has been saved.";

struct BoxOfKind {
    ValueKind kind;
    ui::TextBox* frm1095B::*box;
    const char* column;
    QString message;
};

TEST_F(Form1095BTest, EachBoxOfAKindStoresTheTablesLayoutOrRefusesWithItsMessage)
{
    namespace er = employee_rules;
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    const std::vector<BoxOfKind> boxes = {
        {ValueKind::State, &frm1095B::txt_State, "R_STATE", er::kStateUnknown},
        {ValueKind::Zip, &frm1095B::txt_Postal, "R_POSTALCODE", er::kZipMissing},
        {ValueKind::Street, &frm1095B::txt_Address, "R_ADDR", er::kStreetMissing},
        {ValueKind::State, &frm1095B::txtCompState, "EMPLOYER_STATE", f1095b::kEmployerStateWrong},
        {ValueKind::Zip, &frm1095B::txtCompPostal, "EMPLOYER_POSTAL", f1095b::kEmployerZipWrong},
    };
    const auto stored = [](const char* column) { return Text(QString("SELECT %1 FROM [1095B] WHERE PERSID = 1").arg(column)); };
    for (const BoxOfKind& b : boxes) {
        std::vector<ReadCase> cases = CasesOf(b.kind);
        if (b.kind == ValueKind::Street)
            cases.push_back({ValueKind::Street, "", kRefused});   // a finished form has a street
        for (const ReadCase& c : cases) {
            for (const bool pasted : {false, true}) {
                if (!pasted && (c.text.contains('\t') || c.text.contains(QChar(0x202E))))
                    continue;
                if (pasted && c.text.isEmpty())
                    continue;   // nothing to paste
                // Part II's boxes refuse punctuation keys; a pasted text reaches them whole.
                if (!pasted && b.column == QLatin1String("EMPLOYER_POSTAL") && c.text.contains(' '))
                    continue;
                SCOPED_TRACE((QString(b.column) + " \"" + c.text + (pasted ? "\" pasted, left" : "\" typed, not left"))
                                 .toStdString());
                ui::TextBox* box = f->*b.box;
                const QString before = stored(b.column);
                box->SetText(QString());
                const bool refused = c.stored == kRefused;
                if (pasted) {
                    PasteByMenu(box, c.text);
                    if (refused)
                        dialogs.ExpectMsgBox(b.message, ui::vbOK, QString("1095-B"));
                    Leave(box, f->txt_SSN);
                    dialogs.VerifyAndClear();
                    EXPECT_EQ(box->HasFocus(), refused) << "the cursor goes back into a refused box";
                } else {
                    Type(box, c.text);
                }
                dialogs.ExpectMsgBox(refused ? b.message : kSaved, ui::vbOK, QString("1095-B"));
                Save();
                dialogs.VerifyAndClear();
                if (refused) {
                    EXPECT_EQ(stored(b.column), before) << "nothing of a refused value is stored";
                    EXPECT_TRUE(box->HasFocus());
                    box->SetText(before);
                    f->bChange = 0;
                } else {
                    EXPECT_EQ(stored(b.column), c.stored);
                    EXPECT_EQ(box->Text(), c.stored) << "the box shows what was stored";
                }
            }
        }
    }
}

// The holder's date of birth typed "1/2/1980" is January 2, 1980, as every import reads it (the
// box's typing layout made it 12/19/1980); year first it is refused, and the message says the date
// is written month first.
TEST_F(Form1095BTest, HolderDateOfBirthIsReadMonthFirst)
{
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    f->txt_DOB->SetText(QString());
    Type(f->txt_DOB, "1/2/1980");
    EXPECT_EQ(f->txt_DOB->Text(), "01/02/1980");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT R_DOB FROM [1095B] WHERE PERSID = 1"), "01/02/1980");

    f->txt_DOB->SetText(QString());
    PasteByMenu(f->txt_DOB, "1980-01-02");
    const auto monthFirst = testing_support::Containing("month first (mm/dd/yyyy)");
    dialogs.ExpectMsgBox(monthFirst, ui::vbOK, QString("1095-B"));
    Leave(f->txt_DOB, f->txt_SSN);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(f->txt_DOB->HasFocus());
    EXPECT_TRUE(dialogs.Shown().back().text.startsWith(f1095b::kHolderDobMissing)) << "the box's own message first";
    dialogs.ExpectMsgBox(monthFirst, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT R_DOB FROM [1095B] WHERE PERSID = 1"), "01/02/1980") << "the refused date is not stored";
}

// Ctrl+V pastes a whole value into the holder's date of birth and the employer's EIN (their typing
// rules pass the clipboard keys), and a save without leaving the box stores it read by its kind:
// the pasted date is never dropped from the saved form.
TEST_F(Form1095BTest, CtrlVPastesTheDateOfBirthAndTheEinWhole)
{
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    const struct {
        ui::TextBox* box;
        const char* column;
        QString pasted, stored;
    } cases[] = {
        {f->txt_DOB, "R_DOB", "1/2/1980", "01/02/1980"},
        {f->txt_DOB, "R_DOB", "12/31/1979", "12/31/1979"},
        {f->txtCompEIN, "EMPLOYER_EIN", "12-3456789", "12-3456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((QString(c.column) + " " + c.pasted).toStdString());
        c.box->SetText(QString());
        testing_support::Paste(c.box, c.pasted);
        EXPECT_EQ(c.box->Text(), c.pasted) << "the paste goes in whole";
        dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
        Save();   // on the data list: the box is not left
        dialogs.VerifyAndClear();
        EXPECT_EQ(Text(QString("SELECT %1 FROM [1095B] WHERE PERSID = 1").arg(c.column)), c.stored);
    }
}

// Box 11, the employer's EIN, over the shared EIN rows: typed (where its typing rule keeps the
// text) and saved without leaving, or pasted and left. Taken, it is stored in the EIN layout; a
// wrong count of digits or a letter has the box's own message, a prefix the IRS never gives the
// EIN message; the cursor goes back into the box and nothing is stored.
TEST_F(Form1095BTest, Box11StoresTheEinReadersLayoutOrRefusesWithItsMessage)
{
    OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    frm1095B* f = frm1095BForm();
    const QString length = "You have entered an invalid EIN in Box 11. Please enter a valid EIN.";
    const auto stored = [] { return Text("SELECT EMPLOYER_EIN FROM [1095B] WHERE PERSID = 1"); };
    std::vector<ReadCase> cases = CasesOf(ValueKind::Ein);
    // What the old check let through or cut: hyphens alone, a tenth digit.
    cases.push_back({ValueKind::Ein, "---", kRefused});
    cases.push_back({ValueKind::Ein, "2076543210", kRefused});
    for (const ReadCase& c : cases) {
        if (c.text.isEmpty())
            continue;
        for (const bool pasted : {false, true}) {
            SCOPED_TRACE(("\"" + c.text + (pasted ? "\" pasted, left" : "\" typed, not left")).toStdString());
            const QString before = stored();
            f->txtCompEIN->SetText(QString());
            if (pasted) {
                PasteByMenu(f->txtCompEIN, c.text);
            } else {
                Type(f->txtCompEIN, c.text);
                if (f->txtCompEIN->Text() != c.text)
                    continue;   // the typing rule shaped it: not this row's text
            }
            const bool refused = c.stored == kRefused;
            const bool prefix = ReadValue(ValueKind::Ein, c.text).refusal == ValueRefusal::NotIssued;
            const QString message = prefix ? QString("Please enter a valid EIN.") : length;
            const QString title = prefix ? QString("Invalid EIN") : QString("1095-B");
            if (pasted) {
                if (refused)
                    dialogs.ExpectMsgBox(message, ui::vbOK, title);
                Leave(f->txtCompEIN, f->txtCompAddress);
                dialogs.VerifyAndClear();
                EXPECT_EQ(f->txtCompEIN->HasFocus(), refused) << "the cursor goes back into a refused box";
                if (!refused) {
                    EXPECT_EQ(f->txtCompEIN->Text(), c.stored) << "laid out when left";
                }
            }
            dialogs.ExpectMsgBox(refused ? message : kSaved, ui::vbOK, refused ? title : QString("1095-B"));
            Save();
            dialogs.VerifyAndClear();
            if (refused) {
                EXPECT_EQ(stored(), before) << "nothing of a refused EIN is stored";
                EXPECT_TRUE(f->txtCompEIN->HasFocus());
                EXPECT_EQ(f->txtCompEIN->Text(), c.text) << "kept as given, for the user to mend";
                f->txtCompEIN->SetText(before);
                f->bChange = 0;
            } else {
                EXPECT_EQ(stored(), c.stored);
                EXPECT_EQ(f->txtCompEIN->Text(), c.stored);
            }
        }
    }
}

} // namespace
