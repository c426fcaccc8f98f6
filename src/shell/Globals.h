// The run-wide state of the program and the small routines many screens call before they go on:
// the start-up table upkeep, the show-once notices, the e-file gates and the one-time address update.
#pragma once
#include <QString>
#include <functional>

// Fixed names and texts.
inline constexpr const char* kAppTitle = "DAR eva 2015";                 // settings section owner, default message title
inline constexpr const char* kProductTitle = "2015 Filarion by Quorvane"; // main window caption
inline constexpr const char* kUpdateClient = "Filarion2015UpdateClient.exe";
inline constexpr const char* kDatabaseFile = "w2015.mdb";
inline constexpr const char* kHelpFile = "Filarion2015.chm";

// Set when the main window loads.
extern QString gEmptyText;   // the empty text screens blank their boxes with
extern QString gQuote;       // one apostrophe
extern short gMainWidthAtLoad; // inner width of the main window at load, twips

// Run flags, -1 true and 0 false. The first activation of the main window gives the first six
// their values; until then they hold 0.
extern short gOutsideMasterPayers;
extern short gOutsideDataList;
extern short gTutorialClosed;
extern short gLoginForEfile;
extern short gLoginForProgress;
extern short gLoginForStatus;
extern short gLoginForSettings;
extern short gCompanyPicked;
extern short gPrintScreenOpen;
extern short gBackupDone;    // -1 once a backup or restore has run: closing then asks nothing

// The company text the forms data list recorded when it last lost the focus or closed
// ("Select Company" or empty when none).
extern QString gSelectedCompany;

// Start-up table upkeep. The first four run at every activation of the main window, the last two
// at the first one only. Each tests before it changes anything.
void UpgradeTempPayeeErrNotes();
void RebuildCountryList();
void FixCountryCodes();
void FixPrintedYear();
void UpgradeLogFileColumns();
void UpdateDeadlineTexts();

// A show-once switch of LogFile, read from its first row: the stored text, or the empty text when
// the table, the column or the row is missing. Never throws.
QString ReadLogFileSwitch(const QString& column);

// Show-once notices and gates.
void ShowTutorialIfEnabled();
void ShowTestPrintHowTo();
void ShowEfilePromoteIfEnabled();
void RunZipCodeUpdateOnce();
void CheckEfilePasswordStrength();
// The e-file password rule, letter case ignored.
bool IsStrongEfilePassword(const QString& password);

// The one-time address update of the stored 1095-B and 1095-C rows. Returns true when every
// statement succeeded, and only then records UpdateZipCode = "-1". A run started while one is
// under way returns false at once and changes nothing. progress(value, maximum, message) is told
// each step; it may be empty.
using AddressUpdateProgress = std::function<void(int value, int maximum, const QString& message)>;
bool RunAddressUpdate(const AddressUpdateProgress& progress, int pauseMs = 100);
bool AddressUpdateRunning();
