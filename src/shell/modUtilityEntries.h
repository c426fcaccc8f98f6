// The menu entries of the main window that do not open a tax-form screen: the company hub, the
// import error list and the FTE calculator, the E-File entries, the database care, import,
// printer and update entries of Utilities, and the Help entries. The main window's handler of
// each entry calls the function of the same name.
//
// The screens these entries open belong to other parts of the program. Each is reached through
// one hook of EntryScreens, which the part that owns the screen installs; until it is installed
// the entry does its own steps (closing windows, flags, tables, messages) and opens nothing.
#pragma once
#include <QString>
#include <functional>

// What the prior-year import screen is given before it is shown.
struct PriorYearImportSetup {
    QString hint;        // text for lblDatabase (empty: the screen's own)
    QString path;        // text for txtPath (empty: left as it is)
    bool hideBrowse = false; // cmdBrowse hidden because the path is known
};

struct EntryScreens {
    std::function<void()> showMasterPayers;    // frmMasterPayers, modeless
    std::function<void()> showPayeesErr;       // frmPayeesErr, modeless
    std::function<void()> showFTE;             // frmFTE, modeless
    std::function<void()> showDeadlines;       // frmACAdeadlines, modeless
    std::function<void()> showAbout;           // frmAbout, modeless
    std::function<void()> showInstructions;    // frmInstructions, modeless
    std::function<void()> showPrintCriteria;   // frmPrintCriteria, modeless
    std::function<void()> showTutorial;        // frmTutorial, modeless
    std::function<void(int tab)> setTutorialTab; // frmTutorial's tabTutorial
    std::function<void()> showQuickHelp;       // frmQuickHelp, modeless
    std::function<void(int tab)> showEfileGuide; // frmEfileGuide, modeless; tab < 0 keeps its tab
    std::function<void()> showEfileAccount;    // frmEfileAccount, modal
    std::function<void()> showEfileLogIn;      // frmEfileLogIn, modal
    // frmRollOverMsg as the e-file benefits notice: caption "Benefits of E-file", picTestPrint
    // hidden, picEfileMsg shown at left 30, the window at top 700 and left 5000, shown.
    std::function<void()> showEfileBenefits;
    std::function<void()> showTaxPrinter;      // frmTaxPrinter, modal
    std::function<void()> showDataImportPrep;  // frmDataImportPrep, modal
    std::function<void(const PriorYearImportSetup&)> showPriorYearImport; // frmImport, modal
    std::function<void()> importTestData;      // ImportTestData
    // Shows a topic of the program's help ("TOC.htm", "Backup_Restore.htm") in the help window.
    std::function<void(const QString& topic)> showHelpTopic;
};

// The hooks in use (all empty at start).
EntryScreens& entryScreens();

// The web page of the how-to video.
inline constexpr const char* kHowToVideoUrl = "https://www.quorvane.com/support/filarion-2015/how-to-video";
// The prior-year program's settings application.
inline constexpr const char* kPriorYearApp = "2014 Filarion by Quorvane";

// Shows a help topic through the hook.
void ShowHelpTopic(const QString& topic);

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
