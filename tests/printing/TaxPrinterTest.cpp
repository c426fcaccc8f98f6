// The printer for tax forms (the dialog, the stored setting and its restore at start), the report
// runners' set-up and messages, and the totals line and copy options of the print screen.
#include "TaxPrintFixture.h"
#include "printing/frmTaxPrinter.h"
#include "platform/report/ReportTestSupport.h"
#include "app/Screens.h"
#include "data/Services.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Label.h"
#include "platform/report/SpoolerThread.h"
#include "platform/ui/Events.h"
#include "platform/ui/WaitWindow.h"
#include <QSemaphore>
#include <QTimer>

namespace {

const QString kSelectPrinter = QStringLiteral("Please select a printer that you \r\nwould like to use for 2015 Filarion by Quorvane.");

// Opens the dialog modally and lets act work on it while it is shown.
void OpenDialog(testing_support::ScriptedDialogs& dialogs, std::function<void(frmTaxPrinter&)> act)
{
    dialogs.ExpectModal("frmTaxPrinter", [act](ui::Form& f) { act(static_cast<frmTaxPrinter&>(f)); });
    InstallTaxPrinterScreen();
    entryScreens().showTaxPrinter();
}

// The print screen's totals and copy controls.
class PrintScreenStandIn : public ui::Form {
public:
    PrintScreenStandIn() : ui::Form(QStringLiteral("frmTaxPrint"))
    {
        lblCount = new ui::Label(this, QStringLiteral("lblCount"));
        lblAnalysis = new ui::Label(this, QStringLiteral("lblAnalysis"));
        chkTotal = new ui::CheckBox(this, QStringLiteral("chkTotal"));
        optA = new ui::OptionButton(this, QStringLiteral("optA"));
        optB = new ui::OptionButton(this, QStringLiteral("optB"));
        optC = new ui::OptionButton(this, QStringLiteral("optC"));
    }
    ui::Label* lblCount;
    ui::Label* lblAnalysis;
    ui::CheckBox* chkTotal;
    ui::OptionButton *optA, *optB, *optC;
};

} // namespace

TEST_F(TaxPrintTest, TheDialogPreselectsTheStoredPrinterAndStoresOnlyAnInstalledOne)
{
    printers.names = {"Office Laser", "Front Desk", "Back Room"};
    gTaxFormPrinter.reset();
    // No setting: the default printer, taken even when the user cancels.
    OpenDialog(dialogs, [](frmTaxPrinter& f) {
        EXPECT_EQ(f.cboPrinters->Text(), "Office Laser");
        EXPECT_EQ(f.cboPrinters->ListCount(), 3);
        testing_support::Click(f.cmdCancel);
    });
    ASSERT_TRUE(gTaxFormPrinter.has_value());
    EXPECT_EQ(gTaxFormPrinter->DeviceName, "Office Laser");
    EXPECT_FALSE(HasStoredTaxFormPrinter());

    // A name of no installed printer (or none) is refused and the dialog stays open; an installed
    // one is kept.
    OpenDialog(dialogs, [this](frmTaxPrinter& f) {
        for (const QString& text : {QStringLiteral("Nowhere"), QStringLiteral("front desk"), QString()}) {
            f.cboPrinters->SetText(text);
            dialogs.ExpectMsgBox(kSelectPrinter, ui::vbOK, QString::fromLatin1(kAppTitle));
            testing_support::Click(f.cmdOK);
            EXPECT_FALSE(f.IsUnloaded()) << text.toStdString();
        }
        EXPECT_FALSE(HasStoredTaxFormPrinter());
        f.cboPrinters->SetText("Front Desk");
        testing_support::Click(f.cmdOK);
        EXPECT_TRUE(f.IsUnloaded());
    });
    EXPECT_EQ(StoredTaxFormPrinter(), "Front Desk");
    EXPECT_EQ(gTaxFormPrinter->DeviceName, "Front Desk");

    // Stored and restored at the next start; a printer removed since is not chosen.
    gTaxFormPrinter.reset();
    RestoreTaxFormPrinter();
    ASSERT_TRUE(gTaxFormPrinter.has_value());
    EXPECT_EQ(gTaxFormPrinter->DeviceName, "Front Desk");
    EXPECT_EQ(gTaxFormPrinter->Port, "lpd://Front Desk");
    printers.names = {"Office Laser"};
    RestoreTaxFormPrinter();
    EXPECT_FALSE(gTaxFormPrinter.has_value());
    OpenDialog(dialogs, [](frmTaxPrinter& f) {
        EXPECT_EQ(f.cboPrinters->Text(), "");
        testing_support::Click(f.cmdCancel);
    });
    EXPECT_FALSE(gTaxFormPrinter.has_value());
    dialogs.VerifyAndClear();
}

// A printing system that keeps its list of queues until the test lets it go, asked off the
// screen's thread as a server is: the user can stop waiting for it.
class ListingHeld : public report_testing::StandInSpooler {
public:
    report::QueueList List() override
    {
        go.acquire();
        return StandInSpooler::List();
    }
    bool AnswersAtOnce() const override { return false; }
    QSemaphore go;
};

// The dialog asks the printing system once for its printers and their default; one that does
// not answer is said in a sentence (in its own words, or the limit it did not answer within), not
// shown as an empty list, and so is a wait the user gave up.
TEST_F(TaxPrintTest, TheDialogAsksThePrintingSystemOnceAndSaysWhenItDoesNotAnswer)
{
    {
        report_testing::StandInSpooler spool;
        gTaxFormPrinter.reset();
        OpenDialog(dialogs, [](frmTaxPrinter& f) {
            EXPECT_EQ(f.cboPrinters->Text(), "Office Laser");
            EXPECT_EQ(f.cboPrinters->ListCount(), 2);
            testing_support::Click(f.cmdCancel);
        });
        EXPECT_EQ(spool.lists, 1);
    }

    const QString then = ", so no printer can be listed. Please make sure it is running, then open this window again.";
    const struct {
        const char* what;
        QString silence;
        QString told;
    } silences[] = {
        {"its own words", "Connection timed out", "The printing system does not answer (\"Connection timed out\")" + then},
        {"the limit", report::NoAnswerWithin(5000), "The printing system did not answer in 5 s" + then},
    };
    for (const auto& s : silences) {
        SCOPED_TRACE(s.what);
        report_testing::StandInSpooler spool;
        spool.silence = s.silence;
        gTaxFormPrinter.reset();
        dialogs.ExpectMsgBox(s.told, ui::vbOK, QString::fromLatin1(kAppTitle));
        OpenDialog(dialogs, [](frmTaxPrinter& f) {
            EXPECT_EQ(f.cboPrinters->ListCount(), 0);
            testing_support::Click(f.cmdCancel);
        });
        dialogs.VerifyAndClear();
        EXPECT_EQ(spool.lists, 1);
    }

    // The user gives up the wait: the box says so, with nothing quoted.
    ui::SetPauseScale(0.01);   // the waiting window shows after 10 ms
    struct Scale {
        ~Scale() { ui::SetPauseScale(1); }
    } scale;
    ListingHeld held;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (ui::ShownWaitWindow())
            ui::CancelShownWait();
    });
    cancel.start(1);
    gTaxFormPrinter.reset();
    dialogs.ExpectMsgBox("You stopped waiting for the printing system, so no printer can be listed. Open this window again to ask it "
                         "once more.",
                         ui::vbOK, QString::fromLatin1(kAppTitle));
    OpenDialog(dialogs, [](frmTaxPrinter& f) {
        EXPECT_EQ(f.cboPrinters->ListCount(), 0);
        testing_support::Click(f.cmdCancel);
    });
    cancel.stop();
    dialogs.VerifyAndClear();
    held.go.release();
    report::DrainSpoolerThread();
    EXPECT_FALSE(gTaxFormPrinter.has_value());
}

TEST_F(TaxPrintTest, RunnersTakeTheTemplateFolderByMaskingAndApplyOnlyAlignmentAboveOne)
{
    AddCompany(1);
    AddForm("1095B", 1, 1, "1", "234-56-7890");
    ASSERT_TRUE(taxprint::CopyPrint1095BMasked(Key(1), false));
    MakeTemplateQueries();

    taxprint::RunnerChoices choices;
    choices.maskSsn = true;
    choices.twipUpDown1 = "780";
    choices.twipUpDown2 = "-60";
    choices.twipLeftRight = "720";
    ui::Label* none = nullptr;
    choices.lblProgress = none;
    QString name = "rpt95b_a_hor_p1_pre.rpt";
    taxprint::rptPrint().SetSectionMinHeight(1, "GF1;360");
    EXPECT_EQ(taxprint::RunPreprintedReport(name, choices), 0);
    EXPECT_EQ(name, AppPath() + "Forms2/rpt95b_a_hor_p1_pre.rpt");
    EXPECT_EQ(taxprint::rptPrint().SectionMinHeight(0), "GH1;780");
    EXPECT_EQ(taxprint::rptPrint().SectionMinHeight(1), "GF1;360");
    EXPECT_EQ(taxprint::rptPrint().LeftMargin(), 720);
    EXPECT_EQ(taxprint::rptPrint().PrinterName(), "Office Laser");
    EXPECT_EQ(printers.jobs.size(), 1);

    // Unmasked: Forms1; an alignment that is not a number stops the print with a message.
    choices.maskSsn = false;
    choices.twipUpDown1 = "abc";
    name = "rpt95b_a_hor_p1_pre.rpt";
    dialogs.ExpectMsgBox(testing_support::Containing("Error # 13 - Type mismatch"), ui::vbOK, QString::fromLatin1(kAppTitle));
    EXPECT_EQ(taxprint::RunPreprintedReport(name, choices), 13);
    EXPECT_EQ(name, AppPath() + "Forms1/rpt95b_a_hor_p1_pre.rpt");
    EXPECT_EQ(printers.jobs.size(), 1);

    // Blank paper never reads the alignment; a missing template is the engine's error 9.
    choices.laser = true;
    name = "no_such.rpt";
    dialogs.ExpectMsgBox(testing_support::Containing("Error # 9 - "), ui::vbOK, QString::fromLatin1(kAppTitle));
    EXPECT_EQ(taxprint::RunLaserReport(name, choices), 9);
    name = "no_such.rpt";
    dialogs.ExpectMsgBox(testing_support::Containing("Error number 9 - "), ui::vbOK, QString::fromLatin1(kAppTitle));
    EXPECT_EQ(taxprint::RunPreprintedReport(name, choices), 9);
    name = "no_such.rpt";
    dialogs.ExpectMsgBox(testing_support::Containing("Reports returned the following error: \r9   "), ui::vbOK,
                         QString::fromLatin1(kAppTitle));
    EXPECT_EQ(taxprint::PreviewTaxFormReport(name, choices), 9);
    dialogs.VerifyAndClear();
}

TEST_F(TaxPrintTest, TheTotalsLineCountsTheCompanysEmployeesAndTheListedForms)
{
    AddCompany(1);
    AddCompany(2);
    for (int p = 1; p <= 25; ++p)
        AddPerson(p, 1);
    struct Case {
        const char* company;
        int toPrint, printed;
        const char* text;
    } cases[] = {
        {"1", 7, 3, "Total employees: 25     Filed: 10     Printed: 3"},
        {"2", 7, 3, "Total employees: 0     Filed: 0     Printed: 0"},
        {"", 7, 3, "Total employees: 0     Filed: 0     Printed: 0"},
        {"1 OR 1=1", 7, 3, "Total employees: 0     Filed: 0     Printed: 0"},
    };
    PrintScreenStandIn* f = ui::Forms::Get<PrintScreenStandIn>();
    f->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        f->lblCount->SetVisible(true);
        f->chkTotal->SetVisible(true);
        f->lblAnalysis->SetVisible(false);
        taxprint::ShowPrintTotals(QString::fromLatin1(c.company), c.toPrint, c.printed, {f->lblCount, f->chkTotal, f->lblAnalysis});
        EXPECT_EQ(f->lblAnalysis->Caption(), QString::fromLatin1(c.text));
        EXPECT_FALSE(f->lblCount->Visible());
        EXPECT_FALSE(f->chkTotal->Visible());
        EXPECT_TRUE(f->lblAnalysis->Visible());
    }

    for (ui::OptionButton* o : {f->optA, f->optB, f->optC})
        o->SetEnabled(false);
    f->optB->SetValue(true);
    taxprint::ClearCopyOptions(f->optA, f->optB, f->optC);
    taxprint::EnableCopyOptions(f->optA, f->optB, f->optC);
    for (ui::OptionButton* o : {f->optA, f->optB, f->optC}) {
        EXPECT_TRUE(o->Enabled());
        EXPECT_FALSE(o->Value());
    }
    f->Unload();
}
