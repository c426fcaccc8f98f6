#include "shell/frmMain.h"
#include "app/UnsavedEntries.h"
#include "shell/DeliveredTables.h"
#include "shell/DocumentNotice.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmBackground.h"
#include "shell/frmToolTip.h"
#include "shell/modMenuToolTip.h"
#include "companies/frmMasterPayers.h"
#include "employees/OpenScreen.h"
#include "employees/frmDataList.h"
#include "employees/modDataList.h"
#include "employees/frmEmployees.h"
#include "forms/1094c/modTransmittal.h"
#include "forms/1095b/frm1094B.h"
#include "forms/1095b/frm1095B.h"
#include "forms/1095c/frm1095C.h"
#include "help/InstallHelpScreens.h"
#include "help/frmQuickHelp.h"
#include "help/frmTutorial.h"
#include "efile/EfileSending.h"
#include "efile/InstallEfileAccount.h"
#include "efile/InstallEfileScreens.h"
#include "import/frmDataImportPrep.h"
#include "import/prior_year/modRollOverData.h"
#include "printing/frmPrintCriteria.h"
#include "printing/frmTaxPrinter.h"
#include "printing/frmTaxPrint.h"
#include "printing/modTaxPrint.h"
#include "shell/modTransmittalNotice.h"
#include "shell/modUtilityEntries.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/os/Processes.h"
#include "platform/os/Settings.h"
#include "platform/os/Shell.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {

void UnloadByName(const QString& name) { ui::Forms::UnloadNamed(name); }

void HideByName(const QString& name) { ui::Forms::HideNamed(name); }

void UnloadDataList()
{
    if (frmDataList* list = ui::Forms::Find<frmDataList>())
        list->Unload();
}

// The data list's form label, when the data list is open.
ui::Label* DataListFormLabel()
{
    frmDataList* list = ui::Forms::Find<frmDataList>();
    return list ? list->lblForm : nullptr;
}

// Windows of the help, print and data list screens that the entries open; until those screens
// are built, the entries stop after their own steps.
void ShowQuickHelp() { RunEntry(entryScreens().showQuickHelp); }
// The entry shows the data list with the form's code; the tax-form screen opens beside it once
// that screen is built.
void OpenTaxFormBesideDataList(const QString& formCode)
{
    frmDataListForm()->lblForm->SetCaption(formCode);
    ShowDataList();
}

void OpenTransmittalBesideDataList(const QString& formCode)
{
    OpenTaxFormBesideDataList(formCode);
    if (formCode == QStringLiteral("1094B")) {
        Show1094BScreen();
        RunEntry(entryScreens().open1094B);
        if (Screen1094B* screen = OpenScreen1094B())
            screen->SearchEmployee1094B();
        return;
    }
    RunEntry(entryScreens().open1094C);
}
void ShowPrintScreen() { RunEntry(entryScreens().showTaxPrint); }

} // namespace

frmMain* frmMainForm() { return ui::Forms::Get<frmMain>(); }

void EndProgram()
{
    if (EndProgramHook()) {
        EndProgramHook()();
        return;
    }
    // Nothing is open yet that needs closing; the windows and their kit are left to the system,
    // as tearing them down from inside the main window's load is not safe. The lock goes, so
    // that no lock file outlives the run.
    ReleaseProgramFolder();
    std::fflush(nullptr);
    std::_Exit(0);
}

frmMain::frmMain() : ui::MdiForm(QStringLiteral("frmMain"))
{
    ui::Forms::SetMain(this);
    SetCaption(QString::fromLatin1(kProductTitle));

    PnlStatusBox = new ui::Panel(this, QStringLiteral("PnlStatusBox"));
    PnlStatusBox->SetAlign(ui::vbAlignBottom);
    PnlStatusBox->SetHeight(330);
    pnlStatus = new ui::Panel(PnlStatusBox, QStringLiteral("pnlStatus"));
    pnlPayer = new ui::Panel(PnlStatusBox, QStringLiteral("pnlPayer"));
    pnlPayer->SetVisible(false);
    pnlUpdate = new ui::Panel(PnlStatusBox, QStringLiteral("pnlUpdate"));
    pnlDataList = new ui::Panel(PnlStatusBox, QStringLiteral("pnlDataList"));
    pnlDataList->SetVisible(false);
    StatusBar1 = new ui::StatusBar(PnlStatusBox, QStringLiteral("StatusBar1"));
    StatusBar1->AddPanel();
    txtCompIndex = new ui::TextBox(PnlStatusBox, QStringLiteral("txtCompIndex"));
    txtCompIndex->SetText(QStringLiteral("-1"));
    txtCompIndex->SetVisible(false);

    PnlToolBar = new ui::Panel(this, QStringLiteral("PnlToolBar"));
    PnlToolBar->SetAlign(ui::vbAlignTop);
    PnlToolBar->SetHeight(420);
    cmdPopupMenu = new ui::CommandButton(PnlToolBar, QStringLiteral("cmdPopupMenu"));
    cmdPopupMenu->OnClick = [this] { cmdPopupMenu_Click(); };

    BuildMenus();
    WireUtilityEntries();
    AskBeforeClosingScreens();

    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnQueryUnload = [this](int& cancel, int mode) { Form_QueryUnload(cancel, mode); };
    OnUnload = [this](int& cancel) { Form_Unload(cancel); };
    OnResize = [this] { Form_Resize(); };
    OnMenuSelect = [this](ui::MenuItem* item) {
        // A pop-up of the Forms menu leaves the menu bar unhighlighted: no tooltip for it.
        if (!popupShowing_)
            UpdateMenuToolTip(item);
    };
    SetProgramDatabaseOpenedHandler([] { SetDatabaseUiState(-1); });
    InstallDocumentNotice();
}

frmMain::~frmMain()
{
    RemoveMenuHelpHook();
    RemoveDocumentNotice();
    SetProgramDatabaseOpenedHandler(nullptr);
    ReleaseProgramFolder();
}

// The entries that open no tax-form screen run the utility entry of the same name.
void frmMain::WireUtilityEntries()
{
    mnuMasterFiles->OnClick = [] { ::mnuMasterFiles_Click(); };
    mnuPayeeErr->OnClick = [] { ::mnuPayeeErr_Click(); };
    mnuFTE->OnClick = [] { ::mnuFTE_Click(); };
    mnuEfileAccount->OnClick = [] { ::mnuEfileAccount_Click(); };
    mnuElectronicFiling->OnClick = [] { ::mnuElectronicFiling_Click(); };
    mnuEfileProgress->OnClick = [] { ::mnuEfileProgress_Click(); };
    mnuEfileSite->OnClick = [] { ::mnuEfileSite_Click(); };
    mnuEfileSettings->OnClick = [] { ::mnuEfileSettings_Click(); };
    mnuBenefit->OnClick = [] { ::mnuBenefit_Click(); };
    mnuReports->OnClick = [] { ::mnuReports_Click(); };
    mnuBak->OnClick = [] { ::mnuBak_Click(); };
    mnuRestore->OnClick = [] { ::mnuRestore_Click(); };
    mnuBakRes->OnClick = [] { ::mnuBakRes_Click(); };
    mnuOpen->OnClick = [] { ::mnuOpen_Click(); };
    mnuRepair->OnClick = [] { ::mnuRepair_Click(); };
    mnuImportLastYear->OnClick = [] { ::mnuImportLastYear_Click(); };
    mnuImportCurrentYear->OnClick = [] { ::mnuImportCurrentYear_Click(); };
    mnuTestData->OnClick = [] { ::mnuTestData_Click(); };
    mnuTaxPrinter->OnClick = [] { ::mnuTaxPrinter_Click(); };
    mnuPrinter->OnClick = [] { ::mnuPrinter_Click(); };
    mnuUpdate->OnClick = [] { ::mnuUpdate_Click(); };
    mnuCont->OnClick = [] { ::mnuCont_Click(); };
    mnuTutorial->OnClick = [] { ::mnuTutorial_Click(); };
    mnuVideo->OnClick = [] { ::mnuVideo_Click(); };
    mnuInstructions->OnClick = [] { ::mnuInstructions_Click(); };
    mnuDeadlines->OnClick = [] { ::mnuDeadlines_Click(); };
    mnuRequest->OnClick = [] { ::mnuRequest_Click(); };
    mnuAboutACA->OnClick = [] { ::mnuAboutACA_Click(); };
    entryScreens().showMasterPayers = [] { OpenCompanyHub(); };
    InstallEmployeeScreenOpeners();
    InstallTransmittalEntries();
    InstallTaxPrinterScreen();
    InstallTaxPrintScreen();
    InstallReportScreens();
    InstallImportScreens();
    InstallPriorYearScreens();
    entryScreens().checkEfilePasswordStrength = [] { CheckEfilePasswordStrength(); };
    InstallHelpScreens();
    InstallEfileAccountScreens();
    InstallEfileScreens();
    InstallTransmittalNoticeSteps();

    // The screens of these entries close the data list as they load, and the data list's closing
    // closes every working window but the background, the tutorial and the quick help: the screen
    // that is loading among them. The data list goes first (and the form screens with it, through
    // its own closing), so that the chosen screen opens at the first choice.
    for (ui::MenuItem* entry : {mnuMasterFiles, mnuPayeeErr, mnuBakRes, mnuRestore, mnuAboutACA})
        entry->OnClick = [this, run = std::move(entry->OnClick)] {
            CloseDataListOnly();
            if (run)
                run();
        };
}

// The entries that close the working screens (their own steps, or the screen they open, close
// them): a screen with unsaved entries asks its question first, and keeping them cancels the entry.
void frmMain::AskBeforeClosingScreens()
{
    for (ui::MenuItem* entry : {mnu1095B, mnu1095C, mnu1094B, mnu1094C, mnuPrint, mnuMasterFiles, mnuPayeeErr,
                                mnuEfileAccount, mnuElectronicFiling, mnuEfileProgress, mnuEfileSite, mnuEfileSettings,
                                mnuBenefit, mnuReports, mnuRestore, mnuBakRes, mnuImportLastYear, mnuImportCurrentYear,
                                mnuTaxPrinter, mnuUpdate, mnuInstructions, mnuAboutACA}) {
        entry->OnClick = [run = std::move(entry->OnClick)] {
            if (run && app::MayCloseWorkingScreens())
                run();
        };
    }
}

void frmMain::BuildMenus()
{
    auto click = [](ui::MenuItem* m, std::function<void()> f) { m->OnClick = std::move(f); };
    auto hidden = [](ui::MenuItem* m, bool disabled = false) {
        m->SetVisible(false);
        if (disabled)
            m->SetEnabled(false);
        return m;
    };

    mnuFile = AddMenu(QStringLiteral("mnuFile"), QStringLiteral("File"));
    mnuExit = mnuFile->AddItem(QStringLiteral("mnuExit"), QStringLiteral("Exit"));
    click(mnuExit, [this] { mnuExit_Click(); });

    mnuView = hidden(AddMenu(QStringLiteral("mnuView"), QStringLiteral("&View")), true);
    mnuVtool = mnuView->AddItem(QStringLiteral("mnuVtool"), QStringLiteral("&Toolbar"));
    mnuVtool->SetChecked(true);
    mnuVstatus = mnuView->AddItem(QStringLiteral("mnuVstatus"), QStringLiteral("&StatusBar"));
    mnuVstatus->SetChecked(true);

    mnuData = AddMenu(QStringLiteral("mnuData"), QStringLiteral("Companies && Employees"));
    mnuMasterFiles = mnuData->AddItem(QStringLiteral("mnuMasterFiles"), QStringLiteral("Manage Companies && Employees"));
    mnuPayeeErr = mnuData->AddItem(QStringLiteral("mnuPayeeErr"), QStringLiteral("View Import Error List"));
    mnuComp = hidden(mnuData->AddItem(QStringLiteral("mnuComp"), QStringLiteral("Co&mpany/Payer")), true);
    mnuEmploy = hidden(mnuData->AddItem(QStringLiteral("mnuEmploy"), QStringLiteral("&Employee/Payee")), true);
    mnuPayeeTemplate = hidden(mnuData->AddItem(QStringLiteral("mnuPayeeTemplate"), QStringLiteral("Employee/Payee List Template")), true);

    mnuFTE = AddMenu(QStringLiteral("mnuFTE"), QStringLiteral("FTE Calculator"));

    mnuTaxForm = AddMenu(QStringLiteral("mnuTaxForm"), QStringLiteral("Forms"));
    // Forms of other return kinds, kept hidden at the head of the menu.
    static const char* const kOtherForms[][2] = {
        {"mnuNonEmpForm", "Nonemployee Forms:"}, {"mnu1098", "1098"}, {"mnu1098E", "1098-E"}, {"mnu1098T", "1098-T"},
        {"mnuSepTax1", "-"}, {"mnu1099A", "1099-A"}, {"mnu1099B", "1099-B"}, {"mnu1099C", "1099-C"},
        {"mnu1099CAP", "1099-CAP"}, {"mnu1099DIV", "1099-DIV"}, {"mnu1099G", "1099-G"}, {"mnu1099INT", "1099-INT"},
        {"MNU1099LTC", "1099-LTC"}, {"mnu1099MISC", "1099-MISC"}, {"mnu1099OID", "1099-OID"},
        {"mnu1099PATR", "1099-PATR"}, {"mnu1099Q", "1099-Q"}, {"mnu1099R", "1099-R"}, {"mnu1099S", "1099-S"},
        {"mnu1099MSA", "1099-SA"}, {"mnuSepTax2", "-"}, {"mnuW2G", "W-2G"}, {"mnuSepTax3", "-"}, {"mnu3921", "3921"},
        {"mnu3922", "3922"}, {"mnuSepTax4", "-"}, {"mnu5498", "5498"}, {"mnu5498ESA", "5498-ESA"},
        {"mnu5498MSA", "5498-SA"}, {"mnuSepTax5", "-"}, {"mnuEmpForms", "Employee Forms:"}, {"mnuW2", "W-2"},
        {"mnuW2C", "W-2C"}, {"mnuSepTax6", "-"},
    };
    for (const auto& e : kOtherForms)
        hidden(mnuTaxForm->AddItem(QString::fromLatin1(e[0]), QString::fromLatin1(e[1])));
    mnuACA = mnuTaxForm->AddItem(QStringLiteral("mnuACA"), QStringLiteral("Healthcare Reporting Forms:"));
    mnu1095B = mnuTaxForm->AddItem(QStringLiteral("mnu1095B"), QStringLiteral("1095-B"));
    click(mnu1095B, [this] { mnu1095B_Click(); });
    mnu1095C = mnuTaxForm->AddItem(QStringLiteral("mnu1095C"), QStringLiteral("1095-C"));
    click(mnu1095C, [this] { mnu1095C_Click(); });
    mnuSepTax7 = mnuTaxForm->AddItem(QStringLiteral("mnuSepTax7"), QStringLiteral("-"));
    mnuTransmittalForms = mnuTaxForm->AddItem(QStringLiteral("mnuTransmittalForms"), QStringLiteral("Transmittal Forms:"));
    mnu1094B = mnuTaxForm->AddItem(QStringLiteral("mnu1094B"), QStringLiteral("1094-B"));
    click(mnu1094B, [this] { mnu1094B_Click(); });
    mnu1094C = mnuTaxForm->AddItem(QStringLiteral("mnu1094C"), QStringLiteral("1094-C"));
    click(mnu1094C, [this] { mnu1094C_Click(); });
    mnu1096 = hidden(mnuTaxForm->AddItem(QStringLiteral("mnu1096"), QStringLiteral("1096")));
    mnuW3 = hidden(mnuTaxForm->AddItem(QStringLiteral("mnuW3"), QStringLiteral("W-3")));
    mnuW3C = hidden(mnuTaxForm->AddItem(QStringLiteral("mnuW3C"), QStringLiteral("W-3C")));

    Menu = hidden(AddMenu(QStringLiteral("Menu"), QStringLiteral("Menu")));
    pop1099A = Menu->AddItem(QStringLiteral("pop1099A"), QStringLiteral("1099-A"));

    mnuPrint = AddMenu(QStringLiteral("mnuPrint"), QStringLiteral("Print Forms"));
    click(mnuPrint, [this] { mnuPrint_Click(); });

    mnuEfile = AddMenu(QStringLiteral("mnuEfile"), QStringLiteral("E-File"));
    mnuEfileAccount = mnuEfile->AddItem(QStringLiteral("mnuEfileAccount"), QStringLiteral("Create an E-file Account"));
    mnuElectronicFiling = mnuEfile->AddItem(QStringLiteral("mnuElectronicFiling"), QStringLiteral("E-file My Forms"));
    mnuEfileProgress = mnuEfile->AddItem(QStringLiteral("mnuEfileProgress"), QStringLiteral("Submit Forms In Progress"));
    mnuEfileSite = mnuEfile->AddItem(QStringLiteral("mnuEfileSite"), QStringLiteral("Check Status of E-filed Forms"));
    mnuEfileSettings = mnuEfile->AddItem(QStringLiteral("mnuEfileSettings"), QStringLiteral("E-file Account Settings"));
    mnuBenefit = mnuEfile->AddItem(QStringLiteral("mnuBenefit"), QStringLiteral("Benefits of E-file"));

    mnuReports = AddMenu(QStringLiteral("mnuReports"), QStringLiteral("Reports"));

    mnuMaintenance = AddMenu(QStringLiteral("mnuMaintenance"), QStringLiteral("&Utilities"));
    mnuBak = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuBak"), QStringLiteral("Backup Data")), true);
    mnuRestore = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuRestore"), QStringLiteral("Restore Data")), true);
    mnuBakRes = mnuMaintenance->AddItem(QStringLiteral("mnuBakRes"), QStringLiteral("Backup/Restore Database"));
    mnuOpen = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuOpen"), QStringLiteral("Open Database")), true);
    mnuRepair = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuRepair"), QStringLiteral("Repair Database")), true);
    mnuCompact = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuCompact"), QStringLiteral("Compact Database")), true);
    click(mnuCompact, [this] { mnuCompact_Click(); });
    mnuDivider1 = mnuMaintenance->AddItem(QStringLiteral("mnuDivider1"), QStringLiteral("-"));
    mnuImportLastYear = mnuMaintenance->AddItem(QStringLiteral("mnuImportLastYear"), QStringLiteral("Import Prior Year Company && Employee Data"));
    mnuImportCurrentYear = mnuMaintenance->AddItem(QStringLiteral("mnuImportCurrentYear"), QStringLiteral("Import Current Year ACA Forms"));
    mnuTestData = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuTestData"), QStringLiteral("Import &Test Data")), true);
    mnuDivider2 = mnuMaintenance->AddItem(QStringLiteral("mnuDivider2"), QStringLiteral("-"));
    mnuTaxPrinter = mnuMaintenance->AddItem(QStringLiteral("mnuTaxPrinter"), QStringLiteral("Printer Setup for Filarion Program"));
    mnuPrinter = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuPrinter"), QStringLiteral("General Printer Setup")), true);
    mnuDivider3 = mnuMaintenance->AddItem(QStringLiteral("mnuDivider3"), QStringLiteral("-"));
    mnuUpdate = mnuMaintenance->AddItem(QStringLiteral("mnuUpdate"), QStringLiteral("Check For Updates"));
    mnuImportDemo = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuImportDemo"), QStringLiteral("Import QMB Demo Data")), true);
    mnuOutSource = hidden(mnuMaintenance->AddItem(QStringLiteral("mnuOutSource"), QStringLiteral("Import Outsource Data ")), true);
    mnuW2SW = mnuOutSource->AddItem(QStringLiteral("mnuW2SW"), QStringLiteral("Other 1099/&W2 Software"));
    mnuExcelTemplate = mnuOutSource->AddItem(QStringLiteral("mnuExcelTemplate"), QStringLiteral("Create MS Excel Template"));
    mnuRepairErr = hidden(mnuOutSource->AddItem(QStringLiteral("mnuRepairErr"), QStringLiteral("Repair Outsource Error Files")), true);

    mnuOtherServices = hidden(AddMenu(QStringLiteral("mnuOtherServices"), QStringLiteral("Other Services")), true);
    mnuCASS = mnuOtherServices->AddItem(QStringLiteral("mnuCASS"), QStringLiteral("Export for Recipients Address Verification"));
    mnuCASS->SetEnabled(false);
    mnuTINcheck = mnuOtherServices->AddItem(QStringLiteral("mnuTINcheck"), QStringLiteral("Export for Bulk TIN Matching"));
    mnuTINcheck->SetEnabled(false);
    mnuAboutOther = mnuOtherServices->AddItem(QStringLiteral("mnuAboutOther"), QStringLiteral("About Other Services"));
    mnuAboutOther->SetEnabled(false);

    mnuHelp = AddMenu(QStringLiteral("mnuHelp"), QStringLiteral("Help"));
    mnuCont = mnuHelp->AddItem(QStringLiteral("mnuCont"), QStringLiteral("Filarion User Guide"));
    mnuTutorial = mnuHelp->AddItem(QStringLiteral("mnuTutorial"), QStringLiteral("On-Screen Instructions"));
    mnuVideo = mnuHelp->AddItem(QStringLiteral("mnuVideo"), QStringLiteral("How-To Video"));
    mnuInstructions = mnuHelp->AddItem(QStringLiteral("mnuInstructions"), QStringLiteral("IRS Form Instructions"));
    mnuDeadlines = mnuHelp->AddItem(QStringLiteral("mnuDeadlines"), QStringLiteral("Important Filing Deadlines"));
    mnuRequest = hidden(mnuHelp->AddItem(QStringLiteral("mnuRequest"), QStringLiteral("Request for Extension")), true);
    mnuAboutACA = mnuHelp->AddItem(QStringLiteral("mnuAboutACA"), QStringLiteral("About This Program"));
}

// Start, load, activation and closing.

void Main()
{
    try {
        const QString client = AppPath() + QString::fromLatin1(kUpdateClient);
        if (QFileInfo::exists(client) && os::shell().Start(client, {}, QString(), /*hidden=*/true)) {
            // Wait as long as the update client runs; the window system keeps working meanwhile.
            while (os::IsProcessRunning(QString::fromLatin1(kUpdateClient))) {
                QCoreApplication::processEvents();
                QThread::msleep(20);
            }
        }
    } catch (...) {
    }
    try {
        frmMainForm()->Show();
    } catch (...) {
    }
}

void frmMain::Form_Load()
{
    try {
        gEmptyText = QString();
        gQuote = QStringLiteral("'");
        txtCompIndex->SetText(QStringLiteral("-1"));
        SetWindowState(ui::vbMaximized);
        PnlStatusBox->SetVisible(false);
        PnlToolBar->SetVisible(false);
        mnuVtool->SetChecked(false);
        mnuVstatus->SetChecked(false);
        SetDatabaseUiState(-2);
        gAppHelpFile = AppPath() + QString::fromLatin1(kHelpFile);
        // Another running copy ends this one without a word; a folder that cannot be written
        // has been told.
        if (TakeProgramFolder() != ProgramFolderState::Ready) {
            loadEnded_ = true;
            EndProgram();
            return;
        }
        shell::InstallDeliveredTables();
        if (!PrepareProgramDatabase()) {
            loadEnded_ = true;
            EndProgram();
            return;
        }
        if (!OpenProgramDatabase(AppPath() + QString::fromLatin1(kDatabaseFile))) {
            RepairProgramDatabase(AppPath() + QString::fromLatin1(kDatabaseFile));
            loadEnded_ = true;
            EndProgram();
            return;
        }
        WarnIfDatabaseReadOnly();
        ForgetTaxFormPrinter();
        SetCaption(QString::fromLatin1(kProductTitle));
        os::SaveSetting(QString::fromLatin1(kAppTitle), QStringLiteral("Settings"), QStringLiteral("dataPath"),
                        AppPath() + QString::fromLatin1(kDatabaseFile));
        frmBackgroundForm()->Show();
        Form_Resize();
        ShowQuickHelp();
        ui::DoEvents();
        // A window not on the screen yet has no width of its own: the first activation takes it.
        if (Visible()) {
            gMainWidthAtLoad = static_cast<short>(ScaleWidth());
            widthTaken_ = true;
        }
        mnuTaxPrinter->SetCaption(QStringLiteral("Printer Setup for ") + QStringLiteral("ACA") + QStringLiteral(" Program"));
        mnuCont->SetCaption(QStringLiteral("ACA") + QStringLiteral(" User Guide"));
        ui::DoEvents();
        InstallMenuHelpHook();
        ui::DoEvents();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmMain::Form_Load"), e);
        // the remaining steps are skipped; the window stays as far as it got
    }
}

void frmMain::Form_Activate()
{
    if (loadEnded_ || upkeepRunning_)
        return;
    // A database that can only be read (the start said so) is read as it is: the upkeep, the
    // one-time steps that write and the offer to bring over last year's data wait for a start
    // that can write.
    const bool readOnly = gDatabase().IsReadOnly();
    upkeepRunning_ = true;
    if (!readOnly) {
        UpgradeTempPayeeErrNotes();
        ui::DoEvents();
        RebuildCountryList();
        ui::DoEvents();
        FixCountryCodes();
        ui::DoEvents();
        FixPrintedYear();
        ui::DoEvents();
        UpgradeEfileSendingTable();
        ui::DoEvents();
        // Print records go with their rows from the first delete on, not from the first print.
        taxprint::EnsureContinuationMarks();
        ui::DoEvents();
    }
    upkeepRunning_ = false;
    if (bActivated != 0)
        return;
    if (!widthTaken_) {
        gMainWidthAtLoad = static_cast<short>(ScaleWidth());
        widthTaken_ = true;
    }
    // The area inside the window gets its size only as the window shows, after the load placed the
    // background and the quick help (and when no window manager resizes the window later, nothing
    // places them again): they are placed for the area now, before the guide docks beside them.
    Form_Resize();
    // Set before the steps run: a modal screen that one of them opens re-activates the window
    // when it closes, and that activation must not run them again.
    bActivated = -1;
    if (!readOnly)
        UpgradeLogFileColumns();
    ShowQuickHelp();
    gOutsideMasterPayers = -1;
    gOutsideDataList = -1;
    gTutorialClosed = -1;
    gLoginForEfile = 0;
    gLoginForProgress = 0;
    gLoginForStatus = 0;
    ui::DoEvents();
    if (!readOnly) {
        OfferPriorYearRollOver();
        ui::DoEvents();
        UpdateDeadlineTexts();
        ui::DoEvents();
    }
    RefreshEfileMenus();
    if (!readOnly)
        RunZipCodeUpdateOnce();
    ui::DoEvents();
}

void frmMain::Form_QueryUnload(int& cancel, int /*unloadMode*/)
{
    // Exit, or the main window's close box: a working screen with unsaved entries asks first.
    if (!app::MayCloseWorkingScreens()) {
        cancel = 1;
        return;
    }
    pnlDataList->SetCaption(gDatabasePath);
    RemoveMenuHelpHook();
    for (ui::Form* f : ui::Forms::All()) {
        if (f == this)
            continue;
        try {
            f->UnloadWithMode(ui::vbFormMDIForm);
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("frmMain::Form_QueryUnload"), e);
        }
    }
}

void frmMain::Form_Unload(int& cancel)
{
    // Nothing more is asked of the printing system, and a request it holds does not hold the
    // close; the forms whose jobs it told completed are marked, and the other jobs it took stay
    // recorded and are followed at the next start. The watch of the jobs ends first, without a
    // word: it would look on (and say the printing system no longer answers) while the backup is
    // offered.
    taxprint::ClosePrinting();
    RemoveMenuHelpHook();
    ui::DoEvents();
    try {
        OfferBackupAtExit();
    } catch (...) {
        try {
            OfferBackupAtExit();
        } catch (...) {
        }
    }
    cancel = 0;
}

void frmMain::OfferBackupAtExit()
{
    if (gBackupDone == -1)
        return;
    const int answer = ui::MsgBox(QStringLiteral("We recommend you back up data after every use.") + QStringLiteral("\r\n")
                                      + QStringLiteral("Would you like to back up your data now?"),
                                  ui::vbYesNo + ui::vbInformation,
                                  QString::fromLatin1(kProductTitle) + QStringLiteral(" - Backup Data"));
    if (answer == ui::vbYes) {
        BackupDatabase();
        ui::DoEvents();
    } else {
        mnuClose_Click();
        ui::DoEvents();
        mnuCompact_Click();
    }
}

void frmMain::Form_Resize()
{
    try {
        if (frmBackground* bg = ui::Forms::Find<frmBackground>())
            bg->Move(0, 0, ScaleWidth(), ScaleHeight());
        // The quick help docks at the background's bottom left; the window system may size the
        // main window only after the quick help has docked at start.
        if (frmQuickHelp* help = ui::Forms::Find<frmQuickHelp>())
            DockBottomLeft(*help);
        // So does the guide, which the first activation may open before the main window has its size.
        if (frmTutorial* guide = ui::Forms::Find<frmTutorial>(); guide && !guide->IsUnloaded())
            guide->DockInBackground();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmMain::Form_Resize"), e);
    }
}

void frmMain::RepairProgramDatabase(const QString& path)
{
    if (!RepairDatabaseFile(path))
        return;
    const QString product = QString::fromLatin1(kProductTitle);
    ui::MsgBox(product + QStringLiteral(" database is repaired.") + QStringLiteral("\r\n") + QStringLiteral("Please re-open the ")
                   + product + QStringLiteral(" program."),
               ui::vbExclamation, QString::fromLatin1(kAppTitle));
}

void frmMain::mnuExit_Click() { Unload(); }

void frmMain::mnuClose_Click()
{
    // Every window goes, the background and the help panels included.
    for (ui::Form* f : ui::Forms::All()) {
        if (f == this)
            continue;
        try {
            f->Unload();
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("frmMain::mnuClose_Click"), e);
        }
    }
    UnloadDataList();
    gDatabase().CloseDB();
    gDaoDatabase = nullptr;
    SetDatabaseUiState(-2);
    SetCaption(QString::fromLatin1(kProductTitle));
}

void frmMain::mnuCompact_Click()
{
    CompactProgramDatabase();
}

// Closing the working windows.

void frmMain::CloseChildForms()
{
    // The form code goes first, so the data list's closing rebuilds no transmittal.
    if (ui::Label* lbl = DataListFormLabel())
        lbl->SetCaption(QString());
    UnloadByName(QStringLiteral("frmTaxPrint"));
    UnloadDataList();
    for (ui::Form* f : ui::Forms::All()) {
        const QString& n = f->Name();
        if (f == this || n == QLatin1String("frmBackground") || n == QLatin1String("frmTutorial")
            || n == QLatin1String("frmQuickHelp"))
            continue;
        try {
            f->Unload();
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("frmMain::CloseChildForms"), e);
            // a window that fails to close is skipped
        }
    }
    ui::DoEvents();
}

void frmMain::CloseAllButThree()
{
    for (ui::Form* f : ui::Forms::All()) {
        const QString& n = f->Name();
        if (f == this || n == QLatin1String("frmBackground") || n == QLatin1String("frmQuickHelp"))
            continue;
        try {
            f->Unload();
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("frmMain::CloseAllButThree"), e);
        }
    }
    ui::DoEvents();
}

void frmMain::CloseAllButFive()
{
    for (ui::Form* f : ui::Forms::All()) {
        const QString& n = f->Name();
        if (f == this || n == QLatin1String("frmDataImportPrep") || n == QLatin1String("frmTutorial")
            || n == QLatin1String("frmBackground") || n == QLatin1String("frmQuickHelp"))
            continue;
        try {
            f->Unload();
        } catch (const std::exception& e) {
            LogSkippedFailure(QStringLiteral("frmMain::CloseAllButFive"), e);
        }
    }
    UnloadDataList();
    ui::DoEvents();
}

void frmMain::CloseDataListOnly()
{
    UnloadDataList();
}

// The tax-form entries.

bool frmMain::ShowCompanyMessage(const QString& title, bool print)
{
    if (CompanyExists())
        return true;
    ui::MsgBox(print ? QStringLiteral("You must create at least one company before you can print a tax form.")
                     : QStringLiteral("You must create at least one company before you can create a tax form."),
               ui::vbCritical, title);
    return false;
}

void frmMain::mnu1095B_Click()
{
    if (!ShowCompanyMessage(QStringLiteral("1095-B"), false))
        return;
    CloseChildForms();
    ui::DoEvents();
    OpenTaxFormBesideDataList(QStringLiteral("1095B"));
    frm1095B* form = frm1095BForm();
    form->SetHeight(frmDataListForm()->Height());
    form->Show();
    FitInMainWindow(*form);
    form->Clear1095Bform();
    ClearPlaceholderNames();
    SetTutorialTabAlways(3);
}

void frmMain::mnu1095C_Click()
{
    if (!ShowCompanyMessage(QStringLiteral("1095-C"), false))
        return;
    CloseChildForms();
    ui::DoEvents();
    OpenTaxFormBesideDataList(QStringLiteral("1095C"));
    Show1095CBesideDataList();
    ClearPlaceholderNames();
    SetTutorialTabAlways(3);
}

void frmMain::OpenTransmittal(const QString& title, const QString& formCode)
{
    if (!ShowCompanyMessage(title, false))
        return;
    if (!gSelectedCompany.isEmpty()) {
        pnlDataList->SetCaption(QString());
        pnlDataList->SetCaption(gSelectedCompany);
    }
    // The form code of the screen open until now; empty when no data list is open.
    ui::Label* lbl = DataListFormLabel();
    StatusBar1->SetPanelText(1, lbl ? lbl->Caption() : QString());
    CloseChildForms();
    ui::DoEvents();
    OpenTransmittalBesideDataList(formCode);
    ClearPlaceholderNames();
    SetTutorialTabAlways(3);
    HideByName(QStringLiteral("frmTaxPrint"));
    UnloadByName(QStringLiteral("frmRollOverMsg"));
    ui::DoEvents();
}

void frmMain::mnu1094B_Click() { OpenTransmittal(QStringLiteral("1094-B"), QStringLiteral("1094B")); }

void frmMain::mnu1094C_Click() { OpenTransmittal(QStringLiteral("1094-C"), QStringLiteral("1094C")); }

void frmMain::mnuPrint_Click()
{
    if (!ShowCompanyMessage(QStringLiteral("Print Tax Forms"), true))
        return;
    UnloadByName(QStringLiteral("frmTaxPrint"));
    UnloadDataList();
    CloseChildForms();
    ShowTutorialIfEnabled();
    ui::DoEvents();
    if (gTutorialClosed == 0)
        SetTutorialTab(4);
    gPrintScreenOpen = -1;
    ShowPrintScreen();
}

void frmMain::cmdPopupMenu_Click()
{
    // Half the inner width less 6000 twips, 1500 twips from the top.
    popupX_ = ScaleWidth() / 2 - 6000;
    popupY_ = 1500;
    if (frmToolTip* tip = ui::Forms::Find<frmToolTip>())
        tip->Unload();
    popupShowing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{popupShowing_};
    PopupMenu(mnuTaxForm, popupX_, popupY_);
}

// Gates.

bool frmMain::CompanyExists()
{
    try {
        DBObj& d = gDatabase();
        RecordsetPtr snap;
        if (!d.OpenSnap(snap, QStringLiteral("SELECT * FROM COMPANY;")))
            return false;
        const bool any = !snap->Eof();
        d.CloseSnap(snap);
        return any;
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmMain::CompanyExists"), e);
        return false;
    }
}

void frmMain::ClearPlaceholderNames()
{
    DBObj& d = gDatabase();
    // Upkeep of stored names, not a change of the user's: a file that can only be read keeps them.
    if (d.IsReadOnly())
        return;
    const QString label = QStringLiteral("Update PERSON table");
    d.Execute(QStringLiteral("UPDATE PERSON SET LNAME = '' WHERE LNAME = 'ZZZ';"), label);
    d.Execute(QStringLiteral("UPDATE PERSON SET FNAME = '' WHERE FNAME = 'ZZZ';"), label);
    d.Execute(QStringLiteral("UPDATE PERSON SET NAME2 = '' WHERE NAME2 = 'ZZZ';"), label);
}

void frmMain::RefreshEfileMenus()
{
    try {
        DBObj& d = gDatabase();
        // The mend of a damaged account row waits for a start that can write; the menus follow
        // the row as it is.
        if (!d.IsReadOnly() && d.TableExists(QStringLiteral("EfileAccount"))) {
            auto rs = d.GetDBHandle()->OpenRecordset(QStringLiteral("SELECT UserID, PartnerWebAddress, AccountCreated FROM EfileAccount;"),
                                                     db::dbOpenDynaset);
            while (!rs->Eof()) {
                rs->Edit();
                const QString user = QString() + rs->Fields(QStringLiteral("UserID")).toString();
                const QString partner = QString() + rs->Fields(QStringLiteral("PartnerWebAddress")).toString();
                // The service may answer with a secure partner address, which the upload stores as
                // it came: that is no damage, and the account stays.
                const bool damaged = (!user.isEmpty() && user.mid(8, 1) != QLatin1String("-"))
                                     || user.startsWith(QLatin1String("00000000"))
                                     || (!partner.isEmpty() && !partner.startsWith(QLatin1String("http://"))
                                         && !partner.startsWith(QLatin1String("https://")));
                if (damaged) {
                    rs->Fields(QStringLiteral("UserID")).setValue(db::Value(QString()));
                    rs->Fields(QStringLiteral("PartnerWebAddress")).setValue(db::Value(QString()));
                    rs->Fields(QStringLiteral("AccountCreated")).setValue(db::Value(QStringLiteral("0")));
                }
                rs->Update();
                rs->MoveNext();
            }
            rs->Close();
        }
        ui::DoEvents();
        bool created = false;
        bool partnerKnown = false;
        RecordsetPtr snap;
        if (d.OpenSnap(snap, QStringLiteral("SELECT AccountCreated, PartnerWebAddress FROM EfileAccount;"))) {
            if (!snap->Eof()) {
                created = (QString() + snap->Fields(QStringLiteral("AccountCreated")).toString()) == QLatin1String("-1");
                partnerKnown = !(QString() + snap->Fields(QStringLiteral("PartnerWebAddress")).toString()).isEmpty();
            }
            d.CloseSnap(snap);
        }
        mnuEfileAccount->SetEnabled(!created);
        mnuElectronicFiling->SetEnabled(created);
        mnuEfileProgress->SetEnabled(partnerKnown);
        mnuEfileSite->SetEnabled(partnerKnown);
        mnuEfileSettings->SetEnabled(created);
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("frmMain::RefreshEfileMenus"), e);
        // the entries keep their state; rows saved before the failure stay repaired
    }
}

void frmMain::SwitchEfileMenusToAccount()
{
    mnuEfileAccount->SetEnabled(false);
    mnuElectronicFiling->SetEnabled(true);
    mnuEfileProgress->SetEnabled(false);
    mnuEfileSite->SetEnabled(false);
}

void frmMain::EnablePartnerSiteMenus()
{
    mnuEfileProgress->SetEnabled(true);
    mnuEfileSite->SetEnabled(true);
}

// The database look.

void SetDatabaseUiState(int state)
{
    frmMain* m = ui::Forms::Find<frmMain>();
    if (!m)
        return;
    if (state == -1) {
        m->SetCaption(QString::fromLatin1(kProductTitle) + QStringLiteral(" - [ ") + gDatabase().GetDBName() + QStringLiteral(" ]"));
        m->mnuOpen->SetEnabled(false);
        m->mnuRepair->SetEnabled(false);
        for (ui::MenuItem* mi : {m->mnuData, m->mnuTaxForm, m->mnuPrint, m->mnuEfile, m->mnuReports, m->mnuHelp,
                                 m->mnuMaintenance, m->mnuOtherServices})
            mi->SetEnabled(true);
        // The marks are kept in the file: one that can only be read keeps those it has.
        if (!gDatabase().IsReadOnly()) {
            SetWorkTableAttributes();
            ui::DoEvents();
            ShowUserTables();
            ui::DoEvents();
        }
        TouchDatabase();
    } else {
        m->mnuOpen->SetEnabled(true);
        m->mnuRepair->SetEnabled(true);
        for (ui::MenuItem* mi : {m->mnuView, m->mnuData, m->mnuTaxForm, m->mnuReports, m->mnuPrint, m->mnuEfile,
                                 m->mnuHelp, m->mnuMaintenance, m->mnuOtherServices})
            mi->SetEnabled(false);
    }
}

void SetWorkTableAttributes()
{
    static const struct {
        const char* table;
        int attributes;
    } kWorkTables[] = {
        {"ErrorCount", 2}, {"Paste Errors", 2}, {"TxtStateID", 2}, {"TxtPayer", 2}, {"TxtPayee", 2},
        {"TempStateID", 2}, {"Print1095B", 0}, {"Print1095C", 0}, {"TempInfo", 0}, {"Temp1094B", 0},
        {"Temp1094C", 0}, {"TempPrint1094B", 0}, {"TempPrint1094C", 0}, {"TempPayerType", 2}, {"TempPayerErr", 2},
        {"TempPayer", 0}, {"TempPayeeErr", 0}, {"TempPayee", 2}, {"PayerType", 2}, {"PayeeCntErr", 0},
        {"OtherStateID", 2}, {"OtherPayer", 2}, {"OtherPayee", 2}, {"ExportPayer", 2}, {"ExportPayee", 2},
        {"v2014Company", 0}, {"v2014Person", 0}, {"v2014ControlID", 0}, {"v2014StateID", 0},
        {"v2014FormAlign", 0}, {"v2014Recipient", 0}, {"v2014EfileAccount", 0}, {"PriorVersionLocation", 0},
    };
    // The open connection serves: the engine keeps the marks with the file.
    db::Database* h = gDatabase().GetDBHandle();
    if (!h)
        throw db::Error(db::errInvalidOperation, QStringLiteral("The database is not open."));
    for (const auto& t : kWorkTables)
        h->SetTableAttributes(QString::fromLatin1(t.table), t.attributes);
}

void ShowUserTables()
{
    db::Database* h = gDatabase().GetDBHandle();
    if (!h)
        throw db::Error(db::errInvalidOperation, QStringLiteral("The database is not open."));
    for (const char* t : {"y151095B", "y151095C", "LogFile"})
        h->SetTableAttributes(QString::fromLatin1(t), 0);
}

void TouchDatabase()
{
    // Opening and closing a second connection by the file's name proves the file can be reached.
    if (!QFileInfo(gDatabase().GetDBName()).isReadable())
        throw db::Error(db::errFileNotFound, gDatabase().GetDBName());
}
