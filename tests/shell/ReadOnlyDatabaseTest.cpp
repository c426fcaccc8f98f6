// A database that can only be read because of a file the engine writes beside it: its log (-wal)
// or the log's index (-shm), left by a run as another user (root). The start says so and names
// that file; the data list shows every employee and form as from a writable file; Save, New and
// Delete say that nothing can be saved before anything is tried; the close leaves every file as it
// was, with nothing beside it and no failure in the error log.
#include "DataListMainWindowFixture.h"
#include "shell/FileCare.h"
#include "shell/Globals.h"
#include "shell/RestoreDatabase.h"
#include "shell/frmMain.h"
#include "support/FaultyFiles.h"
#include "support/TestDatabase.h"
#include "platform/ui/Forms.h"
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <unistd.h>

using namespace datalist_test;
using namespace testing_support;

namespace {

const QString kNewLine = QStringLiteral("\r\n");
const QString kProduct = QStringLiteral("2015 Filarion by Quorvane");
const QString kBackupQuestion = "We recommend you back up data after every use." + kNewLine + "Would you like to back up your data now?";

QString Password() { return QString::fromLatin1(kDatabasePassword); }

QString Warning(const QString& live, const QString& beside)
{
    return "The database " + live + " is read-only: you can look at your data, but no change can be saved." + kNewLine
           + "The file " + beside + " beside it cannot be written." + kNewLine + kNewLine
           + "To work with your data, close the program, make that file writable, and start the program again.";
}
QString CannotSave(const QString& live, const QString& beside)
{
    return "The database " + live + " is read-only: this change cannot be saved." + kNewLine + "The file " + beside
           + " beside it cannot be written." + kNewLine + kNewLine
           + "To work with your data, close the program, make that file writable, and start the program again.";
}

class ReadOnlyDatabase : public DataListMainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReadOnlyDatabase, ShowsEveryListRefusesEveryChangeAndLeavesTheFilesAsTheyWere)
{
    const QString live = folder.file("w2015.mdb");
    const QString beside = live + GetParam();
    AddCompany(1, "ACME MANUFACTURING");
    AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
    AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
    AddEmployee(1, 3, "111-22-3333", "CAROL", "BLACK");
    AddEmployee(1, 4, "111-22-3334", "DAN", "KING");
    AddForm("1095C", 1, 4, "1", "111-22-3334", "DAN", "KING", true);
    // An account row that a writable start would mend (its user id is damaged).
    Db().Execute("INSERT INTO EfileAccount (UserID, PartnerWebAddress, AccountCreated) "
                 "VALUES ('00000000-9', 'http://partner.example', '-1')");
    LeaveLogBehind(live, [] { gDatabase().CloseDB(); });
    ASSERT_FALSE(HasFatalFailure());
    // The mode grants writing to no one, which root heeds as everyone does.
    ASSERT_TRUE(QFile::setPermissions(beside, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto before = FolderFiles(folder.path(), ProgramsOwnFiles());

    dialogs.ExpectMsgBox(Warning(live, beside), ui::vbOK, TextMatch(kProduct));
    frmMain* main = frmMainForm();
    main->Show();
    Settle();
    dialogs.VerifyAndClear();
    ASSERT_TRUE(gDatabase().IsOpen());
    EXPECT_TRUE(gDatabase().IsReadOnly());
    // The e-file menus follow the account as it is stored.
    EXPECT_TRUE(main->mnuElectronicFiling->Enabled());
    EXPECT_FALSE(main->mnuEfileAccount->Enabled());

    // The data list beside a 1095-C screen, as Forms, 1095-C opens them.
    Open<Test1095C>("1095C");
    frmDataList* list = frmDataListForm();
    ChooseCompany(1);
    Settle();
    EXPECT_EQ(Ssns(list->lstEmployee), QStringList({"111-22-3331", "111-22-3332", "111-22-3333"}));
    EXPECT_EQ(Ssns(list->lstFinishedW2), QStringList({"111-22-3334"}));
    Pick(list->lstFinishedW2, 0);
    Settle();
    EXPECT_EQ(ui::Forms::Get<Test1095C>()->txt_FName->Text(), "DAN");

    // Save, Delete and New each say it once, before the screen's checks or the question.
    for (ui::CommandButton* button : {list->cmdSave, list->cmdDelete, list->cmdNew}) {
        SCOPED_TRACE(button->Name().toStdString());
        dialogs.ExpectMsgBox(CannotSave(live, beside), ui::vbOK, TextMatch(kProduct));
        Click(button);
        Settle();
        dialogs.VerifyAndClear();
    }
    EXPECT_EQ(Calls().filter(QRegularExpression("^(Verify|Insert|Update|SaveNew)")), QStringList());

    // The close: no backup, and nothing to compact.
    gBackupDone = 0;
    dialogs.ExpectMsgBox(kBackupQuestion, ui::vbNo);
    main->mnuExit_Click();
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_FALSE(gDatabase().IsOpen());
    // The program's own files aside, the folder is as it was.
    EXPECT_EQ(FolderFiles(folder.path(), ProgramsOwnFiles()), before);
    EXPECT_EQ(FailureLines(folder.path()).join("\n").toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(LeftByRoot, ReadOnlyDatabase, ::testing::Values("-wal", "-shm"),
                         [](const auto& info) { return QString(info.param).mid(1).toStdString(); });

// The social security numbers of the people in a database file, as the engine reads it.
QStringList PeopleIn(const QString& file)
{
    auto d = db::Database::OpenReadOnly(file, Password());
    return RowsText(*d, "SELECT SSN FROM PERSON ORDER BY SSN").split(';', Qt::SkipEmptyParts);
}

// A read-only database as a cut-off run leaves it: its last employee in the log alone, or a
// half-written change in its journal. The list shows what the engine reads, a save is refused
// before anything is tried, the backup holds what the program showed (never the file alone); nothing is written beside the read-only file; and a restore brings back exactly that,
// from the backup and from a plain copy of the file with its log or journal beside it.
class ReadOnlyBackup : public DataListMainWindowTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ReadOnlyBackup, HoldsWhatTheProgramShowedAndARestoreBringsItBack)
{
    const QString live = folder.file("w2015.mdb");
    const QString ending = GetParam();
    AddCompany(1, "ACME MANUFACTURING");
    AddEmployee(1, 1, "111-22-3331", "ANN", "SMITH");
    AddEmployee(1, 2, "111-22-3332", "BOB", "JONES");
    if (ending == "-wal") {
        Db().Checkpoint();
        AddEmployee(1, 3, "111-22-3333", "CAROL", "BLACK");
        LeaveLogBehind(live, [] { gDatabase().CloseDB(); });
    } else {
        AddEmployee(1, 3, "111-22-3333", "CAROL", "BLACK");
        gDatabase().CloseDB();
        LeaveChangeHalfWritten(live, Password(), "DELETE FROM PERSON WHERE SSN = '111-22-3331'");
    }
    ASSERT_FALSE(HasFatalFailure());
    const QStringList shown = {"111-22-3331", "111-22-3332", "111-22-3333"};
    {
        // The file alone is not what the program shows: a byte copy of it would lose data.
        QTemporaryDir alone;
        ASSERT_TRUE(QFile::copy(live, alone.filePath("w.mdb")));
        EXPECT_NE(PeopleIn(alone.filePath("w.mdb")), shown);
    }
    // A plain copy of the file with its log or journal, as a user may pick it to restore from.
    ASSERT_TRUE(QDir().mkpath(folder.file("Backup")));
    ASSERT_TRUE(QFile::copy(live, folder.file("Backup/copied.bkp")));
    ASSERT_TRUE(QFile::copy(live + ending, folder.file("Backup/copied.bkp") + ending));
    ASSERT_TRUE(QFile::setPermissions(live, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto before = FolderFiles(folder.path(), ProgramsOwnFiles());

    dialogs.ExpectMsgBox(TextMatch("is read-only: you can look at your data", true), ui::vbOK, TextMatch(kProduct));
    frmMain* main = frmMainForm();
    main->Show();
    Settle();
    dialogs.VerifyAndClear();
    ASSERT_TRUE(gDatabase().IsReadOnly());
    Open<Test1095C>("1095C");
    ChooseCompany(1);
    Settle();
    EXPECT_EQ(Ssns(frmDataListForm()->lstEmployee), shown);
    // A save says it cannot be made before anything is tried.
    dialogs.ExpectMsgBox(TextMatch("is read-only: this change cannot be saved.", true), ui::vbOK, TextMatch(kProduct));
    Click(frmDataListForm()->cmdSave);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Calls().filter(QRegularExpression("^(Verify|Insert|Update|SaveNew)")), QStringList());

    const QString target = folder.file("Backup/ACA-Bkp_2016-04-01--1000.bkp");
    dialogs.ExpectSaveFile(target);
    dialogs.ExpectMsgBox("ACA database has been saved as: \r\n" + target + "\r\nACA program is now closed. ", ui::vbOK,
                         QString::fromLatin1(kAppTitle));
    BackupDatabase();
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(PeopleIn(target), shown);
    {
        auto b = db::Database::OpenReadOnly(target, Password());
        EXPECT_EQ(b->Scalar("PRAGMA journal_mode").toString(), "delete");
        EXPECT_FALSE(b->TableExists("Scratch"));
    }
    // Nothing beside the backup, and the read-only database with its log or journal as it was.
    EXPECT_EQ(QDir(folder.file("Backup")).entryList(QDir::Files, QDir::Name),
              QStringList({"ACA-Bkp_2016-04-01--1000.bkp", "copied.bkp", "copied.bkp" + ending}));
    EXPECT_EQ(FolderFiles(folder.path(), ProgramsOwnFiles()), before);
    EXPECT_EQ(FailureLines(folder.path()).join("\n").toStdString(), "");

    // A database that cannot be written is not replaced: the restore is refused before a backup is
    // chosen. Made writable, as the message says, it is restored; from the backup and from the
    // plain copy alike, the database holds what was shown.
    dialogs.ExpectMsgBox(TextMatch("is read-only: a backup cannot take its place.", true), ui::vbOK, TextMatch(kProduct));
    EXPECT_FALSE(RestoreDatabaseAtStart(live));
    dialogs.VerifyAndClear();
    EXPECT_EQ(FolderFiles(folder.path(), ProgramsOwnFiles()), before);
    ASSERT_TRUE(QFile::setPermissions(live, QFile::ReadOwner | QFile::WriteOwner));
    for (const QString& from : {target, folder.file("Backup/copied.bkp")}) {
        SCOPED_TRACE(from.toStdString());
        dialogs.ExpectOpenFile(from);
        dialogs.ExpectMsgBox(TextMatch("The database has been restored from:\r\n" + from, true), ui::vbOK, "Database restored");
        ASSERT_TRUE(RestoreDatabaseAtStart(live));
        dialogs.VerifyAndClear();
        EXPECT_EQ(PeopleIn(live), shown);
        EXPECT_FALSE(QFileInfo::exists(live + "-journal"));
        EXPECT_FALSE(QFileInfo::exists(folder.file("w2015.mdb.restore")));
        // The backup is left as it was: its log or journal stays with it.
        EXPECT_EQ(QDir(folder.file("Backup")).entryList({"copied.bkp*"}, QDir::Files, QDir::Name),
                  QStringList({"copied.bkp", "copied.bkp" + ending}));
        QFile::remove(folder.file("w2015.mdb.before-restore"));
        for (const QString& kept : {QStringLiteral("-journal"), QStringLiteral("-wal")})
            QFile::remove(folder.file("w2015.mdb.before-restore") + kept);
    }
}

INSTANTIATE_TEST_SUITE_P(CutOff, ReadOnlyBackup, ::testing::Values("-wal", "-journal"),
                         [](const auto& info) { return QString(info.param).mid(1).toStdString(); });

// The same as a normal user meets it, in a process of its own: the log or its index belongs to
// root, and the user may only read it. The last employee is in the log alone, so the count shows
// that the log is read.
TEST(ReadOnlyDatabaseAsNormalUser, TheStartNamesTheFileReadsTheLogAndTheCloseLeavesEverythingAsItWas)
{
    QString refused;
    const auto user = NormalUser::Get(&refused);
    if (!user)
        GTEST_SKIP() << refused.toStdString();
    if (::geteuid() != 0)
        GTEST_SKIP() << "the files of another user are laid by root";
    for (const char* ending : {"-wal", "-shm"}) {
        SCOPED_TRACE(ending);
        ProgramFolder folder;
        QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QString live = folder.file("w2015.mdb");
        ASSERT_TRUE(CopyDeliveredDatabase(live));
        {
            auto d = db::Database::Open(live, Password());
            d->Execute("UPDATE LogFile SET Tutorials = '0'");
            d->Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (100, 'KEPT CO')");
            for (int i = 1; i <= 3; ++i)
                d->Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME) VALUES (?, 100, ?, 'ANN', 'LEE')",
                           {db::Value(i), db::Value(QString("123-45-000%1").arg(i))});
            d->Close();
        }
        std::unique_ptr<db::Database> open = db::Database::Open(live, Password());
        open->Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME) VALUES (4, 100, '123-45-0004', 'ANN', 'LEE')");
        LeaveLogBehind(live, [&] { open.reset(); });
        ASSERT_FALSE(HasFatalFailure());
        user->Own(folder.path());
        const QString beside = live + ending;
        ASSERT_EQ(::chown(QFile::encodeName(beside).constData(), 0, 0), 0);
        ASSERT_TRUE(QFile::setPermissions(beside, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto before = FolderFiles(folder.path(), ProgramsOwnFiles());

        const ProgramRun run = user->Start(folder.path());
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        QStringList texts;
        for (const QJsonObject& b : run.boxes)
            texts << b["text"].toString();
        EXPECT_EQ(texts, QStringList({Warning(live, beside), kBackupQuestion}));
        EXPECT_TRUE(run.opened["readOnly"].toBool());
        EXPECT_EQ(run.opened["companies"].toInt(), 1);
        EXPECT_EQ(run.opened["employees"].toInt(), 4);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(FolderFiles(folder.path(), ProgramsOwnFiles()), before);
        EXPECT_EQ(FailureLines(folder.path()).join("\n").toStdString(), "");
    }
}

} // namespace
