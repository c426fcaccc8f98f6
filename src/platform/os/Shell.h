// Opening documents and web pages with the desktop's programs, and starting outside programs.
// Everything goes through one service, which tests replace with a recorder
// (tests/support/ShellRecorder.h).
#pragma once
#include <QString>
#include <QStringList>

namespace os {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file (with the program the desktop uses for it) or a web address. False on failure.
    virtual bool Open(const QString& fileOrUrl);
    // Starts a program without waiting; false when it cannot be started (missing, not executable).
    // hidden: started the way the original started it without a window (recorded by test recorders;
    // on this desktop a program's own windows are the program's to show).
    virtual bool Start(const QString& program, const QStringList& arguments = QStringList(),
                       const QString& workingDir = QString(), bool hidden = false);
};

// The service in use.
Shell& shell();
// Installs another service (not owned); null restores the desktop's. Returns the previous one.
Shell* SetShell(Shell* shell);

// Splits a parameter text such as " /show" into arguments as a command line would.
QStringList SplitParameters(const QString& parameters);

} // namespace os
