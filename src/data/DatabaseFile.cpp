/*
 * Judges whether a file can serve as the program's database by a chain of checks that goes from
 * cheap to deep: what stands at the path, read permission, size, the first bytes, for a chosen
 * file a read in another process, then the open with the password, the pages and the expected
 * tables. The first check that fails ends the chain and gives the verdict, so each step relies on
 * the earlier ones having passed. Outcomes travel as a DatabaseFileCheck, with the user's sentence
 * kept apart from the engine's words.
 */
#include "data/DatabaseFile.h"
#include "platform/os/System.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TableCatalog.h"
#include "platform/db/Database.h"
#include "platform/db/ReadApart.h"
#include "platform/ui/WaitWindow.h"
#include <QCoreApplication>
#include "platform/os/Files.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstring>

namespace {

// The engine writes its files in pages of this size: a file of the program that is not a whole
// number of pages has been cut short.
constexpr qint64 kPageSize = 1024;

const QStringList& RequiredTables()
{
    // MissingPart walks this list in order, so when several tables are absent the user reads the
    // first one named here.
    static const QStringList tables = {QStringLiteral("COMPANY"), QStringLiteral("PERSON"), QStringLiteral("1095C"),
                                       QStringLiteral("1095C2"),  QStringLiteral("1095B"),  QStringLiteral("1095B2"),
                                       QStringLiteral("1094C"),   QStringLiteral("1094B")};
    return tables;
}

DatabaseFileCheck Verdict(DatabaseFileState state, const QString& problem, const QString& detail = QString())
{
    return DatabaseFileCheck{state, problem, detail};
}

bool StartsAsPlainDatabase(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The text has 15 characters; the length 16 takes in the literal's closing zero byte, which
    // belongs to the header of a plain SQLite file. A shorter file compares unequal and is left to
    // the later checks.
    return f.read(16) == QByteArray("SQLite format 3", 16);
}

// The first table or column of the program that the database lacks, as the end of a sentence.
QString MissingPart(db::Database& d)
{
    const data::Catalog catalog = data::DeliveredCatalog();
    for (const QString& name : RequiredTables()) {
        if (!d.TableExists(name))
            return QStringLiteral("it has no table ") + name;
        // Names are put in capitals on both sides, so a column that differs only in letter case
        // counts as present. Extra columns in the file are not reported.
        QSet<QString> present;
        for (const db::FieldDef& f : d.GetTableDef(name).fields)
            present.insert(f.name.toUpper());
        for (const data::CatalogTable& t : catalog) {
            if (t.layout.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            for (const db::FieldDef& f : t.layout.fields)
                if (!present.contains(f.name.toUpper()))
                    return QStringLiteral("its table ") + name + QStringLiteral(" has no column ") + f.name;
        }
    }
    return QString();
}

// The file cannot be read because no folder takes the copy it is read from: the temporary folder
// is named with what is wrong with it, and what the user can do.
DatabaseFileCheck NoPlaceVerdict(const QString& path, const db::NoPlaceForCopy& e)
{
    const QString folder = QStringLiteral("the temporary folder ") + e.folder();
    QString why, remedy;
    switch (e.systemError()) {
    case ENOSPC:
    // A used-up quota and a file size limit get the same advice as a full disk.
    case EDQUOT:
    case EFBIG:
        why = QStringLiteral("that folder is full");
        remedy = QStringLiteral("make room in that folder");
        break;
    case EROFS:
        why = QStringLiteral("that folder is on read-only media");
        remedy = QStringLiteral("make that folder writable");
        break;
    case EACCES:
    case EPERM:
        why = QStringLiteral("that folder cannot be written to");
        remedy = QStringLiteral("make that folder writable");
        break;
    case ENOENT:
    case ENOTDIR:
        why = QStringLiteral("that folder does not exist");
        remedy = QStringLiteral("make that folder");
        break;
    default:
        why = QStringLiteral("the system reports of that folder: ") + os::SystemErrorText(e.systemError());
        remedy = QStringLiteral("mend that folder");
    }
    // The word follows the file found: a -wal file with bytes in it makes the sentence say log,
    // otherwise it says journal.
    return Verdict(DatabaseFileState::NoPlaceToRead,
                   QStringLiteral("The file ") + path + QStringLiteral(" cannot be read: it is read with the ")
                       + (QFileInfo(path + QStringLiteral("-wal")).size() > 0 ? QStringLiteral("log") : QStringLiteral("journal"))
                       + QStringLiteral(" beside it from a copy in ")
                       + folder + QStringLiteral(", and ") + why + QStringLiteral(".\r\nPlease ") + remedy
                       + QStringLiteral(" (or set TMPDIR to another folder) and try again."),
                   e.detail());
}

bool LogBeside(const QString& path)
{
    // QFileInfo gives size 0 for a file that does not exist, so an absent log and an empty one
    // count alike: neither holds pages.
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0 || QFileInfo(path + QStringLiteral("-journal")).size() > 0;
}

} // namespace

QString NoPlaceToReadProblem(const QString& path, const QString& folder, int systemError)
{
    // The exception is built only to carry the folder and the error number into the shared
    // wording; it is not thrown.
    return NoPlaceVerdict(path, db::NoPlaceForCopy(folder, systemError, QString())).problem;
}

QString ReadChosenFileApart(const QString& path, const QString& key, QString* detail, DatabaseFileState* state)
{
    db::ApartRead read(path, key, {QCoreApplication::applicationDirPath(), AppPath()});
    auto wait = std::make_shared<ui::WaitWindow>(QStringLiteral("Checking the file ") + path + QStringLiteral("\u2026"));
    // The callback holds the window weakly, so a call that comes after this function has let go of
    // the window does nothing.
    std::weak_ptr<ui::WaitWindow> waiting = wait;
    read.Start([waiting] {
        if (const auto w = waiting.lock())
            w->Finish();
    });
    // A false result means the wait ended without the read finishing, so the read is cancelled
    // before its verdict is taken.
    if (!wait->Run())
        read.Cancel();
    const db::ApartVerdict& v = read.Verdict();
    const QString file = QStringLiteral("The file ") + path;
    QString problem;
    DatabaseFileState kind = DatabaseFileState::FailsEngine;
    switch (v.end) {
    case db::ApartEnd::Read:
    // A refusal returns the empty text just as a full read does, and leaves *detail and *state as
    // they were. Callers must therefore test the text before they use either.
    case db::ApartEnd::Refused: return QString();
    case db::ApartEnd::Failed:
    case db::ApartEnd::Silent: problem = file + QStringLiteral(" could not be read: ") + v.words + QLatin1Char('.'); break;
    case db::ApartEnd::NoChecker:
        kind = DatabaseFileState::NotChecked;
        problem = file + QStringLiteral(" could not be read: ") + v.words
                  + QStringLiteral(", and no file is read without it.\r\nPlease install the program again.");
        break;
    case db::ApartEnd::Cancelled:
        kind = DatabaseFileState::NotChecked;
        problem = file + QStringLiteral(" was not read: its check was cancelled.");
        break;
    }
    if (detail)
        *detail = QStringLiteral("filarion-dbcheck ") + v.checker + QStringLiteral(": ") + v.words;
    if (state)
        *state = kind;
    return problem;
}

// AppPath ends with a slash, so the folder name is appended directly.
void UseProgramFolderForCopies() { db::Database::SetSpareCopyFolder(AppPath() + QStringLiteral("Work")); }

DatabaseFileCheck CheckDatabaseFile(const QString& path, PageCheck pages, Reading reading)
{
    const QFileInfo fi(path);
    const QString file = QStringLiteral("The file ") + path;
    switch (os::KindOf(path)) {
    case os::PathKind::Missing:
    case os::PathKind::DanglingLink: return Verdict(DatabaseFileState::Missing, file + QStringLiteral(" does not exist."));
    case os::PathKind::Folder:
    case os::PathKind::Device:
    case os::PathKind::Other:
        return Verdict(DatabaseFileState::NotAFile, os::NotAFileText(path, os::KindOf(path), QStringLiteral("a database file")));
    case os::PathKind::File: break;
    }
    // A file this user may not read is not known to be damaged: it is named by that cause.
    const QString shown = fi.isSymLink() ? path + QStringLiteral(" (a link to ") + os::FollowLinks(path) + QLatin1Char(')') : path;
    // The permission is tested on the file a link leads to, while the sentence shows both the link
    // and its target.
    if (const QString unreadable = os::ReadPermissionCause(
            shown, os::FollowLinks(path), QStringLiteral("Please ask that user to let you read it, or open it as that user."));
        !unreadable.isEmpty())
        return Verdict(DatabaseFileState::Unreadable, unreadable);
    // This has to come before the open, because SQLite takes a file of 0 bytes for a new, empty
    // database.
    if (fi.size() == 0)
        return Verdict(DatabaseFileState::Empty, file + QStringLiteral(" is empty: it holds no data."));
    if (StartsAsPlainDatabase(path))
        return Verdict(DatabaseFileState::NotProtected,
                       file + QStringLiteral(" is not a database of this program: it is not protected with the program's password."));
    if (reading == Reading::Chosen) {
        QString detail;
        DatabaseFileState state = DatabaseFileState::FailsEngine;
        const QString problem = ReadChosenFileApart(path, QString::fromLatin1(kDatabasePassword), &detail, &state);
        // An empty text is not yet a sound verdict: a file the engine refused in the checker is
        // opened again below, where the refusal gets its own state.
        if (!problem.isEmpty())
            return Verdict(state, problem, detail);
    }
    const QString damaged = file + QStringLiteral(" is damaged: part of it cannot be read.");
    // Pages in a log or a journal are not in the file: only a file without one holds them all.
    const bool whole = !LogBeside(path);
    // Declared outside the try block because the page and table checks below still need the
    // connection. Whether a log or journal lay beside the file has been settled by now, before an
    // AsOpened open can roll one back.
    std::unique_ptr<db::Database> d;
    try {
        // A file to be left untouched is read as it lies (the engine told it cannot change), or with
        // its log or journal from a private copy: a read-only open of a file in write-ahead-log mode
        // would still make the log's index and an empty log beside it.
        d = reading == Reading::AsOpened ? db::Database::OpenInPlace(path, QString::fromLatin1(kDatabasePassword))
                                         : db::Database::OpenWithoutTrace(path, QString::fromLatin1(kDatabasePassword));
    } catch (const db::NoPlaceForCopy& e) {
        // Handled apart from the other errors: a copy that found no place says nothing about the
        // file, which must not end up as Damaged.
        return NoPlaceVerdict(path, e);
    } catch (const db::Error& e) {
        // A password error on a file with a broken last page is put down to the cut. For example,
        // 10,300 bytes are ten pages and 60 bytes over, so the file is Damaged; 10,240 bytes leave
        // nothing over and give WrongPassword.
        if (e.number() == db::errNotValidPassword && fi.size() % kPageSize != 0)
            return Verdict(DatabaseFileState::Damaged, damaged, QStringLiteral("cut short: ") + e.detail());
        if (e.number() == db::errNotValidPassword)
            return Verdict(DatabaseFileState::WrongPassword,
                           file + QStringLiteral(" cannot be opened with the program's password: it is protected with another ")
                               + QStringLiteral("password, or it is not a database of this program."),
                           e.detail());
        return Verdict(DatabaseFileState::Damaged, damaged, QString::fromUtf8(e.what()));
    }
    // With BySize, a file of exactly 67,108,864 bytes (64 MiB) still gets the full check; one byte
    // more gets the quick one.
    const bool full = pages == PageCheck::Full || (pages == PageCheck::BySize && fi.size() <= kFullCheckLimit);
    const QString problem = d->CheckPages(full);
    if (!problem.isEmpty())
        return Verdict(DatabaseFileState::Damaged, damaged, problem);
    if (fi.size() % kPageSize != 0)
        return Verdict(DatabaseFileState::Damaged, damaged, QStringLiteral("not a whole number of pages"));
    try {
        // A copy cut off at a page boundary still names all its pages in its first one.
        const qint64 named = d->Scalar(QStringLiteral("PRAGMA page_count")).toLongLong()
                             * d->Scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        // A new QFileInfo asks the disk again, since fi keeps the size it read before the open. If
        // the first page names 100 pages of 1024 bytes, 102,400 bytes are expected; a file of
        // 81,920 bytes leaves no remainder in the test above, but is found cut short here.
        if (whole && named > QFileInfo(path).size())
            return Verdict(DatabaseFileState::Damaged, damaged,
                           QStringLiteral("cut short: %1 of %2 bytes").arg(QFileInfo(path).size()).arg(named));
        // Looked for only after the pages have passed, so that a table lost to damage is not taken
        // for a sign of a foreign database.
        const QString missing = MissingPart(*d);
        if (!missing.isEmpty())
            return Verdict(DatabaseFileState::Foreign, file + QStringLiteral(" is not a database of this program: ") + missing
                                                           + QLatin1Char('.'));
    } catch (const db::Error& e) {
        return Verdict(DatabaseFileState::Damaged, damaged, QString::fromUtf8(e.what()));
    }
    return DatabaseFileCheck{};
}
