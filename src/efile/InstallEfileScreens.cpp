/*
 * Fills three entries with lambdas, so no window opens until one is called; the notice is then
 * shown modally.
 */
#include "efile/InstallEfileScreens.h"
#include "efile/frmEfile1094cNotice.h"
#include "efile/frmEfileGuide.h"
#include "app/Screens.h"

void InstallEfileScreens()
{
    entryScreens().showEfileGuide = [](int tab) { ShowEfileGuide(tab); };
    entryScreens().closeEfileGuide = [] { CloseEfileGuide(); };
    entryScreens().showEfile1094cNotice = [] { frmEfile1094cNoticeForm()->Show(ui::vbModal); };
}
