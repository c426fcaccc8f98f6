// A fresh program folder for one test: a temporary directory that FILARION_HOME points at,
// holding a copy of the resources. Removed, and FILARION_HOME restored, when the test ends.
#pragma once
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

// Copies the files and folders below `from` into the folder `to`.
void CopyTree(const QString& from, const QString& to);

class ProgramFolder {
public:
    explicit ProgramFolder(bool copyResources = true);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The folder, with a trailing '/'.
    QString path() const;
    // A file inside the folder.
    QString file(const QString& name) const;

private:
    QTemporaryDir dir_;
    QByteArray oldHome_;
    bool hadHome_;
};

} // namespace testing_support
