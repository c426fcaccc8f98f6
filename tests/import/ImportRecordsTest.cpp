// Every record of a file is stored or listed, never lost, and never gives an employee a second
// finished form: records without an SSN, a 1095-B policy holder without SSN and date of birth, the
// holder's date of birth, rows that hold nothing, Add over an employee whose 1095-C or 1095-B is
// finished, one employee twice in one file. Each case runs through "Import Data" on the workbook
// route and on the text route, with Overwrite or Add over a company whose forms are finished, and
// checks the employees, the forms, their continuation pages, the import error list and the three
// counts exactly (records staged = records listed + records imported).
#include "ImportScreenFixture.h"
#include "import/RecipientChecks.h"
#include <optional>

using namespace import_screen_test;

namespace {

// Picks both the file that File() writes and the dialogs a test has to answer.
enum class Route { Workbook, Text };
// The numbers are the answers given to the Overwrite/Add message box: the tests pass int(mode) to
// ExpectMessageBoxEx, so they must not be renumbered.
enum class Mode { Overwrite = 1, Add = 2 };
using Fields = std::map<QString, QString>;

// Ordered by PERSID, so the three employees stored beforehand come first and the ones an import
// adds follow from 4 on. The last two columns are the employee's flags for a 1095-C and a 1095-B,
// -1 when set and 0 when not.
const QString kPerson = QStringLiteral("SELECT PERSID, SSN, FNAME, LNAME, ADDRESS1, [1095C], [1095B] FROM PERSON WHERE COMPANYID = 7 "
                                       "ORDER BY PERSID");
const QString kFormsC = QStringLiteral("SELECT PERSID, ID_CLIENT, R_FNAME, R_LNAME, R_SSN, R_ADDR, CODE_14_ALL, FINISHED FROM [1095C] "
                                       "WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kPagesC = QStringLiteral("SELECT PERSID, ID_CLIENT FROM [1095C2] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kFormsB = QStringLiteral("SELECT PERSID, ID_CLIENT, R_FNAME, R_LNAME, R_SSN, R_DOB, R_ADDR, POLICY_ORIGIN, FINISHED FROM [1095B] "
                                       "WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kPagesB = QStringLiteral("SELECT PERSID, ID_CLIENT FROM [1095B2] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
// Sorted by SSN and name, not by place in the file, so expected texts must be written in that
// order. Rows with an empty SSN come first, and "Cy" comes before "cy" because capitals sort
// before small letters.
const QString kErrors = QStringLiteral("SELECT SSN, FirstName, LastName, Address1, NOTES, FILETYPE FROM TempPayeeErr WHERE CompanyID = 7 "
                                       "ORDER BY SSN, FirstName, LastName, NOTES");
// The stored employees with finished forms (Kim Park, and Lou Ames who has no SSN), every column
// of them and of their forms and pages.
const QString kStoredPeople[] = {
    QStringLiteral("SELECT * FROM PERSON WHERE COMPANYID = 7 AND PERSID IN (2, 3) ORDER BY PERSID"),
    QStringLiteral("SELECT * FROM [1095C] WHERE COMPFEDID = 7 AND PERSID IN (2, 3) ORDER BY rowid"),
    QStringLiteral("SELECT * FROM [1095C2] WHERE COMPFEDID = 7 AND PERSID IN (2, 3) ORDER BY rowid"),
    QStringLiteral("SELECT * FROM [1095B] WHERE COMPFEDID = 7 AND PERSID IN (2, 3) ORDER BY rowid"),
    QStringLiteral("SELECT * FROM [1095B2] WHERE COMPFEDID = 7 AND PERSID IN (2, 3) ORDER BY rowid"),
};

// The notes are compared whole with the NOTES column, so a change to the import's wording has to
// be made here too.
const QString kSameEmployee = QStringLiteral("The same employee is in more than one record of the file");
const QString kSameHolder = QStringLiteral("The same policy holder is in more than one record of the file");
const QString kNoSsn = QStringLiteral("Please enter SSN for this employee.");
const QString kNoSsnOrBirth = QStringLiteral("The policy holder has neither an SSN nor a date of birth");
const QString kBadBirth = QStringLiteral("The policy holder's date of birth is invalid");
const QString kFinishedC = QStringLiteral("Already has a finished 1095-C; import with Overwrite to replace it");
const QString kFinishedB = QStringLiteral("Already has a finished 1095-B; import with Overwrite to replace it");

// Takes f by value, so the shared base records stay unchanged. A key in both maps gets the value
// from change, and a key only in change is added: With(kAddress, {{"R_ADDR", "9 New Rd"}}) keeps
// the city, state and postal code and replaces the street.
Fields With(Fields f, const Fields& change)
{
    for (const auto& [k, v] : change)
        f[k] = v;
    return f;
}

const Fields kAddress = {{"R_ADDR", "1 Oak Rd"}, {"R_CITY", "Springfield"}, {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"}};
// A 1095-C record the screens take, changed by a case.
Fields C(const QString& first, const QString& last, const QString& ssn, const Fields& change = {})
{
    return With(With(kAddress, {{"R_FNAME", first}, {"R_LNAME", last}, {"R_SSN", ssn}, {"CODE_14_ALL", "1A"}}), change);
}
// A 1095-B record the screens take, changed by a case.
Fields B(const QString& first, const QString& last, const QString& ssn, const Fields& change = {})
{
    return With(With(kAddress, {{"R_FNAME", first}, {"R_LNAME", last}, {"R_SSN", ssn}, {"POLICY_ORIGIN", "B"}}), change);
}

// One file and all that must be true after importing it. The expected texts are written in the
// column order of the queries above, columns joined by "|" and rows by ";". They hold for both
// routes, so a case says nothing about the route.
struct RecordCase {
    std::string name;
    // Chooses the column set, the form's name on the screen and the queries that read the result.
    bool formB;
    Mode mode;
    std::vector<Fields> records;   // an empty one is a row that holds nothing
    QString person;                // empty: nothing stored, every stored table as it was
    // Forms and pages are compared only when person is not empty; a case that stores nothing
    // leaves all three empty.
    QString forms;
    QString pages;
    // In the order of kErrors. Being empty or not also decides whether the test expects the error
    // box, so a wrong text here can fail the dialogs as well as the comparison.
    QString errors;
    QString counts;                // staged / listed / imported
};

struct Param {
    RecordCase c;
    Route route;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter in
// its messages, in place of a dump of the struct's bytes.
void PrintTo(const Param& p, std::ostream* os) { *os << p.c.name << (p.route == Route::Text ? " (text)" : " (workbook)"); }

// The fixture's stored employee (Old Timer, a finished 1095-C, PERSID 1) and these.
const char* const kOld = "1|999-00-0001|Old|Timer||-1|0";
// Reads as the columns of kPerson: PERSID 2, the SSN, first and last name, street, then both form
// flags set.
const char* const kKim = "2|401-55-6666|Kim|Park|7 Birch Ln|-1|-1";
const char* const kLou = "3|APPLIED FOR|Lou|Ames|3 Elm Ct|0|-1";
// The empty places are the name, street and code columns, which this stored form leaves blank; the
// final -1 is FINISHED.
const char* const kOldForm = "1|1|||999-00-0001|||-1";
const char* const kKimFormC = "2|1|Kim|Park|401-55-6666|7 Birch Ln|1A|-1";
const char* const kKimFormB = "2|1|Kim|Park|401-55-6666||7 Birch Ln|B|-1";
// In a 1095-B row the date of birth stands between SSN and street. It is filled here because this
// holder has no SSN, and it is empty in the 1095-B row above.
const char* const kLouFormB = "3|1|Lou|Ames|APPLIED FOR|04/05/1970|3 Elm Ct|B|-1";

// Builds the expected texts from the stored rows. Overwrite with at least one storable record
// removes all the company's forms of that kind but keeps the employees, so only their flag
// changes: replacing "|-1|-1" with "|0|-1" in kKim clears the 1095-C flag and leaves the 1095-B
// flag set. Add leaves the stored rows as they are, and new ones follow them.
std::vector<RecordCase> Cases()
{
    // Turns the C strings into QString, which gives the cases replace() and "+" to work with.
    const auto p = [](const char* s) { return QString::fromLatin1(s); };
    // The start of an error row up to the note. The repeated records differ at most in a form
    // value the error list query does not read, so they share it.
    const QString ann = QStringLiteral("301-22-3333|Ann|Lee|1 Oak Rd|");
    std::vector<RecordCase> cases;

    // ---- 1095-C ----
    cases.push_back({"RecordWithoutSsnIsListed", false, Mode::Overwrite, {C("Ann", "Lee", "301-22-3333"), C("Bob", "Ray", "")},
                     p(kOld).replace("|-1|", "|0|") + ";" + p(kKim).replace("|-1|-1", "|0|-1") + ";" + kLou +
                         ";4|301-22-3333|Ann|Lee|1 Oak Rd|-1|0",
                     "4|1|Ann|Lee|301-22-3333|1 Oak Rd|1A|-1", "4|1", "|Bob|Ray|1 Oak Rd|" + kNoSsn + "|1095-C", "2/1/1"});
    // New employees are numbered in SSN order, not file order: 102-33-4444 stands third in the
    // file but gets PERSID 4, and 301-22-3333 gets 5. The empty row in the middle does not end the
    // reading and is not counted as staged, hence 2/0/2 from three rows.
    cases.push_back({"RowThatHoldsNothingIsSkipped", false, Mode::Overwrite,
                     {C("Ann", "Lee", "301-22-3333"), {}, C("Bob", "Ray", "102-33-4444")},
                     p(kOld).replace("|-1|", "|0|") + ";" + p(kKim).replace("|-1|-1", "|0|-1") + ";" + kLou +
                         ";4|102-33-4444|Bob|Ray|1 Oak Rd|-1|0;5|301-22-3333|Ann|Lee|1 Oak Rd|-1|0",
                     "4|1|Bob|Ray|102-33-4444|1 Oak Rd|1A|-1;5|1|Ann|Lee|301-22-3333|1 Oak Rd|1A|-1", "4|1;5|1", "", "2/0/2"});
    // The file writes the SSN as 401556666, yet it matches the stored 401-55-6666. The error row
    // shows the SSN with dashes and the file's new street, while the stored form keeps its old
    // street and code 1A. The other record is still stored, so one refused record does not stop
    // the file.
    cases.push_back({"AddOverAFinished1095CIsListed", false, Mode::Add,
                     {C("Kim", "Park", "401556666", {{"R_ADDR", "9 New Rd"}, {"CODE_14_ALL", "1H"}}), C("Ann", "Lee", "301-22-3333")},
                     p(kOld) + ";" + kKim + ";" + kLou + ";4|301-22-3333|Ann|Lee|1 Oak Rd|-1|0",
                     p(kOldForm) + ";" + kKimFormC + ";4|1|Ann|Lee|301-22-3333|1 Oak Rd|1A|-1", "1|1;2|1;4|1",
                     "401-55-6666|Kim|Park|9 New Rd|" + kFinishedC + "|1095-C", "2/1/1"});
    // With its only record refused, the import must change nothing, so the empty texts send the
    // test to compare every stored table before and after.
    cases.push_back({"AddOnlyOverAFinished1095CStoresNothing", false, Mode::Add, {C("Kim", "Park", "401-55-6666", {{"R_ADDR", "9 New Rd"}})},
                     {}, {}, {}, "401-55-6666|Kim|Park|9 New Rd|" + kFinishedC + "|1095-C", "1/1/0"});
    // One employee twice: the SSN written two ways; "APPLIED FOR" with the same name in another case.
    cases.push_back({"SameEmployeeTwiceInTheFileWithAdd", false, Mode::Add,
                     {C("Ann", "Lee", "301223333"), C("Ann", "Lee", "301-22-3333", {{"CODE_14_ALL", "1H"}}), C("Bob", "Ray", "102-33-4444"),
                      C("Cy", "Doe", "APPLIED FOR"), C("cy", "DOE", "applied for", {{"R_ADDR", "2 Oak Rd"}}), C("Dee", "Fox", "APPLIED FOR")},
                     p(kOld) + ";" + kKim + ";" + kLou + ";4|102-33-4444|Bob|Ray|1 Oak Rd|-1|0;5|APPLIED FOR|Dee|Fox|1 Oak Rd|-1|0",
                     p(kOldForm) + ";" + kKimFormC + ";4|1|Bob|Ray|102-33-4444|1 Oak Rd|1A|-1;5|1|Dee|Fox|APPLIED FOR|1 Oak Rd|1A|-1",
                     "1|1;2|1;4|1;5|1",
                     "|Cy|Doe|1 Oak Rd|" + kSameEmployee + "|1095-C;|cy|DOE|2 Oak Rd|" + kSameEmployee + "|1095-C;" + ann + kSameEmployee +
                         "|1095-C;" + ann + kSameEmployee + "|1095-C",
                     "6/4/2"});
    // Overwrite here must not remove the finished forms already stored: both records are listed,
    // nothing is left to import, and the old data stays. The codes 1A and 1H differ, and neither
    // record is preferred to the other.
    cases.push_back({"SameEmployeeTwiceInTheFileWithOverwrite", false, Mode::Overwrite,
                     {C("Ann", "Lee", "301-22-3333"), C("Ann", "Lee", "301-22-3333", {{"CODE_14_ALL", "1H"}})}, {}, {}, {},
                     ann + kSameEmployee + "|1095-C;" + ann + kSameEmployee + "|1095-C", "2/2/0"});

    // Covered individuals' months say what is wrong: no month at all; a mark other than the tick,
    // which is all that is said of the line (x, Y, 1 and a check mark, in a month or in the
    // all-12-months box); both the all-12-months box and a month.
    const Fields kid = {{"PART3_COVERAGE", "T"}, {"PART3_17A", "Kid Lee"}, {"PART3_17C", "05/17/1990"}};
    // A tick typed as a character instead of the letter T. The text route writes it as UTF-8, so
    // both routes carry the same character.
    const QString checkMark = QString::fromUtf8("\u2713");
    cases.push_back({"CoveredMonthsSayWhatIsWrong", false, Mode::Overwrite,
                     {C("Ann", "Lee", "301-22-3333", kid), C("Bo", "Lee", "302-22-3333", With(kid, {{"PART3_17_JAN", "x"}})),
                      C("Cy", "Lee", "303-22-3333", With(kid, {{"PART3_17_JAN", "Y"}, {"PART3_17_FEB", "T"}})),
                      C("Di", "Lee", "304-22-3333", With(kid, {{"PART3_17D", "1"}})),
                      C("Ed", "Lee", "305-22-3333", With(kid, {{"PART3_17D", checkMark}, {"PART3_17_MAR", "T"}})),
                      C("Flo", "Lee", "306-22-3333", With(kid, {{"PART3_17D", "T"}, {"PART3_17_MAR", "t"}}))},
                     {}, {}, {},
                     "301-22-3333|Ann|Lee|1 Oak Rd|Line 17 has neither all 12 months nor any individual month selected|1095-C;"
                     "302-22-3333|Bo|Lee|1 Oak Rd|The PART3_17_JAN holds a mark other than T|1095-C;"
                     "303-22-3333|Cy|Lee|1 Oak Rd|The PART3_17_JAN holds a mark other than T|1095-C;"
                     "304-22-3333|Di|Lee|1 Oak Rd|The PART3_17D holds a mark other than T|1095-C;"
                     "305-22-3333|Ed|Lee|1 Oak Rd|The PART3_17D holds a mark other than T|1095-C;"
                     "306-22-3333|Flo|Lee|1 Oak Rd|Line 17 cannot have both all 12 months and individuals months selected|1095-C",
                     "6/6/0"});

    // ---- 1095-B ----
    cases.push_back({"HolderWithoutSsnOrBirthDateIsListed", true, Mode::Overwrite, {B("Ann", "Lee", "301-22-3333"), B("Bob", "Ray", "")},
                     p(kOld) + ";" + p(kKim).replace("|-1|-1", "|-1|0") + ";" + p(kLou).replace("|0|-1", "|0|0") +
                         ";4|301-22-3333|Ann|Lee|1 Oak Rd|0|-1",
                     "4|1|Ann|Lee|301-22-3333||1 Oak Rd|B|-1", "4|1", "|Bob|Ray|1 Oak Rd|" + kNoSsnOrBirth + "|1095-B", "2/1/1"});
    // The holder's date of birth by the date reader, the rule of the covered individuals' dates and
    // of the screens: month first with "/" or "-", laid out as mm/dd/yyyy, a real date from 1915 to
    // 2015 ("02031980" and "02.03.1980" are listed); kept beside an SSN, and judged there too.
    cases.push_back({"HolderBirthDates", true, Mode::Overwrite,
                     {B("P1", "Lee", "", {{"R_DOB", "1980-02-03"}}), B("P2", "Lee", "", {{"R_DOB", "2/3/80"}}),
                      B("P3", "Lee", "", {{"R_DOB", "13/45/1980"}}), B("P4", "Lee", "", {{"R_DOB", "01/01/2016"}}),
                      B("P0", "Lee", "", {{"R_DOB", "12/31/1914"}}), B("P5", "Lee", "", {{"R_DOB", "02/03/1980"}}), B("P6", "Lee", "", {{"R_DOB", "2/3/1980"}}),
                      B("P7", "Lee", "", {{"R_DOB", "02031980"}}), B("P8", "Lee", "", {{"R_DOB", "02.03.1980"}}),
                      B("P9", "Lee", "", {{"R_DOB", "12-31-1980"}}), B("Q1", "Lee", "501-22-3333", {{"R_DOB", "13/45/1980"}}),
                      B("Q2", "Lee", "502-22-3333", {{"PART4_23A", "Kid Lee"}, {"PART4_23C", "1980-02-03"}, {"PART4_23D", "T"}})},
                     p(kOld) + ";" + p(kKim).replace("|-1|-1", "|-1|0") + ";" + p(kLou).replace("|0|-1", "|0|0") +
                         ";4|APPLIED FOR|P5|Lee|1 Oak Rd|0|-1;5|APPLIED FOR|P6|Lee|1 Oak Rd|0|-1;6|APPLIED FOR|P9|Lee|1 Oak Rd|0|-1",
                     "4|1|P5|Lee|APPLIED FOR|02/03/1980|1 Oak Rd|B|-1;5|1|P6|Lee|APPLIED FOR|02/03/1980|1 Oak Rd|B|-1;"
                     "6|1|P9|Lee|APPLIED FOR|12/31/1980|1 Oak Rd|B|-1",
                     "4|1;5|1;6|1",
                     "|P0|Lee|1 Oak Rd|" + kBadBirth + "|1095-B;|P1|Lee|1 Oak Rd|" + kBadBirth + "|1095-B;|P2|Lee|1 Oak Rd|" +
                         kBadBirth + "|1095-B;|P3|Lee|1 Oak Rd|" + kBadBirth + "|1095-B;|P4|Lee|1 Oak Rd|" + kBadBirth +
                         "|1095-B;|P7|Lee|1 Oak Rd|" + kBadBirth + "|1095-B;|P8|Lee|1 Oak Rd|" + kBadBirth +
                         "|1095-B;501-22-3333|Q1|Lee|1 Oak Rd|" + kBadBirth +
                         "|1095-B;502-22-3333|Q2|Lee|1 Oak Rd|Line 23 Covered DOB is invalid|1095-B",
                     "12/9/3"});
    // The same covered person in the 1095-B columns, where the first covered line is 23 instead of
    // 17.
    const Fields kidB = {{"PART4_23A", "Kid Lee"}, {"PART4_23C", "05/17/1990"}};
    // The 1095-C rules for covered months on the 1095-B columns: no month, a mark other than T,
    // and the all-12-months box together with a month. All three records are listed, so the
    // company's finished 1095-B forms must survive the Overwrite.
    cases.push_back({"CoveredMonthsSayWhatIsWrong1095B", true, Mode::Overwrite,
                     {B("Ann", "Lee", "301-22-3333", kidB), B("Bo", "Lee", "302-22-3333", With(kidB, {{"PART4_23_MAR", checkMark}})),
                      B("Cy", "Lee", "303-22-3333", With(kidB, {{"PART4_23D", "T"}, {"PART4_23_DEC", "T"}}))},
                     {}, {}, {},
                     "301-22-3333|Ann|Lee|1 Oak Rd|Line 23 has neither all 12 months nor any individual month selected|1095-B;"
                     "302-22-3333|Bo|Lee|1 Oak Rd|The PART4_23_MAR holds a mark other than T|1095-B;"
                     "303-22-3333|Cy|Lee|1 Oak Rd|Line 23 cannot have both all 12 months and individuals months selected|1095-B",
                     "3/3/0"});
    // The file's record carries policy origin C and a new street, but the stored form must keep B
    // and its old street. The new employee gets only the 1095-B flag, and the 1095-C flags of the
    // others do not change.
    cases.push_back({"AddOverAFinished1095BIsListed", true, Mode::Add,
                     {B("Kim", "Park", "401-55-6666", {{"R_ADDR", "9 New Rd"}, {"POLICY_ORIGIN", "C"}}), B("Ann", "Lee", "301-22-3333")},
                     p(kOld) + ";" + kKim + ";" + kLou + ";4|301-22-3333|Ann|Lee|1 Oak Rd|0|-1",
                     p(kKimFormB) + ";" + kLouFormB + ";4|1|Ann|Lee|301-22-3333||1 Oak Rd|B|-1", "2|1;3|1;4|1",
                     "401-55-6666|Kim|Park|9 New Rd|" + kFinishedB + "|1095-B", "2/1/1"});
    // A holder without an SSN is known by the name, in any letter case.
    cases.push_back({"AddOverAFinished1095BOfAHolderWithoutSsnIsListed", true, Mode::Add,
                     {B("lou", "AMES", "", {{"R_DOB", "04/05/1970"}, {"R_ADDR", "9 New Rd"}})}, {}, {}, {},
                     "|lou|AMES|9 New Rd|" + kFinishedB + "|1095-B", "1/1/0"});
    // The two records differ only in POLICY_ORIGIN. That is enough to list both, with the note
    // that speaks of a policy holder.
    cases.push_back({"SameHolderTwiceInTheFileWithAdd", true, Mode::Add,
                     {B("Ann", "Lee", "301-22-3333"), B("Ann", "Lee", "301-22-3333", {{"POLICY_ORIGIN", "C"}})}, {}, {}, {},
                     ann + kSameHolder + "|1095-B;" + ann + kSameHolder + "|1095-B", "2/2/0"});
    // The tester's holder: no SSN, no date of birth, and named on line 23 without either. Both are said.
    cases.push_back({"HolderWithoutSsnOrBirthDateOnACoveredLine", true, Mode::Overwrite,
                     {B("Bob", "Ray", "", {{"PART4_23A", "Bob Ray"}, {"PART4_23D", "T"}})}, {}, {}, {},
                     "|Bob|Ray|1 Oak Rd|Line 23 Covered SSN is invalid|1095-B;|Bob|Ray|1 Oak Rd|" + kNoSsnOrBirth + "|1095-B", "1/1/0"});
    // Empty rows before and after the only record: the first must not make the file look empty,
    // and neither is counted, so three rows give 1/0/1. The Overwrite then clears the 1095-B flags
    // of the stored employees whose forms it replaced.
    cases.push_back({"RowsThatHoldNothingAreSkipped1095B", true, Mode::Overwrite, {{}, B("Ann", "Lee", "301-22-3333"), {}},
                     p(kOld) + ";" + p(kKim).replace("|-1|-1", "|-1|0") + ";" + p(kLou).replace("|0|-1", "|0|0") +
                         ";4|301-22-3333|Ann|Lee|1 Oak Rd|0|-1",
                     "4|1|Ann|Lee|301-22-3333||1 Oak Rd|B|-1", "4|1", "", "1/0/1"});
    return cases;
}

// Runs each case once by workbook and once by text file. The expected results are the same for
// both, so a difference between the two readers shows up as one failing half of a pair.
std::vector<Param> Params()
{
    std::vector<Param> out;
    for (const RecordCase& c : Cases())
        for (Route r : {Route::Workbook, Route::Text})
            out.push_back({c, r});
    return out;
}

// The company with finished forms of both kinds: Old Timer's 1095-C, Kim Park's 1095-C and 1095-B,
// and the 1095-B of Lou Ames, who has no SSN.
class FinishedFormsCompany : public ImportScreen {
protected:
    // Adds to the base fixture's company 7 until it holds PERSID 1 to 3 with the finished forms
    // that kOld to kLouFormB describe. Those texts and these rows must be changed together.
    void SetUp() override
    {
        ImportScreen::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function. Without this check
        // the statements below would run on a database that may not be open.
        if (HasFatalFailure())
            return;
        // Gives the company the same empty second address line and the same phone number as the
        // filer columns of the finished 1095-C inserted below; if they differed, a refresh of
        // those columns would change that form and the Add cases would fail.
        Db().Execute("UPDATE COMPANY SET ADDRESS2 = '', TELEPHONE = '(217) 555-0100' WHERE COMPANYID = 7");
        Db().Execute("UPDATE [1095C] SET FINISHED = -1 WHERE COMPFEDID = 7");
        // Has to run before the inserts below, because it sets the flag for every employee of the
        // company, and PERSID 3 must keep 0 for the 1095-C.
        Db().Execute("UPDATE PERSON SET [1095C] = -1 WHERE COMPANYID = 7");
        // The columns the two new employees share; With adds what differs.
        const Fields home = {{"CITY", "Springfield"}, {"STATE", "IL"}, {"ZIP", "62701"}, {"ADDRESS2", ""}, {"COUNTRYCODE", ""},
                             {"COUNTRYNAME", ""}, {"COMPANYID", "7"}, {"COMP_ID", "12-3456789"}};
        // The form flags are keyed with their brackets because Insert copies each key into the SQL
        // as the column name, and a name that starts with a digit needs them.
        import_fixture::Insert("PERSON", With(home, {{"PERSID", "2"}, {"SSN", "401-55-6666"}, {"FNAME", "Kim"}, {"LNAME", "Park"},
                                                     {"ADDRESS1", "7 Birch Ln"}, {"NAMELIST", "401-55-6666   Park, Kim"},
                                                     {"[1095C]", "-1"}, {"[1095B]", "-1"}}));
        // The SSN column holds the words APPLIED FOR, the value an import also stores for a holder
        // without an SSN. Such an employee can be matched only by name.
        import_fixture::Insert("PERSON", With(home, {{"PERSID", "3"}, {"SSN", "APPLIED FOR"}, {"FNAME", "Lou"}, {"LNAME", "Ames"},
                                                     {"ADDRESS1", "3 Elm Ct"}, {"NAMELIST", "APPLIED FOR   Ames, Lou"}, {"CHKSSN", "0"},
                                                     {"[1095C]", "0"}, {"[1095B]", "-1"}}));
        // Kim's finished 1095-C with the filer part the company gives it, so that an import's
        // refresh of the filer columns leaves it as it is.
        import_fixture::Insert("[1095C]", {{"COMPFEDID", "7"}, {"PERSID", "2"}, {"ID_CLIENT", "1"}, {"R_FNAME", "Kim"}, {"R_LNAME", "Park"},
                                           {"R_SSN", "401-55-6666"}, {"R_ADDR", "7 Birch Ln"}, {"R_CITY", "Springfield"}, {"R_STATE", "IL"},
                                           {"R_POSTALCODE", "62701"}, {"CODE_14_ALL", "1A"}, {"FINISHED", "-1"}, {"VOID", ""},
                                           {"CORRECTED", ""}, {"YEAR", ""}, {"P_NAME", "Acme Tools "}, {"P_NAME2", ""},
                                           {"FEDERALID", "12-3456789"}, {"P_ADDRLN1", "1 Main St "}, {"P_ADDRLN2", ""},
                                           {"P_CITY", "Springfield"}, {"P_STATE", "IL"}, {"P_POSTALCODE", "62701"},
                                           {"P_PHONE", "(217) 555-0100"}});
        // The continuation page carries the same three keys as its form. The expected pages texts
        // count on one page for each stored form.
        import_fixture::Insert("[1095C2]", {{"COMPFEDID", "7"}, {"PERSID", "2"}, {"ID_CLIENT", "1"}});
        // The part common to both finished 1095-B forms. Policy origin B is what the Add case
        // checks against the C in its file.
        const Fields formB = {{"COMPFEDID", "7"}, {"ID_CLIENT", "1"}, {"R_CITY", "Springfield"}, {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"},
                              {"POLICY_ORIGIN", "B"}, {"FINISHED", "-1"}, {"VOID", ""}, {"CORRECTED", ""}, {"YEAR", ""}};
        import_fixture::Insert("[1095B]", With(formB, {{"PERSID", "2"}, {"R_FNAME", "Kim"}, {"R_LNAME", "Park"}, {"R_SSN", "401-55-6666"},
                                                       {"R_DOB", ""}, {"R_ADDR", "7 Birch Ln"}}));
        import_fixture::Insert("[1095B]", With(formB, {{"PERSID", "3"}, {"R_FNAME", "Lou"}, {"R_LNAME", "Ames"}, {"R_SSN", "APPLIED FOR"},
                                                       {"R_DOB", "04/05/1970"}, {"R_ADDR", "3 Elm Ct"}}));
        // One continuation page for each of the two 1095-B forms, read back as "2|1;3|1".
        for (const char* id : {"2", "3"})
            import_fixture::Insert("[1095B2]", {{"COMPFEDID", "7"}, {"PERSID", id}, {"ID_CLIENT", "1"}});
    }

    // Takes the rows of PERSID 2 and 3 from all five tables with every column. A change to a
    // column that kPerson or the form queries do not select still shows when two of these
    // snapshots are compared.
    QStringList StoredPeople()
    {
        QStringList out;
        for (const QString& q : kStoredPeople)
            out << Rows(q);
        return out;
    }

    // Writes the case's records in the form the route reads and returns the path. It uses only
    // formB and records, which lets OnePersonOnce call it with a case that has nothing else filled
    // in.
    QString File(const RecordCase& c, Route route)
    {
        // Despite its name, Workbook1095C serves both forms; its second argument says which.
        if (route == Route::Workbook)
            return Workbook1095C(c.records, c.formB);
        // One line for each record, in the staging column order, with no heading line before them.
        // A record without fields still gives a line, which is how the text route gets its row
        // that holds nothing.
        QByteArray bytes;
        for (const Fields& r : c.records)
            bytes += QuotedLine(c.formB ? import_staging::Columns1095B() : import_staging::Columns1095C(), r).toUtf8() + "\r\n";
        return WriteText(QStringLiteral("forms.csv"), bytes);
    }
};

class ImportRecords : public FinishedFormsCompany, public testing::WithParamInterface<Param> {};

// Writes the file, takes snapshots, sets up the answers to the dialogs, clicks Import and then
// compares the error list, the counts and the stored rows. The answers must be in place before the
// click, because the dialogs open while that click is still being handled.
TEST_P(ImportRecords, EveryRecordIsStoredOrListedAndNoEmployeeGetsASecondFinishedForm)
{
    const RecordCase& c = GetParam().c;
    const Route route = GetParam().route;
    const QString form = c.formB ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
    const QString path = File(c, route);
    // Both snapshots have to be taken before the import, or the later comparisons would compare
    // the result with itself.
    const QStringList before = StoredTables();
    const QStringList peopleBefore = StoredPeople();
    const bool listed = !c.errors.isEmpty();

    // The number entered counts every row written, empty ones included, so it can be higher than
    // the staged count: 3 entered and 2 staged in the case with one empty row.
    Choose(CompanyEntry(0), form, QString::number(c.records.size()));
    if (route == Route::Text)
        Click(screen->optASCII);
    dialogs.ExpectMessageBoxEx(testing_support::Containing("You are about to import a list of tax data of " + form), int(c.mode),
                               "Import Data");
    dialogs.ExpectOpenFile(path);
    if (route == Route::Text) {
        // The handler runs while the text import form is open. It goes to the field page, sets the
        // delimiter and qualifier to match the lines File() wrote, and clicks Finish. The error
        // box is expected just before that click; on the workbook route it is expected before the
        // click on Import.
        dialogs.ExpectModal("FrmImportTextFile", [this, listed](ui::Form& f) {
            auto* w = static_cast<FrmImportTextFile*>(&f);
            ToFieldPage(w);
            Click(w->optDelimiter[2]);
            testing_support::Pick(w->cboQualifier, "\"");
            if (listed)
                ExpectErrorsFound();
            Click(w->cmdFinish);
        });
    } else if (listed) {
        ExpectErrorsFound();
    }
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();

    EXPECT_EQ(Rows(kErrors), c.errors);
    // The three boxes joined in the order staged, listed, imported. The first must equal the sum
    // of the other two, as in 6/4/2.
    EXPECT_EQ(screen->txtOriginal->Text() + "/" + screen->txtErrors->Text() + "/" + screen->txtTotal->Text(), c.counts);
    // An empty person text means that no record was storable. All rows of all stored tables are
    // then compared, which also proves that Overwrite removed nothing.
    if (c.person.isEmpty()) {
        EXPECT_EQ(StoredTables(), before);
        EXPECT_TRUE(screen->SSPanel->Caption().contains("tax file is not imported.")) << screen->SSPanel->Caption().toStdString();
    } else {
        // The two captions cannot be confused, since "is not imported." does not contain "is
        // imported.".
        EXPECT_TRUE(screen->SSPanel->Caption().contains("tax file is imported.")) << screen->SSPanel->Caption().toStdString();
        EXPECT_EQ(Rows(kPerson), c.person);
        EXPECT_EQ(Rows(c.formB ? kFormsB : kFormsC), c.forms);
        EXPECT_EQ(Rows(c.formB ? kPagesB : kPagesC), c.pages);
    }
    // Add leaves the employees who have finished forms, and those forms, as they were, column by column.
    if (c.mode == Mode::Add) {
        // Checked for Add only, because a successful Overwrite does change these employees' flags
        // and forms.
        EXPECT_EQ(StoredPeople(), peopleBefore);
    }
    // Company 7 is the one being imported into, so the single 1095-C under COMPFEDID 123456 must
    // still be there, whichever mode was used.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
}

// GoogleTest takes only letters, digits and underscores in these names and needs each to be
// unique, so a case name must have no spaces and the route is added as a suffix.
INSTANTIATE_TEST_SUITE_P(RecordsOfAFile, ImportRecords, testing::ValuesIn(Params()), [](const testing::TestParamInfo<Param>& info) {
    return info.param.c.name + (info.param.route == Route::Text ? "_Text" : "_Workbook");
});

// ---- One person more than once in a file, on every route ----
//
// The tax-data imports (workbook and text, 1095-C and 1095-B) and the employee list keep one
// rule: one SSN is one person, and a file that gives a person in records that differ is not
// chosen from; every such record is listed. A row given twice alike is one record given twice:
// the employee list stores it once and lists the repeat.

enum class Target { Form1095C, Form1095B, EmployeeList };

// Only what the repeat cases vary. The city, state and postal code are filled in when the file is
// written.
struct Person {
    QString ssn, first, last, street;
};

// One expected result that serves several routes, so it leaves out whatever depends on the route,
// such as PERSIDs.
struct Outcome {
    QString stored;   // the file's people stored: SSN|first|last|street in SSN order
    QString listed;   // SSN|first|last|street|reason|list; %same and %list stand for the route's own
    QString counts;   // records / listed / imported
};

struct RepeatCase {
    std::string name;
    std::vector<Person> records;
    // Holds for the 1095-C and the 1095-B alike, and for the employee list too unless employees is
    // set.
    Outcome forms;
    std::optional<Outcome> employees;   // where the employee list differs
};

struct RepeatParam {
    RepeatCase c;
    Target target;
    Route route;
    Mode mode;
};

void PrintTo(const RepeatParam& p, std::ostream* os) { *os << p.c.name; }

// Every file also has one person without a repeat, who must be stored, so a repeat must not stop
// the whole file. With two different records for one SSN, both are listed: 3/2/1. With the same
// row twice, the tax forms still list both, while the employee list stores one and lists the
// other: 3/1/2.
std::vector<RepeatCase> RepeatCases()
{
    const Person ann = {"301-22-3333", "Ann", "Lee", "1 Oak Rd"};
    const Person cy = {"102-33-4444", "Cy", "Doe", "4 Elm St"};
    const QString annListed = QStringLiteral("301-22-3333|Ann|Lee|1 Oak Rd|%same|%list");
    return {
        {"TwoPeopleWithOneSsn", {ann, {"301-22-3333", "Bob", "Ray", "1 Oak Rd"}, cy},
         {"102-33-4444|Cy|Doe|4 Elm St", annListed + ";301-22-3333|Bob|Ray|1 Oak Rd|%same|%list", "3/2/1"}, {}},
        {"OnePersonWithTwoStreets", {ann, cy, {"301-22-3333", "Ann", "Lee", "2 Elm St"}},
         {"102-33-4444|Cy|Doe|4 Elm St", annListed + ";301-22-3333|Ann|Lee|2 Elm St|%same|%list", "3/2/1"}, {}},
        {"OneRowTwiceAlike", {ann, ann, cy},
         {"102-33-4444|Cy|Doe|4 Elm St", annListed + ";" + annListed, "3/2/1"},
         Outcome{"102-33-4444|Cy|Doe|4 Elm St;301-22-3333|Ann|Lee|1 Oak Rd", "301-22-3333|Ann|Lee|1 Oak Rd|" + import_checks::kRepeatedRecord + "|%list",
                 "3/1/2"}},
    };
}

// Each case gives ten runs: two modes, each with two forms on two routes plus the employee list.
std::vector<RepeatParam> RepeatParams()
{
    std::vector<RepeatParam> out;
    for (const RepeatCase& c : RepeatCases())
        for (Mode mode : {Mode::Overwrite, Mode::Add}) {
            for (Target target : {Target::Form1095C, Target::Form1095B})
                for (Route route : {Route::Workbook, Route::Text})
                    out.push_back({c, target, route, mode});
            // The employee list is run from a workbook only; File() does not look at the route for
            // this target.
            out.push_back({c, Target::EmployeeList, Route::Workbook, mode});
        }
    return out;
}

class OnePersonOnce : public FinishedFormsCompany, public testing::WithParamInterface<RepeatParam> {
protected:
    // Hides the base class's File, so the call at its end has to name FinishedFormsCompany. The
    // employee list gets its own workbook layout; the tax forms are turned into records and handed
    // to the base.
    QString File(const RepeatParam& p)
    {
        if (p.target == Target::EmployeeList) {
            const QString path = folder->file(QStringLiteral("employees.xlsx"));
            wb::WorkbookWriter out(path);
            const int sheet = out.AddSheet(QStringLiteral("RecipientList"));
            // Rows and columns count from 1, and the first row is left empty, so the people start
            // on row 2.
            int row = 2;
            for (const Person& r : p.c.records) {
                // The position is what gives a cell its meaning, so the empty texts must stay:
                // they keep the last name in column 4, the street in column 7 and the city in
                // column 9.
                const QStringList cells = {r.ssn, r.first, "", r.last, "", "", r.street, "", "Springfield", "IL", "62701"};
                for (int c = 0; c < cells.size(); ++c)
                    out.WriteString(sheet, row, c + 1, cells[c]);
                ++row;
            }
            // The file has to be closed before the import opens it. EXPECT is used because ASSERT
            // returns without a value, which does not compile in a function that returns a
            // QString.
            EXPECT_TRUE(out.Close());
            return path;
        }
        const bool formB = p.target == Target::Form1095B;
        std::vector<Fields> records;
        // The street goes in as a change, replacing the one from kAddress, so two records of one
        // person can differ in it.
        for (const Person& r : p.c.records)
            records.push_back(formB ? B(r.first, r.last, r.ssn, {{"R_ADDR", r.street}}) : C(r.first, r.last, r.ssn, {{"R_ADDR", r.street}}));
        RecordCase asForms;
        asForms.formB = formB;
        asForms.records = records;
        return FinishedFormsCompany::File(asForms, p.route);
    }
};

// The same steps as the test above, with one set of expectations for the tax forms and the
// employee list. Every case lists at least one record, so the error box is expected each time.
TEST_P(OnePersonOnce, IsStoredOnceOrListedWithEveryRecord)
{
    const RepeatParam& p = GetParam();
    const bool list = p.target == Target::EmployeeList;
    // The employee list's own result is used only where the case gives one; otherwise the list
    // must behave as the forms do.
    const Outcome& want = list && p.c.employees ? *p.c.employees : p.c.forms;
    // For the employee list this falls back to 1095-C, but each later use of form is behind a
    // check for the list.
    const QString form = p.target == Target::Form1095B ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
    const QString path = File(p);

    Choose(CompanyEntry(0), list ? QStringLiteral("Employees List") : form, QString::number(p.c.records.size()));
    if (p.route == Route::Text)
        Click(screen->optASCII);
    dialogs.ExpectMessageBoxEx(testing_support::Containing(list ? QStringLiteral("import a list of employees")
                                                                : "You are about to import a list of tax data of " + form),
                               int(p.mode), "Import Data");
    dialogs.ExpectOpenFile(path);
    if (p.route == Route::Text) {
        dialogs.ExpectModal("FrmImportTextFile", [this](ui::Form& f) {
            auto* w = static_cast<FrmImportTextFile*>(&f);
            ToFieldPage(w);
            Click(w->optDelimiter[2]);
            testing_support::Pick(w->cboQualifier, "\"");
            ExpectErrorsFound();
            Click(w->cmdFinish);
        });
    } else {
        ExpectErrorsFound();
    }
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();

    // The employee list shares its wording with the 1095-C; only the 1095-B speaks of a policy
    // holder.
    const QString same = p.target == Target::Form1095B ? QStringLiteral("The same policy holder is in more than one record of the file")
                                                       : QStringLiteral("The same employee is in more than one record of the file");
    const QString listName = list ? QStringLiteral("Employees List") : form;
    // Address1 is part of the order here, unlike in kErrors, because two records of one person may
    // differ in the street alone: "1 Oak Rd" then comes before "2 Elm St". The expected text is
    // copied first, since replace() changes the string it is called on.
    EXPECT_EQ(Rows("SELECT SSN, FirstName, LastName, Address1, NOTES, FILETYPE FROM TempPayeeErr WHERE CompanyID = 7 "
                   "ORDER BY SSN, FirstName, LastName, Address1, NOTES"),
              QString(want.listed).replace("%same", same).replace("%list", listName));
    EXPECT_EQ(screen->txtOriginal->Text() + "/" + screen->txtErrors->Text() + "/" + screen->txtTotal->Text(), want.counts);
    // The SSN texts of the employees stored beforehand. Leaving them out of the queries gives the
    // same expected text for Overwrite and Add, and the files of these cases use none of them.
    const QString known = QStringLiteral("('999-00-0001', '401-55-6666', 'APPLIED FOR')");
    if (list) {
        EXPECT_EQ(Rows("SELECT SSN, FNAME, LNAME, ADDRESS1 FROM PERSON WHERE COMPANYID = 7 AND SSN NOT IN " + known + " ORDER BY SSN"),
                  want.stored);
        // Overwrite replaced the company's employees; Add kept them.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 7 AND SSN IN " + known), p.mode == Mode::Add ? 3 : 0);
        // The employee list repeats the counts in its caption, so 3/1/2 must read as Original 3,
        // Errors 1, Imported 2.
        const QStringList n = want.counts.split('/');
        EXPECT_EQ(screen->SSPanel->Caption(),
                  "Employee List Imported.  Original: " + n[0] + "   //   Errors: " + n[1] + "   //   Imported: " + n[2]);
    } else {
        // Reads the form table itself, so it shows that the file's person got exactly one form and
        // that no listed record left one behind.
        EXPECT_EQ(Rows(QStringLiteral("SELECT R_SSN, R_FNAME, R_LNAME, R_ADDR FROM %1 WHERE COMPFEDID = 7 AND R_SSN NOT IN ")
                           .arg(p.target == Target::Form1095B ? "[1095B]" : "[1095C]") +
                       known + " ORDER BY R_SSN"),
                  want.stored);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
}

// All four choices go into the name, as in TwoPeopleWithOneSsn_1095C_Text_Add; without any one of
// them two runs would share a name, which GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(EveryRoute, OnePersonOnce, testing::ValuesIn(RepeatParams()), [](const testing::TestParamInfo<RepeatParam>& info) {
    const RepeatParam& p = info.param;
    const char* target = p.target == Target::Form1095C ? "_1095C" : p.target == Target::Form1095B ? "_1095B" : "_EmployeeList";
    return p.c.name + target + (p.route == Route::Text ? "_Text" : "_Workbook") + (p.mode == Mode::Add ? "_Add" : "_Overwrite");
});

} // namespace
