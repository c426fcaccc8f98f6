/*
 * Keeps settings in a per-user INI file, looks through /proc for a running program and starts
 * outside programs detached. The three settings functions each open their own short-lived store
 * and name an entry as section/key, so nothing is shared between calls.
 */
#include "shell/SystemServices.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace sys {

namespace {

QString SettingKey(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

QSettings Store(const QString& appName)
{
    // QSettings cannot be copied, so the object has to be made in the return statement itself.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, appName);
}

} // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    return Store(appName).value(SettingKey(section, key), defaultValue).toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QSettings s = Store(appName);
    s.setValue(SettingKey(section, key), value);
    // Writes the change out now, so a program started next can already read it.
    s.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s = Store(appName);
    s.remove(SettingKey(section, key));
    s.sync();
}

bool IsProcessRunning(const QString& name)
{
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    int examined = 0;
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toInt(&numeric);
        if (!numeric)
            continue;
        // Only numeric names, the processes, count towards the limit.
        if (++examined > 1024)
            break;
        // The executable the process runs; a process of another user whose link cannot be read is passed over.
        QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (exe.isEmpty())
            continue;
        // Linux adds this ending, ten characters long, when the program file was removed or
        // replaced while running.
        if (exe.endsWith(QLatin1String(" (deleted)")))
            exe.chop(10);
        const QString base = QFileInfo(exe).fileName();
        if (base.length() == name.length() && base.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool StartProgram(const QString& path, const QStringList& arguments, const QString& workingDir)
{
    // A bare command name is not searched for in PATH.
    if (!QFileInfo(path).isFile())
        return false;
    return QProcess::startDetached(path, arguments, workingDir);
}

} // namespace sys
