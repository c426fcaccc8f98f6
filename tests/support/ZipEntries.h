// The entries of a zip file (a workbook) with their bytes, for tests that compare two written files.
#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <string>

namespace testing_support {

// Every entry of the zip file at `path` by name; empty where the file does not open as a zip file.
std::map<std::string, QByteArray> ZipEntries(const QString& path);

} // namespace testing_support
