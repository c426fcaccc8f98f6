/*
 * Fills the shared table of entry screens with the calls that open, move and close the help
 * windows, so that other screens reach them through the table alone. It must run before a caller
 * uses these entries; running it again only assigns the same calls. No call keeps a form pointer:
 * each looks its window up when it is made.
 */
#include "help/InstallHelpScreens.h"
#include "help/HTMLHelp.h"
#include "help/frmACAdeadlines.h"
#include "help/frmACAmsg.h"
#include "help/frmAbout.h"
#include "help/frmCodeDescription.h"
#include "help/frmFTE.h"
#include "help/frmInstructions.h"
#include "help/frmQuickHelp.h"
#include "help/frmRollOverMsg.h"
#include "help/frmTutorial.h"
#include "data/Services.h"
#include "app/RunState.h"
#include "app/Screens.h"

void InstallHelpScreens()
{
    EntryScreens& e = entryScreens();
    e.showHelpTopic = [](const QString& topic) { ShowHelpTopicOf(topic); };
    e.showTutorial = [] { frmTutorialForm()->Show(); };
    // Setting the tab loads the tutorial when it is not open, as the screens expect.
    e.setTutorialTab = [](int tab) { frmTutorialForm()->tabTutorial->SetTab(tab); };
    // Find is used instead of frmTutorialForm so that a tutorial that is not open is left alone
    // rather than created just to be unloaded.
    e.closeTutorial = [] {
        if (frmTutorial* t = ui::Forms::Find<frmTutorial>())
            t->Unload();
    };
    e.showQuickHelp = [] {
        frmQuickHelp* f = frmQuickHelpForm();
        f->Show();
        FitInMainWindow(*f);
    };
    e.showAbout = [] { frmAboutForm()->Show(); };
    e.showInstructions = [] { frmInstructionsForm()->Show(); };
    e.showDeadlines = [] { frmACAdeadlinesForm()->Show(); };
    e.showFTE = [] { frmFTEForm()->Show(); };
    e.showEfileBenefits = [] { ShowEfileBenefitsNotice(); };
    e.showTestPrintHowTo = [](int left) { ShowTestPrintNotice(left); };
    e.placeTestPrintHowTo = [](int left, int top) {
        if (frmRollOverMsg* f = ui::Forms::Find<frmRollOverMsg>()) {
            // Move comes first because the position asked for may reach outside the main window;
            // fitting before it would be undone.
            f->Move(left, top);
            FitInMainWindow(*f);
        }
    };
    e.closeTestPrintHowTo = [] {
        if (frmRollOverMsg* f = ui::Forms::Find<frmRollOverMsg>())
            f->Unload();
    };
    e.showAuthoritativeTransmittal = [] { ShowAuthoritativeInfo(); };
    // The one entry whose answer goes back to the caller.
    e.confirmAuthoritativePrint = [] { return ConfirmAuthoritativePrint(); };
    e.showCodeDescriptions = [](int line, int screenWidth) { ShowCodeDescriptions(line, screenWidth); };
    e.closeCodeDescriptions = [] {
        if (frmCodeDescription* f = ui::Forms::Find<frmCodeDescription>())
            f->Unload();
    };
}
