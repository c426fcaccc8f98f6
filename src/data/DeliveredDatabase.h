// The database the program is delivered with: every table of the system, with the rows it comes
// with, in a new encrypted file.
#pragma once
#include <QString>

// Creates the file at path (which must not exist) with every table of the catalog, in catalog
// order, and their delivered rows, all in one transaction. Throws db::Error on failure; a file
// that could not be completed is removed.
void CreateDeliveredDatabase(const QString& path);
