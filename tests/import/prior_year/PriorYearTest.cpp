// Last year's data rolled forward through "Prior Year Data Import", as the start-up offer and the
// user drive it: a prior-year file of this program's format keyed with last year's password, with
// companies 4, 9 and 12, their employees, payees and an e-file account.
#include "data/DBObj.h"
#include "data/LinkedTables.h"
#include "data/TableCatalog.h"
#include "data/TextRoutines.h"
#include "import/frmPayeesErr.h"
#include "import/prior_year/frmImport.h"
#include "import/prior_year/RollOverCopy.h"
#include "import/prior_year/modRollOverData.h"
#include "platform/os/Settings.h"
#include "support/Drivers.h"
#include "support/FaultyFiles.h"
#include "support/ProgramFolder.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"
#include "support/RunApart.h"
#include "support/ValueCases.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <ostream>
#include <memory>
#include <gtest/gtest.h>
#include <algorithm>

using testing_support::Click;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

db::Database& Db() { return *gDatabase().GetDBHandle(); }
long long Count(const QString& sql) { return Db().Scalar(sql).toLongLong(); }

QString Rows(const QString& sql) { return testing_support::RowsText(Db(), sql); }

// The program's layout of a table, under another name.
db::TableLayout LayoutOf(const QString& name, const QString& as)
{
    data::Catalog c;
    data::AddDataTables(c);
    data::AddCompanyTables(c);
    data::AddEmployeeTables(c);
    for (const data::CatalogTable& t : c)
        if (t.layout.name.compare(name, Qt::CaseInsensitive) == 0) {
            db::TableLayout layout = t.layout;
            layout.name = as;
            return layout;
        }
    ADD_FAILURE() << "no layout " << name.toStdString();
    return {};
}

const QString kTitle = QStringLiteral("Import Prior Year Data");

class PriorYear : public testing_support::ScreenTest {
protected:
    void SetUp() override
    {
        folder = std::make_unique<testing_support::ProgramFolder>(false);
        ASSERT_TRUE(testing_support::CopyDeliveredDatabase(folder->file(QStringLiteral("w2015.mdb"))));
        ASSERT_TRUE(OpenProgramDatabase());
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("DELETE FROM PERSON");
        Db().Execute("DELETE FROM PriorVersionLocation");
        priorPath = folder->file(QStringLiteral("W2014.mdb"));
        ASSERT_TRUE(QFile::copy(SharedPriorYearFile(), priorPath));
    }

    // Last year's file is made once (its key derivation is slow) and copied for each test.
    static QString SharedPriorYearFile()
    {
        static QTemporaryDir dir;
        static const QString path = [] {
            const QString p = dir.filePath(QStringLiteral("W2014.mdb"));
            MakePriorYearFile(p, QString::fromLatin1(kPriorYearPassword));
            return p;
        }();
        return path;
    }

    void TearDown() override
    {
        os::DeleteSetting(QStringLiteral("Tessivo for 2014"), QStringLiteral("Settings"));
        testing_support::ScreenTest::TearDown();
        gDatabase().CloseDB();
    }

    static void MakePriorYearFile(const QString& path, const QString& password, bool withTables = true)
    {
        auto prior = db::Database::Create(path, password);
        if (!withTables)
            return;
        prior->CreateTable(LayoutOf("COMPANY", "Company"));
        prior->CreateTable(LayoutOf("PERSON", "Person"));
        prior->CreateTable(LayoutOf("Recipient", "Recipient"));
        prior->CreateTable(LayoutOf("EfileAccount", "EfileAccount"));
        // Companies 4, 9 and 12 with their location codes; one without a TIN is never offered.
        prior->Execute("INSERT INTO Company (CompanyID, COMP_ID, NAME, NAME2, OFFICECODE, CITY) VALUES "
                       "(4, '11-1111111', 'Bravo''s Bakery', '', '0001', ' Peoria '), (9, '22-2222222', 'Alpha Tools', 'West', '0002', 'Joliet'), "
                       "(12, '33-3333333', 'Charlie Co', '', '', 'Aurora'), (15, '', 'No Tin Inc', '', '0001', 'X')");
        // Employees: two of company 4, one of 9 (plus one with a second name line, one EIN holder), one of 12.
        // Names carry the white space a copied cell leaves: a non-breaking space, a tab.
        prior->Execute("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES "
                       "(7, 4, '400-10-0001', 'Ann\u00A0', 'Lee', '', -1), (3, 4, '400-10-0002', 'Bob', '\tRay ', '', -1), "
                       "(5, 9, '900-10-0001', 'Cy', 'Doe', '', -1), (6, 9, '900-10-0002', 'Di', 'Fox', 'Trust', -1), "
                       "(8, 9, '98-7654321', '', '', '', 0), (2, 12, '120-10-0001', 'Ed', 'Poe', '', -1), "
                       "(9, 15, '150-10-0001', 'Flo', 'Ng', '', -1)");
        prior->Execute("INSERT INTO Recipient (SSN, FirstName, LastName, NameLine2) VALUES ('400-10-0001', 'Ann', 'Lee', ''), "
                       "('12-3456789', 'Acme', '', '')");
        prior->Execute("INSERT INTO EfileAccount (Efile_EMAIL, PRODUCTKEY) VALUES ('ann@example.com', 'KEY1')");
    }

    // Takes out of last year's file the records the roll-over's filters leave behind (the company
    // without a TIN and its employee, the employee with a second name line, the EIN holder, the
    // payee with an EIN), for tests of what happens to the records brought over.
    void LeaveNobodyBehind()
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("DELETE FROM Company WHERE CompanyID = 15");
        prior->Execute("DELETE FROM Person WHERE CompanyID = 15 OR NAME2 <> '' OR CHKSSN = 0");
        prior->Execute("DELETE FROM Recipient WHERE LENGTH(SSN) <> 11");
    }

    frmImport* OpenScreenOn(const QString& path)
    {
        frmImport* screen = frmImportForm();
        screen->txtPath->SetText(path);
        testing_support::ShowForm(screen);
        return screen;
    }

    std::unique_ptr<testing_support::ProgramFolder> folder;
    QString priorPath;
};

TEST_F(PriorYear, TheOfferOpensTheScreenWithLastYearsProductPath)
{
    os::SaveSetting(QStringLiteral("Tessivo for 2014"), QStringLiteral("Settings"), QStringLiteral("dataPath"), priorPath);
    bool shown = false;
    dialogs.ExpectModal("frmImport", [&](ui::Form& f) {
        auto& screen = static_cast<frmImport&>(f);
        shown = true;
        EXPECT_EQ(screen.txtPath->Text(), priorPath);
        EXPECT_EQ(screen.lstCompanies->ListCount(), 3);   // the path was opened at once
    });
    OfferPriorYearRollOver();
    EXPECT_TRUE(shown);
    // The "not found" row of the empty table was replaced when the file was opened.
    EXPECT_EQ(Rows("SELECT SoftwareName, DirectoryName, Status FROM PriorVersionLocation"), "ACA for 2014|" + priorPath + "|");
}

TEST_F(PriorYear, AllCompaniesRenumbersCompaniesAndTheirEmployees)
{
    frmImport* screen = OpenScreenOn(priorPath);
    ASSERT_TRUE(screen->lstCompanies->Visible());
    EXPECT_EQ(screen->lstCompanies->ListCount(), 3);
    EXPECT_EQ(screen->lstCompanies->SelCount(), 3);
    EXPECT_TRUE(screen->optAllCompanies->Value());
    // The employees that come over: not those the filters leave behind, nor those of the company
    // without a TIN.
    EXPECT_EQ(screen->lblMessage->Caption(), "Total Companies:  3\r\nTotal Employees:  4");
    EXPECT_EQ(Rows("SELECT SoftwareName, DirectoryName, Status FROM PriorVersionLocation"), "ACA for 2014|" + priorPath + "|");
    testing_support::SaveScreenshot(screen, "frmImport-all");

    dialogs.ExpectMsgBox(testing_support::Containing("but 1 company, 3 employees and 1 payee of the master list were not brought over"),
                         ui::vbOK, kTitle);
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT CompanyID, NAME, OFFICECODE, CITY FROM COMPANY ORDER BY CompanyID"),
              "1|Bravo's Bakery|0001|Peoria;2|Alpha Tools|0002|Joliet;3|Charlie Co|0001|Aurora");
    EXPECT_EQ(Rows("SELECT COMPANYID, PERSID, SSN, FNAME, LNAME FROM PERSON ORDER BY COMPANYID, PERSID"),
              "1|1|400-10-0002|Bob|Ray;1|2|400-10-0001|Ann|Lee;2|1|900-10-0001|Cy|Doe;3|1|120-10-0001|Ed|Poe");
    EXPECT_EQ(Rows("SELECT SSN FROM Recipient"), "400-10-0001");
    EXPECT_EQ(Rows("SELECT Efile_EMAIL, PRODUCTNAME FROM EfileAccount"), "ann@example.com|ACA");
    EXPECT_EQ(Rows("SELECT Status FROM PriorVersionLocation"), "Imported");
    EXPECT_TRUE(screen->picImport[1]->Visible());
    EXPECT_FALSE(screen->picImport[0]->Visible());
    EXPECT_NEAR(screen->Height(), 3700, 15);   // twips through whole pixels
    // Not "successfully": last year's file holds records the filters left behind.
    EXPECT_EQ(screen->lblHeader->Caption(),
              "Previous year data has been imported; 1 company, 3 employees and 1 payee of the master list were not brought over.");
    EXPECT_EQ(screen->lblTotalPayers->Caption(), "3 (1 not brought over)");
    EXPECT_EQ(screen->lblTotalPayees->Caption(), "4 (3 not brought over)");
    EXPECT_FALSE(data::LinkExists(Db(), "W2014Company"));
    testing_support::SaveScreenshot(screen, "frmImport-done");
    EXPECT_TRUE(screen->ImportDone());
}

TEST_F(PriorYear, SingleCompanyFollowsTheHighestCompanyAndRefusesOnesPresent)
{
    Db().Execute("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, OFFICECODE) VALUES (5, '22-2222222', 'Alpha Tools', '0002'), "
                 "(2, '11-1111111', 'Bravo', '0009'), (3, '', 'Own SSN', '0003')");
    Db().Execute("UPDATE COMPANY SET E_SSN = '120-10-0001' WHERE COMPANYID = 3");
    frmImport* screen = OpenScreenOn(priorPath);
    ASSERT_TRUE(screen->lstCompany->Visible());
    EXPECT_FALSE(screen->optAllCompanies->Enabled());
    // Alpha Tools (same EIN and location code) is not offered; Bravo (another location) is.
    QStringList names;
    for (int i = 0; i < screen->lstCompany->ListCount(); ++i)
        names << screen->lstCompany->List(i).mid(19, 14).trimmed();
    EXPECT_EQ(names.join(','), "Bravo's Bakery,Charlie Co");
    EXPECT_EQ(screen->lblMessage->Caption(), "Total Companies:  2");

    testing_support::Pick(screen->lstCompany, 0);
    EXPECT_EQ(screen->lblMessage->Caption(), "Total Employees:  2");
    ASSERT_TRUE(screen->cmdImport->Enabled());
    dialogs.ExpectMsgBox("Payer: Bravo's Bakery has been imported.", ui::vbOK, kTitle);
    // The master list comes over with the first company, less the payee with an EIN.
    dialogs.ExpectMsgBox("Last year's data has been imported, but 1 payee of the master list was not brought over:\r\n\r\n"
                         "Payee Acme (12-3456789): SSN not in the SSN layout\r\n\r\n"
                         "The Imported Data Error List shows them all under \"Prior Year\".",
                         ui::vbOK, kTitle);
    Click(screen->cmdImport);
    EXPECT_EQ(Rows("SELECT CompanyID, NAME FROM COMPANY WHERE NAME LIKE 'Bravo%' ORDER BY CompanyID"), "2|Bravo;6|Bravo's Bakery");
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 6 ORDER BY PERSID"), "1|400-10-0002;2|400-10-0001");
    EXPECT_EQ(screen->lstCompany->ListCount(), 1);
    EXPECT_TRUE(screen->ImportDone());
    EXPECT_TRUE(data::LinkExists(Db(), "W2014Company"));   // more companies can follow
}

TEST_F(PriorYear, AFileThatIsNotLastYearsDatabaseChangesNothing)
{
    const QString plain = folder->file("plain.mdb");
    MakePriorYearFile(plain, QString());
    const QString wrongKey = folder->file("wrongkey.mdb");
    MakePriorYearFile(wrongKey, "not-the-key");
    const QString empty = folder->file("empty.mdb");
    MakePriorYearFile(empty, QString::fromLatin1(kPriorYearPassword), false);
    const QString noise = folder->file("noise.mdb");
    {
        QFile f(noise);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes(8192, '\0');
        for (char& b : bytes)
            b = static_cast<char>(QRandomGenerator::global()->bounded(256));
        f.write(bytes);
    }
    // This year's database: the program's own key, not last year's.
    const QString current = folder->file("w2015 copy.mdb");
    ASSERT_TRUE(testing_support::CopyDeliveredDatabase(current));
    // A wrong file whose path holds an apostrophe is refused like any other.
    const QString odd = folder->file("O'Brien.mdb");
    ASSERT_TRUE(QFile::copy(noise, odd));
    Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (1, 'Kept')");
    for (const QString& path : {plain, wrongKey, empty, noise, current, odd}) {
        SCOPED_TRACE(path.toStdString());
        // Otherwise the screen would open the file the previous case recorded.
        Db().Execute("DELETE FROM PriorVersionLocation");
        dialogs.ExpectMsgBox("This database is not correct. Please select other W2014.mdb.", ui::vbOK, kTitle);
        frmImport* screen = OpenScreenOn(path);
        EXPECT_FALSE(screen->optSingleCompany->Enabled());
        EXPECT_TRUE(screen->cmdBrowse->Visible());
        screen->Unload();
        testing_support::Settle();
        EXPECT_FALSE(data::LinkExists(Db(), "W2014Company"));
        EXPECT_EQ(Rows("SELECT CompanyID, NAME FROM COMPANY"), "1|Kept");
        EXPECT_EQ(Rows("SELECT DirectoryName FROM PriorVersionLocation"), path);
    }
}

// Last year's file is read through its tables only. A file that holds a name the roll-over reads
// as a view (whose statement the engine could bind to this year's tables) or as an index is named
// and refused before anything is linked or changed; the user browses again. A sound file then opens.
TEST_F(PriorYear, AViewOrAnIndexUnderATablesNameRefusesTheFile)
{
    struct Case {
        const char* what;
        QStringList craft;   // run in last year's file
        QString message;
    };
    const QString cannot = QStringLiteral(": this file cannot be rolled over.");
    const Case cases[] = {
        {"Person a view",
         {"ALTER TABLE Person RENAME TO PersonRows", "CREATE VIEW Person AS WITH p AS (SELECT * FROM PersonRows) SELECT * FROM p"},
         "The table Person of W2014.mdb is a view, not a table" + cannot},
        {"Company a view",
         {"ALTER TABLE Company RENAME TO CompanyRows", "CREATE VIEW Company AS SELECT * FROM CompanyRows"},
         "The table Company of W2014.mdb is a view, not a table" + cannot},
        // The engine builds what the statement says, whatever type the schema row gives it: this
        // view's unqualified PERSON would be this year's.
        {"Person a view its schema row calls a table",
         {"DROP TABLE Person", "CREATE VIEW Person AS WITH m AS (SELECT * FROM PERSON) SELECT * FROM m", "PRAGMA writable_schema = ON",
          "UPDATE sqlite_master SET type = 'table' WHERE name = 'Person'", "PRAGMA writable_schema = OFF"},
         "The table Person of W2014.mdb is not a table" + cannot},
        {"Person a virtual table of a module this program lacks",
         {"PRAGMA writable_schema = ON", "DELETE FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Person'",
          "UPDATE sqlite_master SET sql = 'CREATE VIRTUAL TABLE Person USING nosuchmodule(SSN, FNAME)', rootpage = 0 "
          "WHERE name = 'Person'",
          "PRAGMA writable_schema = OFF"},
         "The table Person of W2014.mdb is a table of a kind this program cannot read (no such module: nosuchmodule)" + cannot},
        {"Recipient an index",
         {"ALTER TABLE Recipient RENAME TO RecipientRows", "CREATE INDEX Recipient ON RecipientRows (SSN)"},
         "The table Recipient of W2014.mdb is an index, not a table" + cannot},
    };
    Db().Execute("INSERT INTO COMPANY (COMPANYID, NAME) VALUES (1, 'Kept')");
    Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2) VALUES (1, 1, '111-11-1111', 'Now', 'Here', '')");
    const QString crafted = folder->file(QStringLiteral("crafted/W2014.mdb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(crafted).path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(crafted);
        ASSERT_TRUE(QFile::copy(priorPath, crafted));
        {
            auto prior = db::Database::Open(crafted, QString::fromLatin1(kPriorYearPassword));
            for (const QString& sql : c.craft)
                prior->Execute(sql);
        }
        dialogs.ExpectMsgBox(c.message, ui::vbOK, kTitle);
        frmImport* screen = OpenScreenOn(crafted);
        dialogs.VerifyAndClear();
        ASSERT_FALSE(dialogs.Shown().empty());
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbExclamation);
        EXPECT_EQ(screen->txtPath->Text(), "");
        EXPECT_TRUE(screen->cmdBrowse->Visible());
        EXPECT_FALSE(screen->optSingleCompany->Enabled());
        EXPECT_FALSE(screen->optAllCompanies->Enabled());
        EXPECT_FALSE(data::LinkExists(Db(), "W2014Person"));
        EXPECT_FALSE(data::LinkExists(Db(), "W2014Company"));
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PriorVersionLocation"), 0) << "the file is not recorded";
        screen->Unload();
        testing_support::Settle();
        EXPECT_EQ(Rows("SELECT CompanyID, NAME FROM COMPANY"), "1|Kept");
        EXPECT_EQ(Rows("SELECT COMPANYID, PERSID, SSN, FNAME FROM PERSON"), "1|1|111-11-1111|Now");
    }

    // A link is never made over a view or an index either, whoever asks for it.
    {
        auto prior = db::Database::Open(crafted, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("CREATE VIEW PersonView AS SELECT * FROM Person");
    }
    data::AttachLinkedFile(Db(), crafted, QString::fromLatin1(kPriorYearPassword), "w2014");
    EXPECT_EQ(data::NotATable(Db(), "w2014", "personview", "W2014.mdb"), "The table personview of W2014.mdb is a view, not a table");
    EXPECT_EQ(data::NotATable(Db(), "w2014", "Recipient"), "The table Recipient of the file is an index, not a table");
    EXPECT_EQ(data::NotATable(Db(), "w2014", "Company"), "") << "a table";
    EXPECT_EQ(data::NotATable(Db(), "w2014", "Missing"), "") << "missing is the caller's to judge";
    EXPECT_THROW(data::CreateLink(Db(), "w2014", {"W2014PersonView", "PersonView"}), db::Error);
    EXPECT_THROW(prior_year::LinkLaidOutAs(Db(), "w2014", "W2014Recipient", "Recipient", "Recipient"), db::Error);
    EXPECT_FALSE(data::LinkExists(Db(), "W2014PersonView"));
    EXPECT_FALSE(data::LinkExists(Db(), "W2014Recipient"));
    data::DropLinks(Db(), "w2014", {});

    // Last year's sound file opens and offers its companies.
    frmImport* screen = OpenScreenOn(priorPath);
    EXPECT_EQ(screen->lstCompany->ListCount() + screen->lstCompanies->ListCount(), 3);
}

// A TIN of marks that are not printed alone (a copied "\u200E\u200F") is no TIN, as the entry step
// reads it: its company or employee stays behind by name, exactly as one without a TIN, and nothing
// is stored with a blank TIN. Another value of such marks alone comes over as none and is named.
TEST_F(PriorYear, ATinOfUnprintedMarksAloneLeavesItsRecordBehindByName)
{
    LeaveNobodyBehind();
    const QString marks = QString(QChar(0x200E)) + QChar(0x200F);
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("UPDATE Company SET COMP_ID = ? WHERE CompanyID = 12", {marks});
        prior->Execute("UPDATE Company SET E_SSN = ? WHERE CompanyID = 9", {marks});
        prior->Execute("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES (20, 4, ?, 'Mo', 'Mark', '', -1)",
                       {marks});
        prior->Execute("UPDATE Person SET STATE = ? WHERE PERSID = 7", {marks});
    }
    frmImport* screen = OpenScreenOn(priorPath);
    EXPECT_EQ(screen->lblMessage->Caption(), "Total Companies:  2\r\nTotal Employees:  3");
    dialogs.ExpectMsgBox(testing_support::Containing("not brought over"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(screen->ImportDone());
    EXPECT_EQ(Rows("SELECT NAME FROM COMPANY ORDER BY CompanyID"), "Bravo's Bakery;Alpha Tools");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY WHERE COMP_ID = ''"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE SSN = '' OR FNAME = 'Mo'"), 0);
    EXPECT_EQ(Rows("SELECT FNAME, STATE FROM PERSON WHERE FNAME = 'Ann'"), "Ann|");
    EXPECT_NE(screen->lblHeader->Caption(), prior_year::kAllImported);
    const QString message = dialogs.Shown().back().text;
    for (const char* line : {"\r\nCompany Charlie Co: no TIN", "\r\nEmployee Ed Poe (120-10-0001) of Charlie Co: its company was not brought over",
                             "\r\nEmployee Mo Mark (", ") of Bravo's Bakery: no SSN",
                             "Company Alpha Tools, SSN: it holds no SSN, only characters that are not printed (U+200E U+200F)"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(line))) << line << "\n" << message.toStdString();
    EXPECT_EQ(Rows("SELECT LastName || '|' || NOTES FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' AND Notes2 LIKE '%not brought over' "
                   "ORDER BY rowid"),
              "Charlie Co|Not brought over: no TIN;Mark|Not brought over: no SSN;Poe|Not brought over: its company was not brought over "
              "(Charlie Co)");
}

// A name of last year's that holds nothing printed (marks of the writing direction alone) is no
// name: a first name comes over empty and is named with the characters it held; a person whose
// last name is such marks alone, or none at all, cannot be filed and stays behind by name, as one
// without an SSN does. The import says what it did, never "successfully".
TEST_F(PriorYear, ANameOfUnprintedMarksAloneIsNamedAndAPersonWithoutALastNameStaysBehind)
{
    LeaveNobodyBehind();
    const QString marks = QStringLiteral("\u2067\u2069");
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("UPDATE Person SET FNAME = ? WHERE PERSID = 7", {marks});
        prior->Execute("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES "
                       "(21, 4, '400-10-0021', 'Lu', ?, '', -1), (22, 4, '400-10-0022', 'Mo', '', '', -1)",
                       {marks});
    }
    frmImport* screen = OpenScreenOn(priorPath);
    EXPECT_EQ(screen->lblMessage->Caption(), "Total Companies:  3\r\nTotal Employees:  4");
    dialogs.ExpectMsgBox(testing_support::Containing("not brought over"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(screen->ImportDone());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE SSN IN ('400-10-0021', '400-10-0022')"), 0);
    EXPECT_EQ(Rows("SELECT FNAME || '|' || LNAME FROM PERSON WHERE SSN = '400-10-0001'"), "|Lee");
    const QString header = screen->lblHeader->Caption();
    EXPECT_EQ(header, "Previous year data has been imported; 2 employees were not brought over; some of its names were "
                      "brought over empty.");
    const QString message = dialogs.Shown().back().text;
    for (const char* line : {"\r\nEmployee Lu (400-10-0021) of Bravo's Bakery: no last name",
                             "\r\nEmployee Mo (400-10-0022) of Bravo's Bakery: no last name",
                             "Employee Lee (400-10-0001), first name: it holds no first name, only characters that are not "
                             "printed (U+2067 U+2069)"})
        EXPECT_TRUE(message.contains(QString::fromUtf8(line))) << line << "\n" << message.toStdString();
    EXPECT_EQ(Rows("SELECT SSN || '|' || NOTES || '|' || Notes2 FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' ORDER BY rowid"),
              "400-10-0001|it holds no first name, only characters that are not printed (U+2067 U+2069|The first name was "
              "brought over empty;400-10-0021|Not brought over: no last name|The employee was not brought over;"
              "400-10-0022|Not brought over: no last name|The employee was not brought over");
}

// A path whose drive or file cannot be reached sends the user to Browse, with an empty path.
TEST_F(PriorYear, AFileThatCannotBeReachedAsksForBrowse)
{
    dialogs.ExpectMsgBox("Please click Browse to select the prior year data that you want to import.", ui::vbOK, kTitle);
    frmImport* screen = OpenScreenOn(folder->file("gone/W2014.mdb"));
    EXPECT_EQ(screen->txtPath->Text(), "");
    EXPECT_TRUE(screen->cmdBrowse->Visible());
    EXPECT_FALSE(screen->optAllCompanies->Enabled());
    EXPECT_FALSE(screen->optSingleCompany->Enabled());
    EXPECT_EQ(screen->lstCompanies->ListCount() + screen->lstCompany->ListCount(), 0);
}

// Which prior-year companies the single-company list offers, and which a pick refuses, when this
// year's database already holds a company with the same TIN: the list leaves out a company whose EIN
// and location code are both present; a company with an SSN as its TIN stays listed (the list
// compares the TIN column only) and is refused when picked; a company rolled over with an empty
// location code came in as "0001", so it is offered again.
TEST_F(PriorYear, CompaniesAlreadyPresentAreListedOrRefusedByTinAndLocationCode)
{
    {
        // Company 9 of last year files under its owner's SSN.
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("UPDATE Company SET COMP_ID = '222-22-2222', E_SSN = '222-22-2222' WHERE CompanyID = 9");
    }
    enum class Offer { NotListed, Accepted, Refused };
    struct Case {
        const char* what;
        const char* compId;   // this year's company
        const char* eSsn;
        const char* office;
        long long prior;      // last year's company looked at
        Offer offer;
    };
    const Case cases[] = {
        {"EIN, same location", "11-1111111", "", "0001", 4, Offer::NotListed},
        {"EIN, other location", "11-1111111", "", "0009", 4, Offer::Accepted},
        {"EIN rolled over without location", "33-3333333", "", "0001", 12, Offer::Accepted},
        {"SSN, same location", "", "222-22-2222", "0002", 9, Offer::Refused},
        {"SSN, other location", "", "222-22-2222", "0003", 9, Offer::Accepted},
        {"SSN in the TIN column, same location", "222-22-2222", "", "0002", 9, Offer::NotListed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("INSERT INTO COMPANY (COMPANYID, COMP_ID, E_SSN, NAME, OFFICECODE) VALUES (1, ?, ?, 'Present', ?)",
                     {QString::fromLatin1(c.compId), QString::fromLatin1(c.eSsn), QString::fromLatin1(c.office)});
        frmImport* screen = OpenScreenOn(priorPath);
        ASSERT_TRUE(screen->lstCompany->Visible());
        int index = -1;
        for (int i = 0; i < screen->lstCompany->ListCount(); ++i)
            if (screen->lstCompany->ItemData(i) == c.prior)
                index = i;
        EXPECT_EQ(screen->lstCompany->ListCount(), c.offer == Offer::NotListed ? 2 : 3);
        if (c.offer == Offer::NotListed) {
            EXPECT_EQ(index, -1);
        } else if (index >= 0) {
            if (c.offer == Offer::Refused)
                dialogs.ExpectMsgBox("This company is already in the current database.", ui::vbOK, kTitle);
            testing_support::Pick(screen->lstCompany, index);
            EXPECT_EQ(screen->cmdImport->Enabled(), c.offer == Offer::Accepted);
            if (c.offer == Offer::Accepted)
                EXPECT_TRUE(screen->lblMessage->Caption().startsWith("Total Employees:  "));
            else
                EXPECT_EQ(screen->lblMessage->Caption(), "This company is already in the current database.");
        } else {
            ADD_FAILURE() << "last year's company " << c.prior << " is not listed";
        }
        screen->Unload();
        testing_support::Settle();
    }
}

TEST_F(PriorYear, APathWithAnApostropheIsRecorded)
{
    const QString odd = folder->file("O'Brien W2014.mdb");
    ASSERT_TRUE(QFile::copy(priorPath, odd));
    frmImport* screen = OpenScreenOn(odd);
    EXPECT_EQ(screen->lstCompanies->ListCount(), 3);
    EXPECT_EQ(Rows("SELECT DirectoryName FROM PriorVersionLocation"), odd);
}

TEST_F(PriorYear, AFailureMidCopyLeavesTheDatabaseAsItWas)
{
    Db().Execute("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT) VALUES (1, 1, '1')");
    Db().Execute("CREATE TRIGGER refuse BEFORE INSERT ON PERSON BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    frmImport* screen = OpenScreenOn(priorPath);
    dialogs.ExpectMsgBox(testing_support::Containing("Nothing was changed."), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C]"), 1);
    EXPECT_FALSE(screen->ImportDone());
    EXPECT_TRUE(screen->picImport[0]->Visible());
}

TEST_F(PriorYear, CloseWithoutImportRecordsNotNowAndOffersTheTutorial)
{
    frmImport* screen = OpenScreenOn(priorPath);
    // Import with neither road chosen imports nothing, so Close still records the decision.
    screen->optAllCompanies->SetValue(false);
    screen->optSingleCompany->SetValue(false);
    Click(screen->cmdImport);
    EXPECT_FALSE(screen->ImportDone());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), 0);
    Click(screen->cmdClose);
    EXPECT_EQ(Rows("SELECT SoftwareName, Status FROM PriorVersionLocation"), "ACA for 2014|Not Now");
    EXPECT_FALSE(data::LinkExists(Db(), "W2014Company"));
}

// Last year's state, ZIP code, telephone numbers and names of every value of the shared list, each
// on an employee of its own: a value read without doubt is brought over laid out; a state, ZIP code
// or telephone number this year's rules refuse is brought over empty, its employee with it, and
// listed with its reason on the import error list and in the message, instead of "All previous
// year data has been imported successfully.". A refused name is never emptied: it is brought over
// as last year stored it and listed. The companies' own values go the same way.
TEST_F(PriorYear, LastYearsValuesAreLaidOutByThisYearsRulesOrBroughtOverEmptyAndListed)
{
    LeaveNobodyBehind();
    struct Placed {
        value_cases::ReadCase c;
        QString ssn;
        const char* column;
    };
    std::vector<Placed> placed;
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        int n = 0;
        for (const value_cases::ReadCase& c : value_cases::Cases()) {
            const char* column = c.kind == ValueKind::State ? "STATE"
                                 : c.kind == ValueKind::Zip ? "ZIP"
                                 : c.kind == ValueKind::Phone ? "PHONE"
                                 : c.kind == ValueKind::Name ? (n % 2 ? "FNAME" : "LNAME")
                                 : c.kind == ValueKind::Suffix ? "SUFFIX"
                                                              : nullptr;
            // Last year's suffix column holds three characters, as this year's does.
            if (!column || (c.kind == ValueKind::Suffix && c.text.size() > 3))
                continue;
            ++n;
            const QString ssn = QStringLiteral("401-10-%1").arg(n, 4, 10, QLatin1Char('0'));
            prior->Execute(QStringLiteral("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN, STATE, ZIP, PHONE, "
                                          "COUNTRYCODE) VALUES (?, 4, ?, 'Case', ?, '', -1, 'OH', '43215', '(614) 555-0100', 'US')"),
                           {100 + n, ssn, QStringLiteral("No%1").arg(n)});
            prior->Execute(QStringLiteral("UPDATE Person SET %1 = ? WHERE SSN = ?").arg(QLatin1String(column)), {c.text, ssn});
            placed.push_back({c, ssn, column});
        }
        // The companies: one read without doubt, one refused, one abroad (its state and ZIP code
        // are not this country's and are not read).
        prior->Execute("UPDATE Company SET STATE = 'oh', ZIP = '2134', TELEPHONE = '614.555.0100', COUNTRYCODE = 'US' WHERE CompanyID = 4");
        prior->Execute("UPDATE Company SET STATE = 'ZZ', ZIP = '43215', TELEPHONE = '555-0100', COUNTRYCODE = '' WHERE CompanyID = 9");
        prior->Execute("UPDATE Company SET STATE = 'ON', ZIP = 'M5V 2T6', TELEPHONE = '', COUNTRYCODE = 'CA' WHERE CompanyID = 12");
    }
    // A last name the entry step reads as none leaves a person who cannot be filed: the employee
    // stays behind, named.
    const auto noLastName = [](const Placed& p) {
        return p.c.kind == ValueKind::Name && QLatin1String(p.column) == QLatin1String("LNAME") && p.c.stored.isEmpty();
    };
    const auto leftBehind = std::count_if(placed.begin(), placed.end(), noLastName);
    frmImport* screen = OpenScreenOn(priorPath);
    dialogs.ExpectMsgBox(testing_support::Containing("rules refuse"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(screen->ImportDone());
    // The heading names the kinds brought over empty and those kept for mending.
    const QString left = leftBehind == 0   ? QString()
                         : leftBehind == 1 ? QStringLiteral("1 employee was not brought over; ")
                                           : QStringLiteral("%1 employees were not brought over; ").arg(leftBehind);
    EXPECT_EQ(screen->lblHeader->Caption(), "Previous year data has been imported; " + left +
                                                "some of its values were brought over empty; some of its names need mending.");

    EXPECT_EQ(Rows("SELECT NAME, STATE, ZIP, TELEPHONE FROM COMPANY ORDER BY CompanyID"),
              "Bravo's Bakery|OH|02134|(614) 555-0100;Alpha Tools||43215|;Charlie Co|ON|M5V 2T6|");
    QStringList listed;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.c.text.toStdString() + " as " + p.column);
        const bool name = p.c.kind == ValueKind::Name;
        if (noLastName(p)) {
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE SSN = '%1'").arg(p.ssn)), 0);
            EXPECT_EQ(Rows(QStringLiteral("SELECT NOTES FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' AND SSN = '%1'").arg(p.ssn)),
                      "Not brought over: no last name");
            continue;
        }
        // A value the entry step reads as none though last year held characters there (marks of
        // the writing direction, zero-width spaces) is named, never emptied unseen; a name too,
        // which then holds no name to keep.
        const bool unprinted = p.c.stored.isEmpty()
                               && std::any_of(p.c.text.begin(), p.c.text.end(), [](QChar ch) { return !ch.isSpace(); });
        const bool refused = p.c.stored == value_cases::kRefused || unprinted;
        // The employee is always brought over; the value laid out (an apostrophe kept as the database
        // keeps one), or, refused, empty (a name kept).
        EXPECT_EQ(Rows(QStringLiteral("SELECT %1 FROM PERSON WHERE SSN = '%2'").arg(QLatin1String(p.column), p.ssn)),
                  !refused ? ApostropheToQuote(p.c.stored) : name && !unprinted ? p.c.text : QString());
        if (unprinted) {
            const QString notes = Rows(QStringLiteral("SELECT NOTES || '|' || Notes2 FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' AND SSN = '%1'").arg(p.ssn));
            EXPECT_TRUE(notes.contains(QStringLiteral("only characters that are not printed"))) << notes.toStdString();
            EXPECT_TRUE(notes.contains(QStringLiteral("brought over empty"))) << notes.toStdString();
            continue;
        }
        const QString notes = Rows(QStringLiteral("SELECT NOTES || '|' || Notes2 FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' AND SSN = '%1'").arg(p.ssn));
        if (refused) {
            EXPECT_TRUE(notes.contains(p.c.reasonPart)) << notes.toStdString();
            EXPECT_TRUE(notes.contains(name ? QStringLiteral("kept as it was") : QStringLiteral("brought over empty")))
                << notes.toStdString();
        } else {
            EXPECT_EQ(notes, QString());
        }
    }
    // The companies' refused values are listed under the company, with its name.
    EXPECT_EQ(Rows("SELECT CompanyID, SSN, LastName, State, Phone FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' AND FirstName = '' "
                   "ORDER BY rowid"),
              "2|22-2222222|Alpha Tools|ZZ|;2|22-2222222|Alpha Tools||555-0100");
}

// Last year's employees abroad, or without a country, are read by the one country reader: the
// list's code and name are brought over ("UK" as GB, the name CANADA alone as CA, none as the United
// States); a province the e-file cannot take is brought over empty and listed, and a country off the
// list is brought over as it was and listed, each with its reason. An employee in a territory of the
// United States is one in the United States: without a state, the territory's code is the state.
TEST_F(PriorYear, LastYearsCountriesAreBroughtOverAsTheCountryReaderReadsThem)
{
    LeaveNobodyBehind();
    const struct {
        const char* code;
        const char* name;
        const char* province;
        const char* brought;   // COUNTRYCODE|COUNTRYNAME|PROVINCE|STATE this year
        const char* listed;    // a part of the listed reason; empty: not listed
        const char* state = "";   // last year's
    } cases[] = {
        {"CA", "CANADA", "ON", "CA|CANADA|ON|", ""},
        {"", "CANADA", "ON", "CA|CANADA|ON|", ""},
        {"ca", "", "QC", "CA|CANADA|QC|", ""},
        {"UK", "", "", "GB|UNITED KINGDOM||", ""},
        {"GB", "UNITED KINGDOM", "", "GB|UNITED KINGDOM||", ""},
        {"", "", "", "US|UNITED STATES||", ""},
        {"MX", "MEXICO", "JAL", "MX|MEXICO||", "\"JAL\" is 3 characters long, and the e-file takes at most 2"},
        {"XX", "", "", "XX|||", "\"XX\" is not a country code of the program's list"},
        {"PR", "PUERTO RICO", "San Juan", "PR|PUERTO RICO|San Juan|PR", ""},
        {"", "GUAM", "", "GU|GUAM||GU", ""},
        {"VI", "", "", "VI|VIRGIN ISLANDS (U.S.)||VI", "", "ST"},
        {"PR", "PUERTO RICO", "", "PR|PUERTO RICO||NY", "", "ny"},
    };
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        int n = 0;
        for (const auto& c : cases) {
            ++n;
            prior->Execute(QStringLiteral("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN, STATE, ZIP, PHONE, "
                                          "PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME) "
                                          "VALUES (?, 4, ?, 'Case', 'Abroad', '', -1, ?, '', '', ?, '1234', ?, ?)"),
                           {200 + n, QStringLiteral("402-10-%1").arg(n, 4, 10, QLatin1Char('0')), QString::fromLatin1(c.state),
                            QString::fromLatin1(c.province), QString::fromLatin1(c.code), QString::fromLatin1(c.name)});
        }
    }
    frmImport* screen = OpenScreenOn(priorPath);
    dialogs.ExpectMsgBox(testing_support::Containing("this year's rules refuse"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(screen->ImportDone());
    // Only countries are kept for mending here: the heading says so, not "names".
    EXPECT_EQ(screen->lblHeader->Caption(),
              "Previous year data has been imported; some of its provinces were brought over empty; some of its countries need mending.");
    testing_support::SaveScreenshot(screen, "frmImport-countries");
    int n = 0;
    for (const auto& c : cases) {
        const QString ssn = QStringLiteral("402-10-%1").arg(++n, 4, 10, QLatin1Char('0'));
        SCOPED_TRACE(ssn.toStdString() + " " + c.code + "/" + c.name);
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNTRYCODE || '|' || COUNTRYNAME || '|' || PROVINCE || '|' || STATE FROM PERSON "
                                      "WHERE SSN = '%1'").arg(ssn)),
                  QLatin1String(c.brought));
        const QString notes =
            Rows(QStringLiteral("SELECT NOTES || '|' || Notes2 FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' AND SSN = '%1'").arg(ssn));
        if (QByteArray(c.listed).isEmpty())
            EXPECT_EQ(notes, QString());
        else
            EXPECT_TRUE(notes.contains(QLatin1String(c.listed))) << notes.toStdString();
    }
}

// A country code of writing-direction marks alone (pasted from a page of mixed writing direction)
// is no code: a company's and an employee's country comes over as the name says, or as the United
// States. Each mark runs in a process of its own, so that a mark that ends the program fails alone.
TEST_F(PriorYear, ACountryCodeOfDirectionMarksAloneComesOverAsNoCode)
{
    LeaveNobodyBehind();
    for (const QChar mark : value_cases::DirectionMarks()) {
        const QString code(mark);
        testing_support::ExpectRowEndsNormally("U+" + QString::number(mark.unicode(), 16).toUpper().toStdString(), [&] {
            {
                auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
                prior->Execute("UPDATE Company SET COUNTRYCODE = ?, COUNTRYNAME = 'CANADA' WHERE CompanyID = 4", {code});
                prior->Execute("UPDATE Person SET COUNTRYCODE = ?, COUNTRYNAME = '' WHERE PERSID = 7", {code + code});
            }
            frmImport* screen = OpenScreenOn(priorPath);
            dialogs.SetLenient(true);
            Click(screen->cmdImport);
            dialogs.SetLenient(false);
            EXPECT_TRUE(screen->ImportDone());
            EXPECT_EQ(Rows("SELECT COUNTRYCODE || '|' || COUNTRYNAME FROM COMPANY WHERE COMP_ID = '11-1111111'"), "CA|CANADA");
            EXPECT_EQ(Rows("SELECT COUNTRYCODE || '|' || COUNTRYNAME FROM PERSON WHERE SSN = '400-10-0001'"), "US|UNITED STATES");
            EXPECT_EQ(Rows("SELECT NOTES FROM TempPayeeErr WHERE FILETYPE = 'Prior Year'"), "");
        });
    }
}

// Last year's EINs, SSNs and fax numbers are read by this year's readers as the state, ZIP code
// and telephone are: one read without doubt is brought over laid out ("123456789" as 12-3456789),
// one refused (a prefix the IRS does not give, an SSN it never issues, a fax of seven digits) is
// brought over empty and listed under "Prior Year" with its reason, never stored as it was.
TEST_F(PriorYear, LastYearsEinsSsnsAndFaxNumbersAreReadByThisYearsRules)
{
    LeaveNobodyBehind();
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("UPDATE Company SET COMP_ID = '123456789', FAX = '614.555.0199' WHERE CompanyID = 4");
        prior->Execute("UPDATE Company SET COMP_ID = '07-1234567', FAX = '555-0100' WHERE CompanyID = 9");
        prior->Execute("UPDATE Company SET E_SSN = '666-12-3456' WHERE CompanyID = 12");
        prior->Execute("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES "
                       "(60, 4, '000-00-0000', 'Zed', 'Nil', '', -1), (61, 4, '402334444', 'Amy', 'Day', '', -1)");
    }
    frmImport* screen = OpenScreenOn(priorPath);
    dialogs.ExpectMsgBox(testing_support::Containing("this year's rules refuse"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(screen->ImportDone());
    EXPECT_EQ(Rows("SELECT NAME, COMP_ID, E_SSN, FAX FROM COMPANY ORDER BY CompanyID"),
              "Bravo's Bakery|12-3456789||(614) 555-0199;Alpha Tools|||;Charlie Co|33-3333333||");
    EXPECT_EQ(Rows("SELECT FNAME, SSN, COMP_ID FROM PERSON WHERE FNAME IN ('Zed', 'Amy') ORDER BY FNAME"),
              "Amy|402-33-4444|12-3456789;Zed||12-3456789");
    const QString listed = Rows("SELECT LastName || '|' || Notes2 || '|' || NOTES FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' "
                                "ORDER BY rowid");
    for (const char* part : {"Alpha Tools|The EIN was brought over empty|\"07-1234567\"", "Alpha Tools|The fax number was brought over empty",
                             "Charlie Co|The SSN was brought over empty|\"666-12-3456\"", "Nil|The SSN was brought over empty|\"000-00-0000\""})
        EXPECT_TRUE(listed.contains(QString::fromUtf8(part))) << part << "\n" << listed.toStdString();
}

// Names are laid out where they enter, and the roll-over is such an entry: the symbols no name
// holds are dropped and the employee's name list entry follows. A name this year's rules refuse,
// or one of symbols alone, would be lost if emptied: it comes over as last year stored it and is
// listed for the user to mend. An employee whose names need nothing keeps its entry as stored.
TEST_F(PriorYear, NamesAreLaidOutOrKeptAndListedNeverEmptied)
{
    LeaveNobodyBehind();
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("UPDATE Person SET FNAME = '@Ann!', NAMELIST = '400-10-0001   Lee, @Ann!' WHERE SSN = '400-10-0001'");
        // A curly apostrophe is read as an apostrophe and kept as the database keeps one.
        prior->Execute(QStringLiteral("UPDATE Person SET FNAME = '(*)', LNAME = 'O\u2019Ray', NAMELIST = 'kept' WHERE SSN = '400-10-0002'"));
        prior->Execute("UPDATE Person SET LNAME = 'Doe & Roe', NAMELIST = 'as stored' WHERE SSN = '900-10-0001'");
        prior->Execute("UPDATE Person SET NAMELIST = 'Poe as stored' WHERE SSN = '120-10-0001'");
    }
    frmImport* screen = OpenScreenOn(priorPath);
    dialogs.ExpectMsgBox(testing_support::Containing("They were kept as last year held them; please mend them:"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(screen->ImportDone());
    EXPECT_EQ(screen->lblHeader->Caption(), "Previous year data has been imported; some of its names need mending.");
    testing_support::SaveScreenshot(screen, "frmImport-names");
    EXPECT_EQ(Rows("SELECT SSN, FNAME, LNAME, NAMELIST FROM PERSON ORDER BY SSN"),
              "120-10-0001|Ed|Poe|Poe as stored;400-10-0001|Ann|Lee|400-10-0001   Lee, Ann;400-10-0002|(*)|O\"Ray|400-10-0002   O\"Ray, (*);"
              "900-10-0001|Cy|Doe & Roe|as stored");
    // The error list names the employee as last year held it.
    EXPECT_EQ(Rows("SELECT SSN, FirstName, LastName, Notes2 FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' ORDER BY SSN"),
              QStringLiteral("400-10-0002|(*)|O\u2019Ray|The first name was kept as it was;900-10-0001|Cy|Doe & Roe|The last name was kept as it was"));
    EXPECT_TRUE(Rows("SELECT NOTES FROM TempPayeeErr WHERE SSN = '400-10-0002'").contains("holds no name once its symbols are dropped"));
}

// A value for every column of one of last year's tables: those given (by column name in capitals),
// else a text of the column's name cut to its width, a number, or yes.
std::map<QString, db::Value> Filled(db::Database& d, const QString& table, const std::map<QString, db::Value>& given)
{
    std::map<QString, db::Value> row;
    for (const db::FieldDef& f : d.GetTableDef(table).fields) {
        const QString key = f.name.toUpper();
        if (given.count(key))
            row[f.name] = given.at(key);
        else if (f.type == db::FieldType::Text)
            row[f.name] = f.name.left(f.size);
        else if (f.type == db::FieldType::Memo)
            row[f.name] = f.name;
        else if (f.type == db::FieldType::Boolean)
            row[f.name] = -1LL;
        else if (f.type == db::FieldType::Date)
            row[f.name] = QStringLiteral("2014-06-30");
        else
            row[f.name] = 7LL;
    }
    return row;
}

void Insert(db::Database& d, const QString& table, const std::map<QString, db::Value>& row)
{
    QStringList columns, marks;
    std::vector<db::Value> values;
    for (const auto& [column, value] : row) {
        columns << "[" + column + "]";
        marks << "?";
        values.push_back(value);
    }
    d.Execute("INSERT INTO [" + table + "] (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
}

// The columns two tables share, letter case ignored, in the first one's spelling.
QStringList SharedColumns(db::Database& a, const QString& tableA, db::Database& b, const QString& tableB)
{
    QStringList inB;
    for (const db::FieldDef& f : b.GetTableDef(tableB).fields)
        inB << f.name.toUpper();
    QStringList shared;
    for (const db::FieldDef& f : a.GetTableDef(tableA).fields)
        if (inB.contains(f.name.toUpper()))
            shared << f.name;
    return shared;
}

// One row's values as texts, by column name in capitals ("<null>" for a missing value).
std::map<QString, QString> RowOf(db::Database& d, const QString& table, const QStringList& columns, const QString& where)
{
    QStringList select;
    for (const QString& c : columns)
        select << "[" + c + "]";
    auto rs = d.OpenRecordset("SELECT " + select.join(", ") + " FROM [" + table + "] WHERE " + where, db::dbOpenSnapshot);
    std::map<QString, QString> row;
    if (rs->Eof()) {
        ADD_FAILURE() << "no row of " << table.toStdString() << " where " << where.toStdString();
        return row;
    }
    for (int i = 0; i < columns.size(); ++i) {
        const db::Value v = rs->Fields(i).value();
        row[columns[i].toUpper()] = v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    return row;
}

// Every column last year's table and this year's share holds, after the roll-over, what last year's
// held, except those the roll-over sets itself (given with what they hold, or skipped when empty).
void ExpectCarried(db::Database& prior, const QString& priorTable, const QString& table, const QString& priorWhere, const QString& where,
                   const std::map<QString, QString>& set)
{
    SCOPED_TRACE(table.toStdString());
    const QStringList shared = SharedColumns(prior, priorTable, Db(), table);
    ASSERT_FALSE(shared.isEmpty());
    const std::map<QString, QString> before = RowOf(prior, priorTable, shared, priorWhere);
    const std::map<QString, QString> after = RowOf(Db(), table, shared, where);
    for (const QString& c : shared) {
        const QString key = c.toUpper();
        const auto it = set.find(key);
        if (it != set.end() && it->second.isEmpty())
            continue;
        const QString expected = it != set.end() ? it->second : before.at(key);
        EXPECT_EQ(after.at(key), expected) << "column " << c.toStdString();
    }
}

// Last year's company, employees, payee and e-file account with every column filled, a column
// added to both years' tables after this program was written among them: every column the two
// years share comes over as it was (laid out where it already was), the employee's suffix too ("Jr."
// read as "Jr"); only the new numbers and the form marks a new year starts without differ.
TEST_F(PriorYear, EveryColumnBothYearsShareComesOver)
{
    db::FieldDef later;
    later.name = QStringLiteral("LATERCOL");
    later.size = 12;
    auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
    for (const char* table : {"Company", "Person", "Recipient", "EfileAccount"}) {
        prior->AddColumn(QLatin1String(table), later);
        Db().AddColumn(QLatin1String(table), later);
    }
    prior->Execute("DELETE FROM EfileAccount");
    Insert(*prior, "Company", Filled(*prior, "Company", {{"COMPANYID", 20LL}, {"COMP_ID", "44-4444444"}, {"E_SSN", "401-22-3333"},
                                                          {"NAME", "Every Column Co"}, {"OFFICECODE", "0007"}, {"STATE", "OH"},
                                                          {"ZIP", "43215"}, {"TELEPHONE", "(614) 555-0100"}, {"FAX", "(614) 555-0199"},
                                                          {"COUNTRYCODE", "US"}, {"COUNTRYNAME", "UNITED STATES"}}));
    const std::map<QString, db::Value> person = {{"COMPANYID", 20LL}, {"PERSID", 1LL}, {"COMP_ID", "44-4444444"},
                                                 {"SSN", "430-10-0001"}, {"CHKSSN", -1LL}, {"NAME2", ""}, {"FNAME", "Ann"},
                                                 {"MNAME", "Q"}, {"LNAME", "O\"Neil"}, {"SUFFIX", "III"},
                                                 {"NAMELIST", "430-10-0001   O\"Neil, Ann Q"}, {"STATE", "OH"}, {"ZIP", "43215-1234"},
                                                 {"PHONE", "(614) 555-0100"}, {"COUNTRYCODE", "US"}, {"COUNTRYNAME", "UNITED STATES"}};
    Insert(*prior, "Person", Filled(*prior, "Person", person));
    // The same employee's suffix as last year's screens stored it, with its period.
    std::map<QString, db::Value> junior = person;
    junior["PERSID"] = 2LL;
    junior["SSN"] = QStringLiteral("430-10-0002");
    junior["SUFFIX"] = QStringLiteral("Jr.");
    junior["NAMELIST"] = QStringLiteral("430-10-0002   O\"Neil, Ann Q");
    Insert(*prior, "Person", Filled(*prior, "Person", junior));
    Insert(*prior, "Recipient", Filled(*prior, "Recipient", {{"SSN", "430-10-0009"}, {"NAMELINE2", ""}, {"TEMPID", 9LL}}));
    Insert(*prior, "EfileAccount", Filled(*prior, "EfileAccount", {{"PRODUCTKEY", "KEY-20"}}));

    LeaveNobodyBehind();
    frmImport* screen = OpenScreenOn(priorPath);
    Click(screen->cmdImport);
    ASSERT_TRUE(screen->ImportDone());
    EXPECT_EQ(screen->lblHeader->Caption(), "All previous year data has been imported successfully.");
    EXPECT_EQ(screen->lblTotalPayers->Caption(), "4");
    EXPECT_EQ(screen->lblTotalPayees->Caption(), "6");

    const QString company = Rows("SELECT COMPANYID FROM COMPANY WHERE NAME = 'Every Column Co'");
    ExpectCarried(*prior, "Company", "COMPANY", "CompanyID = 20", "COMPANYID = " + company, {{"COMPANYID", ""}});
    const std::map<QString, QString> personSet = {{"COMPANYID", company}, {"PERSID", ""}, {"1095B", "0"}, {"1095C", "0"}};
    ExpectCarried(*prior, "Person", "PERSON", "SSN = '430-10-0001'", "SSN = '430-10-0001'", personSet);
    std::map<QString, QString> juniorSet = personSet;
    juniorSet["SUFFIX"] = QStringLiteral("Jr");
    ExpectCarried(*prior, "Person", "PERSON", "SSN = '430-10-0002'", "SSN = '430-10-0002'", juniorSet);
    ExpectCarried(*prior, "Recipient", "Recipient", "SSN = '430-10-0009'", "SSN = '430-10-0009'", {});
    ExpectCarried(*prior, "EfileAccount", "EfileAccount", "PRODUCTKEY = 'KEY-20'", "PRODUCTKEY = 'KEY-20'", {{"PRODUCTNAME", "ACA"}});
    EXPECT_EQ(Rows("SELECT LATERCOL FROM PERSON WHERE SSN = '430-10-0001'"), "LATERCOL");
}

// Every company, employee and payee of the master list that a filter of the roll-over leaves
// behind is named with why: on the error list under "Prior Year" (those without a company this
// year under an entry of their own), in the message, in the heading and in the totals.
TEST_F(PriorYear, EveryRecordAFilterLeavesBehindIsNamed)
{
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("INSERT INTO Company (CompanyID, COMP_ID, E_SSN, NAME, OFFICECODE) VALUES (16, '', '401-55-6666', 'Own Ssn Co', '0001')");
        prior->Execute("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES "
                       "(10, 4, '400-10-0003', 'Lu', 'Ng', 'c/o Pat Ng', -1), (11, 99, '990-10-0001', 'Oz', 'Orphan', '', -1)");
        // No second name line at all is none: brought over.
        prior->Execute("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, CHKSSN) VALUES (12, 4, '400-10-0004', 'Vi', 'Null', -1)");
        prior->Execute("UPDATE Person SET NAME2 = NULL WHERE PERSID = 12");
        prior->Execute("INSERT INTO Recipient (TempID, SSN, FirstName, LastName, NameLine2) VALUES (5, '401-77-8888', 'Kim', 'Lo', 'c/o Kim')");
    }
    frmImport* screen = OpenScreenOn(priorPath);
    EXPECT_EQ(screen->lblMessage->Caption(), "Total Companies:  3\r\nTotal Employees:  5");
    dialogs.ExpectMsgBox(testing_support::Containing("not brought over"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    ASSERT_TRUE(screen->ImportDone());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE SSN = '400-10-0004'"), 1);

    EXPECT_EQ(screen->lblHeader->Caption(),
              "Previous year data has been imported; 2 companies, 5 employees and 2 payees of the master list were not brought over.");
    EXPECT_EQ(screen->lblTotalPayers->Caption(), "3 (2 not brought over)");
    EXPECT_EQ(screen->lblTotalPayees->Caption(), "5 (5 not brought over)");
    testing_support::SaveScreenshot(screen, "frmImport-left-behind");
    const QString message = dialogs.Shown().back().text;
    EXPECT_TRUE(message.startsWith("Last year's data has been imported, but 2 companies, 5 employees and 2 payees of the master list were "
                                   "not brought over:\r\n"))
        << message.toStdString();
    for (const char* line : {"\r\nCompany No Tin Inc: no TIN\r\n", "\r\nCompany Own Ssn Co: no EIN\r\n",
                             "\r\nEmployee Lu Ng (400-10-0003) of Bravo's Bakery: second name line\r\n",
                             "\r\nEmployee Di Fox (900-10-0002) of Alpha Tools: second name line\r\n",
                             "\r\nEmployee (98-7654321) of Alpha Tools: SSN not in the SSN layout\r\n",
                             "\r\nEmployee Flo Ng (150-10-0001) of No Tin Inc: its company was not brought over\r\n",
                             "\r\nEmployee Oz Orphan (990-10-0001): its company is not in last year's data\r\n",
                             "\r\nPayee Acme (12-3456789): SSN not in the SSN layout\r\n", "\r\nPayee Kim Lo (401-77-8888): second name line\r\n",
                             "\r\n\r\nThe Imported Data Error List shows them all under \"Prior Year\"."})
        EXPECT_TRUE(message.contains(QString::fromUtf8(line))) << line << "\n" << message.toStdString();

    EXPECT_EQ(Rows("SELECT CompanyID, SSN, FirstName, LastName, EmpName2, NOTES, Notes2 FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' "
                   "ORDER BY rowid"),
              "0|||No Tin Inc||Not brought over: no TIN|The company was not brought over;"
              "0|401-55-6666||Own Ssn Co||Not brought over: no EIN|The company was not brought over;"
              "1|400-10-0003|Lu|Ng|c/o Pat Ng|Not brought over: second name line|The employee was not brought over;"
              "2|900-10-0002|Di|Fox|Trust|Not brought over: second name line|The employee was not brought over;"
              "2|98-7654321||||Not brought over: SSN not in the SSN layout|The employee was not brought over;"
              "0|150-10-0001|Flo|Ng||Not brought over: its company was not brought over (No Tin Inc)|The employee was not brought over;"
              "0|990-10-0001|Oz|Orphan||Not brought over: its company is not in last year's data|The employee was not brought over;"
              "0|12-3456789|Acme|||Not brought over: SSN not in the SSN layout|The payee of the master list was not brought over;"
              "0|401-77-8888|Kim|Lo|c/o Kim|Not brought over: second name line|The payee of the master list was not brought over");
    ASSERT_EQ(Rows("SELECT COUNT(*) FROM TempPayeeErr WHERE CompanyID = 0"), "6");

    // The error list offers the records without a company this year under an entry of their own.
    frmPayeesErr* list = frmPayeesErrForm();
    testing_support::ShowForm(list);
    int entry = -1;
    for (int i = 0; i < list->cboCompany->ListCount(); ++i)
        if (list->cboCompany->List(i).startsWith("Not brought over from last year"))
            entry = i;
    ASSERT_GE(entry, 0);
    testing_support::Pick(list->cboCompany, entry);
    EXPECT_EQ(list->txtCompName->Text(), "Not brought over from last year");
    EXPECT_EQ(list->cboList->Text(), "Prior Year");
    EXPECT_EQ(list->lblCount->Caption(), "Total: 6");
    // Ordered by SSN: the company without a TIN first.
    EXPECT_EQ(list->grdError->TextMatrix(1, 3), "No Tin Inc");
    EXPECT_EQ(list->grdError->TextMatrix(2, 1), "Acme");
}

// The completion panel's heading names what was left behind, which kinds of value came over empty
// and which are kept for mending; "successfully" only when there is nothing to name.
TEST(RollOverResult, TheHeadingNamesWhatWasLeftAndRefused)
{
    using prior_year::LeftBehind;
    using prior_year::RefusedPriorValue;
    auto value = [](const char* what, bool kept) {
        RefusedPriorValue v;
        v.what = QString::fromLatin1(what);
        v.kept = kept;
        return v;
    };
    auto record = [](LeftBehind::Kind kind) {
        LeftBehind l;
        l.kind = kind;
        return l;
    };
    const LeftBehind company = record(LeftBehind::Kind::Company), employee = record(LeftBehind::Kind::Employee);
    const struct {
        std::vector<LeftBehind> left;
        std::vector<RefusedPriorValue> refused;
        const char* heading;
    } cases[] = {
        {{}, {}, "All previous year data has been imported successfully."},
        {{}, {value("first name", true), value("last name", true)}, "Previous year data has been imported; some of its names need mending."},
        {{}, {value("country", true)}, "Previous year data has been imported; some of its countries need mending."},
        {{}, {value("middle name", true), value("country", true)},
         "Previous year data has been imported; some of its names and countries need mending."},
        {{}, {value("state", false), value("ZIP code", false), value("state", false)},
         "Previous year data has been imported; some of its states and ZIP codes were brought over empty."},
        {{}, {value("suffix", false), value("fax number", false), value("SSN", false)},
         "Previous year data has been imported; some of its suffixes, fax numbers and SSNs were brought over empty."},
        {{}, {value("state", false), value("ZIP code", false), value("telephone number", false), value("province", false)},
         "Previous year data has been imported; some of its values were brought over empty."},
        {{employee}, {}, "Previous year data has been imported; 1 employee was not brought over."},
        {{company, employee, employee}, {value("suffix", false), value("last name", true)},
         "Previous year data has been imported; 1 company and 2 employees were not brought over; some of its suffixes were brought over "
         "empty; some of its names need mending."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        EXPECT_EQ(prior_year::ResultHeader(c.left, c.refused), QString::fromLatin1(c.heading));
        EXPECT_EQ(prior_year::ResultMessage(c.left, c.refused).isEmpty(), c.left.empty() && c.refused.empty());
    }
}

// The result of a roll-over closes by Enter (its OK is the default button) and by Esc; the main
// panel closes by Esc as Close does.
TEST_F(PriorYear, TheResultClosesByEnterAndEsc)
{
    LeaveNobodyBehind();
    for (const int key : {ui::vbKeyReturn, ui::vbKeyEscape}) {
        SCOPED_TRACE(key);
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("DELETE FROM PriorVersionLocation");
        frmImport* screen = OpenScreenOn(priorPath);
        Click(screen->cmdImport);
        ASSERT_TRUE(screen->picImport[1]->Visible());
        EXPECT_TRUE(screen->cmdDone->Default());
        testing_support::PressKeyAtCursor(key);
        testing_support::Settle();
        EXPECT_EQ(ui::Forms::Find<frmImport>(), nullptr);
        EXPECT_EQ(Rows("SELECT Status FROM PriorVersionLocation"), "Imported");
    }
    Db().Execute("DELETE FROM COMPANY");
    Db().Execute("DELETE FROM PriorVersionLocation");
    frmImport* screen = OpenScreenOn(priorPath);
    testing_support::Focus(screen->txtPath);
    testing_support::PressKeyAtCursor(ui::vbKeyEscape);
    testing_support::Settle();
    EXPECT_EQ(ui::Forms::Find<frmImport>(), nullptr);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), 0);
    EXPECT_EQ(Rows("SELECT Status FROM PriorVersionLocation"), "Not Now");
}

// A path typed into the box, with Enter or Import, is opened as Browse opens the file it finds;
// Import then imports nothing before the user has seen the file's companies.
TEST_F(PriorYear, ATypedPathIsOpenedAsBrowseOpensIt)
{
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "Import");
        Db().Execute("DELETE FROM PriorVersionLocation");
        frmImport* screen = OpenScreenOn(QString());
        ASSERT_FALSE(screen->optAllCompanies->Enabled());
        testing_support::Type(screen->txtPath, "  " + priorPath + " ");
        if (byEnter)
            testing_support::PressKey(screen->txtPath, ui::vbKeyReturn);
        else
            Click(screen->cmdImport);
        EXPECT_EQ(screen->txtPath->Text(), priorPath);
        EXPECT_EQ(screen->lstCompanies->ListCount(), 3);
        EXPECT_TRUE(screen->optAllCompanies->Value());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), 0);
        EXPECT_EQ(Rows("SELECT DirectoryName FROM PriorVersionLocation"), priorPath);
        // A second Import imports from the file now opened.
        dialogs.ExpectMsgBox(testing_support::Containing("not brought over"), ui::vbOK, kTitle);
        Click(screen->cmdImport);
        EXPECT_TRUE(screen->ImportDone());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), 3);
        screen->Unload();
        testing_support::Settle();
        Db().Execute("DELETE FROM COMPANY");
    }
}

// A typed path that names no data file this user can read is refused with what is wrong, and the
// cursor stays in the box; a file that is not last year's database is refused as a browsed one is.
TEST_F(PriorYear, ATypedPathThatNamesNoDataFileIsRefusedWithAWord)
{
    const QString noise = folder->file("noise.mdb");
    {
        QFile f(noise);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    const QString again = "Please type the full path of the data file (W2014.mdb) or click Browse.";
    const struct {
        QString typed;
        QString said;
        bool cursorStays;
    } cases[] = {
        {"", again, true},
        {"W2014.mdb", "\"W2014.mdb\" is not a full path: it does not begin with /. " + again, true},
        {folder->path(), folder->path() + " is a folder, not a data file. " + again, true},
        {folder->file("gone.mdb"), "The file " + folder->file("gone.mdb") + " cannot be found. " + again, true},
        {noise, "This database is not correct. Please select other W2014.mdb.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Db().Execute("DELETE FROM PriorVersionLocation");
        frmImport* screen = OpenScreenOn(QString());
        if (!c.typed.isEmpty())
            testing_support::Type(screen->txtPath, c.typed);
        else
            testing_support::Focus(screen->txtPath);
        dialogs.ExpectMsgBox(c.said, ui::vbOK, kTitle);
        testing_support::PressKey(screen->txtPath, ui::vbKeyReturn);
        dialogs.VerifyAndClear();
        testing_support::Settle();
        if (c.cursorStays) {
            EXPECT_EQ(screen->ActiveControl(), screen->txtPath);
        }
        EXPECT_FALSE(screen->optAllCompanies->Enabled());
        EXPECT_FALSE(data::LinkExists(Db(), "W2014Company"));
        screen->Unload();
        testing_support::Settle();
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), 0);
}


// The e-file account is the user's own: a roll-over by either road leaves this year's account as it
// is, and takes last year's only where this year has none.
TEST_F(PriorYear, ThisYearsEfileAccountStaysAsItIsOnBothRoads)
{
    const QString ours = "Pat|Lee|pat@example.com|KEY-15|ACA|user-15|-1";
    const QString lastYears = "||ann@example.com|KEY1|ACA||0";
    const struct {
        bool single;
        bool accountThisYear;
        bool accountLastYear;
        QString after;
    } cases[] = {
        {false, true, true, ours},      {false, true, false, ours},      {false, false, true, lastYears},
        {false, false, false, ""},      {true, true, true, ours},        {true, false, true, lastYears},
    };
    const QString account = "SELECT Efile_FIRSTNAME, Efile_LASTNAME, Efile_EMAIL, PRODUCTKEY, PRODUCTNAME, UserID, AccountCreated FROM EfileAccount";
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.single ? "single" : "all") << " this year " << c.accountThisYear << " last year "
                                        << c.accountLastYear);
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("DELETE FROM PERSON");
        Db().Execute("DELETE FROM Recipient");
        Db().Execute("DELETE FROM EfileAccount");
        Db().Execute("DELETE FROM PriorVersionLocation");
        if (c.accountThisYear)
            Db().Execute("INSERT INTO EfileAccount (Efile_FIRSTNAME, Efile_LASTNAME, Efile_EMAIL, PRODUCTKEY, PRODUCTNAME, UserID, AccountCreated) "
                         "VALUES ('Pat', 'Lee', 'pat@example.com', 'KEY-15', 'ACA', 'user-15', '-1')");
        if (c.single)   // a company this year: the one-company road
            Db().Execute("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, OFFICECODE) VALUES (1, '55-5555555', 'Own Co', '0001')");
        ASSERT_TRUE(QFile::remove(priorPath));
        ASSERT_TRUE(QFile::copy(SharedPriorYearFile(), priorPath));
        LeaveNobodyBehind();
        if (!c.accountLastYear) {
            auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
            prior->Execute("DELETE FROM EfileAccount");
        }
        frmImport* screen = OpenScreenOn(priorPath);
        if (c.single) {
            ASSERT_TRUE(screen->lstCompany->Visible());
            testing_support::Pick(screen->lstCompany, 0);
            dialogs.ExpectMsgBox(testing_support::Containing("has been imported."), ui::vbOK, kTitle);
        }
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();
        ASSERT_TRUE(screen->ImportDone());
        EXPECT_EQ(Rows(account), c.after);
        if (!c.single) {
            EXPECT_EQ(screen->lblHeader->Caption(), "All previous year data has been imported successfully.");
        }
        screen->Unload();
        testing_support::Settle();
    }
}


// An address in a territory of the United States kept by an older version with "ZIP" (or nothing)
// in its ZIP code and the code in its postal code: the postal code is the ZIP code, as every copy
// into a form reads it, and nobody is asked to mend what is there. A postal code the ZIP reader
// refuses is listed under its own value; elsewhere in the United States "ZIP" is still no ZIP code.
TEST_F(PriorYear, ATerritorysZipPlaceholderTakesItsPostalCode)
{
    LeaveNobodyBehind();
    const struct {
        const char* country;
        const char* zip;
        const char* postal;
        const char* brought;   // ZIP this year
        const char* listed;    // the listed value; empty: not listed
    } cases[] = {
        {"PR", "ZIP", "00961-2345", "00961-2345", ""},
        {"PR", "", "00961", "00961", ""},
        {"GU", "96910", "ZIP", "96910", ""},
        {"VI", "ZIP", "ABC", "", "ABC"},
        {"US", "ZIP", "00961", "", "ZIP"},
    };
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        int n = 0;
        for (const auto& c : cases) {
            ++n;
            prior->Execute(QStringLiteral("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN, STATE, ZIP, POSTALCODE, "
                                          "COUNTRYCODE) VALUES (?, 4, ?, 'Case', 'Isle', '', -1, '', ?, ?, ?)"),
                           {300 + n, QStringLiteral("403-10-%1").arg(n, 4, 10, QLatin1Char('0')), QString::fromLatin1(c.zip),
                            QString::fromLatin1(c.postal), QString::fromLatin1(c.country)});
        }
    }
    frmImport* screen = OpenScreenOn(priorPath);
    dialogs.ExpectMsgBox(testing_support::Containing("this year's rules refuse"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(screen->ImportDone());
    int n = 0;
    for (const auto& c : cases) {
        const QString ssn = QStringLiteral("403-10-%1").arg(++n, 4, 10, QLatin1Char('0'));
        SCOPED_TRACE(ssn.toStdString() + " " + c.country + " " + c.zip + "/" + c.postal);
        EXPECT_EQ(Rows(QStringLiteral("SELECT ZIP FROM PERSON WHERE SSN = '%1'").arg(ssn)), QLatin1String(c.brought));
        const QString listed =
            Rows(QStringLiteral("SELECT NOTES || '|' || Notes2 FROM TempPayeeErr WHERE FILETYPE = 'Prior Year' AND SSN = '%1'").arg(ssn));
        if (QByteArray(c.listed).isEmpty())
            EXPECT_EQ(listed, QString());
        else
            EXPECT_TRUE(listed.contains(QLatin1String(c.listed)) && listed.contains(QLatin1String("ZIP"))) << listed.toStdString();
    }
}


// Last year's file is only read: in a folder that can be written, in a read-only folder, on a full
// disk, and with a log of its own beside it in a read-only folder (read with it from a private
// copy), its companies are listed and brought over, and not a byte beside it or in it changes (no
// log or index is made beside it).
TEST_F(PriorYear, LastYearsFileIsOnlyReadWhereverItLies)
{
    using testing_support::TestMount;
    enum Place { Writable, ReadOnly, Full };
    const struct {
        const char* place;
        Place where;
        bool logBeside;
    } cases[] = {{"writable folder", Writable, false},
                 {"read-only folder", ReadOnly, false},
                 {"full disk", Full, false},
                 {"read-only folder, log beside", ReadOnly, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("DELETE FROM PERSON");
        Db().Execute("DELETE FROM PriorVersionLocation");
        const QString last = folder->file(QStringLiteral("last-%1").arg(&c - cases));
        ASSERT_TRUE(QDir().mkpath(last));
        const QString path = last + "/W2014.mdb";
        ASSERT_TRUE(QFile::copy(SharedPriorYearFile(), path));
        if (c.logBeside) {
            auto prior = db::Database::Open(path, QString::fromLatin1(kPriorYearPassword));
            prior->Execute("INSERT INTO Company (CompanyID, COMP_ID, NAME, OFFICECODE) VALUES (30, '44-4444444', 'Delta Logged', '0001')");
            testing_support::LeaveLogBehind(path, [&] { prior.reset(); });
        }
        QString refused;
        std::unique_ptr<TestMount> mount = c.where == Full       ? TestMount::SmallDisk(last, 4 * 1024 * 1024, &refused)
                                           : c.where == ReadOnly ? TestMount::ReadOnly(last, &refused)
                                                                 : nullptr;
        if (c.where != Writable && !mount)
            GTEST_SKIP() << refused.toStdString();
        if (c.where == Full)
            testing_support::FillDisk(last);
        const auto before = testing_support::FolderFiles(last + "/");

        frmImport* screen = OpenScreenOn(path);
        EXPECT_EQ(screen->lstCompanies->ListCount(), c.logBeside ? 4 : 3);
        EXPECT_EQ(testing_support::FolderFiles(last + "/"), before);   // while it is open too
        dialogs.ExpectMsgBox(testing_support::Containing("not brought over"), ui::vbOK, kTitle);
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();
        EXPECT_TRUE(screen->ImportDone());
        EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), c.logBeside ? 4 : 3);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY WHERE NAME = 'Delta Logged'"), c.logBeside ? 1 : 0);
        screen->Unload();
        testing_support::Settle();
        EXPECT_EQ(testing_support::FolderFiles(last + "/"), before);
    }
}

// A file of another layout is read by the columns it has: a Person or Company table without some
// columns is read as if they held what a new row of this year's holds (an employee's SSN layout
// read from the SSN), so that the offer's counts and the roll-over read the same list; nothing is
// said in the engine's words.
TEST_F(PriorYear, AFileOfAnotherLayoutIsReadByTheColumnsItHas)
{
    LeaveNobodyBehind();
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("INSERT INTO Person (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN) VALUES (20, 9, '98-7654320', 'Biz', '', '', 0)");
        // Last year's tables without the second name line, the SSN layout mark, the telephone and
        // the country.
        prior->Execute("CREATE TABLE Person2 AS SELECT PERSID, COMPANYID, SSN, FNAME, MNAME, LNAME, ADDRESS1, CITY, STATE, ZIP FROM Person");
        prior->Execute("DROP TABLE Person");
        prior->Execute("ALTER TABLE Person2 RENAME TO Person");
        prior->Execute("CREATE TABLE Company2 AS SELECT CompanyID, COMP_ID, NAME, OFFICECODE, CITY FROM Company");
        prior->Execute("DROP TABLE Company");
        prior->Execute("ALTER TABLE Company2 RENAME TO Company");
    }
    frmImport* screen = OpenScreenOn(priorPath);
    ASSERT_EQ(screen->lstCompanies->ListCount(), 3);
    // The EIN holder stays behind, as one with the mark would.
    EXPECT_EQ(screen->lblMessage->Caption(), "Total Companies:  3\r\nTotal Employees:  4");
    dialogs.ExpectMsgBox(testing_support::Containing("Employee Biz (98-7654320) of Alpha Tools: SSN not in the SSN layout"), ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    ASSERT_TRUE(screen->ImportDone());
    EXPECT_EQ(Rows("SELECT COMPANYID, PERSID, SSN, NAME2, CHKSSN, COUNTRYCODE FROM PERSON ORDER BY COMPANYID, PERSID"),
              "1|1|400-10-0002||-1|US;1|2|400-10-0001||-1|US;2|1|900-10-0001||-1|US;3|1|120-10-0001||-1|US");
    EXPECT_EQ(Rows("SELECT CompanyID, NAME, OFFICECODE FROM COMPANY ORDER BY CompanyID"), "1|Bravo's Bakery|0001;2|Alpha Tools|0002;3|Charlie Co|0001");
    EXPECT_EQ(screen->lblTotalPayees->Caption(), "4 (1 not brought over)");
}

// A value longer than this year's column takes (last year's file of another layout) is named with
// its record and column, on either road, and nothing is changed; the company is listed all the same.
// The name is told as it is stored: a "%" followed by a digit in it is no placeholder.
TEST_F(PriorYear, AValueTooLongForThisYearsColumnIsNamedAndNothingChanges)
{
    LeaveNobodyBehind();
    const QString longName = QStringLiteral("Save 50%3 Co ") + QString(44, QLatin1Char('L'));
    {
        auto prior = db::Database::Open(priorPath, QString::fromLatin1(kPriorYearPassword));
        prior->Execute("CREATE TABLE Company2 (CompanyID INTEGER, COMP_ID TEXT(10), NAME TEXT(80), OFFICECODE TEXT(4), CITY TEXT(80))");
        prior->Execute("INSERT INTO Company2 SELECT CompanyID, COMP_ID, NAME, OFFICECODE, CITY FROM Company");
        prior->Execute("DROP TABLE Company");
        prior->Execute("ALTER TABLE Company2 RENAME TO Company");
        prior->Execute("UPDATE Company SET NAME = ? WHERE CompanyID = 9", {longName});
        prior->Execute("CREATE TABLE Person2 (PERSID INTEGER, COMPANYID INTEGER, SSN TEXT(11), FNAME TEXT(40), LNAME TEXT(40), "
                       "NAME2 TEXT(40), CHKSSN INTEGER, CITY TEXT(80))");
        prior->Execute("INSERT INTO Person2 SELECT PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, CHKSSN, CITY FROM Person");
        prior->Execute("DROP TABLE Person");
        prior->Execute("ALTER TABLE Person2 RENAME TO Person");
        prior->Execute("UPDATE Person SET CITY = ? WHERE SSN = '120-10-0001'", {QString(70, QLatin1Char('C'))});
    }
    frmImport* screen = OpenScreenOn(priorPath);
    ASSERT_EQ(screen->lstCompanies->ListCount(), 3);
    QStringList listed;
    for (int i = 0; i < screen->lstCompanies->ListCount(); ++i)
        listed << screen->lstCompanies->List(i);
    EXPECT_TRUE(listed.join('\n').contains(longName));   // listed by its whole name
    dialogs.ExpectMsgBox("The prior year data could not be imported (The company " + longName +
                             " (22-2222222): its NAME holds 57 characters, and this year's column takes 50). Nothing was changed.",
                         ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    EXPECT_FALSE(screen->ImportDone());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM COMPANY"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON"), 0);

    // One company at a time: the employee's city is named the same way.
    Db().Execute("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, OFFICECODE) VALUES (1, '55-5555555', 'Own Co', '0001')");
    screen->Unload();
    testing_support::Settle();
    screen = OpenScreenOn(priorPath);
    ASSERT_TRUE(screen->lstCompany->Visible());
    int charlie = -1;
    for (int i = 0; i < screen->lstCompany->ListCount(); ++i)
        if (screen->lstCompany->List(i).contains("Charlie"))
            charlie = i;
    ASSERT_GE(charlie, 0);
    testing_support::Pick(screen->lstCompany, charlie);
    dialogs.ExpectMsgBox("The company could not be imported (The employee Ed Poe (120-10-0001): its CITY holds 70 characters, and this "
                         "year's column takes 50). Nothing was changed.",
                         ui::vbOK, kTitle);
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Rows("SELECT COMPANYID FROM COMPANY"), "1");
}

} // namespace
