// A last-year file (or a testing database) whose schema crashes the database engine: read first by
// the program's checker in a process of its own, it is refused by name, this year's data stays as
// it was and the program goes on; another file then rolls over. Without the checker, no file is
// read, and the roll-over says which program is missing.
#include "data/DBObj.h"
#include "data/LinkedTables.h"
#include "data/TableCatalog.h"
#include "import/prior_year/frmImport.h"
#include "import/prior_year/frmImportDemo.h"
#include "import/prior_year/modRollOverData.h"
#include "platform/db/ReadApart.h"
#include "support/Drivers.h"
#include "support/EngineCrashFile.h"
#include "support/ProgramFolder.h"
#include "support/TestDatabase.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <gtest/gtest.h>

using testing_support::Click;
using testing_support::Containing;

namespace {

// Runs the import screens against database files built for each test, with the open program
// database in gDatabase() as the state they share. SetUp opens a fresh copy holding one company
// and keeps its row as text; a test then makes a file in the same folder, queues the message box
// it expects, shows the screen or clicks, and compares the tables with that text. Expectations
// must be queued first, because the boxes come up inside the call that shows or clicks. Db()
// dereferences the handle, so it is used only while the database is open.
db::Database& Db() { return *gDatabase().GetDBHandle(); }
QString Rows(const QString& sql) { return testing_support::RowsText(Db(), sql); }

const QString kTitle = QStringLiteral("Import Prior Year Data");

// The program's layout of a table, under another name.
db::TableLayout LayoutOf(const QString& name, const QString& as)
{
    data::Catalog c;
    data::AddDataTables(c);
    data::AddCompanyTables(c);
    data::AddEmployeeTables(c);
    for (const data::CatalogTable& t : c)
        if (t.layout.name.compare(name, Qt::CaseInsensitive) == 0) {
            // Renames a copy, so the catalog entry keeps its own name.
            db::TableLayout layout = t.layout;
            layout.name = as;
            return layout;
        }
    // ADD_FAILURE marks the test failed but does not stop it, so the caller goes on with an empty
    // layout.
    ADD_FAILURE() << "no layout " << name.toStdString();
    return {};
}

class CrashingFile : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        folder = std::make_unique<testing_support::ProgramFolder>(false);
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder->file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        // Emptied so that the one row inserted below is the whole table, and so that a count of 0
        // in PriorVersionLocation later proves a refused file was not recorded. The new company's
        // 55-5555555 differs from the 11-1111111 of MakeLastYearFile, so last year's company is
        // not taken for one already present.
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("DELETE FROM PriorVersionLocation");
        Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME, COMP_ID) VALUES (1, 'This Year', '55-5555555')");
        thisYear = Rows("SELECT * FROM COMPANY");
    }
    void TearDown() override
    {
        // The checker's path is set outside the fixture and would outlast the test that changed
        // it; TearDown also runs after a failed ASSERT.
        db::SetCheckerProgram(QString());
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    // A last-year file of the program's format keyed with last year's key: one company.
    QString MakeLastYearFile(const QString& name)
    {
        const QString path = folder->file(name);
        // The name may hold a subfolder, as "sound/W2014.mdb" does; for a folder that exists,
        // mkpath does nothing.
        QDir().mkpath(QFileInfo(path).path());
        auto prior = db::Database::Create(path, QString::fromLatin1(kPriorYearPassword));
        prior->CreateTable(LayoutOf("COMPANY", "Company"));
        prior->CreateTable(LayoutOf("PERSON", "Person"));
        prior->CreateTable(LayoutOf("Recipient", "Recipient"));
        prior->CreateTable(LayoutOf("EfileAccount", "EfileAccount"));
        prior->Execute("INSERT INTO Company (CompanyID, COMP_ID, NAME, NAME2, OFFICECODE, CITY) VALUES "
                       "(4, '11-1111111', 'Last Year', '', '0001', 'Peoria')");
        // Closed before the path is handed on, because the callers next alter the file or have it
        // read.
        prior->Close();
        return path;
    }

    frmImport* OpenScreenOn(const QString& path)
    {
        frmImport* screen = frmImportForm();
        // The path goes in before the form is shown, since showing it is what opens the file.
        screen->txtPath->SetText(path);
        testing_support::ShowForm(screen);
        return screen;
    }

    void ExpectRefusedAndUnchanged(frmImport* screen)
    {
        dialogs.VerifyAndClear();
        // Guards back() below, which must not be called on an empty list.
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
        EXPECT_EQ(screen->txtPath->Text(), "");
        EXPECT_TRUE(screen->cmdBrowse->Visible());
        EXPECT_FALSE(screen->optSingleCompany->Enabled());
        EXPECT_FALSE(screen->optAllCompanies->Enabled());
        EXPECT_FALSE(data::LinkExists(Db(), "W2014Company"));
        EXPECT_EQ(Rows("SELECT COUNT(*) FROM PriorVersionLocation"), "0") << "the file is not recorded";
        EXPECT_EQ(Rows("SELECT * FROM COMPANY"), thisYear);
    }

    std::unique_ptr<testing_support::ProgramFolder> folder;
    QString thisYear;
};

TEST_F(CrashingFile, ALastYearFileThatCrashesTheEngineIsRefusedAndTheProgramGoesOn)
{
    const QString crafted = MakeLastYearFile(QStringLiteral("W2014.mdb"));
    testing_support::AddCreateAsSelectRow(crafted, QString::fromLatin1(kPriorYearPassword));
    // Shows that the crafted file really ends the engine; otherwise the refusal below could have
    // another cause.
    testing_support::ExpectEngineEndsReading(crafted, QString::fromLatin1(kPriorYearPassword));

    // The text is matched only up to how the engine ended; the closing words are checked
    // separately below.
    dialogs.ExpectMsgBox(Containing("The file " + crafted + " could not be read: the database engine "), ui::vbOK, kTitle);
    frmImport* screen = OpenScreenOn(crafted);
    ExpectRefusedAndUnchanged(screen);
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith(
        " while reading its schema.\r\nThis file cannot be rolled over; nothing was changed."))
        << dialogs.Shown().back().text.toStdString();
    QFile log(folder->file(QStringLiteral("error.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(("Roll-over refused " + crafted + ": filarion-dbcheck ").toUtf8()));

    // The program goes on: a sound file chosen next offers its company.
    const QString sound = MakeLastYearFile(QStringLiteral("sound/W2014.mdb"));
    screen->Unload();
    testing_support::Settle();
    screen = OpenScreenOn(sound);
    // The company may be in either list, depending on which road the screen offers, so the two
    // counts are added.
    EXPECT_EQ(screen->lstCompany->ListCount() + screen->lstCompanies->ListCount(), 1);
    EXPECT_EQ(Rows("SELECT * FROM COMPANY"), thisYear);
    screen->Unload();
    testing_support::Settle();
}

TEST_F(CrashingFile, WithoutItsCheckerNoLastYearFileIsReadAndTheCheckerIsNamed)
{
    const QString sound = MakeLastYearFile(QStringLiteral("W2014.mdb"));
    // Nothing is put at this path, and the file itself is sound, so the missing checker is the
    // only ground for refusal.
    const QString checker = folder->file(QStringLiteral("bin/filarion-dbcheck"));
    db::SetCheckerProgram(checker);
    dialogs.ExpectMsgBox("The file " + sound + " could not be read: the program's file checker " + checker
                             + " is missing, and no file is read without it.\r\nPlease install the program again."
                               "\r\nThis file cannot be rolled over; nothing was changed.",
                         ui::vbOK, kTitle);
    ExpectRefusedAndUnchanged(OpenScreenOn(sound));
}

TEST_F(CrashingFile, ATestingDatabaseThatCrashesTheEngineChangesNothing)
{
    const QString crafted = folder->file(QStringLiteral("testing.mdb"));
    ASSERT_TRUE(testing_support::CopyDeliveredDatabase(crafted));
    // Uses this program's own key, not last year's, because a testing database is a copy of the
    // delivered one.
    testing_support::AddCreateAsSelectRow(crafted, QString::fromLatin1(kDatabasePassword));
    // SetUp leaves PERSON as delivered, so its count is compared with the one taken here, not with
    // a fixed number.
    const QString before = Rows("SELECT * FROM COMPANY") + Rows("SELECT COUNT(*) FROM PERSON");
    frmImportDemo* demo = frmImportDemoForm();
    testing_support::ShowForm(demo);
    dialogs.ExpectOpenFile(crafted);
    Click(demo->cmdOpen);
    // Queued only after the file is chosen: choosing it brings up no message, and the refusal
    // comes from Process.
    dialogs.ExpectMsgBox(Containing("The file " + crafted + " could not be read: the database engine "), ui::vbOK,
                         "Import Testing Data");
    Click(demo->cmdProcess);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith(" Nothing was changed.")) << dialogs.Shown().back().text.toStdString();
    EXPECT_EQ(Rows("SELECT * FROM COMPANY") + Rows("SELECT COUNT(*) FROM PERSON"), before);
    demo->Unload();
    testing_support::Settle();
}

} // namespace
