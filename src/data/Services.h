// Services the whole program leans on: the pause that keeps the windows alive, the program
// folder, the placement of side windows, the quick-reference hint, the INI reader, the message
// box with captions of its own, the error log and the old help call.
#pragma once
#include <QString>
#include <exception>

namespace ui {
class Form;
}

// Waits ms milliseconds while pending window events are processed.
void Pause(long ms);

// The program folder with one trailing '/': $FILARION_HOME when set, else the executable's folder.
QString AppPath();

// The program's help file (set when the program database opens); blank for none.
extern QString gAppHelpFile;

// The background window, which the side windows dock against; it registers itself while loaded.
void SetBackgroundWindow(ui::Form* window);

// Placement of side windows, in twips, against the background window or the main window.
void DockRightOfBackground(ui::Form& window);
void DockBottomLeft(ui::Form& window);
void CenterInMainWindow(ui::Form& window);
// Moves a window that runs past the main window's area back inside it (a window placed beside
// others on a wide screen, shown on a small one); one larger than the area keeps its place. The
// placements above end with it.
void FitInMainWindow(ui::Form& window);

void ShowQuickReferenceHint();

// The value of key in [section] of an INI-style file, or an empty text. Section and key match
// without regard to case; the header line holds nothing but the bracketed name; the value keeps
// its letter case and blanks. A missing file is created empty.
QString ReadIniValue(const QString& path, const QString& section, const QString& key);

// A message box whose buttons carry the caller's captions: three captions give buttons that
// return 6, 7 and 2; two captions 6 and 7; none an OK box. x and y (pixels) place it when their
// sum is above 0.
int MessageBoxEx(const QString& text, const QString& title, int iconStyle, int defaultButtonStyle, int x, int y,
                 const QString& caption1 = QString(), const QString& caption2 = QString(),
                 const QString& caption3 = QString(), const QString& iconPath = QString(), long ownerHandle = 0);

// The program's error log: error.log in the program folder, or, while that folder is on read-only
// media, in the folder of the user's own that stands in for it (os::StandInFolder).
QString ErrorLogPath();

// Appends the line "mm-dd-yyyy<tab>hh:mm:ss<tab>message" to the error log (ErrorLogPath) when
// condition is false; returns condition. Never throws: a log that cannot be written (a full or
// read-only disk) is passed over, and a line that did not fit whole is taken back.
bool WriteErrorLog(bool condition, const QString& message, const QString& unused1 = QString(),
                   const QString& unused2 = QString());

// The old help call: checks the help file and the command.
void ShowWinHelp(ui::Form* window, short command);

// Writes a failure that the caller passes over (a step the program goes on without, as it always
// did) to the error log with the step's name, so that no failure goes unseen.
void LogSkippedFailure(const QString& step, const std::exception& failure);

// Makes WriteErrorLog the control kit's log of failures that escape an event handler.
void InstallErrorLog();
