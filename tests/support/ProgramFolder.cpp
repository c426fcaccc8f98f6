/*
 * Points FILARION_HOME at a temporary folder for the object's life. The variable belongs to the
 * whole process and each object puts back the value it found, so nested objects must end in
 * reverse order.
 */
#include "support/ProgramFolder.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace testing_support {

void CopyTree(const QString& from, const QString& to)
{
    QDir src(from);
    if (!src.exists())
        return;
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString rel = src.relativeFilePath(p);
        // QFile::copy makes no folders, so each one has to exist before the files in it are
        // copied.
        if (it.fileInfo().isDir())
            QDir(to).mkpath(rel);
        else
            QFile::copy(p, to + "/" + rel);
    }
}

ProgramFolder::ProgramFolder(bool copyResources)
    : hadHome_(qEnvironmentVariableIsSet("FILARION_HOME"))
{
    oldHome_ = qgetenv("FILARION_HOME");
    if (copyResources)
        CopyTree(QStringLiteral(FILARION_SOURCE_RESOURCES), dir_.path());
    qputenv("FILARION_HOME", dir_.path().toUtf8());
}

ProgramFolder::~ProgramFolder()
{
    // An empty oldHome_ could mean unset or set to nothing; hadHome_ tells the two apart.
    if (hadHome_)
        qputenv("FILARION_HOME", oldHome_);
    else
        qunsetenv("FILARION_HOME");
}

QString ProgramFolder::path() const { return dir_.path() + "/"; }

QString ProgramFolder::file(const QString& name) const { return path() + name; }

} // namespace testing_support
