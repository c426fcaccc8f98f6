/*
 * Holds one pointer to the main window, set by its constructor, through which free functions reach
 * its captions, mouse pointer and menus, testing for null first.
 */
#include "app/MainWindowParts.h"
#include "platform/ui/Containers.h"
#include "platform/ui/Form.h"

namespace app {

namespace {
MainWindowParts* gMain = nullptr;
}

MainWindowParts::MainWindowParts() { gMain = this; }

MainWindowParts::~MainWindowParts()
{
    // Only the registered window clears the pointer, so an older one destroyed late leaves its
    // successor registered.
    if (gMain == this)
        gMain = nullptr;
}

MainWindowParts* MainWindow() { return gMain; }

void SetStatus(const QString& text)
{
    if (gMain && gMain->pnlStatus)
        gMain->pnlStatus->SetCaption(text);
}

void SetPayerPanel(const QString& text)
{
    if (gMain && gMain->pnlPayer)
        gMain->pnlPayer->SetCaption(text);
}

void SetMainPointer(int pointer)
{
    if (gMain)
        gMain->Window().SetMousePointer(pointer);
}

void SwitchEfileMenusToAccount()
{
    if (gMain)
        gMain->SwitchEfileMenusToAccount();
}

void EnablePartnerSiteMenus()
{
    if (gMain)
        gMain->EnablePartnerSiteMenus();
}

} // namespace app
