// Text files of 1095-C forms as programs and users write them, imported through "Import Data" with
// Overwrite over a company whose 1095-C is finished: a quoted value holding a line break (a
// spreadsheet cell of two lines), a quote that never closes, UTF-8 and Windows-1252 lines in one
// file, "Unicode Text" in UTF-16 of either byte order. Each case checks the stored employees, forms
// and second pages and the import error list exactly. And the employee list, which the text
// format does not read, says so before it asks anything.
#include "ImportScreenFixture.h"
#include <QDir>
#include <QRegularExpression>
#include <functional>
#include <random>

using namespace import_screen_test;

namespace {

using Fields = std::map<QString, QString>;

const QString kPerson = QStringLiteral("SELECT PERSID, SSN, FNAME, LNAME, ADDRESS1, CITY, STATE, ZIP FROM PERSON WHERE COMPANYID = 7 "
                                       "ORDER BY PERSID");
const QString kForms = QStringLiteral("SELECT PERSID, ID_CLIENT, R_FNAME, R_LNAME, R_SSN, R_ADDR, R_CITY, R_STATE, R_POSTALCODE, "
                                      "CODE_14_ALL, AMT_15_ALL, CODE_16_ALL, FINISHED FROM [1095C] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kPages = QStringLiteral("SELECT PERSID, ID_CLIENT FROM [1095C2] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kErrors = QStringLiteral("SELECT SSN, FirstName, LastName, Address1, City, NOTES, FILETYPE FROM TempPayeeErr "
                                       "WHERE CompanyID = 7 ORDER BY SSN, NOTES");

enum Delimiter { Tab = 0, Comma = 2 };

class TextRoute;

struct TextCase {
    std::string name;
    std::function<QString(TextRoute&)> file;
    Delimiter delimiter;
    QString person;    // empty: nothing stored, every table as it was
    QString forms;
    QString pages;
    QString errors;
    QString refusal = QString();   // a file refused before the wizard: the message's end
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextRoute : public ImportScreen, public testing::WithParamInterface<TextCase> {
public:
    QString Text(const QByteArray& bytes) { return WriteText(QStringLiteral("forms.txt"), bytes); }

protected:
    void SetUp() override
    {
        ImportScreen::SetUp();
        if (HasFatalFailure())
            return;
        Db().Execute("UPDATE [1095C] SET FINISHED = -1, R_FNAME = 'Old', R_LNAME = 'Timer' WHERE COMPFEDID = 7");
    }
};

QString FixturePath(const char* name)
{
    return QDir::cleanPath(QStringLiteral(FILARION_SOURCE_RESOURCES) + QStringLiteral("/../tests/import/fixtures/") + QLatin1String(name));
}

// Lines of forms with every value in double quotes, UTF-8.
QByteArray Csv(const std::vector<Fields>& rows, const QByteArray& end = "\r\n")
{
    QByteArray bytes;
    for (const Fields& r : rows)
        bytes += QuotedLine(import_staging::Columns1095C(), r).toUtf8() + end;
    return bytes;
}

// "Unicode Text" as a spreadsheet program saves it: UTF-16 behind its byte-order mark, values
// separated by tabs, a value in double quotes only when it holds a tab, a quote or a line end.
QByteArray UnicodeText(const std::vector<Fields>& rows, bool bigEndian)
{
    QString text;
    for (const Fields& r : rows) {
        QStringList values;
        for (const auto& c : import_staging::Columns1095C()) {
            QString v = r.count(c.name) ? r.at(c.name) : QString();
            if (v.contains(QRegularExpression(QStringLiteral("[\t\"\r\n]"))))
                v = QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            values << v;
        }
        text += values.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes += bigEndian ? char(u >> 8) : char(u & 0xFF);
        bytes += bigEndian ? char(u & 0xFF) : char(u >> 8);
    }
    return bytes;
}

// The forms of the cases, changed by a case.
const Fields kAnn = {{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", "301-22-3333"}, {"R_ADDR", "1 Oak Rd"}, {"R_CITY", "Springfield"},
                     {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"}, {"CODE_14_ALL", "1E"}, {"AMT_15_ALL", "95.50"}};
const Fields kBob = {{"R_FNAME", "Bob"}, {"R_LNAME", "Ray"}, {"R_SSN", "102-33-4444"}, {"R_ADDR", "9 Elm St"}, {"R_CITY", "Chicago"},
                     {"R_STATE", "IL"}, {"R_POSTALCODE", "60601"}, {"CODE_14_ALL", "1A"}};
const Fields kCy = {{"R_FNAME", "Cy"}, {"R_LNAME", "Doe"}, {"R_SSN", "203-44-5555"}, {"R_ADDR", "8 Pine Ave"}, {"R_CITY", "Boston"},
                    {"R_STATE", "MA"}, {"R_POSTALCODE", "02134"}, {"CODE_14_ALL", "1H"}};

Fields Changed(Fields fields, const Fields& change)
{
    for (const auto& [k, v] : change)
        fields[k] = v;
    return fields;
}

const QString kLineBreak = QStringLiteral("holds a line break|1095-C");

std::vector<TextCase> Cases()
{
    std::vector<TextCase> cases;
    auto bytes = [](QByteArray b) { return [b](TextRoute& t) { return t.Text(b); }; };
    auto fixture = [](const char* name) { return [name](TextRoute&) { return FixturePath(name); }; };

    // A quoted value with a line break is read whole: its row is listed with the reason, the form
    // after it is stored, nothing is cut.
    cases.push_back({"HandCsvCrLfInAddress", bytes(Csv({Changed(kAnn, {{"R_ADDR", "1 Elm St\r\nApt 2"}}), kBob})), Comma,
                     "1|999-00-0001|Old|Timer||||;2|102-33-4444|Bob|Ray|9 Elm St|Chicago|IL|60601",
                     "2|1|Bob|Ray|102-33-4444|9 Elm St|Chicago|IL|60601|1A|||-1", "2|1",
                     "301-22-3333|Ann|Lee|1 Elm St\r\nApt 2|Springfield|The R_ADDR " + kLineBreak});
    // A line feed, a lone carriage return: every row listed, so the finished form is not replaced.
    cases.push_back({"HandCsvLineFeedAndLoneCarriageReturn",
                     bytes(Csv({Changed(kAnn, {{"R_CITY", "Spring\nfield"}}), Changed(kBob, {{"R_FNAME", "Bo\rb"}})}, "\n")), Comma, {}, {}, {},
                     "102-33-4444|Bo\rb|Ray|9 Elm St|Chicago|The R_FNAME " + kLineBreak + ";"
                     "301-22-3333|Ann|Lee|1 Oak Rd|Spring\nfield|The R_CITY " + kLineBreak});
    // A quote that never closes: its line alone, listed; the line after it a form of its own.
    cases.push_back({"HandUnclosedQuote",
                     bytes("Ann,,Lee,,301-22-3333,\"1 Elm St,Springfield,IL,62701,,,1E\r\n"
                           "Bob,,Ray,,102-33-4444,9 Elm St,Chicago,IL,60601,,,1A\r\n"),
                     Comma, "1|999-00-0001|Old|Timer||||;2|102-33-4444|Bob|Ray|9 Elm St|Chicago|IL|60601",
                     "2|1|Bob|Ray|102-33-4444|9 Elm St|Chicago|IL|60601|1A|||-1", "2|1",
                     "301-22-3333|Ann|Lee|1 Elm St,Springfield,IL,62701,,,1E||The R_ADDR has no closing quote|1095-C"});
    // One Windows-1252 line in a UTF-8 file garbles no other line.
    cases.push_back({"HandMixedEncodings",
                     bytes(Csv({Changed(kAnn, {{"R_FNAME", "José"}, {"R_LNAME", "Muñoz"}})}) +
                           QuotedLine(import_staging::Columns1095C(), Changed(kBob, {{"R_FNAME", "Zoë"}, {"R_LNAME", "Núñez"}})).toLatin1() + "\r\n" +
                           Csv({Changed(kCy, {{"R_FNAME", "小明"}, {"R_LNAME", "王"}})})),
                     Comma,
                     "1|999-00-0001|Old|Timer||||;2|102-33-4444|Zoë|Núñez|9 Elm St|Chicago|IL|60601;"
                     "3|203-44-5555|小明|王|8 Pine Ave|Boston|MA|02134;4|301-22-3333|José|Muñoz|1 Oak Rd|Springfield|IL|62701",
                     "2|1|Zoë|Núñez|102-33-4444|9 Elm St|Chicago|IL|60601|1A|||-1;3|1|小明|王|203-44-5555|8 Pine Ave|Boston|MA|02134|1H|||-1;"
                     "4|1|José|Muñoz|301-22-3333|1 Oak Rd|Springfield|IL|62701|1E|95.50||-1",
                     "2|1;3|1;4|1", ""});
    // "Unicode Text" in either byte order, a character beyond the first plane and a quoted line
    // break included.
    for (const bool bigEndian : {false, true})
        cases.push_back({bigEndian ? "HandUtf16BigEndian" : "HandUtf16LittleEndian",
                         bytes(UnicodeText({Changed(kAnn, {{"R_ADDR", "1 Elm St\r\nApt 2"}}), Changed(kBob, {{"R_LNAME", "𠮷田"}}),
                                            Changed(kCy, {{"R_FNAME", "小明"}, {"R_LNAME", "王"}, {"R_CITY", "Boston\tMA"}})},
                                           bigEndian)),
                         Tab, "1|999-00-0001|Old|Timer||||;2|102-33-4444|Bob|𠮷田|9 Elm St|Chicago|IL|60601",
                         "2|1|Bob|𠮷田|102-33-4444|9 Elm St|Chicago|IL|60601|1A|||-1", "2|1",
                         "203-44-5555|小明|王|8 Pine Ave|Boston\tMA|The R_CITY holds a control character|1095-C;"
                         "301-22-3333|Ann|Lee|1 Elm St\r\nApt 2|Springfield|The R_ADDR " + kLineBreak});
    // Random bytes behind a UTF-16 mark are still no text: refused by name, nothing deleted.
    std::mt19937 random(1095u);
    QByteArray noise("\xFF\xFE");
    for (int i = 0; i < 4096; ++i)
        noise += char(std::uniform_int_distribution<int>(1, 255)(random));
    cases.push_back({"Utf16MarkBeforeRandomBytes", bytes(noise), Tab, {}, {}, {}, "", " is not a text file. Nothing was imported."});
    // A file without a character is said to be empty once, before the wizard, nothing deleted.
    cases.push_back({"EmptyFile", bytes(QByteArray()), Tab, {}, {}, {}, "", " is empty. Nothing was imported."});
    cases.push_back({"Utf8MarkAlone", bytes("\xEF\xBB\xBF"), Tab, {}, {}, {}, "", " is empty. Nothing was imported."});
    cases.push_back({"Utf16MarkAlone", bytes("\xFF\xFE"), Tab, {}, {}, {}, "", " is empty. Nothing was imported."});

    // Files other programs wrote: the spreadsheet program's CSV of a cell of two lines (line
    // feeds), Python's csv module's (CR LF inside and after the value).
    const QString pat = QStringLiteral("1|999-00-0001|Old|Timer||||;2|102-33-4444|Pat|O\"Brien|9 Elm St, Unit 4|Chicago|IL|60601");
    const QString patForm = QStringLiteral("2|1|Pat|O\"Brien|102-33-4444|9 Elm St, Unit 4|Chicago|IL|60601|1A|||-1");
    for (const auto& [name, file, address] : {std::tuple{"SpreadsheetProgramCsvCellOfTwoLines", "lo_1095c_linebreak.csv", "1 Elm St\nApt 2"},
                                              std::tuple{"PythonCsvCellOfTwoLines", "py_1095c_linebreak.csv", "1 Elm St\r\nApt 2"}})
        cases.push_back({name, fixture(file), Comma, pat, patForm, "2|1",
                         QStringLiteral("301-22-3333|José|Núñez|") + QString::fromUtf8(address) + "|Springfield|The R_ADDR " + kLineBreak});
    // A UTF-8 export with a Windows-1252 export of another form appended.
    cases.push_back({"SpreadsheetProgramCsvOfMixedEncodings", fixture("lo_1095c_mixed.csv"), Comma,
                     pat + ";3|203-44-5555|小明|王|8 Pine Ave|Boston|MA|02134;4|301-22-3333|José|Núñez|1 Elm St Apt 2|Springfield|IL|62701",
                     patForm + ";3|1|小明|王|203-44-5555|8 Pine Ave|Boston|MA|02134|1H|||-1;"
                               "4|1|José|Núñez|301-22-3333|1 Elm St Apt 2|Springfield|IL|62701|1E|95.50|2C|-1",
                     "2|1;3|1;4|1", ""});
    // "Unicode Text" from the spreadsheet program (little-endian) and from Python (big-endian).
    for (const auto& [name, file] : {std::pair{"SpreadsheetProgramUnicodeText", "lo_1095c_utf16le.txt"},
                                     std::pair{"PythonUtf16BigEndian", "py_1095c_utf16be.txt"}})
        cases.push_back({name, fixture(file), Tab,
                         pat + ";3|301-22-3333|José|Núñez|1 Elm St Apt 2|Springfield|IL|62701;4|304-55-6666|Kenji|𠮷田|5 Bay Rd|Seattle|WA|98101",
                         patForm + ";3|1|José|Núñez|301-22-3333|1 Elm St Apt 2|Springfield|IL|62701|1E|95.50|2C|-1;"
                                   "4|1|Kenji|𠮷田|304-55-6666|5 Bay Rd|Seattle|WA|98101|1H|||-1",
                         "2|1;3|1;4|1", ""});
    return cases;
}

TEST_P(TextRoute, StoresWhatTheFileHoldsAndListsARowItCannotStoreAsItStands)
{
    const TextCase& c = GetParam();
    const QString path = c.file(*this);
    const QStringList before = StoredTables();
    Choose(CompanyEntry(0), "1095-C", "9");
    Click(screen->optASCII);
    dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
    dialogs.ExpectOpenFile(path);
    if (!c.refusal.isEmpty()) {
        dialogs.ExpectMsgBox("The file " + path + c.refusal, ui::vbOK, "Import Data");
    } else {
        dialogs.ExpectModal("FrmImportTextFile", [this, &c](ui::Form& form) {
            auto* w = static_cast<FrmImportTextFile*>(&form);
            ToFieldPage(w);
            Click(w->optDelimiter[static_cast<size_t>(c.delimiter)]);
            testing_support::Pick(w->cboQualifier, "\"");
            if (!c.errors.isEmpty())
                ExpectErrorsFound();
            Click(w->cmdFinish);
        });
    }
    Click(screen->cmdImport);

    if (c.person.isEmpty()) {
        EXPECT_EQ(StoredTables(), before);
        EXPECT_TRUE(screen->SSPanel->Caption().contains("tax file is not imported.")) << screen->SSPanel->Caption().toStdString();
    } else {
        EXPECT_EQ(screen->SSPanel->Caption(), "1095C tax file is imported.");
        EXPECT_EQ(Rows(kPerson), c.person);
        EXPECT_EQ(Rows(kForms), c.forms);
        EXPECT_EQ(Rows(kPages), c.pages);
    }
    EXPECT_EQ(Rows(kErrors), c.errors);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
}

INSTANTIATE_TEST_SUITE_P(FilesProgramsWrite, TextRoute, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// The employee list is read from workbooks only: with the text format the screen says so before
// it asks Overwrite or Add, and nothing is read, deleted or imported.
TEST_F(ImportScreen, TheEmployeeListSaysBeforeTheQuestionThatTextIsNotReadForIt)
{
    const QStringList before = StoredTables();
    Choose(CompanyEntry(0), "Employees List", "3");
    Click(screen->optASCII);
    dialogs.ExpectMsgBox("The employee list is imported from a workbook only. Please choose \"Spreadsheet (Excel)\" to import employees.",
                         ui::vbOK, "Import Data");
    Click(screen->cmdImport);
    dialogs.VerifyAndClear();
    EXPECT_EQ(StoredTables(), before);
    EXPECT_EQ(screen->txtExcelRecord->Text(), "3");
    EXPECT_TRUE(screen->cmdImport->Enabled());

    // The same choice with the workbook format goes on to the question.
    Click(screen->optSpreadsheet);
    dialogs.ExpectMessageBoxEx(testing_support::Containing("You are about to import a list of employees for this company?"), 3, "Import Data");
    Click(screen->cmdImport);
    EXPECT_EQ(StoredTables(), before);
}

// A load that stops part way (the rows cannot be stored when the run ends) says why in a box titled
// as the wizard's other boxes are, and leaves no share of the stopped run shown as done: the panel
// says the file is not imported, and nothing is staged.
TEST_F(ImportScreen, ALoadThatStopsShowsNoShareOfItAsDone)
{
    // Every staged row adds a row that the end of the run cannot keep.
    Db().Execute("PRAGMA foreign_keys = ON");
    Db().Execute("CREATE TABLE Anchor (Id INTEGER PRIMARY KEY)");
    Db().Execute("CREATE TABLE Tied (AnchorId INTEGER REFERENCES Anchor(Id) DEFERRABLE INITIALLY DEFERRED)");
    Db().Execute("CREATE TRIGGER TieEveryRow AFTER INSERT ON y151095C BEGIN INSERT INTO Tied VALUES (1); END");
    QByteArray text;
    for (int i = 0; i < 40; ++i)
        text += QuotedLine(import_staging::Columns1095C(),
                           WithAddress({{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", QStringLiteral("301-22-%1").arg(3000 + i)},
                                        {"CODE_14_ALL", "1H"}}))
                    .toUtf8() +
                "\r\n";
    Choose(CompanyEntry(0), "1095-C", "40");
    Click(screen->optASCII);
    dialogs.ExpectMessageBoxEx(testing_support::Containing("You are about to import a list of tax data of 1095-C"), 1);
    dialogs.ExpectOpenFile(WriteText(QStringLiteral("forms.txt"), text));
    dialogs.ExpectModal("FrmImportTextFile", [this](ui::Form& form) {
        auto* w = static_cast<FrmImportTextFile*>(&form);
        ToFieldPage(w);
        Click(w->optDelimiter[2]);
        testing_support::Pick(w->cboQualifier, "\"");
        dialogs.ExpectMsgBox(testing_support::Containing("The rows could not be stored"), ui::vbOK, "Error:");
        Click(w->cmdFinish);
        dialogs.VerifyAndClear();
        EXPECT_EQ(w->CurrentPage(), 2);
        EXPECT_EQ(w->lblPercent->Caption(), "");
        EXPECT_EQ(screen->SSPanel->Caption(), "1095C tax file is not imported.");
        dialogs.ExpectMsgBox("Would you like to cancel the Text Import Wizard?", ui::vbYes, "Text Import Wizard");
        Click(w->cmdCancel);
    });
    Click(screen->cmdImport);
    EXPECT_FALSE(screen->SSPanel->Caption().contains(QLatin1Char('%'))) << screen->SSPanel->Caption().toStdString();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095C"), 0);
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7"), "1|999-00-0001");
}

} // namespace
