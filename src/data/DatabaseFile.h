// Whether a file can serve as the program's database, and when it cannot, why, in words the user
// reads: the start-up, the reopen and the restore all judge a file through here.
#pragma once
#include <QString>

enum class DatabaseFileState {
    Sound,          // opens with the program's password, its pages read, it holds the program's tables
    Missing,        // no file at that path (or a link that leads nowhere)
    NotAFile,       // a folder, a device or another thing that is not a file stands at that path
    Unreadable,     // a file this user may not read (whose it is and its mode keep it out): nothing
                    // is known of the file itself, and no repair can reach it
    Empty,          // a file of 0 bytes
    NotProtected,   // a database without the program's password (a plain database file)
    WrongPassword,  // does not open with the program's password: another password, or no database
    Damaged,        // opens, but pages cannot be read or do not fit together; or cut short
    Foreign,        // a sound database that lacks a table or column every database of the program has
    NoPlaceToRead,  // to be read with the log or journal beside it from a private copy, which no
                    // folder takes: the temporary folder is full, cannot be written or is missing.
                    // Nothing is known of the file itself.
    FailsEngine,    // read first by the checker, the database engine crashed on it, failed or hung
    NotChecked,     // a file to be read first by the checker that could not be: the checker is
                    // missing or cannot be started, or the user gave up the wait. Not read at all.
};

struct DatabaseFileCheck {
    DatabaseFileState state = DatabaseFileState::Sound;
    QString problem;   // the user's sentence ("The file ... is damaged: ..."), empty when sound
    QString detail;    // the engine's own words, for the error log
    bool IsSound() const { return state == DatabaseFileState::Sound; }
};

enum class PageCheck {
    Quick,   // every page read and its structure checked (quick_check): the check at start
    Full,    // the indexes checked against their tables too (integrity_check)
    BySize,  // Full up to kFullCheckLimit bytes, Quick beyond: the check of a backup to restore
};
inline constexpr qint64 kFullCheckLimit = 64LL * 1024 * 1024;

enum class Reading {
    Untouched,  // nothing is written to the file or beside it: a backup, a copy left behind
    AsOpened,   // the program's own database, read as the program's open reads it: a file that can
                // be written is opened where it lies, so that the engine rolls back the journal of
                // an interrupted change and reads its log there (db::Database::OpenInPlace)
    Chosen,     // a file the user chose (a backup to restore, a database to open): read first by the
                // checker in a process of its own (ReadChosenFileApart), then as Untouched
};

// Opens the file with the program's password, as `reading` says, checks its pages and that none
// is missing from its end, and looks for the tables COMPANY, PERSON and the form tables with
// every column of their delivered layout (as the installed catalog holds it). Never throws.
DatabaseFileCheck CheckDatabaseFile(const QString& path, PageCheck pages, Reading reading = Reading::Untouched);

// A file the user chose, read first by the program's checker in a process of its own with the key
// given (db::ApartRead), while a wait the user can give up runs: a file that crashes or hangs the
// database engine ends the checker, never the program. The empty text when the engine read the
// whole schema and every table and view, or refused the file by an ordinary error of its own (a
// wrong key, no database: the caller meets that error in its own words, and harmlessly); else the
// user's sentence ("The file ... could not be read: ..."), with what happened in *detail for the
// error log and the state (FailsEngine or NotChecked) in *state. The checker is looked for beside the
// program's executable, then in the program folder.
QString ReadChosenFileApart(const QString& path, const QString& key, QString* detail = nullptr,
                            DatabaseFileState* state = nullptr);

// Why a file to be read with the log or journal beside it cannot be read when no folder takes its
// private copy (db::NoPlaceForCopy): the user's sentence, naming the temporary folder and what is
// wrong with it, as CheckDatabaseFile words it.
QString NoPlaceToReadProblem(const QString& path, const QString& folder, int systemError);

// The program folder's own folder (Work) becomes the place of the engine's private copies where
// the temporary folder cannot take one.
void UseProgramFolderForCopies();
