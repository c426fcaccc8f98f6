// Printed form boxes and report columns at the longest values their stored columns take: every
// character comes out inside its box on every first-page template (blank and pre-printed paper,
// full and masked SSNs, landscape and portrait); a value that cannot fit is named before it
// prints and the user may stop; the reports show long names and e-mail addresses whole; and the
// preview opens inside the main window at 1280×720.
#include "ReportsFixture.h"
#include "TaxPrintFixture.h"
#include "data/Services.h"
#include "printing/modReportQueries.h"
#include "printing/modReportRunners.h"
#include "platform/report/ReportJob.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "support/PdfText.h"
#include "support/Screenshots.h"
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>

using taxprint::TaxForm;
using testing_support::Containing;

namespace {

// A text of exactly `size` characters from the words given, as long as a stored column takes.
QString Longest(int size, const QString& words)
{
    // Whole copies of the words are joined by single blanks until the size is reached, then the
    // surplus is cut. The words must not be empty, or the text would never grow and the loop never
    // end.
    QString text;
    while (text.size() < size)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + words;
    text.truncate(size);
    // A cut that falls just after a word would leave a blank at the end, and the value would show
    // one character fewer than its column takes. An "x" in its place keeps the length and can be
    // seen in print.
    if (text.endsWith(QLatin1Char(' ')))
        text.back() = QLatin1Char('x');
    return text;
}

// The words found in a box come back joined without blanks, so the expected text must lose its own
// before the two are compared.
QString WithoutBlanks(QString text) { return text.remove(QLatin1Char(' ')); }

// The label must match exactly; the first text item bearing it wins, and an item of another kind
// with the same label is passed over. The result points into the page's own items, so the page
// must outlive it; null means that no such box was placed.
const report::PlacedItem* Labelled(const report::Page& page, const QString& label)
{
    for (const report::PlacedItem& p : page.items)
        if (p.item->label == label && p.item->kind == report::ItemKind::Text)
            return &p;
    return nullptr;
}

// Every placed text of the page whose characters all come back from the PDF inside its box; the
// failures are named.
void ExpectWholeInside(const std::vector<testing_support::PdfWord>& words, const report::PlacedItem& p)
{
    // The words are looked up on page 0, so the item must come from the first page too.
    const testing_support::BoxText in = testing_support::WordsOfBox(words, 0, p.rect);
    EXPECT_EQ(in.text, WithoutBlanks(p.text)) << "every character of \"" << p.text.toStdString() << "\" is printed";
    // The first check finds characters that are missing or cut; this one finds those that ran over
    // the edge.
    EXPECT_EQ(in.outside, QString()) << "outside the box of \"" << p.text.toStdString() << "\"";
}

// Traced: the words make 46 characters, a blank makes 47, and the second copy is cut after "Mar",
// which gives 50.
const QString kFirst = Longest(50, QStringLiteral("Maria-Christina Alexandra Bernadette Josephine"));
const QString kLast = Longest(50, QStringLiteral("Montgomery-Wellingtonshire Farquharson-Smythe"));
const QString kStreet = Longest(120, QStringLiteral("12345 North Martin Luther King Junior Boulevard, Apartment 4021, Building C,"));
const QString kCity = Longest(60, QStringLiteral("Rancho Santa Margarita de los Altos"));
const QString kEmployer = Longest(75, QStringLiteral("Consolidated Agricultural Equipment Cooperative"));

// Sets up company 1 and the queries the templates read, on top of the tax print fixture. Each test
// adds its own rows.
class FormFit : public TaxPrintTest {
protected:
    void SetUp() override
    {
        TaxPrintTest::SetUp();
        AddCompany(1);
        MakeTemplateQueries();
    }
};

TEST_F(FormFit, TheLongestNamesAndAddressesPrintWholeInsideTheirBoxesOnEveryFirstPage)
{
    // 50 + 3 + 50 + 4 = 107 characters, in the order the name box is to show them.
    const QString name = kFirst + QStringLiteral(" J ") + kLast + QStringLiteral(" III");
    // One statement serves both tables, as they share these columns. R_FULLNAME holds the masked
    // SSN here, beside the full one in R_SSN.
    for (const char* table : {"Print1095C", "Print1095B"})
        Exec(QStringLiteral("INSERT INTO %1 (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FULLNAME, R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, "
                            "R_ADDR, R_CITY) VALUES (1, 1, '1', '234-56-7890', '***-**-7890', ?, 'J', ?, 'III', ?, ?)")
                 .arg(QLatin1String(table)),
             {kFirst, kLast, kStreet, kCity});
    // Only the 1095-B has an employer box among those checked below.
    Exec("UPDATE Print1095B SET EMPLOYERNAME = ?", {kEmployer});
    // The patterns pick the first-page templates by "_p1_". The box names must equal the labels in
    // the templates to the letter, for Labelled compares them whole.
    struct Form {
        const char* pattern;
        QStringList boxes;
    } forms[] = {
        {"rpt95c_*_p1_*.rpt", {"1 Name of employee", "2 Social security number (SSN)", "3 Street address (including apartment no.)",
                               "4 City or town"}},
        {"rpt95b_*_p1_*.rpt", {"1 Name of responsible individual", "2 Social security number (SSN)",
                               "4 Street address (including apartment no.)", "5 City or town", "10 Employer name"}},
    };
    // Counted because a folder or pattern that matches no file would run no check at all and still
    // pass.
    int templates = 0;
    for (const Form& form : forms) {
        for (const QString& folderName : {QStringLiteral("Forms1"), QStringLiteral("Forms2")}) {
            const QDir dir(AppPath() + folderName);
            for (const QString& file : dir.entryList({QString::fromLatin1(form.pattern)}, QDir::Files)) {
                SCOPED_TRACE((folderName + QLatin1Char('/') + file).toStdString());
                ++templates;
                report::ReportJob job(&Db(), dir.filePath(file));
                EXPECT_TRUE(job.layout().Overflows().empty());
                const QString pdf = folder.file(file + QStringLiteral(".pdf"));
                job.WritePdf(pdf);
                const auto words = testing_support::PdfWords(pdf);
                const report::Page page = job.layout().PageAt(0);
                for (const QString& box : form.boxes) {
                    SCOPED_TRACE(box.toStdString());
                    const report::PlacedItem* p = Labelled(page, box);
                    // A missing box ends the whole test here, since the lines below read through
                    // the pointer.
                    ASSERT_TRUE(p);
                    // ExpectWholeInside compares the PDF with the text the layout placed, not with
                    // the stored row. For the name, put together from four columns, this check
                    // ties the placed text to the stored values as well.
                    if (box.endsWith(QLatin1String("employee")) || box.endsWith(QLatin1String("responsible individual"))) {
                        EXPECT_EQ(p->text, name);
                    }
                    ExpectWholeInside(words, *p);
                }
                // Pictures are saved only when the variable names a folder; no check depends on
                // them.
                if (const QString shots = qEnvironmentVariable("FILARION_SHOTS"); !shots.isEmpty())
                    job.PageImage(0, 150).save(QDir(shots).filePath(QStringLiteral("fit_%1_%2.png").arg(folderName, QFileInfo(file).completeBaseName())));
            }
        }
    }
    EXPECT_EQ(templates, 20);
}

TEST_F(FormFit, AValueThatCannotFitIsNamedBeforeItPrintsAndAStoppedPrintMarksNothing)
{
    AddForm("1095C", 1, 1, "1", "234-56-7890");
    // The employee lives abroad: box 6 holds the country's name and the postal code.
    AddPerson(1, 1);
    Exec("UPDATE PERSON SET COUNTRYCODE = 'GB', COUNTRYNAME = 'UNITED KINGDOM' WHERE PERSID = 1");
    // Traced: the words make 61 characters and a blank 62; the 58 left end on the blank after the
    // second "SW1A", so the value closes with "SW1Ax".
    const QString postal = Longest(120, QStringLiteral("UNITED KINGDOM OF GREAT BRITAIN AND NORTHERN IRELAND SW1A 1AA"));
    Exec("UPDATE [1095C] SET R_POSTALCODE = ?", {postal});
    // The message must give the box by its label and the value in full, uncut.
    const QString box = QStringLiteral("Box \"6 Country and ZIP or foreign postal code\": ") + postal;
    taxprint::RunnerChoices choices;
    choices.laser = true;
    taxprint::Print1095Options o;
    o.irsCopy = true;
    // Reads both marks at once: "0/OLD" is the row before any print, "-1/94" the row once printed.
    auto marks = [] { return Text("SELECT PRINTED || '/' || YEAR FROM [1095C] WHERE PERSID = 1"); };

    dialogs.ExpectMsgBox(Containing(box), ui::vbCancel);
    EXPECT_EQ(taxprint::PrintForm1095(TaxForm::F1095C, Key(1), o, choices, "rpt95c_b_hor_p1_lazer.rpt"), report::errCancelled);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(dialogs.Shown().back().text.contains(QStringLiteral("on \"Form 1095-C, landscape\"")));
    // Stopping must leave neither a print job nor a changed mark, so that the form still counts as
    // unprinted.
    EXPECT_TRUE(printers.jobs.isEmpty());
    EXPECT_EQ(marks(), "0/OLD");

    // Told, the user goes on: the form prints, every character of it, and is marked.
    dialogs.ExpectMsgBox(Containing(box), ui::vbOK);
    EXPECT_EQ(taxprint::PrintForm1095(TaxForm::F1095C, Key(1), o, choices, "rpt95c_b_hor_p1_lazer.rpt"), 0);
    dialogs.VerifyAndClear();
    EXPECT_EQ(printers.jobs.size(), 1);
    EXPECT_EQ(marks(), "-1/94");

    // The preview asks the same and opens nothing when stopped.
    dialogs.ExpectMsgBox(Containing(box), ui::vbCancel);
    EXPECT_EQ(taxprint::PreviewForm1095(TaxForm::F1095C, Key(1), o, choices, "rpt95c_b_hor_p1_lazer.rpt"), report::errCancelled);
    dialogs.VerifyAndClear();
    EXPECT_FALSE(taxprint::rptMain().LastPreview());
}

// Puts the longest names and the e-mail address into company 1 and person 10, then prepares the
// tables and queries behind the reports.
class ReportFit : public ReportsTest {
protected:
    void SetUp() override
    {
        // The rows are changed before the fills and queries below run, so whatever these take from
        // COMPANY and PERSON is already long. An ASSERT that fails here keeps the test body from
        // running.
        ReportsTest::SetUp();
        AddStandardRows();
        Exec("UPDATE COMPANY SET NAME = ?, NAME2 = ?, EMAIL = ? WHERE COMPANYID = 1",
             {Longest(50, QStringLiteral("Consolidated Agricultural Equipment Cooperative")),
              Longest(50, QStringLiteral("Northern Plains Distribution Division")), email});
        Exec("UPDATE PERSON SET FNAME = ?, MNAME = 'J', LNAME = ?, SUFFIX = 'III' WHERE PERSID = 10", {kFirst, kLast});
        reports::ReportChoice c;
        c.kind = reports::kSummaryReport;
        c.sort = QStringLiteral("Last Name");
        ASSERT_TRUE(reports::FillTempPayer());
        ASSERT_TRUE(reports::FillRecipientTempAll());
        ASSERT_TRUE(reports::ReplaceQuery(QStringLiteral("MasterPayer"), reports::MasterPayerSql(c.sort)));
        ASSERT_TRUE(reports::ReplaceQuery(QStringLiteral("MasterPayee"), reports::MasterPayeeSql(c.sort)));
        ASSERT_TRUE(reports::ReplaceQuery(QStringLiteral("Sys_Info"), reports::SysInfoSql(c)));
    }

    // Set when the fixture is constructed, so it is ready for SetUp. The cut falls after "exam",
    // leaving 50 characters without a blank at which a line could break.
    const QString email = Longest(50, QStringLiteral("accounts.payable.department@consolidated-agri.example.com"));
};

TEST_F(ReportFit, ALongNameAndEmailAddressShowWholeInTheReportColumns)
{
    const QString fullName = kFirst + QStringLiteral(" J ") + kLast + QStringLiteral(" III");
    // The same name with the last name in front, as payerinfo.rpt shows it: 50 + 2 + 50 + 6 = 108
    // characters.
    const QString byLastName = kLast + QStringLiteral(", ") + kFirst + QStringLiteral(" J III");
    struct Case {
        const char* name;
        QStringList whole;
    } cases[] = {
        {"payerlist.rpt", {email}},
        {"payeelist.rpt", {fullName}},
        {"payerinfo.rpt", {email, byLastName}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report::ReportJob job(&Db(), AppPath() + QStringLiteral("Forms1/") + QLatin1String(c.name));
        EXPECT_TRUE(job.layout().Overflows().empty());
        const QString pdf = folder.file(QLatin1String(c.name) + QStringLiteral(".pdf"));
        job.WritePdf(pdf);
        const auto words = testing_support::PdfWords(pdf);
        const report::Page page = job.layout().PageAt(0);
        QStringList found;
        for (const report::PlacedItem& p : page.items) {
            if (!p.text.contains(email) && !p.text.contains(fullName) && !p.text.contains(byLastName))
                continue;
            found << p.text;
            ExpectWholeInside(words, p);
            // Nothing else is drawn over it.
            for (const report::PlacedItem& other : page.items)
                if (&other != &p && other.item->kind == report::ItemKind::Text) {
                    // Boxes that only adjoin pass: one from 0 with width 100 and one starting at
                    // 100 share no point, so QRect::intersects is false.
                    EXPECT_FALSE(other.rect.intersects(p.rect)) << other.text.toStdString() << " over " << p.text.toStdString();
                }
        }
        // The loop above skips items without the full value, so a report that shortened it would
        // go unchecked there. Here each expected value must have turned up.
        for (const QString& w : c.whole)
            EXPECT_TRUE(found.filter(w).size() > 0) << w.toStdString();
        if (const QString shots = qEnvironmentVariable("FILARION_SHOTS"); !shots.isEmpty())
            job.PageImage(0, 96).save(QDir(shots).filePath(QStringLiteral("fit_%1.png").arg(QFileInfo(QLatin1String(c.name)).completeBaseName())));
    }
}

TEST_F(ReportFit, ThePreviewOpensInsideTheMainWindowAt1280x720)
{
    // The main window as the program shows it on a 1280×720 desktop, maximised under a title bar.
    struct MainWindow {
        // Runs on every way out, also when an ASSERT returns early, so no window or main form is
        // left to the next test.
        ~MainWindow()
        {
            ui::Forms::UnloadAll();
            ui::Forms::SetMain(nullptr);
        }
    } unloadAtTheEnd;
    auto* main = static_cast<ui::MdiForm*>(ui::Forms::LoadInstance(std::make_unique<ui::MdiForm>("frmMain")));
    ui::Forms::SetMain(main);
    // Move takes twips, hence the factor. The 701 rows leave 19 of the 720 for the title bar.
    main->Move(0, 0, 1280 * ui::kTwipsPerPixel, 701 * ui::kTwipsPerPixel);
    main->Show();
    testing_support::Settle();
    const QRect mainFrame = main->MainWindow()->frameGeometry();
    const QWidget* area = main->MdiArea()->viewport();
    // The viewport's corner is mapped to the screen, where the preview's frame is measured too.
    const QRect client(area->mapToGlobal(QPoint(0, 0)), area->size());
    // QRect::bottom is the last row inside, so a frame from 0 that is 720 high ends at 719.
    ASSERT_LE(mainFrame.bottom(), 719);

    QString name = QStringLiteral("payerlist.rpt");
    ASSERT_EQ(reports::PreviewReport(name), 0);
    ASSERT_EQ(reports::OpenReportPreviews().size(), 1u);
    report::PreviewWindow* preview = reports::OpenReportPreviews().front();
    testing_support::Settle();
    EXPECT_TRUE(client.contains(preview->frameGeometry())) << "frame inside the client area";
    // Lying inside is not enough, as a tiny window would too. Multiplying first keeps the
    // whole-number division right: a width of 1280 gives 1152, while 9 / 10 alone would be 0.
    EXPECT_GT(preview->width(), client.width() * 9 / 10) << "and using it";
    EXPECT_GT(preview->height(), client.height() * 8 / 10);
    if (const QString shots = qEnvironmentVariable("FILARION_SHOTS"); !shots.isEmpty())
        testing_support::SaveWidgetPicture(preview, shots + QStringLiteral("/preview_in_main_window.png"));

    // The tax-form preview opens the same way.
    Exec("CREATE VIEW TempPrint1095C AS SELECT * FROM [1095C]");
    taxprint::RunnerChoices choices;
    choices.laser = true;
    QString form = QStringLiteral("rpt95c_b_hor_p1_lazer.rpt");
    ASSERT_EQ(taxprint::PreviewTaxFormReport(form, choices), 0);
    ASSERT_TRUE(taxprint::rptMain().LastPreview());
    EXPECT_TRUE(client.contains(taxprint::rptMain().LastPreview()->frameGeometry()));
    taxprint::rptMain().LastPreview()->close();
}

} // namespace
