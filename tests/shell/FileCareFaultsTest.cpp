// A careful user's bad day, one case per fault: a damaged backup, another program's database, a
// copy left behind without its database, a read-only backup folder, a full disk, a run killed in
// the middle of a compaction or a restore, a database damaged before the start; a program folder
// on read-only media or on a full disk, a read-only database file, a database kept elsewhere
// through a link (one that leads nowhere too), a folder or a device in the database's place, a
// backup in write-ahead-log mode on read-only media; a temporary folder that is full or missing,
// with and without room in the program folder for the copy a database must be read from; a
// restore over a read-only database; runs ended by a signal in a restore or a backup, and the start
// that follows. Each case shows the message the user reads, word for word, and that the user's
// data are still there. The cases on read-only media and full disks mount them for the test (a
// read-only bind mount, a small tmpfs) and skip where mounting is refused.
#include "ShellTest.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/RestoreDatabase.h"
#include "shell/frmArchive.h"
#include "shell/frmMain.h"
#include "shell/modUtilityEntries.h"
#include "data/DatabaseFile.h"
#include "support/Drivers.h"
#include "support/FaultyFiles.h"
#include "support/TestDatabase.h"
#include "platform/os/Files.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <utility>
#include <csignal>
#include <sys/stat.h>

using namespace shell_test;
using namespace testing_support;

namespace {

// The disk as a bad day has it: a folder on read-only media, or only so many bytes of room.
class FaultyFileSystem : public FileSystem {
public:
    QString readOnlyFolder; // files cannot be made below it
    qint64 room = -1;       // bytes that still fit; -1 for no limit
    // Runs once, at the first piece written: another program at work on a file meanwhile.
    std::function<void()> atFirstWrite;
    int CreateNew(const QString& path) override
    {
        if (!readOnlyFolder.isEmpty() && path.startsWith(readOnlyFolder))
            return -EROFS;
        return FileSystem::CreateNew(path);
    }
    int Write(int fd, const char* data, qint64 size) override
    {
        if (atFirstWrite)
            std::exchange(atFirstWrite, nullptr)();
        if (room < 0)
            return FileSystem::Write(fd, data, size);
        const qint64 fits = std::min(size, room);
        if (fits > 0 && FileSystem::Write(fd, data, fits) != 0)
            return EIO;
        room -= fits;
        return fits < size ? ENOSPC : 0;
    }
};

// The delivered database with the rows the program sets at its first start, made once per run.
QString DeliveredTemplate()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath("w2015.mdb");
        EXPECT_TRUE(CopyDeliveredDatabase(p));
        auto d = db::Database::Open(p, QString::fromLatin1(kDatabasePassword));
        d->Execute("UPDATE LogFile SET Tutorials = '0'");
        d->Close();
        return p;
    }();
    return path;
}

QString Password() { return QString::fromLatin1(kDatabasePassword); }

const QString kNewLine = QStringLiteral("\r\n");
const QString kProduct = QStringLiteral("2015 Filarion by Quorvane");
const QString kRestoreTitle = QStringLiteral("Restore ACA Database");

// A box the user sees, and the answer given: a message box, one with its own captions (Repair,
// Restore, Close), or a file dialog (the answer is the file chosen).
struct ExpectedBox {
    enum Kind { Message, Choices, OpenFile, SaveFile };
    Kind kind;
    TextMatch text;
    int answer = ui::vbOK;
    QString title;
};
ExpectedBox Message(const TextMatch& text, const QString& title, int answer = ui::vbOK)
{
    return ExpectedBox{ExpectedBox::Message, text, answer, title};
}
ExpectedBox Choices(const QString& text, int answer) { return ExpectedBox{ExpectedBox::Choices, text, answer, kProduct}; }
ExpectedBox OpenFile(const QString& file) { return ExpectedBox{ExpectedBox::OpenFile, file, 0, QString()}; }
ExpectedBox SaveFile(const QString& file) { return ExpectedBox{ExpectedBox::SaveFile, file, 0, QString()}; }

class Faults;

struct FaultCase {
    const char* name;
    // Lays the files out (and the fault in place) before the main window loads.
    std::function<void(Faults&)> lay;
    // What the user then does in the running program; empty when the fault shows at the start.
    std::function<void(Faults&)> act;
    // The boxes the user sees, in order, with the answers given.
    std::function<std::vector<ExpectedBox>(Faults&)> boxes;
    // The company whose row must be in w2015.mdb afterwards, and the employees with it.
    int companyKept;
    int employeesKept;
    // What else the case shows.
    std::function<void(Faults&)> check;
};

// A failing case is named by its sentence, not its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class Faults : public ShellTest, public ::testing::WithParamInterface<FaultCase> {
public:
    using ShellTest::dialogs;
    using ShellTest::folder;
    using ShellTest::H;
    using ShellTest::Sql;
    using ShellTest::Text;
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        previousFs = SetFileSystem(&fs);
        SetEndProgramHook([this] { ++ended; });
        gBackupDone = 0;
    }
    void TearDown() override
    {
        gBackupDone = -1;
        // The program lets go of the disks before they go, and they go before the folder does.
        ui::Forms::UnloadAll();
        ui::DoEvents();
        gDatabase().CloseDB();
        mounts.clear();
        tmpdir.reset();
        db::Database::SetSpareCopyFolder(QString());
        running.reset();
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetFileSystem(previousFs);
        SetPrinters(previousPrinters);
        os::SetMachineSources();
    }

    QString File(const QString& name) const { return folder->file(name); }
    QString Live() const { return File("w2015.mdb"); }
    QString BackupFile() const { return File("Backup/ACA-Bkp_2016-03-31--0905.bkp"); }

    // A database of the program holding company `company` with `employees` employees.
    void MakeDatabase(const QString& path, int company, int employees = 0)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(QFile::copy(DeliveredTemplate(), path));
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        auto d = db::Database::Open(path, Password());
        d->Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (?, 'KEPT CO')", {db::Value(company)});
        d->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME) "
                                  "SELECT i, %2, '123-45-' || substr('0000' || i, -4), 'ANN', 'LEE' FROM n")
                       .arg(employees)
                       .arg(company));
        if (employees == 0)
            d->Execute("DELETE FROM PERSON");
        d->Close();
        db::Database::UseRollbackJournal(path, Password());
    }
    // The backup that the restore cases choose.
    void MakeBackup(int company) { MakeDatabase(BackupFile(), company, 3); }

    // Loads the main window (the start's checks run here) and, unless the start ended, shows it.
    void Start()
    {
        frmMain* m = frmMainForm();
        if (ended == 0)
            m->Show();
        ui::DoEvents();
    }
    // The rows of a company and of its employees in a database file; -1 when it cannot be read.
    static std::pair<int, int> RowsIn(const QString& path, int company)
    {
        try {
            auto d = db::Database::OpenReadOnly(path, Password());
            return {d->Scalar("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = ?", {db::Value(company)}).toInt(),
                    d->Scalar("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = ?", {db::Value(company)}).toInt()};
        } catch (const db::Error&) {
            return {-1, -1};
        }
    }
    QStringList Kept() const { return QDir(File("Backup")).entryList({"ACA-Kept_*.bkp"}, QDir::Files, QDir::Name); }
    // The databases restores replaced, kept as backups.
    QStringList Replaced() const { return QDir(File("Backup")).entryList({"ACA-Replaced_*.bkp"}, QDir::Files, QDir::Name); }
    static QString When(const QString& path)
    {
        return QFileInfo(path).lastModified().toString("MM/dd/yyyy hh:mm AP");
    }

    // Puts a mount in place for the case; false (with the reason in refused) where mounting is refused.
    bool MountReadOnly(const QString& path) { return Keep(TestMount::ReadOnly(path, &refused)); }
    bool MountSmallDisk(qint64 bytes) { return Keep(TestMount::SmallDisk(folder->path(), bytes, &refused)); }
    bool Keep(std::unique_ptr<TestMount> m)
    {
        if (!m)
            return false;
        mounts.push_back(std::move(m));
        return true;
    }
    // The temporary folder of the run: a folder of the test (`fault` says which: "full", a disk of
    // its own with no room; "missing", a folder that does not exist; "roomy"). False where the
    // fault needs a mount and mounting is refused.
    bool UseTemporaryFolder(const QString& fault)
    {
        temporary = File("tmp");
        if (fault != "missing")
            QDir().mkpath(temporary);
        if (fault == "full") {
            if (!Keep(TestMount::SmallDisk(temporary, 16 * 1024, &refused)))
                return false;
            FillDisk(temporary);
        }
        tmpdir = std::make_unique<ScopedEnvironment>("TMPDIR", temporary);
        return true;
    }
    // The program folder's disk with this much room left, the database on it already.
    bool LeaveRoomInProgramFolder(qint64 room)
    {
        if (!MountSmallDisk(12 << 20))
            return false;
        FillDisk(folder->path(), room);
        return true;
    }
    // What lies in the temporary folder and in the program folder's own folder for copies.
    QStringList Temporary() const { return QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
    bool WorkFolderThere() const { return QFileInfo::exists(File("Work")); }
    // Makes w2015.mdb read-only where it lies, keeping its bytes to compare.
    void MountReadOnlyLive()
    {
        if (!MountReadOnly(Live()))
            GTEST_SKIP() << refused.toStdString();
        backupBefore = FileBytes(Live());
    }
    // The database kept on another disk, which w2015.mdb links to.
    QString Elsewhere() const { return elsewhere.filePath("data/w2015.mdb"); }
    void LinkLiveTo(const QString& target) { ASSERT_TRUE(QFile::link(target, Live())); }
    bool LinkStays(const QString& target) const
    {
        return QFileInfo(Live()).isSymLink() && QFileInfo(Live()).symLinkTarget() == target;
    }
    static ino_t Inode(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }
    // Ends the run as the user does, declining the backup; the close compacts the database.
    void ExitWithoutBackup() { frmMainForm()->mnuExit_Click(); }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
    FaultyFileSystem fs;
    std::unique_ptr<QLockFile> running; // the lock of a copy that runs beside the test's
    std::vector<std::unique_ptr<TestMount>> mounts;
    QString refused;
    QTemporaryDir elsewhere;
    ino_t inode = 0;         // a case's inode of a file before the run
    QByteArray backupBefore; // a case's copy of the backup's bytes
    qint64 sizeBefore = 0;   // a case's size of a file before the run
    QString temporary;       // the temporary folder a case sets (TMPDIR)
    QStringList temporaryBefore;
    std::unique_ptr<ScopedEnvironment> tmpdir;
    QString stamp;           // a case's time stamp of a file it left
    FileSystem* previousFs = nullptr;
    int ended = 0;
};

QString RestoreRefused(const QString& why) { return why + kNewLine + "The database has not been changed."; }
QString NotABackup() { return kNewLine + "It is not a backup that can take the database's place."; }
QString KeptAsideNote(Faults& t, const QString& kept)
{
    return "An interrupted compaction or restore left a copy of the database behind. The program goes on with " + t.Live()
           + " and keeps the copy as:" + kNewLine + kept + kNewLine + "You can restore it from there if you need it.";
}
// Everything below a folder, by its path there: a file's bytes, "<folder>", or where a link leads
// (never followed).
using FolderTree = std::map<std::string, std::string>;
FolderTree Tree(const QString& folder)
{
    FolderTree out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        const QString name = QDir(folder).relativeFilePath(fi.filePath());
        out[name.toStdString()] = (fi.isSymLink() ? "<link to " + fi.symLinkTarget().toUtf8() + ">"
                                   : fi.isDir()   ? QByteArray("<folder>")
                                                  : FileBytes(fi.filePath()))
                                      .toStdString();
    }
    return out;
}
// The trees a case took before the run, by folder.
std::map<QString, FolderTree>& Trees(Faults&)
{
    static std::map<QString, FolderTree> trees;
    return trees;
}

// The kept backup's name carries the moment of the restore: the text up to it.
QString KeptAsBackup(Faults& t)
{
    return "The database it replaced is kept as a backup, which you can restore like any other:" + kNewLine
           + t.File("Backup/ACA-Replaced_");
}
TextMatch RestoredClosing(Faults& t)
{
    return Containing("The database has been restored " + kNewLine + "and the program will now close." + kNewLine + kNewLine
                      + KeptAsBackup(t));
}
QString DamagedChoices(Faults& t, bool withRepair)
{
    return "The file " + t.Live() + " is damaged: part of it cannot be read." + kNewLine + kNewLine
           + (withRepair ? "Repair: mend the database and close the program." + kNewLine : QString())
           + "Restore: put a backup in its place; the damaged file is kept in the folder " + t.File("Backup") + "." + kNewLine
           + "Close: close the program and change nothing.";
}

void ChooseRestore(Faults&) { RestoreDatabase(); }
void ChooseBackup(Faults&) { BackupDatabase(); }
void Exit(Faults& t) { t.ExitWithoutBackup(); }

QString CannotStart(const QString& why)
{
    return kProduct + " cannot start, because it cannot write to its program folder." + kNewLine + why + kNewLine + kNewLine
           + "The program will now close; the database has not been opened.";
}
QString NotAFile(Faults& t, const QString& what)
{
    return "The path " + t.Live() + " " + what + ", not a database file." + kNewLine + kNewLine
           + "Please put the database file w2015.mdb in its place." + kNewLine
           + "The program will now close without changing anything.";
}
ExpectedBox BackupQuestion()
{
    return Message("We recommend you back up data after every use." + kNewLine + "Would you like to back up your data now?",
                   kProduct + " - Backup Data", ui::vbNo);
}
// The read-only database: the warning at the start, then the close as the user ends the run.
std::vector<ExpectedBox> ReadOnlyWarningThenExit(Faults& t)
{
    return {Message("The database " + t.Live() + " is read-only: you can look at your data, but no change can be saved." + kNewLine
                        + kNewLine + "To work with your data, close the program, make the file writable, and start the program again.",
                    kProduct),
            BackupQuestion()};
}
void LeftAsItWas(Faults& t)
{
    EXPECT_EQ(t.ended, 0);
    EXPECT_EQ(t.dialogs.Shown().front().icon, ui::vbExclamation);
    EXPECT_EQ(FileBytes(t.Live()), t.backupBefore);
    EXPECT_FALSE(QFile::exists(t.File("w20152.mdb")));
}
const QString kMissing = "Please save the ACA database (w2015.mdb) in the same directory with the program.";
// A sound copy of the program's database left in write-ahead-log mode, as a plain copy of the
// live database is.
void MakeWalDatabase(Faults& t, const QString& path, int company)
{
    t.MakeDatabase(path, company, 3);
    auto d = db::Database::Open(path, Password());
    d->Execute("PRAGMA journal_mode=WAL");
    d->Close();
}

// The database at path (company `company` with `employees` employees) as a run left it that was
// cut off while it had it open: its last company, 300, is in the log alone, and the log has no
// index beside it.
void MakeLoggedDatabase(Faults& t, const QString& path, int company, int employees = 3)
{
    t.MakeDatabase(path, company, employees);
    std::unique_ptr<db::Database> d = db::Database::Open(path, Password());
    d->Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (300, 'LOGGED CO')");
    LeaveLogBehind(path, [&] { d.reset(); });
    QFile::remove(path + "-shm");
}
void MakeReadOnly(const QString& path)
{
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
}
// The sentence that says a file cannot be read for want of a place for its copy.
QString NoPlaceToRead(Faults& t, const QString& file, const QString& why)
{
    return "The file " + file + " cannot be read: it is read with the log beside it from a copy in the temporary folder "
           + t.temporary + ", and " + why + " (or set TMPDIR to another folder) and try again.";
}
const QString kMissingFolder = "that folder does not exist.\r\nPlease make that folder";
const QString kFullFolder = "that folder is full.\r\nPlease make room in that folder";
// The read-only database names the file: its mode grants writing to no one.
QString CannotReplace(Faults& t)
{
    return "The database " + t.Live() + " is read-only: a backup cannot take its place." + kNewLine + kNewLine
           + "To work with your data, close the program, make the file writable, and start the program again.";
}

// A machine id of the test's, in a file of its own: the machine the program runs on in a case, or
// another machine that shares its program folder.
QString MachineIdFile(const QByteArray& id)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(id));
    WriteFile(path, id + "\n");
    return path;
}
const QByteArray kThisMachine = "5c0ffee0000000000000000000000001";
const QByteArray kFilingRoomPc = "f11e0000000000000000000000000002";

// The folders of the program's own that a case laid, by what should become of them.
struct LaidFolders {
    QStringList gone, staying;
};
LaidFolders& Laid(Faults&)
{
    static LaidFolders laid;
    return laid;
}

QString StillBeingWritten(const QString& file, qint64 from, qint64 to)
{
    return RestoreRefused("The file " + file + QStringLiteral(" is still being written: its size changed from %1 to %2 bytes while it was read.").arg(from).arg(to)
                          + kNewLine + "Please wait until it is finished, then restore it.");
}

const FaultCase kCases[] = {
    {"the start removes what ended runs of this machine left, under an earlier host name too, and leaves what another machine's "
     "runs are at work in",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         ASSERT_TRUE(t.UseTemporaryFolder("roomy"));
         QDir().mkpath(t.File("Backup"));
         QDir().mkpath(t.File("Work"));
         LaidFolders& laid = Laid(t);
         laid = {};
         // Each run ended here without a clean-up: on this machine, its process is gone, whatever
         // this machine was called then (its mark names it by its machine id, or, written by an
         // earlier version, by this host name alone); on the other machine of the same host name,
         // whose locks this machine cannot see, its run may be at work on the copy now.
         const auto makeAs = [&](const QStringList& idFiles, const QString& host, const QString& place, const char* prefix) {
             os::SetMachineSources(idFiles, host);
             const QString made = AbandonedOwnFolder(place, prefix, {"copy.mdb", "copy.mdb-wal"});
             EXPECT_FALSE(made.isEmpty());
             return made;
         };
         for (const auto& [place, prefix] : {std::pair{t.File("Backup"), ".filarion-part-"}, std::pair{t.File(""), ".filarion-part-"},
                                             std::pair{t.File("Work"), "filarion-copy-"}, std::pair{t.temporary, "filarion-copy-"}}) {
             laid.gone << makeAs({MachineIdFile(kThisMachine)}, "laptop-at-home", place, prefix);
             laid.gone << makeAs({t.File("no-machine-id")}, "laptop-at-office", place, prefix);
             laid.staying << makeAs({MachineIdFile(kFilingRoomPc)}, "laptop-at-office", place, prefix);
         }
         os::SetMachineSources({MachineIdFile(kThisMachine)}, QStringLiteral("laptop-at-office"));
     },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{}; }, 100, 5,
     [](Faults& t) {
         const QString log = QString::fromUtf8(FileBytes(t.File("error.log")));
         for (const QString& gone : Laid(t).gone) {
             EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
             EXPECT_TRUE(log.contains("Removed " + gone)) << log.toStdString();
         }
         for (const QString& staying : Laid(t).staying) {
             EXPECT_EQ(FileBytes(staying + "/copy.mdb-wal"), "pages") << staying.toStdString();
             EXPECT_EQ(log.count(staying), 1) << log.toStdString();
             EXPECT_TRUE(log.contains("Left " + staying + ": another machine made it (laptop-at-office, machine id "
                                      + QString::fromLatin1(kFilingRoomPc) + "), and its run there may be at work in it"))
                 << log.toStdString();
         }
     }},

    {"a plain copy chosen through a link in another folder restores with the changes of the log beside the file it leads to",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         MakeLoggedDatabase(t, t.Elsewhere(), 200);
         QDir().mkpath(t.elsewhere.filePath("Links"));
         ASSERT_TRUE(QFile::link(t.Elsewhere(), t.elsewhere.filePath("Links/latest.bkp")));
         t.backupBefore = FileBytes(t.Elsewhere()) + FileBytes(t.Elsewhere() + "-wal");
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{OpenFile(t.elsewhere.filePath("Links/latest.bkp")), Message(RestoredClosing(t), "Database restored")};
     },
     200, 3,
     [](Faults& t) {
         EXPECT_EQ(t.RowsIn(t.Live(), 300), std::make_pair(1, 0));
         EXPECT_EQ(FileBytes(t.Elsewhere()) + FileBytes(t.Elsewhere() + "-wal"), t.backupBefore);
         EXPECT_EQ(QDir(t.elsewhere.filePath("Links")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                   QStringList({"latest.bkp"}));
     }},

    {"a text file named like a backup is refused as no database of the program's, not as damaged",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         QDir().mkpath(t.File("Backup"));
         WriteFile(t.BackupFile(), "Employee,SSN,Months\r\nAnn Lee,123-45-6789,All 12\r\n");
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             OpenFile(t.BackupFile()),
             Message(RestoreRefused("The file " + t.BackupFile() + " is not a database of this program: it holds text." + NotABackup()),
                     kRestoreTitle)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_TRUE(t.Replaced().isEmpty());
     }},

    {"a backup that grows while it is copied is refused as still being written",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.MakeBackup(200);
         t.sizeBefore = QFileInfo(t.BackupFile()).size();
         // The program that writes the backup adds a page while the restore copies it.
         t.fs.atFirstWrite = [&t] {
             QFile f(t.BackupFile());
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(4096, 'x'));
         };
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{OpenFile(t.BackupFile()),
                                         Message(StillBeingWritten(t.BackupFile(), t.sizeBefore, t.sizeBefore + 4096), kRestoreTitle)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_TRUE(t.Replaced().isEmpty());
         EXPECT_TRUE(QDir(t.folder->path()).entryList({".filarion-part-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
     }},

    {"a backup with 8 KB damaged in the middle is refused",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.MakeBackup(200);
         DamageMiddle(t.BackupFile());
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             OpenFile(t.BackupFile()),
             Message(RestoreRefused("The file " + t.BackupFile() + " is damaged: part of it cannot be read." + NotABackup()),
                     kRestoreTitle)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_TRUE(t.Replaced().isEmpty());
     }},

    {"another program's database with the right password is refused",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         QDir().mkpath(t.File("Backup"));
         WriteForeignDatabase(t.BackupFile(), Password());
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             OpenFile(t.BackupFile()),
             Message(RestoreRefused("The file " + t.BackupFile() + " is not a database of this program: it has no table COMPANY."
                                    + NotABackup()),
                     kRestoreTitle)};
     },
     100, 5, [](Faults&) { EXPECT_TRUE(gDatabase().IsOpen()); }},

    {"a lone w20152.mdb is offered back and kept",
     [](Faults& t) { t.MakeDatabase(t.File("w20152.mdb"), 300, 20000); },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{Message(
             "The database " + t.Live() + " is missing, but an interrupted compaction or restore left a copy of it:" + kNewLine
                 + t.File("w20152.mdb") + " (saved " + t.When(t.File("w20152.mdb")) + ")" + kNewLine + kNewLine
                 + "Would you like to bring this copy back as the database?" + kNewLine
                 + "The copy is kept either way; the program starts no new database while it is there.",
             kProduct, ui::vbYes)};
     },
     300, 20000,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 0);
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_EQ(t.RowsIn(t.File("w20152.mdb"), 300), std::make_pair(1, 20000));
     }},

    {"a lone w20152.mdb refused back stays, and no new database is made",
     [](Faults& t) { t.MakeDatabase(t.File("w20152.mdb"), 300, 20000); },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             ExpectedBox{ExpectedBox::Message, Containing("Would you like to bring this copy back as the database?"), ui::vbNo,
                         kProduct},
             Message("The program will now close without changing anything. The copy stays as:" + kNewLine
                         + t.File("w20152.mdb"),
                     kProduct)};
     },
     0, 0,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_FALSE(QFile::exists(t.Live()));
         EXPECT_EQ(t.RowsIn(t.File("w20152.mdb"), 300), std::make_pair(1, 20000));
         // The compaction of a close that follows touches nothing.
         CompactProgramDatabase();
         EXPECT_FALSE(QFile::exists(t.Live()));
         EXPECT_EQ(t.RowsIn(t.File("w20152.mdb"), 300), std::make_pair(1, 20000));
     }},

    {"a backup into a read-only folder fails and the database opens again",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.fs.readOnlyFolder = t.File("Backup");
     },
     ChooseBackup,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             SaveFile(t.BackupFile()),
             Message("The database could not be saved as: " + kNewLine + t.BackupFile() + kNewLine + "The folder "
                         + QDir::toNativeSeparators(t.File("Backup")) + " is on read-only media." + kNewLine
                         + "The database has not been changed.",
                     kProduct)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_EQ(gBackupDone, 0);
         EXPECT_TRUE(QDir(t.File("Backup")).entryList(QDir::Files).isEmpty());
     }},

    {"a restore reads its backup from a read-only folder without writing beside it",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.MakeBackup(200);
         t.backupBefore = FileBytes(t.BackupFile());
         // Nothing can be made beside the backup (its name and any ending after it).
         t.fs.readOnlyFolder = t.BackupFile();
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{OpenFile(t.BackupFile()), Message(RestoredClosing(t), "Database restored")};
     },
     200, 3,
     [](Faults& t) {
         EXPECT_EQ(FileBytes(t.BackupFile()), t.backupBefore);
         EXPECT_EQ(QDir(t.File("Backup")).entryList({"ACA-Bkp*"}, QDir::Files | QDir::Hidden),
                   QStringList({"ACA-Bkp_2016-03-31--0905.bkp"}));
         ASSERT_EQ(t.Replaced().size(), 1);
         EXPECT_EQ(t.RowsIn(t.File("Backup/" + t.Replaced()[0]), 100), std::make_pair(1, 5));
     }},

    {"a backup onto a full disk fails and leaves no part behind",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.fs.room = 20000;
     },
     ChooseBackup,
     [](Faults& t) {
         return std::vector<ExpectedBox>{SaveFile(t.BackupFile()),
                                         Message("The database could not be saved as: " + kNewLine + t.BackupFile() + kNewLine
                                                     + "The disk is full." + kNewLine + "The database has not been changed.",
                                                 kProduct)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_TRUE(QDir(t.File("Backup")).entryList(QDir::Files).isEmpty());
     }},

    {"a backup never writes through a link or into a user's file at the names parts had, nor through a link at its target",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         QDir().mkpath(t.File("Backup"));
         QDir().mkpath(t.elsewhere.filePath("Documents"));
         WriteFile(t.elsewhere.filePath("Documents/letter.txt"), "Dear Sir, the letter's text.");
         WriteFile(t.elsewhere.filePath("Documents/target.txt"), "What the link at the target leads to.");
         ASSERT_TRUE(QFile::link(t.elsewhere.filePath("Documents/letter.txt"), t.BackupFile() + ".part"));
         WriteFile(t.File("Backup/notes.bkp.part"), "the user's notes");
         WriteFile(t.File("Backup/ACA-Bkp_2016-03-31--0905.bkp.part-journal"), "the user's journal");
         ASSERT_TRUE(QFile::link(t.elsewhere.filePath("Documents/target.txt"), t.BackupFile()));
         Trees(t) = {{t.elsewhere.path(), Tree(t.elsewhere.path())}};
     },
     ChooseBackup,
     [](Faults& t) {
         // The link at the chosen name is a file there: replaced on the user's word.
         return std::vector<ExpectedBox>{SaveFile(t.BackupFile()),
                                         Message(t.BackupFile() + " already exists." + kNewLine + "Do you want to replace it?",
                                                 "Back up ACA Database", ui::vbYes),
                                         Message("ACA database has been saved as: " + kNewLine + t.BackupFile() + kNewLine
                                                     + "ACA program is now closed. ",
                                                 "DAR eva 2015")};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_EQ(Tree(t.elsewhere.path()), Trees(t)[t.elsewhere.path()]);
         EXPECT_EQ(QFileInfo(t.BackupFile() + ".part").symLinkTarget(), t.elsewhere.filePath("Documents/letter.txt"));
         EXPECT_EQ(FileBytes(t.File("Backup/notes.bkp.part")), "the user's notes");
         EXPECT_EQ(FileBytes(t.File("Backup/ACA-Bkp_2016-03-31--0905.bkp.part-journal")), "the user's journal");
         // The link at the target gave way to the backup; what it led to is as it was.
         EXPECT_FALSE(QFileInfo(t.BackupFile()).isSymLink());
         EXPECT_EQ(t.RowsIn(t.BackupFile(), 100), std::make_pair(1, 5));
         EXPECT_EQ(QDir(t.File("Backup")).entryList({".filarion-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
     }},

    {"a restore onto a full disk fails before the database is touched",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.MakeBackup(200);
         t.fs.room = 20000;
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             OpenFile(t.BackupFile()),
             Message(RestoreRefused("The file " + t.BackupFile() + " could not be copied to "
                                    + QFileInfo(t.Live()).absolutePath() + ". The disk is full."),
                     kRestoreTitle)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_FALSE(QFile::exists(t.File("w2015.mdb.restore")));
         EXPECT_TRUE(t.Replaced().isEmpty());
     }},

    {"a half copy under the name an earlier version compacted into is no database of the program's and stays",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         WriteHalfCopy(t.Live(), t.File("w20152.mdb"));
         t.backupBefore = FileBytes(t.File("w20152.mdb"));
     },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{}; }, 100, 5,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 0);
         EXPECT_EQ(FileBytes(t.File("w20152.mdb")), t.backupBefore);
         EXPECT_TRUE(t.Kept().isEmpty());
     }},

    {"files and folders of the user's named like every kind of leftover stay as they were, through linked folders too",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         ASSERT_TRUE(t.UseTemporaryFolder("roomy"));
         // Backup leads to the user's downloads, Work to a folder of the user's.
         const QString downloads = t.elsewhere.filePath("Downloads"), scratch = t.elsewhere.filePath("Scratch");
         QDir(t.File("Backup")).removeRecursively();
         ASSERT_TRUE(QDir().mkpath(downloads) && QDir().mkpath(scratch));
         ASSERT_TRUE(QFile::link(downloads, t.File("Backup")) && QFile::link(scratch, t.File("Work")));
         t.MakeBackup(200);
         const QString ended = QString::number(EndedProcess());
         const QString half = t.elsewhere.filePath("half.mdb");
         WriteHalfCopy(t.BackupFile(), half);
         const auto folderOf = [](const QString& dir, const QStringList& files) {
             ASSERT_TRUE(QDir().mkpath(dir));
             for (const QString& f : files)
                 WriteFile(dir + "/" + f, "the user's " + f.toUtf8());
         };
         int n = 0;
         for (const QString& place : {downloads + "/", scratch + "/", t.temporary + "/", t.File("")}) {
             const QString linked = t.elsewhere.filePath("linked-" + QString::number(++n));
             for (const char* name : {"my notes.part", "Budget 2015.xlsx.part", "film.mkv.part", "thesis.docx.part",
                                         "ACA-Bkp_2016-04-01--1000.bkp.part-wal", "w2015.mdb.part", "w2015.mdb.restore.part"})
                 WriteFile(place + name, QByteArray("the user's ") + name);
             ASSERT_TRUE(QFile::copy(half, place + "ACA-Bkp_2016-04-01--1000.bkp.part"));
             // Named as the program names its folders, of a process that has ended: without the
             // program's mark, or with a mark file of the user's own.
             folderOf(place + "filarion-copy-" + ended + "-Xy12Ab", {"copy.mdb", "copy.mdb-wal", "thesis.docx"});
             folderOf(place + "filarion-copy-" + ended + "-Ab12Cd", {"copy.mdb"});
             folderOf(place + ".filarion-part-" + ended + "-Qw12Er", {"copy.mdb", ".filarion-mark"});
             // A link named so leads to a folder of the user's.
             folderOf(linked, {"copy.mdb", "letter.txt"});
             ASSERT_TRUE(QFile::link(linked, place + "filarion-copy-" + ended + "-Zz12Zz"));
             ASSERT_TRUE(QFile::link(linked, place + ".filarion-part-" + ended + "-Zz12Zz"));
         }
         WriteFile(t.File("w2015.mdb.before-restore"), "the user's notes");
         ASSERT_TRUE(QFile::copy(half, t.File("w20152.mdb")));
         Trees(t) = {{downloads, Tree(downloads)}, {scratch, Tree(scratch)}, {t.temporary, Tree(t.temporary)},
                     {t.folder->path(), Tree(t.folder->path())}, {t.elsewhere.path(), Tree(t.elsewhere.path())}};
     },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{}; }, 100, 5,
     [](Faults& t) {
         // Every entry laid is there as it was (the program adds files of its own to its folder).
         for (const auto& [place, before] : Trees(t)) {
             SCOPED_TRACE(place.toStdString());
             const FolderTree after = Tree(place);
             for (const auto& [name, was] : before) {
                 // The program's own files, and the database it works on, change as they should.
                 if (ProgramsOwnFiles().contains(QString::fromStdString(name))
                     || QStringList({"w2015.mdb", "w2015.mdb-wal", "w2015.mdb-shm", "w2015.mdb-journal"})
                            .contains(QString::fromStdString(name)))
                     continue;
                 const auto now = after.find(name);
                 if (now == after.end())
                     ADD_FAILURE() << name << " is gone";
                 else
                     EXPECT_TRUE(now->second == was) << name << " changed";
             }
         }
         EXPECT_TRUE(QFileInfo(t.File("Backup")).isSymLink());
         EXPECT_TRUE(QFileInfo(t.File("Work")).isSymLink());
         EXPECT_FALSE(QString::fromUtf8(FileBytes(t.File("error.log"))).contains("Removed"));
     }},

    {"a run killed after its restore copy was whole keeps that copy to restore from",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.MakeDatabase(t.File("w2015.mdb.restore"), 200, 3);
         t.stamp = QFileInfo(t.File("w2015.mdb.restore")).lastModified().toString("yyyy-MM-dd--HHmmss");
     },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             Message(KeptAsideNote(t, t.File("Backup/ACA-Kept_w2015.mdb.restore_" + t.stamp + ".bkp")), kProduct)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_FALSE(QFile::exists(t.File("w2015.mdb.restore")));
         EXPECT_EQ(t.RowsIn(t.File("Backup/ACA-Kept_w2015.mdb.restore_" + t.stamp + ".bkp"), 200), std::make_pair(1, 3));
     }},

    {"a read-only database with its log is read through the program folder while the temporary folder is full",
     [](Faults& t) {
         MakeLoggedDatabase(t, t.Live(), 100);
         MakeReadOnly(t.Live());
         t.backupBefore = FileBytes(t.Live());
         if (!t.UseTemporaryFolder("full"))
             GTEST_SKIP() << t.refused.toStdString();
         t.temporaryBefore = t.Temporary();
     },
     [](Faults& t) {
         // Read from the copy all along: the company in the log alone is there.
         EXPECT_EQ(t.Text("SELECT NAME FROM COMPANY WHERE COMPANYID = 300"), "LOGGED CO");
         EXPECT_TRUE(t.WorkFolderThere());
         t.ExitWithoutBackup();
     },
     ReadOnlyWarningThenExit, 100, 3,
     [](Faults& t) {
         LeftAsItWas(t);
         EXPECT_FALSE(t.WorkFolderThere());
         EXPECT_EQ(t.Temporary(), t.temporaryBefore);
     }},

    {"a read-only database with its log and no place for its copy names the temporary folder and closes",
     [](Faults& t) {
         MakeLoggedDatabase(t, t.Live(), 100, 40000);
         ASSERT_TRUE(t.UseTemporaryFolder("missing"));
         if (!t.LeaveRoomInProgramFolder(1100 * 1024))
             GTEST_SKIP() << t.refused.toStdString();
         MakeReadOnly(t.Live());
         t.backupBefore = FileBytes(t.Live());
     },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             Message(NoPlaceToRead(t, t.Live(), kMissingFolder) + kNewLine + kNewLine
                         + "The program will now close without changing anything.",
                     kProduct)};
     },
     0, 0, // the file is compared byte for byte: reading it needs the copy there is no place for
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_FALSE(gDatabase().IsOpen());
         EXPECT_EQ(FileBytes(t.Live()), t.backupBefore);
         EXPECT_FALSE(t.WorkFolderThere());
         EXPECT_FALSE(QFileInfo::exists(t.temporary));
     }},

    {"a plain copy with its log restores while the temporary folder is full",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         MakeLoggedDatabase(t, t.BackupFile(), 200);
         if (!t.UseTemporaryFolder("full"))
             GTEST_SKIP() << t.refused.toStdString();
         t.temporaryBefore = t.Temporary();
     },
     ChooseRestore,
     [](Faults& t) { return std::vector<ExpectedBox>{OpenFile(t.BackupFile()), Message(RestoredClosing(t), "Database restored")}; },
     200, 3,
     [](Faults& t) {
         EXPECT_EQ(t.RowsIn(t.Live(), 300), std::make_pair(1, 0));
         EXPECT_FALSE(t.WorkFolderThere());
         EXPECT_EQ(t.Temporary(), t.temporaryBefore);
         EXPECT_TRUE(QDir(t.folder->path()).entryList({"w2015.mdb.restore*"}, QDir::Files).isEmpty());
     }},

    {"a plain copy with its log and no place for its copy is refused naming the temporary folder, not as damaged",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         MakeLoggedDatabase(t, t.Elsewhere(), 200, 40000);
         t.backupBefore = FileBytes(t.Live());
         ASSERT_TRUE(t.UseTemporaryFolder("missing"));
         if (!t.LeaveRoomInProgramFolder(1100 * 1024))
             GTEST_SKIP() << t.refused.toStdString();
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{OpenFile(t.Elsewhere()),
                                         Message(RestoreRefused(NoPlaceToRead(t, t.Elsewhere(), kMissingFolder)), kRestoreTitle)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_FALSE(t.WorkFolderThere());
         EXPECT_TRUE(QDir(t.folder->path()).entryList({"w2015.mdb.*"}, QDir::Files).isEmpty());
     }},

    {"a writable database cut off in a change opens where it lies without a temporary folder or room for a copy",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 40000);
         LeaveChangeHalfWritten(t.Live(), Password(), "DELETE FROM PERSON");
         ASSERT_TRUE(t.UseTemporaryFolder("missing"));
         if (!t.LeaveRoomInProgramFolder(1100 * 1024))
             GTEST_SKIP() << t.refused.toStdString();
     },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{}; }, 100, 40000,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 0);
         EXPECT_TRUE(gDatabase().IsOpen());
         EXPECT_FALSE(gDatabase().IsReadOnly());
         EXPECT_FALSE(t.H().TableExists("Scratch"));
         EXPECT_FALSE(QFileInfo(t.Live() + "-journal").size() > 0);
         EXPECT_FALSE(t.WorkFolderThere());
         EXPECT_FALSE(QFileInfo::exists(t.temporary));
     }},

    {"a writable database with a log and no index opens where it lies without a temporary folder or room for a copy",
     [](Faults& t) {
         MakeLoggedDatabase(t, t.Live(), 100, 40000);
         ASSERT_TRUE(t.UseTemporaryFolder("missing"));
         if (!t.LeaveRoomInProgramFolder(1100 * 1024))
             GTEST_SKIP() << t.refused.toStdString();
     },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{}; }, 300, 0,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 0);
         EXPECT_FALSE(gDatabase().IsReadOnly());
         EXPECT_EQ(t.RowsIn(t.Live(), 100), std::make_pair(1, 40000));
         EXPECT_FALSE(t.WorkFolderThere());
     }},

    {"a restore over a read-only database is refused before anything is asked or replaced",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.MakeBackup(200);
         MakeReadOnly(t.Live());
         t.backupBefore = FileBytes(t.Live());
     },
     [](Faults&) {
         mnuBakRes_Click();
         Click(frmArchiveForm()->cmdRestore);
         ui::DoEvents();
     },
     [](Faults& t) { return std::vector<ExpectedBox>{ReadOnlyWarningThenExit(t).front(), Message(CannotReplace(t), kProduct)}; },
     100, 5,
     [](Faults& t) {
         EXPECT_EQ(FileBytes(t.Live()), t.backupBefore);
         EXPECT_FALSE(QFileInfo(t.Live()).isWritable() && QFileInfo(t.Live()).permission(QFile::WriteOwner));
         EXPECT_TRUE(t.Replaced().isEmpty());
         EXPECT_FALSE(QFile::exists(t.File("w2015.mdb.restore")));
     }},

    {"a damaged read-only database is not replaced by the restore offered at the start",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         DamageMiddle(t.Live());
         t.MakeBackup(200);
         MakeReadOnly(t.Live());
         t.backupBefore = FileBytes(t.Live());
     },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{Choices(DamagedChoices(t, true), 2), // Restore
                                         Message(CannotReplace(t), kProduct),
                                         Choices(DamagedChoices(t, true), 3)}; // Close
     },
     0, 0,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_EQ(FileBytes(t.Live()), t.backupBefore);
         EXPECT_TRUE(t.Replaced().isEmpty());
     }},

    {"the database an earlier version's restore replaced is kept to restore from",
     [](Faults& t) {
         t.MakeDatabase(t.File("w2015.mdb.before-restore"), 100, 5);
         t.MakeDatabase(t.Live(), 200, 3);
         t.stamp = QFileInfo(t.File("w2015.mdb.before-restore")).lastModified().toString("yyyy-MM-dd--HHmmss");
     },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             Message(KeptAsideNote(t, t.File("Backup/ACA-Kept_w2015.mdb.before-restore_" + t.stamp + ".bkp")), kProduct)};
     },
     200, 3,
     [](Faults& t) {
         EXPECT_FALSE(QFile::exists(t.File("w2015.mdb.before-restore")));
         EXPECT_EQ(t.RowsIn(t.File("Backup/ACA-Kept_w2015.mdb.before-restore_" + t.stamp + ".bkp"), 100), std::make_pair(1, 5));
     }},

    {"a database with a damaged page says so at start and is restored from a backup",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         DamageMiddle(t.Live());
         t.MakeBackup(200);
     },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             Choices(DamagedChoices(t, true), 1), // Repair
             Message("The database " + t.Live() + " could not be repaired." + kNewLine
                         + "Please restore it from a backup, or close the program.",
                     kProduct),
             Choices(DamagedChoices(t, false), 1), // Restore
             OpenFile(t.BackupFile()),
             Message(Containing("The database has been restored from:" + kNewLine + t.BackupFile() + kNewLine + kNewLine
                                + KeptAsBackup(t)),
                     "Database restored")};
     },
     200, 3,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 0);
         EXPECT_TRUE(gDatabase().IsOpen());
         ASSERT_EQ(t.Replaced().size(), 1);
         EXPECT_EQ(int(CheckDatabaseFile(t.File("Backup/" + t.Replaced()[0]), PageCheck::Quick).state),
                   int(DatabaseFileState::Damaged));
     }},

    {"a program folder on read-only media opens its database for looking and the close leaves it as it was",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.backupBefore = FileBytes(t.Live());
         if (!t.MountReadOnly(t.folder->path()))
             GTEST_SKIP() << t.refused.toStdString();
     },
     Exit, ReadOnlyWarningThenExit, 100, 5,
     [](Faults& t) {
         LeftAsItWas(t);
         EXPECT_FALSE(QFileInfo::exists(t.File("filarion.lock")));
     }},

    {"a copy running from a read-only program folder ends the next start without a word",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.running = std::make_unique<QLockFile>(t.File("filarion.lock"));
         ASSERT_TRUE(t.running->tryLock(0));
         if (!t.MountReadOnly(t.folder->path()))
             GTEST_SKIP() << t.refused.toStdString();
     },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{}; }, 100, 5,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_FALSE(gDatabase().IsOpen());
     }},

    {"a lock left by a copy that ended on a read-only program folder is held as it is and the database opens for looking",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         {
             QLockFile ended(t.File("filarion.lock"));
             ASSERT_TRUE(ended.tryLock(0));
             t.backupBefore = FileBytes(t.File("filarion.lock"));
         }
         // The same lock, as the copy that ended left it: its process is gone.
         QList<QByteArray> lines = t.backupBefore.split('\n');
         lines[0] = QByteArray::number(EndedProcess());
         WriteFile(t.File("filarion.lock"), lines.join('\n'));
         t.backupBefore = FileBytes(t.Live());
         if (!t.MountReadOnly(t.folder->path()))
             GTEST_SKIP() << t.refused.toStdString();
     },
     Exit, ReadOnlyWarningThenExit, 100, 5,
     [](Faults& t) {
         LeftAsItWas(t);
         EXPECT_TRUE(FileBytes(t.File("filarion.lock")).startsWith(QByteArray::number(EndedProcess()) + '\n'));
     }},

    {"a full disk ends the start with a message and opens nothing",
     [](Faults& t) {
         if (!t.MountSmallDisk(3 << 20))
             GTEST_SKIP() << t.refused.toStdString();
         t.MakeDatabase(t.Live(), 100, 5);
         t.backupBefore = FileBytes(t.Live());
         FillDisk(t.folder->path());
     },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{Message(CannotStart("The disk is full."), kProduct)}; }, 100, 5,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_FALSE(gDatabase().IsOpen());
         EXPECT_EQ(FileBytes(t.Live()), t.backupBefore);
         EXPECT_FALSE(QFile::exists(t.File("filarion.lock")));
     }},

    {"a disk without room for a session ends the start with a message and lets go of the lock",
     [](Faults& t) {
         if (!t.MountSmallDisk(3 << 20))
             GTEST_SKIP() << t.refused.toStdString();
         t.MakeDatabase(t.Live(), 100, 5);
         t.backupBefore = FileBytes(t.Live());
         FillDisk(t.folder->path(), 256 * 1024);
     },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{Message(CannotStart("The disk is full."), kProduct)}; }, 100, 5,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_FALSE(gDatabase().IsOpen());
         EXPECT_EQ(FileBytes(t.Live()), t.backupBefore);
         EXPECT_FALSE(QFile::exists(t.File("filarion.lock")));
     }},

    {"a read-only database file is said at the start and the close leaves it as it was",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.MountReadOnlyLive();
     },
     Exit, ReadOnlyWarningThenExit, 100, 5, LeftAsItWas},

    {"a read-only database file left in write-ahead-log mode is said at the start and left as it was",
     [](Faults& t) {
         MakeWalDatabase(t, t.Live(), 100);
         t.MountReadOnlyLive();
     },
     Exit, ReadOnlyWarningThenExit, 100, 3, LeftAsItWas},

    {"a database file whose mode grants writing to no one is opened for reading, also for root, and nothing is left beside it",
     [](Faults& t) {
         MakeWalDatabase(t, t.Live(), 100);
         ASSERT_TRUE(QFile::setPermissions(t.Live(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
         t.backupBefore = FileBytes(t.Live());
     },
     Exit, ReadOnlyWarningThenExit, 100, 3,
     [](Faults& t) {
         LeftAsItWas(t);
         EXPECT_EQ(QDir(t.folder->path()).entryList({"w2015*"}, QDir::AllEntries | QDir::System), QStringList({"w2015.mdb"}));
     }},

    {"a folder in the lock file's place is told and left alone",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         t.backupBefore = FileBytes(t.Live());
         ASSERT_TRUE(QDir().mkpath(t.File("filarion.lock")));
         WriteFile(t.File("filarion.lock/notes.txt"), "mine");
     },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             Message(kProduct + " cannot start, because it cannot make its lock file." + kNewLine + "The path "
                         + t.File("filarion.lock") + " is a folder, not the program's lock file." + kNewLine + kNewLine
                         + "Please move it out of the program folder." + kNewLine
                         + "The program will now close; the database has not been opened.",
                     kProduct)};
     },
     100, 5,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_FALSE(gDatabase().IsOpen());
         EXPECT_EQ(FileBytes(t.File("filarion.lock/notes.txt")), "mine");
         EXPECT_EQ(FileBytes(t.Live()), t.backupBefore);
         EXPECT_FALSE(QFileInfo::exists(t.File("Backup")));
     }},

    {"a linked database stays a link and the compaction at the close writes the file it leads to",
     [](Faults& t) {
         t.MakeDatabase(t.Elsewhere(), 100, 5);
         t.LinkLiveTo(t.Elsewhere());
         t.inode = Faults::Inode(t.Elsewhere());
     },
     [](Faults& t) {
         t.Sql("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (555, 'NEW CO')");
         t.ExitWithoutBackup();
     },
     [](Faults&) { return std::vector<ExpectedBox>{BackupQuestion()}; }, 100, 5,
     [](Faults& t) {
         EXPECT_TRUE(t.LinkStays(t.Elsewhere()));
         EXPECT_EQ(t.RowsIn(t.Elsewhere(), 555), std::make_pair(1, 0));
         EXPECT_NE(Faults::Inode(t.Elsewhere()), t.inode) << "the file the link leads to was not compacted";
         EXPECT_FALSE(QFile::exists(t.File("w20152.mdb")));
         EXPECT_FALSE(QFile::exists(t.elsewhere.filePath("data/w20152.mdb")));
     }},

    {"a link that leads nowhere is kept and told as a missing database",
     [](Faults& t) { t.LinkLiveTo(t.Elsewhere()); },
     nullptr, [](Faults&) { return std::vector<ExpectedBox>{Message(kMissing, QString::fromLatin1(kAppTitle))}; }, 0, 0,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_TRUE(t.LinkStays(t.Elsewhere()));
         EXPECT_FALSE(QFileInfo::exists(t.elsewhere.filePath("data")));
     }},

    {"a folder in the database's place is told and left alone",
     [](Faults& t) {
         ASSERT_TRUE(QDir().mkpath(t.Live()));
         WriteFile(t.Live() + "/notes.txt", "mine");
     },
     nullptr, [](Faults& t) { return std::vector<ExpectedBox>{Message(NotAFile(t, "is a folder"), kProduct)}; }, 0, 0,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_EQ(FileBytes(t.Live() + "/notes.txt"), "mine");
         EXPECT_FALSE(QFileInfo::exists(t.File("Backup")));
     }},

    {"a link to a device in the database's place is told and left alone",
     [](Faults& t) { t.LinkLiveTo("/dev/null"); },
     nullptr, [](Faults& t) { return std::vector<ExpectedBox>{Message(NotAFile(t, "leads to a device"), kProduct)}; }, 0, 0,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 1);
         EXPECT_TRUE(t.LinkStays("/dev/null"));
     }},

    {"a restore through a linked database replaces the file it leads to",
     [](Faults& t) {
         t.MakeDatabase(t.Elsewhere(), 100, 5);
         t.LinkLiveTo(t.Elsewhere());
         t.MakeBackup(200);
     },
     ChooseRestore,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             OpenFile(t.BackupFile()),
             Message(RestoredClosing(t), "Database restored")};
     },
     200, 3,
     [](Faults& t) {
         EXPECT_TRUE(t.LinkStays(t.Elsewhere()));
         EXPECT_EQ(t.RowsIn(t.Elsewhere(), 200), std::make_pair(1, 3));
         ASSERT_EQ(t.Replaced().size(), 1);
         EXPECT_EQ(t.RowsIn(t.File("Backup/" + t.Replaced()[0]), 100), std::make_pair(1, 5));
         EXPECT_FALSE(QFile::exists(t.File("w2015.mdb.restore")));
     }},

    {"a damaged database behind a link is restored at the start and stays a link",
     [](Faults& t) {
         t.MakeDatabase(t.Elsewhere(), 100, 5);
         DamageMiddle(t.Elsewhere());
         t.LinkLiveTo(t.Elsewhere());
         t.MakeBackup(200);
     },
     nullptr,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             Choices(DamagedChoices(t, true), 1), // Repair
             Message("The database " + t.Live() + " could not be repaired." + kNewLine
                         + "Please restore it from a backup, or close the program.",
                     kProduct),
             Choices(DamagedChoices(t, false), 1), // Restore
             OpenFile(t.BackupFile()),
             Message(Containing("The database has been restored from:" + kNewLine + t.BackupFile() + kNewLine + kNewLine
                                + KeptAsBackup(t)),
                     "Database restored")};
     },
     200, 3,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 0);
         EXPECT_TRUE(t.LinkStays(t.Elsewhere()));
         ASSERT_EQ(t.Replaced().size(), 1);
         EXPECT_EQ(int(CheckDatabaseFile(t.File("Backup/" + t.Replaced()[0]), PageCheck::Quick).state),
                   int(DatabaseFileState::Damaged));
     }},

    {"a backup in write-ahead-log mode in a writable folder is read for a restore and left exactly as it was",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         QDir().mkpath(t.File("Backup"));
         MakeWalDatabase(t, t.BackupFile(), 200);
         t.backupBefore = FileBytes(t.BackupFile());
     },
     ChooseRestore,
     [](Faults& t) { return std::vector<ExpectedBox>{OpenFile(t.BackupFile()), Message(RestoredClosing(t), "Database restored")}; },
     200, 3,
     [](Faults& t) {
         EXPECT_EQ(FileBytes(t.BackupFile()), t.backupBefore);
         EXPECT_EQ(QDir(t.File("Backup")).entryList({"ACA-Bkp*"}, QDir::Files | QDir::Hidden), QStringList({"ACA-Bkp_2016-03-31--0905.bkp"}));
     }},

    {"a plain copy of the database in write-ahead-log mode restores from read-only media",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         MakeWalDatabase(t, t.File("Media/w2015.mdb"), 200);
         t.backupBefore = FileBytes(t.File("Media/w2015.mdb"));
         if (!t.MountReadOnly(t.File("Media")))
             GTEST_SKIP() << t.refused.toStdString();
     },
     ChooseRestore,
     [](Faults& t) { return std::vector<ExpectedBox>{OpenFile(t.File("Media/w2015.mdb")), Message(RestoredClosing(t), "Database restored")}; },
     200, 3,
     [](Faults& t) {
         EXPECT_EQ(FileBytes(t.File("Media/w2015.mdb")), t.backupBefore);
         EXPECT_EQ(QDir(t.File("Media")).entryList(QDir::Files), QStringList({"w2015.mdb"}));
         EXPECT_TRUE(QDir(t.folder->path()).entryList({"w2015.mdb.restore*"}, QDir::Files).isEmpty());
     }},

    {"a plain copy of a database in use restores from read-only media with the changes its log holds",
     [](Faults& t) {
         t.MakeDatabase(t.Live(), 100, 5);
         MakeWalDatabase(t, t.File("InUse/w2015.mdb"), 200);
         QDir().mkpath(t.File("Media"));
         {
             // Copied while the program had it open: the last change is in the log alone.
             auto d = db::Database::Open(t.File("InUse/w2015.mdb"), Password());
             d->Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (300, 'LOGGED CO')");
             ASSERT_TRUE(QFile::copy(t.File("InUse/w2015.mdb"), t.File("Media/w2015.mdb")));
             ASSERT_TRUE(QFile::copy(t.File("InUse/w2015.mdb-wal"), t.File("Media/w2015.mdb-wal")));
             ASSERT_EQ(t.RowsIn(t.File("Media/w2015.mdb"), 300).first, 1);
         }
         if (!t.MountReadOnly(t.File("Media")))
             GTEST_SKIP() << t.refused.toStdString();
     },
     ChooseRestore,
     [](Faults& t) { return std::vector<ExpectedBox>{OpenFile(t.File("Media/w2015.mdb")), Message(RestoredClosing(t), "Database restored")}; },
     200, 3,
     [](Faults& t) {
         EXPECT_TRUE(QDir(t.folder->path()).entryList({"w2015.mdb.restore*"}, QDir::Files).isEmpty());
         EXPECT_EQ(t.RowsIn(t.Live(), 300), std::make_pair(1, 0));
     }},

    {"a compaction on a full disk says so and leaves the database as it was",
     [](Faults& t) {
         if (!t.MountSmallDisk(8 << 20))
             GTEST_SKIP() << t.refused.toStdString();
         t.MakeDatabase(t.Live(), 100, 20000);
         FillDisk(t.folder->path(), 1536 * 1024);
     },
     Exit,
     [](Faults& t) {
         return std::vector<ExpectedBox>{
             BackupQuestion(), Message("The database " + t.Live() + " could not be compacted: the disk is full." + kNewLine
                                           + "The database has not been changed.",
                                       kProduct)};
     },
     100, 20000,
     [](Faults& t) {
         EXPECT_EQ(t.ended, 0);
         EXPECT_FALSE(QFile::exists(t.File("w20152.mdb")));
     }},
};

TEST_P(Faults, TheUserIsToldAndTheDataAreKept)
{
    const FaultCase& c = GetParam();
    c.lay(*this);
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const ExpectedBox& b : c.boxes(*this)) {
        switch (b.kind) {
        case ExpectedBox::Message: dialogs.ExpectMsgBox(b.text, b.answer, TextMatch(b.title)); break;
        case ExpectedBox::Choices: dialogs.ExpectMessageBoxEx(b.text, b.answer, TextMatch(b.title)); break;
        case ExpectedBox::OpenFile: dialogs.ExpectOpenFile(b.text.text); break;
        case ExpectedBox::SaveFile: dialogs.ExpectSaveFile(b.text.text); break;
        }
    }
    Start();
    if (c.act)
        c.act(*this);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    if (c.companyKept != 0) {
        EXPECT_EQ(RowsIn(Live(), c.companyKept), std::make_pair(1, c.employeesKept));
    }
    c.check(*this);
}

// The program run as a user who is not root, who sees the modes of files as root does not: in a
// process of its own, as the built program starts. Its program folder is the user's.
class AsNormalUser : public Faults {
public:
    void SetUp() override
    {
        Faults::SetUp();
        user = NormalUser::Get(&refused);
        if (!user)
            GTEST_SKIP() << refused.toStdString();
        OpenFolderToOthers();
    }
    // A fresh program folder for the next case.
    void FreshFolder()
    {
        folder.reset();
        folder = std::make_unique<ProgramFolder>();
        OpenFolderToOthers();
    }
    // Others may pass through the program folder (the test's temporary folder is its own only).
    void OpenFolderToOthers()
    {
        QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                  | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    }
    // The program started as the user; a run that did not end as the program ends fails the test.
    ProgramRun Run(const QString& programFolder, const std::map<QString, QString>& environment = {})
    {
        user->Own(programFolder);
        ProgramRun run = user->Start(programFolder, {}, {}, environment);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return run;
    }
    static QStringList Texts(const ProgramRun& run)
    {
        QStringList out;
        for (const QJsonObject& b : run.boxes)
            out << b["text"].toString();
        return out;
    }
    // The database's files in a folder: the file and whatever the engine keeps beside it.
    static QStringList DatabaseFiles(const QString& programFolder)
    {
        return QDir(programFolder).entryList({"w2015*"}, QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name);
    }
    std::unique_ptr<NormalUser> user;
};

QString ReadOnlyWarning(const QString& live)
{
    return "The database " + live + " is read-only: you can look at your data, but no change can be saved." + kNewLine + kNewLine
           + "To work with your data, close the program, make the file writable, and start the program again.";
}
const QString kBackupQuestion = "We recommend you back up data after every use." + kNewLine + "Would you like to back up your data now?";

TEST_F(AsNormalUser, AReadOnlyDatabaseIsReadWithItsWarningLeavesNothingBehindAndOpensNormallyOnceWritable)
{
    struct Case {
        const char* name;
        std::function<void(Faults&)> lay;   // a database of company 100
        int employees;                      // what the program reads of it
    };
    const Case cases[] = {
        {"with a rollback journal", [](Faults& t) { t.MakeDatabase(t.Live(), 100, 5); }, 5},
        {"in write-ahead-log mode", [](Faults& t) { MakeWalDatabase(t, t.Live(), 100); }, 3},
        {"with changes in its log beside it",
         [](Faults& t) {
             MakeWalDatabase(t, t.File("InUse/w2015.mdb"), 100);
             // Copied while a run had it open: the last employee is in the log alone.
             auto d = db::Database::Open(t.File("InUse/w2015.mdb"), Password());
             d->Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN) VALUES (4, 100, '123-45-0004')");
             ASSERT_TRUE(QFile::copy(t.File("InUse/w2015.mdb"), t.Live()));
             ASSERT_TRUE(QFile::copy(t.File("InUse/w2015.mdb-wal"), t.Live() + "-wal"));
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFolder();
        c.lay(*this);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::setPermissions(Live(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QStringList files = DatabaseFiles(folder->path());
        const QByteArray bytes = FileBytes(Live());
        const QByteArray log = FileBytes(Live() + "-wal");

        const ProgramRun readOnly = Run(folder->path());
        EXPECT_EQ(Texts(readOnly), QStringList({ReadOnlyWarning(Live()), kBackupQuestion}));
        EXPECT_EQ(readOnly.opened["readOnly"].toBool(), true);
        EXPECT_EQ(readOnly.opened["companies"].toInt(), 1);
        EXPECT_EQ(readOnly.opened["employees"].toInt(), c.employees);
        EXPECT_TRUE(readOnly.ended);
        EXPECT_EQ(DatabaseFiles(folder->path()), files);
        EXPECT_EQ(FileBytes(Live()), bytes);
        EXPECT_EQ(FileBytes(Live() + "-wal"), log);

        ASSERT_TRUE(QFile::setPermissions(Live(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        const ProgramRun writable = Run(folder->path());
        EXPECT_EQ(Texts(writable), QStringList({kBackupQuestion}));
        EXPECT_EQ(writable.opened["readOnly"].toBool(), false);
        EXPECT_EQ(writable.opened["employees"].toInt(), c.employees);
        // The close compacted the database, its log's changes within it, and the engine's files went.
        EXPECT_EQ(DatabaseFiles(folder->path()), QStringList({"w2015.mdb"}));
        EXPECT_EQ(RowsIn(Live(), 100), std::make_pair(1, c.employees));
    }
}

// A point at which a run is ended by a signal, and what the start that follows finds.
struct KillCase {
    const char* name;
    const char* action;     // what the run does once the database opened
    const char* killAt;     // where it is ended
    bool readOnly;          // the database is read-only, with its log beside it
    bool restored;          // the run ended once the backup had taken the database's place
    const char* leftBehind; // what the ended run must have left (a name pattern), for the next start to remove
};

// Runs ended by a signal (KILL, TERM) at fixed points, each followed by a start: the database is as
// it was, or, once the restore's rename put the backup in its place, the backup with the database
// it replaced kept as a backup to restore from; no part folder or private copy of the ended run
// stays.
class KilledRun : public AsNormalUser {
public:
    void EndAndStartAgain(const std::vector<KillCase>& cases);
};

TEST_F(KilledRun, InARestoreFromAPlainCopyWithItsLog)
{
    EndAndStartAgain({
        {"the part copy half written", "restore", "/copy.mdb", false, false, ".filarion-part-*"},
        {"the log being copied beside the part", "restore", "/copy.mdb-wal", false, false, ".filarion-part-*"},
        {"right after the backup took the database's place", "restore", "/w2015.mdb", false, true, "Backup/ACA-Replaced_*.bkp"},
    });
}

TEST_F(KilledRun, InABackupOfAReadOnlyDatabaseWithItsLog)
{
    EndAndStartAgain({
        {"the part copy half written", "backup", "/copy.mdb", true, false, "Backup/.filarion-part-*"},
        {"the log being copied beside the part", "backup", "/copy.mdb-wal", true, false, "Backup/.filarion-part-*"},
    });
}

TEST_F(KilledRun, WhileLookingAtAReadOnlyDatabaseWithItsLog)
{
    EndAndStartAgain({{"open for looking", "", "started", true, false, "tmp/filarion-copy-*"}});
}

// The user may not read a backup of another user's (mode 0600): the restore says so and whose it
// is, not that it is damaged.
TEST_F(AsNormalUser, ABackupTheUserMayNotReadIsRefusedNamingItsOwner)
{
    MakeDatabase(Live(), 100, 5);
    QTemporaryDir others;
    ASSERT_TRUE(QFile::setPermissions(others.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString backup = others.filePath("ACA-Bkp_2016-03-31--0905.bkp");
    MakeDatabase(backup, 200, 3);
    ASSERT_TRUE(QFile::setPermissions(backup, QFile::ReadOwner | QFile::WriteOwner));
    user->Own(folder->path());
    const ProgramRun run = user->Start(folder->path(), {}, {backup}, {{"FILARION_SCRIPTED_ACTION", "restore"}});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(Texts(run).contains(RestoreRefused("The file " + backup
                                                   + " cannot be read: it belongs to the user root, and its permissions (mode 0600) "
                                                     "do not let you read it."
                                                   + kNewLine + "Please ask that user to let you read it, or restore it as that user.")))
        << Texts(run).join("\n").toStdString();
    EXPECT_EQ(RowsIn(Live(), 100), std::make_pair(1, 5));
    EXPECT_TRUE(Replaced().isEmpty());
}

// The database of another user's (mode 0600), reached through a link or lying in the program
// folder: the start says it cannot be read, whose it is and its mode, offers no repair, and
// changes nothing; once the user may read it, it opens.
TEST_F(AsNormalUser, ADatabaseTheUserMayNotReadIsToldByThatCauseAndNotOfferedARepair)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the suite's own user owns the files it makes: no file of another user's can be laid";
    QTemporaryDir others;
    ASSERT_TRUE(QFile::setPermissions(others.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString elsewhere = others.filePath("w2015.mdb");
    for (const bool throughLink : {true, false}) {
        SCOPED_TRACE(throughLink ? "through a link" : "in the program folder");
        FreshFolder();
        const QString file = throughLink ? elsewhere : Live();
        QFile::remove(elsewhere);
        MakeDatabase(file, 100, 5);
        if (throughLink)
            LinkLiveTo(elsewhere);
        user->Own(folder->path());
        // The file stays the test's user's (root's), open to no one else.
        ASSERT_EQ(::lchown(QFile::encodeName(file).constData(), ::geteuid(), ::getegid()), 0);
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        const QByteArray bytes = FileBytes(file);
        const QStringList before = QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

        const ProgramRun run = user->Start(folder->path());
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        const QString named = throughLink ? Live() + " (a link to " + elsewhere + ")" : Live();
        EXPECT_EQ(Texts(run), QStringList({"The file " + named
                                           + " cannot be read: it belongs to the user root, and its permissions (mode 0600) do not "
                                             "let you read it."
                                           + kNewLine + "Please ask that user to let you read it, or start the program as that user."
                                           + kNewLine + kNewLine + "The program will now close without changing anything."}));
        ASSERT_FALSE(run.boxes.isEmpty());
        EXPECT_EQ(run.boxes.front()["box"].toString(), "message") << "a choice of repair was offered";
        EXPECT_FALSE(run.opened.contains("companies"));
        EXPECT_EQ(FileBytes(file), bytes);
        QStringList after = QDir(folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        after.removeAll("error.log");
        EXPECT_EQ(after, before);

        // The file was whole all along: readable, it opens (for looking, as it is still root's).
        ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        const ProgramRun readable = user->Start(folder->path());
        EXPECT_EQ(readable.opened["companies"].toInt(), 1) << Texts(readable).join("\n").toStdString();
        EXPECT_EQ(readable.opened["employees"].toInt(), 5);
    }
}

// A database that another user's file takes the place of while the program runs (mode 0600,
// through the link w2015.mdb): reopened from the File menu, it is named by that cause, whose it is
// and its mode, never called damaged, and no repair is offered; the file is left as it was.
TEST_F(AsNormalUser, ADatabaseTheUserMayNotReadIsToldByThatCauseWhenReopened)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the suite's own user owns the files it makes: no file of another user's can be laid";
    QTemporaryDir others;
    ASSERT_TRUE(QFile::setPermissions(others.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                         | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString own = others.filePath("own.mdb");
    const QString theirs = others.filePath("theirs.mdb");
    MakeDatabase(own, 100, 5);
    MakeDatabase(theirs, 200, 3);
    LinkLiveTo(own);
    user->Own(folder->path());
    user->Own(own);
    // The other file stays the test's user's (root's), open to no one else.
    ASSERT_TRUE(QFile::setPermissions(theirs, QFile::ReadOwner | QFile::WriteOwner));
    const QByteArray bytes = FileBytes(theirs);

    const ProgramRun run = user->Start(folder->path(), {}, {}, {{"FILARION_SCRIPTED_ACTION", "reopen"}, {"FILARION_REOPEN_TO", theirs}});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(run.opened["companies"].toInt(), 1) << "the start opened the user's own database";
    const QStringList texts = Texts(run);
    EXPECT_TRUE(texts.contains("The file " + Live() + " (a link to " + theirs
                               + ") cannot be read: it belongs to the user root, and its permissions (mode 0600) do not let you "
                                 "read it."
                               + kNewLine + "Please ask that user to let you read it, or open it as that user."))
        << texts.join("\n").toStdString();
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains("damaged") || t.contains("repair", Qt::CaseInsensitive)) << t.toStdString();
    for (const QJsonObject& b : run.boxes)
        EXPECT_NE(b["box"].toString(), "choices") << "a choice was offered: " << b["text"].toString().toStdString();
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(FileBytes(theirs), bytes);
}

void KilledRun::EndAndStartAgain(const std::vector<KillCase>& cases)
{
    // A database of over a megabyte, its last company in its log alone, made once.
    QTemporaryDir made;
    const QString logged = made.filePath("logged.mdb");
    MakeLoggedDatabase(*this, logged, 200, 20000);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(QFileInfo(logged).size(), 1 << 20);
    const auto copyLogged = [&](const QString& to) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        ASSERT_TRUE(QFile::copy(logged, to));
        ASSERT_TRUE(QFile::copy(logged + "-wal", to + "-wal"));
    };
    const QString backupChosen = "Backup/copied.bkp";
    for (const KillCase& c : cases) {
        for (const char* signal : {"KILL", "TERM"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + signal);
            FreshFolder();
            if (c.readOnly) {
                copyLogged(Live());
            } else {
                MakeDatabase(Live(), 100, 5);
                copyLogged(File(backupChosen));
            }
            ASSERT_FALSE(HasFatalFailure());
            QDir().mkpath(File("tmp"));
            user->Own(folder->path());
            if (c.readOnly)
                MakeReadOnly(Live());
            const QByteArray bytes = FileBytes(Live());
            const std::map<QString, QString> tmp = {{"TMPDIR", File("tmp")}};
            std::map<QString, QString> env = tmp;
            env["FILARION_SCRIPTED_ACTION"] = QString::fromLatin1(c.action);
            env["FILARION_KILL_AT"] = QString::fromLatin1(c.killAt) + ":" + signal;
            const QString target = File("Backup/ACA-Bkp_2016-04-01--1000.bkp");

            const ProgramRun ended = user->Start(folder->path(), {}, {c.readOnly ? target : File(backupChosen)}, env);
            EXPECT_EQ(ended.exitCode, -1) << "the run was not ended: " << Texts(ended).join("\n").toStdString();
            EXPECT_EQ(ended.signal, QByteArray(signal) == "KILL" ? SIGKILL : SIGTERM);
            const QString left = QFileInfo(File(c.leftBehind)).fileName();
            const QStringList leftThere =
                QDir(QFileInfo(File(c.leftBehind)).absolutePath()).entryList({left}, QDir::AllEntries | QDir::Hidden);
            EXPECT_FALSE(leftThere.isEmpty()) << "the run left nothing at its point";

            const ProgramRun next = user->Start(folder->path(), {}, {}, tmp);
            EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
            QStringList expected;
            if (c.readOnly)
                expected << ReadOnlyWarning(Live());
            expected << kBackupQuestion;
            EXPECT_EQ(Texts(next), expected);
            EXPECT_EQ(next.opened["companies"].toInt(), c.readOnly || c.restored ? 2 : 1);
            EXPECT_EQ(next.opened["employees"].toInt(), c.readOnly || c.restored ? 20000 : 5);
            if (c.readOnly) {
                EXPECT_EQ(FileBytes(Live()), bytes);
            } else if (!c.restored) {
                EXPECT_EQ(RowsIn(Live(), 100), std::make_pair(1, 5));
            } else {
                // The database the restore replaced is a backup of its own, whole, which the start left.
                ASSERT_EQ(leftThere.size(), 1);
                EXPECT_EQ(RowsIn(File("Backup/" + leftThere[0]), 100), std::make_pair(1, 5));
            }
            EXPECT_EQ(QDir(folder->path()).entryList({"*.part*", ".filarion-part-*", "w2015.mdb.*"}, QDir::AllEntries | QDir::Hidden),
                      QStringList());
            EXPECT_EQ(QDir(File("Backup")).entryList({"*.part*", ".filarion-part-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
            EXPECT_EQ(QDir(File("tmp")).entryList({"filarion-copy-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
            EXPECT_FALSE(QFileInfo::exists(File("Work")));
            if (HasFailure())
                return;
        }
    }
}

TEST_F(AsNormalUser, AReadOnlyDatabaseWithItsLogOpensWhateverTheTemporaryFolderAndNamesItWhereNothingTakesTheCopy)
{
    struct Case {
        const char* name;
        std::function<bool(AsNormalUser&)> fault;   // makes the folder tmp unfit; false where mounting is refused
        QString why;
    };
    const Case cases[] = {
        {"full",
         [](AsNormalUser& t) {
             QDir().mkpath(t.File("tmp"));
             if (!t.Keep(TestMount::SmallDisk(t.File("tmp"), 16 * 1024, &t.refused)))
                 return false;
             FillDisk(t.File("tmp"));
             return true;
         },
         kFullFolder},
        {"read-only",
         [](AsNormalUser& t) {
             QDir().mkpath(t.File("tmp"));
             return QFile::setPermissions(t.File("tmp"), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
         },
         "that folder cannot be written to.\r\nPlease make that folder writable"},
        {"missing", [](AsNormalUser&) { return true; }, kMissingFolder},
    };
    QStringList refusals;
    for (const Case& c : cases) {
        for (bool room : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (room ? ", room in the program folder" : ", no room anywhere"));
            mounts.clear();
            FreshFolder();
            MakeLoggedDatabase(*this, Live(), 100, room ? 3 : 40000);
            ASSERT_FALSE(HasFatalFailure());
            if (!room && !LeaveRoomInProgramFolder(1100 * 1024)) {
                refusals << refused;
                continue;
            }
            if (!c.fault(*this)) {
                refusals << refused;
                continue;
            }
            user->Own(folder->path());
            MakeReadOnly(Live());
            temporary = File("tmp");
            const auto before = FolderFiles(folder->path(), ProgramsOwnFiles());

            const ProgramRun run = Run(folder->path(), {{"TMPDIR", temporary}});
            if (room) {
                EXPECT_EQ(Texts(run), QStringList({ReadOnlyWarning(Live()), kBackupQuestion}));
                EXPECT_EQ(run.opened["companies"].toInt(), 2);
                EXPECT_EQ(run.opened["employees"].toInt(), 3);
            } else {
                EXPECT_EQ(Texts(run), QStringList({NoPlaceToRead(*this, Live(), c.why) + "\r\n\r\n"
                                                   + "The program will now close without changing anything."}));
                EXPECT_FALSE(run.opened["started"].toBool());
            }
            EXPECT_EQ(FolderFiles(folder->path(), ProgramsOwnFiles()), before);
        }
    }
    mounts.clear();
    if (!refusals.isEmpty())
        GTEST_SKIP() << refusals.join("; ").toStdString();
}

TEST_F(AsNormalUser, AProgramFolderWithALongPathMakesItsDatabaseAndOpensItAgain)
{
    for (int bytes : {600, 4000}) {
        SCOPED_TRACE(bytes);
        const QString home = MakeLongFolder(folder->file(QString::number(bytes)), bytes) + "/";
        CopyTree(QStringLiteral(FILARION_SOURCE_RESOURCES), home);
        // The first start makes the delivered database; the second opens it.
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            const ProgramRun run = Run(home);
            EXPECT_EQ(run.opened["started"].toBool(), true) << Texts(run).join("\n").toStdString();
            EXPECT_EQ(run.opened["readOnly"].toBool(), false);
            EXPECT_TRUE(run.ended);
            EXPECT_EQ(Texts(run).filter("database"), QStringList()) << "a box told of the database";
        }
        EXPECT_EQ(DatabaseFiles(home), QStringList({"w2015.mdb"}));
        EXPECT_EQ(int(CheckDatabaseFile(home + "w2015.mdb", PageCheck::Quick).state), int(DatabaseFileState::Sound));
        EXPECT_FALSE(FileBytes(home + "error.log").contains("3044"));
    }
}

INSTANTIATE_TEST_SUITE_P(BadDay, Faults, ::testing::ValuesIn(kCases), [](const auto& info) {
    QString name = QString::fromLatin1(info.param.name);
    QString out;
    bool up = true;
    for (QChar ch : name) {
        if (ch.isLetterOrNumber()) {
            out += up ? ch.toUpper() : ch;
            up = false;
        } else {
            up = true;
        }
    }
    return out.toStdString();
});

} // namespace
