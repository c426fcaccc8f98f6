// The main window: its load, activation and closing, its database look, its menus and menu help.
#include "employees/frmDataList.h"
#include "ShellTest.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmBackground.h"
#include "shell/frmMain.h"
#include "shell/frmProgress.h"
#include "shell/frmToolTip.h"
#include "help/frmQuickHelp.h"
#include "help/frmTutorial.h"
#include "shell/modMenuToolTip.h"
#include "support/Drivers.h"
#include "support/Screenshots.h"
#include "platform/os/Processes.h"
#include "platform/os/Settings.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QTimer>
#include <array>
#include <cmath>

using namespace shell_test;

namespace {

class FakePrinters : public PrinterList {
public:
    std::vector<PrinterInfo> installed{{"HP LaserJet 4", "HP PCL", "lp0"}, {"Brother HL", "Brother", "lp1"}};
    std::optional<PrinterInfo> fallback = PrinterInfo{"Brother HL", "Brother", "lp1"};
    std::vector<PrinterInfo> Installed() override
    {
        ++asked;
        return installed;
    }
    std::optional<PrinterInfo> Default() override
    {
        ++asked;
        return fallback;
    }
    int asked = 0;   // the questions put to the printing system
};

// A window of another screen, known by its name only.
class OtherScreen : public ui::Form {
public:
    explicit OtherScreen(const QString& name) : ui::Form(name)
    {
        lblForm = new ui::Label(this, QStringLiteral("lblForm"));
    }
    ui::Label* lblForm;
};

OtherScreen* LoadScreen(const QString& name)
{
    return static_cast<OtherScreen*>(ui::Forms::LoadInstance(std::make_unique<OtherScreen>(name)));
}

class MainWindow : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([this] { ++ended; });
        gBackupDone = 0;
    }
    void TearDown() override
    {
        gBackupDone = -1; // closing the window in the tear-down asks nothing
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
    }
    // Loads and shows the main window: load, then its first activation.
    frmMain* Start()
    {
        frmMain* m = frmMainForm();
        m->Show();
        ui::DoEvents();
        return m;
    }
    QString Setting(const QString& key)
    {
        return os::GetSetting(QString::fromLatin1(kAppTitle), QStringLiteral("Settings"), key, QStringLiteral("<none>"));
    }

    FakePrinters printers;
    PrinterList* previousPrinters = nullptr;
    int ended = 0;
};

TEST_F(MainWindow, LoadOpensTheDatabaseAndShowsTheClosedStatusAndTheBackground)
{
    frmMain* m = Start();
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(gDatabase().IsOpen());
    EXPECT_EQ(m->Caption(), "2015 Filarion by Quorvane");
    EXPECT_EQ(m->WindowState(), ui::vbMaximized);
    EXPECT_EQ(m->txtCompIndex->Text(), "-1");
    EXPECT_FALSE(m->PnlStatusBox->Visible());
    EXPECT_FALSE(m->PnlToolBar->Visible());
    EXPECT_FALSE(m->mnuVtool->Checked());
    EXPECT_FALSE(m->mnuVstatus->Checked());
    EXPECT_TRUE(ui::Forms::IsLoaded<frmBackground>());
    EXPECT_EQ(m->mnuTaxPrinter->Caption(), "Printer Setup for ACA Program");
    EXPECT_EQ(m->mnuCont->Caption(), "ACA User Guide");
    EXPECT_EQ(Setting("dataPath"), folder->file("w2015.mdb"));
    EXPECT_EQ(gMainWidthAtLoad, static_cast<short>(m->ScaleWidth()));
    EXPECT_TRUE(MenuHelpInstalled());
    EXPECT_EQ(gQuote, "'");
    EXPECT_TRUE(dialogs.Shown().empty());
}

// The first start (no database yet, no last year's program): the guide opens docked at the right
// edge of the main window's area at the area's height, with its controls laid out for that height,
// beside the background and the quick help; whatever size the window system gives the main window
// later, the guide docks again, and maximised it lays itself out for its new height.
TEST_F(MainWindow, TheFirstStartShowsTheGuideDockedAtTheRightOfTheAreaAtItsHeight)
{
    ASSERT_FALSE(QFile::exists(folder->file("w2015.mdb")));
    frmMain* m = Start();
    frmTutorial* guide = ui::Forms::Find<frmTutorial>();
    ASSERT_NE(guide, nullptr) << "a new user meets the guide";
    ASSERT_TRUE(guide->Visible());
    auto expectDocked = [&](const char* when) {
        SCOPED_TRACE(when);
        QWidget* area = m->MdiArea()->viewport();
        const QRect window = testing_support::KitAccess::Window(*guide)->geometry();
        EXPECT_TRUE(area->rect().contains(window)) << window.x() << "," << window.y() << " " << window.width() << "x"
                                                   << window.height() << " in " << area->width() << "x" << area->height();
        EXPECT_GE(window.height(), area->height() - 2);
        EXPECT_GE(window.right(), area->width() - 1 - ui::TwipsToPixels(100)) << "at the right edge";
        EXPECT_GT(window.width(), ui::TwipsToPixels(4410));
        EXPECT_EQ(guide->cmdClose->Top(), guide->ScaleHeight() - 850);
        EXPECT_EQ(guide->chkDoNotShow->Top(), guide->ScaleHeight() - 400);
        EXPECT_EQ(guide->tabTutorial->Height(), guide->ScaleHeight() - 1000);
        frmBackground* bg = ui::Forms::Find<frmBackground>();
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(testing_support::KitAccess::Window(*bg)->size(), area->size()) << "the background covers the area";
        frmQuickHelp* help = ui::Forms::Find<frmQuickHelp>();
        ASSERT_NE(help, nullptr);
        EXPECT_GT(testing_support::KitAccess::Window(*help)->geometry().bottom(), area->height() - 30)
            << "the quick help at the bottom";
    };
    expectDocked("at the first activation");
    EXPECT_EQ(gTutorialClosed, 0);

    m->SetWindowState(ui::vbNormal);
    m->MainWindow()->setGeometry(0, 0, 1280, 701);
    testing_support::Settle();
    expectDocked("the main window sized again");

    guide->SetWindowState(ui::vbMaximized);
    testing_support::Settle();
    EXPECT_GT(guide->ScaleHeight(), 8000);
    EXPECT_EQ(guide->cmdClose->Top(), guide->ScaleHeight() - 850) << "maximised";
    EXPECT_EQ(guide->tabTutorial->Height(), guide->ScaleHeight() - 1000) << "maximised";
}

TEST_F(MainWindow, ASecondCopyEndsAtOnce)
{
    QLockFile running(folder->file("filarion.lock"));
    ASSERT_TRUE(running.tryLock(0));
    frmMainForm();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(gDatabase().IsOpen());
    EXPECT_FALSE(MenuHelpInstalled());
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(MainWindow, ADatabaseThatCannotBeOpenedSaysWhyAndEndsWhenTheUserCloses)
{
    QFile f(folder->file("w2015.mdb"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    dialogs.ExpectMessageBoxEx(testing_support::Containing("The file " + folder->file("w2015.mdb") + " cannot be opened with the program's password"),
                               3, QString::fromLatin1(kProductTitle));
    frmMainForm();
    dialogs.VerifyAndClear();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(gDatabase().IsOpen());
    EXPECT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0].captions, QStringList({"Repair", "Restore", "Close"}));
    EXPECT_EQ(QFile(folder->file("w2015.mdb")).size(), 8192);
}

TEST_F(MainWindow, TheFirstActivationStepsRunOnceEvenWhenAModalScreenReactivatesTheWindow)
{
    OpenDatabase();
    // The address update's window opens during the first activation.
    Sql("UPDATE LogFile SET UpdateZipCode = ''");
    Sql("INSERT INTO COMPANY (COMPANYID, CITY, PROVINCE, POSTALCODE, COUNTRYCODE) VALUES (1, 'Ottawa', 'ON', 'K1A 0B1', 'CA')");
    Sql("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')");
    gDatabase().CloseDB();
    // While the update runs, the main window and the update's window become active again.
    int fired = 0;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (fired || !AddressUpdateRunning())
            return;
        ++fired;
        gTutorialClosed = 5;
        frmMainForm()->OnActivate();
        if (frmProgress* p = ui::Forms::Find<frmProgress>())
            p->OnActivate();
    });
    poll.start();
    dialogs.ExpectModal("frmProgress");
    frmMain* m = Start();
    poll.stop();
    dialogs.VerifyAndClear();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(m->Activated(), -1);
    EXPECT_EQ(gTutorialClosed, 5) << "the first-activation steps ran again";
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "-1");
    EXPECT_EQ(Text("SELECT P_POSTALCODE FROM [1095C]"), "CANADA K1A 0B1");
    EXPECT_EQ(Count("SQLErrors"), 0);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmProgress>());
    EXPECT_EQ(m->MousePointer(), ui::vbDefault);

    // A later activation runs the every-time upkeep only.
    gTutorialClosed = 0;
    Sql("DELETE FROM SSA_Country");
    Sql("UPDATE ACA_Deadlines SET Due_Date = 'February 29  (Paper filing)'");
    Sql("UPDATE LogFile SET UpdateZipCode = ''");
    m->OnActivate();
    EXPECT_EQ(Count("SSA_Country"), 241);
    EXPECT_EQ(gTutorialClosed, 0);
    EXPECT_EQ(Text("SELECT MIN(Due_Date) FROM ACA_Deadlines"), "February 29  (Paper filing)");
    EXPECT_EQ(dialogs.Shown().size(), 1u);
}

TEST_F(MainWindow, AFailedAddressUpdateClosesItsWindowRestoresThePointerAndRunsAgainNextTime)
{
    OpenDatabase();
    Sql("UPDATE LogFile SET UpdateZipCode = ''");
    Sql("INSERT INTO COMPANY (COMPANYID, CITY, PROVINCE, POSTALCODE, COUNTRYCODE) VALUES (1, 'Ottawa', 'ON', 'K1A 0B1', 'CA')");
    Sql("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')");
    Sql("CREATE TRIGGER refuse BEFORE UPDATE ON [1095C] BEGIN SELECT RAISE(ABORT, 'refused'); END");
    gDatabase().CloseDB();
    dialogs.ExpectModal("frmProgress");
    frmMain* m = Start();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmProgress>());
    EXPECT_EQ(m->MousePointer(), ui::vbDefault);
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "");
}

TEST_F(MainWindow, TheTaxFormPrinterIsTheInstalledOneOfExactlyTheStoredName)
{
    struct Case {
        const char* stored; // null: no key
        const char* want;   // null: unset
    } cases[] = {{"HP LaserJet 4", "HP LaserJet 4"}, {"hp laserjet 4", nullptr}, {"Canon", nullptr}, {"", "Brother HL"}, {nullptr, "Brother HL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "<no key>");
        if (c.stored)
            os::SaveSetting(QString::fromLatin1(kAppTitle), "Settings", "Tax Form Printer", QString::fromLatin1(c.stored));
        else
            os::DeleteSetting(QString::fromLatin1(kAppTitle), "Settings", "Tax Form Printer");
        gTaxFormPrinter = PrinterInfo{"stale", "", ""};
        RestoreTaxFormPrinter();
        if (c.want) {
            ASSERT_TRUE(gTaxFormPrinter.has_value());
            EXPECT_EQ(gTaxFormPrinter->DeviceName, c.want);
        } else {
            EXPECT_FALSE(gTaxFormPrinter.has_value());
        }
    }
    os::DeleteSetting(QString::fromLatin1(kAppTitle), "Settings", "Tax Form Printer");
}

// The start asks nothing of the printing system, so one that does not answer never holds the main
// window: the printer for tax forms is restored at the first need (a print run, a preview, a report),
// once, and a printer chosen in Printer Setup meanwhile is kept.
TEST_F(MainWindow, TheStartAsksNothingOfThePrintingSystemTheFirstPrintRestoresThePrinter)
{
    os::SaveSetting(QString::fromLatin1(kAppTitle), "Settings", "Tax Form Printer", QStringLiteral("HP LaserJet 4"));
    gTaxFormPrinter = PrinterInfo{"stale", "", ""};
    Start();
    EXPECT_EQ(printers.asked, 0);
    EXPECT_FALSE(gTaxFormPrinter.has_value()) << "a printer of an earlier database is not kept";
    NeedTaxFormPrinter();
    ASSERT_TRUE(gTaxFormPrinter.has_value());
    EXPECT_EQ(gTaxFormPrinter->DeviceName, "HP LaserJet 4");
    const int asked = printers.asked;
    EXPECT_GT(asked, 0);
    NeedTaxFormPrinter();
    EXPECT_EQ(printers.asked, asked) << "restored once";

    // Chosen before the first print: the choice stands.
    ForgetTaxFormPrinter();
    gTaxFormPrinter = PrinterInfo{"Brother HL", "Brother", "lp1"};
    NeedTaxFormPrinter();
    EXPECT_EQ(gTaxFormPrinter->DeviceName, "Brother HL");
    EXPECT_EQ(printers.asked, asked);
    gTaxFormPrinter.reset();
    os::DeleteSetting(QString::fromLatin1(kAppTitle), "Settings", "Tax Form Printer");
}

TEST_F(MainWindow, TheOpenAndClosedLooks)
{
    frmMain* m = Start();
    const std::vector<ui::MenuItem*> tops = {m->mnuData, m->mnuTaxForm, m->mnuPrint, m->mnuEfile,
                                             m->mnuReports, m->mnuHelp, m->mnuMaintenance, m->mnuOtherServices};
    for (int closed : {-2, 0, 1}) {
        SCOPED_TRACE(closed);
        const QString caption = m->Caption();
        SetDatabaseUiState(closed);
        EXPECT_EQ(m->Caption(), caption) << "the closed look leaves the caption";
        for (ui::MenuItem* mi : tops)
            EXPECT_FALSE(mi->Enabled()) << mi->Name().toStdString();
        EXPECT_FALSE(m->mnuView->Enabled());
        EXPECT_TRUE(m->mnuOpen->Enabled());
        EXPECT_TRUE(m->mnuRepair->Enabled());
        SetDatabaseUiState(-1);
        EXPECT_EQ(m->Caption(), "2015 Filarion by Quorvane - [ " + folder->file("w2015.mdb") + " ]");
        for (ui::MenuItem* mi : tops)
            EXPECT_TRUE(mi->Enabled()) << mi->Name().toStdString();
        EXPECT_FALSE(m->mnuView->Enabled());
        EXPECT_FALSE(m->mnuOpen->Enabled());
        EXPECT_FALSE(m->mnuRepair->Enabled());
    }
    EXPECT_EQ(H().TableAttributes("ErrorCount"), 2);
    EXPECT_EQ(H().TableAttributes("TempPayee"), 2);
    EXPECT_EQ(H().TableAttributes("TempInfo"), 0);
    EXPECT_EQ(H().TableAttributes("LogFile"), 0);
}

TEST_F(MainWindow, AMissingWorkTableStopsTheAttributeStepsAfterTheLook)
{
    frmMain* m = Start();
    SetDatabaseUiState(-2);
    Sql("DROP TABLE TxtPayer");
    H().SetTableAttributes("TempStateID", 0);
    EXPECT_THROW(SetDatabaseUiState(-1), db::Error);
    EXPECT_TRUE(m->mnuData->Enabled());
    EXPECT_TRUE(m->Caption().endsWith(" ]"));
    EXPECT_EQ(H().TableAttributes("TxtStateID"), 2);
    EXPECT_EQ(H().TableAttributes("TempStateID"), 0) << "tables after the missing one keep their mark";
}

TEST_F(MainWindow, TheMenuTree)
{
    frmMain* m = Start();
    struct Entry {
        ui::MenuItem* item;
        const char* caption;
        bool visible;
        bool enabled;
    } entries[] = {
        {m->mnuFile, "File", true, true},
        {m->mnuView, "&View", false, false},
        {m->mnuData, "Companies && Employees", true, true},
        {m->mnuMasterFiles, "Manage Companies && Employees", true, true},
        {m->mnuComp, "Co&mpany/Payer", false, false},
        {m->mnuFTE, "FTE Calculator", true, true},
        {m->mnuTaxForm, "Forms", true, true},
        {m->mnuACA, "Healthcare Reporting Forms:", true, true},
        {m->mnu1095B, "1095-B", true, true},
        {m->mnu1095C, "1095-C", true, true},
        {m->mnuSepTax7, "-", true, true},
        {m->mnu1094C, "1094-C", true, true},
        {m->mnuW3C, "W-3C", false, true},
        {m->Menu, "Menu", false, true},
        {m->mnuPrint, "Print Forms", true, true},
        {m->mnuEfileSettings, "E-file Account Settings", true, false}, // no account yet
        {m->mnuMaintenance, "&Utilities", true, true},
        {m->mnuBak, "Backup Data", false, false},
        {m->mnuBakRes, "Backup/Restore Database", true, true},
        {m->mnuImportLastYear, "Import Prior Year Company && Employee Data", true, true},
        {m->mnuTestData, "Import &Test Data", false, false},
        {m->mnuOutSource, "Import Outsource Data ", false, false},
        {m->mnuOtherServices, "Other Services", false, true}, // enabled by the open look, never shown
        {m->mnuCASS, "Export for Recipients Address Verification", true, false},
        {m->mnuRequest, "Request for Extension", false, false},
        {m->mnuAboutACA, "About This Program", true, true},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.item->Name().toStdString());
        EXPECT_EQ(e.item->Caption(), e.caption);
        EXPECT_EQ(e.item->Visible(), e.visible);
        EXPECT_EQ(e.item->Enabled(), e.enabled);
    }
    QStringList bar;
    for (QAction* a : m->MainWindow()->menuBar()->actions())
        if (a->isVisible())
            bar << a->text();
    EXPECT_EQ(bar, (QStringList{"File", "Companies && Employees", "FTE Calculator", "Forms", "Print Forms", "E-File",
                                "Reports", "&Utilities", "Help"}));
    // The visible entries of the Forms menu, in order.
    QStringList forms;
    for (ui::MenuItem* i : m->mnuTaxForm->Items())
        if (i->Visible())
            forms << i->Caption();
    EXPECT_EQ(forms, (QStringList{"Healthcare Reporting Forms:", "1095-B", "1095-C", "-", "Transmittal Forms:", "1094-B", "1094-C"}));
}

TEST_F(MainWindow, TaxFormEntriesWithoutACompanySayWhyAndCloseNoWindow)
{
    frmMain* m = Start();
    struct Case {
        ui::MenuItem* entry;
        const char* title;
        const char* text;
    } cases[] = {
        {m->mnu1095B, "1095-B", "You must create at least one company before you can create a tax form."},
        {m->mnu1095C, "1095-C", "You must create at least one company before you can create a tax form."},
        {m->mnu1094B, "1094-B", "You must create at least one company before you can create a tax form."},
        {m->mnu1094C, "1094-C", "You must create at least one company before you can create a tax form."},
        {m->mnuPrint, "Print Tax Forms", "You must create at least one company before you can print a tax form."},
    };
    LoadScreen("frm1094B")->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        dialogs.ExpectMsgBox(c.text, ui::vbOK, QString::fromLatin1(c.title));
        testing_support::ChooseMenu(c.entry);
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_NE(ui::Forms::Find("frm1094B"), nullptr);
    }
}

TEST_F(MainWindow, AFormEntryClosesTheWorkingWindowsAndBlanksPlaceholderNames)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (1)");
    Sql("INSERT INTO PERSON (COMPANYID, PERSID, LNAME, FNAME, NAME2) VALUES (1, 1, 'ZZZ', 'ZZZ', 'ZZZ1')");
    for (const char* n : {"frmTutorial", "frmQuickHelp", "frmFTE", "frmTaxPrint"})
        LoadScreen(n)->Show();
    frmDataList* list = frmDataListForm();
    list->lblForm->SetCaption("1095C");
    QString codeWhenClosing = "<not closed>";
    list->OnUnload = [&, list, own = list->OnUnload](int& cancel) {
        codeWhenClosing = list->lblForm->Caption();
        own(cancel);
    };

    testing_support::ChooseMenu(m->mnu1095C);

    EXPECT_EQ(codeWhenClosing, "") << "the form code is emptied before the data list closes";
    for (const char* kept : {"frmTutorial", "frmQuickHelp", "frmBackground"})
        EXPECT_NE(ui::Forms::Find(kept), nullptr) << kept;
    for (const char* closed : {"frmFTE", "frmTaxPrint"})
        EXPECT_EQ(ui::Forms::Find(closed), nullptr) << closed;
    // The old data list closed; the entry opens it afresh for its own form.
    EXPECT_NE(codeWhenClosing, "<not closed>");
    EXPECT_EQ(frmDataListForm()->lblForm->Caption(), "1095C");
    EXPECT_EQ(Text("SELECT LNAME || '/' || FNAME || '/' || NAME2 FROM PERSON"), "//ZZZ1");
}

TEST_F(MainWindow, TransmittalEntriesKeepTheChosenCompanyAndThePreviousFormCode)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (12)");
    Sql("UPDATE LogFile SET Efile1094C = 0"); // the 1094-C e-file notice was switched off
    frmDataListForm()->lblForm->SetCaption("1095C");
    gSelectedCompany = "Acme Inc      000000012";
    testing_support::ChooseMenu(m->mnu1094C);
    EXPECT_EQ(m->pnlDataList->Caption(), "Acme Inc      000000012");
    EXPECT_EQ(m->StatusBar1->PanelText(1), "1095C");
    EXPECT_EQ(frmDataListForm()->lblForm->Caption(), "1094C");

    // No company recorded since: the panel keeps the earlier one; the code is the 1094-C list's.
    gSelectedCompany.clear();
    testing_support::ChooseMenu(m->mnu1094B);
    EXPECT_EQ(m->pnlDataList->Caption(), "Acme Inc      000000012");
    EXPECT_EQ(m->StatusBar1->PanelText(1), "1094C");
    EXPECT_EQ(frmDataListForm()->lblForm->Caption(), "1094B");
    gSelectedCompany.clear();
}

TEST_F(MainWindow, TheMenuHelpShowsTheFormDescriptionWhileAFormEntryIsHighlighted)
{
    frmMain* m = Start();
    const int left = static_cast<int>(std::nearbyint(gMainWidthAtLoad / 3.0 + 800.0));

    ui::Form* active = ui::ActiveForm();
    m->mnu1095C->Action()->hover();
    ui::DoEvents();
    frmToolTip* tip = ui::Forms::Find<frmToolTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->lblToolTip->Caption(), MenuToolTipText("1095-C"));
    EXPECT_TRUE(tip->lblToolTip->Caption().contains("premium tax credit.\r\n\r\nEmployers that offer"));
    EXPECT_TRUE(tip->lblToolTip->Caption().endsWith("under the plan.\r\n"));
    // Twips as the screen's pixels hold them.
    const auto px = [](int twips) { return ui::TwipsToPixels(twips); };
    EXPECT_EQ(px(tip->Top()), px(500));
    EXPECT_EQ(px(tip->Left()), px(left));
    // A plain tip: no title bar or frame of the window system, 400 twips wider and 350 higher than
    // its label, the label inside it; showing it leaves the active window as it was.
    EXPECT_TRUE(tip->TipWindow());
    EXPECT_EQ(ui::ActiveForm(), active);
    EXPECT_EQ(px(tip->Width()), px(tip->ScaleWidth()));
    EXPECT_EQ(px(tip->ScaleWidth()), px(5740));
    EXPECT_EQ(px(tip->ScaleHeight()), px(tip->lblToolTip->Height() + 350));
    EXPECT_LE(px(tip->lblToolTip->Left() + tip->lblToolTip->Width()), px(tip->ScaleWidth()));
    EXPECT_LE(px(tip->lblToolTip->Top() + tip->lblToolTip->Height()), px(tip->ScaleHeight()));
    EXPECT_TRUE(tip->Visible());
    const int tall = tip->Height();

    m->mnu1094B->Action()->hover();
    ui::DoEvents();
    tip = ui::Forms::Find<frmToolTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->lblToolTip->Caption(), "Use this form to transmit paper form 1095-B to the IRS.\r\n");
    EXPECT_LT(tip->Height(), tall);

    // A resize after the start does not move it.
    m->SetWindowState(ui::vbNormal);
    m->Move(0, 0, 9000, 7000);
    m->mnu1095B->Action()->hover();
    ui::DoEvents();
    ASSERT_NE(ui::Forms::Find<frmToolTip>(), nullptr);
    EXPECT_EQ(px(ui::Forms::Find<frmToolTip>()->Left()), px(left));

    for (ui::MenuItem* heading : {m->mnuACA, m->mnuTransmittalForms, m->mnuTaxForm, m->mnuExit}) {
        m->mnu1095C->Action()->hover();
        heading->Action()->hover();
        ui::DoEvents();
        EXPECT_EQ(ui::Forms::Find<frmToolTip>(), nullptr) << heading->Name().toStdString();
    }
}

TEST(MenuToolTipText, OnlyTheExactCaptionsHaveAText)
{
    for (const char* none : {"1095-c", "&1095-C", "1095-C\tCtrl+C", "Healthcare Reporting Forms:", "1096", ""})
        EXPECT_EQ(MenuToolTipText(QString::fromLatin1(none)), "") << none;
    EXPECT_EQ(MenuToolTipText("1094-C"), "Use this form to transmit paper form 1095-C to the IRS.\r\n");
    EXPECT_TRUE(MenuToolTipText("1095-B").startsWith("Use form 1095-B to report certain information"));
    EXPECT_FALSE(MenuToolTipText("1095-C").contains("  "));
}

TEST_F(MainWindow, ThePopupFormsMenuOpensFromTheHubButtonWithoutTooltip)
{
    frmMain* m = Start();
    dialogs.ExpectPopup("mnuTaxForm", "");
    m->cmdPopupMenu->SetValue(true);
    dialogs.VerifyAndClear();
    EXPECT_EQ(m->PopupX(), m->ScaleWidth() / 2 - 6000);
    EXPECT_EQ(m->PopupY(), 1500);
    EXPECT_EQ(ui::Forms::Find<frmToolTip>(), nullptr);
}

TEST_F(MainWindow, EfileMenusFollowTheFirstRepairedAccountRow)
{
    frmMain* m = Start();
    struct Case {
        const char* user;
        const char* partner;
        const char* created;
        bool reset;
        std::array<bool, 5> enabled; // account, my forms, in progress, status, settings
    } cases[] = {
        {"12345678-ABCD", "", "-1", false, {false, true, false, false, true}},
        {"12345678-ABCD", "http://partner.example/x", "-1", false, {false, true, true, true, true}},
        {"12345678", "", "-1", true, {true, false, false, false, false}},          // exactly 8 characters
        {"00000000-0000", "", "-1", true, {true, false, false, false, false}},     // the empty identifier
        // The service's answer may name a secure partner page: the account stays.
        {"12345678-ABCD", "https://partner.example/Secure/PrintForms.aspx", "-1", false, {false, true, true, true, true}},
        {"12345678-ABCD", "ftp://partner.example", "-1", true, {true, false, false, false, false}},
        {"123456789ABCD", "", "-1", true, {true, false, false, false, false}},     // no hyphen at 9
        {"", "", "0", false, {true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.user, c.partner).toStdString());
        Sql("DELETE FROM EfileAccount");
        Sql("INSERT INTO EfileAccount (UserID, PartnerWebAddress, AccountCreated) VALUES (?, ?, ?)",
            {c.user, c.partner, c.created});
        m->RefreshEfileMenus();
        if (c.reset)
            EXPECT_EQ(Text("SELECT UserID || '|' || PartnerWebAddress || '|' || AccountCreated FROM EfileAccount"), "||0");
        else
            EXPECT_EQ(Text("SELECT UserID FROM EfileAccount"), c.user);
        const std::array<bool, 5> got = {m->mnuEfileAccount->Enabled(), m->mnuElectronicFiling->Enabled(),
                                         m->mnuEfileProgress->Enabled(), m->mnuEfileSite->Enabled(),
                                         m->mnuEfileSettings->Enabled()};
        EXPECT_EQ(got, c.enabled);
    }
    // Every row is repaired; the first decides.
    Sql("DELETE FROM EfileAccount");
    Sql("INSERT INTO EfileAccount (UserID, AccountCreated) VALUES ('12345678-ABCD', '-1'), ('0000000012345', '-1')");
    m->RefreshEfileMenus();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM EfileAccount WHERE AccountCreated = '0'"), "1");
    EXPECT_TRUE(m->mnuElectronicFiling->Enabled());
    // Without a row: the first entry only.
    Sql("DELETE FROM EfileAccount");
    m->RefreshEfileMenus();
    EXPECT_TRUE(m->mnuEfileAccount->Enabled());
    EXPECT_FALSE(m->mnuEfileSettings->Enabled());
}

TEST_F(MainWindow, ClosingAsksAboutABackupAndNoClosesAndCompacts)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (77)");
    LoadScreen("frmFTE")->Show();
    dialogs.ExpectMsgBox("We recommend you back up data after every use.\r\nWould you like to back up your data now?", ui::vbNo,
                         "2015 Filarion by Quorvane - Backup Data");
    testing_support::ChooseMenu(m->mnuExit);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
    EXPECT_EQ(dialogs.Shown().back().buttons, ui::vbYesNo);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>());
    EXPECT_TRUE(ui::Forms::All().empty());
    EXPECT_FALSE(gDatabase().IsOpen());
    EXPECT_FALSE(QFile::exists(folder->file("w20152.mdb")));
    auto copy = db::Database::Open(folder->file("w2015.mdb"), QString::fromLatin1(kDatabasePassword));
    EXPECT_EQ(copy->Scalar("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 77").toInt(), 1);
}

TEST_F(MainWindow, YesSavesABackupAndEndsWithoutAskingAgain)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (78)");
    QDir(folder->path()).mkpath("Backup");
    const QString target = folder->file("Backup/ACA-Bkp_test.bkp");
    dialogs.ExpectMsgBox(testing_support::Containing("Would you like to back up your data now?"), ui::vbYes);
    dialogs.ExpectSaveFile(target);
    dialogs.ExpectMsgBox("ACA database has been saved as: \r\n" + target + "\r\nACA program is now closed. ", ui::vbOK,
                         QString::fromLatin1(kAppTitle));
    testing_support::ChooseMenu(m->mnuExit);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    const auto& save = dialogs.Shown()[1];
    EXPECT_EQ(save.file.title, "Back up ACA Database");
    EXPECT_TRUE(save.file.fileName.startsWith(folder->file("Backup/ACA-Bkp_")));
    EXPECT_TRUE(save.file.fileName.endsWith(".bkp"));
    EXPECT_EQ(gBackupDone, -1);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>());
    auto backup = db::Database::Open(target, QString::fromLatin1(kDatabasePassword));
    EXPECT_EQ(backup->Scalar("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 78").toInt(), 1);
}

TEST_F(MainWindow, YesThenCancellingTheFileChoiceClosesWithoutBackupOrCompaction)
{
    frmMain* m = Start();
    dialogs.ExpectMsgBox(testing_support::Containing("Would you like to back up your data now?"), ui::vbYes);
    dialogs.ExpectSaveFile(QString());
    testing_support::ChooseMenu(m->mnuExit);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>());
    EXPECT_EQ(gBackupDone, 0);
}

TEST_F(MainWindow, CompactionLeavesTheDatabaseAloneWhenItHasNoFileAndAFileAtTheOldCopysNameAsItIs)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (79)");
    m->mnuClose_Click();
    EXPECT_FALSE(gDatabase().IsOpen());
    EXPECT_EQ(m->Caption(), "2015 Filarion by Quorvane");
    EXPECT_FALSE(m->mnuData->Enabled());
    EXPECT_FALSE(ui::Forms::IsLoaded<frmBackground>());
    QFile leftover(folder->file("w20152.mdb"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("old");
    leftover.close();
    m->mnuCompact_Click();
    // The compaction writes its copy in a folder of its own: a file at the name an earlier version
    // used is not the program's, and stays as it is.
    QFile found(folder->file("w20152.mdb"));
    ASSERT_TRUE(found.open(QIODevice::ReadOnly));
    EXPECT_EQ(found.readAll(), "old");
    found.close();
    EXPECT_TRUE(QDir(folder->file("Backup")).entryList({"ACA-Kept_*"}).isEmpty());
    EXPECT_TRUE(QDir(folder->path()).entryList({".filarion-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    ASSERT_TRUE(QFile::remove(folder->file("w20152.mdb")));
    auto compacted = db::Database::Open(folder->file("w2015.mdb"), QString::fromLatin1(kDatabasePassword));
    EXPECT_EQ(compacted->Scalar("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 79").toInt(), 1);
    compacted.reset();
    // Without the database file a leftover copy is the only one: it stays.
    ASSERT_TRUE(QFile::rename(folder->file("w2015.mdb"), folder->file("w20152.mdb")));
    m->mnuCompact_Click();
    EXPECT_TRUE(QFile::exists(folder->file("w20152.mdb")));
    gBackupDone = -1;
}

TEST_F(MainWindow, AfterABackupClosingAsksNothing)
{
    frmMain* m = Start();
    gBackupDone = -1;
    testing_support::ChooseMenu(m->mnuExit);
    ui::DoEvents();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>());
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(MainWindow, ScreenshotWithTheFormsMenuOpen)
{
    frmMain* m = Start();
    m->SetWindowState(ui::vbNormal);
    m->Move(0, 0, 15 * 1024, 15 * 720);
    ui::DoEvents();
    const QByteArray shots = qgetenv("FILARION_SHOTS");
    if (shots.isEmpty())
        GTEST_SKIP() << "FILARION_SHOTS is not set";
    // The menu is a window of its own: drawn onto the main window's picture where it opens.
    QWidget* main = m->MainWindow();
    QMenuBar* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* menu = m->mnuTaxForm->Menu();
    const QRect at = bar->actionGeometry(m->mnuTaxForm->Action());
    menu->popup(bar->mapToGlobal(at.bottomLeft()));
    menu->setActiveAction(m->mnu1095C->Action());
    m->mnu1095C->Action()->hover();
    ui::DoEvents();
    QPixmap picture = main->grab();
    {
        QPainter p(&picture);
        p.drawPixmap(main->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
    }
    menu->hide();
    const QString path = QString::fromLocal8Bit(shots) + "/main-window-forms-menu.png";
    EXPECT_TRUE(picture.save(path));
}

} // namespace

namespace {

// A copy of /bin/sleep under the update client's name.
QString CopySleepAs(const QString& path)
{
    if (!QFile::copy(QStringLiteral("/bin/sleep"), path))
        return QString();
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

TEST(IsProcessRunning, MatchesTheWholeBaseNameOfTheExecutableWhateverTheCase)
{
    // A name of this test's own: the tests run side by side, and others start an update client.
    const QString name = QStringLiteral("ProbeClient%1.exe").arg(QCoreApplication::applicationPid());
    testing_support::ProgramFolder folder(false);
    const QString client = CopySleepAs(folder.file(name));
    ASSERT_FALSE(client.isEmpty());
    QProcess p;
    p.start(client, {QStringLiteral("30")});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_TRUE(os::IsProcessRunning(name));
    EXPECT_TRUE(os::IsProcessRunning(name.toUpper()));
    for (const QString& other : {name.chopped(4), name + QStringLiteral("2"), name.mid(1), QStringLiteral("\\") + name, client})
        EXPECT_FALSE(os::IsProcessRunning(other)) << other.toStdString();
    p.kill();
    p.waitForFinished();
    EXPECT_FALSE(os::IsProcessRunning(name));
}

TEST_F(MainWindow, TheStartWaitsWhileTheUpdateClientRunsThenShowsTheWindow)
{
    const QString client = CopySleepAs(folder->file(QString::fromLatin1(kUpdateClient)));
    ASSERT_FALSE(client.isEmpty());
    // A client that runs for a moment (the start's own copy, without arguments, ends at once).
    QProcess running;
    running.start(client, {QStringLiteral("1")});
    ASSERT_TRUE(running.waitForStarted());
    Main();
    EXPECT_TRUE(running.waitForFinished(0) || running.state() == QProcess::NotRunning)
        << "the main window came before the update client ended";
    ASSERT_TRUE(ui::Forms::IsLoaded<frmMain>());
    EXPECT_TRUE(frmMainForm()->Visible());
}

TEST_F(MainWindow, WithoutTheUpdateClientTheWindowShowsAtOnce)
{
    Main();
    ASSERT_TRUE(ui::Forms::IsLoaded<frmMain>());
    EXPECT_EQ(frmMainForm()->Activated(), -1);
}

} // namespace

TEST_F(MainWindow, CompanyHubEntryOpensTheManager)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (7, 'Acme')");
    testing_support::ChooseMenu(m->mnuMasterFiles);
    EXPECT_NE(ui::Forms::Find("frmMasterPayers"), nullptr);
}
