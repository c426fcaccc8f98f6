// The running processes, and running one outside program to its end.
#pragma once
#include <QString>
#include <QStringList>

namespace os {

// True when a running process's program has the base file name `name` (no folder; letters
// compared without regard to case). At most 1,024 processes are examined.
bool IsProcessRunning(const QString& name);

// How a program run by RunProcess ended.
enum class ProcessEnd {
    Finished,     // it ended by itself; exitCode holds its exit status
    CannotStart,  // it could not be started (missing, not executable): nothing ran
    Killed,       // it was ended from outside (a signal) or crashed
    TimedOut,     // it was still running at the time limit and has been ended
};

struct ProcessResult {
    ProcessEnd end = ProcessEnd::CannotStart;
    int exitCode = -1;
    QString errorText;  // why it could not start, was killed or timed out; empty when it finished
};

// Runs a program directly (no command interpreter) with its arguments, its standard output
// written into outputFile (replaced; nothing is written for an empty name), its standard input
// and error output empty. Waits for this process alone, at most timeLimitMs milliseconds, while
// pending events go on being processed, so that the windows stay alive. A program still running
// at the limit is killed before the answer.
ProcessResult RunProcess(const QString& program, const QStringList& arguments, const QString& outputFile,
                         int timeLimitMs);

} // namespace os
