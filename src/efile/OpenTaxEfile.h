// How the log-in hands over to the "E-file My Forms" screen: the screen is shown for the account
// whose user id the log-in confirmed (txtUserID of the screen).
#pragma once
#include <QString>

void ShowTaxEfile(const QString& userId);
