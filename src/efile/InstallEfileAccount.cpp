#include "efile/InstallEfileAccount.h"
#include "efile/frmEfileAccount.h"
#include "app/Screens.h"

void InstallEfileAccountScreens()
{
    entryScreens().showEfileAccount = [] { ShowEfileAccount(); };
}
