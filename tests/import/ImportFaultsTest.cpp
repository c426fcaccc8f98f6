// Files as users bring them, imported through "Import Data" over a company that has a stored
// 1095-C: a file that is not text, UTF-8 and Windows-1252 text with any line ends, amounts that are
// no amounts, values longer than their columns, control characters, and files saved by a
// spreadsheet program. Each case checks what is stored (PERSON, [1095C], [1095C2]) and the import
// error list exactly; a refused file, or a load whose rows all fail, leaves the stored rows byte
// for byte.
#include "ImportScreenFixture.h"
#include "import/ImportRules.h"
#include "import/LoadTextFile.h"
#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <random>

using namespace import_screen_test;

namespace {

enum class Route { Workbook, Text };
using Fields = std::map<QString, QString>;

// The stored rows of the importing company, and the list; the forms, their second pages and the
// marks of their first covered line by the imported form.
const QString kPerson = QStringLiteral("SELECT PERSID, SSN, FNAME, MNAME, LNAME, ADDRESS1 FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID");
const QString kForms = QStringLiteral("SELECT PERSID, ID_CLIENT, R_FNAME, R_LNAME, R_SSN, R_ADDR, R_POSTALCODE, CODE_14_ALL, AMT_15_ALL, "
                                      "CODE_16_ALL, PART3_17A, PART3_17C, FINISHED FROM [1095C] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kPages = QStringLiteral("SELECT PERSID, ID_CLIENT FROM [1095C2] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kFormsB = QStringLiteral("SELECT PERSID, ID_CLIENT, R_FNAME, R_LNAME, R_SSN, R_ADDR, POLICY_ORIGIN, PART4_23A, "
                                       "PART4_23B, PART4_23C, FINISHED FROM [1095B] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kPagesB = QStringLiteral("SELECT PERSID, ID_CLIENT FROM [1095B2] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kMarks = QStringLiteral("SELECT PERSID, PART3_COVERAGE, PART3_17D, PART3_17_JAN, PART3_17_FEB, PART3_17_MAR FROM [1095C] "
                                      "WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kMarksB = QStringLiteral("SELECT PERSID, PART4_23D, PART4_23_JAN, PART4_23_FEB, PART4_23_MAR FROM [1095B] "
                                       "WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kErrors = QStringLiteral("SELECT SSN, FirstName, LastName, Address1, NOTES FROM TempPayeeErr WHERE CompanyID = 7 ORDER BY SSN, NOTES");

// The stored employee and form of the fixture's company, as a case that stores nothing leaves them.
const char* const kOldPerson = "1|999-00-0001|Old||Timer|";
const char* const kOldForms = "1|1|||999-00-0001||||||||-1";
const char* const kOldPages = "1|1";

// A good row, changed by a case.
Fields Row(const Fields& change = {})
{
    Fields f = {{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", "301-22-3333"}, {"R_ADDR", "1 Oak Rd"}, {"R_CITY", "Springfield"},
                {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"}, {"CODE_14_ALL", "1E"}, {"AMT_15_ALL", "95.50"}};
    for (const auto& [k, v] : change)
        f[k] = v;
    return f;
}

// A good 1095-B row, changed by a case.
Fields RowB(const Fields& change = {})
{
    Fields f = {{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", "301-22-3333"}, {"R_ADDR", "1 Oak Rd"}, {"R_CITY", "Springfield"},
                {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"}, {"POLICY_ORIGIN", "B"}};
    for (const auto& [k, v] : change)
        f[k] = v;
    return f;
}

// One line of a 1095-C (or 1095-B) text file.
QString TextLine(const Fields& values, bool formB = false)
{
    return QuotedLine(formB ? import_staging::Columns1095B() : import_staging::Columns1095C(), values);
}

QByteArray Utf8Lines(const std::vector<Fields>& rows, const QByteArray& end = "\r\n", bool formB = false)
{
    QByteArray bytes;
    for (const Fields& r : rows)
        bytes += TextLine(r, formB).toUtf8() + end;
    return bytes;
}

QString FixturePath(const char* name)
{
    return QDir::cleanPath(QStringLiteral(FILARION_SOURCE_RESOURCES) + QStringLiteral("/../tests/import/fixtures/") + QLatin1String(name));
}

class ImportFaults;

struct FaultCase {
    std::string name;
    Route route;
    int records;
    std::function<QString(ImportFaults&)> file;
    QString refusal;   // a refused file: the message contains it, and nothing changes
    QString person;    // empty with a refusal or when nothing is stored: the stored rows as they were
    QString forms;
    QString pages;
    QString errors;
    QString marks = QString();   // when set, the stored marks of the first covered line
    bool formB = false;          // a 1095-B import (else 1095-C)
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class ImportFaults : public ImportScreen, public testing::WithParamInterface<FaultCase> {
public:
    // The company's stored form is a finished one: Overwrite must not lose it to a file whose
    // rows all fail.
    void SetUp() override
    {
        ImportScreen::SetUp();
        if (!HasFatalFailure())
            Db().Execute("UPDATE [1095C] SET FINISHED = -1 WHERE COMPFEDID = 7");
    }

    QString Workbook(const std::vector<Fields>& rows, bool formB = false) { return Workbook1095C(rows, formB); }
    QString Text(const QByteArray& bytes) { return WriteText(QStringLiteral("forms.txt"), bytes); }
};

TEST_P(ImportFaults, StoresWhatTheProgramCanReadAndListsOrRefusesTheRest)
{
    const FaultCase& c = GetParam();
    const QString path = c.file(*this);
    const QStringList before = StoredTables();
    const bool listed = !c.errors.isEmpty();
    const QString form = c.formB ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
    const QString overwrite = QStringLiteral("You are about to import a list of tax data of ") + form;

    if (!c.refusal.isEmpty()) {
        Choose(CompanyEntry(0), form, QString::number(c.records));
        if (c.route == Route::Text)
            Click(screen->optASCII);
        dialogs.ExpectMessageBoxEx(testing_support::Containing(overwrite), 1, "Import Data");
        dialogs.ExpectOpenFile(path);
        dialogs.ExpectMsgBox(testing_support::Containing(c.refusal), ui::vbOK, "Import Data");
        Click(screen->cmdImport);
        EXPECT_TRUE(screen->SSPanel->Caption().endsWith("tax file is not imported.")) << screen->SSPanel->Caption().toStdString();
    } else if (c.route == Route::Text) {
        ImportText(
            path,
            [this, listed] {
                if (listed)
                    ExpectErrorsFound();
            },
            form, QString::number(c.records));
    } else {
        Choose(CompanyEntry(0), form, QString::number(c.records));
        dialogs.ExpectMessageBoxEx(testing_support::Containing(overwrite), 1, "Import Data");
        dialogs.ExpectOpenFile(path);
        if (listed)
            ExpectErrorsFound();
        Click(screen->cmdImport);
    }

    if (c.person.isEmpty()) {
        EXPECT_EQ(StoredTables(), before);
        EXPECT_EQ(Rows(kPerson), kOldPerson);
        // Nothing imported is not called an import.
        EXPECT_TRUE(screen->SSPanel->Caption().contains("tax file is not imported.")) << screen->SSPanel->Caption().toStdString();
    } else {
        EXPECT_TRUE(screen->SSPanel->Caption().contains("tax file is imported.")) << screen->SSPanel->Caption().toStdString();
        EXPECT_EQ(Rows(kPerson), c.person);
        EXPECT_EQ(Rows(c.formB ? kFormsB : kForms), c.forms);
        EXPECT_EQ(Rows(c.formB ? kPagesB : kPages), c.pages);
        if (!c.marks.isEmpty()) {
            EXPECT_EQ(Rows(c.formB ? kMarksB : kMarks), c.marks);
        }
    }
    EXPECT_EQ(Rows(kErrors), c.errors);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C WHERE COMPFEDID = 123456"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
}

QByteArray RandomBytes(int n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray b(n, '\0');
    for (char& ch : b)
        ch = static_cast<char>(byte(random));
    return b;
}

// The stored rows of one imported form of Ann Lee (PERSID 2) beside the old one.
const char* const kAnnPerson = "1|999-00-0001|Old||Timer|;2|301-22-3333|Ann||Lee|1 Oak Rd";
QString AnnForms(const QString& amount) { return "2|1|Ann|Lee|301-22-3333|1 Oak Rd|62701|1E|" + amount + "||||-1"; }
const char* const kAnnPages = "2|1";
const QString kAnnListed = QStringLiteral("301-22-3333|Ann|Lee|1 Oak Rd|");

const QString kNotANumber = QStringLiteral("Amount in Part II, Box 15 for All 12 Month is not a number");
const QString kNotText = QStringLiteral(" is not a text file. Nothing was imported.");
const QString kControl = QStringLiteral("The R_FNAME holds a control character");

std::vector<FaultCase> Cases()
{
    std::vector<FaultCase> cases;
    auto text = [](std::vector<Fields> rows, QByteArray end = "\r\n", bool formB = false) {
        return [rows, end, formB](ImportFaults& t) { return t.Text(Utf8Lines(rows, end, formB)); };
    };
    auto workbook = [](std::vector<Fields> rows) { return [rows](ImportFaults& t) { return t.Workbook(rows); }; };
    auto bytes = [](QByteArray b) { return [b](ImportFaults& t) { return t.Text(b); }; };
    auto fixture = [](const char* name) { return [name](ImportFaults&) { return FixturePath(name); }; };

    // A file that is not text: refused by name before anything is staged or deleted.
    cases.push_back({"RandomBytes", Route::Text, 3, bytes(RandomBytes(64 * 1024, 45u)), kNotText, {}, {}, {}, {}});
    cases.push_back({"RandomBytesWithoutNul", Route::Text, 3, bytes(RandomBytes(4096, 7u).replace('\0', 'x')), kNotText, {}, {}, {}, {}});
    cases.push_back({"NulInAField", Route::Text, 1, bytes(Utf8Lines({Row()}).replace("Ann", QByteArray("An\0n", 4))), kNotText, {}, {}, {}, {}});

    // UTF-8 text, Windows-1252 text, byte-order mark, line ends.
    cases.push_back({"Utf8Names", Route::Text, 1, text({Row({{"R_FNAME", "José"}, {"R_LNAME", "Muñoz"}}), Row({{"R_SSN", "102-33-4444"}, {"R_LNAME", "O’Brien"}})}),
                     {}, "1|999-00-0001|Old||Timer|;2|102-33-4444|Ann||O\"Brien|1 Oak Rd;3|301-22-3333|José||Muñoz|1 Oak Rd",
                     "2|1|Ann|O\"Brien|102-33-4444|1 Oak Rd|62701|1E|95.50||||-1;3|1|José|Muñoz|301-22-3333|1 Oak Rd|62701|1E|95.50||||-1", "2|1;3|1", ""});
    cases.push_back({"Windows1252Names", Route::Text, 1,
                     bytes(TextLine(Row({{"R_FNAME", "José"}, {"R_LNAME", "Muñoz"}})).toLatin1() + "\r\n"), {},
                     "1|999-00-0001|Old||Timer|;2|301-22-3333|José||Muñoz|1 Oak Rd", "2|1|José|Muñoz|301-22-3333|1 Oak Rd|62701|1E|95.50||||-1",
                     kAnnPages, ""});
    cases.push_back({"Utf8ByteOrderMark", Route::Text, 1, bytes("\xEF\xBB\xBF" + Utf8Lines({Row()})), {}, kAnnPerson, AnnForms("95.50"),
                     kAnnPages, ""});
    cases.push_back({"LineFeeds", Route::Text, 2, text({Row(), Row({{"R_FNAME", "Bob"}, {"R_SSN", "102-33-4444"}})}, "\n"), {},
                     "1|999-00-0001|Old||Timer|;2|102-33-4444|Bob||Lee|1 Oak Rd;3|301-22-3333|Ann||Lee|1 Oak Rd",
                     "2|1|Bob|Lee|102-33-4444|1 Oak Rd|62701|1E|95.50||||-1;3|1|Ann|Lee|301-22-3333|1 Oak Rd|62701|1E|95.50||||-1", "2|1;3|1", ""});
    cases.push_back({"MixedLineEnds", Route::Text, 3,
                     bytes(Utf8Lines({Row()}, "\r\n") + Utf8Lines({Row({{"R_FNAME", "Bob"}, {"R_SSN", "102-33-4444"}})}, "\n") +
                           Utf8Lines({Row({{"R_FNAME", "Cy"}, {"R_SSN", "203-44-5555"}})}, "\r")),
                     {},
                     "1|999-00-0001|Old||Timer|;2|102-33-4444|Bob||Lee|1 Oak Rd;3|203-44-5555|Cy||Lee|1 Oak Rd;4|301-22-3333|Ann||Lee|1 Oak Rd",
                     "2|1|Bob|Lee|102-33-4444|1 Oak Rd|62701|1E|95.50||||-1;3|1|Cy|Lee|203-44-5555|1 Oak Rd|62701|1E|95.50||||-1;"
                     "4|1|Ann|Lee|301-22-3333|1 Oak Rd|62701|1E|95.50||||-1",
                     "2|1;3|1;4|1", ""});

    // Amounts, on both routes: a number as a US user writes one is stored, anything else listed.
    for (Route route : {Route::Text, Route::Workbook}) {
        const bool t = route == Route::Text;
        auto file = [&](const Fields& change) -> std::function<QString(ImportFaults&)> {
            if (t)
                return text({Row(change)});
            return workbook({Row(change)});
        };
        const std::string prefix = t ? "Text" : "Workbook";
        int n = 0;
        for (const char* bad : {"abc", "N/A", "12,50", "1.2.3"})
            cases.push_back({prefix + "NotAnAmount" + std::to_string(++n), route, 1, file({{"AMT_15_ALL", bad}}), {}, {}, {}, {},
                             kAnnListed + kNotANumber});
        // A minus sign is said for what it is, as the amount box says it.
        n = 0;
        for (const char* negative : {"-5.00", "-$5", "- 5"})
            cases.push_back({prefix + "NegativeAmount" + std::to_string(++n), route, 1, file({{"AMT_15_ALL", negative}}), {}, {}, {},
                             {}, kAnnListed + QStringLiteral("Amount in Part II, Box 15 for All 12 Month is less than zero")});
        cases.push_back({t ? "TextAmountDollars" : "WorkbookAmountDollars", route, 1, file({{"AMT_15_ALL", "$95.50"}}), {}, kAnnPerson,
                         AnnForms("95.50"), kAnnPages, ""});
        cases.push_back({t ? "TextAmountThousands" : "WorkbookAmountThousands", route, 1, file({{"AMT_15_ALL", "$1,234.5"}}), {}, kAnnPerson,
                         AnnForms("1234.50"), kAnnPages, ""});
        // Values longer than their columns: listed whole, never stored cut or empty.
        cases.push_back({t ? "TextLongName" : "WorkbookLongName", route, 1, file({{"R_FNAME", QString(300, 'N')}}), {}, {}, {}, {},
                         "301-22-3333|" + QString(40, 'N') + "|Lee|1 Oak Rd|The R_FNAME is longer than 40 characters"});
        cases.push_back({t ? "TextLongStreet" : "WorkbookLongStreet", route, 1, file({{"R_ADDR", QString(950, 'S')}}), {}, {}, {}, {},
                         "301-22-3333|Ann|Lee|" + QString(50, 'S') + "|The R_ADDR is longer than 50 characters"});
        // An SSN with a digit too many, whether it fits its column or not.
        cases.push_back({prefix + "TenDigitSsn", route, 1, file({{"R_SSN", "1234567890"}}), {}, {}, {}, {},
                         "1234567890|Ann|Lee|1 Oak Rd|The TIN is incorrect"});
        cases.push_back({prefix + "LongSsn", route, 1, file({{"R_SSN", "301-22-33334"}}), {}, {}, {}, {},
                         "301-22-3333|Ann|Lee|1 Oak Rd|The R_SSN is longer than 11 characters"});
        // Control characters in a name.
        cases.push_back({t ? "TextTabInName" : "WorkbookTabInName", route, 1, file({{"R_FNAME", "An\tn"}}), {}, {}, {}, {},
                         "301-22-3333|An\tn|Lee|1 Oak Rd|" + kControl});
        cases.push_back({t ? "TextBellInName" : "WorkbookBellInName", route, 1, file({{"R_FNAME", "An\an"}}), {}, {}, {}, {},
                         "301-22-3333|An\an|Lee|1 Oak Rd|" + kControl});
        cases.push_back({t ? "TextRightToLeftOverrideInName" : "WorkbookRightToLeftOverrideInName", route, 1,
                         file({{"R_FNAME", QString::fromUtf8("An\u202En")}}), {}, {}, {}, {},
                         QString::fromUtf8("301-22-3333|An\u202En|Lee|1 Oak Rd|") +
                             "The R_FNAME holds a writing-direction mark (not printed or e-filed)"});
        // Tick boxes: the template's "T" (either case) is stored as the form's "X"; any other
        // mark would be stored as no tick, so its row is listed, never stored without it.
        auto rows = [&](const std::vector<Fields>& r, bool formB = false) -> std::function<QString(ImportFaults&)> {
            if (t)
                return text(r, "\r\n", formB);
            return [r, formB](ImportFaults& f) { return f.Workbook(r, formB); };
        };
        const Fields covered = {{"PART3_COVERAGE", "T"}, {"PART3_17A", "Ann Lee"}, {"PART3_17B", "301-22-3333"},
                                {"PART3_17_JAN", "t"}, {"PART3_17_FEB", "T"}};
        Fields bob = covered;
        bob.insert_or_assign("R_FNAME", "Bob");
        bob.insert_or_assign("R_SSN", "102-33-4444");
        bob.insert_or_assign("PART3_17B", "102-33-4444");
        bob.insert_or_assign("PART3_17_JAN", "X");
        cases.push_back({prefix + "MonthMarkX", route, 2, rows({Row(covered), Row(bob)}), {}, kAnnPerson,
                         "2|1|Ann|Lee|301-22-3333|1 Oak Rd|62701|1E|95.50||Ann Lee||-1", kAnnPages,
                         "102-33-4444|Bob|Lee|1 Oak Rd|The PART3_17_JAN holds a mark other than T", "2|X||X|X|"});
        Fields allYear = covered;
        allYear.erase("PART3_17_JAN");
        allYear.erase("PART3_17_FEB");
        allYear["PART3_17D"] = "Y";
        // The mark is what is wrong, and all that is said: the line's months are not judged without it.
        cases.push_back({prefix + "AllYearMarkY", route, 1, rows({Row(allYear)}), {}, {}, {}, {},
                         kAnnListed + "The PART3_17D holds a mark other than T"});
        // Blanks around the tick are no part of it, as white space at the ends of any value.
        Fields spaced = covered;
        spaced["PART3_COVERAGE"] = " T ";
        cases.push_back({prefix + "BlankBeforeTick", route, 1, rows({Row(spaced)}), {}, kAnnPerson,
                         "2|1|Ann|Lee|301-22-3333|1 Oak Rd|62701|1E|95.50||Ann Lee||-1", kAnnPages, ""});
        // A 1095-B month ticked with "1".
        const Fields coveredB = {{"PART4_23A", "Ann Lee"}, {"PART4_23B", "301-22-3333"}, {"PART4_23_JAN", "T"}, {"PART4_23_FEB", "t"}};
        Fields bobB = coveredB;
        bobB.insert_or_assign("R_FNAME", "Bob");
        bobB.insert_or_assign("R_SSN", "102-33-4444");
        bobB.insert_or_assign("PART4_23B", "102-33-4444");
        bobB.insert_or_assign("PART4_23_MAR", "1");
        cases.push_back({prefix + "OneIn1095BMonth", route, 2, rows({RowB(coveredB), RowB(bobB)}, true), {}, kAnnPerson,
                         "2|1|Ann|Lee|301-22-3333|1 Oak Rd|B|Ann Lee|301-22-3333||-1", kAnnPages,
                         "102-33-4444|Bob|Lee|1 Oak Rd|The PART4_23_MAR holds a mark other than T", "2||X|X|", true});
    }
    // Values a file does not hold: a spreadsheet's error value in any column, an SSN that is a
    // word, a record without what the screens require. Each row is listed with its reason and
    // nothing of it is stored; only the text "APPLIED FOR" stands for an SSN not yet known.
    for (Route route : {Route::Text, Route::Workbook}) {
        const std::string prefix = route == Route::Text ? "Text" : "Workbook";
        auto file = [route](const std::vector<Fields>& rows, bool formB = false) -> std::function<QString(ImportFaults&)> {
            if (route == Route::Text)
                return [rows, formB](ImportFaults& t) { return t.Text(Utf8Lines(rows, "\r\n", formB)); };
            return [rows, formB](ImportFaults& t) { return t.Workbook(rows, formB); };
        };
        auto listedOnly = [&](const std::string& name, const Fields& change, const QString& errors) {
            cases.push_back({prefix + name, route, 1, file({Row(change)}), {}, {}, {}, {}, errors});
        };
        const QString error = QStringLiteral(" holds the spreadsheet error ");
        listedOnly("SsnNotAvailable", {{"R_SSN", "#N/A"}},
                   "#N/A|Ann|Lee|1 Oak Rd|The R_SSN" + error + "#N/A;#N/A|Ann|Lee|1 Oak Rd|The TIN is incorrect");
        listedOnly("ZipNotAvailable", {{"R_POSTALCODE", "#N/A"}}, kAnnListed + "The R_POSTALCODE" + error + "#N/A");
        listedOnly("LastNameRef", {{"R_LNAME", "#REF!"}}, "301-22-3333|Ann|#REF!|1 Oak Rd|The R_LNAME" + error + "#REF!");
        listedOnly("CityValue", {{"R_CITY", "#VALUE!"}}, kAnnListed + "The R_CITY" + error + "#VALUE!");
        listedOnly("AmountDivideByZero", {{"AMT_15_ALL", "#DIV/0!"}}, kAnnListed + "The AMT_15_ALL" + error + "#DIV/0!");
        listedOnly("SuffixNum", {{"R_SUFFIX", "#NUM!"}}, kAnnListed + "The R_SUFFIX" + error + "#NUM!");
        listedOnly("CodeName", {{"CODE_14_ALL", "#NAME?"}},
                   kAnnListed + "The Code 14 is invalid;" + kAnnListed + "The CODE_14_ALL" + error + "#NAME?");
        listedOnly("FirstNameNullInLowerCase", {{"R_FNAME", " #null! "}}, "301-22-3333|#null!|Lee|1 Oak Rd|The R_FNAME" + error + "#NULL!");
        listedOnly("SsnAWord", {{"R_SSN", "unknown"}}, "unknown|Ann|Lee|1 Oak Rd|The TIN is incorrect");
        // What the screens require of a recipient and a form.
        listedOnly("NoFirstName", {{"R_FNAME", ""}}, "301-22-3333||Lee|1 Oak Rd|Please enter employee's first name.");
        listedOnly("NoLastName", {{"R_LNAME", ""}}, "301-22-3333|Ann||1 Oak Rd|Please enter Full Name for this employee.");
        // A name of symbols alone is no name: the name rule would store it empty.
        listedOnly("FirstNameOfSymbolsAlone", {{"R_FNAME", "?"}}, "301-22-3333|?|Lee|1 Oak Rd|Please enter employee's first name.");
        listedOnly("FirstNameOfDollarSigns", {{"R_FNAME", " $$ "}}, "301-22-3333|$$|Lee|1 Oak Rd|Please enter employee's first name.");
        listedOnly("LastNameOfSymbolsAlone", {{"R_LNAME", "#"}}, "301-22-3333|Ann|#|1 Oak Rd|Please enter Full Name for this employee.");
        cases.push_back({prefix + "PolicyHolderFirstNameOfSymbolsAlone", route, 1, file({RowB({{"R_FNAME", "#"}})}, true), {}, {}, {},
                         {}, "301-22-3333|#|Lee|1 Oak Rd|Please enter employee's first name.", {}, true});
        listedOnly("NoStreet", {{"R_ADDR", ""}}, "301-22-3333|Ann|Lee||Please complete employee's address.");
        listedOnly("NoCityStateOrZip", {{"R_CITY", ""}, {"R_STATE", ""}, {"R_POSTALCODE", ""}},
                   kAnnListed + "Please complete employee's city.;" + kAnnListed + "Please complete employee's state.;" + kAnnListed
                       + "Please complete employee's ZIP code.");
        listedOnly("ShortZip", {{"R_POSTALCODE", "627"}}, kAnnListed + "Please complete employee's ZIP code.");
        listedOnly("NoLine14Code", {{"CODE_14_ALL", ""}, {"AMT_15_ALL", ""}},
                   kAnnListed + "Please select a required Offer of Coverage code in Part II.");
        // "APPLIED FOR" in any letter case is the one SSN without digits that is stored.
        cases.push_back({prefix + "SsnAppliedFor", route, 1, file({Row({{"R_SSN", "applied for"}})}), {},
                         "1|999-00-0001|Old||Timer|;2|APPLIED FOR|Ann||Lee|1 Oak Rd",
                         "2|1|Ann|Lee|APPLIED FOR|1 Oak Rd|62701|1E|95.50||||-1", kAnnPages, ""});
        // Codes by month are a line 14 code too.
        cases.push_back({prefix + "Line14ByMonth", route, 1,
                         file({Row({{"CODE_14_ALL", ""}, {"AMT_15_ALL", ""}, {"CODE_14_JAN", "1A"}, {"CODE_14_FEB", "1H"}})}), {},
                         kAnnPerson, "2|1|Ann|Lee|301-22-3333|1 Oak Rd|62701||||||-1", kAnnPages, ""});
        // A 1095-B holder without an SSN needs a date of birth; the holder's name is required too.
        cases.push_back({prefix + "PolicyHolderWithoutSsnOrBirthDate", route, 1, file({RowB({{"R_SSN", "APPLIED FOR"}})}, true), {}, {},
                         {}, {}, "|Ann|Lee|1 Oak Rd|The policy holder has neither an SSN nor a date of birth", {}, true});
        cases.push_back({prefix + "PolicyHolderWithoutLastName", route, 1, file({RowB({{"R_LNAME", ""}})}, true), {}, {}, {}, {},
                         "301-22-3333|Ann||1 Oak Rd|Please enter Full Name for this employee.", {}, true});
        cases.push_back({prefix + "PolicyHolderBornInstead", route, 1, file({RowB({{"R_SSN", "APPLIED FOR"}, {"R_DOB", "1/2/1980"}})}, true),
                         {}, "1|999-00-0001|Old||Timer|;2|APPLIED FOR|Ann||Lee|1 Oak Rd",
                         "2|1|Ann|Lee|APPLIED FOR|1 Oak Rd|B||||-1", kAnnPages, "", {}, true});
    }

    // Files written by other programs: the spreadsheet program computed =NA(), =1/0 and a reference
    // to a sheet that is gone and saved their errors as error cells (.xlsx, and .xls as error
    // records of formulas); openpyxl saved error values as error cells and a formula without any
    // value. Each holds records missing a required value and one good record.
    const QString spreadsheetListed = QStringLiteral(
        "#N/A|Ann|Lee|1 Oak Rd|The R_SSN holds the spreadsheet error #N/A;#N/A|Ann|Lee|1 Oak Rd|The TIN is incorrect;"
        "102-33-4444|Bob|Ray|1 Oak Rd|The R_POSTALCODE holds the spreadsheet error #DIV/0!;"
        "203-44-5555|Cy|#REF!|1 Oak Rd|The R_LNAME holds the spreadsheet error #REF!;"
        "305-66-7777|Eve||1 Oak Rd|Please enter Full Name for this employee.;"
        "306-77-8888|Fay|Hill|1 Oak Rd|Please select a required Offer of Coverage code in Part II.;"
        "307-88-9999|Gus|Ives|1 Oak Rd|Please complete employee's city.;307-88-9999|Gus|Ives|1 Oak Rd|Please complete employee's state.;"
        "307-88-9999|Gus|Ives|1 Oak Rd|Please complete employee's ZIP code.;");
    const QString unknownListed = QStringLiteral("unknown|Dee|Fox|1 Oak Rd|The TIN is incorrect");
    const QString halPerson = QStringLiteral("1|999-00-0001|Old||Timer|;2|308-99-1111|Hal||Jones|1 Oak Rd");
    const QString halForms = QStringLiteral("2|1|Hal|Jones|308-99-1111|1 Oak Rd|02134|1E|95.50||||-1");
    cases.push_back({"SpreadsheetProgramErrorCellsXlsx", Route::Workbook, 8, fixture("lo_values_1095c.xlsx"), {}, halPerson, halForms,
                     kAnnPages, spreadsheetListed + unknownListed});
    cases.push_back({"SpreadsheetProgramErrorCellsXls", Route::Workbook, 8, fixture("lo_values_1095c.xls"), {}, halPerson, halForms,
                     kAnnPages, spreadsheetListed + unknownListed});
    cases.push_back({"OpenpyxlErrorCellsAndFormulaWithoutValue", Route::Workbook, 9, fixture("op_values_1095c.xlsx"), {}, halPerson,
                     halForms, kAnnPages,
                     spreadsheetListed + QStringLiteral("309-11-2222|Ida||1 Oak Rd|Please enter Full Name for this employee.;") + unknownListed});

    // A name of five megabytes: previewed cut, checked whole, listed.
    cases.push_back({"TextFiveMegabyteName", Route::Text, 1, text({Row({{"R_FNAME", QString(5 << 20, 'N')}})}), {}, {}, {}, {},
                     "301-22-3333|" + QString(40, 'N') + "|Lee|1 Oak Rd|The R_FNAME is longer than 40 characters"});
    // The workbook's escape of a NUL character.
    cases.push_back({"WorkbookEscapedNul", Route::Workbook, 1, workbook({Row({{"R_FNAME", "An_x0000_n"}})}), {}, {}, {}, {},
                     QStringLiteral("301-22-3333|An") + QChar(0) + QStringLiteral("n|Lee|1 Oak Rd|") + kControl});
    // Half of a character pair (a lone surrogate), which would be stored as "?" and print so: the
    // workbook's escape of one is named as a NUL is; one unit of a UTF-16 text file, which the
    // file's reader gives as the replacement character (a name rule would drop it unseen), too.
    {
        const QString broken = QStringLiteral("The R_FNAME holds a broken character that cannot be stored");
        cases.push_back({"WorkbookEscapedLoneSurrogate", Route::Workbook, 1, workbook({Row({{"R_FNAME", "An_xD800_n"}})}), {}, {}, {}, {},
                         "301-22-3333|An?n|Lee|1 Oak Rd|" + broken});
        const QString line = TextLine(Row({{"R_FNAME", QStringLiteral("An") + QChar(0xDC00) + QStringLiteral("n")}})) + "\r\n";
        QByteArray utf16("\xFF\xFE", 2);
        for (const QChar c : line)
            utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        cases.push_back({"Utf16TextLoneSurrogate", Route::Text, 1, bytes(utf16), {}, {}, {}, {},
                         QStringLiteral("301-22-3333|An") + QChar(QChar::ReplacementCharacter) + QStringLiteral("n|Lee|1 Oak Rd|") + broken});
    }

    // Files saved by a spreadsheet program: a workbook with number formats, CSV in UTF-8 with line
    // feeds, with and without a byte-order mark, and in Windows-1252.
    cases.push_back({"SpreadsheetProgramWorkbook", Route::Workbook, 2, fixture("lo_1095c.xlsx"), {},
                     "1|999-00-0001|Old||Timer|;2|102-33-4444|Pat||O\"Brien|9 Elm St;3|301-22-3333|José||Muñoz|12 Oak Rd",
                     "2|1|Pat|O\"Brien|102-33-4444|9 Elm St|60601|1A|||Kim O\"Brien|01/02/1980|-1;"
                     "3|1|José|Muñoz|301-22-3333|12 Oak Rd|02134|1E|1234.50|2C|||-1",
                     "2|1;3|1", ""});
    const QString csvPerson = QStringLiteral("1|999-00-0001|Old||Timer|;2|102-33-4444|Pat||O\"Brien|9 Elm St;3|301-22-3333|José||Muñoz|12 Oak Rd, Unit 4");
    const QString csvForms = QStringLiteral("2|1|Pat|O\"Brien|102-33-4444|9 Elm St|60601|1A|||||-1;"
                                            "3|1|José|Muñoz|301-22-3333|12 Oak Rd, Unit 4|02134|1E|95.50|2C|||-1");
    for (const auto& [name, csv] : {std::pair{"SpreadsheetProgramCsvUtf8", "lo_1095c_utf8.csv"},
                                    std::pair{"SpreadsheetProgramCsvUtf8WithByteOrderMark", "lo_1095c_utf8_bom.csv"},
                                    std::pair{"SpreadsheetProgramCsvWindows1252", "lo_1095c_1252.csv"}})
        cases.push_back({name, Route::Text, 2, fixture(csv), {}, csvPerson, csvForms, "2|1;3|1", ""});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(FilesUsersBring, ImportFaults, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

} // namespace

namespace {

// Damaged text files through the whole text route, seeded and bounded: a valid file of three forms
// mutated as a bad day would (bytes changed, NULs and control bytes put in, line ends swapped, cut
// short, random bytes). Each import ends without a crash (the tests run under the sanitizers); a
// refused file leaves every stored row as it was; whatever is stored is what the program can read,
// and Overwrite never leaves the company without forms.
TEST_F(ImportScreen, DamagedTextFilesAreRefusedOrStoredReadablyNeverHalfway)
{
    dialogs.SetLenient(true);
    std::mt19937 random(1095045u);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const QByteArray good = Utf8Lines({Row({{"R_FNAME", "José"}, {"R_LNAME", "Muñoz"}}), Row({{"R_SSN", "102-33-4444"}, {"AMT_15_ALL", "$1,234.50"}}),
                                       Row({{"R_SSN", "203-44-5555"}, {"R_LNAME", "O’Brien"}})});
    const std::function<QByteArray()> damage[] = {
        [&] {   // bytes changed
            QByteArray b = good;
            for (int i = pick(1, 20); i > 0; --i)
                b[pick(0, int(b.size()) - 1)] = char(pick(0, 255));
            return b;
        },
        [&] { return QByteArray(good).insert(pick(0, int(good.size())), QByteArray(pick(1, 3), '\0')); },   // NULs
        [&] {   // control bytes
            QByteArray b = good;
            for (int i = pick(1, 40); i > 0; --i)
                b.insert(pick(0, int(b.size())), char(pick(1, 31)));
            return b;
        },
        [&] {   // line ends swapped
            QByteArray b = good;
            return b.replace("\r\n", pick(0, 1) ? QByteArray("\n") : QByteArray("\r"));
        },
        [&] { return good.left(pick(0, int(good.size()))); },                       // cut short
        [&] { return QByteArray(good).insert(pick(0, int(good.size())), "\xC3\x28\xFF"); },   // not UTF-8
        [&] { return QByteArray(good).replace('"', pick(0, 1) ? "" : "\"\""); },   // qualifiers lost or doubled
        [&] { return RandomBytes(pick(1, 2000), unsigned(pick(0, 1 << 30))); },      // random bytes
    };
    int refused = 0, loaded = 0;
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        const int kind = round % int(std::size(damage));
        const QByteArray bytes = damage[kind]();
        const QString path = WriteText(QStringLiteral("damaged%1.csv").arg(round), bytes);
        const QStringList before = StoredTables();
        text_import::LineReader judge(path);
        const bool text = judge.Open(nullptr);

        // The company and template stay chosen from one import to the next.
        if (round == 0)
            Choose(CompanyEntry(0), "1095-C", "3");
        else
            screen->txtExcelRecord->SetText("3");
        Click(screen->optASCII);
        dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
        dialogs.ExpectOpenFile(path);
        if (text) {
            dialogs.ExpectModal("FrmImportTextFile", [](ui::Form& form) {
                auto* w = static_cast<FrmImportTextFile*>(&form);
                Click(w->cmdNext);
                Click(w->cmdNext);
                Click(w->optDelimiter[2]);
                testing_support::Pick(w->cboQualifier, "\"");
                Click(w->cmdFinish);
            });
        } else {
            dialogs.ExpectMsgBox("The file " + path + kNotText, ui::vbOK, "Import Data");
        }
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();

        const QStringList after = StoredTables();
        if (!text) {
            EXPECT_EQ(after, before);
            ++refused;
            continue;
        }
        ++loaded;
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
        EXPECT_GE(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7"), 1) << bytes.toHex().toStdString();
        // What is stored reads as it stands: names without control characters, amounts as numbers.
        auto rows = Db().OpenRecordset("SELECT R_FNAME, R_LNAME, R_ADDR, R_CITY, R_STATE, R_POSTALCODE, AMT_15_ALL FROM [1095C] "
                                       "WHERE COMPFEDID = 7",
                                       db::dbOpenSnapshot);
        for (; !rows->Eof(); rows->MoveNext()) {
            for (int i = 0; i < 6; ++i)
                EXPECT_FALSE(import_rules::HasControlCharacter(rows->Fields(i).toString())) << rows->Fields(i).toString().toStdString();
            const QString amount = rows->Fields(6).toString();
            EXPECT_TRUE(amount.isEmpty() || QRegularExpression("^\\d*\\.\\d\\d$").match(amount).hasMatch()) << amount.toStdString();
        }
    }
    // The seed gives both roads.
    EXPECT_GT(refused, 3);
    EXPECT_GT(loaded, 10);
}

} // namespace

namespace {

// The 1095-B import lists its faulty rows by the same rules, on both routes.
TEST_F(ImportScreen, A1095BRowThatCannotBeStoredAsItStandsIsListedOnBothRoutes)
{
    const std::vector<Fields> rows = {
        RowB({{"EMPLOYERNAME", "Acme\aTools"}}),
        RowB({{"R_FNAME", "Bob"}, {"R_LNAME", "Ray"}, {"R_SSN", "102-33-4444"}, {"PART4_23A", QString(51, 'K')}, {"PART4_23B", "102-33-4444"},
              {"PART4_23D", "T"}}),
        RowB({{"R_FNAME", "Cy"}, {"R_LNAME", "Doe"}, {"R_SSN", "203-44-5555"}}),
    };
    const QString listed = QStringLiteral("SELECT SSN, FirstName, NOTES, FILETYPE FROM TempPayeeErr WHERE CompanyID = 7 ORDER BY SSN");
    const QString expected = QStringLiteral("102-33-4444|Bob|The PART4_23A is longer than 50 characters|1095-B;"
                                            "301-22-3333|Ann|The EMPLOYERNAME holds a control character|1095-B");
    const QString question = QStringLiteral("You are about to import a list of tax data of 1095-B");

    Choose(CompanyEntry(0), "1095-B", "3");
    dialogs.ExpectMessageBoxEx(testing_support::Containing(question), 1, "Import Data");
    dialogs.ExpectOpenFile(Workbook1095C(rows, true));
    ExpectErrorsFound();
    Click(screen->cmdImport);
    EXPECT_EQ(Rows(listed), expected);
    EXPECT_EQ(Rows("SELECT R_FNAME, R_SSN FROM [1095B] WHERE COMPFEDID = 7"), "Cy|203-44-5555");

    // The same rows as text, in the staging table's column order.
    QByteArray text;
    for (const Fields& r : rows) {
        QStringList out;
        for (const auto& c : import_staging::Columns1095B())
            out << QLatin1Char('"') + (r.count(c.name) ? r.at(c.name) : QString()) + QLatin1Char('"');
        text += out.join(QLatin1Char(',')).toUtf8() + "\n";
    }
    Click(screen->optASCII);
    screen->txtExcelRecord->SetText("3");
    dialogs.ExpectMessageBoxEx(testing_support::Containing(question), 1, "Import Data");
    dialogs.ExpectOpenFile(WriteText("b.csv", text));
    dialogs.ExpectModal("FrmImportTextFile", [this](ui::Form& form) {
        auto* w = static_cast<FrmImportTextFile*>(&form);
        ToFieldPage(w);
        Click(w->optDelimiter[2]);
        testing_support::Pick(w->cboQualifier, "\"");
        ExpectErrorsFound();
        Click(w->cmdFinish);
    });
    Click(screen->cmdImport);
    EXPECT_EQ(Rows(listed), expected);
    EXPECT_EQ(Rows("SELECT R_FNAME, R_SSN FROM [1095B] WHERE COMPFEDID = 7"), "Cy|203-44-5555");
}

} // namespace

namespace {

// A worksheet holding more records than the count typed: the records after the count are not
// read, and the closing status says how many the worksheet holds and how many were imported,
// for a workbook made here and for one openpyxl wrote.
TEST_F(ImportScreen, AWorkbookReadOnlyInPartSaysHowManyRecordsItHolds)
{
    std::vector<Fields> rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back(Row({{"R_FNAME", QStringLiteral("P%1").arg(i)}, {"R_SSN", QStringLiteral("4%1-22-3333").arg(i, 2, 10, QLatin1Char('0'))}}));
    // The fourth record is listed: ten read, nine imported.
    rows[3]["R_CITY"] = QString();
    struct Case {
        const char* name;
        QString path;
        QString records;
        QString status;
        long long stored;
    };
    const Case cases[] = {
        {"made here", Workbook1095C(rows), "10",
         " 1095-C tax file is imported. The worksheet holds 12 records; the first 10 were read and 9 of them imported.", 9},
        {"every record read", Workbook1095C(rows), "12", " 1095-C tax file is imported.", 11},
        {"openpyxl", FixturePath("op_many_1095c.xlsx"), "10",
         " 1095-C tax file is imported. The worksheet holds 12 records; the first 10 were read and 10 of them imported.", 10},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (first)
            Choose(CompanyEntry(0), "1095-C", c.records);
        else
            screen->txtExcelRecord->SetText(c.records);
        first = false;
        dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
        dialogs.ExpectOpenFile(c.path);
        if (c.stored < c.records.toLongLong())
            ExpectErrorsFound();
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();
        EXPECT_EQ(screen->SSPanel->Caption(), c.status);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7 AND FINISHED <> 0"), c.stored);
    }
}

} // namespace
