// The commit of an import: staged rows become employees, finished forms with their continuation
// pages and the e-file status row, numbered after what the company holds, all or nothing.
#include "ImportFixture.h"
#include "import/ImportCommit.h"
#include "import/modAppend1095C.h"
#include "platform/ui/Ui.h"
#include "data/ValueRules.h"
#include "support/RunApart.h"
#include "support/ValueCases.h"
#include <QStringList>
#include <map>
#include <tuple>
#include <gtest/gtest.h>

using namespace import_commit;
using namespace import_fixture;

namespace {

using Row = std::map<QString, QString>;

class ImportCommit : public ProgramDatabaseTest {
protected:
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        Db().Execute("DELETE FROM COMPANY");
        Db().Execute("DELETE FROM PERSON");
        Insert("COMPANY", {{"COMPANYID", "7"}, {"NAME", "Acme Tools"}, {"COMP_ID", "12-3456789"}, {"ADDRESS1", "1 Main St"},
                           {"ADDRESS2", "Suite 4"}, {"CITY", "Springfield"}, {"STATE", "IL"}, {"ZIP", "62701"},
                           {"TELEPHONE", "(217) 555-0100"}});
        Insert("COMPANY", {{"COMPANYID", "8"}, {"NAME", "Other Co"}, {"COMP_ID", "98-7654321"}});
    }

    // A staged 1095-C row of company 7: the recipient, a line-14 code and covered line 17.
    void Stage1095C(const QString& first, const QString& last, const QString& ssn, Row extra = {})
    {
        Row row{{"COMPFEDID", "7"}, {"R_FNAME", first}, {"R_LNAME", last}, {"R_SSN", ssn}, {"R_ADDR", " 5 Elm St "},
                {"R_CITY", "Peoria"}, {"R_STATE", "il"}, {"R_POSTALCODE", "2134"}, {"CODE_14_ALL", "1e"},
                {"FULL_TIME", "t"}, {"PART3_17A", first + " " + last}, {"PART3_17D", "x"}};
        for (const auto& [c, v] : extra)
            row[c] = v;
        Insert("y151095C", row);
    }

    CommitOutcome Commit1095C(bool append)
    {
        CommitInput in;
        in.form = TaxForm::Form1095C;
        in.companyId = 7;
        in.payerTin = "12-3456789";
        in.payerName = "Acme's Tools";
        in.append = append;
        return Commit(in);
    }

    // Every form of the company beside its continuation page: (PERSID, ID_CLIENT) pairs that match.
    void ExpectPagesPaired(const QString& forms, const QString& pages)
    {
        EXPECT_EQ(Rows("SELECT PERSID, ID_CLIENT FROM " + forms + " WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT"),
                  Rows("SELECT PERSID, ID_CLIENT FROM " + pages + " WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT"));
    }
};

TEST_F(ImportCommit, OverwriteStoresEmployeesFormsAndPagesAndReplacesTheStoredForms)
{
    Insert("PERSON", {{"PERSID", "41"}, {"COMPANYID", "7"}, {"SSN", "999-00-0001"}, {"FNAME", "Old"}, {"LNAME", "Timer"},
                      {"NAMELIST", "999-00-0001   Timer, Old"}});
    Insert("[1095C]", {{"COMPFEDID", "7"}, {"PERSID", "41"}, {"ID_CLIENT", "1"}, {"R_SSN", "999-00-0001"}});
    Insert("[1095C2]", {{"COMPFEDID", "7"}, {"PERSID", "41"}, {"ID_CLIENT", "1"}});
    Insert("[1095C]", {{"COMPFEDID", "8"}, {"PERSID", "41"}, {"ID_CLIENT", "1"}, {"R_SSN", "999-00-0001"}});
    Insert("EfileLog", {{"CompanyID", "7"}, {"TaxForm", "1095C"}, {"PayerName", "stale"}});

    Stage1095C("Ann", "O'Neil", "300-00-0000");
    Stage1095C("Ann", "O'Neil", "300-00-0000", {{"CODE_14_ALL", "1a"}});
    Stage1095C("Bob", "Smith#", "100-00-0000");
    Stage1095C("Cy", "Doe", " $ ");

    const CommitOutcome out = Commit1095C(false);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(out.formsStored, 4);

    // New employees after the highest PERSID, in SSN order; names cleaned, state upper, ZIP padded.
    EXPECT_EQ(Rows("SELECT PERSID, SSN, FNAME, LNAME, STATE, ZIP, ADDRESS1, NAMELIST, COMP_ID FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"),
              "41|999-00-0001|Old|Timer||||999-00-0001   Timer, Old|"
              ";42|100-00-0000|Bob|Smith|IL|02134|5 Elm St|100-00-0000   Smith, Bob|12-3456789"
              ";43|300-00-0000|Ann|O\"Neil|IL|02134|5 Elm St|300-00-0000   O\"Neil, Ann|12-3456789"
              ";44|APPLIED FOR|Cy|Doe|IL|02134|5 Elm St|APPLIED FOR   Doe, Cy|12-3456789");
    // Numbers stay numbers, so that forms and pages find their employee.
    EXPECT_EQ(Rows("SELECT DISTINCT typeof(PERSID) FROM PERSON WHERE COMPANYID = 7") + "#" +
                  Rows("SELECT DISTINCT typeof(PERSID) FROM [1095C] WHERE COMPFEDID = 7"),
              "integer#integer");
    // Overwrite took the stored form of company 7 (both tables), not company 8's.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE PERSID = 41 AND COMPFEDID = 7"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE PERSID = 41 AND COMPFEDID = 7"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 8"), 1);
    // Forms numbered per employee from 1, finished, codes upper case, filer part from the company.
    EXPECT_EQ(Rows("SELECT PERSID, ID_CLIENT, FINISHED, CODE_14_ALL, FULL_TIME, PART3_17D, P_NAME, P_ADDRLN1, FEDERALID, P_PHONE "
                   "FROM [1095C] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT"),
              "42|1|-1|1E|T|X|Acme Tools |1 Main St Suite 4|12-3456789|(217) 555-0100"
              ";43|1|-1|1E|T|X|Acme Tools |1 Main St Suite 4|12-3456789|(217) 555-0100"
              ";43|2|-1|1A|T|X|Acme Tools |1 Main St Suite 4|12-3456789|(217) 555-0100"
              ";44|1|-1|1E|T|X|Acme Tools |1 Main St Suite 4|12-3456789|(217) 555-0100");
    ExpectPagesPaired("[1095C]", "[1095C2]");
    EXPECT_EQ(Rows("SELECT PERSID, [1095C] FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"), "41|0;42|-1;43|-1;44|-1");
    EXPECT_EQ(Rows("SELECT PayerName, Pay_Year, FileIndicator, Agency FROM EfileLog WHERE CompanyID = 7 AND TaxForm = '1095C'"),
              "Acme\"s Tools|2015|OO|IRS");
}

// Overwrite replaces the company's forms with the workbook's. A form the e-file sent without
// learning the outcome may be at the service: its record follows the employee to his new form, so
// that the next e-file asks before sending it; a form that does not come back takes its record
// along. Another company's and the other form type's records stay.
TEST_F(ImportCommit, OverwriteGivesAnEmployeesRecordOfSendingToHisNewFormAndDropsTheRest)
{
    for (const auto& [pers, ssn, first, last] : {std::tuple{"5", "300-00-0000", "Ann", "Lee"}, std::tuple{"6", "100-00-0000", "Bob", "Ray"}})
        Insert("PERSON", {{"PERSID", pers}, {"COMPANYID", "7"}, {"SSN", ssn}, {"FNAME", first}, {"LNAME", last},
                          {"NAMELIST", QString(ssn) + "   " + last + ", " + first}});
    for (const auto& [company, pers, client, ssn] : {std::tuple{"7", "5", "2", "300-00-0000"}, std::tuple{"7", "6", "1", "100-00-0000"},
                                                     std::tuple{"8", "5", "1", "300-00-0000"}}) {
        Insert("[1095C]", {{"COMPFEDID", company}, {"PERSID", pers}, {"ID_CLIENT", client}, {"R_SSN", ssn}, {"FINISHED", "-1"}});
        Insert("[1095C2]", {{"COMPFEDID", company}, {"PERSID", pers}, {"ID_CLIENT", client}});
    }
    Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State, SentAt, RecipientTIN, RecipientFirst, "
                 "RecipientLast, FilerTIN, FilerName) VALUES "
                 "('1095C', 7, 5, '2', 'U', '2026-12-14 10:00:00', '300-00-0000', 'Ann', 'Lee', '12-3456789', 'Acme Tools'), "
                 "('1095C', 7, 6, '1', 'S', '2026-12-14 10:00:00', '100-00-0000', 'Bob', 'Ray', '12-3456789', 'Acme Tools'), "
                 "('1095C', 8, 5, '1', 'U', '2026-12-14 10:00:00', '300-00-0000', 'Ann', 'Lee', '98-7654321', 'Other Co'), "
                 "('1095B', 7, 5, '1', 'U', '2026-12-14 10:00:00', NULL, NULL, NULL, NULL, NULL)");
    const QString all = "SELECT FormLink, COMPANYID, PERSID, ID_CLIENT, State, CAST(SentAt AS TEXT), RecipientTIN, FilerTIN FROM EfileSending "
                        "ORDER BY FormLink, COMPANYID, PERSID, ID_CLIENT";

    Stage1095C("Ann", "Lee", "300-00-0000");
    // Refused at its last step, the import leaves every record as it was.
    const QString before = Rows(all);
    Db().Execute("CREATE TRIGGER refuse_log BEFORE INSERT ON EfileLog BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_FALSE(Commit1095C(false).ok);
    EXPECT_EQ(Rows(all), before);
    Db().Execute("DROP TRIGGER refuse_log");

    const CommitOutcome out = Commit1095C(false);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(Rows("SELECT PERSID, ID_CLIENT FROM [1095C] WHERE COMPFEDID = 7"), "5|1");
    // Ann Lee's new form (number 1 now) carries the record as it was; Bob Ray's form is gone, and so is its record.
    EXPECT_EQ(Rows(all), "1095B|7|5|1|U|2026-12-14 10:00:00||"
                         ";1095C|7|5|1|U|2026-12-14 10:00:00|300-00-0000|12-3456789"
                         ";1095C|8|5|1|U|2026-12-14 10:00:00|300-00-0000|98-7654321");
}

TEST_F(ImportCommit, AddTwiceNumbersAfterTheFirstAndKeepsEachEmployeeOnce)
{
    for (int round = 0; round < 2; ++round) {
        Db().Execute("DELETE FROM y151095C");
        Stage1095C("Ann", "Lee", "300-10-1000");
        Stage1095C("Bob", "Ray", "100-10-1000");
        const CommitOutcome out = Commit1095C(true);
        ASSERT_TRUE(out.ok) << out.message.toStdString();
    }
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"), "1|100-10-1000;2|300-10-1000");
    EXPECT_EQ(Rows("SELECT PERSID, ID_CLIENT FROM [1095C] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT"), "1|1;1|2;2|1;2|2");
    ExpectPagesPaired("[1095C]", "[1095C2]");
    // The second import's recipients are the stored employees of their SSNs: none was added again.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PayeeCntErr WHERE Comp_ID = '7'"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE PERSID > 2"), 0);
    EXPECT_EQ(Rows("SELECT TaxForm FROM EfileLog WHERE CompanyID = 7"), "1095C");
}

TEST_F(ImportCommit, AddKeepsStoredFormsWithTheirPagesAndNeverReusesANumber)
{
    // A stored employee whose continuation pages run ahead of the forms (a page 3 without its form).
    Insert("PERSON", {{"PERSID", "5"}, {"COMPANYID", "7"}, {"SSN", "300-00-0000"}, {"FNAME", "Ann"}, {"LNAME", "Lee"},
                      {"NAMELIST", "300-00-0000   Lee, Ann"}, {"ADDRESS1", "old street"}});
    for (const char* id : {"1", "2"})
        Insert("[1095C]", {{"COMPFEDID", "7"}, {"PERSID", "5"}, {"ID_CLIENT", id}, {"R_SSN", "300-00-0000"}, {"R_FNAME", "Ann"},
                           {"R_LNAME", "Lee"}});
    for (const char* id : {"1", "2", "3"})
        Insert("[1095C2]", {{"COMPFEDID", "7"}, {"PERSID", "5"}, {"ID_CLIENT", id}});
    Stage1095C("Ann", "Lee", "300-00-0000");

    const CommitOutcome out = Commit1095C(true);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(Rows("SELECT PERSID, ADDRESS1 FROM PERSON WHERE COMPANYID = 7"), "5|5 Elm St");
    EXPECT_EQ(Rows("SELECT ID_CLIENT FROM [1095C] WHERE COMPFEDID = 7 ORDER BY CAST(ID_CLIENT AS INTEGER)"), "1;2;4");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C2] WHERE COMPFEDID = 7 AND ID_CLIENT = '4'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE ID_CLIENT = '0'"), 0);
    // The stored forms take the filer part the new one was written with (a missing NAME2 as empty).
    EXPECT_EQ(Rows("SELECT ID_CLIENT, P_NAME, P_NAME2, P_ADDRLN1, FEDERALID FROM [1095C] WHERE COMPFEDID = 7 ORDER BY rowid"),
              "1|Acme Tools ||1 Main St Suite 4|12-3456789;2|Acme Tools ||1 Main St Suite 4|12-3456789;"
              "4|Acme Tools ||1 Main St Suite 4|12-3456789");
}

// A stored employee's switch follows his forms by their key: one whose SSN is empty, or whose form
// holds the SSN in another text, keeps it when forms are added for others.
TEST_F(ImportCommit, AddKeepsTheSwitchOfAnEmployeeWhoseFormHoldsAnotherSsnText)
{
    for (const auto& [pers, ssn, formSsn] : {std::tuple{"5", "", ""}, std::tuple{"6", "   ", ""}, std::tuple{"7", "300-00-0001", "300 00 0001"}}) {
        Insert("PERSON", {{"PERSID", pers}, {"COMPANYID", "7"}, {"SSN", ssn}, {"FNAME", "Ann"}, {"LNAME", "Lee"}, {"[1095C]", "-1"}});
        Insert("[1095C]", {{"COMPFEDID", "7"}, {"PERSID", pers}, {"ID_CLIENT", "1"}, {"R_SSN", formSsn}, {"FINISHED", "-1"}});
    }
    Stage1095C("Bob", "Ray", "300-00-0002");
    const CommitOutcome out = Commit1095C(true);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(Rows("SELECT PERSID, [1095C] FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID"), "5|-1;6|-1;7|-1;8|-1");
}

TEST_F(ImportCommit, DuplicateRunsMoveTheAnchorWheneverSsnOrNameListChanges)
{
    // Same SSN and names, two middle initials (two name lists), each staged with two cities:
    // four employee rows N1, N1, N2, N2, of which the second and the fourth are repeats.
    Stage1095C("Ann", "Lee", "300-00-0000", {{"R_MNAME", "A"}, {"R_CITY", "Peoria"}});
    Stage1095C("Ann", "Lee", "300-00-0000", {{"R_MNAME", "A"}, {"R_CITY", "Joliet"}});
    Stage1095C("Ann", "Lee", "300-00-0000", {{"R_MNAME", "B"}, {"R_CITY", "Peoria"}});
    Stage1095C("Ann", "Lee", "300-00-0000", {{"R_MNAME", "B"}, {"R_CITY", "Joliet"}});
    const CommitOutcome out = Commit1095C(false);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(Rows("SELECT NAMELIST FROM PERSON WHERE COMPANYID = 7 ORDER BY NAMELIST"),
              "300-00-0000   Lee, Ann A;300-00-0000   Lee, Ann B");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7 AND PERSID IN (SELECT PERSID FROM PERSON WHERE COMPANYID = 7)"), 4);
    ExpectPagesPaired("[1095C]", "[1095C2]");
}

TEST_F(ImportCommit, AppliedForEmployeesTakeOnlyTheirOwnStreet)
{
    for (const auto& [id, first] : std::vector<std::pair<QString, QString>>{{"1", "Ann"}, {"2", "Bob"}})
        Insert("PERSON", {{"PERSID", id}, {"COMPANYID", "7"}, {"SSN", "APPLIED FOR"}, {"FNAME", first}, {"LNAME", "Lee"},
                          {"NAMELIST", "APPLIED FOR   Lee, " + first}, {"ADDRESS1", first + "'s street"}});
    Stage1095C("Bob", "Lee", "", {{"R_ADDR", "9 New Rd"}});
    const CommitOutcome out = Commit1095C(true);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(Rows("SELECT FNAME, ADDRESS1 FROM PERSON WHERE COMPANYID = 7 ORDER BY FNAME"), "Ann|Ann's street;Bob|9 New Rd");
    EXPECT_EQ(Rows("SELECT PERSID FROM [1095C] WHERE COMPFEDID = 7"), "2");
}

// An employee whose stored country code is writing-direction marks alone (pasted from a page of
// mixed writing direction) is an employee in the United States: the import's address copy gives
// the employee the form's address. Each mark runs in a process of its own, so that a mark that
// ends the program fails alone.
TEST_F(ImportCommit, AnEmployeeWithACountryCodeOfDirectionMarksAloneTakesTheFormsAddress)
{
    for (const QChar mark : value_cases::DirectionMarks()) {
        const QString code(mark);
        testing_support::ExpectRowEndsNormally("U+" + QString::number(mark.unicode(), 16).toUpper().toStdString(), [&] {
            Db().Execute("UPDATE COMPANY SET COUNTRYCODE = ?, COUNTRYNAME = '' WHERE COMPANYID = 7", {code});
            Insert("PERSON", {{"PERSID", "1"}, {"COMPANYID", "7"}, {"SSN", "234-56-7890"}, {"FNAME", "Ann"}, {"LNAME", "Lee"},
                              {"NAMELIST", "234-56-7890   Lee, Ann"}, {"ADDRESS1", "Old St"}, {"COUNTRYCODE", code + code},
                              {"COUNTRYNAME", ""}});
            Stage1095C("Ann", "Lee", "234-56-7890");
            const CommitOutcome out = Commit1095C(true);
            ASSERT_TRUE(out.ok) << out.message.toStdString();
            EXPECT_EQ(Rows("SELECT ADDRESS1, CITY, STATE, ZIP FROM PERSON WHERE COMPANYID = 7"), "5 Elm St|Peoria|IL|02134");
            const QString stored = Rows("SELECT COUNTRYCODE FROM PERSON WHERE COMPANYID = 7");
            EXPECT_EQ(ReadCountry(stored, QString()).code, "US");
            EXPECT_EQ(Rows("SELECT R_STATE || '|' || R_POSTALCODE FROM [1095C] WHERE COMPFEDID = 7"), "IL|02134");
        });
    }
}

TEST_F(ImportCommit, AFailureHalfwayLeavesEveryTableAsItWas)
{
    Insert("PERSON", {{"PERSID", "3"}, {"COMPANYID", "7"}, {"SSN", "999-00-0001"}, {"FNAME", "Old"}, {"LNAME", "Timer"}});
    Insert("[1095C]", {{"COMPFEDID", "7"}, {"PERSID", "3"}, {"ID_CLIENT", "1"}, {"R_SSN", "999-00-0001"}});
    Insert("[1095C2]", {{"COMPFEDID", "7"}, {"PERSID", "3"}, {"ID_CLIENT", "1"}});
    Insert("EfileLog", {{"CompanyID", "7"}, {"TaxForm", "1095C"}, {"PayerName", "Acme Tools"}});
    Stage1095C("Ann", "Lee", "300-00-0000");
    // The last step, the e-file status row, is refused by the engine (after its old row went).
    Db().Execute("CREATE TRIGGER refuse_log BEFORE INSERT ON EfileLog BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const auto snapshot = [] {
        return Rows("SELECT PERSID, SSN, NAMELIST FROM PERSON ORDER BY rowid") + "#" +
               Rows("SELECT PERSID, ID_CLIENT FROM [1095C] ORDER BY rowid") + "#" +
               Rows("SELECT PERSID, ID_CLIENT FROM [1095C2] ORDER BY rowid") + "#" + Rows("SELECT R_SSN, R_STATE FROM y151095C") +
               "#" + Rows("SELECT CompanyID, TaxForm, PayerName FROM EfileLog ORDER BY rowid");
    };
    const QString before = snapshot();

    const CommitOutcome out = Commit1095C(false);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.message.contains("Create EFileLog Record")) << out.message.toStdString();
    EXPECT_TRUE(out.message.contains("Nothing of this import was stored")) << out.message.toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportCommit, NothingStagedDeletesNothing)
{
    Insert("[1095C]", {{"COMPFEDID", "7"}, {"PERSID", "3"}, {"ID_CLIENT", "1"}});
    const CommitOutcome out = Commit1095C(false);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7"), 1);
}

TEST_F(ImportCommit, Form1095BTakesItsIssuerFromTheStagedRowAndMarksAppliedForEmployees)
{
    Row row{{"COMPFEDID", "7"}, {"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", ""}, {"R_DOB", "01/02/1980"},
            {"POLICY_ORIGIN", "b"}, {"EMPLOYERNAME", "Acme"}, {"EMPLOYER_ADDR", "1 Main"}, {"P_NAME", "Insurer"},
            {"P_ADDR", "2 Side"}, {"FEDERALID", "11-2223333"}, {"PART4_23A", "Ann Lee"}, {"PART4_23_JAN", "x"}};
    Insert("y151095B", row);
    CommitInput in;
    in.form = TaxForm::Form1095B;
    in.companyId = 7;
    in.payerName = "Acme";
    const CommitOutcome out = Commit(in);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(Rows("SELECT SSN, CHKSSN, [1095B], [1095C] FROM PERSON WHERE COMPANYID = 7"), "APPLIED FOR|0|-1|0");
    EXPECT_EQ(Rows("SELECT R_SSN, R_DOB, POLICY_ORIGIN, EMPLOYER_ADDRESS, P_ADDRLN1, FEDERALID, PART4_23_JAN, ID_CLIENT, FINISHED "
                   "FROM [1095B] WHERE COMPFEDID = 7"),
              "APPLIED FOR|01/02/1980|B|1 Main|2 Side|11-2223333|X|1|-1");
    ExpectPagesPaired("[1095B]", "[1095B2]");
    EXPECT_EQ(Rows("SELECT TaxForm FROM EfileLog WHERE CompanyID = 7"), "1095B");
}

TEST_F(ImportCommit, NextNumbersCountWithinTheCompanyAndTheEmployee)
{
    EXPECT_EQ(GetNextPersID(7), "1");
    Insert("PERSON", {{"PERSID", "41"}, {"COMPANYID", "7"}});
    Insert("PERSON", {{"PERSID", "900"}, {"COMPANYID", "8"}});
    EXPECT_EQ(GetNextPersID(7), "42");
    for (const char* id : {"1", "2", "10", "0"})
        Insert("[1095B]", {{"COMPFEDID", "7"}, {"PERSID", "41"}, {"ID_CLIENT", id}});
    Insert("[1095B]", {{"COMPFEDID", "8"}, {"PERSID", "41"}, {"ID_CLIENT", "77"}});
    Insert("[1095B2]", {{"COMPFEDID", "7"}, {"PERSID", "41"}, {"ID_CLIENT", "0"}});
    EXPECT_EQ(GetNextClientID(TaxForm::Form1095B, 7, 41), "11");
    EXPECT_EQ(GetNextClientID2(TaxForm::Form1095B, 7, 41), "1");
    EXPECT_EQ(GetNextClientID(TaxForm::Form1095C, 7, 41), "1");
}

TEST(ImportNameList, FollowsTheTinLengthAndTheNameParts)
{
    const struct {
        const char *ssn, *first, *middle, *last, *name2, *list;
    } cases[] = {
        {"123-45-6789", "John", "Q", "Doe", "", "123-45-6789   Doe, John Q"},
        {"123-45-6789", "", "", "Doe", "", "123-45-6789   Doe"},
        {"123-45-6789", "John", "Q", "", "", "123-45-6789   John Q"},
        {"123-45-6789", "", "", "", "Acme", "123-45-6789   Acme"},
        {"APPLIED FOR", "Jane", "A", "Doe", "", "APPLIED FOR   Doe, Jane A"},
        {"12-3456789", "", "", "", "Acme Co", "12-3456789    Acme Co"},
        {"12-3456789", "John", "Q", "Doe", "", "12-3456789    Doe, John Q"},
        {"12-3456789", "John", "Q", "Doe", " ", "12-3456789"},
        {"123456789", "John", "Q", "Doe", "", ""},
        {"123-45-6789", "Ann", "", "O'Neil", "", "123-45-6789   O\"Neil, Ann"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildNameList(c.ssn, c.first, c.middle, c.last, c.name2), QString::fromUtf8(c.list)) << c.ssn << " " << c.last;
}

// The import screen's way in: its boxes give the company and the mode, the panel shows the stages.
class frmCommitBoxes : public ui::Form, public ImportHandOver {
public:
    frmCommitBoxes() : ui::Form("frmCommitBoxes")
    {
        txtCompID = new ui::TextBox(this, "txtCompID");
        txtPayerTIN = new ui::TextBox(this, "txtPayerTIN");
        txtPayerName1 = new ui::TextBox(this, "txtPayerName1");
        txtTIN = new ui::TextBox(this, "txtTIN");
        chkAppend = new ui::CheckBox(this, "chkAppend");
        SSPanel = new ui::Panel(this, "SSPanel");
    }
};

TEST_F(ImportCommit, TheScreenBoxesDriveTheCommit)
{
    auto* f = ui::Forms::Get<frmCommitBoxes>();
    f->txtCompID->SetText("7");
    f->txtPayerTIN->SetText("12-3456789");
    f->txtPayerName1->SetText("Acme Tools");
    Stage1095C("Ann", "Lee", "300-00-0000");
    const ImportStepResult out = SaveStaging1095C(*f);
    ASSERT_TRUE(out.ok) << out.message.toStdString();
    EXPECT_EQ(f->txtTIN->Text(), "1");
    EXPECT_EQ(f->SSPanel->Caption(), " Counting tax transactions...");
    EXPECT_EQ(Rows("SELECT COMP_ID FROM PERSON WHERE COMPANYID = 7"), "12-3456789");

    f->txtCompID->SetText("0 OR 1=1");
    EXPECT_FALSE(SaveStaging1095C(*f).ok);
    f->Unload();
}

} // namespace
