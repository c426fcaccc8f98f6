// Putting a backup in the place of the program database. A database that cannot be written is not
// replaced: the restore is refused before a backup is chosen. A backup is accepted only when it opens
// with the program's password, its pages check out and it holds the program's tables; it is read
// without being written to (so that it may lie on read-only media). The live database is replaced
// only by a whole, synced, checked copy, in one rename; before that it is kept in the Backup folder
// as a backup of its own name (ACA-Replaced_<date--time>.bkp), which the Restore dialog offers and
// the program never removes, and the message names it. Through a link,
// the file the link leads to is replaced, beside itself; the link stays. A plain copy of a
// database in use brings the log beside it along, and its changes with it.
#pragma once
#include <QDateTime>
#include <QString>

// Lets the user choose a backup, checks it, closes every window and the database, puts the
// backup in the database's place and ends the program. A cancelled choice changes nothing; a
// backup that is refused or a copy that fails is reported and the database stays (and is open
// again when it had been closed).
void RestoreDatabase();

// The restore offered at start for a database that is damaged or cannot be opened (nothing is
// open yet): the same choice, check and replacement, and the start goes on with the backup.
// False when the choice was cancelled or the backup refused (the user has been told why).
bool RestoreDatabaseAtStart(const QString& database);

// The Restore dialog: the backups in the Backup folder, each name and date whole, the newest first
// (other files and folders can be chosen too). The chosen path, or the empty text when cancelled.
QString ChooseBackupFile();

// The backup file proposed at a given moment: Backup/ACA-Bkp_yyyy-mm-dd--hhmm.bkp in the
// program folder, or, where a file (a backup of the same minute, of a minute the clock showed
// before) has that name already, the first free name ACA-Bkp_yyyy-mm-dd--hhmm-<n>.bkp from n = 2.
QString BackupPathAt(const QDateTime& when);

// Whether the database may be replaced by a backup: false, with the user told why, when it cannot
// be written (as every change of it is refused then).
bool RestoreAllowed(const QString& database);

// Why a chosen backup cannot take the database's place, as the sentence the user reads, or the
// empty text when it can.
QString CheckBackupFile(const QString& backup, const QString& database);
