// A company save the disk refuses says that nothing was changed and why; the stored company is as
// it was. (A database that opens read-only is refused before the save, with that cause.)
#include "CompanyFixture.h"
#include "support/FaultyFiles.h"
#include <QDirIterator>

using namespace testing_support;

TEST_F(CompanyTest, ASaveOnAFullDiskNamesTheCause)
{
    gDatabase().CloseDB();
    qint64 bytes = 0;
    for (QDirIterator it(folder.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        bytes += (it.next(), it.fileInfo().size());
    QString refused;
    auto disk = TestMount::SmallDisk(folder.path(), bytes + (16 << 20), &refused);
    if (!disk)
        GTEST_SKIP() << refused.toStdString();
    ASSERT_TRUE(OpenProgramDatabase());
    AddCompany({});
    frmCompany* f = OpenStoredCompanyScreen(1);
    Type(f->txtCoName, QStringLiteral("Renamed"));
    // The database's log emptied first, so that the save needs room the disk no longer has.
    Db().Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    FillDisk(folder.path());
    dialogs.ExpectMsgBox("The company could not be saved; nothing was changed.\r\ndatabase or disk is full", ui::vbOK);
    Click(f->cmdSave);
    Settle();
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Acme"));
    ASSERT_TRUE(ui::Forms::IsLoaded<frmCompany>());
    EXPECT_EQ(f->txtCoName->Text(), QStringLiteral("Renamed"));
    f->Unload();
    Settle();
    gDatabase().CloseDB();   // before the disk goes
}
