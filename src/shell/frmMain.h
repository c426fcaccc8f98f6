// The main window: the menu bar that opens every working screen, the hidden controls through which
// the screens share their state, the look that follows the database, and the program's start and end.
#pragma once
#include "app/MainWindowParts.h"
#include "app/RunState.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Bars.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Containers.h"
#include <functional>

class frmMain : public ui::MdiForm, public app::MainWindowParts {
public:
    frmMain();
    ~frmMain() override;
    ui::Form& Window() override { return *this; }
    void SwitchEfileMenusToAccount() override;
    void EnablePartnerSiteMenus() override;

    // Hidden state shared with the screens (pnlStatus, pnlPayer, pnlUpdate, pnlDataList,
    // txtCompIndex and cmdPopupMenu come with app::MainWindowParts).
    // The status box stays hidden: its panels' captions are state, never seen.
    ui::Panel* PnlStatusBox;
    ui::StatusBar* StatusBar1;     // its first panel: the form code open before a 1094 entry
    // The toolbar stays hidden too; only its pop-up button acts, pressed by other screens.
    ui::Panel* PnlToolBar;

    // Menus, left to right, with their entries.
    ui::MenuItem* mnuFile;
    ui::MenuItem* mnuExit;
    ui::MenuItem* mnuView;
    ui::MenuItem* mnuVtool;
    ui::MenuItem* mnuVstatus;
    ui::MenuItem* mnuData;
    ui::MenuItem* mnuMasterFiles;
    ui::MenuItem* mnuPayeeErr;
    ui::MenuItem* mnuComp;
    ui::MenuItem* mnuEmploy;
    ui::MenuItem* mnuPayeeTemplate;
    ui::MenuItem* mnuFTE;
    ui::MenuItem* mnuTaxForm;
    ui::MenuItem* mnuACA;
    ui::MenuItem* mnu1095B;
    ui::MenuItem* mnu1095C;
    ui::MenuItem* mnuSepTax7;
    ui::MenuItem* mnuTransmittalForms;
    ui::MenuItem* mnu1094B;
    ui::MenuItem* mnu1094C;
    ui::MenuItem* mnu1096;
    ui::MenuItem* mnuW3;
    ui::MenuItem* mnuW3C;
    ui::MenuItem* Menu;
    ui::MenuItem* pop1099A;
    ui::MenuItem* mnuPrint;
    ui::MenuItem* mnuEfile;
    ui::MenuItem* mnuEfileAccount;
    ui::MenuItem* mnuElectronicFiling;
    ui::MenuItem* mnuEfileProgress;
    ui::MenuItem* mnuEfileSite;
    ui::MenuItem* mnuEfileSettings;
    ui::MenuItem* mnuBenefit;
    ui::MenuItem* mnuReports;
    ui::MenuItem* mnuMaintenance;
    ui::MenuItem* mnuBak;
    ui::MenuItem* mnuRestore;
    ui::MenuItem* mnuBakRes;
    ui::MenuItem* mnuOpen;
    ui::MenuItem* mnuRepair;
    ui::MenuItem* mnuCompact;
    ui::MenuItem* mnuDivider1;
    ui::MenuItem* mnuImportLastYear;
    ui::MenuItem* mnuImportCurrentYear;
    ui::MenuItem* mnuTestData;
    ui::MenuItem* mnuDivider2;
    ui::MenuItem* mnuTaxPrinter;
    ui::MenuItem* mnuPrinter;
    ui::MenuItem* mnuDivider3;
    ui::MenuItem* mnuUpdate;
    ui::MenuItem* mnuImportDemo;
    ui::MenuItem* mnuOutSource;
    ui::MenuItem* mnuW2SW;
    ui::MenuItem* mnuExcelTemplate;
    ui::MenuItem* mnuRepairErr;
    ui::MenuItem* mnuOtherServices;
    ui::MenuItem* mnuCASS;
    ui::MenuItem* mnuTINcheck;
    ui::MenuItem* mnuAboutOther;
    ui::MenuItem* mnuHelp;
    ui::MenuItem* mnuCont;
    ui::MenuItem* mnuTutorial;
    ui::MenuItem* mnuVideo;
    ui::MenuItem* mnuInstructions;
    ui::MenuItem* mnuDeadlines;
    ui::MenuItem* mnuRequest;
    ui::MenuItem* mnuAboutACA;

    // Public operations of the main window.
    void WireUtilityEntries();
    void mnuExit_Click();
    void mnuClose_Click();     // closes every other window and the database
    void mnuCompact_Click();   // compacts w2015.mdb (the database must be closed)

    // Menu commands (each one's entry runs it).
    void mnu1095B_Click();
    void mnu1095C_Click();
    void mnu1094B_Click();
    void mnu1094C_Click();
    void mnuPrint_Click();
    void cmdPopupMenu_Click();

    // Closing the working windows before an entry opens its own.
    void CloseChildForms();               // keeps the background, the tutorial and the quick help
    void CloseAllButThree();              // the tutorial closes too
    void CloseAllButFive();               // keeps the import screen, then closes the data list
    void CloseDataListOnly();

    // Gates of the menu commands.
    bool CompanyExists();
    void ClearPlaceholderNames();
    void RefreshEfileMenus();

    // The flag of the first activation: -1 once it has run.
    short Activated() const { return bActivated; }
    // Where the last pop-up of the Forms menu was placed, twips in the client area.
    int PopupX() const { return popupX_; }
    int PopupY() const { return popupY_; }

private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int& cancel, int unloadMode);
    void Form_Unload(int& cancel);
    void Form_Resize();
    void BuildMenus();
    void AskBeforeClosingScreens();
    void RepairProgramDatabase(const QString& path);
    // Asks the backup question and runs the answer.
    void OfferBackupAtExit();
    bool ShowCompanyMessage(const QString& title, bool print);
    void OpenTransmittal(const QString& title, const QString& formCode);

    short bActivated = 0;
    bool loadEnded_ = false;     // the load ended the program (tests keep the process)
    bool upkeepRunning_ = false;
    bool widthTaken_ = false;
    bool popupShowing_ = false;
    int popupX_ = 0;
    int popupY_ = 0;
};

frmMain* frmMainForm();

// The open and closed looks of the main window, and the table steps the open look runs.
void SetDatabaseUiState(int state);
void SetWorkTableAttributes();
void ShowUserTables();
void TouchDatabase();

// The start procedure: waits for the update client, then shows the main window.
void Main();

// Ends the program at once (a second copy, a database that cannot be opened). Tests replace it.
void EndProgram();

