// Putting a backup in the place of the program database. The live database is replaced only by
// a whole, checked copy of the backup, in one rename; whatever goes wrong, it stays as it was.
#pragma once
#include <QDateTime>
#include <QString>

// Lets the user choose a backup, checks it, closes every window and the database, puts the
// backup in the database's place and ends the program. A cancelled choice changes nothing; a
// missing file, the database itself, a file that is not a database of this program or a failed
// copy is reported and the database stays (and is open again when it had been closed).
void RestoreDatabase();

// The backup file proposed at a given moment: Backup/ACA-Bkp_yyyy-mm-dd--hhmm.bkp in the
// program folder.
QString BackupPathAt(const QDateTime& when);

// Why a chosen backup cannot take the database's place, or the empty text when it can: it must
// exist, must not be the database file and must open with the database password.
QString CheckBackupFile(const QString& backup, const QString& database);
