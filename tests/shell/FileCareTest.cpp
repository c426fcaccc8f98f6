// The care of the database file: the backup name, the Backup/Restore dialog, restoring a backup
// and the cases that must leave the live database alone, a compaction whose copy fails, and the
// open-or-repair dialog.
#include "ShellTest.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/Printers.h"
#include "shell/RestoreDatabase.h"
#include "shell/frmArchive.h"
#include "shell/frmMain.h"
#include "shell/frmOpen.h"
#include "shell/modUtilityEntries.h"
#include "support/Drivers.h"
#include "support/FaultyFiles.h"
#include "support/TestDatabase.h"
#include "platform/os/Settings.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <cmath>
#include <sys/stat.h>

using namespace shell_test;
using testing_support::Containing;

namespace {

class FileCare : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([this] { ++ended; });
        gBackupDone = 0;
        QDir(folder->path()).mkpath(QStringLiteral("Backup"));
    }
    void TearDown() override
    {
        gBackupDone = -1;
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
        entryScreens() = EntryScreens{};
    }
    frmMain* Start()
    {
        frmMain* m = frmMainForm();
        m->Show();
        ui::DoEvents();
        return m;
    }
    static QString Password() { return QString::fromLatin1(kDatabasePassword); }
    // Rows of COMPANY with the given id in a database file.
    static int CompaniesIn(const QString& file, int id)
    {
        auto d = db::Database::Open(file, Password());
        return d->Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = ?"), {db::Value(id)}).toInt();
    }
    // A backup holding one more company: a copy of the closed live database, which opens again.
    QString MakeBackup(int companyId)
    {
        Sql(QStringLiteral("INSERT INTO COMPANY (COMPANYID) VALUES (%1)").arg(companyId));
        const QString backup = folder->file(QStringLiteral("Backup/ACA-Bkp_2016-03-31--0905.bkp"));
        gDatabase().CloseDB();
        EXPECT_TRUE(QFile::copy(folder->file(QStringLiteral("w2015.mdb")), backup));
        EXPECT_TRUE(OpenProgramDatabase());
        return backup;
    }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
    int ended = 0;
};

TEST_F(FileCare, TheBackupNameFollowsTheClock)
{
    const QDate day(2016, 3, 31);
    EXPECT_EQ(BackupPathAt(QDateTime(day, QTime(9, 5))), folder->file("Backup/ACA-Bkp_2016-03-31--0905.bkp"));
    EXPECT_EQ(BackupPathAt(QDateTime(day, QTime(23, 59))), folder->file("Backup/ACA-Bkp_2016-03-31--2359.bkp"));
    EXPECT_EQ(BackupPathAt(QDateTime(QDate(2016, 1, 2), QTime(0, 0))), folder->file("Backup/ACA-Bkp_2016-01-02--0000.bkp"));
    // The name the backup proposes is the one of the present minute.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString before = BackupPathAt(QDateTime::currentDateTime());
        const QString proposed = DefaultBackupPath();
        if (before == BackupPathAt(QDateTime::currentDateTime())) {
            EXPECT_EQ(proposed, before);
            break;
        }
    }
}

// The name the backup proposes is one no file has, whatever the clock did: a second backup in the
// same minute, a minute the clock shows twice where it goes back an hour, and a clock set to the
// new year ahead of time (the file written then carries the machine's own time) each get the next
// free name, as the restore's kept copies do; a link at a name takes it too.
TEST_F(FileCare, TheProposedBackupNameIsFreeWhateverTheClock)
{
    const QTimeZone newYork("America/New_York");
    ASSERT_TRUE(newYork.isValid());
    // 1:30 in the morning of 6 November 2016, in summer time and again an hour later in winter time.
    const QDateTime autumn = QDateTime::fromSecsSinceEpoch(QDateTime(QDate(2016, 11, 6), QTime(5, 30), Qt::UTC).toSecsSinceEpoch(), newYork);
    ASSERT_EQ(autumn.addSecs(3600).toString("hh:mm"), "01:30");
    const QDateTime newYear(QDate(2017, 1, 1), QTime(0, 0, 10));
    const auto backUpAt = [](const QString& path, const QDateTime& when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("backup");
        f.flush();
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    };
    struct Case {
        const char* name;
        QDateTime first;    // the backup made, with the time its file carries
        QDateTime second;   // the moment of the next backup
        QString stem;
    };
    const std::vector<Case> cases = {
        {"the same minute", QDateTime(QDate(2016, 3, 31), QTime(9, 5, 1)), QDateTime(QDate(2016, 3, 31), QTime(9, 5, 40)),
         "ACA-Bkp_2016-03-31--0905"},
        {"the hour the clock shows twice", autumn, autumn.addSecs(3600), "ACA-Bkp_2016-11-06--0130"},
        {"the new year under a clock set ahead", QDateTime::currentDateTime(), newYear, "ACA-Bkp_2017-01-01--0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = folder->file("Backup/" + c.stem);
        EXPECT_EQ(BackupPathAt(c.second).toStdString(), (name + ".bkp").toStdString());
        backUpAt(name + ".bkp", c.first);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(BackupPathAt(c.second).toStdString(), (name + "-2.bkp").toStdString());
        backUpAt(name + "-2.bkp", c.second);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(QFile::link(folder->file("nowhere"), name + "-3.bkp"));
        EXPECT_EQ(BackupPathAt(c.second.addSecs(5)).toStdString(), (name + "-4.bkp").toStdString());
    }
}

// Two backups in one minute under the names the box proposes are two files, each with its own
// state; saving over an older backup chosen in the box asks first, and only a Yes replaces it (by
// the rename of a new file, never by writing into the old one).
TEST_F(FileCare, ABackupNeverReplacesAnotherWithoutBeingAsked)
{
    Start();
    const QString saved = QStringLiteral(" database has been saved as: \r\n");
    const auto backUp = [&](const QString& chosen, const std::function<void()>& answers) {
        dialogs.ExpectSaveFile(chosen);
        answers();
        BackupDatabase();
        ui::DoEvents();
        dialogs.VerifyAndClear();
    };
    const QDateTime now = QDateTime::currentDateTime();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (91)");
    const QString first = BackupPathAt(now);
    backUp(first, [&] { dialogs.ExpectMsgBox("ACA" + saved + first + "\r\nACA program is now closed. ", ui::vbOK); });
    // The program started again: the main window opens the database.
    gBackupDone = 0;
    Start();
    ASSERT_TRUE(gDatabase().IsOpen());
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (92)");
    const QString second = BackupPathAt(now);
    EXPECT_EQ(second, first.left(first.size() - 4) + "-2.bkp");
    backUp(second, [&] { dialogs.ExpectMsgBox("ACA" + saved + second + "\r\nACA program is now closed. ", ui::vbOK); });
    EXPECT_EQ(CompaniesIn(first, 92), 0) << "the first backup keeps its own state";
    EXPECT_EQ(CompaniesIn(second, 92), 1);

    // The older backup chosen in the box: No brings the box back, and a cancel there changes nothing.
    // The program started again: the main window opens the database.
    gBackupDone = 0;
    Start();
    ASSERT_TRUE(gDatabase().IsOpen());
    const QByteArray before = testing_support::FileBytes(first);
    const QString question = first + " already exists.\r\nDo you want to replace it?";
    ended = 0;
    backUp(first, [&] {
        dialogs.ExpectMsgBox(question, ui::vbNo);
        dialogs.ExpectSaveFile("");
    });
    EXPECT_EQ(testing_support::FileBytes(first), before);
    EXPECT_TRUE(gDatabase().IsOpen());
    EXPECT_EQ(gBackupDone, 0);
    EXPECT_EQ(ended, 0);

    // Yes: the backup takes the name, as a new file.
    const ino_t old = [&] { struct stat st {}; return ::stat(QFile::encodeName(first).constData(), &st) == 0 ? st.st_ino : 0; }();
    backUp(first, [&] {
        dialogs.ExpectMsgBox(question, ui::vbYes);
        dialogs.ExpectMsgBox("ACA" + saved + first + "\r\nACA program is now closed. ", ui::vbOK);
    });
    EXPECT_EQ(CompaniesIn(first, 92), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &st), 0);
    EXPECT_NE(st.st_ino, old);
    QStringList names = QDir(folder->file("Backup")).entryList(QDir::Files);
    names.sort();
    QStringList expected{QFileInfo(first).fileName(), QFileInfo(second).fileName()};
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_F(FileCare, TheDialogSitsOverTheMainWindowAndClosesTheWorkingWindows)
{
    frmMain* m = Start();
    m->SetWindowState(ui::vbNormal);
    m->Move(0, 0, 12000, 9000);
    for (const char* name : {"frmFTE", "frmTutorial"}) {
        auto f = std::make_unique<ui::Form>(QString::fromLatin1(name));
        ui::Forms::LoadInstance(std::move(f))->Show();
    }
    mnuBakRes_Click(); // what the main window's Backup/Restore entry runs
    frmArchive* a = ui::Forms::Find<frmArchive>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->Visible());
    EXPECT_EQ(a->Caption(), "Backup/Restore ACA DB");
    // Placed at load; showing it inside the main window may shift it by the window frame.
    EXPECT_NEAR(a->Left(), std::max(0L, std::lround((m->Width() - a->Width()) / 2.0)), 300);
    EXPECT_NEAR(a->Top(), std::max(0L, std::lround((m->Height() - 5000.0 - a->Height()) / 2.0)), 300);
    EXPECT_EQ(ui::Forms::Find("frmFTE"), nullptr);
    EXPECT_NE(ui::Forms::Find("frmTutorial"), nullptr);
    EXPECT_TRUE(ui::Forms::IsLoaded<frmMain>());

    // A main window lower than 5000 twips and the dialog puts it at the top.
    a->Unload();
    ui::DoEvents();
    m->Move(0, 0, 12000, 4000);
    frmArchiveForm()->Show();
    EXPECT_EQ(frmArchiveForm()->Top(), 0);
}

TEST_F(FileCare, ACancelledBackupChangesNothingAndTheCloseStillAsks)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (41)");
    mnuBakRes_Click(); // what the main window's Backup/Restore entry runs
    dialogs.ExpectSaveFile(QString());
    testing_support::Click(frmArchiveForm()->cmdBackup);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(gDatabase().IsOpen());
    EXPECT_EQ(gBackupDone, 0);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmArchive>());
    EXPECT_TRUE(QDir(folder->file("Backup")).entryList(QDir::Files).isEmpty());
    const auto& save = dialogs.Shown().front();
    EXPECT_EQ(save.file.title, "Back up ACA Database");
    EXPECT_EQ(save.file.filter, "Database Backup (*.bkp) |*.bkp");

    dialogs.ExpectMsgBox(Containing("Would you like to back up your data now?"), ui::vbNo);
    testing_support::ChooseMenu(m->mnuExit);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_EQ(CompaniesIn(folder->file("w2015.mdb"), 41), 1);
}

// The database a restore replaced is a backup of its own in the Backup folder, which the next start
// leaves and a second restore brings back.
TEST_F(FileCare, ARestorePutsTheBackupInPlaceKeepsTheReplacedDatabaseAsABackupAndEnds)
{
    Start();
    const QString backup = MakeBackup(51);
    Sql("DELETE FROM COMPANY WHERE COMPANYID = 51");
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (52)");
    QFile b(backup);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QByteArray backupBytes = b.readAll();
    b.close();

    mnuBakRes_Click(); // what the main window's Backup/Restore entry runs
    dialogs.ExpectMsgBox("Restoring the database will reload the database you select from \r\npreviously saved backed up database files.",
                         ui::vbOK, "Restoring ACA Database");
    dialogs.ExpectOpenFile(backup);
    const QString keptAs = "The database it replaced is kept as a backup, which you can restore like any other:\r\n";
    dialogs.ExpectMsgBox(Containing("The database has been restored \r\nand the program will now close.\r\n\r\n" + keptAs
                                    + folder->file("Backup/ACA-Replaced_")),
                         ui::vbOK, "Database restored");
    testing_support::Click(frmArchiveForm()->cmdRestore);
    ui::DoEvents();
    dialogs.VerifyAndClear();

    EXPECT_EQ(dialogs.Shown()[0].icon, ui::vbCritical);
    EXPECT_EQ(dialogs.Shown()[1].file.title, "Restore ACA Database");
    EXPECT_EQ(dialogs.Shown()[1].file.filter, "ACA DB Backup (*.bkp) |*.bkp| All Files (*.*) |*.*");
    EXPECT_EQ(dialogs.Shown()[2].icon, ui::vbInformation);
    EXPECT_EQ(gBackupDone, -1);
    EXPECT_FALSE(ui::Forms::IsLoaded<frmMain>());
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(b.readAll(), backupBytes);
    EXPECT_EQ(CompaniesIn(folder->file("w2015.mdb"), 51), 1);
    EXPECT_EQ(CompaniesIn(folder->file("w2015.mdb"), 52), 0);
    // The box named the kept backup, which holds the replaced database; nothing else is left.
    const QStringList replaced = QDir(folder->file("Backup")).entryList({"ACA-Replaced_*.bkp"}, QDir::Files);
    ASSERT_EQ(replaced.size(), 1);
    const QString kept = folder->file("Backup/" + replaced[0]);
    EXPECT_TRUE(dialogs.Shown()[2].text.endsWith(keptAs + kept));
    EXPECT_EQ(CompaniesIn(kept, 52), 1);
    EXPECT_EQ(QDir(folder->path()).entryList({"w2015.mdb?*", ".filarion-*"}, QDir::AllEntries | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(folder->file("Backup")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"ACA-Bkp_2016-03-31--0905.bkp", replaced[0]}));

    // Started again, the kept backup stays, and the Restore dialog brings it back.
    gBackupDone = 0;
    Start();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 51"), "1");
    ASSERT_TRUE(QFile::exists(kept));
    mnuBakRes_Click();
    dialogs.ExpectMsgBox(Containing("Restoring the database"), ui::vbOK, "Restoring ACA Database");
    dialogs.ExpectOpenFile(kept);
    dialogs.ExpectMsgBox(Containing("The database has been restored"), ui::vbOK, "Database restored");
    testing_support::Click(frmArchiveForm()->cmdRestore);
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown()[1].file.initialDir, folder->file("Backup/"));
    EXPECT_EQ(CompaniesIn(folder->file("w2015.mdb"), 52), 1);
    EXPECT_EQ(CompaniesIn(folder->file("w2015.mdb"), 51), 0);
    EXPECT_EQ(CompaniesIn(kept, 52), 1);
    EXPECT_EQ(QDir(folder->file("Backup")).entryList({"ACA-Replaced_*.bkp"}, QDir::Files).size(), 2);
}

TEST_F(FileCare, CancellingTheRestoreConfirmationOrTheFileChoiceKeepsTheDialogOpen)
{
    Start();
    mnuBakRes_Click(); // what the main window's Backup/Restore entry runs
    dialogs.ExpectMsgBox(Containing("Restoring the database"), ui::vbCancel);
    testing_support::Click(frmArchiveForm()->cmdRestore);
    dialogs.ExpectMsgBox(Containing("Restoring the database"), ui::vbOK);
    dialogs.ExpectOpenFile(QString());
    testing_support::Click(frmArchiveForm()->cmdRestore);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(ui::Forms::IsLoaded<frmArchive>());
    EXPECT_TRUE(gDatabase().IsOpen());
    EXPECT_EQ(gBackupDone, 0);

    // Esc closes it as its Close button does.
    testing_support::PressKey(ui::Forms::Find<frmArchive>()->cmdRestore, ui::vbKeyEscape);
    testing_support::Settle();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmArchive>());
}

TEST_F(FileCare, TheLiveDatabaseSurvivesARestoreFromABadChoice)
{
    frmMain* m = Start();
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (61)");
    const QString notADatabase = folder->file("Backup/notes.bkp");
    QFile t(notADatabase);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // A page of bytes that is no database (and no text).
    QByteArray page;
    for (int i = 0; i < 4096; ++i)
        page.append(char((i * 37 + 11) % 256));
    t.write(page);
    t.close();
    const QString text = folder->file("Backup/letter.bkp");
    QFile l(text);
    ASSERT_TRUE(l.open(QIODevice::WriteOnly));
    l.write(QByteArray(4096, 'x'));
    l.close();
    const QString empty = folder->file("Backup/empty.bkp");
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    // A database of the program's password whose PERSON lacks columns every database of ours has.
    const QString shortPerson = folder->file("Backup/short-person.bkp");
    gDatabase().CloseDB();
    ASSERT_TRUE(QFile::copy(folder->file("w2015.mdb"), shortPerson));
    ASSERT_TRUE(OpenProgramDatabase());
    {
        auto d = db::Database::Open(shortPerson, Password());
        d->Execute("DROP TABLE PERSON");
        d->Execute("CREATE TABLE PERSON (PERSID INTEGER, COMPANYID INTEGER)");
    }
    struct Case {
        QString chosen;
        QString message;
    };
    const QString refused = "\r\nIt is not a backup that can take the database's place.";
    const Case cases[] = {
        {folder->file("Backup/missing.bkp"), "The file " + folder->file("Backup/missing.bkp") + " does not exist."},
        {folder->file("w2015.mdb"), "The file " + folder->file("w2015.mdb") + " is the database itself, not a backup of it."},
        {notADatabase, "The file " + notADatabase + " cannot be opened with the program's password: it is protected with "
                                                    "another password, or it is not a database of this program." + refused},
        {text, "The file " + text + " is not a database of this program: it holds text." + refused},
        {empty, "The file " + empty + " is empty: it holds no data." + refused},
        {shortPerson, "The file " + shortPerson + " is not a database of this program: its table PERSON has no column COMP_ID." + refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        dialogs.ExpectOpenFile(c.chosen);
        dialogs.ExpectMsgBox(c.message + "\r\nThe database has not been changed.", ui::vbOK, "Restore ACA Database");
        RestoreDatabase();
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_TRUE(gDatabase().IsOpen());
        EXPECT_TRUE(ui::Forms::IsLoaded<frmMain>());
        EXPECT_EQ(gBackupDone, 0);
        EXPECT_EQ(Text("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 61"), "1");
    }
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(QFile::exists(folder->file("w2015.mdb.restore")));
    (void)m;
}

TEST_F(FileCare, ACompactionOfADamagedDatabaseSaysSoAndLeavesTheFileAsItWas)
{
    frmMain* m = Start();
    m->mnuClose_Click();
    testing_support::DamageMiddle(folder->file("w2015.mdb"));
    const QByteArray before = testing_support::FileBytes(folder->file("w2015.mdb"));
    dialogs.ExpectMsgBox("The database " + folder->file("w2015.mdb") + " could not be compacted: it is damaged.\r\n"
                         "The database has not been changed.",
                         ui::vbOK, "2015 Filarion by Quorvane");
    m->mnuCompact_Click();
    dialogs.VerifyAndClear();
    EXPECT_EQ(testing_support::FileBytes(folder->file("w2015.mdb")), before);
    EXPECT_FALSE(QFile::exists(folder->file("w20152.mdb")));
    gBackupDone = -1;
}

TEST_F(FileCare, TheBackupListAndItsReminder)
{
    Start();
    frmArchive* a = frmArchiveForm();
    dialogs.ExpectMsgBox("Would you like to back up your data files now?", ui::vbOK, QString::fromLatin1(kAppTitle));
    a->RemindBackup();
    dialogs.VerifyAndClear();
    for (const char* name : {"Backup/a.bkp", "Backup/b.BKP", "Backup/c.txt"}) {
        QFile f(folder->file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The pattern matches without regard to letter case.
    a->ListBackupFiles(folder->file("Backup"), "bkp");
    ASSERT_EQ(a->List1->ListCount(), 2);
    EXPECT_EQ(a->List1->List(0), folder->file("Backup/a.bkp"));
    EXPECT_EQ(a->List1->List(1), folder->file("Backup/b.BKP"));
    a->List1->Clear();
    a->ListBackupFiles(folder->file("Backup/"), "  ");
    EXPECT_EQ(a->List1->ListCount(), 3);
    // Backups written today ask nothing.
    a->RemindBackup();
    dialogs.VerifyAndClear();
}

TEST_F(FileCare, TheOpenDialogFiltersAndInsistsOnAFileName)
{
    Start();
    gOpenDialogMode = 1;
    frmOpen* o = frmOpenForm();
    EXPECT_EQ(o->Caption(), "Open 2015 Filarion by Quorvane");
    ASSERT_EQ(o->cboFileType->ListCount(), 2);
    EXPECT_EQ(o->Pattern(), "*.MDB");
    testing_support::Pick(o->cboFileType, 0);
    EXPECT_EQ(o->Pattern(), "*.*");
    dialogs.ExpectMsgBox("No file is selected!", ui::vbOK, "Error");
    testing_support::Click(o->cmdOK);
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
    EXPECT_TRUE(ui::Forms::IsLoaded<frmOpen>());
    testing_support::Click(o->cmdCancel);
    ui::DoEvents();
    EXPECT_FALSE(ui::Forms::IsLoaded<frmOpen>());
    EXPECT_TRUE(gDatabasePath.isEmpty());

    gOpenDialogMode = 2;
    o = frmOpenForm();
    EXPECT_EQ(o->Caption(), "Open Corrupted ACA");
    ASSERT_EQ(o->cboFileType->ListCount(), 1);
    EXPECT_EQ(o->Pattern(), "*.MDB");
    EXPECT_TRUE(o->ChangeFolder(folder->path()));
    EXPECT_GE(o->filFiles->ListCount(), 1); // w2015.mdb, whatever the letter case of the pattern
    o->Unload();
    gOpenDialogMode = 0;
}

TEST_F(FileCare, TheOpenDialogSaysWhatIsWrongWithAFileAndWhenARepairFails)
{
    frmMain* m = Start();
    m->mnuClose_Click();
    const QString bad = folder->file("other.mdb");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        gOpenDialogMode = mode;
        frmOpen* o = frmOpenForm();
        ASSERT_TRUE(o->ChangeFolder(folder->path()));
        o->txtFileName->SetText("other.mdb");
        if (mode == 1)
            dialogs.ExpectMsgBox("The file " + bad + " cannot be opened with the program's password: it is protected with another "
                                 "password, or it is not a database of this program.",
                                 ui::vbOK, "2015 Filarion by Quorvane");
        else
            dialogs.ExpectMsgBox("The database " + bad + " could not be repaired.", ui::vbOK, "2015 Filarion by Quorvane");
        testing_support::Click(o->cmdOK);
        ui::DoEvents();
        dialogs.VerifyAndClear();
        EXPECT_FALSE(gDatabase().IsOpen());
        EXPECT_FALSE(ui::Forms::IsLoaded<frmOpen>());
    }
    gOpenDialogMode = 0;
}

TEST_F(FileCare, AFreshProgramFolderGetsItsBackupFolderAndTheFirstBackupOpensReadOnly)
{
    ASSERT_TRUE(QDir(folder->file("Backup")).removeRecursively());
    Start();
    EXPECT_TRUE(QFileInfo(folder->file("Backup")).isDir());
    Sql("INSERT INTO COMPANY (COMPANYID) VALUES (91)");
    const QString target = DefaultBackupPath();
    dialogs.ExpectSaveFile(target);
    dialogs.ExpectMsgBox("ACA database has been saved as: \r\n" + target + "\r\nACA program is now closed. ", ui::vbOK,
                         QString::fromLatin1(kAppTitle));
    BackupDatabase();
    ui::DoEvents();
    dialogs.VerifyAndClear();
    EXPECT_EQ(gBackupDone, -1);
    // A rollback journal: the backup opens from read-only media, and reading it writes nothing beside it.
    auto b = db::Database::OpenReadOnly(target, Password());
    EXPECT_EQ(b->Scalar("PRAGMA journal_mode").toString(), "delete");
    EXPECT_EQ(b->Scalar("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 91").toInt(), 1);
    b.reset();
    EXPECT_EQ(QDir(folder->file("Backup")).entryList(QDir::Files), QStringList({QFileInfo(target).fileName()}));
}

// The database gone from its place while the program runs (the open engine kept it readable): the
// backup says so, never that the Backup folder, which is there, does not exist.
TEST_F(FileCare, ABackupOfADatabaseGoneFromItsPlaceNamesTheDatabaseNotTheFolder)
{
    Start();
    ASSERT_TRUE(gDatabase().IsOpen());
    const QString live = gDatabase().GetDBName();
    ASSERT_TRUE(QFile::remove(live));
    const QString target = DefaultBackupPath();
    dialogs.SetLenient(true);
    dialogs.ExpectSaveFile(target);
    BackupDatabase();
    ui::DoEvents();
    const QString said = dialogs.MessageTexts().join(" | ");
    EXPECT_TRUE(said.contains("The database could not be saved as: \r\n" + target + "\r\nThe database "
                              + QDir::toNativeSeparators(live) + " is not there any more."))
        << said.toStdString();
    EXPECT_FALSE(said.contains("does not exist")) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(gBackupDone, 0);
}

// The inode of a file: a compaction puts a new file in the database's place.
ino_t InodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The lengths of the program folder's path where the names the program gives the engine cross
// its limit one after the other (the backup's part copy, the restore's incoming copy, the
// database, the compaction's copy), and some past it (where the engine is given its files through
// their folder): the start takes the folder and opens the database, the backup, the restore of
// that backup and the compaction at the close each work, and nothing is left beside the database.
// The database layer's test takes every length from 480 to 620 bytes through the same names.
TEST_F(FileCare, FolderLengthsAroundTheEnginesLimitStartBackUpRestoreAndCompact)
{
    const QString base = folder->file("far");
    const QString delivered = folder->file("delivered.mdb");
    ASSERT_TRUE(testing_support::CopyDeliveredDatabase(delivered));
    // Past 463 bytes the backup's part copy is longer than the engine takes; past 479 the database
    // a restore keeps, past 486 the restore's incoming copy, past 493 the compaction's copy and
    // past 494 the database itself.
    for (int bytes : {480, 485, 486, 487, 492, 493, 494, 495, 503, 513, 620}) {
        SCOPED_TRACE(bytes);
        const QString home = testing_support::MakeLongFolder(base + "/" + QString::number(bytes), bytes) + "/";
        ASSERT_EQ(QFile::encodeName(home).size(), bytes + 1);
        qputenv("FILARION_HOME", QFile::encodeName(home));
        const QString live = home + "w2015.mdb";
        ASSERT_TRUE(QFile::copy(delivered, live));
        // The start's steps before the main window shows.
        ASSERT_EQ(int(TakeProgramFolder()), int(ProgramFolderState::Ready));
        ASSERT_TRUE(PrepareProgramDatabase());
        ASSERT_TRUE(OpenProgramDatabase());
        ASSERT_FALSE(gDatabase().IsReadOnly());
        Sql(QStringLiteral("INSERT INTO COMPANY (COMPANYID) VALUES (%1)").arg(bytes));

        const QString backup = home + "Backup/ACA-Bkp_2016-04-01--1000.bkp";
        dialogs.ExpectSaveFile(backup);
        dialogs.ExpectMsgBox("ACA database has been saved as: \r\n" + backup + "\r\nACA program is now closed. ", ui::vbOK,
                             QString::fromLatin1(kAppTitle));
        BackupDatabase();
        ui::DoEvents();
        dialogs.VerifyAndClear();
        ReleaseProgramFolder();
        ASSERT_EQ(db::Database::OpenReadOnly(backup, Password())
                      ->Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = %1").arg(bytes))
                      .toInt(),
                  1);

        // A change after the backup, which the restore takes back.
        db::Database::Open(live, Password())->Execute(QStringLiteral("DELETE FROM COMPANY WHERE COMPANYID = %1").arg(bytes));
        dialogs.ExpectOpenFile(backup);
        dialogs.ExpectMsgBox(Containing("The database has been restored from:\r\n" + backup), ui::vbOK, "Database restored");
        ASSERT_TRUE(RestoreDatabaseAtStart(live));
        dialogs.VerifyAndClear();

        // The next start opens the restored database; the close compacts it into a new file.
        ASSERT_EQ(int(TakeProgramFolder()), int(ProgramFolderState::Ready));
        ASSERT_TRUE(PrepareProgramDatabase());
        ASSERT_TRUE(OpenProgramDatabase());
        EXPECT_EQ(Text(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = %1").arg(bytes)), "1");
        const ino_t before = InodeOf(live);
        gDatabase().CloseDB();
        CompactProgramDatabase();
        ReleaseProgramFolder();
        EXPECT_NE(InodeOf(live), before) << "the close did not compact the database";
        EXPECT_EQ(CompaniesIn(live, bytes), 1);
        EXPECT_EQ(QDir(home).entryList({"w2015*"}, QDir::Files), QStringList({"w2015.mdb"}));
        // The database the restore replaced is a backup of its own, which opens there.
        const QStringList kept = QDir(home + "Backup").entryList({"ACA-Replaced_*.bkp"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(QDir(home + "Backup").entryList(QDir::Files | QDir::Hidden), QStringList({"ACA-Bkp_2016-04-01--1000.bkp", kept[0]}));
        EXPECT_EQ(CompaniesIn(home + "Backup/" + kept[0], bytes), 0);
        EXPECT_FALSE(testing_support::FileBytes(home + "error.log").contains("Not a valid path"));
        ui::Forms::UnloadAll();
        gBackupDone = 0;
        if (HasFailure())
            break;
    }
}

TEST_F(FileCare, TheOpenEntryReopensTheProgramDatabaseAfterAClose)
{
    frmMain* m = Start();
    m->mnuClose_Click();
    ASSERT_FALSE(gDatabase().IsOpen());
    mnuOpen_Click();
    EXPECT_TRUE(gDatabase().IsOpen());
    EXPECT_EQ(m->Caption(), "2015 Filarion by Quorvane");
    EXPECT_EQ(m->txtCompIndex->Text(), "-1");
    EXPECT_FALSE(ui::Forms::IsLoaded<frmOpen>());
}

} // namespace
