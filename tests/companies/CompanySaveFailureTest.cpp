// A company save the disk refuses (full, or turned read-only under the running program) says that
// nothing was changed and why; the stored company is as it was.
#include "CompanyFixture.h"
#include "support/FaultyFiles.h"
#include <QDirIterator>

using namespace testing_support;

TEST_F(CompanyTest, ASaveTheDiskRefusesNamesTheCause)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TestMount>(const QString&, QString*)> disk;
        QStringList causes;   // one of these words names the cause
    };
    const std::vector<Case> cases = {
        {"a full disk",
         [](const QString& place, QString* refused) {
             qint64 bytes = 0;
             for (QDirIterator it(place, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
                 bytes += (it.next(), it.fileInfo().size());
             return TestMount::SmallDisk(place, bytes + (16 << 20), refused);
         },
         {QStringLiteral("full")}},
        {"a read-only disk", [](const QString& place, QString* refused) { return TestMount::ReadOnly(place, refused); },
         {QStringLiteral("read-only"), QStringLiteral("readonly")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gDatabase().CloseDB();
        QString refused;
        // The full disk is laid before the database opens; the read-only one after, under it.
        std::unique_ptr<TestMount> disk;
        if (c.causes.first() == QStringLiteral("full")) {
            disk = c.disk(folder.path(), &refused);
            if (!disk)
                GTEST_SKIP() << refused.toStdString();
        }
        ASSERT_TRUE(OpenProgramDatabase());
        if (Count(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE COMPANYID = 1")) == 0)
            AddCompany({});
        frmCompany* f = OpenStoredCompanyScreen(1);
        Type(f->txtCoName, QStringLiteral("Renamed"));
        if (disk)
            FillDisk(folder.path());
        else
            disk = c.disk(folder.path(), &refused);
        ASSERT_TRUE(disk) << refused.toStdString();
        dialogs.ExpectMsgBox(Containing(QStringLiteral("nothing was changed")), ui::vbOK);
        Click(f->cmdSave);
        Settle();
        dialogs.VerifyAndClear();
        const QString said = dialogs.Shown().back().text;
        bool named = false;
        for (const QString& cause : c.causes)
            named = named || said.contains(cause, Qt::CaseInsensitive);
        EXPECT_TRUE(named) << said.toStdString();
        EXPECT_EQ(Text(QStringLiteral("SELECT NAME FROM COMPANY WHERE COMPANYID = 1")), QStringLiteral("Acme"));
        f->Unload();
        Settle();
        gDatabase().CloseDB();   // before the disk goes
        if (c.causes.first() == QStringLiteral("full"))
            QFile::remove(folder.file(QStringLiteral("filler")));
        disk.reset();
        ASSERT_TRUE(OpenProgramDatabase());
    }
}
