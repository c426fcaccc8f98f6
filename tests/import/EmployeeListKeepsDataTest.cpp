// What the employee list import leaves of the rest of the database, compared whole before and after:
// Add adds the file's employees and changes nothing stored (the company's forms, printed, e-filed or
// not, and every stored employee in whatever layout an older version left him); Overwrite replaces
// the company's employees and deletes its tax forms only after the question named them with their
// counts; Cancel changes nothing.
#include "ImportScreenFixture.h"
#include "import/frmDataImportPrep.h"
#include "import/modImportEmployees.h"
#include "platform/workbook/WorkbookWriter.h"
#include <QStringList>
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace import_screen_test;

namespace {

using Fields = std::map<QString, QString>;

// Every row of every table, each with all its columns (a Null told from an empty text), led by the
// company it belongs to where the table has a company column ("*" where it has none).
std::map<QString, QStringList> WholeDatabase()
{
    std::map<QString, QStringList> tables;
    auto names = Db().OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), {},
                                    db::dbOpenSnapshot);
    for (; !names->Eof(); names->MoveNext()) {
        const QString table = names->Fields(0).toString();
        QStringList& rows = tables[table];
        auto rs = Db().OpenRecordset(QStringLiteral("SELECT * FROM [%1]").arg(table), {}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            QString company = QStringLiteral("*");
            QStringList values;
            for (int i = 0; i < rs->FieldCount(); ++i) {
                const db::Field f = rs->Fields(i);
                const db::Value v = f.value();
                values << (v.isNull() ? QStringLiteral("<Null>") : v.toString());
                if (f.Name().compare(QLatin1String("COMPANYID"), Qt::CaseInsensitive) == 0 ||
                    f.Name().compare(QLatin1String("COMPFEDID"), Qt::CaseInsensitive) == 0)
                    company = values.back();
            }
            rows << company + QChar(0x1f) + values.join(QChar(0x1e));
        }
    }
    return tables;
}

// The rows that went and came, table by table: "PERSON: -7 +7 +7; 1095C: -7" names the company of
// each row removed (-) and added (+); a stored row of which any column changed shows as one of each.
// The empty text: the database is as it was.
QString Changes(const std::map<QString, QStringList>& before, const std::map<QString, QStringList>& after)
{
    QStringList out;
    std::map<QString, QStringList> all = before;
    for (const auto& [table, rows] : after)
        all.emplace(table, QStringList());
    for (const auto& [table, unused] : all) {
        QStringList gone = before.count(table) ? before.at(table) : QStringList();
        QStringList came = after.count(table) ? after.at(table) : QStringList();
        for (int i = gone.size() - 1; i >= 0; --i)
            if (const int at = came.indexOf(gone[i]); at >= 0) {
                came.removeAt(at);
                gone.removeAt(i);
            }
        if (gone.isEmpty() && came.isEmpty())
            continue;
        QStringList marks;
        for (const QString& row : gone)
            marks << QStringLiteral("-") + row.section(QChar(0x1f), 0, 0);
        for (const QString& row : came)
            marks << QStringLiteral("+") + row.section(QChar(0x1f), 0, 0);
        std::stable_sort(marks.begin(), marks.end(), [](const QString& a, const QString& b) { return a.front() > b.front(); });
        out << table + QStringLiteral(": ") + marks.join(QLatin1Char(' '));
    }
    return out.join(QStringLiteral("; "));
}

const QString kQuestion = QStringLiteral("You are about to import a list of employees for this company?     \r\n\r\n"
                                         "Please select whether you would like to overwrite existing employee records or add to existing "
                                         "employee records.\r\n");

// The question as it names the company's forms.
QString QuestionNaming(const QString& forms)
{
    if (forms.isEmpty())
        return kQuestion;
    return kQuestion + QStringLiteral("\r\nOverwrite also deletes all tax forms of this company: ") + forms +
           QStringLiteral(". This cannot be undone. Add keeps the employees and their forms; Cancel changes nothing.\r\n");
}

enum Answer { kOverwrite = 1, kAdd = 2, kCancel = 3 };

// Two new hires, neither of them known to the company.
const std::vector<Fields> kNewHires = {
    {{"EE_SSN", "301-22-3333"}, {"FIRSTNAME", "Ann"}, {"LASTNAME", "Lee"}, {"ADDRESS1", "1 Oak Rd"}, {"CITY", "Springfield"}, {"STATE", "IL"},
     {"ZIP", "62701"}},
    {{"EE_SSN", "102-33-4444"}, {"FIRSTNAME", "Bob"}, {"LASTNAME", "Ray"}, {"ADDRESS1", "2 Oak Rd"}, {"CITY", "Springfield"}, {"STATE", "IL"},
     {"ZIP", "62701"}},
};

const QStringList kSheetColumns = {"EE_SSN", "FIRSTNAME", "MIDDLENAME", "LASTNAME", "SUFFIX", "NAME2", "ADDRESS1", "ADDRESS2",
                                   "CITY", "STATE", "ZIP", "PROVINCE", "POSTALCODE", "COUNTRYCODE", "PHONE", "IDNUMBER"};

class EmployeeListKeeps : public ImportScreen {
protected:
    QString Workbook(const std::vector<Fields>& rows = kNewHires)
    {
        const QString path = folder->file(QStringLiteral("new hires.xlsx"));
        wb::WorkbookWriter out(path);
        const int sheet = out.AddSheet(QStringLiteral("RecipientList"));
        out.WriteHeader(sheet, 1, kSheetColumns);
        int row = 2;
        for (const Fields& values : rows) {
            for (const auto& [column, text] : values)
                out.WriteString(sheet, row, int(kSheetColumns.indexOf(column)) + 1, text);
            ++row;
        }
        EXPECT_TRUE(out.Close());
        return path;
    }

    // Import Data > Employees List of the first company, the question answered; the file chosen
    // unless the answer is Cancel.
    void Import(Answer answer, const QString& question)
    {
        const QString path = Workbook();
        Choose(CompanyEntry(0), "Employees List", QString::number(kNewHires.size()));
        dialogs.ExpectMessageBoxEx(question, answer, "Import Data");
        if (answer != kCancel)
            dialogs.ExpectOpenFile(path);
        const size_t shown = dialogs.Shown().size();
        Click(screen->cmdImport);
        // Enter answers Cancel, never the Overwrite that deletes.
        ASSERT_GT(dialogs.Shown().size(), shown);
        EXPECT_EQ(dialogs.Shown()[shown].defaultButton, kCancel);
        dialogs.VerifyAndClear();
    }

    // The new hires as stored, by their numbers.
    static QString NewHires()
    {
        return Rows("SELECT PERSID, SSN, NAMELIST, CHKSSN FROM PERSON WHERE COMPANYID = 7 AND SSN IN ('301-22-3333', '102-33-4444') "
                    "ORDER BY PERSID");
    }
};

// --- The import in each mode over the company's forms ----------------------------------------

struct FormsCase {
    std::string name;
    std::vector<QString> forms;   // statements that store company 7's forms
    Answer answer;
    QString named;                // the forms as the question names them
    QString changes;              // what the import changed, table by table
    QString newHires;             // the new hires as stored
};

void PrintTo(const FormsCase& c, std::ostream* os) { *os << c.name; }

class EmployeeListOverForms : public EmployeeListKeeps, public testing::WithParamInterface<FormsCase> {
protected:
    void SetUp() override
    {
        EmployeeListKeeps::SetUp();
        if (HasFatalFailure())
            return;
        // Three employees, and no form of the company but the case's.
        for (const char* table : {"[1095C]", "[1095C2]", "[1094C]"})
            Db().Execute(QStringLiteral("DELETE FROM %1 WHERE COMPFEDID = 7").arg(QLatin1String(table)));
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAMELIST) VALUES "
                     "(2, 7, '412-34-5678', 'Kim', 'Park', '412-34-5678   Park, Kim'), (3, 7, '523-45-6789', 'Lou', 'Fay', '523-45-6789   Fay, Lou')");
    }
};

const QString kPrinted1095C = QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, FINISHED, PRINTED) VALUES (7, 1, '1', '999-00-0001', -1, -1)");
const QString kEfiled1095C = QStringLiteral("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, FINISHED, EFILE) VALUES (7, 2, '1', '412-34-5678', -1, 'Y')");
const QString kPages1095C = QStringLiteral("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 1, '1'), (7, 2, '1')");
const QString kSent1095C = QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT) VALUES ('1095C', 7, 2, '1')");
const QString k1095B = QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN) VALUES (7, 3, '1', '523-45-6789')");
const QString kDone1095B =
    QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, FINISHED, PRINTED, EFILE) VALUES (7, 3, '1', '523-45-6789', -1, -1, 'Y')");
const QString kPage1095B = QStringLiteral("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 3, '1')");
const QString k1094C = QStringLiteral("INSERT INTO [1094C] (COMPFEDID, CORRECTED) VALUES (7, '')");

const QString kAll = QStringLiteral("2 Forms 1095-C (1 printed, 1 e-filed), 1 Form 1095-B and 1 Form 1094-C");
const QString kAdded = QStringLiteral("4|102-33-4444|102-33-4444   Ray, Bob|-1;5|301-22-3333|301-22-3333   Lee, Ann|-1");
const QString kReplaced = QStringLiteral("1|102-33-4444|102-33-4444   Ray, Bob|-1;2|301-22-3333|301-22-3333   Lee, Ann|-1");
const QString kEmployeesReplaced = QStringLiteral("PERSON: -7 -7 -7 +7 +7");

std::vector<FormsCase> FormsCases()
{
    const std::vector<QString> all = {kPrinted1095C, kEfiled1095C, kPages1095C, kSent1095C, k1095B, kPage1095B, k1094C};
    return {
        // Add: every stored employee keeps his number and his forms, printed, e-filed or not.
        {"AddKeepsPrintedEfiledAndOtherForms", all, kAdd, kAll, "PERSON: +7 +7", kAdded},
        {"AddKeepsAFinishedForm", {kDone1095B, kPage1095B}, kAdd, "1 Form 1095-B (1 printed, 1 e-filed)", "PERSON: +7 +7", kAdded},
        {"AddWithoutForms", {}, kAdd, "", "PERSON: +7 +7", kAdded},
        // Overwrite, answered to a question that named the forms: the employees are replaced and
        // the forms go, with their pages and their e-file records.
        {"OverwriteDeletesTheFormsItNamed", all, kOverwrite, kAll,
         "1094C: -7; 1095B: -7; 1095B2: -7; 1095C: -7 -7; 1095C2: -7 -7; EfileSending: -7; " + kEmployeesReplaced, kReplaced},
        {"OverwriteDeletesAFinishedForm", {kDone1095B, kPage1095B}, kOverwrite, "1 Form 1095-B (1 printed, 1 e-filed)",
         "1095B: -7; 1095B2: -7; " + kEmployeesReplaced, kReplaced},
        {"OverwriteDeletesATransmittal", {k1094C}, kOverwrite, "1 Form 1094-C", "1094C: -7; " + kEmployeesReplaced, kReplaced},
        {"OverwriteWithoutForms", {}, kOverwrite, "", kEmployeesReplaced, kReplaced},
        // Cancel, having read what Overwrite would delete: nothing is done.
        {"CancelChangesNothing", all, kCancel, kAll, "", ""},
    };
}

TEST_P(EmployeeListOverForms, ChangesOnlyWhatTheAnswerSays)
{
    const FormsCase& c = GetParam();
    for (const QString& sql : c.forms)
        Db().Execute(sql);
    const auto before = WholeDatabase();
    Import(c.answer, QuestionNaming(c.named));
    EXPECT_EQ(Changes(before, WholeDatabase()), c.changes);
    EXPECT_EQ(NewHires(), c.newHires);
    if (c.answer != kCancel) {
        EXPECT_EQ(screen->SSPanel->Caption(), "Employee List Imported.  Original: 2   //   Errors: 0   //   Imported: 2");
    }
}

INSTANTIATE_TEST_SUITE_P(EachAnswer, EmployeeListOverForms, testing::ValuesIn(FormsCases()),
                         [](const testing::TestParamInfo<FormsCase>& info) { return info.param.name; });

// The save deletes only the forms the question named: a company whose forms are no longer those
// (another form stored since, or none named at all) keeps its employees and every form, and the
// user is told to import again.
TEST_F(EmployeeListKeeps, OverwriteDeletesNoFormTheQuestionDidNotName)
{
    const QString path = Workbook();
    Choose(CompanyEntry(0), "Employees List", "2");
    screen->chkAppend->SetValue(0);
    const std::optional<CompanyTaxForms> stored = ReadCompanyTaxForms(7);
    ASSERT_TRUE(stored);
    EXPECT_EQ(CompanyTaxFormsText(*stored), "1 Form 1095-C and 1 Form 1094-C");
    const struct {
        const char* name;
        CompanyTaxForms named;
    } cases[] = {{"none named", CompanyTaxForms{}}, {"one form fewer named", [&] {
                                                         CompanyTaxForms fewer = *stored;
                                                         fewer.forms1094C = 0;
                                                         return fewer;
                                                     }()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->formsToOverwrite = c.named;
        const auto before = WholeDatabase();
        dialogs.ExpectOpenFile(path);
        const ImportStepResult result = ImportEmployeeList(*screen);
        dialogs.VerifyAndClear();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message, "The employee list could not be saved (the company's tax forms are no longer those named when Overwrite "
                                  "was chosen; the company now has 1 Form 1095-C and 1 Form 1094-C. Please import again to be asked anew). "
                                  "The company's employees are as they were.");
        EXPECT_EQ(Changes(before, WholeDatabase()), "");
    }
    // Named as they are, they go.
    screen->formsToOverwrite = *stored;
    dialogs.ExpectOpenFile(path);
    EXPECT_TRUE(ImportEmployeeList(*screen).ok);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 7") + Count("SELECT COUNT(*) FROM [1094C] WHERE COMPFEDID = 7"), 0);
}

// Reset Database of the employee list deletes the company's forms with its employees: its question
// names them, and No keeps everything.
TEST_F(EmployeeListKeeps, ResetDatabaseNamesTheFormsItDeletesWithTheEmployees)
{
    Db().Execute(kDone1095B);
    Pick(screen->cboCompany, CompanyEntry(0));
    const QString question = QStringLiteral("Are you sure you want to delete all employees for this company?\r\n"
                                            "All tax forms of this company are deleted with them: 1 Form 1095-C, 1 Form 1095-B (1 printed, "
                                            "1 e-filed) and 1 Form 1094-C.\r\nThis action cannot be undone.");
    const auto before = WholeDatabase();
    dialogs.ExpectMsgBox(question, ui::vbNo, "Delete Data");
    Click(screen->cmdDBReset);
    EXPECT_EQ(dialogs.Shown().back().defaultButton, ui::DefaultButtonOf(ui::vbDefaultButton2)) << "Enter answers No";
    EXPECT_EQ(Changes(before, WholeDatabase()), "");
    dialogs.ExpectMsgBox(question, ui::vbYes, "Delete Data");
    Click(screen->cmdDBReset);
    EXPECT_EQ(Changes(before, WholeDatabase()), "1094C: -7; 1095B: -7; 1095C: -7; 1095C2: -7; PERSON: -7");
    // A company without forms is asked about its employees alone.
    dialogs.ExpectMsgBox("Are you sure you want to delete all employees for this company?\r\nThis action cannot be undone.", ui::vbNo,
                         "Delete Data");
    Click(screen->cmdDBReset);
}

// --- Stored people in the layouts older versions left --------------------------------------------

struct StoredCase {
    std::string name;
    std::vector<Fields> people;   // stored for both companies, numbered from 11
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

std::vector<StoredCase> StoredCases()
{
    const auto person = [](const char* ssn, const char* first, const char* last, const char* list, Fields more = {}) {
        Fields f{{"SSN", ssn}, {"FNAME", first}, {"LNAME", last}, {"NAMELIST", list}};
        for (const auto& [k, v] : more)
            f[k] = v;
        return f;
    };
    return {
        // Father and son who applied for an SSN: one name list, two people.
        {"FatherAndSonWhoAppliedForAnSsn",
         {person("APPLIED FOR", "John", "Smith", "APPLIED FOR   Smith, John", {{"SUFFIX", "Jr"}, {"CHKSSN", "0"}}),
          person("APPLIED FOR", "John", "Smith", "APPLIED FOR   Smith, John", {{"SUFFIX", "Sr"}, {"CHKSSN", "0"}})}},
        // Two names under one SSN kept without dashes by an older version.
        {"TwoNamesUnderOneUndashedSsn",
         {person("412345678", "Amy", "Ray", "412345678   Ray, Amy"), person("412345678", "Ann", "Lee", "412345678   Lee, Ann")}},
        // SSNs with blanks, of the SSN length and of the EIN length.
        {"SsnsWithBlanks",
         {person("412 34 5678", "Kim", "Park", "412 34 5678   Park, Kim"), person("5123 45678", "Dee", "Fox", "5123 45678   Fox, Dee")}},
        // One employee stored twice alike.
        {"OneEmployeeStoredTwice", {person("523-45-6789", "Bo", "Doe", "523-45-6789   Doe, Bo"), person("523-45-6789", "Bo", "Doe", "523-45-6789   Doe, Bo")}},
        // An empty name list, and a name list of another layout.
        {"NameListsOfOtherLayouts",
         {person("623-45-6789", "Cy", "Hill", ""), person("723-45-6789", "Eve", "Gray", "Gray, Eve (723-45-6789)")}},
        // No country at all, and a country name the list now spells otherwise.
        {"CountriesAsOlderVersionsLeftThem",
         {person("823-45-6789", "Fay", "Bell", "823-45-6789   Bell, Fay", {{"COUNTRYCODE", "<Null>"}, {"COUNTRYNAME", "<Null>"}}),
          person("824-45-6789", "Gus", "Hale", "824-45-6789   Hale, Gus", {{"COUNTRYCODE", "GB"}, {"COUNTRYNAME", "GREAT BRITAIN"}})}},
    };
}

class EmployeeListBesideOlderLayouts : public EmployeeListKeeps, public testing::WithParamInterface<std::tuple<StoredCase, Answer>> {};

// Add changes none of the company's stored people; Overwrite replaces them, and another company's
// stay as they are.
TEST_P(EmployeeListBesideOlderLayouts, LeavesEveryStoredPersonAsStored)
{
    const auto& [c, answer] = GetParam();
    for (const char* company : {"7", "123456"}) {
        int persId = 11;
        for (Fields f : c.people) {
            f["PERSID"] = QString::number(persId++);
            f["COMPANYID"] = QString::fromLatin1(company);
            QStringList columns, marks;
            std::vector<db::Value> values;
            for (const auto& [column, value] : f) {
                columns << column;
                marks << QStringLiteral("?");
                values.push_back(value == QLatin1String("<Null>") ? db::Value() : db::Value(value));
            }
            Db().Execute("INSERT INTO PERSON (" + columns.join(", ") + ") VALUES (" + marks.join(", ") + ")", values);
        }
    }
    const std::optional<CompanyTaxForms> forms = ReadCompanyTaxForms(7);
    ASSERT_TRUE(forms);
    const auto before = WholeDatabase();
    Import(answer, QuestionNaming(CompanyTaxFormsText(*forms)));
    if (answer == kAdd) {
        EXPECT_EQ(Changes(before, WholeDatabase()), "PERSON: +7 +7");
        EXPECT_EQ(NewHires(), "13|102-33-4444|102-33-4444   Ray, Bob|-1;14|301-22-3333|301-22-3333   Lee, Ann|-1");
    } else {
        QString gone;
        for (size_t i = 0; i <= c.people.size(); ++i)
            gone += QStringLiteral("-7 ");
        EXPECT_EQ(Changes(before, WholeDatabase()), "1094C: -7; 1095C: -7; 1095C2: -7; PERSON: " + gone + "+7 +7");
        EXPECT_EQ(NewHires(), kReplaced);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, EmployeeListBesideOlderLayouts,
                         testing::Combine(testing::ValuesIn(StoredCases()), testing::Values(kAdd, kOverwrite)),
                         [](const testing::TestParamInfo<std::tuple<StoredCase, Answer>>& info) {
                             return std::get<0>(info.param).name + (std::get<1>(info.param) == kAdd ? "_Add" : "_Overwrite");
                         });

} // namespace
