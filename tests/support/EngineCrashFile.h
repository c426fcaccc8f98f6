// A database file that crashes the engine of the distribution as it reads the schema: a schema row
// that makes a table by CREATE TABLE ... AS SELECT, as any tool that writes the schema can leave
// one. Made from a sound file of the program's format, and checked to crash in a child process,
// never in the test's own.
#pragma once
#include <QString>

namespace testing_support {

// Adds to the database at path (keyed with key) a table whose schema row reads
// "CREATE TABLE CopiedRows AS SELECT * FROM CopiedFrom". Its other tables stay as they were.
void AddCreateAsSelectRow(const QString& path, const QString& key);

// Fails the test unless reading the file's schema ends the process that reads it (a crash, or the
// sanitizers' report of one). Run in a child process (a death test), so that this one goes on.
void ExpectEngineEndsReading(const QString& path, const QString& key);

} // namespace testing_support
