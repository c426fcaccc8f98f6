// A database file the user chooses (a backup to restore, a database to open or repair) is read
// first by the program's checker in a process of its own: a file that crashes the database engine
// is refused by name, and the program goes on with its database as it was. A missing checker is
// named; a check the user gives up reads nothing.
#include "ShellTest.h"
#include "app/RunState.h"
#include "platform/db/ReadApart.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WaitWindow.h"
#include "shell/RestoreDatabase.h"
#include "shell/frmMain.h"
#include "shell/frmOpen.h"
#include "support/Drivers.h"
#include "support/EngineCrashFile.h"
#include <QDir>
#include <QFile>
#include <QTimer>

using namespace shell_test;
using testing_support::Containing;

namespace {

class ChosenFileCheck : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        previousPrinters = SetPrinters(&printers);
        SetEndProgramHook([this] { ++ended; });
        gBackupDone = 0;
        QDir(folder->path()).mkpath(QStringLiteral("Backup"));
        frmMainForm()->Show();
        ui::DoEvents();
        Sql("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (61, 'This Year')");
        // A copy of the program's database, with the schema row that crashes the engine.
        crafted = folder->file(QStringLiteral("Backup/crafted.bkp"));
        gDatabase().CloseDB();
        EXPECT_TRUE(QFile::copy(folder->file(QStringLiteral("w2015.mdb")), crafted));
        EXPECT_TRUE(OpenProgramDatabase());
        testing_support::AddCreateAsSelectRow(crafted, Key());
    }
    void TearDown() override
    {
        db::SetCheckerProgram(QString());
        gBackupDone = -1;
        ShellTest::TearDown();
        gBackupDone = 0;
        SetEndProgramHook(nullptr);
        SetPrinters(previousPrinters);
        gOpenDialogMode = 0;
    }
    static QString Key() { return QString::fromLatin1(kDatabasePassword); }

    // This year's database is open, as it was, and the program runs on.
    void ExpectThisYearAsItWas()
    {
        EXPECT_TRUE(gDatabase().IsOpen());
        EXPECT_EQ(gDatabase().GetDBName(), folder->file(QStringLiteral("w2015.mdb")));
        EXPECT_EQ(Text("SELECT NAME FROM COMPANY WHERE COMPANYID = 61"), "This Year");
        EXPECT_TRUE(ui::Forms::IsLoaded<frmMain>());
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(gBackupDone, 0);
    }

    // The open dialog's OK on a file of the Backup folder, in mode 1 (open) or 2 (repair).
    void ChooseInOpenDialog(int mode, const QString& name)
    {
        gOpenDialogMode = short(mode);
        frmOpen* o = frmOpenForm();
        ASSERT_TRUE(o->ChangeFolder(folder->file(QStringLiteral("Backup"))));
        o->txtFileName->SetText(name);
        testing_support::Click(o->cmdOK);
        ui::DoEvents();
    }

    NoPrinters printers;
    PrinterList* previousPrinters = nullptr;
    int ended = 0;
    QString crafted;
};

TEST_F(ChosenFileCheck, AFileThatCrashesTheEngineIsRefusedByNameOnEveryRoute)
{
    testing_support::ExpectEngineEndsReading(crafted, Key());
    const QByteArray bytes = [&] {
        QFile f(crafted);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString refused = "The file " + crafted + " could not be read: the database engine ";

    dialogs.ExpectOpenFile(crafted);
    dialogs.ExpectMsgBox(Containing(refused), ui::vbOK, "Restore ACA Database");
    RestoreDatabase();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith(" while reading its schema.\r\nThe database has not been changed."))
        << dialogs.Shown().back().text.toStdString();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    ExpectThisYearAsItWas();

    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "open" : "repair");
        dialogs.ExpectMsgBox(Containing(refused), ui::vbOK, "2015 Filarion by Quorvane");
        ChooseInOpenDialog(mode, QStringLiteral("crafted.bkp"));
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        ExpectThisYearAsItWas();
    }
    QFile f(crafted);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes) << "the file is only read";
    EXPECT_EQ(QDir(folder->file(QStringLiteral("Backup"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"crafted.bkp"})
        << "nothing made beside it";
    QFile log(folder->file(QStringLiteral("error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(("Restore refused " + crafted + ": filarion-dbcheck ").toUtf8()));
}

// Without its checker the program reads no chosen file, and says which program is missing; a check
// the user gives up reads nothing either.
TEST_F(ChosenFileCheck, AMissingCheckerIsNamedAndACancelledCheckReadsNothing)
{
    const QString sound = folder->file(QStringLiteral("Backup/sound.bkp"));
    gDatabase().CloseDB();
    ASSERT_TRUE(QFile::copy(folder->file(QStringLiteral("w2015.mdb")), sound));
    ASSERT_TRUE(OpenProgramDatabase());

    const QString checker = folder->file(QStringLiteral("gone/filarion-dbcheck"));
    db::SetCheckerProgram(checker);
    dialogs.ExpectOpenFile(sound);
    dialogs.ExpectMsgBox("The file " + sound + " could not be read: the program's file checker " + checker
                             + " is missing, and no file is read without it.\r\nPlease install the program again."
                               "\r\nThe database has not been changed.",
                         ui::vbOK, "Restore ACA Database");
    RestoreDatabase();
    dialogs.VerifyAndClear();
    ExpectThisYearAsItWas();

    // A checker that hangs: the wait's Cancel, pressed once its window shows.
    const QString hangs = folder->file(QStringLiteral("hangs"));
    {
        QFile f(hangs);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec sleep 60\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    db::SetCheckerProgram(hangs);
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (ui::ShownWaitWindow()) {
            cancel.stop();
            ui::CancelShownWait();
        }
    });
    cancel.start(5);
    dialogs.ExpectMsgBox("The file " + folder->file(QStringLiteral("Backup/sound.bkp")) + " was not read: its check was cancelled.",
                         ui::vbOK, "2015 Filarion by Quorvane");
    ChooseInOpenDialog(1, QStringLiteral("sound.bkp"));
    dialogs.VerifyAndClear();
    ExpectThisYearAsItWas();
}

} // namespace
