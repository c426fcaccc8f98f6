#include "efile/OpenTaxEfile.h"
#include "efile/frmTaxEfile.h"
#include "data/DBObj.h"

void ShowTaxEfile(const QString& userId)
{
    // Nothing is sent that could not be marked e-filed.
    if (!gDatabase().CanChange())
        return;
    frmTaxEfile* screen = frmTaxEfileForm();
    screen->txtUserID->SetText(userId);
    screen->Show();
}
