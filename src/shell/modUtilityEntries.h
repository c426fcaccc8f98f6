// The menu entries of the main window that do not open a tax-form screen: the company hub, the
// import error list and the FTE calculator, the E-File entries, the database care, import,
// printer and update entries of Utilities, and the Help entries. The main window's handler of
// each entry calls the function of the same name.
//
// The screens these entries open belong to other parts of the program. Each is reached through
// one hook of EntryScreens, which the part that owns the screen installs; until it is installed
// the entry does its own steps (closing windows, flags, tables, messages) and opens nothing.
#pragma once
#include "app/Screens.h"
#include <QString>

// The web page of the how-to video.
inline constexpr const char* kHowToVideoUrl = "https://www.quorvane.com/support/filarion-2015/how-to-video";
// The prior-year program's settings application.
inline constexpr const char* kPriorYearApp = "2014 Filarion by Quorvane";


// Companies && Employees, FTE
void mnuMasterFiles_Click();      // "Manage Companies && Employees"
void mnuPayeeErr_Click();         // "View Import Error List"
void mnuFTE_Click();              // "FTE Calculator"

// E-File
void mnuEfileAccount_Click();     // "Create an E-file Account"
void mnuElectronicFiling_Click(); // "E-file My Forms"
void mnuEfileProgress_Click();    // "Submit Forms In Progress"
void mnuEfileSite_Click();        // "Check Status of E-filed Forms"
void mnuEfileSettings_Click();    // "E-file Account Settings"
void mnuBenefit_Click();          // "Benefits of E-file"

// Reports
void mnuReports_Click();          // "Reports"

// Utilities: database care
void mnuBak_Click();              // "Backup Data" (hidden)
void mnuRestore_Click();          // "Restore Data" (hidden)
void mnuBakRes_Click();           // "Backup/Restore Database"
void mnuOpen_Click();             // "Open Database" (hidden)
void mnuRepair_Click();           // "Repair Database" (hidden)
// "Compact Database" is the main window's own mnuCompact_Click.

// Utilities: import, printers, update
void mnuImportLastYear_Click();   // "Import Prior Year Company && Employee Data"
void mnuImportCurrentYear_Click();// "Import Current Year ACA Forms"
void mnuTestData_Click();         // "Import &Test Data" (hidden)
void mnuTaxPrinter_Click();       // tax-form printer set-up
void mnuPrinter_Click();          // "General Printer Setup" (hidden)
void mnuUpdate_Click();           // "Check For Updates"

// Help
void mnuCont_Click();             // "Filarion User Guide"
void mnuTutorial_Click();         // "On-Screen Instructions"
void mnuVideo_Click();            // "How-To Video"
void mnuInstructions_Click();     // "IRS Form Instructions"
void mnuDeadlines_Click();        // "Important Filing Deadlines"
void mnuRequest_Click();          // "Request for Extension" (hidden)
void mnuAboutACA_Click();         // "About This Program"
