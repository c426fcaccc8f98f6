// The covered-individual row as another form configures it: its own column prefix, title and
// limits, and what it asks of its screen.
#include "app/CoveredRow.h"
#include "app/FormJudge.h"
#include "data/ValueRules.h"
#include "platform/ui/Ui.h"
#include "support/Drivers.h"
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

class frmRowHost : public ui::Form {
public:
    frmRowHost() : ui::Form("frmRowHost")
    {
        SetClientSize(13000, 3000);
        picLines = new ui::PictureBox(this, "picLines");
        picLines->Move(0, 0, 12900, 2000);
        for (int line : {23, 24}) {
            app::CoveredRowOptions o;
            o.line = line;
            o.columnPrefix = "PART4_";
            o.table = "1095B2";
            o.nameLimit = line == 23 ? 0 : 5;
            o.keysNeedName = false;
            o.title = "1095-B";
            o.top = 120 + (line - 23) * 400;
            for (int k = 0; k < 16; ++k) {
                o.lefts[size_t(k)] = 60 + k * 700;
                o.widths[size_t(k)] = 660;
            }
            o.active = [this] { return companyChosen; };
            o.edited = [this] { ++edits; };
            rows.push_back(std::make_unique<app::CoveredRow>(picLines, std::move(o)));
        }
    }
    ui::PictureBox* picLines;
    std::vector<std::unique_ptr<app::CoveredRow>> rows;
    bool companyChosen = true;
    int edits = 0;
};

class CoveredRowHost : public ScreenTest {
protected:
    void SetUp() override
    {
        form = ui::Forms::Get<frmRowHost>();
        ShowForm(form);
    }
    frmRowHost* form = nullptr;
};

TEST_F(CoveredRowHost, TheOptionsNameTheBoxesColumnsAndLimits)
{
    app::CoveredRow& row = *form->rows[0];
    EXPECT_EQ(row[0]->Name(), "txt23");
    EXPECT_EQ(row[7]->Index(), 7);
    EXPECT_EQ(row.Column(2), "PART4_23C");
    EXPECT_EQ(row.Column(4), "PART4_23_JAN");
    EXPECT_EQ(row.Column(12), "PART4_23_SEPT");
    Type(row[0], QString(40, 'A'));
    EXPECT_EQ(row[0]->Text().size(), 40) << "no limit";
    Type((*form->rows[1])[0], "ABCDEFG");
    EXPECT_EQ((*form->rows[1])[0]->Text(), "ABCDE");
    // Keys reach the boxes before a name when the form asks no name first.
    Type((*form->rows[1])[3], "x");
    EXPECT_EQ((*form->rows[1])[3]->Text(), "X");
}

TEST_F(CoveredRowHost, EveryChangeReachesTheScreenAndTheChecksUseItsTitle)
{
    app::CoveredRow& row = *form->rows[0];
    form->edits = 0;
    Type(row[0], "BO");
    Click(row[3]);
    EXPECT_EQ(form->edits, 3);
    row.ClearCoverage();
    EXPECT_EQ(row[3]->Text(), "");
    EXPECT_EQ(row[0]->Text(), "BO");

    row[2]->SetText("1/2/1915");
    Leave(row[2], row[0]);
    EXPECT_EQ(row[2]->Text(), "01/02/1915");
    row[2]->SetText("1/2/2016");
    dialogs.ExpectMsgBox("The year cannot be greater than current year.", ui::vbOK, TextMatch("1095-B", false));
    Leave(row[2], row[0]);
    dialogs.VerifyAndClear();
}

TEST_F(CoveredRowHost, WithoutACompanyClicksAndLeaveChecksRest)
{
    app::CoveredRow& row = *form->rows[0];
    row[0]->SetText("BO");
    form->companyChosen = false;
    Click(row[5]);
    row[1]->SetText("12");
    Leave(row[1], row[0]);
    EXPECT_EQ(row[5]->Text(), "");
    EXPECT_EQ(row[1]->Text(), "12");
    form->companyChosen = true;
    Click(row[5]);
    EXPECT_EQ(row[5]->Text(), "X");
}

// The name box takes a sign the name rule refuses ("&", "/", "\\") as typed, for its leave step to
// refuse the name by name; a sign the rule drops is dropped as typed; the keys of a name go in.
TEST_F(CoveredRowHost, TheNameBoxKeepsTheSignsTheNameRuleRefusesAndDropsTheOthers)
{
    app::CoveredRow& row = *form->rows[0];
    for (int key = 33; key <= 126; ++key) {
        row[0]->SetText(QString());
        const QChar c{char16_t(key)};
        Type(row[0], QString(c));
        const ValueReading r = ReadValue(ValueKind::Name, QStringLiteral("A%1A").arg(c));
        const bool kept = IsNameKey(key) || !r.taken;
        EXPECT_EQ(row[0]->Text(), kept ? QString(c) : QString()) << char(key);
    }
    for (const char key : {'&', '/', '\\'}) {
        row[0]->SetText(QString());
        Type(row[0], QString(QChar(key)));
        EXPECT_EQ(row[0]->Text(), QString(QChar(key)));
    }
}

// A covered individual's SSN is read by the SSN reader, but "APPLIED FOR" (a holder's stand-in for
// an SSN) is none in any letter case: the leave step says why, with the cursor back in the box.
TEST_F(CoveredRowHost, ACoveredSsnIsAnSsnAndNeverAppliedFor)
{
    for (const char* text : {"APPLIED FOR", "applied for", " Applied  For "}) {
        const ValueReading r = app::ReadCoveredSsn(QString::fromLatin1(text));
        EXPECT_FALSE(r.taken) << text;
        EXPECT_TRUE(r.reason.contains(QLatin1String("give the covered individual's date of birth"))) << r.reason.toStdString();
    }
    for (const char* text : {"234567890", "234-56-7890", "000-12-3456", "234-56-78O0", ""}) {
        const ValueReading covered = app::ReadCoveredSsn(QString::fromLatin1(text)), ssn = ReadValue(ValueKind::Ssn, QString::fromLatin1(text));
        EXPECT_EQ(covered.taken, ssn.taken) << text;
        EXPECT_EQ(covered.stored, ssn.stored) << text;
        EXPECT_EQ(covered.reason, ssn.reason) << text;
    }
    app::CoveredRow& row = *form->rows[0];
    row[0]->SetText("BO");
    row[1]->SetText("Applied For");
    dialogs.ExpectMsgBox("Please enter a valid SSN.  \"Applied For\" is no SSN: leave the SSN empty and give the covered "
                         "individual's date of birth.",
                         ui::vbOK, "Invalid SSN");
    Leave(row[1], row[0]);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(row[1]->HasFocus());
    EXPECT_EQ(row[1]->Text(), "Applied For");
}

TEST_F(CoveredRowHost, ARowGoneLeavesItsBoxesQuiet)
{
    ui::TextBox* name = (*form->rows[0])[0];
    form->rows[0].reset();
    form->edits = 0;
    Type(name, "A.B");
    EXPECT_EQ(name->Text(), "A.B") << "no rule runs for a row that is gone";
    EXPECT_EQ(form->edits, 0);
}

} // namespace
