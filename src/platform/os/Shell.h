// Opening documents and web pages with the desktop's programs, and starting outside programs.
// Everything goes through one service, which tests replace with a recorder
// (tests/support/ShellRecorder.h).
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace os {

// Why a document or web page could not be shown.
enum class OpenFailure {
    NoProgram, // no program on this desktop opens it (no opener, or none for its kind)
    Missing,   // the file is not there
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file (with the program the desktop uses for it) or a web address. False on failure.
    // Whatever the caller, a document or page that no program can show is reported through the
    // installed failure notice (SetOpenFailureNotice), so that no caller stays silent about it.
    bool Open(const QString& fileOrUrl);
    // Starts a program without waiting; false when it cannot be started (missing, not executable).
    // hidden: started the way the original started it without a window (recorded by test recorders;
    // on this desktop a program's own windows are the program's to show).
    virtual bool Start(const QString& program, const QStringList& arguments = QStringList(),
                       const QString& workingDir = QString(), bool hidden = false);

protected:
    // Hands a file or address to the desktop's opener; false when none takes it. An opener that
    // fails later (it finds no program for the kind of file) reports through ReportOpenFailure.
    virtual bool OpenOnDesktop(const QString& fileOrUrl);
};

// The service in use.
Shell& shell();
// Installs another service (not owned); null restores the desktop's. Returns the previous one.
Shell* SetShell(Shell* shell);

// What tells the user that a document or page cannot be shown; the program installs a message.
using OpenFailureNotice = std::function<void(const QString& fileOrUrl, OpenFailure why)>;
// Installs the notice (empty: none); returns the previous one.
OpenFailureNotice SetOpenFailureNotice(OpenFailureNotice notice);
// Tells the installed notice, if any, that fileOrUrl cannot be shown.
void ReportOpenFailure(const QString& fileOrUrl, OpenFailure why);

// Splits a parameter text such as " /show" into arguments as a command line would.
QStringList SplitParameters(const QString& parameters);

} // namespace os
