/*
 * Holds the run-wide globals and the small steps that depend on them. A show-once switch is read
 * as text from the database, and the tutorial opens only when that text is exactly "-1" and its
 * entry is installed.
 */
#include "app/RunState.h"
#include "app/Screens.h"
#include "data/DBObj.h"
#include "data/Services.h"

QString gEmptyText;
QString gQuote;
short gMainWidthAtLoad = 0;
short gOutsideMasterPayers = 0;
short gOutsideDataList = 0;
short gTutorialClosed = 0;
short gLoginForEfile = 0;
short gLoginForProgress = 0;
short gLoginForStatus = 0;
short gLoginForSettings = 0;
short gCompanyPicked = 0;
short gPrintScreenOpen = 0;
short gBackupDone = 0;
QString gSelectedCompany;
QString gSelectedForm;
int gTimerTicks = 0;
short gBlinkPhase = 0;

QString ReadLogFileSwitch(const QString& column)
{
    try {
        db::Database* h = gDatabase().GetDBHandle();
        if (!h)
            return QString();
        auto rs = h->OpenRecordset(QStringLiteral("SELECT %1 FROM LogFile;").arg(column), db::dbOpenSnapshot);
        if (rs->Eof())
            return QString();
        return QString() + rs->Fields(0).toString();
    } catch (const db::Error&) {
        return QString();   // the switch is not there: the notice it guards is not shown
    }
}

void ShowTutorialIfEnabled()
{
    // A missing database, row or column gives the empty text, which is not "-1", so a failed read
    // leaves the tutorial closed.
    if (ReadLogFileSwitch(QStringLiteral("Tutorials")) != QLatin1String("-1"))
        return;
    // The tutorial window belongs to the help screens; until they install it nothing opens.
    if (entryScreens().showTutorial) {
        entryScreens().showTutorial();
        // SetTutorialTab moves the tutorial only while this is 0.
        gTutorialClosed = 0;
    }
}

std::function<void()>& EndProgramHook()
{
    // Built on the first call, so the hook can be set even while other globals are still being
    // constructed.
    static std::function<void()> hook;
    return hook;
}

void SetEndProgramHook(std::function<void()> hook) { EndProgramHook() = std::move(hook); }
