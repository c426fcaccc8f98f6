// The run-wide state every screen reads: the program's fixed names, the run flags, the company the
// data list last chose, the blink state of required fields and the show-once switches.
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
// The code of the form whose screen was last shown beside the data list ("1095B", "1095C",
// "1094B", "1094C", bracketed while a company's flags are refreshed), or empty.
extern QString gSelectedForm;

// The state shared by the timers that blink required fields on the entry screens (company,
// employee, 1094-C, 1094-B): whoever starts a screen's timer sets gTimerTicks to 0, each tick adds
// one, and gBlinkPhase alternates between -1 and 0 on every blinking tick, never reset.
extern int gTimerTicks;
extern short gBlinkPhase;

// A show-once switch of LogFile, read from its first row: the stored text, or the empty text when
// the table, the column or the row is missing.
QString ReadLogFileSwitch(const QString& column);

// Shows the tutorial when its switch is on.
void ShowTutorialIfEnabled();

// What ends the program instead of leaving the process (the tests install one); empty by default.
void SetEndProgramHook(std::function<void()> hook);
std::function<void()>& EndProgramHook();
