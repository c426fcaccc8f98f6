#include "platform/os/Settings.h"
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace os {

namespace {
QString& Folder()
{
    static QString folder;
    return folder;
}

// Section and key names may hold blanks, slashes and backslashes; QSettings would read the
// slashes as nesting, so they are kept out of its way.
QString SafeName(QString name)
{
    return name.replace(QLatin1Char('\\'), QStringLiteral("%5C")).replace(QLatin1Char('/'), QStringLiteral("%2F"));
}
QString Unsafe(QString name)
{
    return name.replace(QStringLiteral("%2F"), QStringLiteral("/")).replace(QStringLiteral("%5C"), QStringLiteral("\\"));
}
QString GroupName(const QString& section)
{
    // "General" is QSettings' name for keys outside any group.
    return section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 ? QStringLiteral("%General") : SafeName(section);
}
// The registry the original used ignores the case of section and key names: an existing
// spelling is used when one matches.
QString Existing(const QStringList& names, const QString& wanted)
{
    for (const QString& n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return wanted;
}
void EnterSection(QSettings& s, const QString& section)
{
    s.beginGroup(Existing(s.childGroups(), GroupName(section)));
}
QString KeyName(QSettings& s, const QString& key) { return Existing(s.childKeys(), SafeName(key)); }
} // namespace

QString SettingsFile(const QString& appName)
{
    QString folder = Folder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Filarion");
    return QDir(folder).filePath(SafeName(appName) + QStringLiteral(".ini"));
}

void SetSettingsFolder(const QString& folder) { Folder() = folder; }

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(SettingsFile(appName), QSettings::IniFormat);
    EnterSection(s, section);
    const QString k = KeyName(s, key);
    return s.contains(k) ? s.value(k).toString() : defaultValue;
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(QFileInfo(SettingsFile(appName)).absolutePath());
    QSettings s(SettingsFile(appName), QSettings::IniFormat);
    EnterSection(s, section);
    s.setValue(KeyName(s, key), value);
    s.endGroup();
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s(SettingsFile(appName), QSettings::IniFormat);
    if (key.isEmpty()) {
        s.remove(Existing(s.childGroups(), GroupName(section)));
    } else {
        EnterSection(s, section);
        s.remove(KeyName(s, key));
        s.endGroup();
    }
    s.sync();
}

std::vector<std::pair<QString, QString>> GetAllSettings(const QString& appName, const QString& section)
{
    QSettings s(SettingsFile(appName), QSettings::IniFormat);
    EnterSection(s, section);
    std::vector<std::pair<QString, QString>> out;
    for (const QString& k : s.childKeys())
        out.emplace_back(Unsafe(k), s.value(k).toString());
    return out;
}

} // namespace os
