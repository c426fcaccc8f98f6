// Whether a file can serve as the program's database, and when it cannot, why, in words the user
// reads: the start-up, the reopen and the restore all judge a file through here.
#pragma once
#include <QString>

enum class DatabaseFileState {
    Sound,          // opens with the program's password, its pages read, it holds the program's tables
    Missing,        // no file at that path (or a link that leads nowhere)
    NotAFile,       // a folder, a device or another thing that is not a file stands at that path
    Empty,          // a file of 0 bytes
    NotProtected,   // a database without the program's password (a plain database file)
    WrongPassword,  // does not open with the program's password: another password, or no database
    Damaged,        // opens, but pages cannot be read or do not fit together; or cut short
    Foreign,        // a sound database that lacks a table or column every database of the program has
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

// Opens the file read-only with the program's password (nothing is written to it or beside it),
// checks its pages and looks for the tables COMPANY, PERSON and the form tables with every column
// of their delivered layout (as the installed catalog holds it). Never throws.
DatabaseFileCheck CheckDatabaseFile(const QString& path, PageCheck pages);
