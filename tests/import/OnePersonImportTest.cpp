// One SSN is one person on every form import route (1095-C and 1095-B, workbook and text): a
// record under the SSN of a stored employee of the company with another name is listed and stores
// nothing; a record of the same person at another address gives the employee that address whole
// (street, city, state, ZIP code and country together), never a second employee with the SSN.
#include "ImportScreenFixture.h"
#include "import/RecipientChecks.h"
#include <ostream>

using namespace import_screen_test;

namespace {

using Fields = std::map<QString, QString>;

enum class Route { Workbook, Text };

struct PersonCase {
    std::string name;
    bool formB;
    Route route;
    Fields rosa;      // the record of the file under Rosa's SSN, beside a good record of Ann Lee
    QString rosaAfter;  // Rosa's stored employee row after the import (kRosa's columns)
    QString listed;     // the error list
};

void PrintTo(const PersonCase& c, std::ostream* os) { *os << c.name; }

// Every employee of the company with the whole address.
const QString kPeople = QStringLiteral("SELECT PERSID, SSN, FNAME, LNAME, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PROVINCE, POSTALCODE, "
                                       "COUNTRYCODE, COUNTRYNAME FROM PERSON WHERE COMPANYID = 7 ORDER BY PERSID");
const QString kOld = QStringLiteral("1|999-00-0001|Old|Timer|||||||||");
const QString kAnn = QStringLiteral("3|301-22-3333|Ann|Lee|1 Oak Rd||Springfield|IL|62701||||");
const QString kRosaStored = QStringLiteral("2|412-34-5678|Rosa|Diaz|9 Calle Luna|Apt 2|Ponce|PR|00716|||PR|PUERTO RICO");

Fields Record(const Fields& change, bool formB)
{
    Fields f = {{"R_FNAME", "Ann"}, {"R_LNAME", "Lee"}, {"R_SSN", "301-22-3333"}, {"R_ADDR", "1 Oak Rd"}, {"R_CITY", "Springfield"},
                {"R_STATE", "IL"}, {"R_POSTALCODE", "62701"}};
    if (formB)
        f["POLICY_ORIGIN"] = "B";
    else
        f["CODE_14_ALL"] = "1H";
    for (const auto& [k, v] : change)
        f[k] = v;
    return f;
}

class OnePerson : public ImportScreen, public testing::WithParamInterface<PersonCase> {
protected:
    void SetUp() override
    {
        ImportScreen::SetUp();
        if (HasFatalFailure())
            return;
        // Rosa Diaz, an employee of the company in Puerto Rico.
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, PROVINCE, POSTALCODE, "
                     "COUNTRYCODE, COUNTRYNAME, NAMELIST) VALUES (2, 7, '412-34-5678', 'Rosa', 'Diaz', '9 Calle Luna', 'Apt 2', 'Ponce', "
                     "'PR', '00716', '', '', 'PR', 'PUERTO RICO', '412-34-5678   Diaz, Rosa')");
        Db().Execute("UPDATE PERSON SET ADDRESS1 = '', ADDRESS2 = '', CITY = '', STATE = '', ZIP = '', PROVINCE = '', POSTALCODE = '', "
                     "COUNTRYCODE = '', COUNTRYNAME = '' WHERE PERSID = 1");
    }
};

TEST_P(OnePerson, ARecordIsItsSsnsEmployeeWithTheWholeAddressOrIsListed)
{
    const PersonCase& c = GetParam();
    const QString form = c.formB ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
    const std::vector<Fields> rows = {Record(c.rosa, c.formB), Record({}, c.formB)};
    const bool listed = !c.listed.isEmpty();
    if (c.route == Route::Text) {
        QByteArray text;
        for (const Fields& r : rows)
            text += QuotedLine(c.formB ? import_staging::Columns1095B() : import_staging::Columns1095C(), r).toUtf8() + "\r\n";
        ImportText(
            WriteText(QStringLiteral("forms.txt"), text),
            [this, listed] {
                if (listed)
                    ExpectErrorsFound();
            },
            form, QStringLiteral("2"));
    } else {
        Choose(CompanyEntry(0), form, QStringLiteral("2"));
        dialogs.ExpectMessageBoxEx(testing_support::Containing(QStringLiteral("You are about to import a list of tax data of ") + form), 1,
                                   "Import Data");
        dialogs.ExpectOpenFile(Workbook1095C(rows, c.formB));
        if (listed)
            ExpectErrorsFound();
        Click(screen->cmdImport);
    }

    // Never a second employee with the SSN; Ann is added; the others are as they were or whole.
    QStringList people = {kOld, c.rosaAfter, kAnn};
    EXPECT_EQ(Rows(kPeople), people.join(';'));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE SSN = '412-34-5678'"), 1);
    EXPECT_EQ(Rows("SELECT SSN, FirstName, LastName, Address1, City, NOTES FROM TempPayeeErr WHERE CompanyID = 7"), c.listed);
    // The forms stored belong to the employees of their SSN and names.
    const QString table = c.formB ? QStringLiteral("[1095B]") : QStringLiteral("[1095C]");
    const QString forms = Rows("SELECT f.PERSID, f.R_FNAME, f.R_LNAME, f.R_ADDR, f.R_CITY, f.R_STATE, f.R_POSTALCODE FROM " + table +
                               " f WHERE f.COMPFEDID = 7 AND f.R_SSN <> '999-00-0001' ORDER BY f.PERSID");
    if (listed)
        EXPECT_EQ(forms, "3|Ann|Lee|1 Oak Rd|Springfield|IL|62701");
    else
        EXPECT_EQ(forms, "2|" + c.rosa.at("R_FNAME") + "|" + c.rosa.at("R_LNAME") + "|" + c.rosa.at("R_ADDR") + "|" + c.rosa.at("R_CITY") +
                             "|" + c.rosa.at("R_STATE") + "|" + c.rosa.at("R_POSTALCODE") + ";3|Ann|Lee|1 Oak Rd|Springfield|IL|62701");
}

std::vector<PersonCase> PersonCases()
{
    std::vector<PersonCase> cases;
    for (const bool formB : {false, true})
        for (const Route route : {Route::Workbook, Route::Text}) {
            const std::string prefix = std::string(formB ? "B" : "C") + (route == Route::Text ? "Text" : "Workbook");
            // Another name under Rosa's SSN: listed; Rosa keeps her address whole.
            const Fields perez = {{"R_SSN", "412-34-5678"}, {"R_FNAME", "Rosa"}, {"R_LNAME", "Pérez"}, {"R_ADDR", "77 Shore Rd #5"},
                                  {"R_CITY", "San Juan"}, {"R_STATE", "PR"}, {"R_POSTALCODE", "00901"}};
            cases.push_back({prefix + "AnotherNameUnderAStoredSsn", formB, route, perez, kRosaStored,
                             QStringLiteral("412-34-5678|Rosa|Pérez|77 Shore Rd #5|San Juan|") + import_checks::kOneSsnTwoNames});
            // Rosa herself (her name in other letter case) at another address in the territory:
            // the address is taken whole, her country kept.
            const Fields moved = {{"R_SSN", "412-34-5678"}, {"R_FNAME", "ROSA"}, {"R_LNAME", "diaz"}, {"R_ADDR", "77 Shore Rd #5"},
                                  {"R_CITY", "San Juan"}, {"R_STATE", "PR"}, {"R_POSTALCODE", "00901"}};
            cases.push_back({prefix + "TheSamePersonAtAnotherAddress", formB, route, moved,
                             "2|412-34-5678|Rosa|Diaz|77 Shore Rd #5||San Juan|PR|00901|||PR|PUERTO RICO", ""});
            // Rosa moved to a state: the address of the United States is hers whole, the
            // territory's country goes with the territory's address.
            Fields mainland = moved;
            mainland["R_CITY"] = "Orlando";
            mainland["R_STATE"] = "FL";
            mainland["R_POSTALCODE"] = "32801";
            cases.push_back({prefix + "TheSamePersonMovedToAState", formB, route, mainland,
                             "2|412-34-5678|Rosa|Diaz|77 Shore Rd #5||Orlando|FL|32801||||", ""});
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, OnePerson, testing::ValuesIn(PersonCases()),
                         [](const testing::TestParamInfo<PersonCase>& info) { return info.param.name; });

// An employee is found by the digits of the SSN in whatever layout it is stored or given (the
// employee screen keeps one without dashes as it is; older versions and other tools leave dots or
// blanks): a record of Rosa, who has a finished form,
// is one person with one form on every route. Add lists it and keeps her form; Overwrite gives her
// the new form in place of the old; neither makes a second employee or a second form of her.
struct LayoutCase {
    std::string name;
    bool formB;
    Route route;
    bool add;
    QString stored;   // Rosa's SSN as PERSON and her form hold it
    QString given;    // as the file gives it
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class StoredLayout : public ImportScreen, public testing::WithParamInterface<LayoutCase> {
protected:
    void SetUp() override
    {
        ImportScreen::SetUp();
        if (HasFatalFailure())
            return;
        const LayoutCase& c = GetParam();
        const QString code = c.formB ? QStringLiteral("1095B") : QStringLiteral("1095C");
        Db().Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, ADDRESS1, CITY, STATE, ZIP, NAMELIST) VALUES "
                     "(2, 7, ?, 'Rosa', 'Diaz', '9 Calle Luna', 'Ponce', 'PR', '00716', ?)",
                     {c.stored, c.stored + "   Diaz, Rosa"});
        Db().Execute("INSERT INTO [" + code + "] (COMPFEDID, PERSID, ID_CLIENT, R_SSN, R_FNAME, R_LNAME, R_ADDR, FINISHED) VALUES "
                     "(7, 2, '1', ?, 'Rosa', 'Diaz', '9 Calle Luna', -1)",
                     {c.stored});
        Db().Execute("INSERT INTO [" + code + "2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (7, 2, '1')");
        Db().Execute("UPDATE PERSON SET [" + code + "] = -1 WHERE COMPANYID = 7 AND PERSID = 2");
    }
};

TEST_P(StoredLayout, ARecordOfAnEmployeeIsHersWhateverTheSsnsLayout)
{
    const LayoutCase& c = GetParam();
    const QString form = c.formB ? QStringLiteral("1095-B") : QStringLiteral("1095-C");
    const QString table = c.formB ? QStringLiteral("[1095B]") : QStringLiteral("[1095C]");
    const std::vector<Fields> rows = {Record({{"R_SSN", c.given}, {"R_FNAME", "Rosa"}, {"R_LNAME", "Diaz"}, {"R_ADDR", "77 Shore Rd #5"},
                                             {"R_CITY", "San Juan"}, {"R_STATE", "PR"}, {"R_POSTALCODE", "00901"}},
                                            c.formB),
                                     Record({}, c.formB)};
    const int answer = c.add ? 2 : 1;
    if (c.route == Route::Text) {
        QByteArray text;
        for (const Fields& r : rows)
            text += QuotedLine(c.formB ? import_staging::Columns1095B() : import_staging::Columns1095C(), r).toUtf8() + "\r\n";
        const bool add = c.add;
        ImportText(
            WriteText(QStringLiteral("forms.txt"), text),
            [this, add] {
                if (add)
                    ExpectErrorsFound();
            },
            form, QStringLiteral("2"), answer);
    } else {
        Choose(CompanyEntry(0), form, QStringLiteral("2"));
        dialogs.ExpectMessageBoxEx(testing_support::Containing(QStringLiteral("You are about to import a list of tax data of ") + form),
                                   answer, "Import Data");
        dialogs.ExpectOpenFile(Workbook1095C(rows, c.formB));
        if (c.add)
            ExpectErrorsFound();
        Click(screen->cmdImport);
    }

    // One Rosa, as stored; Ann added beside her.
    EXPECT_EQ(Rows("SELECT PERSID, SSN FROM PERSON WHERE COMPANYID = 7 AND FNAME = 'Rosa'"), "2|" + c.stored);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 7 AND SsnKey(SSN) = '412345678'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 7 AND SSN = '301-22-3333'"), 1);
    // One form of Rosa: the stored one under Add (the record listed), the file's under Overwrite.
    EXPECT_EQ(Rows("SELECT PERSID, ID_CLIENT, R_ADDR FROM " + table + " WHERE COMPFEDID = 7 AND SsnKey(R_SSN) = '412345678'"),
              c.add ? "2|1|9 Calle Luna" : "2|1|77 Shore Rd #5");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM " + table + " WHERE COMPFEDID = 7 AND PERSID = 2"), 1);
    EXPECT_EQ(Rows("SELECT FirstName, NOTES FROM TempPayeeErr WHERE CompanyID = 7"),
              c.add ? "Rosa|Already has a finished " + form + "; import with Overwrite to replace it" : "");
}

std::vector<LayoutCase> LayoutCases()
{
    std::vector<LayoutCase> cases;
    for (const bool formB : {false, true})
        for (const Route route : {Route::Workbook, Route::Text})
            for (const bool add : {true, false}) {
                const std::string name = std::string(formB ? "B" : "C") + (route == Route::Text ? "Text" : "Workbook") + (add ? "Add" : "Overwrite");
                cases.push_back({name + "StoredWithoutDashes", formB, route, add, "412345678", "412-34-5678"});
                cases.push_back({name + "StoredDotted", formB, route, add, "412.34.5678", "412-34-5678"});
                cases.push_back({name + "StoredWithBlanks", formB, route, add, "412 34 5678", "412-34-5678"});
                if (route == Route::Text && !formB)
                    cases.push_back({name + "GivenWithoutDashes", formB, route, add, "412-34-5678", "412345678"});
            }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, StoredLayout, testing::ValuesIn(LayoutCases()),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// An employee kept abroad who comes back in a form at an address in the United States takes it
// whole: no province or postal code of the old address stays beside the new state and ZIP code.
TEST_F(OnePerson, AnAddressAbroadIsReplacedWholeByTheFormsAddress)
{
    Db().Execute("UPDATE PERSON SET ADDRESS1 = '5 King St', ADDRESS2 = '', CITY = 'Toronto', STATE = '', ZIP = '', PROVINCE = 'ON', "
                 "POSTALCODE = 'M5V 2T6', COUNTRYCODE = 'CA', COUNTRYNAME = 'CANADA' WHERE PERSID = 2");
    Choose(CompanyEntry(0), "1095-C", "1");
    dialogs.ExpectMessageBoxEx(testing_support::Containing(kOverwrite), 1, "Import Data");
    dialogs.ExpectOpenFile(Workbook1095C({Record({{"R_SSN", "412-34-5678"}, {"R_FNAME", "Rosa"}, {"R_LNAME", "Diaz"}}, false)}));
    Click(screen->cmdImport);
    EXPECT_EQ(Rows(kPeople), kOld + ";2|412-34-5678|Rosa|Diaz|1 Oak Rd||Springfield|IL|62701||||");
}

} // namespace
