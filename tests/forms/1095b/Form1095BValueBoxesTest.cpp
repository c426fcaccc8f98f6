// The 1095-B screen's boxes that hold a value of a kind of the value table, over the shared list
// of good and bad values (support/ValueCases.h): typed and saved without leaving the box, or
// pasted through the box's menu (no key filter) and left. A value the table takes is stored in its
// layout ("oh" as OH, "2134" as 02134); one it refuses shows the box's own message, puts the cursor
// back in the box and is never stored.
#include "Form1095BFixture.h"
#include "app/CoveredRowCases.h"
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

// The covered individuals' SSN and date-of-birth boxes over the value table's SSN and date cases:
// typed or pasted (Ctrl+V), left or saved without leaving, on line 24 of Part IV and on line 29 of
// its continuation (stored in its own table).
TEST_F(Form1095BTest, CoveredSsnAndBirthDateTypedOrPastedAreReadByTheirReaders)
{
    AddEmployee(2, "345-67-8902", "Bo", "Ray");
    frm1095B* f = OpenWithAStoredForm(kHolderSsn);
    PickFinished(kHolderSsn);
    f->Covered(24, 0)->SetText("Kid Lee");
    f->Covered(24, 1)->SetText("345-67-8901");
    f->Covered(24, 3)->SetText("X");
    f->Covered(29, 0)->SetText("Kid Two");
    f->Covered(29, 1)->SetText("456-78-9012");
    f->Covered(29, 3)->SetText("X");
    dialogs.ExpectMsgBox(kSaved, ui::vbOK, QString("1095-B"));
    Save();
    dialogs.VerifyAndClear();
    ASSERT_EQ(Text("SELECT PART4_29B FROM [1095B2] WHERE PERSID = 1"), "456-78-9012");

    covered_row_cases::Screen screen;
    screen.reload = [f] {
        f->bChange = 0;
        PickEmployee("345-67-8902");   // the form shown, picked again, would not load afresh
        f->bChange = 0;
        PickFinished(kHolderSsn);
    };
    screen.save = [] { Save(); };
    screen.stored = [](const QString& table, const QString& column) {
        return Text(QString("SELECT %1 FROM [%2] WHERE PERSID = 1").arg(column, table));
    };
    screen.row = [f](int line) -> app::CoveredRow& {
        f->tab1095B->SetTab(line <= 28 ? 1 : 2);
        return f->Line(line);
    };
    screen.title = "1095-B";
    covered_row_cases::RunValueCases(screen, dialogs, 24, true);
    covered_row_cases::RunValueCases(screen, dialogs, 29, false);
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

} // namespace
