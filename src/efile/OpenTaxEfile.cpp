#include "efile/OpenTaxEfile.h"
#include "efile/frmTaxEfile.h"

void ShowTaxEfile(const QString& userId)
{
    frmTaxEfile* screen = frmTaxEfileForm();
    screen->txtUserID->SetText(userId);
    screen->Show();
}
