/*
 * Carries out menu commands that mostly share one shape: close the windows in the way, set the
 * globals the next screen depends on, then open that screen through a hook in entryScreens().
 * Nothing is returned to the menu, so what one entry tells a screen travels in those globals or in
 * a hook's argument, and has to be set before the hook runs. The E-File log-in entries share one
 * helper, and some entries run inside a wrapper that logs a failure instead of passing it on.
 */
#include "shell/modUtilityEntries.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmArchive.h"
#include "shell/frmMain.h"
#include "shell/frmOpen.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "platform/os/Settings.h"
#include "platform/os/Shell.h"
#include "platform/report/Printers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"

namespace {

frmMain* MainWindow() { return frmMainForm(); }

void Call(const std::function<void()>& f)
{
    // Calling an empty std::function throws std::bad_function_call, so a hook that nobody
    // installed is skipped here.
    if (f)
        f();
}


void ShowEfileGuide(int tab)
{
    if (entryScreens().showEfileGuide)
        entryScreens().showEfileGuide(tab);
}

// The three log-in entries that open the partner site after the log-in; flag is the one of the
// task that follows. The check-status entry puts the guide on its first tab before the pause.
void EfileLogInFor(short& flag, int guideTab)
{
    MainWindow()->CloseAllButThree();
    ShowEfileGuide(guideTab);
    ui::DoEvents();
    CheckEfilePasswordStrength();
    // Both flags are set before the log-in opens, so the task that follows is already known when
    // it appears. mnuElectronicFiling_Click sets gLoginForEfile to -1 instead.
    gLoginForEfile = 0;
    flag = -1;
    Call(entryScreens().showEfileLogIn);
}

// Runs an entry that stops silently at its first failure; what it closed or showed stays so.
void Quietly(const std::function<void()>& steps)
{
    // The steps after a throw are skipped and the failure goes to the log. An exception not
    // derived from std::exception still reaches the caller.
    try {
        steps();
    } catch (const std::exception& e) {
        LogSkippedFailure(QStringLiteral("Quietly"), e);
    }
}

// Turns a database null into the empty text, so that the prior-year import treats a null software
// name and an empty one alike.
QString AsText(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

// Companies && Employees, FTE

void mnuMasterFiles_Click()
{
    // Cleared because mnuImportCurrentYear_Click leaves it at -1.
    gOutsideMasterPayers = 0;
    Call(entryScreens().showMasterPayers);
    SetTutorialTab(1);
}

void mnuPayeeErr_Click() { Call(entryScreens().showPayeesErr); }

void mnuFTE_Click() { Call(entryScreens().showFTE); }

// E-File

void mnuEfileAccount_Click()
{
    Quietly([] {
        MainWindow()->CloseAllButThree();
        ShowEfileGuide(0);
        ui::DoEvents();
        // The table is made on first use, before the account screen opens. If making it throws,
        // the guide stays up and the account screen does not open.
        if (!gDatabase().TableExists(QStringLiteral("EfileAccount")))
            gDatabase().CreateEfileAccount();
        ui::DoEvents();
        Call(entryScreens().showEfileAccount);
    });
}

// Not wrapped in Quietly, unlike the other log-in entries, so a failure here reaches the caller.
// It also closes the child forms first, which EfileLogInFor does not.
void mnuElectronicFiling_Click()
{
    MainWindow()->CloseChildForms();
    MainWindow()->CloseAllButThree();
    ShowEfileGuide(0);
    ui::DoEvents();
    CheckEfilePasswordStrength();
    gLoginForEfile = -1;
    Call(entryScreens().showEfileLogIn);
}

void mnuEfileProgress_Click()
{
    Quietly([] { EfileLogInFor(gLoginForProgress, -1); });
}

void mnuEfileSettings_Click()
{
    Quietly([] { EfileLogInFor(gLoginForSettings, -1); });
}

void mnuEfileSite_Click()
{
    Quietly([] { EfileLogInFor(gLoginForStatus, 0); });
}

void mnuBenefit_Click()
{
    MainWindow()->CloseAllButThree();
    Call(entryScreens().closeTutorial);
    ui::DoEvents();
    Call(entryScreens().showEfileBenefits);
}

// Reports

void mnuReports_Click()
{
    MainWindow()->CloseDataListOnly();
    Call(entryScreens().showPrintCriteria);
    SetTutorialTab(0);
}

// Utilities: database care

void mnuBak_Click()
{
    // Only OK starts the backup; Cancel ends the entry with nothing done.
    if (ui::MsgBox(QStringLiteral("Please close ALL forms before ") + QStringLiteral("the database can be backed up."),
                   ui::vbOKCancel + ui::vbCritical, QStringLiteral("Backup Database"))
        == ui::vbOK)
        BackupDatabase();
}

void mnuRestore_Click() { frmArchiveForm()->Show(); }

void mnuBakRes_Click()
{
    frmArchiveForm()->Show();
    SetTutorialTab(0);
}

void mnuOpen_Click()
{
    frmMain* m = MainWindow();
    gEmptyText = QString();
    gQuote = QStringLiteral("'");
    // -1 is the index that stands for no company, so a choice made in the database used before
    // does not carry over.
    m->txtCompIndex->SetText(QStringLiteral("-1"));
    m->SetWindowState(ui::vbMaximized);
    SetDatabaseUiState(-2);
    gAppHelpFile = AppPath() + QString::fromLatin1(kHelpFile);
    // When the program's own database does not open, the user gets the open dialog. The mode is
    // set before the form is fetched, since mnuRepair_Click uses the same form with mode 2.
    if (!OpenProgramDatabase(AppPath() + QString::fromLatin1(kDatabaseFile))) {
        gOpenDialogMode = 1;
        frmOpenForm()->Show();
    }
    // This and the caption follow whether or not the database opened.
    ForgetTaxFormPrinter();
    m->SetCaption(QString::fromLatin1(kProductTitle));
}

void mnuRepair_Click()
{
    gOpenDialogMode = 2;
    frmOpenForm()->Show();
}

// Utilities: import, printers, update

void mnuImportLastYear_Click()
{
    // Refused before any notice about last year's program.
    if (!gDatabase().CanChange())
        return;
    Quietly([] {
        MainWindow()->CloseChildForms();
        MainWindow()->CloseAllButThree();
        QString software, directory, status;
        RecordsetPtr rs;
        // A failed query and an empty table both leave the three texts empty, which leads to the
        // settings lookup below. Only the first row counts, and the snapshot is closed only if it
        // was opened.
        if (gDatabase().OpenSnap(rs, QStringLiteral("SELECT SoftwareName, DirectoryName, Status FROM PriorVersionLocation;"))) {
            if (!rs->Eof()) {
                software = AsText(rs->Fields(0).value());
                directory = AsText(rs->Fields(1).value());
                status = AsText(rs->Fields(2).value());
            }
            gDatabase().CloseSnap(rs);
        }
        PriorYearImportSetup setup;
        if (software == QLatin1String("NoName")) {
            const QString notFound = QStringLiteral("No prior year tax software found.") + QStringLiteral("\r\n");
            ui::MsgBox(notFound, ui::vbCritical, QStringLiteral("Import Prior Year Data"));
            setup.hint = notFound + QStringLiteral("Click Browse to locate the data file (W2014.mdb) you want to import.");
        } else if (software.isEmpty()) {
            // With no recorded program, the data path from the prior-year program's settings is
            // used and Browse is hidden. Without that path too, the import screen opens with the
            // setup's defaults.
            const QString path = os::GetSetting(QString::fromLatin1(kPriorYearApp), QStringLiteral("Settings"), QStringLiteral("dataPath"));
            if (!path.isEmpty()) {
                setup.path = path;
                setup.hideBrowse = true;
            }
        } else if (status == QLatin1String("Imported") || status == QLatin1String("Not Now")) {
            setup.path = directory;
        } else {
            // A named program with any other status, an empty one included, opens nothing, though
            // the windows are already closed by now.
            return;
        }
        if (entryScreens().showPriorYearImport)
            entryScreens().showPriorYearImport(setup);
    });
}

void mnuImportCurrentYear_Click()
{
    MainWindow()->CloseAllButFive();
    // Both flags go up before the preparation screen opens, so that they hold from its first step.
    gOutsideMasterPayers = -1;
    gOutsideDataList = -1;
    SetTutorialTab(0);
    Call(entryScreens().showDataImportPrep);
}

void mnuTestData_Click() { Call(entryScreens().importTestData); }

void mnuTaxPrinter_Click()
{
    MainWindow()->CloseChildForms();
    // Lets the events of the closing forms run before the printer set-up opens.
    ui::DoEvents();
    Call(entryScreens().showTaxPrinter);
    SetTutorialTab(0);
}

void mnuPrinter_Click()
{
    // The printers as the printing system lists them, asked off the screen's thread; a cancelled
    // choice ends the entry without a message.
    report::ChoosePrinter(QString(), QStringLiteral("General Printer Setup"));
}

void mnuUpdate_Click()
{
    MainWindow()->CloseChildForms();
    // The client runs on its own; the program does not wait for it.
    os::shell().Start(AppPath() + QString::fromLatin1(kUpdateClient), os::SplitParameters(QStringLiteral(" /show")),
                      QStringLiteral("/"));
}

// Help

void mnuCont_Click() { ShowHelpTopic(QStringLiteral("TOC.htm")); }

void mnuTutorial_Click()
{
    // Reset before the tutorial opens, so an earlier closing no longer counts.
    gTutorialClosed = 0;
    Call(entryScreens().showTutorial);
    Call(entryScreens().showQuickHelp);
}

void mnuVideo_Click() { os::shell().Open(QString::fromLatin1(kHowToVideoUrl)); }

void mnuInstructions_Click()
{
    MainWindow()->CloseDataListOnly();
    Call(entryScreens().showInstructions);
    SetTutorialTab(0);
}

void mnuDeadlines_Click() { Call(entryScreens().showDeadlines); }

void mnuRequest_Click() { os::shell().Open(AppPath() + QStringLiteral("Forms1/f8809.pdf")); }

void mnuAboutACA_Click()
{
    Call(entryScreens().showAbout);
    SetTutorialTab(0);
}
