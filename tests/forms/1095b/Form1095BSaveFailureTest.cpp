// A new 1095-B form of an employee whose save is refused half-way (a full disk, a statement the
// engine refuses): the rows made for the form go with the rest, so no blank unfinished form is left
// for the next save to fill.
#include "Form1095BFixture.h"
#include "support/FaultyFiles.h"
#include <QDirIterator>

using namespace f1095b_test;
using testing_support::Containing;

namespace {

const QString kSsn = QStringLiteral("111-22-3333");

class Form1095BSaveFailure : public Form1095BTest {
protected:
    void TearDown() override
    {
        Form1095BTest::TearDown();   // the database closes before the disk goes
        disk.reset();
    }

    // The employee's new form filled in and saved, the save refused: what the user sees and what
    // is left in the database.
    void SaveIsRefusedAndLeavesNoForm()
    {
        frm1095B* f = frm1095BForm();
        dialogs.ExpectMsgBox(Containing("The 1095-B form could not be saved; nothing was changed."));
        Save();
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_EQ(gFormSaved, 0);
        EXPECT_FALSE(f->lblRecordUpdated->Visible());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2]"), 0);
        EXPECT_EQ(Count("SELECT [1095B] FROM PERSON WHERE PERSID = 1"), 0);
    }

    void FillNewForm()
    {
        frm1095B* f = Open();
        PickEmployee(kSsn);
        testing_support::Pick(f->cboCode, "B. Employer-sponsored coverage");
        CoverAllYear(f);
    }

    std::unique_ptr<testing_support::TestMount> disk;
};

} // namespace

// A disk with a few kilobytes left: the new form is saved whole, or refused with nothing left
// behind, never stored as a blank unfinished row (with 8 KB left, room for the blank rows alone).
class Form1095BFullDisk : public Form1095BSaveFailure, public testing::WithParamInterface<int> {};

TEST_P(Form1095BFullDisk, SavesTheNewFormWholeOrLeavesNothing)
{
    gDatabase().CloseDB();
    qint64 bytes = 0;
    for (QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        bytes += (it.next(), it.fileInfo().size());
    QString refused;
    disk = testing_support::TestMount::SmallDisk(folder.path(), bytes + (16 << 20), &refused);
    if (!disk)
        GTEST_SKIP() << refused.toStdString();
    ASSERT_TRUE(OpenProgramDatabase());
    AddEmployee(1, kSsn, "Ann", "Lee");
    FillNewForm();
    // The log emptied first, so that the save needs room the disk may no longer have.
    Db().Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    testing_support::FillDisk(folder.path(), GetParam());
    dialogs.SetLenient(true);
    Save();
    dialogs.SetLenient(false);
    const QString whole = QStringLiteral("1|B|-1");
    const QString stored = Text("SELECT ID_CLIENT || '|' || POLICY_ORIGIN || '|' || FINISHED FROM [1095B] WHERE PERSID = 1");
    if (dialogs.Shown().empty()) {
        EXPECT_EQ(stored, whole);
        EXPECT_EQ(gFormSaved, -1);
    } else {
        const QString said = dialogs.Shown().back().text;
        EXPECT_TRUE(said.startsWith("The 1095-B form could not be saved; nothing was changed.")
                    || said.startsWith("The new 1095-B form could not be made, so nothing was saved."))
            << said.toStdString();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B]"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2]"), 0);
        EXPECT_EQ(gFormSaved, 0);

        // With room again the same form is saved whole, under the first form number.
        testing_support::FillDisk(folder.path(), 8 << 20);
        Save();
        EXPECT_EQ(gFormSaved, -1);
        EXPECT_EQ(Text("SELECT ID_CLIENT || '|' || POLICY_ORIGIN || '|' || FINISHED FROM [1095B] WHERE PERSID = 1"), whole);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B2] WHERE PERSID = 1") , Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1"));
}

INSTANTIATE_TEST_SUITE_P(RoomLeft, Form1095BFullDisk, testing::Values(4096, 8192, 12288),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param / 1024) + "KB"; });

TEST_F(Form1095BSaveFailure, RefusedStatementAfterTheNewRowsUndoesThem)
{
    AddEmployee(1, kSsn, "Ann", "Lee");
    // The continuation page's values are refused; the rows of the new form were already made.
    Db().Execute("CREATE TRIGGER refuse_page2 BEFORE UPDATE ON [1095B2] BEGIN SELECT RAISE(ABORT, 'page two refused'); END");
    FillNewForm();
    SaveIsRefusedAndLeavesNoForm();

    Db().Execute("DROP TRIGGER refuse_page2");
    Save();
    EXPECT_EQ(gFormSaved, -1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095B] WHERE PERSID = 1 AND ID_CLIENT = '1'"), 1);
}
