// The screens of the upper layers as the lower ones reach them. A screen library cannot link the
// screens above it (the shell, the help, e-file, import and print screens), so each such screen is
// reached through one typed entry here, which its owner installs at start. An entry not installed
// does nothing: the caller goes on with its own steps.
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
    std::function<void()> showTaxPrint;        // frmTaxPrint, modeless (the tax-form screens' Print)
    std::function<void()> showTutorial;        // frmTutorial, modeless
    std::function<void(int tab)> setTutorialTab; // frmTutorial's tabTutorial
    std::function<void()> closeTutorial;        // unloads frmTutorial when it is loaded
    std::function<void()> showQuickHelp;       // frmQuickHelp, modeless
    std::function<void(int tab)> showEfileGuide; // frmEfileGuide, modeless; tab < 0 keeps its tab
    std::function<void()> closeEfileGuide;      // unloads frmEfileGuide when it is loaded
    std::function<void()> showEfileAccount;    // frmEfileAccount, modal
    std::function<void()> showEfileLogIn;      // frmEfileLogIn, modal
    // frmRollOverMsg as the e-file benefits notice: caption "Benefits of E-file", picTestPrint
    // hidden, picEfileMsg shown at left 30, the window at top 700 and left 5000, shown.
    std::function<void()> showEfileBenefits;
    std::function<void()> showTaxPrinter;      // frmTaxPrinter, modal
    std::function<void()> showDataImportPrep;  // frmDataImportPrep, modal
    std::function<void(const PriorYearImportSetup&)> showPriorYearImport; // frmImport, modal
    std::function<void()> importTestData;      // ImportTestData
    // The check of the stored e-file password's strength, with its notice (the shell's).
    std::function<void()> checkEfilePasswordStrength;
    // Shows a topic of the program's help ("TOC.htm", "Backup_Restore.htm") in the help window.
    std::function<void(const QString& topic)> showHelpTopic;

    // The employee screens, for the company manager.
    std::function<void(bool newEmployee)> showEmployeeScreen;   // frmEmployees, modal
    std::function<void()> showEmployeeImport;                    // the employee-list import

    // The transmittal module's builders and loaders, for the chosen company of the data list.
    std::function<void()> build1094B;
    std::function<void()> build1094C;
    std::function<void()> build1094CCorrected;
    std::function<void()> open1094B;
    std::function<void()> open1094C;
    // The print screen takes the data list's selection (its SetPayee, SetPayer, SetForm and
    // SetLink, in that order); until it is installed the selection lives in the globals only.
    std::function<void(const QString& payee, const QString& payer, const QString& form, const QString& link)>
        setPrintSelection;
    // Shows the 1094-C e-file notice window modally.
    std::function<void()> showEfile1094cNotice;
    // The notice "What is an Authoritative Transmittal?" (frmACAmsg with its picALE panel), modal.
    std::function<void()> showAuthoritativeTransmittal;

    // The help screens' windows that the form and print screens open.
    // frmCodeDescription beside the 1095-C screen: line 14 or 16, and the 1095-C screen's width
    // (twips), which places the window right of it and the data list.
    std::function<void(int line, int screenWidth)> showCodeDescriptions;
    std::function<void()> closeCodeDescriptions;   // unloads frmCodeDescription when it is loaded
    // frmRollOverMsg as the test-print how-to, its left edge at left (twips): the print screen's
    // left plus its width.
    std::function<void(int left)> showTestPrintHowTo;
    // Moves the test-print how-to, when it is loaded, to left and top (twips), brought back inside
    // the main window's area where it would reach past it.
    std::function<void(int left, int top)> placeTestPrintHowTo;
    std::function<void()> closeTestPrintHowTo;     // unloads frmRollOverMsg when it is loaded
    // frmEfileMsg, modal, as the e-file offer before a Copy A print: true after "E-File".
    std::function<bool()> offerEfile;
    // frmACAmsg, modal, in its print presentation: true after "Continue to Print", false after
    // "Update Form", which has hidden the print screen and opened the company's 1094-C instead.
    std::function<bool()> confirmAuthoritativePrint;
    // The steps of "Update Form" that belong to the data list and the 1094-C screen: status panel
    // "1095C", data list shown with lblForm "1095C", the 1094-C screen shown, the company of
    // pnlDataList chosen (txtCompany, txtCompID; txtCompIndex kept, read as -1 when it holds no
    // whole number), the company's 1094-C loaded and its recipients listed, lblForm "1094C", the
    // lists cleared when no company is chosen, Save enabled when the 1094-C names an employer.
    std::function<void()> open1094CFromNotice;
};

// The entries in use (all empty at start).
EntryScreens& entryScreens();

// Runs an entry when it is installed.
void RunEntry(const std::function<void()>& entry);

// Shows a help topic through its entry.
void ShowHelpTopic(const QString& topic);
// Moves the tutorial to a tab, when the tutorial is open (gTutorialClosed 0).
void SetTutorialTab(int tab);
// Moves the tutorial to a tab whether it is open or not (it opens when it was closed).
void SetTutorialTabAlways(int tab);
