// The start-up table upkeep against databases of earlier shapes that the tests build.
#include "ShellTest.h"
#include "data/CountryList.h"
#include "data/DBObj.h"
#include "employees/EmployeeTables.h"
#include "support/FaultyFiles.h"
#include "shell/Globals.h"

using namespace shell_test;

namespace {

class Upkeep : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        OpenDatabase();
    }

    void RunAllSteps()
    {
        UpgradeTempPayeeErrNotes();
        RebuildCountryList();
        FixCountryCodes();
        FixPrintedYear();
        UpgradeLogFileColumns();
        UpdateDeadlineTexts();
    }

    // A LogFile as installed by an earlier build: its own columns, optionally some switches.
    void MakeLogFile(const QStringList& switches, bool withRow)
    {
        Sql(QStringLiteral("DROP TABLE LogFile"));
        QString cols = QStringLiteral("ComputerName TEXT COLLATE NOCASE, CheckAddress TEXT COLLATE NOCASE, CorrectionMsg TEXT COLLATE NOCASE");
        for (const QString& s : switches)
            cols += QStringLiteral(", %1 TEXT COLLATE NOCASE DEFAULT '-1'").arg(s);
        Sql(QStringLiteral("CREATE TABLE LogFile (%1)").arg(cols));
        if (withRow) {
            QString names = QStringLiteral("ComputerName, CheckAddress, CorrectionMsg");
            QString values = QStringLiteral("'SINGLE', '-1', '0'");
            for (const QString& s : switches) {
                names += QStringLiteral(", ") + s;
                values += QStringLiteral(", '0'");
            }
            Sql(QStringLiteral("INSERT INTO LogFile (%1) VALUES (%2)").arg(names, values));
        }
    }

    QStringList AllSwitches() const
    {
        return {"Tutorials", "EfileGuide", "TestPrint", "EfileMsg", "EfilePromote", "UpdateZipCode", "Efile1094C"};
    }
};

TEST_F(Upkeep, AnUpToDateDatabaseIsLeftUnchangedByEveryStep)
{
    Sql("INSERT INTO COMPANY (COMPANYID, COUNTRYCODE, COUNTRYNAME) VALUES (1, NULL, 'CANADA')");
    Sql("INSERT INTO COMPANY (COMPANYID, COUNTRYCODE, COUNTRYNAME) VALUES (2, 'CA', 'CANADA')");
    Sql("INSERT INTO PERSON (COMPANYID, PERSID, COUNTRYCODE) VALUES (1, 1, '')");
    Sql("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, PRINTED, YEAR) VALUES (1, 1, '1', -1, NULL)");
    Sql("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, PRINTED, YEAR) VALUES (1, 1, '1', -1, 'B94')");
    Sql("INSERT INTO TempPayeeErr (CompanyID, NOTES) VALUES (1, 'Invalid SSN')");
    RunAllSteps();
    const QString once = Dump();
    RunAllSteps();
    EXPECT_EQ(Dump(), once);
    EXPECT_EQ(Count("SQLErrors"), 0) << "no upkeep statement may fail on the delivered database";
}

TEST_F(Upkeep, TempPayeeErrGetsTheWideNotesKeepingTheOldColumnAsNotes2)
{
    Sql("DROP TABLE TempPayeeErr");
    Sql("CREATE TABLE TempPayeeErr (CompanyID INTEGER, SSN TEXT(20) COLLATE NOCASE, "
        "Notes TEXT(50) COLLATE NOCASE CONSTRAINT len_Notes CHECK(length(Notes) <= 50), FILETYPE TEXT(20) COLLATE NOCASE)");
    Sql("CREATE INDEX TempPayeeErr_Company ON TempPayeeErr (CompanyID)");
    Sql("INSERT INTO TempPayeeErr VALUES (7, '123-45-6789', 'Invalid SSN', '1095-C')");

    UpgradeTempPayeeErrNotes();

    EXPECT_EQ(Columns("TempPayeeErr"), (QStringList{"CompanyID", "SSN", "Notes2", "FILETYPE", "Notes"}));
    const db::TableDef td = H().GetTableDef("TempPayeeErr");
    EXPECT_EQ(td.fields[4].size, 75);
    EXPECT_EQ(td.fields[2].size, 50);
    EXPECT_EQ(Text("SELECT Notes FROM TempPayeeErr"), "Invalid SSN");
    EXPECT_EQ(Text("SELECT Notes2 FROM TempPayeeErr"), "Invalid SSN");
    EXPECT_EQ(Text("SELECT FILETYPE FROM TempPayeeErr WHERE CompanyID = 7"), "1095-C");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'TempPayeeErr_Company'"), "1");
    // 75 characters now fit in Notes.
    Sql(QStringLiteral("INSERT INTO TempPayeeErr (CompanyID, Notes) VALUES (8, '%1')").arg(QString(75, 'x')));

    const QString once = Dump();
    UpgradeTempPayeeErrNotes();
    EXPECT_EQ(Dump(), once);
}

TEST_F(Upkeep, TempPayeeErrLeftHalfWayByAnInterruptedRenameIsCompleted)
{
    // Notes renamed to Notes1, the wide Notes2 added, the renames not finished.
    Sql("DROP TABLE TempPayeeErr");
    Sql("CREATE TABLE TempPayeeErr (CompanyID INTEGER, Notes1 TEXT(50) COLLATE NOCASE, Notes2 TEXT(75) COLLATE NOCASE)");
    Sql("INSERT INTO TempPayeeErr VALUES (1, 'Missing name', NULL)");
    UpgradeTempPayeeErrNotes();
    EXPECT_EQ(Columns("TempPayeeErr"), (QStringList{"CompanyID", "Notes2", "Notes"}));
    EXPECT_EQ(Text("SELECT Notes FROM TempPayeeErr"), "Missing name");
    EXPECT_EQ(H().GetTableDef("TempPayeeErr").fields[2].size, 75);
}

TEST_F(Upkeep, AFailingTempPayeeErrUpgradeLeavesTheTableAsItWas)
{
    Sql("DROP TABLE TempPayeeErr");
    Sql("CREATE TABLE TempPayeeErr (CompanyID INTEGER, SSN TEXT(11) COLLATE NOCASE CONSTRAINT len_SSN CHECK(length(SSN) <= 11), "
        "Notes TEXT(50) COLLATE NOCASE)");
    // A row the table's own rule refuses, left by an earlier build: copying it fails half-way.
    Sql("PRAGMA ignore_check_constraints = ON");
    Sql("INSERT INTO TempPayeeErr VALUES (1, '123-45-67890000', 'Bad SSN')");
    Sql("PRAGMA ignore_check_constraints = OFF");
    const QString before = Dump();
    UpgradeTempPayeeErrNotes();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Columns("TempPayeeErr"), (QStringList{"CompanyID", "SSN", "Notes"}));
}

TEST_F(Upkeep, ADatabaseWithoutTempPayeeErrIsNotChanged)
{
    Sql("DROP TABLE TempPayeeErr");
    const QString before = Dump();
    UpgradeTempPayeeErrNotes();
    EXPECT_EQ(Dump(), before);
}

TEST_F(Upkeep, AnEmptyCountryListIsRebuiltWith241Rows)
{
    Sql("DELETE FROM SSA_Country");
    RebuildCountryList();
    EXPECT_EQ(Count("SSA_Country"), 241);
    EXPECT_EQ(Text("SELECT CountryName FROM SSA_Country WHERE IDNumber = '053'"), "COTE D\"IVOIRE");
    EXPECT_EQ(Text("SELECT CountryCode FROM SSA_Country WHERE IDNumber = '053'"), "CI");
    EXPECT_EQ(Text("SELECT CountryName || '/' || CountryCode FROM SSA_Country WHERE IDNumber = '038'"), "CANADA/CA");
    EXPECT_EQ(Text("SELECT CountryName || '/' || CountryCode FROM SSA_Country WHERE IDNumber = '228'"), "UNITED STATES/US");
    EXPECT_EQ(Text("SELECT IDNumber FROM SSA_Country WHERE CountryName = 'SOUTH GEORGIA AND SOUTH S.S.'"), "199");
    EXPECT_EQ(Text("SELECT CountryCode FROM SSA_Country WHERE CountryName = 'NETHERLANDS ANTILLES'"), "AN");
    EXPECT_EQ(Text("SELECT COUNT(DISTINCT CountryCode) FROM SSA_Country"), "241");
    EXPECT_EQ(Count("SQLErrors"), 0);
}

TEST_F(Upkeep, ACountryListHoldingTheUnitedStatesIsNeverTouched)
{
    Sql("DELETE FROM SSA_Country WHERE IDNumber <> '228'");
    Sql("UPDATE SSA_Country SET CountryCode = 'XX'");
    RebuildCountryList();
    EXPECT_EQ(Count("SSA_Country"), 1);
    EXPECT_EQ(Text("SELECT CountryCode FROM SSA_Country"), "XX");
}

TEST_F(Upkeep, AMissingCountryListIsTriedAgainAndEachStatementLogged)
{
    Sql("DROP TABLE SSA_Country");
    dialogs.SetLenient(true);
    RebuildCountryList();
    // The clearing, the 241 inserts and the fix of row 053.
    EXPECT_EQ(Text("SELECT COUNT(DISTINCT PartOf) FROM SQLErrors"), "243");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM SQLErrors WHERE CalledFrom = 'Clear Country List'"), "1");
}

// Each country is read by the one country reader: what it reads gets the list's code and name,
// what it cannot read stays exactly as stored and is named in the error log, never made the
// United States.
TEST_F(Upkeep, StoredCountriesAreReadByTheCountryReaderAndWhatItCannotReadIsKept)
{
    struct Case {
        const char* code;     // null for Null
        const char* name;     // null for Null
        const char* wantCode;
        const char* wantName;
        bool logged;          // named in the error log as kept
    } cases[] = {
        {nullptr, nullptr, "US", "UNITED STATES", false},          // no country: the United States
        {"", "", "US", "UNITED STATES", false},
        {"", "CANADA", "CA", "CANADA", false},                     // a name of the list without its code
        {"", "france", "FR", "FRANCE", false},
        {"", "COTE D\"IVOIRE", "CI", "COTE D\"IVOIRE", false},     // stored with the database's double quote
        {"", "ENGLAND", "", "ENGLAND", true},                      // not on the list, no code: kept
        {"", "GERMANY, FEDERAL REPUBLIC", "", "GERMANY, FEDERAL REPUBLIC", true},
        {nullptr, "NARNIA", "", "NARNIA", true},
        {"US", "USA", "US", "UNITED STATES", false},               // the code decides the name
        {"us", "", "US", "UNITED STATES", false},                  // a code in small letters
        {"ca", nullptr, "CA", "CANADA", false},
        {"MX", nullptr, "MX", "MEXICO", false},
        {"CA", "CANADA", "CA", "CANADA", false},
        {"UK", "ENGLAND", "UK", "ENGLAND", false},                 // read as GB wherever it is read
        {"XX", "ATLANTIS", "XX", "ATLANTIS", true},                // a code not on the list: kept
    };
    int id = 1;
    for (const Case& c : cases) {
        const db::Value code = c.code ? db::Value(c.code) : db::Value();
        const db::Value name = c.name ? db::Value(c.name) : db::Value();
        Sql("INSERT INTO COMPANY (COMPANYID, NAME, COUNTRYCODE, COUNTRYNAME) VALUES (?, ?, ?, ?)",
            {id, QStringLiteral("O\"Neil Co %1").arg(id), code, name});
        Sql("INSERT INTO PERSON (COMPANYID, PERSID, LNAME, FNAME, COUNTRYCODE, COUNTRYNAME) VALUES (1, ?, 'Ng', ?, ?, ?)",
            {id, QStringLiteral("Pat%1").arg(id), code, name});
        ++id;
    }
    FixCountryCodes();
    const QString once = Dump();
    FixCountryCodes();
    EXPECT_EQ(Dump(), once) << "a second run changes nothing";
    const QString log = QString::fromUtf8(testing_support::FileBytes(folder->file("error.log")));
    id = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.code ? c.code : "<null>", c.name ? c.name : "<null>").toStdString());
        for (const char* table : {"COMPANY", "PERSON"}) {
            const QString key = QStringLiteral("%1 = %2").arg(QLatin1String(table) == QLatin1String("COMPANY") ? "COMPANYID" : "PERSID").arg(id);
            EXPECT_EQ(Text(QStringLiteral("SELECT COUNTRYCODE || '|' || COUNTRYNAME FROM %1 WHERE %2").arg(table, key)),
                      QStringLiteral("%1|%2").arg(c.wantCode, c.wantName))
                << table;
        }
        const QString company = QStringLiteral("The country of the company O'Neil Co %1 (company %1) is kept as stored").arg(id);
        const QString employee = QStringLiteral("The country of the employee Ng, Pat%1 (employee %1 of company 1) is kept as stored").arg(id);
        EXPECT_EQ(log.count(company), c.logged ? 1 : 0) << log.toStdString();
        EXPECT_EQ(log.count(employee), c.logged ? 1 : 0) << log.toStdString();
        ++id;
    }
    EXPECT_TRUE(log.contains("(code \"\", name \"ENGLAND\"): \"ENGLAND\" is not a country of the program's list, and no country "
                             "code is given"))
        << log.toStdString();
    EXPECT_EQ(Count("SQLErrors"), 0);
}

// Records stored before the start that hold nothing are given the United States by the start's
// upkeep, as every record without a country is: the data list's clean-up of blank records still
// reads them as holding nothing typed and takes them, while a record with a name, or with a
// country of its own, stays.
TEST_F(Upkeep, ARecordHoldingNothingStaysABlankRecordOnceTheStartGaveItTheUnitedStates)
{
    Sql("INSERT INTO PERSON (COMPANYID, PERSID) VALUES (1, 50)");
    Sql("INSERT INTO PERSON (COMPANYID, PERSID, SSN, FNAME, COUNTRYCODE, COUNTRYNAME) VALUES (1, 51, '', ' ', '', '')");
    Sql("INSERT INTO PERSON (COMPANYID, PERSID, SSN, FNAME) VALUES (1, 52, '', 'ANN')");
    Sql("INSERT INTO PERSON (COMPANYID, PERSID, SSN, FNAME, COUNTRYNAME) VALUES (1, 53, '', '', 'CANADA')");
    RunAllSteps();
    ASSERT_EQ(Text("SELECT group_concat(c, ',') FROM (SELECT COUNTRYCODE || '/' || COUNTRYNAME AS c FROM PERSON ORDER BY PERSID)"),
              "US/UNITED STATES,US/UNITED STATES,US/UNITED STATES,CA/CANADA");
    ASSERT_TRUE(gDatabase().Run(data::DeleteBlankEmployeesSql(), {db::Value(1LL)}, QStringLiteral("Delete PERSON Blank record")));
    EXPECT_EQ(Text("SELECT group_concat(PERSID, ',') FROM (SELECT PERSID FROM PERSON ORDER BY PERSID)"), "52,53");
}

// Only a form stored before forms had a print mark gets one. An empty mark is the print screen's
// own: a 1095-C printed as the employee's copy keeps it, so that it does not wait for a
// transmittal as if its IRS copy had been printed.
TEST_F(Upkeep, FormsPrintedBeforeThePrintMarkGetItAndNoOtherMarkChanges)
{
    struct Case {
        int printed;
        const char* year; // null for Null
        const char* want;
    } cases[] = {{-1, nullptr, "94"}, {-1, "", ""}, {-1, "B94", "B94"}, {-1, "C94", "C94"},
                 {0, nullptr, ""},    {0, "", ""},   {0, "94", "94"}};
    for (const char* form : {"1095B", "1095C"}) {
        int id = 1;
        for (const Case& c : cases)
            Sql(QStringLiteral("INSERT INTO [%1] (COMPFEDID, PERSID, ID_CLIENT, PRINTED, YEAR) VALUES (1, ?, '1', ?, ?)").arg(form),
                {id++, c.printed, c.year ? db::Value(c.year) : db::Value()});
    }
    FixPrintedYear();
    for (const char* form : {"1095B", "1095C"}) {
        int id = 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 row %2").arg(form).arg(id).toStdString());
            EXPECT_EQ(Text(QStringLiteral("SELECT YEAR FROM [%1] WHERE PERSID = %2").arg(form).arg(id++)), c.want);
        }
    }
}

TEST_F(Upkeep, ALogFileWithoutSwitchesAndWithoutARowGainsThemAndOneRow)
{
    MakeLogFile({}, false);
    UpgradeLogFileColumns();
    const QStringList cols = Columns("LogFile");
    for (const QString& s : AllSwitches()) {
        SCOPED_TRACE(s.toStdString());
        EXPECT_TRUE(cols.contains(s));
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM LogFile").arg(s)), "-1");
    }
    for (const db::FieldDef& f : H().GetTableDef("LogFile").fields) {
        if (AllSwitches().contains(f.name)) {
            EXPECT_EQ(f.size, 2) << f.name.toStdString();
            EXPECT_EQ(f.defaultValue, "'-1'") << f.name.toStdString();
        }
    }
    EXPECT_EQ(Count("LogFile"), 1);
    EXPECT_EQ(Text("SELECT ComputerName FROM LogFile"), "SINGLE");
    EXPECT_EQ(Text("SELECT CheckAddress FROM LogFile"), "0");
    // The address update is counted as done: nothing opens.
    RunZipCodeUpdateOnce();
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(Upkeep, AnExistingRowReadsNewSwitchesAsEmptyExceptThoseSetOn)
{
    // Every switch but UpdateZipCode present: only that one is added, empty in the row.
    QStringList have = AllSwitches();
    have.removeAll("UpdateZipCode");
    MakeLogFile(have, true);
    UpgradeLogFileColumns();
    EXPECT_EQ(Count("LogFile"), 1);
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "");
    EXPECT_EQ(Text("SELECT CheckAddress FROM LogFile"), "0");
    EXPECT_EQ(Text("SELECT Tutorials FROM LogFile"), "0"); // untouched
    // The one-time address update runs at this start and records itself done.
    dialogs.ExpectModal("frmProgress");
    RunZipCodeUpdateOnce();
    dialogs.VerifyAndClear();
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "-1");
}

TEST_F(Upkeep, ALogFileLackingOnlyEfilePromoteShowsBothEfileNoticesAgain)
{
    QStringList have = AllSwitches();
    have.removeAll("EfilePromote");
    MakeLogFile(have, true);
    UpgradeLogFileColumns();
    EXPECT_EQ(ReadLogFileSwitch("EfilePromote"), "-1");
    EXPECT_EQ(ReadLogFileSwitch("EfileMsg"), "-1");
    EXPECT_EQ(ReadLogFileSwitch("TestPrint"), "0");
    EXPECT_EQ(Text("SELECT CheckAddress FROM LogFile"), "-1");
}

TEST_F(Upkeep, ALogFileWithItsSwitchesButNoRowGetsOne)
{
    MakeLogFile(AllSwitches(), false);
    EXPECT_EQ(ReadLogFileSwitch("Tutorials"), "") << "a missing row reads as not -1";
    UpgradeLogFileColumns();
    EXPECT_EQ(Count("LogFile"), 1);
    EXPECT_EQ(ReadLogFileSwitch("Tutorials"), "-1");
    EXPECT_EQ(ReadLogFileSwitch("UpdateZipCode"), "-1");
}

TEST_F(Upkeep, SwitchReadersNeverRaise)
{
    Sql("DROP TABLE LogFile");
    EXPECT_EQ(ReadLogFileSwitch("Tutorials"), "");
    UpgradeLogFileColumns(); // no table: nothing to do, nothing reported
    ShowTutorialIfEnabled();
    ShowTestPrintHowTo();
    ShowEfilePromoteIfEnabled();
    EXPECT_EQ(ReadLogFileSwitch("NoSuchColumn"), "");
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(Upkeep, OldDeadlineTextsAreRewritten)
{
    Sql("DELETE FROM ACA_Deadlines");
    Sql("INSERT INTO ACA_Deadlines (FormType, Due_Date) VALUES ('1095-B', 'February 29'), ('1095-C', 'January 31'), "
        "('1094-B', 'February 29  (Paper filing)'), ('1094-C', 'March 31  (Electronic filing)'), "
        "('1094-X', 'February 29 (Paper filing)')");
    UpdateDeadlineTexts();
    EXPECT_EQ(Text("SELECT Due_Date FROM ACA_Deadlines WHERE FormType = '1095-B'"), "March 31");
    EXPECT_EQ(Text("SELECT Due_Date FROM ACA_Deadlines WHERE FormType = '1095-C'"), "March 31");
    EXPECT_EQ(Text("SELECT Due_Date FROM ACA_Deadlines WHERE FormType = '1094-B'"), "May 31  (Paper filing)");
    EXPECT_EQ(Text("SELECT Due_Date FROM ACA_Deadlines WHERE FormType = '1094-C'"), "June 30  (Electronic filing)");
    // One blank before the parenthesis is another text.
    EXPECT_EQ(Text("SELECT Due_Date FROM ACA_Deadlines WHERE FormType = '1094-X'"), "February 29 (Paper filing)");
}

} // namespace
