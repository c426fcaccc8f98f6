// The care of the database file at the end of a run: the backup offered when the main window
// closes, and the repair tried when the database cannot be opened.
#pragma once
#include <QString>

// Lets the user choose a backup file, closes and compacts the database, copies it there and ends
// the program. A cancelled choice changes nothing; a failed copy is reported and the database is
// opened again.
void BackupDatabase();

// The proposed backup file: Backup/ACA-Bkp_yyyy-mm-dd--hhmm.bkp in the program folder.
QString DefaultBackupPath();

// Checks the file and rebuilds its indexes; false when it cannot be opened or stays damaged.
bool RepairDatabaseFile(const QString& path);
