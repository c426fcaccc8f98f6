// Text files laid out as the import templates that Get Template hands out, imported through
// "Import Data" with Overwrite over a company whose 1095-C and 1095-B are finished: each template
// filled with two forms and saved as CSV by the spreadsheet program (its heading row, the note of
// row 2, the empty rows 3 to 9), with "First Row Contains Field Names" ticked and not; a 1095-B
// file in the template's column order and one in the staging table's, which holds eight columns
// more; and a 1095-B file of neither layout, refused before anything is deleted. Each case checks
// the stored employees, forms and second pages and the import error list exactly.
#include "ImportScreenFixture.h"
#include <QDir>
#include <QFile>
#include <functional>

using namespace import_screen_test;

namespace {

using Fields = std::map<QString, QString>;

const QString kPerson = QStringLiteral("SELECT PERSID, SSN, FNAME, MNAME, LNAME, ADDRESS1, CITY, STATE, ZIP FROM PERSON "
                                       "WHERE COMPANYID = 7 ORDER BY PERSID");
const QString kFormsC = QStringLiteral("SELECT PERSID, ID_CLIENT, R_FNAME, R_MNAME, R_LNAME, R_SSN, R_ADDR, R_CITY, R_STATE, R_POSTALCODE, "
                                       "CODE_14_ALL, AMT_15_ALL, CODE_16_ALL, PART3_COVERAGE, PART3_17A, PART3_17B, PART3_17D, "
                                       "PART3_22A, PART3_22C, PART3_22_OCT, PART3_22_NOV, PART3_22_DEC, FINISHED "
                                       "FROM [1095C] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kPagesC = QStringLiteral("SELECT PERSID, ID_CLIENT FROM [1095C2] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kFormsB = QStringLiteral("SELECT PERSID, ID_CLIENT, R_FNAME, R_MNAME, R_LNAME, R_SSN, R_DOB, R_ADDR, R_CITY, R_STATE, "
                                       "R_POSTALCODE, POLICY_ORIGIN, EMPLOYERNAME, EMPLOYER_EIN, EMPLOYER_ADDRESS, EMPLOYER_CITY, "
                                       "EMPLOYER_STATE, EMPLOYER_POSTAL, P_NAME, FEDERALID, PART4_23A, PART4_23B, PART4_23D, "
                                       "PART4_28A, PART4_28C, PART4_28_OCT, PART4_28_NOV, PART4_28_DEC, FINISHED "
                                       "FROM [1095B] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kPagesB = QStringLiteral("SELECT PERSID, ID_CLIENT FROM [1095B2] WHERE COMPFEDID = 7 ORDER BY PERSID, ID_CLIENT");
const QString kErrors = QStringLiteral("SELECT SSN, FirstName, LastName, NOTES, FILETYPE FROM TempPayeeErr WHERE CompanyID = 7 "
                                       "ORDER BY SSN, NOTES");

// The two forms of each template fixture (make_template_fixtures.py), for the files the cases write.
const Fields kAnnB = {{"R_FNAME", "Ann"}, {"R_MNAME", "q"}, {"R_LNAME", "O'Neil"}, {"R_SSN", "301-22-3333"}, {"R_DOB", "04/05/1970"},
                      {"R_ADDR", "12 Oak Rd, Unit 4"}, {"R_CITY", "Springfield"}, {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"},
                      {"POLICY_ORIGIN", "B"}, {"EMPLOYERNAME", "Kid's Employer"}, {"EMPLOYER_EIN", "12-3456780"},
                      {"EMPLOYER_ADDR", "5 Mill Rd"}, {"EMPLOYER_CITY", "Peoria"}, {"EMPLOYER_STATE", "IL"}, {"EMPLOYER_POSTAL", "61602"},
                      {"PART4_23A", "Ann O'Neil"}, {"PART4_23B", "301-22-3333"}, {"PART4_23D", "T"}};
const Fields kBobB = {{"R_FNAME", "Bob"}, {"R_LNAME", "Ray"}, {"R_SSN", "102-33-4444"}, {"R_ADDR", "9 Elm St"}, {"R_CITY", "Boston"},
                      {"R_STATE", "MA"}, {"R_POSTALCODE", "02134"}, {"POLICY_ORIGIN", "C"}, {"PART4_23A", "Bob Ray"},
                      {"PART4_23B", "102-33-4444"}, {"PART4_23D", "T"}, {"PART4_28A", "Zed Ray"}, {"PART4_28C", "01/02/2010"},
                      {"PART4_28_NOV", "T"}, {"PART4_28_DEC", "T"}};

// What the two forms of either template store, whichever layout brought them (a holder's date of
// birth is kept only without an SSN).
const QString kStoredPerson = QStringLiteral("1|999-00-0001|Old||Timer||||;"
                                             "2|102-33-4444|Bob|Q|Ray|9 Elm St|Boston|MA|02134;"
                                             "3|301-22-3333|Ann||O\"Neil|12 Oak Rd, Unit 4|Springfield|IL|62701");
const QString kStoredPersonB = QStringLiteral("1|999-00-0001|Old||Timer||||;"
                                              "2|102-33-4444|Bob||Ray|9 Elm St|Boston|MA|02134;"
                                              "3|301-22-3333|Ann|Q|O\"Neil|12 Oak Rd, Unit 4|Springfield|IL|62701");
const QString kStoredFormsC = QStringLiteral("2|1|Bob|Q|Ray|102-33-4444|9 Elm St|Boston|MA|02134|1A|||X|Kid Ray|102-33-5555|X|Zed Ray|01/02/2010||X|X|-1;"
                                             "3|1|Ann||O\"Neil|301-22-3333|12 Oak Rd, Unit 4|Springfield|IL|62701|1E|95.50|2C||||||||||-1");
const QString kStoredFormsB = QStringLiteral(
    "2|1|Bob||Ray|102-33-4444||9 Elm St|Boston|MA|02134|C|||||||Acme Tools |12-3456789|Bob Ray|102-33-4444|X|Zed Ray|01/02/2010||X|X|-1;"
    "3|1|Ann|Q|O\"Neil|301-22-3333|04/05/1970|12 Oak Rd, Unit 4|Springfield|IL|62701|B|Kid\"s Employer|12-3456780|5 Mill Rd|Peoria|IL|"
    "61602|Acme Tools |12-3456789|Ann O\"Neil|301-22-3333|X||||||-1");
const QString kStoredPages = QStringLiteral("2|1;3|1");

// The company's finished forms, as a case that stores nothing leaves them.
const QString kOldFormsC = QStringLiteral("1|1||||999-00-0001|||||||||||||||||-1");
const QString kOldFormsB = QStringLiteral("1|1") + QString(27, QLatin1Char('|')) + QStringLiteral("-1");

class TemplateText;

struct LayoutCase {
    std::string name;
    bool formB;
    std::function<QString(TemplateText&)> file;
    bool names;        // "First Row Contains Field Names" ticked
    QString person;    // empty: nothing stored
    QString forms;
    QString refusal = QString();   // the wizard's message when it refuses the file
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

QString FixturePath(const char* name)
{
    return QDir::cleanPath(QStringLiteral(FILARION_SOURCE_RESOURCES) + QStringLiteral("/../tests/import/fixtures/") + QLatin1String(name));
}

QByteArray FixtureBytes(const char* name)
{
    QFile f(FixturePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A line of the fields in the order of the names, unquoted values joined by commas; a value with a
// comma is quoted.
QByteArray Line(const QStringList& order, const Fields& fields)
{
    QStringList values;
    for (const QString& name : order) {
        const auto found = fields.find(name);
        const QString v = found == fields.end() ? QString() : found->second;
        values << (v.contains(QLatin1Char(',')) ? QLatin1Char('"') + v + QLatin1Char('"') : v);
    }
    return values.join(QLatin1Char(',')).toUtf8() + "\n";
}

QStringList TableOrder()
{
    QStringList names;
    for (const auto& c : import_staging::Columns1095B())
        names << c.name;
    return names;
}

class TemplateText : public ImportScreen, public testing::WithParamInterface<LayoutCase> {
public:
    QString Text(const QByteArray& bytes) { return WriteText(QStringLiteral("forms.csv"), bytes); }

protected:
    void SetUp() override
    {
        ImportScreen::SetUp();
        if (HasFatalFailure())
            return;
        Db().Execute("UPDATE [1095C] SET FINISHED = -1 WHERE COMPFEDID = 7");
        Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED) VALUES (7, 1, '1', -1)");
        Db().Execute("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 1, '1')");
    }
};

std::vector<LayoutCase> Cases()
{
    std::vector<LayoutCase> cases;
    auto fixture = [](const char* name) { return [name](TemplateText&) { return FixturePath(name); }; };
    auto bytes = [](std::function<QByteArray()> make) { return [make](TemplateText& t) { return t.Text(make()); }; };

    // The templates saved as CSV: the heading row is never a form, ticked or not; the note of row 2
    // and the empty rows below it are passed over.
    for (const bool names : {true, false}) {
        const std::string how = names ? "NamesTicked" : "NamesNotTicked";
        cases.push_back({"1095CTemplateSavedAsCsv" + how, false, fixture("lo_1095c_template.csv"), names, kStoredPerson, kStoredFormsC});
        cases.push_back({"1095BTemplateSavedAsCsv" + how, true, fixture("lo_1095b_template.csv"), names, kStoredPersonB, kStoredFormsB});
    }
    // The 1095-B template's forms without its heading and note: 113 values a line, the template's order.
    cases.push_back({"1095BTemplateOrderWithoutHeading", true, bytes([] {
                         const QList<QByteArray> lines = FixtureBytes("lo_1095b_template.csv").split('\n');
                         return lines.mid(9).join('\n');
                     }),
                     false, kStoredPersonB, kStoredFormsB});
    // The same forms in the staging table's order, 121 values a line; with the table's heading line
    // too, unticked.
    cases.push_back({"1095BTableOrder", true, bytes([] { return Line(TableOrder(), kBobB) + Line(TableOrder(), kAnnB); }), false,
                     kStoredPersonB, kStoredFormsB});
    cases.push_back({"1095BTableOrderWithItsHeading", true,
                     bytes([] { return TableOrder().join(',').toUtf8() + "\n" + Line(TableOrder(), kBobB) + Line(TableOrder(), kAnnB); }),
                     false, kStoredPersonB, kStoredFormsB});
    // Two files put together: the second's heading (and the template's note and empty rows below
    // it) mid-file is passed over as the first's is, never staged as a form.
    for (const bool names : {true, false}) {
        const std::string how = names ? "NamesTicked" : "NamesNotTicked";
        for (const bool formB : {false, true})
            cases.push_back({std::string(formB ? "1095B" : "1095C") + "TemplateCsvFilesJoined" + how, formB, bytes([formB] {
                                 const QList<QByteArray> lines = FixtureBytes(formB ? "lo_1095b_template.csv" : "lo_1095c_template.csv").split('\n');
                                 return (lines.mid(0, 10) + lines.mid(0, 9) + lines.mid(10)).join('\n');
                             }),
                             names, formB ? kStoredPersonB : kStoredPerson, formB ? kStoredFormsB : kStoredFormsC});
    }
    cases.push_back({"1095BTableOrderFilesJoined", true, bytes([] {
                         const QByteArray heading = TableOrder().join(',').toUtf8() + "\n";
                         return heading + Line(TableOrder(), kBobB) + heading + Line(TableOrder(), kAnnB);
                     }),
                     false, kStoredPersonB, kStoredFormsB});
    // Lines of neither layout (the first 60 of the template's columns): refused before anything
    // is deleted, the finished form kept.
    const QString refusal = QStringLiteral(
        " holds 60 values. A 1095-B text file holds one form per line: either the 113 values of the 1095-B import template in the "
        "order of its columns, R_FNAME to PART4_28_DEC, as Get Template writes them, or the 121 values of the table y151095B in its "
        "order, which also holds SHOP_ID, P_NAME, FEDERALID, P_PHONE, P_ADDR, P_CITY, P_STATE and P_POSTALCODE. Nothing was imported.");
    for (const bool names : {true, false})
        cases.push_back({names ? "1095BOfNeitherLayoutNamesTicked" : "1095BOfNeitherLayout", true, bytes([names] {
                             const QStringList order = import_staging::TemplateColumnNames(import_staging::Columns1095B()).mid(0, 60);
                             return (names ? order.join(',').toUtf8() + "\n" : QByteArray()) + Line(order, kAnnB) + Line(order, kBobB);
                         }),
                         names, {}, {}, refusal});
    return cases;
}

TEST_P(TemplateText, StoresTheFormsAsTheFileShowsThemOrRefusesTheFileWhole)
{
    const LayoutCase& c = GetParam();
    const QString path = c.file(*this);
    const QStringList before = StoredTables();
    const QString form = c.formB ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
    Choose(CompanyEntry(0), form, "2");
    Click(screen->optASCII);
    dialogs.ExpectMessageBoxEx(testing_support::Containing("You are about to import a list of tax data of " + form), 1, "Import Data");
    dialogs.ExpectOpenFile(path);
    dialogs.ExpectModal("FrmImportTextFile", [this, &c, &path](ui::Form& shown) {
        auto* w = static_cast<FrmImportTextFile*>(&shown);
        ToFieldPage(w);
        Click(w->optDelimiter[2]);
        testing_support::Pick(w->cboQualifier, "\"");
        if (c.names)
            Click(w->chkFirstRow);
        if (c.refusal.isEmpty()) {
            Click(w->cmdFinish);
            return;
        }
        dialogs.ExpectMsgBox("The longest line of the file " + path + c.refusal, ui::vbOK, "Error:");
        Click(w->cmdFinish);
        EXPECT_EQ(w->CurrentPage(), 2);
        EXPECT_TRUE(w->Visible());
        dialogs.ExpectMsgBox("Would you like to cancel the Text Import Wizard?", ui::vbYes, "Text Import Wizard");
        Click(w->cmdCancel);
    });
    Click(screen->cmdImport);

    if (c.person.isEmpty()) {
        EXPECT_EQ(StoredTables(), before);
        EXPECT_EQ(Rows(c.formB ? kFormsB : kFormsC), c.formB ? kOldFormsB : kOldFormsC);
    } else {
        EXPECT_EQ(screen->SSPanel->Caption(), c.formB ? "1095B tax file is imported." : "1095C tax file is imported.");
        EXPECT_EQ(Rows(kPerson), c.person);
        EXPECT_EQ(Rows(c.formB ? kFormsB : kFormsC), c.forms);
        EXPECT_EQ(Rows(c.formB ? kPagesB : kPagesC), kStoredPages);
        // The other form of the company is untouched.
        EXPECT_EQ(Rows(c.formB ? kFormsC : kFormsB), c.formB ? kOldFormsC : kOldFormsB);
    }
    EXPECT_EQ(Rows(kErrors), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 123456"), 1);
}

INSTANTIATE_TEST_SUITE_P(LayoutsOfTheTemplates, TemplateText, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// A file in the staging table's order names its issuer (FEDERALID). The company's own, however
// written, is taken; another issuer's forms are refused whole, naming both EINs, and the company's
// finished forms stay as they were.
class IssuerOfTheFile : public ImportScreen {
protected:
    void SetUp() override
    {
        ImportScreen::SetUp();
        if (HasFatalFailure())
            return;
        Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED) VALUES (7, 1, '1', -1)");
        Db().Execute("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 1, '1')");
    }

    // Imports Bob's and Ann's forms naming the issuer through the text route, answering the
    // refusal when one is given.
    void Import(const QString& issuer, const QString& refusal)
    {
        Fields bob = kBobB, ann = kAnnB;
        bob["FEDERALID"] = issuer;
        ann["FEDERALID"] = issuer;
        const QString path = WriteText(QStringLiteral("issuer.csv"),
                                       TableOrder().join(',').toUtf8() + "\n" + Line(TableOrder(), bob) + Line(TableOrder(), ann));
        Choose(CompanyEntry(0), QStringLiteral("1095-B"), "2");
        Click(screen->optASCII);
        dialogs.ExpectMessageBoxEx(testing_support::Containing("You are about to import a list of tax data of 1095-B"), 1, "Import Data");
        dialogs.ExpectOpenFile(path);
        dialogs.ExpectModal("FrmImportTextFile", [](ui::Form& shown) {
            auto* w = static_cast<FrmImportTextFile*>(&shown);
            ToFieldPage(w);
            Click(w->optDelimiter[2]);
            testing_support::Pick(w->cboQualifier, "\"");
            Click(w->cmdFinish);
        });
        if (!refusal.isEmpty())
            dialogs.ExpectMsgBox(refusal, ui::vbOKOnly + ui::vbCritical, "Import Data");
        Click(screen->cmdImport);
        dialogs.VerifyAndClear();
        EXPECT_EQ(Rows(kErrors), "");
    }
};

TEST_F(IssuerOfTheFile, AnotherIssuersFormsAreRefusedNamingBothEins)
{
    Import(QStringLiteral("555555555"), QStringLiteral("The 1095-B data were not imported. This file holds Form 1095-B data of "
                                                       "another issuer (EIN 55-5555555); the company chosen is 12-3456789."));
    EXPECT_EQ(Rows(kFormsB), kOldFormsB);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM y151095B"), 0);
}

TEST_F(IssuerOfTheFile, TheCompanysOwnEinIsTakenHoweverWritten)
{
    Import(QStringLiteral("123456789"), QString());
    EXPECT_EQ(Rows(kFormsB), kStoredFormsB);
}

} // namespace
