// The import checks against staged rows: what each lists in the import error list (form type and
// message per staged row) and which staged cells it rewrites.
#include "CleanUpFixture.h"
#include "import/ErrorList.h"
#include "import/modCheck1095B.h"
#include "import/modCheck1095C.h"

using namespace cleanup_test;

namespace {

// Runs the coverage, code and amount checks of both forms, and the ErrorList they report to, over
// rows staged in the test database. Each test stages its rows, calls Begin on a list, then runs a
// check or records findings by hand, and reads back the listed messages and the staged cells. A
// staged row is found again by the row id kept from staging, its messages by its SSN, so the check
// tests give each row an SSN of its own. The ErrorList tests share SSNs on purpose, to show which
// rows one finding takes.
class ImportChecksTest : public CleanUpTest {
protected:
    // Each list is bound to a company, the form type its rows must carry, and the staging table
    // the tests fill. A check reports only through the list it is handed, so list and staging
    // table have to match.
    ErrorList c{kCompany, "1095-C", "y151095C"};
    ErrorList b{kCompany, "1095-B", "y151095B"};
    import_staging::ImportStatus status;

    // The messages listed for one SSN, sorted.
    QStringList NotesOf(const QString& ssn)
    {
        QStringList notes;
        for (const ListRow& r : List(QStringLiteral("SSN = '") + ssn + QStringLiteral("'")))
            notes << r.notes;
        // Sorting frees the tests from the order in which a check finds things. The expected
        // messages must therefore be sorted too: "The Code 14 is invalid" stands before "The MONTH
        // START is invalid".
        notes.sort();
        return notes;
    }
};

// One covered line as (name, SSN, DOB, all 12 months, months) and what the list then says of it.
struct LineCase {
    const char* name;
    const char* ssn;
    const char* dob;
    const char* all;
    // Endings of staged column names, so they must be spelled as the columns are: "SEPT" becomes
    // PART3_17_SEPT on one form and PART4_23_SEPT on the other.
    QStringList months;   // the marked months' parts
    QStringList notes;    // with "%1" for the line
};

// A name needs an SSN or a birth date beside it, not both; with neither, the SSN is reported. The
// date cases mark the limits: 1/2/1990 fails for its missing zeros, 12/31/2015 passes and
// 01/01/2016 does not. The long name has 41 characters, one more than allowed.
const LineCase kLineCases[] = {
    {"", "", "", "", {}, {}},
    {"", "", "", "X", {"MAR"}, {}},                                   // nobody on the line: months not judged
    {"Ann", "", "05/17/1990", "X", {}, {}},
    {"Ann", "234-56-7890", "", "", {"JAN", "JUNE"}, {}},
    {"Ann", "", "", "", {},
     {"Line %1 Covered SSN is invalid", "Line %1 has neither all 12 months nor any individual month selected"}},
    {"", "234-56-7890", "", "", {}, {"Line %1 Covered Name is invalid", "Line %1 has neither all 12 months nor any individual month selected"}},
    {"", "234-56-7890", "", "X", {}, {"Line %1 Covered Name is invalid"}},
    {"Ann", "234567890", "", "X", {}, {"Line %1 Covered SSN is invalid"}},
    {"Ann", "", "1/2/1990", "X", {}, {"Line %1 Covered DOB is invalid"}},
    {"Ann", "", "01/01/2016", "X", {}, {"Line %1 Covered DOB is invalid"}},
    {"Ann", "", "12/31/2015", "X", {"SEPT"},
     {"Line %1 cannot have both all 12 months and individuals months selected"}},
    // More than the printed column shows whole: listed, as the screens refuse it.
    {"Annabelle Maximiliana Featherstonehaughss", "234-56-7890", "", "X", {},
     {"Line %1 Covered Name is longer than 40 characters"}},
};

TEST_F(ImportChecksTest, CoveredLineOfEitherFormListsEachFindingWithItsLine)
{
    struct Form {
        QString table, prefix, fileType;
        int line;
        ErrorList* list;
        ImportStepResult (*check)(ErrorList&);
    };
    const Form forms[] = {
        {"y151095C", "PART3_17", "1095-C", 17, &c, &CheckCoveredLine17},
        {"y151095B", "PART4_23", "1095-B", 23, &b, &CheckCoveredLine23},
    };
    for (const Form& form : forms) {
        int n = 0;
        for (const LineCase& lc : kLineCases) {
            Cells cells = {{"R_SSN", QStringLiteral("3%1-00-%2").arg(form.line).arg(++n, 4, 10, QLatin1Char('0'))},
                           {"R_LNAME", QString::number(n)},
                           {form.prefix + "A", lc.name},
                           {form.prefix + "B", lc.ssn},
                           {form.prefix + "C", lc.dob},
                           {form.prefix + "D", lc.all}};
            for (const QString& m : lc.months)
                cells[form.prefix + "_" + m] = "X";
            Stage(form.table, cells);
        }
        ASSERT_TRUE(form.list->Begin().ok);
        const ImportStepResult r = form.check(*form.list);
        ASSERT_TRUE(r.ok) << r.message.toStdString();

        // Counting starts again so that the second loop rebuilds the same SSNs in the same order
        // as the staging loop.
        n = 0;
        for (const LineCase& lc : kLineCases) {
            const QString ssn = QStringLiteral("3%1-00-%2").arg(form.line).arg(++n, 4, 10, QLatin1Char('0'));
            QStringList expected;
            for (const QString& note : lc.notes)
                expected << note.arg(form.line);
            // Sorted after the line number is filled in, to match the order NotesOf returns.
            expected.sort();
            EXPECT_EQ(NotesOf(ssn), expected) << form.fileType.toStdString() << " case " << n;
            for (const ListRow& row : List(QStringLiteral("SSN = '") + ssn + QStringLiteral("'"))) {
                EXPECT_EQ(row.fileType, form.fileType);
                EXPECT_EQ(row.lastName, QString::number(n));
            }
        }
        // The check changes no staged cell and deletes no row.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM " + form.table), n);
    }
}

TEST_F(ImportChecksTest, CodesEmptyTheInvalidCellAndListTheirMessage)
{
    // Lower case is accepted and left as typed; the check does not rewrite it to "1A".
    const long long lower = Stage("y151095C", {{"R_SSN", "301-00-0001"}, {"MONTH_START", "07"}, {"CODE_14_ALL", "1a"}});
    // "13" lies past the last month, and "1 " is a code missing its second character.
    const long long spaced = Stage("y151095C", {{"R_SSN", "301-00-0002"}, {"MONTH_START", "13"}, {"CODE_14_ALL", "1 "},
                                                {"CODE_14_MAR", "1B"}});
    // Each code is of the other box's series: a 2 code in box 14 and a 1 code in box 16. The
    // message names the month of the cell.
    const long long wrongLine = Stage("y151095C", {{"R_SSN", "301-00-0003"}, {"CODE_14_JUNE", "2A"}, {"CODE_16_SEPT", "1A"}});
    // The December cell holds two blanks. It draws no invalid-code message, but beside the all-12
    // code 2C it still leads to the either-or finding.
    const long long both = Stage("y151095C", {{"R_SSN", "301-00-0004"}, {"CODE_16_ALL", "2C"}, {"CODE_16_DEC", "  "}});
    const long long negative = Stage("y151095C", {{"R_SSN", "301-00-0005"}, {"MONTH_START", "-3"}});
    ASSERT_TRUE(c.Begin().ok);

    const ImportStepResult r = CheckCodes1095C(c, status);
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    EXPECT_EQ(Cell("y151095C", lower, "CODE_14_ALL"), "1a");
    EXPECT_EQ(Cell("y151095C", lower, "MONTH_START"), "07");
    EXPECT_EQ(NotesOf("301-00-0001"), QStringList());
    // The emptied all-12 code leaves the March code alone: no either-or finding.
    EXPECT_EQ(Cell("y151095C", spaced, "CODE_14_ALL"), "");
    EXPECT_EQ(Cell("y151095C", spaced, "MONTH_START"), "");
    EXPECT_EQ(Cell("y151095C", spaced, "CODE_14_MAR"), "1B");
    EXPECT_EQ(NotesOf("301-00-0002"), QStringList({"The Code 14 is invalid", "The MONTH START is invalid"}));
    EXPECT_EQ(Cell("y151095C", wrongLine, "CODE_14_JUNE"), "");
    EXPECT_EQ(Cell("y151095C", wrongLine, "CODE_16_SEPT"), "");
    EXPECT_EQ(NotesOf("301-00-0003"), QStringList({"The Code 14 June is invalid", "The Code 16 September is invalid"}));
    EXPECT_EQ(Cell("y151095C", both, "CODE_16_ALL"), "2C");
    EXPECT_EQ(NotesOf("301-00-0004"),
              QStringList({"Box 16 code is required in either All 12 months or in individual month"}));
    EXPECT_EQ(Cell("y151095C", negative, "MONTH_START"), "");
    EXPECT_EQ(NotesOf("301-00-0005"), QStringList({"The MONTH START is invalid"}));
    for (const ListRow& row : List())
        EXPECT_EQ(row.fileType, "1095-C");
}

TEST_F(ImportChecksTest, AmountsKeptOrEmptiedAndFindingsWrittenIntoTheCell)
{
    struct Case {
        Cells cells;
        const char* column;
        const char* amount;   // the cell afterwards
        QStringList notes;
    };
    // With 1B or 1E the amount is needed; with 1A it is emptied without a finding. An amount of
    // .00 counts as given, and "1d" is read like "1D". A missing amount leaves a marker such as
    // "AmtAug" in the cell. Where the all-12 code stands beside monthly codes, each such month is
    // listed, and April's 5.00 gives way to "AprDup". October has an amount but no code of its
    // own, so its amount is just emptied.
    const Case cases[] = {
        {{{"CODE_14_ALL", "1B"}, {"AMT_15_ALL", "95.00"}}, "AMT_15_ALL", "95.00", {}},
        {{{"CODE_14_ALL", "1A"}, {"AMT_15_ALL", "95.00"}}, "AMT_15_ALL", "", {}},
        {{{"CODE_14_ALL", "1E"}}, "AMT_15_ALL", "AmtAll", {"Amount in Part II, Box 15 for All 12 Month is required"}},
        {{{"CODE_14_FEB", "1d"}, {"AMT_15_FEB", ".00"}}, "AMT_15_FEB", ".00", {}},
        {{{"CODE_14_AUG", "1C"}}, "AMT_15_AUG", "AmtAug", {"Amount in Part II, Box 15 for August is required"}},
        {{{"CODE_14_ALL", "1A"}, {"CODE_14_MAR", "1A"}, {"CODE_14_APR", "1B"}, {"AMT_15_APR", "5.00"}},
         "AMT_15_APR",
         "AprDup",
         {"Box 14 and 15 for April should be blank", "Box 14 and 15 for March should be blank"}},
        {{{"CODE_14_ALL", "1A"}, {"AMT_15_OCT", "5.00"}}, "AMT_15_OCT", "", {}},
    };
    // Row ids in the order of the cases: rows[i] belongs to cases[i], whose SSN ends in i + 1
    // because n is raised before use.
    std::vector<long long> rows;
    int n = 0;
    for (const Case& k : cases) {
        Cells cells = k.cells;
        cells["R_SSN"] = QStringLiteral("302-00-%1").arg(++n, 4, 10, QLatin1Char('0'));
        rows.push_back(Stage("y151095C", cells));
    }
    ASSERT_TRUE(c.Begin().ok);

    const ImportStepResult r = CheckBox15Amounts(c);
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(Cell("y151095C", rows[i], cases[i].column), QString::fromLatin1(cases[i].amount)) << "case " << i + 1;
        EXPECT_EQ(NotesOf(QStringLiteral("302-00-%1").arg(int(i) + 1, 4, 10, QLatin1Char('0'))), cases[i].notes)
            << "case " << i + 1;
    }
}

TEST_F(ImportChecksTest, CoverageBoxAgainstCoveredCells)
{
    Stage("y151095C", {{"R_SSN", "303-00-0001"}, {"PART3_COVERAGE", "X"}});
    Stage("y151095C", {{"R_SSN", "303-00-0002"}, {"PART3_19A", "Bob"}});
    Stage("y151095C", {{"R_SSN", "303-00-0003"}, {"PART3_COVERAGE", "X"}, {"PART3_22B", "234-56-7890"}});
    Stage("y151095C", {{"R_SSN", "303-00-0004"}, {"PART3_COVERAGE", "X"}, {"PART3_18_MAY", "X"}});
    Stage("y151095C", {{"R_SSN", "303-00-0005"}});
    ASSERT_TRUE(c.Begin().ok);

    ASSERT_TRUE(CheckCoverage1095C(c).ok);

    EXPECT_EQ(NotesOf("303-00-0001"), QStringList({"At least one covered individual required in Part III"}));
    EXPECT_EQ(NotesOf("303-00-0002"),
              QStringList({"Part III lists covered individuals but the self-insured box is not marked"}))
        << "a reason, not the finding's code";
    EXPECT_EQ(NotesOf("303-00-0003"), QStringList());
    EXPECT_EQ(NotesOf("303-00-0004"), QStringList({"At least one covered individual required in Part III"}));
    EXPECT_EQ(NotesOf("303-00-0005"), QStringList());
}

// The list's protocol: one finding takes every staged row of its SSN; a row without an SSN only
// itself; rejection and the count take this run's findings only.
TEST_F(ImportChecksTest, ErrorListRejectsBySsnOrByRowAndCountsItsOwnRun)
{
    const long long twinA = Stage("y151095B", {{"R_SSN", "304-10-0001"}, {"R_LNAME", "A"}});
    const long long twinB = Stage("y151095B", {{"R_SSN", "304-10-0001"}, {"R_LNAME", "B"}});
    // Two rows with an empty SSN, of which only the first gets a finding. The second must survive,
    // since an empty SSN does not make them the same person.
    const long long noSsn1 = Stage("y151095B", {{"R_SSN", ""}, {"R_DOB", "01/01/1980"}, {"R_LNAME", "C"}});
    const long long noSsn2 = Stage("y151095B", {{"R_SSN", ""}, {"R_DOB", "02/02/1980"}, {"R_LNAME", "D"}});
    // Rows from earlier runs. The first has this company and form type and is gone from the final
    // list; the other two differ in form type or company and must stay.
    ListedBefore(kCompany, "304-10-0009", "1095-B", "Incorrect TIN");
    ListedBefore(kCompany, "304-10-0001", "Employees List", "TIN not in proper format");
    ListedBefore(8, "304-10-0001", "1095-B", "Invalid TIN");

    ASSERT_TRUE(b.Begin().ok);
    ASSERT_TRUE(b.StartPass().ok);
    ASSERT_TRUE(b.Record(twinA, "304-10-0001", "X1", "Record").ok);
    ASSERT_TRUE(b.Record(noSsn1, "", "X2", "Record").ok);
    // Recording keeps one entry per finding; the twin with the same SSN is brought in later and is
    // not counted here.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PayeeCntErr"), 2);
    // The function turns a recorded code into the text listed, so "X1" appears as "Message X1".
    ASSERT_TRUE(b.List(ErrorList::Notes::Overwrite, [](const QString& code) { return "Message " + code; }).ok);
    ASSERT_TRUE(b.Reject().ok);

    EXPECT_FALSE(Staged("y151095B", twinA));
    EXPECT_FALSE(Staged("y151095B", twinB));
    EXPECT_FALSE(Staged("y151095B", noSsn1));
    EXPECT_TRUE(Staged("y151095B", noSsn2));
    long long count = 0;
    ASSERT_TRUE(b.Count(count).ok);
    // Both twins and the first row without an SSN make 3, although the whole list holds five rows.
    EXPECT_EQ(count, 3);
    const std::vector<ListRow> expected = {
        {"", "C", "1095-B", "Message X2"},
        {"304-10-0001", "A", "1095-B", "Message X1"},
        {"304-10-0001", "B", "1095-B", "Message X1"},
        {"304-10-0001", "Old", "1095-B", "Invalid TIN"},               // another company's row
        {"304-10-0001", "Old", "Employees List", "TIN not in proper format"},
    };
    EXPECT_EQ(List(), expected);
}

// The employee list's staging table lists and rejects through the same list.
// A finding on a row whose SSN names nobody ("APPLIED FOR" in any case, a number never issued)
// takes that row alone: the other rows of the same text are other people, neither listed nor
// rejected with it. One person's SSN in two layouts is one person's rows.
TEST_F(ImportChecksTest, ErrorListTakesOnlyItsOwnRowWhereTheSsnNamesNobody)
{
    const long long appliedA = Stage("y151095B", {{"R_SSN", "APPLIED FOR"}, {"R_LNAME", "A"}});
    const long long appliedB = Stage("y151095B", {{"R_SSN", "applied for"}, {"R_LNAME", "B"}});
    const long long neverC = Stage("y151095B", {{"R_SSN", "000-00-0000"}, {"R_LNAME", "C"}});
    const long long neverD = Stage("y151095B", {{"R_SSN", "000-00-0000"}, {"R_LNAME", "D"}});
    const long long dashedE = Stage("y151095B", {{"R_SSN", "304-10-0002"}, {"R_LNAME", "E"}});
    // The same nine digits as the row above without dashes. Only the dashed row gets a finding,
    // yet both must be rejected.
    const long long undashedE = Stage("y151095B", {{"R_SSN", "304100002"}, {"R_LNAME", "E"}});
    ASSERT_TRUE(b.Begin().ok);
    ASSERT_TRUE(b.StartPass().ok);
    ASSERT_TRUE(b.Record(appliedA, "APPLIED FOR", "X1", "Record").ok);
    ASSERT_TRUE(b.Record(neverC, "000-00-0000", "X2", "Record").ok);
    ASSERT_TRUE(b.Record(dashedE, "304-10-0002", "X3", "Record").ok);
    ASSERT_TRUE(b.List(ErrorList::Notes::Overwrite, [](const QString& code) { return "Message " + code; }).ok);
    ASSERT_TRUE(b.Reject().ok);
    EXPECT_FALSE(Staged("y151095B", appliedA));
    EXPECT_TRUE(Staged("y151095B", appliedB));
    EXPECT_FALSE(Staged("y151095B", neverC));
    EXPECT_TRUE(Staged("y151095B", neverD));
    EXPECT_FALSE(Staged("y151095B", dashedE));
    EXPECT_FALSE(Staged("y151095B", undashedE));
    long long count = 0;
    ASSERT_TRUE(b.Count(count).ok);
    // Three findings list four rows: one APPLIED FOR row, one 000-00-0000 row, and both layouts of
    // the real SSN.
    EXPECT_EQ(count, 4);
}

TEST_F(ImportChecksTest, ErrorListOverTheEmployeeListStaging)
{
    Db().Execute("INSERT INTO ImportPayees (COMPANYID, EE_SSN, FIRSTNAME, LASTNAME, NAME2, PHONE) "
                 "VALUES (7, '12-345', 'Ann', 'Doe', 'Jr', '555'), (7, '234-56-7890', 'Bob', 'Roe', '', '')");
    // These rows are inserted directly, so the row id that Record needs has to be looked up.
    const long long wrong = Db().Scalar("SELECT rowid FROM ImportPayees WHERE EE_SSN = '12-345'").toLongLong();
    // This staging table names its columns differently, EE_SSN and LASTNAME instead of R_SSN and
    // R_LNAME, so the list is given the employee list's source.
    ErrorList employees(kCompany, "Employees List", "ImportPayees", ErrorList::Source::EmployeeList());
    ASSERT_TRUE(employees.Begin().ok);
    ASSERT_TRUE(employees.StartPass().ok);
    ASSERT_TRUE(employees.Record(wrong, "12-345", "TIN not in proper format", "Record Wrong TIN").ok);
    // Without a translating function the recorded text is itself the message listed.
    ASSERT_TRUE(employees.List(ErrorList::Notes::Overwrite, nullptr).ok);
    ASSERT_TRUE(employees.Reject().ok);

    EXPECT_EQ(List(), std::vector<ListRow>({{"12-345", "Doe", "Employees List", "TIN not in proper format"}}));
    // The second name and phone are carried into the error list as well. In SQL, joining with a
    // NULL gives NULL, so this also fails if either one is missing.
    EXPECT_EQ(Db().Scalar("SELECT EmpName2 || '/' || Phone FROM TempPayeeErr").toString(), "Jr/555");
    // Bob's row had no finding and is the one left.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ImportPayees"), 1);
}

} // namespace
