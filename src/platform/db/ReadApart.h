// A database file read first by a process of its own: the checker (filarion-dbcheck, a program of
// this project laid out beside the program) opens the file with the key it is given, reads its whole
// schema and prepares a statement over each of its tables and views, so that a file that makes the
// engine crash or hang takes the checker with it, never the program. The caller waits on this
// thread with the event loop running (the start and its end come as calls back), and may give up.
//
//   db::ApartRead read(path, key, {folders to look for the checker in});
//   read.Start([&] { ... the verdict is known: read.Verdict() });
//   ... on giving up: read.Cancel();
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {

inline constexpr const char* kCheckerName = "filarion-dbcheck";
// The checker's exit codes: the engine went through everything, or it refused the file with an
// ordinary error of its own (a wrong key, no database, no place for a private copy), which the
// program then meets in the same words without harm.
inline constexpr int kCheckerRead = 0;
inline constexpr int kCheckerRefused = 3;
// The checker reads the file in a working process of its own, which it watches: when that is ended
// by a signal (the engine crashed), the checker removes what it left, writes "crashed: signal <n>"
// and exits with this code.
inline constexpr int kCheckerCrashed = 4;

enum class ApartEnd {
    Read,       // the engine read the whole schema and every table and view
    Refused,    // the engine refused the file by an ordinary error (words: the engine's)
    Failed,     // the checker crashed or ended otherwise (words: how it ended)
    Silent,     // the checker said nothing for longer than the silence limit and was ended
    NoChecker,  // no checker in any folder looked in, or it could not be started (words: why)
    Cancelled,  // the user gave up the wait; the checker was ended
};

struct ApartVerdict {
    ApartEnd end = ApartEnd::Cancelled;
    QString words;    // see ApartEnd
    QString checker;  // the checker's path (the first place looked in when none was found)
};

// The checker found in the first of the folders that holds one (a trailing '/' optional), or the
// empty text; the program set by SetCheckerProgram when there is one.
QString FindChecker(const QStringList& folders);
// Puts this path in place of the checker wherever one is looked for (tests: a missing one, one that
// hangs); the empty text looks in the folders again.
void SetCheckerProgram(const QString& path);
// How long the checker may say nothing before it is taken to hang; 30 seconds unless set.
void SetCheckerSilenceLimit(int ms);
int CheckerSilenceLimit();
// How long a checker told to end (cancelled, fallen silent) may take to end its working process
// and remove its private copy before it is killed; 10 seconds unless set. The copy of a checker
// killed so is removed by this process once the checker and its working process have ended.
void SetCheckerEndingLimit(int ms);

class ApartRead {
public:
    // The checker makes its private copy (Database::OpenWithoutTrace) where this process would: in
    // the temporary folder (TMPDIR), else in this process's spare folder (SetSpareCopyFolder).
    ApartRead(const QString& path, const QString& key, const QStringList& checkerFolders);
    ~ApartRead();   // a checker still running is ended, as Cancel ends it
    ApartRead(const ApartRead&) = delete;
    ApartRead& operator=(const ApartRead&) = delete;

    // Starts the checker; ended is called on this thread once the verdict is known (at once when
    // there is no checker to start). Nothing is waited for here. The checker ends when this thread
    // ends (the screen's thread, which lives as long as the program), however the program ends.
    void Start(std::function<void()> ended);
    // Ends a checker still running; the verdict is Cancelled unless it was known before. The
    // checker is told to end (it then ends its working process and removes its private copy) and
    // is not waited for; one that has not ended after a while is killed, and the private copy it
    // leaves is removed here once it and its working process have ended.
    void Cancel();
    bool Done() const;
    const ApartVerdict& Verdict() const;

    // Starts and waits for the verdict with an event loop of its own (no window).
    ApartVerdict Run();

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace db
