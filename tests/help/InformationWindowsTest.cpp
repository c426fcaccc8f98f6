// The FTE calculator, the code descriptions, the IRS instructions, the About box, the filing
// deadlines and the quick-help panel.
#include "HelpFixture.h"
#include "help/frmACAdeadlines.h"
#include "help/frmAbout.h"
#include "help/frmCodeDescription.h"
#include "help/frmFTE.h"
#include "help/frmInstructions.h"
#include "help/frmQuickHelp.h"
#include "help/frmTutorial.h"
#include "platform/help/RichTextBox.h"
#include <QFile>

namespace {

// Drives the information windows of the help screens and checks their texts, their positions and
// what they open. A test opens its window through a hook in entryScreens() or through the form's
// accessor function, acts on its controls and reads them back. The fixture supplies the shared
// state: the program folder, the installed hooks, the scripted message boxes and the shell
// recorder, which lists documents and links in the order they were opened.
class InformationWindows : public HelpTest {};

// An empty form that carries a screen's name. Looking it up by that name is enough to see whether
// a help window has closed it, without building the real screen.
class NamedScreen : public ui::Form {
public:
    explicit NamedScreen(const QString& name) : ui::Form(name) {}
};

void LoadNamed(const QString& name) { ui::Forms::LoadInstance(std::make_unique<NamedScreen>(name))->Show(); }

// Compares the first five bytes with the PDF signature. A missing file fails at open and a shorter
// one yields too few bytes to match; the rest of the document is not looked at.
bool IsPdf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
}

TEST_F(InformationWindows, TheFteCalculatorWorksOutTheEquivalents)
{
    struct Case {
        const char* fullTime;
        const char* partTime;
        const char* shown;
    };
    // Part-time hours count as one employee per full 1440, the remainder dropped: 1439 gives 0,
    // 1440 gives 1, 20000 gives 13 (13 x 1440 = 18720). An empty box beside a filled one counts as
    // zero, and letters are left out, so "4a0b" is 40. 40000 and 47185920 / 1440 = 32768 lie
    // beyond a signed 16-bit number and must come out whole; the long row of nines stops at the
    // largest signed 64-bit value instead of wrapping.
    const Case cases[] = {
        {"", "1439", "0"},        {"", "1440", "1"},        {"0", "20000", "13"},   {"12", "", "12"},
        {"1234", "2880", "1236"}, {"40000", "", "40000"},   {"4a0b", "", "40"},     {"", "47185920", "32768"},
        {"99999999999999999999999", "", "9223372036854775807"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fullTime << " / " << c.partTime);
        frmFTE* f = frmFTEForm();
        testing_support::ShowForm(f);
        testing_support::Type(f->txtFullTime, QString::fromLatin1(c.fullTime));
        testing_support::Type(f->txtPartTime, QString::fromLatin1(c.partTime));
        testing_support::Click(f->cmdCalculate);
        EXPECT_EQ(f->lblEmployees->Caption(), QString::fromLatin1(c.shown));
        EXPECT_TRUE(f->picFTE->Visible());
        // The two panels trade places by position: the result stands at 60 and the calculator is
        // pushed aside to 7500.
        EXPECT_EQ(f->picFTE->Left(), 60);
        EXPECT_EQ(f->picCalculator->Left(), 7500);
        testing_support::Click(f->cmdClose);
        testing_support::Settle();
    }
}

TEST_F(InformationWindows, TheFteBoxesTakeDigitsShowSeparatorsAndKeepTheirFigures)
{
    frmFTE* f = frmFTEForm();
    testing_support::ShowForm(f);
    testing_support::Type(f->txtFullTime, QStringLiteral("1-2.3x4"));
    EXPECT_EQ(f->txtFullTime->Text(), QStringLiteral("1234"));
    // Separators appear when the box loses the focus, not during typing, which is why the focus
    // has to move to the other box before the next check.
    testing_support::Leave(f->txtFullTime, f->txtPartTime);
    EXPECT_EQ(f->txtFullTime->Text(), QStringLiteral("1,234"));
    // The calculation has to read 1,234 past its separator. It writes a zero into the empty
    // part-time box, and the result label shows the sum without a separator.
    testing_support::Click(f->cmdCalculate);
    EXPECT_EQ(f->txtPartTime->Text(), QStringLiteral("0"));
    EXPECT_EQ(f->lblEmployees->Caption(), QStringLiteral("1234"));
    testing_support::SaveScreenshot(f, QStringLiteral("frmFTE_result"));
    testing_support::Click(f->cmdBack);
    EXPECT_TRUE(f->picCalculator->Visible());
    EXPECT_EQ(f->txtFullTime->Text(), QStringLiteral("1,234"));
    testing_support::Focus(f->txtFullTime);
    EXPECT_EQ(f->txtFullTime->SelLength(), 5) << "entering a box selects its text";
    testing_support::Click(f->cmdClear);
    EXPECT_TRUE(f->txtFullTime->Text().isEmpty());
    EXPECT_TRUE(f->txtPartTime->Text().isEmpty());
    EXPECT_TRUE(f->lblEmployees->Caption().isEmpty());
    testing_support::SaveScreenshot(f, QStringLiteral("frmFTE_calculator"));
}

// Two empty boxes are treated differently from a single one: the message comes up, both boxes are
// filled with 0, and the calculator panel stays instead of giving way to the result.
TEST_F(InformationWindows, TheFteCalculatorAsksForAFigureWhenBothBoxesAreEmpty)
{
    frmFTE* f = frmFTEForm();
    testing_support::ShowForm(f);
    dialogs.ExpectMsgBox(QStringLiteral("Please enter number of full-time employees \nand/or hours worked by part-time employees."),
                         ui::vbOK, QStringLiteral("FTE Calculator"));
    testing_support::Click(f->cmdCalculate);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
    EXPECT_EQ(f->txtFullTime->Text(), QStringLiteral("0"));
    EXPECT_EQ(f->txtPartTime->Text(), QStringLiteral("0"));
    EXPECT_TRUE(f->picCalculator->Visible());
}

TEST_F(InformationWindows, TheCodeDescriptionsShowThePanelOfTheLinePicked)
{
    // The first argument picks the line of Part II, the second gives the edge the window is placed
    // against: 9000 leads to a left position of 9005. The tolerance of 15 twips is one pixel at 96
    // dots per inch.
    entryScreens().showCodeDescriptions(16, 9000);
    frmCodeDescription* f = ui::Forms::Find<frmCodeDescription>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), QStringLiteral("Part II: Code 16 - Descriptions"));
    EXPECT_NEAR(f->Left(), 9005, 15) << "right of the 1095-C screen (no data list here), to the pixel";
    EXPECT_EQ(f->Top(), 0);
    EXPECT_FALSE(f->fraCode14->Visible());
    EXPECT_TRUE(f->fraCode16->Visible());
    EXPECT_EQ(f->fraCode16->Left(), 5);
    testing_support::SaveScreenshot(f, QStringLiteral("frmCodeDescription_16"));

    // The edge passed here is far from the first one, so a window placed anew would stand near the
    // left border and fail the position check.
    entryScreens().showCodeDescriptions(14, 1);
    EXPECT_EQ(ui::Forms::Find<frmCodeDescription>(), f) << "not loaded again";
    EXPECT_NEAR(f->Left(), 9005, 15) << "placed only when loaded";
    EXPECT_EQ(f->Caption(), QStringLiteral("Part II: Code 14 - Descriptions"));
    EXPECT_TRUE(f->fraCode14->Visible());
    EXPECT_FALSE(f->fraCode16->Visible());
    EXPECT_EQ(f->fraCode16->Left(), 5);
    testing_support::SaveScreenshot(f, QStringLiteral("frmCodeDescription_14"));

    entryScreens().closeCodeDescriptions();
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmCodeDescription>()) << "closes with the 1095-C screen";
}

TEST_F(InformationWindows, TheCodeTextsCarryTheirBoldAndItalicRuns)
{
    frmCodeDescription* f = frmCodeDescriptionForm();
    // Whole lists are compared, so a missing, extra or misplaced bold run fails as well as a wrong
    // one.
    EXPECT_EQ(f->msgCode14->BoldRuns(),
              (QStringList{QStringLiteral("1A. Qualifying Offer:"), QStringLiteral("1B."), QStringLiteral("1C."), QStringLiteral("1D."),
                           QStringLiteral("1E."), QStringLiteral("1F."), QStringLiteral("1G."), QStringLiteral("1H."),
                           QStringLiteral("1I. Qualifying Offer Transitions Relief 2015:")}));
    EXPECT_EQ(f->msgCode16->BoldRuns(),
              (QStringList{QStringLiteral("2A."), QStringLiteral("2B."), QStringLiteral("2C."), QStringLiteral("2D."), QStringLiteral("2E."),
                           QStringLiteral("2F."), QStringLiteral("2G."), QStringLiteral("2H."),
                           QStringLiteral("Note. Codes 2F through 2H:"), QStringLiteral("2I.")}));
    EXPECT_EQ(f->msgCode16->ItalicRuns(),
              (QStringList{QStringLiteral("Section 4980H Transition Relief for 2015"),
                           QStringLiteral("2015 Section 4980H(b) Transition Relief for Employers with Non-Calendar Year Plans "
                                          "(Form 1095-C, line 16, code 2I)")}));
    // Entries are parted by a blank line, the last one ends the text; 2D's second paragraph is indented.
    const QString t14 = frmCodeDescription::Code14Text();
    // Nine entries, 1A to 1I, leave eight gaps. A blank line after the last entry would raise the
    // count to nine.
    EXPECT_EQ(t14.count(QStringLiteral("\r\n\r\n")), 8);
    EXPECT_TRUE(t14.endsWith(QStringLiteral("less than 12 months.\r\n")));
    EXPECT_TRUE(frmCodeDescription::Code16Text().contains(QStringLiteral("section 4980H(b).\r\n   If an employee")));

    testing_support::ShowForm(f);
    f->msgCode14->SetSelStart(40);
    testing_support::Click(f->msgCode14);
    EXPECT_EQ(f->msgCode14->SelStart(), 0);
}

TEST_F(InformationWindows, TheInstructionsArePreselectedFromTheLastForm)
{
    struct Case {
        const char* form;
        bool cChosen;
    };
    // Of these names just 1095C selects the 1095-C instructions. The two 1094 transmittals and an
    // empty name fall to 1095-B, 1094C included, so the choice does not follow the form's last
    // letter.
    const Case cases[] = {{"", false}, {"1095B", false}, {"1095C", true}, {"1094C", false}, {"1094B", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // The last form has to be set before the window is asked for, and the window unloaded at
        // the end of the pass, because the option is chosen as the window loads.
        gSelectedForm = QString::fromLatin1(c.form);
        frmInstructions* f = frmInstructionsForm();
        EXPECT_EQ(f->opt1095C->Value(), c.cChosen);
        EXPECT_EQ(f->opt1095B->Value(), !c.cChosen);
        f->Unload();
        testing_support::Settle();
    }
}

TEST_F(InformationWindows, TheInstructionsCloseTheWorkingScreensAndOpenTheDocumentByItsPath)
{
    LoadNamed(QStringLiteral("frmACAdeadlines"));
    LoadNamed(QStringLiteral("frm1094C"));
    LoadNamed(QStringLiteral("frmBackground"));
    frmTutorialForm()->Show();
    gSelectedForm = QStringLiteral("1095C");
    entryScreens().showInstructions();
    frmInstructions* f = ui::Forms::Find<frmInstructions>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ui::Forms::Find(QStringLiteral("frmACAdeadlines")), nullptr);
    EXPECT_EQ(ui::Forms::Find(QStringLiteral("frm1094C")), nullptr);
    EXPECT_NE(ui::Forms::Find(QStringLiteral("frmBackground")), nullptr);
    EXPECT_TRUE(ui::Forms::IsLoaded<frmTutorial>());
    testing_support::SaveScreenshot(f, QStringLiteral("frmInstructions"));

    testing_support::Click(f->cmdDisplay);
    const QString pdf = folder.path() + QStringLiteral("Instructions/i109495c.pdf");
    EXPECT_EQ(shell.Opened(), QStringList{pdf});
    // The recorder notes a path without proving that a document is there, so the file itself is
    // checked on disk.
    EXPECT_TRUE(IsPdf(pdf)) << "made from its source";
    testing_support::Click(f->opt1095B);
    testing_support::Click(f->cmdDisplay);
    EXPECT_EQ(shell.Opened().last(), folder.path() + QStringLiteral("Instructions/i109495b.pdf"));
    testing_support::Click(f->Label4);
    EXPECT_TRUE(shell.Opened().last().startsWith(QStringLiteral("https://")));

    // A document that is not there: no message of the program's own, the window stays.
    QFile::remove(folder.file(QStringLiteral("Instructions/i109495b.pdf")));
    // The source goes too, as the PDF could otherwise be made from it again.
    QFile::remove(folder.file(QStringLiteral("Instructions/i109495b.htm")));
    testing_support::Click(f->cmdDisplay);
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_TRUE(ui::Forms::IsLoaded<frmInstructions>());
}

TEST_F(InformationWindows, TheAboutBoxShowsTheReleaseAndClosesTheWorkingScreens)
{
    LoadNamed(QStringLiteral("frmDataList"));
    LoadNamed(QStringLiteral("frm1095C"));
    frmTutorialForm()->Show();
    entryScreens().showAbout();
    frmAbout* f = ui::Forms::Find<frmAbout>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), QStringLiteral("About Filarion by Quorvane"));
    EXPECT_EQ(f->lblTitle->Caption(), QStringLiteral("Filarion by Quorvane"));
    EXPECT_EQ(f->lblTaxYear->Caption(), QStringLiteral("For Tax Year 2015 "));
    EXPECT_EQ(f->lblVersion->Caption(), QStringLiteral("15.1.7"));
    EXPECT_EQ(frmAbout::ReleaseNumber(15, 1, 7), QStringLiteral("15.1.7"));
    EXPECT_EQ(ui::Forms::Find(QStringLiteral("frmDataList")), nullptr);
    EXPECT_EQ(ui::Forms::Find(QStringLiteral("frm1095C")), nullptr);
    EXPECT_TRUE(ui::Forms::IsLoaded<frmTutorial>());
    testing_support::SaveScreenshot(f, QStringLiteral("frmAbout"));

    testing_support::Click(f->lblEmail);
    testing_support::Click(f->lblWebSite);
    EXPECT_EQ(shell.Opened(), (QStringList{QStringLiteral("mailto:support@quorvane.com"), QStringLiteral("https://www.quorvane.com/support")}));
    testing_support::Click(f->cmdClose);
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmAbout>());
}

TEST_F(InformationWindows, TheDeadlinesAreFixedTexts)
{
    entryScreens().showDeadlines();
    frmACAdeadlines* f = ui::Forms::Find<frmACAdeadlines>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), QStringLiteral("Important ACA Filing Deadlines"));
    // The first index is the row and the second the column. Samples from different rows and
    // columns show that the cells have not been shifted.
    EXPECT_EQ(f->lblRows[0][0]->Caption(), QStringLiteral("1095-B"));
    EXPECT_EQ(f->lblRows[1][1]->Caption(), QStringLiteral("To Recipient"));
    EXPECT_EQ(f->lblRows[2][2]->Caption(), QStringLiteral("May 31  (Paper filing)"));
    EXPECT_EQ(f->lblRows[5][0]->Caption(), QStringLiteral("1095-C and 1094-C Transmittal"));
    EXPECT_EQ(f->lblRows[5][2]->Caption(), QStringLiteral("June 30  (Electronic filing)"));
    const QString note = f->txtDeadlines->Text();
    // Counting from zero, 190 is the last of the 191 characters, so the two colour checks below
    // take both ends of the note. A text of another length needs both numbers changed.
    EXPECT_EQ(note.size(), 191);
    EXPECT_TRUE(note.startsWith(QStringLiteral("Note:  If the regular")));
    EXPECT_EQ(f->txtDeadlines->BoldRuns(), QStringList{QStringLiteral("Note:")});
    EXPECT_EQ(f->txtDeadlines->ColorAt(0), QColor(255, 0, 0));
    EXPECT_EQ(f->txtDeadlines->ColorAt(190), QColor(255, 0, 0));
    testing_support::SaveScreenshot(f, QStringLiteral("frmACAdeadlines"));

    // Chosen again while open: brought forward, not loaded again.
    f->txtDeadlines->SetSelStart(30);
    entryScreens().showDeadlines();
    EXPECT_EQ(ui::Forms::Find<frmACAdeadlines>(), f);
    testing_support::Click(f->txtDeadlines);
    EXPECT_EQ(f->txtDeadlines->SelStart(), 0);
    testing_support::Click(f->cmdClose);
}

TEST_F(InformationWindows, TheQuickHelpButtonOpensItsSheetEveryTime)
{
    entryScreens().showQuickHelp();
    frmQuickHelp* f = ui::Forms::Find<frmQuickHelp>();
    ASSERT_NE(f, nullptr);
    testing_support::Click(f->picHelp);
    // The second click must add a second entry: a sheet that was opened before is opened again,
    // not skipped.
    testing_support::Click(f->picHelp);
    const QString pdf = folder.path() + QStringLiteral("QuickHelp.pdf");
    EXPECT_EQ(shell.Opened(), (QStringList{pdf, pdf}));
    EXPECT_TRUE(IsPdf(pdf));
    f->picHelp->OnMouseMove(0, 0, 300, 300);
    EXPECT_EQ(f->picHelp->ToolTipText(), QStringLiteral("Quick Help"));
    EXPECT_EQ(f->picHelp->MousePointer(), ui::vbArrowQuestion);
    testing_support::SaveScreenshot(f, QStringLiteral("frmQuickHelp"));
}

} // namespace
