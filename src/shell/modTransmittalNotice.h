// The way back from the print screen's authoritative-transmittal notice to the company's 1094-C
// ("Update Form"): the steps that belong to the main window, the data list and the 1094-C screen.
#pragma once
#include <QString>

// The index kept in the main window's txtCompIndex as a whole number; empty or other text reads
// as -1 (no company).
long long CompanyIndexValue(const QString& text);

// Status panel "1095C", the data list with the company of pnlDataList chosen, the company's 1094-C
// loaded and its recipients listed, lblForm "1094C".
void Open1094CFromNotice();

// Installs it as the notice's entry.
void InstallTransmittalNoticeSteps();
