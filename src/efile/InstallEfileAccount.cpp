/*
 * Each entry receives a lambda that calls its screen function only when the entry is used, so
 * installing opens nothing.
 */
#include "efile/InstallEfileAccount.h"
#include "efile/frmEfileAccount.h"
#include "efile/frmEfileLogIn.h"
#include "efile/frmEfileMsg.h"
#include "app/Screens.h"

void InstallEfileAccountScreens()
{
    entryScreens().showEfileAccount = [] { ShowEfileAccount(); };
    entryScreens().offerEfile = [] { return OfferEfile(); };
    entryScreens().showEfileLogIn = [] { ShowEfileLogIn(); };
}
