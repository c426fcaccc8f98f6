// The per-user settings store (what the original kept in the registry): named applications,
// each with sections of key/value texts, in an INI file per application.
//
//   os::SaveSetting("DAR eva 2015", "Settings", "dataPath", path);
//   const QString printer = os::GetSetting("DAR eva 2015", "Settings", "Tax Form Printer");
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace os {

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// Removes one key, or the whole section when key is empty.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = QString());
// The keys and values of a section, in the store's order.
std::vector<std::pair<QString, QString>> GetAllSettings(const QString& appName, const QString& section);

// Where the store keeps an application's settings.
QString SettingsFile(const QString& appName);
// Keeps every application's settings in folder instead of the user's configuration folder
// (tests); an empty folder restores the user's.
void SetSettingsFolder(const QString& folder);

} // namespace os
