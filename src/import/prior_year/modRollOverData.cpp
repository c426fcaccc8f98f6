/*
 * Decides at run time whether last year's data is offered, and prepares the screen for loading
 * test data. OfferPriorYearRollOver reads PriorVersionLocation and either opens the import screen,
 * shows the tutorial or does nothing; when no earlier data is found it writes 'NoName' there,
 * which ends the offer for later calls. InstallPriorYearScreens puts the menu openers into
 * entryScreens(), so it has to run before those menus are used. The copying itself is left to the
 * two import forms.
 */
#include "import/prior_year/modRollOverData.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "app/WentOut.h"
#include "data/DBObj.h"
#include "employees/frmDataList.h"
#include "import/prior_year/frmImport.h"
#include "import/prior_year/frmImportDemo.h"
#include "platform/os/Settings.h"
#include "platform/ui/Ui.h"

namespace {

// Sets the path even when it is empty, so text left in the shared form from an earlier showing is
// cleared.
void ShowPriorYearScreen(const QString& path, bool browseVisible)
{
    frmImport* screen = frmImportForm();
    screen->txtPath->SetText(path);
    screen->cmdBrowse->SetVisible(browseVisible);
    ui::dialogs().ShowModal(*screen);
}

} // namespace

void InstallPriorYearScreens()
{
    // The roll-over stores last year's data: a database that can only be read refuses it before
    // anything is linked or copied.
    entryScreens().showPriorYearImport = [](const PriorYearImportSetup& setup) {
        if (!gDatabase().CanChange())
            return;
        // Unlike ShowPriorYearScreen, an empty hint or path here leaves the form's present caption
        // or text as it is.
        frmImport* screen = frmImportForm();
        if (!setup.hint.isEmpty())
            screen->lblDatabase->SetCaption(setup.hint);
        if (!setup.path.isEmpty())
            screen->txtPath->SetText(setup.path);
        screen->cmdBrowse->SetVisible(!setup.hideBrowse);
        ui::dialogs().ShowModal(*screen);
    };
    entryScreens().importTestData = [] { ImportTestData(); };
}

// Inserts without looking for an existing row, so the caller must first know that the table is
// empty.
void CreatePriorVersionRow()
{
    gDatabase().Execute(QStringLiteral("INSERT INTO PriorVersionLocation (SoftwareName, DirectoryName, Status) VALUES ('NoName', ' ', 'Not Found');"),
                        QStringLiteral("Create PriorVersionLocation"));
    ui::DoEvents();
}

void OfferPriorYearRollOver()
{
    QString name, folder, status;
    bool hasRow = false;
    if (db::Database* db = gDatabase().GetDBHandle()) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT SoftwareName, DirectoryName, Status FROM PriorVersionLocation"), db::dbOpenSnapshot);
        if (!rs->Eof()) {
            hasRow = true;
            // Trimming turns the single blank stored as DirectoryName into an empty path; status
            // stays untrimmed and is trimmed only for the blank test below.
            name = rs->Fields(0).toString().trimmed();
            folder = rs->Fields(1).toString().trimmed();
            status = rs->Fields(2).toString();
        }
    }
    // The local name stays empty after the insert, so a first run goes on into the empty-name
    // branch below.
    if (!hasRow) {
        CreatePriorVersionRow();
        ShowTutorialIfEnabled();
    }
    ui::DoEvents();
    if (name == QLatin1String("NoName")) {
        ShowTutorialIfEnabled();
        return;
    }
    // The first setting found wins. With neither set, the row becomes 'NoName', and the next call
    // returns at the test above.
    if (name.isEmpty()) {
        const QString tessivo = os::GetSetting(QStringLiteral("Tessivo for 2014"), QStringLiteral("Settings"), QStringLiteral("dataPath"));
        const QString kwv = os::GetSetting(QStringLiteral("KWV for 2014"), QStringLiteral("Settings"), QStringLiteral("dataPath"));
        if (!tessivo.isEmpty())
            ShowPriorYearScreen(tessivo, false);
        else if (!kwv.isEmpty())
            ShowPriorYearScreen(kwv, false);
        else
            gDatabase().Execute(QStringLiteral("UPDATE PriorVersionLocation SET SoftwareName = 'NoName', DirectoryName = ' ', Status = ' ';"),
                                QStringLiteral("Delete Blank record"));
        ui::DoEvents();
        return;
    }
    // A blank status offers the stored folder, and 'Multiple' leaves the choice to the user. Any
    // other text, such as 'Not Found' beside a real name, opens nothing.
    if (status == QLatin1String("Imported") || status == QLatin1String("Not Now"))
        ShowTutorialIfEnabled();
    else if (status == QLatin1String("Multiple"))
        ShowPriorYearScreen(QString(), true);
    else if (status.trimmed().isEmpty())
        ShowPriorYearScreen(folder, true);
    ui::DoEvents();
}

void ImportTestData()
{
    db::Database* db = gDatabase().GetDBHandle();
    if (!db || !gDatabase().CanChange())
        return;
    const long long companies = db->Scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toLongLong();
    if (companies > 0) {
        // Forms that were printed or e-filed are named; Enter keeps the data (Cancel is the default).
        QString question = QStringLiteral("You have data already entered in this version.") + QStringLiteral("\r\n")
                           + QStringLiteral("All data will be deleted if you choose to import test data.");
        const QString wentOut = app::WentOutSentence(app::Count1095FormsOut(QStringLiteral("1"), {}), QStringLiteral("the stored"));
        if (!wentOut.isEmpty())
            question += QStringLiteral("\r\n") + wentOut;
        // Leaving here keeps both the data and the open windows, since nothing has been unloaded
        // yet.
        if (ui::MsgBox(question, ui::vbExclamation + ui::vbOKCancel + ui::vbDefaultButton2, QStringLiteral("Test Data Import")) != ui::vbOK)
            return;
    } else {
        frmImportDemoForm()->Show();
    }
    static const QStringList keep{QStringLiteral("frmImportDemo"), QStringLiteral("frmTutorial"), QStringLiteral("frmBackground"),
                                  QStringLiteral("frmQuickHelp"), QStringLiteral("frmMain")};
    for (ui::Form* f : ui::Forms::All()) {
        if (f->IsMdiMain() || keep.contains(f->Name()))
            continue;
        f->Unload();
    }
    if (frmDataList* list = ui::Forms::Find<frmDataList>())
        list->Unload();
    gOutsideMasterPayers = -1;
    gOutsideDataList = -1;
    // No rows have been deleted up to this point; replacing them is this form's work.
    frmImportDemoForm()->Show();
}
