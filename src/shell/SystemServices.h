// The per-user settings store, the process list and the starting of outside programs, as the
// shell uses them.
#pragma once
#include <QString>
#include <QStringList>

namespace sys {

// The settings store: an INI file per user and application, with sections and keys.
QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key);

// True when a running process's executable has the base file name `name`, letters compared
// without regard to case (a name with a folder never matches). At most 1,024 processes are looked at.
bool IsProcessRunning(const QString& name);

// Starts a program without waiting; false when it cannot be started.
bool StartProgram(const QString& path, const QStringList& arguments = {}, const QString& workingDir = QString());

} // namespace sys
