// What the employee list import leaves of the rest of the database, compared whole before and after:
// Add adds the file's employees and changes nothing stored (the company's forms, printed, e-filed or
// not, and every stored employee in whatever layout an older version left him); Overwrite replaces
// the company's employees and deletes its tax forms only after the question named them with their
// counts; Cancel changes nothing.
#include "ImportScreenFixture.h"
#include "WholeDatabase.h"
#include "import/frmDataImportPrep.h"
#include "import/modImportEmployees.h"
#include "platform/workbook/WorkbookWriter.h"
#include <QStringList>
#include <algorithm>
#include <map>
#include <ostream>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using namespace import_screen_test;

namespace {

using Fields = std::map<QString, QString>;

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

// Three employees (Old Timer 1, Kim Park 2, Lou Fay 3), and no form of the company but a case's.
class ThreeEmployees : public EmployeeListKeeps {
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

class EmployeeListOverForms : public ThreeEmployees, public testing::WithParamInterface<FormsCase> {};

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
    const std::optional<app::CompanyTaxForms> stored = app::ReadCompanyTaxForms(7);
    ASSERT_TRUE(stored);
    EXPECT_EQ(app::CompanyTaxFormsText(*stored), "1 Form 1095-C and 1 Form 1094-C");
    const struct {
        const char* name;
        app::CompanyTaxForms named;
    } cases[] = {{"none named", app::CompanyTaxForms{}}, {"one form fewer named", [&] {
                                                         app::CompanyTaxForms fewer = *stored;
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
    const std::optional<app::CompanyTaxForms> forms = app::ReadCompanyTaxForms(7);
    ASSERT_TRUE(forms);
    const auto before = WholeDatabase();
    Import(answer, QuestionNaming(app::CompanyTaxFormsText(*forms)));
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


// --- Forms in every e-file state, under each import and each answer -------------------------------
//
// Kim Park's form, in one e-file state or another, under the employee list's import and the form
// imports, answered Overwrite, Add or Cancel. The question names the form for what it is (by the
// program's one rule of an e-filed form: the mark on the form, or the e-file run's record of it);
// Add and Cancel change nothing stored; the employee list's Overwrite deletes it with its records;
// a form import's Overwrite gives Kim's new form the record of what the e-file did with the old one,
// so that it never goes out as a second original unasked.

enum class Route { EmployeeList, Form1095C, Form1095B };

// What an import that lists its only record changes: the list.
const QString kListedOnly = QStringLiteral("TempPayeeErr: +7");

struct EfileState {
    std::string name;
    Fields columns;   // the form's columns beside its key, finished and recipient
    QString sending;  // the e-file run's record of it: "S" being sent, "U" outcome not known, or none
    QString marks;    // how the question names it after "1 Form 1095-C"
    QString kept;     // Kim's new form after a form import's Overwrite: PRINTED|EFILE|record
};

void PrintTo(const EfileState& c, std::ostream* os) { *os << c.name; }

std::vector<EfileState> EfileStates()
{
    const QString sent = QStringLiteral(" (1 sent by e-file with the outcome not known)");
    return {
        {"NeverSent", {}, "", "", "0|N|"},
        {"Printed", {{"PRINTED", "-1"}, {"YEAR", "94"}}, "", " (1 printed)", "0|N|"},
        {"Efiled", {{"EFILE", "Y"}}, "", " (1 e-filed)", "0|Y|"},
        {"AnotherEfileMark", {{"EFILE", "X"}}, "", " (1 e-filed)", "0|X|"},
        {"InAnEfileRun", {}, "S", sent, "0|N|S"},
        {"SentOutcomeNotKnown", {}, "U", sent, "0|N|U"},
        {"PrintedEfiledAndRecorded", {{"PRINTED", "-1"}, {"YEAR", "94"}, {"EFILE", "Y"}}, "U", " (1 printed, 1 e-filed)", "0|Y|U"},
    };
}

using EfileParam = std::tuple<EfileState, Route, Answer>;

QString FormCode(Route route) { return route == Route::Form1095B ? QStringLiteral("1095B") : QStringLiteral("1095C"); }
QString FormName(Route route) { return route == Route::Form1095B ? QStringLiteral("1095-B") : QStringLiteral("1095-C"); }

// The form imports' question, naming the forms Overwrite deletes.
QString FormQuestion(Route route, const EfileState& c)
{
    const QString form = FormName(route);
    QString q = "You are about to import a list of tax data of " + form + " for this company?  \r\n\r\nPlease select whether you would "
                "like to overwrite existing " + form + " records or add to existing " + form + " records.\r\n\r\nOverwrite deletes all " +
                form + " forms of this company: 1 Form " + form + c.marks + ". This cannot be undone.";
    if (c.columns.count("EFILE"))
        q += " The new form of an employee whose form was e-filed keeps that mark: the e-file does not send it again as an original.";
    else if (!c.sending.isEmpty())
        q += " The new form of an employee whose form was sent by e-file with the outcome not known keeps that record: the next e-file "
             "asks before sending it.";
    return q + " Add keeps the stored forms; Cancel changes nothing.";
}

class EfiledFormsGo : public ThreeEmployees, public testing::WithParamInterface<EfileParam> {
protected:
    // Kim Park's finished form in the state, with its page.
    void StoreKimsForm(Route route, const EfileState& c)
    {
        Fields form{{"COMPFEDID", "7"}, {"PERSID", "2"}, {"ID_CLIENT", "1"}, {"R_FNAME", "Kim"}, {"R_LNAME", "Park"},
                    {"R_SSN", "412-34-5678"}, {"FINISHED", "-1"}};
        for (const auto& [column, value] : c.columns)
            form[column] = value;
        import_fixture::Insert("[" + FormCode(route) + "]", form);
        import_fixture::Insert("[" + FormCode(route) + "2]", {{"COMPFEDID", "7"}, {"PERSID", "2"}, {"ID_CLIENT", "1"}});
        if (!c.sending.isEmpty())
            Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State, SentAt) VALUES (?, 7, 2, '1', ?, "
                         "'2016-01-20 10:00:00')",
                         {FormCode(route), c.sending});
    }

    // A workbook of Kim Park's form, given again.
    QString KimsNewForm(Route route)
    {
        Fields row = WithAddress({{"R_FNAME", "Kim"}, {"R_LNAME", "Park"}, {"R_SSN", "412-34-5678"}});
        if (route == Route::Form1095B)
            row["POLICY_ORIGIN"] = "B";
        else
            row["CODE_14_ALL"] = "1A";
        return Workbook1095C({row}, route == Route::Form1095B);
    }

    // Kim's forms of the kind as stored: PRINTED|EFILE|the e-file run's record.
    static QString KimsForms(Route route)
    {
        return Rows(QStringLiteral("SELECT IFNULL(f.PRINTED, 0), f.EFILE, IFNULL((SELECT group_concat(s.State) FROM EfileSending AS s "
                                   "WHERE s.FormLink = '%1' AND s.COMPANYID = f.COMPFEDID AND s.PERSID = f.PERSID AND s.ID_CLIENT = "
                                   "f.ID_CLIENT), '') FROM [%1] AS f WHERE f.COMPFEDID = 7 AND f.PERSID = 2")
                        .arg(FormCode(route)));
    }
};

TEST_P(EfiledFormsGo, TheQuestionNamesThemAndTheirFilingIsNeverForgotten)
{
    const auto& [c, route, answer] = GetParam();
    StoreKimsForm(route, c);
    const auto before = WholeDatabase();
    if (route == Route::EmployeeList) {
        Import(answer, QuestionNaming("1 Form 1095-C" + c.marks));
    } else {
        const QString path = KimsNewForm(route);
        Choose(CompanyEntry(0), FormName(route), "1");
        dialogs.ExpectMessageBoxEx(FormQuestion(route, c), answer, "Import Data");
        if (answer != kCancel)
            dialogs.ExpectOpenFile(path);
        // Add lists an employee who has a finished form: nothing is stored.
        if (answer == kAdd)
            dialogs.ExpectMsgBox(testing_support::Containing("There were errors found"), ui::vbOK, "Errors Found");
        const size_t shown = dialogs.Shown().size();
        Click(screen->cmdImport);
        ASSERT_GT(dialogs.Shown().size(), shown);
        EXPECT_EQ(dialogs.Shown()[shown].defaultButton, kCancel);
        dialogs.VerifyAndClear();
    }
    const QString changes = Changes(before, WholeDatabase());
    const QString table = FormCode(route);
    if (answer == kCancel) {
        EXPECT_EQ(changes, "");
    } else if (route == Route::EmployeeList) {
        EXPECT_EQ(changes, answer == kAdd ? QString("PERSON: +7 +7")
                                          : table + ": -7; " + table + "2: -7; " + (c.sending.isEmpty() ? "" : "EfileSending: -7; ") +
                                                kEmployeesReplaced);
    } else if (answer == kAdd) {
        // Kim is listed: only the import's list of what it did not store changes.
        EXPECT_EQ(changes, kListedOnly);
        EXPECT_EQ(screen->txtOriginal->Text() + "/" + screen->txtErrors->Text() + "/" + screen->txtTotal->Text(), "1/1/0");
    } else {
        // Kim's new form, never printed, keeps the record of what the e-file did with the old one.
        EXPECT_EQ(KimsForms(route), c.kept);
        EXPECT_FALSE(changes.contains("123456")) << changes.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStateRouteAndAnswer, EfiledFormsGo,
                         testing::Combine(testing::ValuesIn(EfileStates()),
                                          testing::Values(Route::EmployeeList, Route::Form1095C, Route::Form1095B),
                                          testing::Values(kOverwrite, kAdd, kCancel)),
                         [](const testing::TestParamInfo<EfileParam>& info) {
                             const Route route = std::get<1>(info.param);
                             const Answer answer = std::get<2>(info.param);
                             return std::get<0>(info.param).name +
                                    (route == Route::EmployeeList ? "_EmployeeList" : route == Route::Form1095C ? "_1095C" : "_1095B") +
                                    (answer == kOverwrite ? "_Overwrite" : answer == kAdd ? "_Add" : "_Cancel");
                         });

// The dialogs of a user while another copy of the program works on the same database: `meanwhile`
// runs once, when the file dialog (after the Overwrite answer) or the first message box comes up.
class MeanwhileDialogs : public testing_support::ScriptedDialogs {
public:
    std::function<void()> meanwhile;

protected:
    void Now()
    {
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
    }
    QString DoGetOpenFileName(const ui::FileDialogOptions& options) override
    {
        Now();
        return ScriptedDialogs::DoGetOpenFileName(options);
    }
    int DoMsgBox(const QString& prompt, int style, const QString& title) override
    {
        Now();
        return ScriptedDialogs::DoMsgBox(prompt, style, title);
    }
};

// Overwrite deletes the forms the question named, compared one by one with their print and e-file
// states in the save's unit of work: a form put in an e-file run after the question (its count
// unchanged beside it) stops the import, and nothing is stored.
TEST_F(ThreeEmployees, OverwriteStopsWhenAFormWasPutInAnEfileRunAfterTheQuestion)
{
    // Kim's form was in a run that the service refused; Lou's was never sent.
    Db().Execute("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, FINISHED) VALUES (7, 2, '1', '412-34-5678', -1), "
                 "(7, 3, '1', '523-45-6789', -1)");
    Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES ('1095C', 7, 2, '1', 'S')");
    const QString named = "2 Forms 1095-C (1 sent by e-file with the outcome not known)";
    for (const Route route : {Route::EmployeeList, Route::Form1095C}) {
        SCOPED_TRACE(route == Route::EmployeeList ? "employee list" : "1095-C");
        const QString path =
            route == Route::EmployeeList
                ? Workbook()
                : Workbook1095C({WithAddress({{"R_FNAME", "Kim"}, {"R_LNAME", "Park"}, {"R_SSN", "412-34-5678"}, {"CODE_14_ALL", "1A"}})});
        Choose(CompanyEntry(0), route == Route::EmployeeList ? "Employees List" : "1095-C", route == Route::EmployeeList ? "2" : "1");
        MeanwhileDialogs user;
        std::map<QString, QStringList> before;
        // Meanwhile another copy's run ends for Kim's form and takes Lou's.
        user.meanwhile = [&before] {
            Db().Execute("DELETE FROM EfileSending");
            Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES ('1095C', 7, 3, '1', 'S')");
            before = WholeDatabase();
        };
        if (route == Route::EmployeeList) {
            user.ExpectMessageBoxEx(QuestionNaming(named), kOverwrite, "Import Data");
        } else {
            user.ExpectMessageBoxEx(testing_support::Containing("Overwrite deletes all 1095-C forms of this company: " + named + "."), kOverwrite,
                                    "Import Data");
        }
        user.ExpectOpenFile(path);
        user.ExpectMsgBox(testing_support::Containing("no longer those named when Overwrite was chosen; the company now has " + named +
                                                      ". Please import again to be asked anew"),
                          ui::vbOK, "Import Data");
        Click(screen->cmdImport);
        user.VerifyAndClear();
        EXPECT_EQ(Changes(before, WholeDatabase()), "");
        Db().Execute("UPDATE EfileSending SET PERSID = 2");
    }
}

// Reset Database of a form list deletes the company's forms of the kind and its transmittal of that
// kind: the question names them all, the printed and e-filed ones as such, and defaults to No; a
// form put in an e-file run while the question was shown keeps everything.
TEST_F(ThreeEmployees, ResetDatabaseOfAFormListNamesTheFormsAndTheTransmittal)
{
    Db().Execute("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, FINISHED, PRINTED, YEAR, EFILE) VALUES "
                 "(7, 2, '1', '412-34-5678', -1, -1, 'C94', 'Y'), (7, 3, '1', '523-45-6789', -1, 0, '', 'N')");
    Db().Execute("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 2, '1'), (7, 3, '1')");
    Db().Execute("INSERT INTO [1094C] (COMPFEDID, CORRECTED, P_CONTACT) VALUES (7, '', 'Pat Doe')");
    Db().Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, FINISHED) VALUES (7, 2, '1', '412-34-5678', -1)");
    Db().Execute("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES ('1095B', 7, 2, '1', 'U')");
    Db().Execute("INSERT INTO [1094B] (COMPFEDID, CORRECTED, P_CONTACT) VALUES (7, '', 'Pat Doe')");
    Pick(screen->cboCompany, CompanyEntry(0));
    const struct {
        const char* form;
        QString question;
        QString deleted;
        const char* meanwhile;   // another copy's step while the question is shown
        const char* undo;
    } lists[] = {
        {"1095-C",
         "Are you sure you want to delete all 1095-Cs for this company?\r\nThis deletes the company's 2 Forms 1095-C (1 printed, 1 e-filed) "
         "and 1 Form 1094-C (1 printed), with all that was entered on the 1094-C screen.\r\nThis action cannot be undone.",
         "1094C: -7; 1095C: -7 -7; 1095C2: -7 -7; ControlID: -7",
         "INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State) VALUES ('1095C', 7, 3, '1', 'S')",
         "DELETE FROM EfileSending WHERE FormLink = '1095C'"},
        {"1095-B",
         "Are you sure you want to delete all 1095-Bs for this company?\r\nThis deletes the company's 1 Form 1095-B (1 sent by e-file "
         "with the outcome not known) and 1 Form 1094-B, with all that was entered on the 1094-B screen.\r\nThis action cannot be undone.",
         "1094B: -7; 1095B: -7; EfileSending: -7", "UPDATE [1095B] SET EFILE = 'Y'", "UPDATE [1095B] SET EFILE = 'N'"},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.form);
        dialogs.ExpectMsgBox(testing_support::Containing("a maximum of 6 covered individuals"), ui::vbOK,
                             QString(list.form) + " Import Notice");
        Pick(screen->cboTaxForm, list.form);
        auto before = WholeDatabase();
        dialogs.ExpectMsgBox(list.question, ui::vbNo, "Delete Data");
        Click(screen->cmdDBReset);
        EXPECT_EQ(dialogs.Shown().back().defaultButton, ui::DefaultButtonOf(ui::vbDefaultButton2)) << "Enter answers No";
        EXPECT_EQ(Changes(before, WholeDatabase()), "");
        {
            MeanwhileDialogs user;
            user.meanwhile = [&before, &list] {
                Db().Execute(list.meanwhile);
                before = WholeDatabase();
            };
            user.ExpectMsgBox(list.question, ui::vbYes, "Delete Data");
            user.ExpectMsgBox(testing_support::Containing("The company's tax forms changed after the question"), ui::vbOK, "Delete Data");
            Click(screen->cmdDBReset);
            user.VerifyAndClear();
            EXPECT_EQ(Changes(before, WholeDatabase()), "");
            Db().Execute(list.undo);
        }
        before = WholeDatabase();
        dialogs.ExpectMsgBox(list.question, ui::vbYes, "Delete Data");
        Click(screen->cmdDBReset);
        EXPECT_EQ(Changes(before, WholeDatabase()), list.deleted);
    }
}
} // namespace
