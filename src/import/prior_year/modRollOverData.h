// Last year's data brought forward: the offer at the first activation of the main window (and after
// the prior-year import screen closes), which opens the prior-year import screen or shows the
// tutorial depending on what was found and decided before (table PriorVersionLocation), and the
// import of a testing database.
#pragma once
#include <QString>

// The prior-year database password and the alias under which a linked file is attached.
inline constexpr const char* kPriorYearPassword = "mzq7306";

void OfferPriorYearRollOver();
// Records that no prior-year data was found or chosen ("NoName" / "Not Found").
void CreatePriorVersionRow();
// Asks before replacing existing data, closes the working windows and shows "Import Testing Data".
void ImportTestData();

// Installs the prior-year menu's and the test-data menu's openers (called by the main window).
void InstallPriorYearScreens();
