// Where dialogs open on a 1280×720 desktop: inside the area where the main window shows its screens,
// never over its title and menus; one that no code places opens centred on the main window.
#include "ShellTest.h"
#include "app/Screens.h"
#include "import/FrmImportTextFile.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/frmMain.h"
#include "support/Drivers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include <QMainWindow>
#include <QMdiArea>

using namespace shell_test;

namespace {

class DialogPlacement : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([] {});
        gBackupDone = -1;
    }
    void TearDown() override
    {
        dialogs.SetLenient(true);
        ShellTest::TearDown();
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
        gBackupDone = 0;
    }
    // The main window as a user meets it, maximised on a 1280×720 desktop under a title bar.
    frmMain* Start()
    {
        OpenDatabase();
        Sql("UPDATE LogFile SET Tutorials = '0'");
        gDatabase().CloseDB();
        dialogs.SetLenient(true); // the start's own notices are not under test here
        frmMain* m = frmMainForm();
        m->Show();
        testing_support::Settle();
        m->SetWindowState(ui::vbNormal);
        m->MainWindow()->setGeometry(0, 19, 1280, 701);
        testing_support::Settle();
        dialogs.SetLenient(false);
        return m;
    }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
};

TEST_F(DialogPlacement, TheTransmittalNoteAndTheTextImportWizardOpenInsideTheMainWindow)
{
    frmMain* m = Start();
    QWidget* viewport = m->MdiArea()->viewport();
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    ASSERT_GT(area.top(), 19) << "the area lies below the main window's title and menus";

    struct Case {
        const char* name;
        std::function<void()> open;
        bool centred; // false: the screen places itself (the wizard centres itself by its own rule)
    };
    const std::vector<Case> cases = {
        {"frmACAmsg", [] { RunEntry(entryScreens().showAuthoritativeTransmittal); }, true},
        {"FrmImportTextFile", [] { ui::dialogs().ShowModal(*FrmImportTextFileForm()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QRect shown;
        dialogs.ExpectModal(c.name, [&](ui::Form& f) { shown = testing_support::KitAccess::Window(f)->frameGeometry(); });
        dialogs.SetLenient(true); // what the dialogs say besides is not under test here
        c.open();
        testing_support::Settle();
        dialogs.SetLenient(false);
        dialogs.VerifyAndClear();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
        if (!c.centred)
            continue;
        // The frame the window system draws may differ from the original's by a few pixels.
        EXPECT_LE((shown.center() - area.center()).manhattanLength(), 16)
            << "centred: " << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " centre " << shown.center().x() << "," << shown.center().y() << " not " << area.center().x() << ","
            << area.center().y();
    }
}

} // namespace
