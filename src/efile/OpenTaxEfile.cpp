#include "efile/OpenTaxEfile.h"

// Until the e-file screen is built the hand-over shows nothing.
void ShowTaxEfile(const QString& userId)
{
    (void)userId;
}
