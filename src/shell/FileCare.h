// The care of the database file: the check before the database opens at start, the compaction
// and the backup at the end of a run, and the file operations through which every copy and
// replacement of a database file goes. Nothing here deletes a file that may be the only copy of
// the user's data: a copy left behind by an interrupted run is set aside into the Backup folder.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

namespace os {
class OwnFolder;
}

// The file system as these routines write to it. Each call answers 0 or the system's error
// number (ENOSPC, EROFS, ...); CreateNew answers a file descriptor or minus the error number.
// Tests put one in place that fails where a bad day would.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    virtual int CreateNew(const QString& path);   // for writing, emptied when it exists
    virtual int Write(int fd, const char* data, qint64 size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const QString& from, const QString& to);
    virtual int SyncFolder(const QString& folder);
};
FileSystem& fileSystem();
// Installs another one (not owned); null puts the real one back. Returns the previous one.
FileSystem* SetFileSystem(FileSystem* fs);

// Writes a copy of from at to and syncs it to the disk; a part written before a failure is
// removed. The file at to is made new (O_EXCL|O_NOFOLLOW): a file or link found there is never
// written (EEXIST). 0 or the error number.
int CopyFileSynced(const QString& from, const QString& to);
// Writes a copy of the database file from at to as the engine reads from (through a link, the file
// it leads to): where a log or a journal lies beside it, that is copied beside to as well and the engine settles the copy where
// it lies, the log's changes written into it and an interrupted change rolled back, so that it
// holds what the program shows of the file; nothing is written beside from, and no folder but
// to's is used. Otherwise as CopyFileSynced: to is a new name in a folder of the program's own
// (MakePartFolder). A copy that fails is removed with its engine files. 0 or the error number; EIO
// when the copy could not be made whole (the cause is in the error log).
int CopyDatabaseSynced(const QString& from, const QString& to);
// Gives from the name to (replacing a file there in one step) and syncs the folder.
int RenameSynced(const QString& from, const QString& to);
// A sentence saying what an error number of the calls above means for a file at path.
QString FileErrorText(int error, const QString& path);

// The file that holds the database: w2015.mdb in the program folder, or, when that is a link, the
// file it leads to (followed to its end, whether or not that exists). The copies and journals of a
// compaction or restore lie beside this file, and it is this file they replace: a link stays.
QString DatabaseFilePath();

// The names of the files that an interrupted compaction or restore of an earlier version left
// beside the database (and this version's restore, for the copy on its way in).
QString CompactionCopyPath();            // w20152.mdb
QString IncomingRestorePath();           // w2015.mdb.restore: a backup on its way in
QString KeptBeforeRestorePath();         // w2015.mdb.before-restore: the database a restore replaced

// Every copy the program writes (a backup, a restore's incoming copy, a compaction, the database a
// restore replaces) is written first as copy.mdb in a folder of its own (os::OwnFolder, named
// ".filarion-part-<process id>-XXXXXX", with the program's mark) beside where it is to go, and
// leaves it whole by a rename. The next start removes such folders that ended runs left, and
// nothing else. Null, with the error number in *error, where none can be made in folder.
inline constexpr const char* kPartFolderPrefix = ".filarion-part-";
std::unique_ptr<os::OwnFolder> MakePartFolder(const QString& folder, int* error);

// Keeps the database a restore is about to replace as a backup the Restore dialog offers:
// Backup/ACA-Replaced_<yyyy-MM-dd--HHmmss>.bkp, written whole (its log's changes in it) and synced
// before the restore goes on, under a name no file has. Never removed by the program. Its path, or
// the empty text with the error number in *error.
QString KeepReplacedDatabase(const QString& database, int* error);

// Moves a file (with the journal files of the engine that belong to it) into the Backup folder
// under a name that says what it was and when: ACA-Kept_<name>_<yyyy-MM-dd--HHmmss>.bkp, which no
// file has (a file that takes it meanwhile is never replaced); from
// another disk, as a synced copy before the file leaves its place. The new path, or the empty text
// when it could not be moved (it then stays where it was).
QString SetAside(const QString& path);

// Clears the engine's journal files beside a database file that is about to be replaced, so that
// none of them is read into the file that takes its place: the shared-memory index and empty
// journals go, a journal that holds pages moves along to keepAs's name (or is set aside when
// keepAs is empty). False when one could not be moved.
bool MoveJournals(const QString& database, const QString& keepAs);

// The first step of the start. Takes the lock that keeps one running copy per program folder and
// checks that the folder can be written with room to spare. OtherCopyRunning ends the start
// without a word; anything else that stands in the way is told by its cause, and the start ends
// before the database is touched: a folder that cannot be written (no permission, a full disk),
// something that is no file in the lock file's place (a link, symbolic or hard, is never written
// through), a lock file this user may not open, a folder whose path is too long for the database
// engine. A lock file that no running copy holds is taken over whatever it holds. A folder on
// read-only media is Ready: its database opens for looking, and the lock and the error log are
// kept in the user's folder that stands in for it. Where the file system keeps no locks, the
// start goes on and says that a second copy cannot be kept out.
enum class ProgramFolderState { Ready, OtherCopyRunning, CannotWrite, CannotUse };
ProgramFolderState TakeProgramFolder();
// Lets go of the lock at the end of the run.
void ReleaseProgramFolder();

// After the database opened: a database that can only be read is told at once, before anything
// is typed that could not be saved, naming what cannot be written when it is not the file itself
// (its log, the log's index, its journal, its folder).
void WarnIfDatabaseReadOnly();

// The step of the start before the database opens. A folder, a device or anything else that is
// not a file in the database's place is told, and the program ends without touching it. Makes the
// Backup folder. Removes what ended runs left unfinished, and only what carries the program's
// mark (a name of its own and the mark file it wrote inside): the part folders of backups (in the
// Backup folder), of restores and compactions (beside the database), and the private copies in the
// temporary and the Work folder (see db::Database::RemoveAbandonedCopies); each removal is logged. When w2015.mdb is missing but a copy left by an
// interrupted compaction or restore is there, offers to bring that copy back (it is kept either
// way). A database this user may not read (through a link too) is told by that cause, naming whose
// it is and its mode, and the program ends without offering a repair. Checks the database's pages, reading a database that can be written where it lies; a
// database that is damaged or cannot be opened gets a message saying so and the choice of repair,
// restore or closing; one that cannot be read because no folder takes the copy it must be read
// from is told by that cause, and the program ends. Beside a sound database, sets aside the whole
// copies that interrupted runs of an earlier version left under its fixed names (a file of such a
// name that is no sound database stays where it is). False when the program must end without
// opening the database.
bool PrepareProgramDatabase();

// Compacts the database file (through a link, the file it leads to) into a part folder of its own
// beside it (MakePartFolder), from which the copy takes its place. A missing database
// is passed over, and so is a read-only one (it has not changed; the start said so); any other
// failure is logged and told by its cause (a full disk, a folder that cannot be written, damage),
// and the database stays as it was.
void CompactProgramDatabase();

// Lets the user choose a backup file, closes and compacts the database, writes the backup (synced,
// with a rollback journal so that it opens from read-only media) and ends the program. A cancelled
// choice changes nothing; a failed backup is reported and the database is opened again.
void BackupDatabase();

// The proposed backup file: Backup/ACA-Bkp_yyyy-mm-dd--hhmm.bkp in the program folder, the
// present minute's (see BackupPathAt).
QString DefaultBackupPath();

// Checks the file and rebuilds its indexes; false when it cannot be opened or stays damaged.
bool RepairDatabaseFile(const QString& path);
