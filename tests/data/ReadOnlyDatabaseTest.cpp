// The database object over a file that the engine cannot write, or beside which it cannot: what
// makes it so is found (the file, its log, the log's index, its journal); the work tables of the
// lists take their rows in memory, so a list reads as from a writable file; a change of the
// user's data is refused and said once in a user action, never written to the failure log; and
// the file and everything beside it stay as they were.
#include "data/DBObj.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "support/Drivers.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedDialogs.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace testing_support;

namespace {

const QString kProduct = QStringLiteral("2015 Filarion by Quorvane");
const QFileDevice::Permissions kNoWrite = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::map<QString, QByteArray> Files(const QString& folder)
{
    std::map<QString, QByteArray> out;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        out[name] = Bytes(folder + name);
    return out;
}

class ReadOnlyFile : public ::testing::Test {
protected:
    void TearDown() override
    {
        gDatabase().CloseDB();
        boxes.VerifyAndClear();
    }
    QString Live() const { return folder.file("w2015.mdb"); }
    // The delivered database with two employees in the file and a third in the log beside it,
    // as a run that ended without closing it leaves them; the log's index beside them too.
    void LayWithLog()
    {
        ASSERT_TRUE(CopyDeliveredDatabase(Live()));
        {
            auto d = db::Database::Open(Live(), TestDatabasePassword());
            d->Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME) VALUES (1, 7, '123-45-0001', 'ANN', 'LEE'), "
                       "(2, 7, '123-45-0002', 'BOB', 'LEE')");
            d->Close();
        }
        auto open = db::Database::Open(Live(), TestDatabasePassword());
        open->Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME) VALUES (3, 7, '123-45-0003', 'CAL', 'LEE')");
        QTemporaryDir keep;
        for (const QString& ending : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            ASSERT_TRUE(QFile::copy(Live() + ending, keep.filePath("w" + ending)));
        open.reset();
        for (const QString& ending : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            QFile::remove(Live() + ending);
            ASSERT_TRUE(QFile::copy(keep.filePath("w" + ending), Live() + ending));
        }
        ASSERT_GT(QFileInfo(Live() + "-wal").size(), 0);
    }
    long long Count(const QString& sql) { return gDatabase().GetDBHandle()->Scalar(sql).toLongLong(); }

    ProgramFolder folder{false};
    ScriptedDialogs boxes;
};

// Root passes every permission check, so a mode that grants writing to no one marks a file that
// cannot be written for every user alike.
TEST_F(ReadOnlyFile, TheBlockerIsTheFirstFileTheEngineWouldWriteAndCannot)
{
    LayWithLog();
    ASSERT_FALSE(HasFatalFailure());
    QFile(Live() + "-journal").open(QIODevice::WriteOnly);
    EXPECT_EQ(db::Database::WriteBlocker(Live()), QString());
    EXPECT_EQ(db::Database::WriteBlocker(folder.file("missing.mdb")), QString());
    // From the last to the first: each one made read-only names itself, until the file does.
    for (const QString& ending : {QStringLiteral("-journal"), QStringLiteral("-shm"), QStringLiteral("-wal"), QString()}) {
        ASSERT_TRUE(QFile::setPermissions(Live() + ending, kNoWrite));
        EXPECT_EQ(db::Database::WriteBlocker(Live()), Live() + ending);
    }
}

TEST_F(ReadOnlyFile, AnUnwritableLogOpensReadOnlyListsFillInMemoryAndChangesAreRefusedOnce)
{
    for (const char* ending : {"-wal", "-shm"}) {
        SCOPED_TRACE(ending);
        gDatabase().CloseDB();
        for (const QString& e : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(Live() + e);
        LayWithLog();
        ASSERT_FALSE(HasFatalFailure());
        const QString beside = Live() + ending;
        ASSERT_TRUE(QFile::setPermissions(beside, kNoWrite));
        const auto before = Files(folder.path());

        gDatabase().DatabaseName(Live());
        ASSERT_TRUE(gDatabase().OpenDB());
        EXPECT_TRUE(gDatabase().IsReadOnly());
        EXPECT_EQ(gDatabase().ReadOnlyCause(), beside);

        // The data list's work table fills from every employee, the log's one included.
        DBObj& d = gDatabase();
        EXPECT_EQ(d.Execute("DELETE FROM RecipientTemp", "Clear"), 0);
        EXPECT_EQ(d.Execute("INSERT INTO RecipientTemp (SSN, FirstName, PersID) SELECT SSN, FNAME, PERSID FROM PERSON", "Fill"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM RecipientTemp"), 3);

        // A change of the user's data: told once, whatever follows in the same action.
        const QString told = ReadOnlyChangeText(Live(), beside);
        EXPECT_EQ(told, "The database " + Live() + " is read-only: this change cannot be saved.\r\nThe file " + beside
                            + " beside it cannot be written.\r\n\r\nTo work with your data, close the program, make that file "
                              "writable, and start the program again.");
        boxes.ExpectMsgBox(told, ui::vbOK, TextMatch(kProduct));
        EXPECT_EQ(d.Execute("UPDATE PERSON SET FNAME = 'ZED'", "Update Person"), -1);
        EXPECT_EQ(d.Execute("DELETE FROM PERSON", "Delete Person"), -1);
        EXPECT_FALSE(d.CanChange());
        boxes.VerifyAndClear();
        // A caller that shows its refusal gets the sentence instead of a box.
        QString error;
        const size_t shown = boxes.Shown().size();
        EXPECT_FALSE(d.Run("UPDATE PERSON SET FNAME = ?", {db::Value(QStringLiteral("ZED"))}, "Update Person", &error));
        EXPECT_EQ(error, told);
        EXPECT_EQ(boxes.Shown().size(), shown);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SQLErrors"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE FNAME = 'ZED'"), 0);

        // Each new action of the user's is told again.
        ui::Form probe("frmProbe");
        auto* go = new ui::CommandButton(&probe, "cmdGo", "Go");
        go->OnClick = [&] {
            d.Execute("UPDATE PERSON SET FNAME = 'ZED'", "Update Person");
            d.Execute("UPDATE PERSON SET LNAME = 'ZED'", "Update Person");
        };
        boxes.ExpectMsgBox(told, ui::vbOK, TextMatch(kProduct));
        boxes.ExpectMsgBox(told, ui::vbOK, TextMatch(kProduct));
        testing_support::Click(go);
        testing_support::Click(go);
        boxes.VerifyAndClear();

        d.CloseDB();
        EXPECT_EQ(Files(folder.path()), before);
    }
}

} // namespace
