// The 1095-C copy into the transfer tables, its finishing pass and the upload workbook over one
// company holding every kind of form.
#include "EfileFixture.h"
#include "support/RunApart.h"
#include "support/ValueCases.h"
#include "support/ZipEntries.h"
#include "data/StreetLines.h"
#include "data/TextRoutines.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include "companies/frmCompany.h"
#include "companies/frmMasterPayers.h"
#include "employees/frmEmployees.h"
#include "efile/modCreateEfileIRS.h"
#include "platform/ui/Forms.h"
#include "efile/modEfileExport.h"
#include "platform/os/System.h"
#include "platform/workbook/Workbook.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <clocale>
#include <map>
#include <string>

using namespace efile_test;

namespace {

class Copy1095CTest : public EfileTest {
protected:
    void SetUp() override
    {
        EfileTest::SetUp();
        AddCompany(7);
        AddCompany(8);
        AddPerson(1, 7, QStringLiteral("CA"));
        for (int p = 2; p <= 5; ++p)
            AddPerson(p, 7);
        Add1095C(7, 1, "1");                                        // eligible
        Add1095C(7, 2, "1", 0);                                     // unfinished
        Add1095C(7, 3, "1", -1, QStringLiteral("X"));               // corrected
        Add1095C(7, 4, "1", -1, QStringLiteral(""), QStringLiteral("Y")); // e-filed already
        Add1095C(7, 5, "1");                                        // two eligible forms of one
        Add1095C(7, 5, "2");                                        //   employee, each continued
        Add1095C(7, 6, "1", -1, QStringLiteral(""), QStringLiteral("N"), false); // no PERSON row, no page 2
        AddAnotherCompany();
        efileBefore = Rows(QStringLiteral("SELECT COMPFEDID, PERSID, ID_CLIENT, EFILE FROM [1095C] ORDER BY rowid"));
    }

    void AddAnotherCompany()
    {
        AddPerson(1, 8);
        Add1095C(8, 1, "1");
    }

    static IRSRecordInput Input(EfileMode mode, std::vector<RecipientKey> recipients = {})
    {
        IRSRecordInput in;
        in.formLink = QStringLiteral("1095C");
        in.companyId = 7;
        in.mode = mode;
        in.recipients = std::move(recipients);
        return in;
    }

    static QStringList PageOne()
    {
        return Rows(QStringLiteral("SELECT cName1 FROM IRS_1095C ORDER BY rowid"));
    }
    static QStringList PageTwo()
    {
        return Rows(QStringLiteral("SELECT cName7 FROM IRS_1095C2 ORDER BY rowid"));
    }

    QStringList efileBefore;
};

TEST_F(Copy1095CTest, EachModeCopiesExactlyTheEligibleFormsWithTheirOwnContinuationPages)
{
    struct Case {
        const char* name;
        EfileMode mode;
        std::vector<RecipientKey> recipients;
        IRSRecordStatus status;
        QStringList copied;   // persId-idClient
        QStringList pageOne;
        QStringList pageTwo;
    };
    const Case cases[] = {
        {"multiple companies", EfileMode::MultipleCompanies, {}, IRSRecordStatus::Copied,
         {"1-1", "5-1", "5-2", "6-1"},
         {"Page1 7-1-1", "Page1 7-5-1", "Page1 7-5-2", "Page1 7-6-1"},
         {"Page2 7-1-1", "Page2 7-5-1", "Page2 7-5-2"}},
        {"one of two forms of an employee", EfileMode::SingleCompany, {{5, "2"}}, IRSRecordStatus::Copied,
         {"5-2"}, {"Page1 7-5-2"}, {"Page2 7-5-2"}},
        {"chosen twice, copied once", EfileMode::SingleCompany, {{1, "1"}, {1, "1"}, {5, "1"}},
         IRSRecordStatus::Copied, {"1-1", "5-1"}, {"Page1 7-1-1", "Page1 7-5-1"}, {"Page2 7-1-1", "Page2 7-5-1"}},
        {"unfinished, corrected, e-filed", EfileMode::SingleCompany, {{2, "1"}, {3, "1"}, {4, "1"}},
         IRSRecordStatus::NoForms, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM IRS_1095C"));
        Exec(QStringLiteral("DELETE FROM IRS_1095C2"));
        const IRSRecordResult r = CreateIRSRecord(Input(c.mode, c.recipients));
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        QStringList copied;
        for (const FormKey& k : r.copied) {
            EXPECT_EQ(k.companyId, 7);
            copied << QStringLiteral("%1-%2").arg(k.persId).arg(k.idClient);
        }
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(PageOne(), c.pageOne);
        EXPECT_EQ(PageTwo(), c.pageTwo);
    }
    // The copy marks nothing: the run marks the forms after a successful upload.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COMPFEDID, PERSID, ID_CLIENT, EFILE FROM [1095C] ORDER BY rowid")), efileBefore);
}

TEST_F(Copy1095CTest, TheFinishingPassShapesTheRowsForTheWorkbookAndChangesNothingTheSecondTime)
{
    ASSERT_EQ(CreateIRSRecord(Input(EfileMode::MultipleCompanies)).status, IRSRecordStatus::Copied);
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));

    // Values are copied as stored: an unticked box stays as it was (here Null), a ticked one is "TRUE".
    const QString row = QStringLiteral("SELECT FormType, pfin, pname, pphone, pphoneext, rname1, rname2, rcountry, "
                                       "planStartMonth, offercodeAll12, offercodeJun, empshareSep, safeharborDec, "
                                       "EmployerProvidedSelfInsured, cJan1, cFeb1, cAll126, cAll121, IDClient "
                                       "FROM IRS_1095C WHERE PersID = ? AND IDClient = ?");
    EXPECT_EQ(Rows(row, {1, 1}), QStringList{"1095-C|20-1234567|Acme|518-555-0100||Ann B|Lee Jr|CA|01|<null>|1A|99.50|2C|"
                                             "TRUE|TRUE|<null>|TRUE|<null>|1"});
    // No employee row: the country stays as copied.
    EXPECT_EQ(Text(QStringLiteral("SELECT rcountry FROM IRS_1095C WHERE PersID = 6")), "US");
    EXPECT_EQ(Rows(QStringLiteral("SELECT cAll127, cJan7, cDec18, IDClient FROM IRS_1095C2 WHERE PersID = 5 ORDER BY rowid")),
              (QStringList{"TRUE|<null>|TRUE|1", "TRUE|<null>|TRUE|2"}));

    const QStringList once = Rows(QStringLiteral("SELECT * FROM IRS_1095C ORDER BY rowid"))
                             + Rows(QStringLiteral("SELECT * FROM IRS_1095C2 ORDER BY rowid"));
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM IRS_1095C ORDER BY rowid"))
                  + Rows(QStringLiteral("SELECT * FROM IRS_1095C2 ORDER BY rowid")),
              once);
}

TEST_F(Copy1095CTest, TelephoneLayouts)
{
    const struct {
        const char* stored;
        const char* sent;
    } cases[] = {{"(555) 123-4567", "555-123-4567"}, {"(555)123-4567", "555-123-4567"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Exec(QStringLiteral("DELETE FROM IRS_1095C"));
        Exec(QStringLiteral("UPDATE COMPANY SET TELEPHONE = ? WHERE COMPANYID = 7"), {QString::fromLatin1(c.stored)});
        ASSERT_EQ(CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}})).status, IRSRecordStatus::Copied);
        ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
        EXPECT_EQ(Text(QStringLiteral("SELECT pphone FROM IRS_1095C")), QString::fromLatin1(c.sent));
    }
    // A Null telephone ends as empty text.
    Exec(QStringLiteral("DELETE FROM IRS_1095C"));
    Exec(QStringLiteral("UPDATE COMPANY SET TELEPHONE = NULL WHERE COMPANYID = 7"));
    ASSERT_EQ(CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}})).status, IRSRecordStatus::Copied);
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
    EXPECT_EQ(Text(QStringLiteral("SELECT pphone FROM IRS_1095C")), "");
}

// Box 9 and the employee's street keep both street lines joined; the transfer has a column for
// each line and takes the company's and the employee's own lines where the joined street is theirs.
TEST_F(Copy1095CTest, EachStreetLineGoesInItsOwnColumnWhereTheFormsStreetIsTheCompanysOrEmployees)
{
    struct Case {
        const char* name;
        bool employee;        // the employee's lines (PERSON, R_ADDR) or the company's (COMPANY, P_ADDRLN1)
        const char* line1;    // the row's own lines
        const char* line2;
        const char* street;   // the form's street
        const char* sent1;
        const char* sent2;
    };
    const Case cases[] = {
        {"company: two lines joining to 44 characters", false, "1200 Industrial Parkway", "Building 4 Suite 210",
         "1200 Industrial Parkway Building 4 Suite 210", "1200 Industrial Parkway", "Building 4 Suite 210"},
        {"company: the lines go as stored, a fraction and a unit number kept", false, "12 1/2 Main St", "#4",
         "12 1/2 Main St #4", "12 1/2 Main St", "#4"},
        {"company: a form's street without the lines' symbols still names them, sent as stored", false,
         "1200 Industrial Pkwy.", "Bldg. #4, Suite 210", "1200 Industrial Pkwy Bldg 4 Suite 210", "1200 Industrial Pkwy.",
         "Bldg. #4, Suite 210"},
        {"company: blanks and letter case", false, " 12 Main St ", "", "12 MAIN ST ", "12 Main St", ""},
        {"company: a lone second line moves up", false, "", "PO Box 9", "PO Box 9", "PO Box 9", ""},
        {"company: a street of the form's own goes as the form holds it", false, "1 Old Road", "",
         "77 New Avenue Suite 5", "77 New Avenue Suite 5", ""},
        {"employee: two lines joining to 47 characters", true, "4500 Riverside Meadows Boulevard", "Apartment 1204",
         "4500 Riverside Meadows Boulevard Apartment 1204", "4500 Riverside Meadows Boulevard", "Apartment 1204"},
        {"employee: the lines go as stored", true, "9 Elm St.", "Apt. #5", "9 Elm St. Apt. #5", "9 Elm St.", "Apt. #5"},
        {"employee: a street of the form's own", true, "9 Elm St", "", "10 Oak St", "10 Oak St", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM IRS_1095C"));
        if (c.employee) {
            Exec(QStringLiteral("UPDATE PERSON SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = 7 AND PERSID = 1"),
                 {QString::fromLatin1(c.line1), QString::fromLatin1(c.line2)});
            Exec(QStringLiteral("UPDATE [1095C] SET R_ADDR = ? WHERE COMPFEDID = 7 AND PERSID = 1"), {QString::fromLatin1(c.street)});
        } else {
            Exec(QStringLiteral("UPDATE COMPANY SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = 7"),
                 {QString::fromLatin1(c.line1), QString::fromLatin1(c.line2)});
            Exec(QStringLiteral("UPDATE [1095C] SET P_ADDRLN1 = ? WHERE COMPFEDID = 7 AND PERSID = 1"), {QString::fromLatin1(c.street)});
        }
        const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}}));
        ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
        ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
        EXPECT_EQ(Rows(c.employee ? QStringLiteral("SELECT raddress1, raddress2 FROM IRS_1095C")
                                  : QStringLiteral("SELECT paddress1, paddress2 FROM IRS_1095C")),
                  QStringList{QStringLiteral("%1|%2").arg(QLatin1String(c.sent1), QLatin1String(c.sent2))});
        // The form keeps its one street, for the paper.
        EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM [1095C] WHERE COMPFEDID = 7 AND PERSID = 1")
                           .arg(c.employee ? QStringLiteral("R_ADDR") : QStringLiteral("P_ADDRLN1"))),
                  QString::fromLatin1(c.street));
    }
    // Without a company or employee row the form's street goes whole as line 1.
    Exec(QStringLiteral("DELETE FROM IRS_1095C"));
    Exec(QStringLiteral("DELETE FROM COMPANY WHERE COMPANYID = 7"));
    Exec(QStringLiteral("UPDATE [1095C] SET P_ADDRLN1 = '5 Long Lane', R_ADDR = '6 Short Street' WHERE COMPFEDID = 7"));
    ASSERT_EQ(CreateIRSRecord(Input(EfileMode::SingleCompany, {{6, "1"}})).status, IRSRecordStatus::Copied);
    EXPECT_EQ(Rows(QStringLiteral("SELECT paddress1, paddress2, raddress1, raddress2 FROM IRS_1095C")),
              QStringList{"5 Long Lane||6 Short Street|"});
}

// The form screens take a street longer than the e-file's line only where IsEmployeesOwnStreet
// says it is the employee's own two lines; the copy must then send those lines apart, and send
// every other street whole (where a street over 40 characters is refused at send time). The
// screens' answer and the copy's choice are checked against each other over the cases where a
// comparison could differ: letter case (A to Z only), blanks, the symbols the forms drop, an
// apostrophe kept as the database's double quote, another employee, and white space an older
// version left at the end of the form's street or of a stored line (a tab, a no-break space),
// which the screen's reader trims before it asks.
TEST_F(Copy1095CTest, TheScreensOwnStreetAnswerIsTheCopysChoiceOfSendingTheLinesApart)
{
    const QString line1 = QStringLiteral("4100 North Meadowbrook Industrial Pkwy \u00D1");   // 40
    const QString line2 = QStringLiteral("O\"Hara Building 7 Suite 12");                      // 26, stored quote
    const QString joined = QStringLiteral("4100 North Meadowbrook Industrial Pkwy \u00D1 O'Hara Building 7 Suite 12");
    const QString nbsp(QChar(0x00A0));
    const struct {
        const char* name;
        QString typed;   // the form's street as it stands (the box shows it with an apostrophe)
        bool own;
        QString storedLine2 = {};   // the employee's second line as stored, where not line2
    } cases[] = {
        {"joined", joined, true},
        {"capitals", QStringLiteral("4100 NORTH MEADOWBROOK INDUSTRIAL PKWY \u00D1 O'HARA BUILDING 7 SUITE 12"), true},
        {"no blanks, symbols", QStringLiteral("4100NorthMeadowbrookIndustrialPkwy.\u00D1, O'Hara Building#7Suite12"), true},
        {"a letter beyond A to Z in another case",
         QStringLiteral("4100 North Meadowbrook Industrial Pkwy \u00F1 O'Hara Building 7 Suite 12"), false},
        {"another suite", QStringLiteral("4100 North Meadowbrook Industrial Pkwy \u00D1 O'Hara Building 7 Suite 14"), false},
        {"the first line with words of its own", QStringLiteral("4100 North Meadowbrook Industrial Pkwy \u00D1 Rear"), false},
        {"the form's street ending in a tab", joined + QLatin1Char('\t'), true},
        {"the form's street ending in a no-break space", joined + nbsp, true},
        {"the form's street after a tab and a no-break space", QLatin1Char('\t') + nbsp + joined, true},
        {"the stored second line ending in a no-break space", joined, true, line2 + nbsp},
        {"both ending in a tab", joined + QLatin1Char('\t'), true, line2 + QLatin1Char('\t')},
        {"another suite ending in a tab", QStringLiteral("4100 North Meadowbrook Industrial Pkwy \u00D1 O'Hara Building 7 Suite 14\t"),
         false},
    };
    Exec(QStringLiteral("UPDATE PERSON SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = 7 AND PERSID = 2"),
         {QStringLiteral("4100 North Meadowbrook Industrial Pkwy B"), line2});
    ASSERT_EQ(line1.size(), 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("UPDATE PERSON SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = 7 AND PERSID = 1"),
             {line1, c.storedLine2.isEmpty() ? line2 : c.storedLine2});
        const QString stored = ApostropheToQuote(c.typed);   // as the form holds it
        // The screen asks with the street its reader took from the box, as the form's street box does.
        const ValueReading read = ReadValue(ValueKind::Street, c.typed);
        ASSERT_TRUE(read.taken);
        const QString asked = ApostropheToQuote(read.stored);
        EXPECT_EQ(IsEmployeesOwnStreet(7, 1, asked), c.own);
        EXPECT_EQ(IsEmployeesOwnStreet(7, 1, stored), c.own) << "the stored street untrimmed";
        EXPECT_FALSE(IsEmployeesOwnStreet(7, 2, asked)) << "another employee's lines";
        EXPECT_FALSE(IsEmployeesOwnStreet(7, 9, asked)) << "no employee";
        Exec(QStringLiteral("DELETE FROM IRS_1095C"));
        Exec(QStringLiteral("UPDATE [1095C] SET R_ADDR = ? WHERE COMPFEDID = 7 AND PERSID = 1"), {stored});
        const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}}));
        if (c.own) {
            ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
            ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
            EXPECT_EQ(Rows(QStringLiteral("SELECT raddress1, raddress2 FROM IRS_1095C")),
                      QStringList{line1 + QStringLiteral("|O'Hara Building 7 Suite 12")});
        } else {
            EXPECT_EQ(r.status, IRSRecordStatus::TooLong);
            ASSERT_TRUE(r.tooLong.has_value());
            EXPECT_EQ(r.tooLong->column, QLatin1String("raddress1"));
        }
    }
    // Each line of the company's own, for the street of Box 9 and of the 1095-B issuer.
    Exec(QStringLiteral("UPDATE COMPANY SET ADDRESS1 = '1200 Industrial Parkway', ADDRESS2 = 'Building 4 Suite 210' "
                        "WHERE COMPANYID = 7"));
    EXPECT_TRUE(IsCompanysOwnStreet(7, QStringLiteral("1200 INDUSTRIAL PARKWAY BUILDING 4, SUITE 210")));
    EXPECT_FALSE(IsCompanysOwnStreet(7, QStringLiteral("1200 Industrial Parkway Building 5 Suite 210")));
    EXPECT_FALSE(IsCompanysOwnStreet(8, QStringLiteral("1200 Industrial Parkway Building 4 Suite 210")));
}

// A value that does not fit its transfer column stops the company's copy before anything is
// written, and the result names the form, whose it is, the field, its length and the limit.
TEST_F(Copy1095CTest, AValueTooLongForItsColumnIsNamedAndNothingOfTheCompanyIsCopied)
{
    const QString street41 = QStringLiteral("1200 Industrial Parkway Building Number 4");
    ASSERT_EQ(street41.size(), 41);
    struct Case {
        const char* name;
        QStringList statements;      // each binds value to its one placeholder, if it has one
        QString value;
        const char* column;
        int length;
        int limit;
        const char* words;
    };
    const QString form752 = QStringLiteral(" WHERE COMPFEDID = 7 AND PERSID = 5 AND ID_CLIENT = '2'");
    const std::vector<Case> cases = {
        {"the company's first street line",
         {"UPDATE COMPANY SET ADDRESS1 = ?, ADDRESS2 = 'Suite 2' WHERE COMPANYID = 7",
          "UPDATE [1095C] SET P_ADDRLN1 = ? || ' Suite 2' WHERE COMPFEDID = 7"},
         street41, "paddress1", 41, 40, "the first line of the employer's street address"},
        {"the employer's name", {"UPDATE [1095C] SET P_NAME = ?" + form752}, QString(41, QLatin1Char('N')), "pname", 41, 40,
         "the employer's name"},
        {"the employee's last name and suffix", {"UPDATE [1095C] SET R_LNAME = ?" + form752}, QString(38, QLatin1Char('L')),
         "rname2", 41, 40, "the employee's last name and suffix"},
        {"a covered individual on the continuation page", {"UPDATE [1095C2] SET PART3_23A = ?" + form752},
         QString(45, QLatin1Char('C')), "cName7", 45, 40, "the name of covered individual 7"},
    };
    const QStringList forms = Rows(QStringLiteral("SELECT * FROM [1095C] ORDER BY rowid"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("SAVEPOINT tooLong"));
        for (const QString& statement : c.statements)
            Exec(statement, statement.contains(QLatin1Char('?')) ? std::vector<db::Value>{c.value} : std::vector<db::Value>{});
        const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::MultipleCompanies));
        EXPECT_EQ(r.status, IRSRecordStatus::TooLong);
        ASSERT_TRUE(r.tooLong.has_value());
        EXPECT_EQ(r.tooLong->column, QLatin1String(c.column));
        EXPECT_EQ(r.tooLong->length, c.length);
        EXPECT_EQ(r.tooLong->limit, c.limit);
        EXPECT_TRUE(r.error.contains(QStringLiteral(": %1 is %2 characters long, and the e-file takes at most %3:")
                                         .arg(QLatin1String(c.words)).arg(c.length).arg(c.limit)))
            << r.error.toStdString();
        EXPECT_TRUE(r.copied.empty());
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C2")), 0);
        Exec(QStringLiteral("ROLLBACK TO tooLong"));
        Exec(QStringLiteral("RELEASE tooLong"));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM [1095C] ORDER BY rowid")), forms);
}

TEST_F(Copy1095CTest, TheTooLongMessageSaysWhichFormWhoseFieldHowLongAndTheLimit)
{
    Exec(QStringLiteral("UPDATE COMPANY SET NAME = 'Acme O\"Neil' WHERE COMPANYID = 7"));
    Exec(QStringLiteral("UPDATE [1095C] SET R_FNAME = 'Ann', R_LNAME = 'O\"Hara', R_ADDR = ? WHERE COMPFEDID = 7 AND PERSID = 1"),
         {QStringLiteral("4500 Riverside Meadows Boulevard Apt \"B\" 1204")});
    const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}}));
    ASSERT_EQ(r.status, IRSRecordStatus::TooLong);
    EXPECT_EQ(r.tooLong->form, (FormKey{7, 1, QStringLiteral("1")}));
    EXPECT_EQ(r.error, QStringLiteral("The 1095-C of Ann O'Hara (Acme O'Neil) cannot be e-filed: the first line of the "
                                      "employee's street address is 45 characters long, and the e-file takes at most 40:"
                                      "\r\n\r\n\"4500 Riverside Meadows Boulevard Apt 'B' 1204\"\r\n\r\n"
                                      "Please shorten it and e-file again. Nothing was sent."));
}

// A stored value that the screens and imports refuse (an older database, a form stored before the
// rule) stops the company's copy before anything is written, as a value too long does: a line 15
// amount past 9,999.99 or no amount at all, and an employee's address the employee screen would
// not store. An employee outside the United States keeps the province and the country with the
// postal code in the form's state and ZIP, which go.
TEST_F(Copy1095CTest, AValueTheRulesRefuseIsNamedAndNothingOfTheCompanyIsCopied)
{
    const QString form = QStringLiteral(" WHERE COMPFEDID = 7 AND PERSID = 5 AND ID_CLIENT = '2'");
    const struct {
        const char* set;
        const char* value;
        const char* column;
        const char* reason;   // empty: the form is copied
    } cases[] = {
        {"AMT_15_ALL", "123450", "AMT_15_ALL", "the amount of line 15 for All 12 Months is refused: "},
        {"AMT_15_SEPT", "10000.00", "AMT_15_SEPT", "the amount of line 15 for September is refused: "},
        {"AMT_15_DEC", "1 23450", "AMT_15_DEC", "the amount of line 15 for December is refused: "},
        {"AMT_15_MAR", "12..5", "AMT_15_MAR", "the amount of line 15 for March is refused: "},
        {"AMT_15_SEPT", "9999.99", "", ""},
        {"AMT_15_SEPT", ".50", "", ""},
        {"R_STATE", "ZZ", "R_STATE", "the employee's state is refused: "},
        {"R_STATE", "OHIO", "R_STATE", "the employee's state is refused: "},
        {"R_STATE", "", "R_STATE", "the employee's state is empty"},
        {"R_STATE", "ny", "", ""},
        {"R_POSTALCODE", "02134", "", ""},
        {"R_POSTALCODE", "12207-1234", "", ""},
        {"R_POSTALCODE", "4321", "", ""},   // a ZIP code that lost its leading zero, sent with it
        {"R_POSTALCODE", "M5V 2T6", "R_POSTALCODE", "the employee's ZIP code is refused: "},
        {"R_ADDR", " ", "R_ADDR", "the employee's street address is empty"},
        {"R_CITY", "", "R_CITY", "the employee's city is empty"},
        // The rules of the save and the imports: no amount below zero, a plan start month of 00 to
        // 12, codes of their lists, the employer's state and ZIP code where given.
        {"AMT_15_SEPT", "-5.00", "AMT_15_SEPT", "the amount of line 15 for September is refused: "},
        {"AMT_15_ALL", "-12345", "AMT_15_ALL", "the amount of line 15 for All 12 Months is refused: "},
        {"MONTH_START", "13", "MONTH_START", "the plan start month is refused: "},
        {"MONTH_START", "1e", "MONTH_START", "the plan start month is refused: "},
        {"MONTH_START", "00", "", ""},
        {"CODE_14_JUNE", "1Z", "CODE_14_JUNE", "the code of line 14 for June is refused: "},
        {"CODE_16_DEC", "1A", "CODE_16_DEC", "the code of line 16 for December is refused: "},
        {"P_STATE", "ZZ", "P_STATE", "the employer's state is refused: "},
        {"P_POSTALCODE", "122", "P_POSTALCODE", "the employer's ZIP code is refused: "},
        {"P_STATE", "NY", "", ""},
        // The employer's EIN, state and ZIP code are never left out: one the entry step reads as
        // none is refused as an empty one is.
        {"P_STATE", "", "P_STATE", "the employer's state is empty."},
        {"P_STATE", "\u200E\u200F", "P_STATE", "the employer's state is empty."},
        {"P_POSTALCODE", " ", "P_POSTALCODE", "the employer's ZIP code is empty."},
        {"P_POSTALCODE", "\u202B\u202C", "P_POSTALCODE", "the employer's ZIP code is empty."},
        {"FEDERALID", "\u2067\u2069", "FEDERALID", "the employer's EIN is empty."},
    };
    const QStringList forms = Rows(QStringLiteral("SELECT * FROM [1095C] ORDER BY rowid"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " = '" + c.value + "'");
        Exec(QStringLiteral("SAVEPOINT refused"));
        Exec(QStringLiteral("UPDATE [1095C] SET %1 = ?").arg(QLatin1String(c.set)) + form, {QString::fromUtf8(c.value)});
        const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::MultipleCompanies));
        if (QByteArray(c.reason).isEmpty()) {
            EXPECT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
        } else {
            ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
            ASSERT_TRUE(r.refused.has_value());
            EXPECT_EQ(r.refused->form, (FormKey{7, 5, QStringLiteral("2")}));
            EXPECT_EQ(r.refused->column, QLatin1String(c.column));
            EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
            EXPECT_TRUE(r.copied.empty());
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C2")), 0);
        }
        Exec(QStringLiteral("ROLLBACK TO refused"));
        Exec(QStringLiteral("RELEASE refused"));
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM [1095C] ORDER BY rowid")), forms);
}

// An employee abroad is sent by the one country reader: the list's code in rcountry ("UK" as GB,
// a name without its code as that country), the province alone in rstate and the postal code alone
// in rzip, though the form keeps the country's name before it as the paper prints it. A province
// the e-file cannot take, or a country off the list, is refused with its reason. An employee in a
// territory of the United States is sent as one in the United States.
TEST_F(Copy1095CTest, AnEmployeeAbroadIsSentWithTheProvincePostalCodeAndCountryEachInItsField)
{
    const struct {
        const char* code;
        const char* name;
        const char* state;    // the form's R_STATE and R_POSTALCODE
        const char* postal;
        const char* sent;     // rstate|rzip|rcountry; empty: refused
        const char* refusedColumn = "";
        const char* reason = "";
    } cases[] = {
        {"CA", "CANADA", "ON", "CANADA M5V 2T6", "ON|M5V 2T6|CA"},
        {"CA", "CANADA", "ON", "CANADA, M5V 2T6", "ON|M5V 2T6|CA"},   // as an older employee screen wrote it
        {"ca", "", "ON", "CANADA M5V 2T6", "ON|M5V 2T6|CA"},
        {"", "CANADA", "ON", "CANADA M5V 2T6", "ON|M5V 2T6|CA"},
        {"GB", "UNITED KINGDOM", "", "UNITED KINGDOM, SW1A 1AA", "|SW1A 1AA|GB"},
        {"UK", "", "", "UNITED KINGDOM SW1A 1AA", "|SW1A 1AA|GB"},
        {"MX", "MEXICO", "JA", "MEXICO 44100", "JA|44100|MX"},
        {"", "", "NY", "12207", "NY|12207|US"},
        {"MX", "MEXICO", "JAL", "MEXICO 44100", "", "R_STATE",
         "the employee's province is refused: \"JAL\" is 3 characters long, and the e-file takes at most 2"},
        {"XX", "", "ON", "M5V 2T6", "", "COUNTRYCODE", "the employee's country is refused: \"XX\" is not a country code"},
        {"", "CANADA", "ON", "M5V 2T6", "ON|M5V 2T6|CA"},
        {"US", "UNITED STATES", "ON", "M5V 2T6", "", "R_STATE", "the employee's state is refused"},
        // A territory of the United States is a state of a United States address: sent with its
        // state, its ZIP code and the country US; without a state the territory's code is the
        // state, and a form made when the address was kept abroad gives its ZIP code back.
        {"PR", "PUERTO RICO", "PR", "00901", "PR|00901|US"},
        {"pr", "", "", "00901-1234", "PR|00901-1234|US"},
        {"", "PUERTO RICO", "", "PUERTO RICO 00901", "PR|00901|US"},
        {"GU", "GUAM", "", "96910", "GU|96910|US"},
        {"VI", "VIRGIN ISLANDS (U.S.)", "vi", "00802", "VI|00802|US"},
        {"AS", "AMERICAN SAMOA", "", "AMERICAN SAMOA, 96799", "AS|96799|US"},
        {"MP", "NORTHERN MARIANA ISLANDS", "MP", "96950", "MP|96950|US"},
        {"PR", "PUERTO RICO", "", "", "", "R_POSTALCODE", "the employee's ZIP code is empty"},
        {"PR", "PUERTO RICO", "ZZ", "00901", "", "R_STATE", "the employee's state is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name + " " + c.postal);
        Exec(QStringLiteral("SAVEPOINT abroad"));
        Exec(QStringLiteral("UPDATE PERSON SET COUNTRYCODE = ?, COUNTRYNAME = ? WHERE COMPANYID = 7 AND PERSID = 1"),
             {QString::fromLatin1(c.code), QString::fromLatin1(c.name)});
        Exec(QStringLiteral("UPDATE [1095C] SET R_STATE = ?, R_POSTALCODE = ? WHERE COMPFEDID = 7 AND PERSID = 1"),
             {QString::fromLatin1(c.state), QString::fromLatin1(c.postal)});
        const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}}));
        if (QByteArray(c.sent).isEmpty()) {
            ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
            EXPECT_EQ(r.refused->column, QLatin1String(c.refusedColumn));
            EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
        } else {
            ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
            EXPECT_EQ(Rows(QStringLiteral("SELECT rstate, rzip, rcountry FROM IRS_1095C")), QStringList{QLatin1String(c.sent)});
        }
        Exec(QStringLiteral("ROLLBACK TO abroad"));
        Exec(QStringLiteral("RELEASE abroad"));
    }
}

// A country code of writing-direction marks alone on the company and on the employee (pasted, in
// earlier versions, from a page of mixed writing direction) is no code: the form goes as one of
// the United States. Each mark runs in a process of its own, so that a mark that ends the program
// fails alone.
TEST_F(Copy1095CTest, ACountryCodeOfDirectionMarksAloneIsSentAsTheUnitedStates)
{
    for (const QChar mark : value_cases::DirectionMarks()) {
        const QString code(mark);
        testing_support::ExpectRowEndsNormally("U+" + QString::number(mark.unicode(), 16).toUpper().toStdString(), [&] {
            Exec(QStringLiteral("UPDATE COMPANY SET COUNTRYCODE = ?, COUNTRYNAME = '' WHERE COMPANYID = 7"), {code});
            Exec(QStringLiteral("UPDATE PERSON SET COUNTRYCODE = ?, COUNTRYNAME = '' WHERE COMPANYID = 7"), {code + code});
            const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}, {5, "1"}, {5, "2"}}));
            ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
            EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT rstate, rzip, rcountry FROM IRS_1095C")), QStringList{"NY|12207|US"});
        });
    }
}

// A writing-direction mark inside a name is named for what it is, never as a sign the name rule
// refuses ("&", "/").
TEST_F(Copy1095CTest, ADirectionMarkInsideANameIsRefusedByName)
{
    Exec(QStringLiteral("UPDATE [1095C] SET R_FNAME = ? WHERE COMPFEDID = 7 AND PERSID = 1"), {QStringLiteral("Ann\u200FMarie")});
    const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}}));
    ASSERT_EQ(r.status, IRSRecordStatus::Refused);
    EXPECT_EQ(r.refused->column, "R_FNAME");
    EXPECT_TRUE(r.error.contains("\"AnnMarie\" holds a writing-direction mark (after \"Ann\"), a character that cannot be "
                                 "printed or e-filed"))
        << r.error.toStdString();
    EXPECT_FALSE(r.error.contains("&")) << r.error.toStdString();
}

// The plan start month goes with its two digits: one stored by an older save as typed ("7") goes
// as the box shows it; the empty one stays empty.
TEST_F(Copy1095CTest, ThePlanStartMonthIsSentWithItsTwoDigits)
{
    Exec(QStringLiteral("UPDATE [1095C] SET MONTH_START = '7' WHERE COMPFEDID = 7 AND PERSID = 1"));
    Exec(QStringLiteral("UPDATE [1095C] SET MONTH_START = '' WHERE COMPFEDID = 7 AND PERSID = 5 AND ID_CLIENT = '1'"));
    ASSERT_EQ(CreateIRSRecord(Input(EfileMode::MultipleCompanies)).status, IRSRecordStatus::Copied);
    EXPECT_EQ(Rows(QStringLiteral("SELECT PersID, planStartMonth FROM IRS_1095C ORDER BY PersID, IDClient")),
              (QStringList{"1|07", "5|", "5|01", "6|01"}));
}

// The forms of one copy share many values (the employer's state, a date of birth); each form's own
// value is still read as its own: the same text laid out alike, another text otherwise, and a
// refused one refused on whichever form it stands after the others were taken.
TEST_F(Copy1095CTest, EachFormsValueIsReadAsItsOwnWhenTheFormsOfTheCopyShareValues)
{
    const char* const forms[] = {" WHERE COMPFEDID = 7 AND PERSID = 1", " WHERE COMPFEDID = 7 AND PERSID = 5 AND ID_CLIENT = '1'",
                                 " WHERE COMPFEDID = 7 AND PERSID = 5 AND ID_CLIENT = '2'", " WHERE COMPFEDID = 7 AND PERSID = 6"};
    struct Case {
        const char* table;
        const char* column;
        const char* values[4];    // of the four eligible forms, in their order
        const char* sent;         // the transfer column, then what each row holds, or empty for a refusal
        QStringList rows;
    };
    const std::vector<Case> cases = {
        {"1095C", "P_STATE", {"ny", "NY", "ny", "oh"}, "SELECT pstate FROM IRS_1095C ORDER BY PersID, IDClient",
         {"NY", "NY", "NY", "OH"}},
        {"1095C", "PART3_17C", {"1/2/1980", "01/02/1980", "1/2/1980", "3/4/1990"},
         "SELECT cDOB1 FROM IRS_1095C ORDER BY PersID, IDClient", {"01/02/1980", "01/02/1980", "01/02/1980", "03/04/1990"}},
        {"1095C2", "PART3_23C", {"1/2/1980", "2/1/1980", "1/2/1980", ""}, "SELECT cDOB7 FROM IRS_1095C2 ORDER BY PersID, IDClient",
         {"01/02/1980", "02/01/1980", "01/02/1980"}},
        {"1095C", "P_STATE", {"ny", "NY", "ny", "zz"}, "", {}},
        {"1095C", "PART3_17C", {"1/2/1980", "1/2/1980", "1/2/1980", "2/30/1980"}, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.values[3]);
        Exec(QStringLiteral("SAVEPOINT shared"));
        for (int f = 0; f < 4; ++f)
            Exec(QStringLiteral("UPDATE [%1] SET %2 = ?").arg(QLatin1String(c.table), QLatin1String(c.column)) + QLatin1String(forms[f]),
                 {QString::fromLatin1(c.values[f])});
        const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::MultipleCompanies));
        if (c.rows.isEmpty()) {
            ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
            EXPECT_EQ(r.refused->form, (FormKey{7, 6, QStringLiteral("1")}));
            EXPECT_EQ(r.refused->column, QLatin1String(c.column));
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
        } else {
            ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
            EXPECT_EQ(Rows(QString::fromLatin1(c.sent)), c.rows);
        }
        Exec(QStringLiteral("ROLLBACK TO shared"));
        Exec(QStringLiteral("RELEASE shared"));
    }
}

TEST_F(Copy1095CTest, TheRefusalSaysWhichFormWhoseValueAndWhatIsWrong)
{
    Exec(QStringLiteral("UPDATE [1095C] SET R_FNAME = 'Ann', R_LNAME = 'O\"Hara', AMT_15_ALL = '123450' WHERE COMPFEDID = 7 AND PERSID = 1"));
    const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}}));
    ASSERT_EQ(r.status, IRSRecordStatus::Refused);
    EXPECT_EQ(r.error, QStringLiteral("The 1095-C of Ann O'Hara (Acme) cannot be e-filed: the amount of line 15 for All 12 "
                                      "Months is refused: \"123450\" is more than 9,999.99.\r\n\r\n"
                                      "Please correct it and e-file again. Nothing was sent."));
    Exec(QStringLiteral("UPDATE [1095C] SET AMT_15_ALL = '', R_ADDR = '' WHERE COMPFEDID = 7 AND PERSID = 1"));
    EXPECT_EQ(CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}})).error,
              QStringLiteral("The 1095-C of Ann O'Hara (Acme) cannot be e-filed: the employee's street address is empty.\r\n\r\n"
                             "Please correct it and e-file again. Nothing was sent."));
}

// Every value of the shared list, stored where a 1095-C keeps its kind, is judged by its reader as
// the copy sends it: a value read without doubt is sent laid out ("oh" as "OH", "1/2/1980" as
// "01/02/1980", "+1 614 555 0100" as "614-555-0100"), trimmed as the copy trims (a tab or a
// no-break space is none); a refused one names the form and its reason, and nothing is copied.
TEST_F(Copy1095CTest, EveryValueIsSentAsItsReaderLaysItOutOrRefusedNamingTheForm)
{
    const struct {
        ValueKind kind;
        const char* column;     // of the form; "TELEPHONE": the company's
        const char* sent;       // the transfer column
        bool required;
    } places[] = {
        {ValueKind::State, "R_STATE", "rstate", true},        {ValueKind::Zip, "R_POSTALCODE", "rzip", true},
        {ValueKind::Street, "R_ADDR", "raddress1", true},     {ValueKind::City, "R_CITY", "rcity", true},
        {ValueKind::Phone, "TELEPHONE", "pphone", false},     {ValueKind::Ssn, "R_SSN", "rfin", true},
        {ValueKind::Ssn, "PART3_18B", "cTIN2", false},        {ValueKind::BirthDate, "PART3_18C", "cDOB2", false},
        {ValueKind::PlanStartMonth, "MONTH_START", "planStartMonth", false},
        {ValueKind::Line14Code, "CODE_14_JUNE", "offercodeJun", false},
        {ValueKind::Line16Code, "CODE_16_DEC", "safeharborDec", false},
        {ValueKind::Line15Amount, "AMT_15_SEPT", "empshareSep", true},   // beside code 1E
        {ValueKind::Name, "PART3_18A", "cName2", false},
    };
    const QString form = QStringLiteral(" WHERE COMPFEDID = 7 AND PERSID = 5 AND ID_CLIENT = '2'");
    int tried = 0;
    for (const auto& place : places)
        for (const value_cases::ReadCase& c : value_cases::CasesOf(place.kind)) {
            SCOPED_TRACE(std::string(place.column) + " = '" + c.text.toStdString() + "'");
            Exec(QStringLiteral("SAVEPOINT sent"));
            const bool company = QByteArray(place.column) == "TELEPHONE";
            try {
                if (company)
                    Exec(QStringLiteral("UPDATE COMPANY SET TELEPHONE = ? WHERE COMPANYID = 7"), {c.text});
                else
                    Exec(QStringLiteral("UPDATE [1095C] SET %1 = ?").arg(QLatin1String(place.column)) + form, {c.text});
            } catch (const db::Error&) {
                // Longer than the form's column: no form holds it.
                Exec(QStringLiteral("ROLLBACK TO sent"));
                Exec(QStringLiteral("RELEASE sent"));
                continue;
            }
            ++tried;
            const bool refused = c.stored == value_cases::kRefused || (place.required && c.stored.isEmpty());
            const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{5, "2"}}));
            if (refused) {
                ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
                EXPECT_EQ(r.refused->form, (FormKey{7, 5, QStringLiteral("2")}));
                EXPECT_EQ(r.refused->column, QLatin1String(place.column));
                EXPECT_TRUE(r.error.startsWith(QStringLiteral("The 1095-C of Ann Lee (Acme) cannot be e-filed: "))) << r.error.toStdString();
                EXPECT_TRUE(r.error.contains(c.reasonPart)) << r.error.toStdString();
                EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
            } else {
                ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
                ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
                // The database's double quote goes out as the apostrophe it stands for.
                QString sent = QString(c.stored).replace(QLatin1Char('"'), QLatin1Char('\''));
                if (place.kind == ValueKind::Phone && !sent.isEmpty())
                    sent = sent.mid(1, 3) + QLatin1Char('-') + sent.mid(6);   // "(614) 555-0100" goes as "614-555-0100"
                const QString got = Text(QStringLiteral("SELECT %1 FROM IRS_1095C").arg(QLatin1String(place.sent)));
                if (place.kind == ValueKind::Line15Amount)
                    EXPECT_EQ(got.toDouble(), sent.toDouble()) << got.toStdString();   // the transfer holds a number
                else
                    EXPECT_EQ(got, sent);
            }
            Exec(QStringLiteral("ROLLBACK TO sent"));
            Exec(QStringLiteral("RELEASE sent"));
        }
    EXPECT_GT(tried, 60);
}

// The save's rules between values: a line coded for All 12 Months beside a month, and a code 1B to
// 1E without its line 15 amount, name the form; a covered individual of the continuation page is
// judged and laid out as one of page 1.
TEST_F(Copy1095CTest, TheSavesRulesBetweenValuesAndTheContinuationPageAreHeldToo)
{
    const QString form = QStringLiteral(" WHERE COMPFEDID = 7 AND PERSID = 5 AND ID_CLIENT = '2'");
    const struct {
        const char* table;
        const char* set;
        const char* column;
        const char* reason;
    } cases[] = {
        {"1095C", "CODE_14_ALL = '1A'", "CODE_14_JUNE", "line 14 holds a code for All 12 Months and one for June"},
        {"1095C", "CODE_16_ALL = '2A'", "CODE_16_DEC", "line 16 holds a code for All 12 Months and one for December"},
        {"1095C", "AMT_15_SEPT = ''", "AMT_15_SEPT", "the amount of line 15 for September is empty beside code 1E of line 14"},
        {"1095C", "CODE_14_MAR = '1b'", "AMT_15_MAR", "the amount of line 15 for March is empty beside code 1B of line 14"},
        {"1095C2", "PART3_23C = '1980-01-02'", "PART3_23C", "the date of birth of covered individual 7 (line 23) is refused: "
                                                             "\"1980-01-02\" is not a date written month first"},
        {"1095C2", "PART3_24B = '666-12-3456'", "PART3_24B", "the SSN of covered individual 8 (line 24) is refused"},
        {"1095C2", "PART3_25A = 'Lee & Co'", "PART3_25A", "the name of covered individual 9 (line 25) is refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        Exec(QStringLiteral("SAVEPOINT rules"));
        Exec(QStringLiteral("UPDATE [%1] SET %2").arg(QLatin1String(c.table), QLatin1String(c.set)) + form);
        const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::MultipleCompanies));
        ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
        EXPECT_EQ(r.refused->form, (FormKey{7, 5, QStringLiteral("2")}));
        EXPECT_EQ(r.refused->column, QLatin1String(c.column));
        EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C2")), 0);
        Exec(QStringLiteral("ROLLBACK TO rules"));
        Exec(QStringLiteral("RELEASE rules"));
    }
    // Laid out on the continuation page as on page 1; the other form's page is left as it is.
    Exec(QStringLiteral("UPDATE [1095C2] SET PART3_23B = '123456780', PART3_23C = '1/2/1980'") + form);
    ASSERT_EQ(CreateIRSRecord(Input(EfileMode::MultipleCompanies)).status, IRSRecordStatus::Copied);
    EXPECT_EQ(Rows(QStringLiteral("SELECT IDClient, cTIN7, cDOB7, cName7 FROM IRS_1095C2 WHERE PersID = 5 ORDER BY IDClient")),
              (QStringList{"1|<null>|<null>|Page2 7-5-1", "2|123-45-6780|01/02/1980|Page2 7-5-2"}));
}

TEST_F(Copy1095CTest, ARefusedStatementKeepsNothingOfTheCompanyAndSaysWhy)
{
    // The continuation table is gone: the page-1 rows copied before it are undone too.
    Exec(QStringLiteral("DROP TABLE IRS_1095C2"));
    const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::MultipleCompanies));
    EXPECT_EQ(r.status, IRSRecordStatus::Failed);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(r.tooLong.has_value());
    EXPECT_TRUE(r.copied.empty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);

    // Another company goes on as before once the table is back.
    ASSERT_TRUE(gDatabase().CreateIRS1095C2());
    IRSRecordInput other = Input(EfileMode::MultipleCompanies);
    other.companyId = 8;
    EXPECT_EQ(CreateIRSRecord(other).status, IRSRecordStatus::Copied);
}

TEST_F(Copy1095CTest, OtherFormCodesCopyNothing)
{
    for (const char* code : {"1094C", "1095c", ""}) {
        IRSRecordInput in = Input(EfileMode::MultipleCompanies);
        in.formLink = QString::fromLatin1(code);
        EXPECT_EQ(CreateIRSRecord(in).status, IRSRecordStatus::NoForms) << code;
        EXPECT_TRUE(FinishIRSRecords(in.formLink));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
}

// The upload workbook is the same bytes (its time of writing aside) in every locale: the numbers
// the writer prints (widths, margins) keep a decimal point once the program's start has set its
// locale, as a strict reader of the service's side wants them.
TEST_F(Copy1095CTest, TheUploadWorkbookIsTheSameInEveryLocale)
{
    IRSRecordInput in = Input(EfileMode::MultipleCompanies);
    ASSERT_EQ(CreateIRSRecord(in).status, IRSRecordStatus::Copied);
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
    const QString path = UploadWorkbookPath(QStringLiteral("1095-C"));
    const auto written = [&] {
        EXPECT_EQ(CreateExcel1095C(), ExportStatus::Saved);
        auto entries = testing_support::ZipEntries(path);
        entries.erase("docProps/core.xml");   // the time it was written
        // The header's "Created" cell holds the time too: two writes a second apart differ there.
        static const QRegularExpression stamp(QStringLiteral("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}"));
        for (auto& [name, bytes] : entries)
            bytes = QString::fromUtf8(bytes).replace(stamp, QStringLiteral("TIME")).toUtf8();
        return entries;
    };
    const std::string kept = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const auto plain = written();
    ASSERT_TRUE(plain.count("xl/worksheets/sheet1.xml"));
    int tried = 0;
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
        SCOPED_TRACE(locale);
        if (!std::setlocale(LC_ALL, locale))
            continue;
        ++tried;
        os::UseProgramLocale();
        const auto local = written();
        EXPECT_EQ(local.size(), plain.size());
        for (const auto& [name, bytes] : plain)
            EXPECT_EQ(local.count(name) ? local.at(name) : QByteArray(), bytes) << name;
    }
    std::setlocale(LC_ALL, kept.c_str());
    if (tried == 0)
        GTEST_SKIP() << "no decimal-comma locale on this system (Debian package locales-all)";
}

TEST_F(Copy1095CTest, TheWorkbookPutsEveryPageOneBesideItsOwnContinuationPage)
{
    IRSRecordInput in = Input(EfileMode::MultipleCompanies);
    ASSERT_EQ(CreateIRSRecord(in).status, IRSRecordStatus::Copied);
    in.companyId = 8;
    ASSERT_EQ(CreateIRSRecord(in).status, IRSRecordStatus::Copied);
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
    QFile::remove(folder.file(QStringLiteral("E-file")));   // the folder is made when missing
    ASSERT_EQ(CreateExcel1095C(), ExportStatus::Saved);

    const QString path = UploadWorkbookPath(QStringLiteral("1095-C"));
    auto book = wb::Workbook::Open(path);
    ASSERT_TRUE(book);
    auto sheet = book->ReadSheet(QStringLiteral("1095-C"));
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".partial")));

    // Row 11 names the columns: the keys are not written, page 2 starts at column 158.
    EXPECT_EQ(sheet->Cell(11, 1), "FormType");
    EXPECT_EQ(sheet->Cell(11, 61), "EmployerProvidedSelfInsured");
    EXPECT_EQ(sheet->Cell(11, 157), "cDec6");
    EXPECT_EQ(sheet->Cell(11, 158), "cName7");
    EXPECT_EQ(sheet->Cell(11, 349), "cDec18");
    EXPECT_EQ(sheet->LastCol(), 349);
    EXPECT_EQ(sheet->Cell(4, 2), "5");

    const struct {
        const char* pageOne;
        const char* pageTwo;
    } rows[] = {{"Page1 7-1-1", "Page2 7-1-1"}, {"Page1 7-5-1", "Page2 7-5-1"}, {"Page1 7-5-2", "Page2 7-5-2"},
                {"Page1 7-6-1", ""}, {"Page1 8-1-1", "Page2 8-1-1"}};
    int row = 12;
    for (const auto& r : rows) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sheet->Cell(row, 1), "1095-C");
        EXPECT_EQ(sheet->Cell(row, 62), r.pageOne);
        EXPECT_EQ(sheet->Cell(row, 158), r.pageTwo);
        EXPECT_EQ(sheet->Cell(row, 161), QString::fromLatin1(*r.pageTwo ? "TRUE" : ""));   // cAll127
        ++row;
    }
    EXPECT_EQ(sheet->LastRow(), 16);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COMPFEDID, PERSID, ID_CLIENT, EFILE FROM [1095C] ORDER BY rowid")), efileBefore);
}

TEST_F(Copy1095CTest, AWorkbookThatCannotBeWrittenIsReportedAndLeavesNoPartialFile)
{
    ASSERT_EQ(CreateIRSRecord(Input(EfileMode::MultipleCompanies)).status, IRSRecordStatus::Copied);
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
    const struct {
        const char* name;
        const char* inTheWay;   // a folder where the file belongs, or a file where the folder belongs
        bool folder;
    } cases[] = {{"a folder under the workbook's name", "1095-C.xlsx/keep", true},
                 {"a file under the folder's name", "E-file", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.file(QStringLiteral("E-file"))).removeRecursively();
        // The workbook goes into the run's own folder in E-file.
        const QString inTheWay = c.folder ? QFileInfo(UploadWorkbookPath(QStringLiteral("1095-C"))).absolutePath() + QLatin1Char('/')
                                                + QString::fromLatin1(c.inTheWay)
                                          : folder.file(QString::fromLatin1(c.inTheWay));
        if (c.folder) {
            QDir().mkpath(inTheWay);
        } else {
            QFile f(inTheWay);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        dialogs.ExpectMsgBox(testing_support::Containing("could not be written"), ui::vbOK, QStringLiteral("E-file My Forms"));
        EXPECT_EQ(CreateExcel1095C(), ExportStatus::Failed);
        if (c.folder) {
            EXPECT_FALSE(QFile::exists(UploadWorkbookPath(QStringLiteral("1095-C")) + QStringLiteral(".partial")));
        }
        EXPECT_TRUE(QFileInfo::exists(inTheWay));
        if (!c.folder)
            QFile::remove(inTheWay);
        dialogs.VerifyAndClear();
    }
}

// A form printed with a street, city and ZIP code of its own (an import left them so): a save of
// the company that changes none of them leaves them, and the e-file sends what was printed; a ZIP
// code the user changes reaches the form, and the e-file sends it with the rest as printed.
TEST_F(Copy1095CTest, ACompanySaveLeavesTheFormsAddressForTheEfileUnlessTheUserChangedIt)
{
    Exec(QStringLiteral("UPDATE COMPANY SET NAME2 = '', OFFICECODE = '0007', E_SSN = '', ADDRESS1 = '1 Main St', ADDRESS2 = '', "
                        "CITY = 'Albany', STATE = 'NY', ZIP = '12207', COUNTRYNAME = 'UNITED STATES', CONTACTNAME = 'Pat Lee', "
                        "EMAIL = 'pat@example.com', FAX = '(518) 555-0199' WHERE COMPANYID = 7"));
    Exec(QStringLiteral("UPDATE [1095C] SET P_ADDRLN1 = '9 Old Rd', P_CITY = 'Troy', P_POSTALCODE = '12180', PRINTED = -1 "
                        "WHERE COMPFEDID = 7"));
    const auto saveCompany = [&](ui::TextBox* (*box)(frmCompany*), const QString& text) {
        gOutsideMasterPayers = 0;
        frmMasterPayers* m = frmMasterPayersForm();
        testing_support::ShowForm(m);
        m->lblPayerID->SetCaption(QStringLiteral("7"));
        frmCompany* f = frmCompanyForm();
        f->chkChgMade->SetValue(1);
        f->chkNewRec->SetValue(0);
        testing_support::ShowForm(f);
        ui::TextBox* b = box(f);
        testing_support::Focus(b);
        b->SetText(QString());
        testing_support::Type(b, text);
        testing_support::Leave(b, f->txtContactName);
        testing_support::Click(f->cmdSave);
        testing_support::Settle();
        dialogs.VerifyAndClear();
        EXPECT_FALSE(ui::Forms::IsLoaded<frmCompany>()) << "saved and closed";
        m->Unload();
        gOutsideMasterPayers = -1;
    };
    const auto sent = [&] {
        Exec(QStringLiteral("DELETE FROM IRS_1095C"));
        const IRSRecordResult r = CreateIRSRecord(Input(EfileMode::SingleCompany, {{1, "1"}}));
        EXPECT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
        EXPECT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
        return Rows(QStringLiteral("SELECT paddress1, pcity, pzip FROM IRS_1095C"));
    };

    saveCompany([](frmCompany* f) { return f->txtEmail; }, QStringLiteral("info@example.com"));
    EXPECT_EQ(sent(), QStringList{QStringLiteral("9 Old Rd|Troy|12180")});
    saveCompany([](frmCompany* f) { return f->txtZip; }, QStringLiteral("12208"));
    EXPECT_EQ(sent(), QStringList{QStringLiteral("9 Old Rd|Troy|12208")});
    EXPECT_EQ(Text(QStringLiteral("SELECT PRINTED FROM [1095C] WHERE COMPFEDID = 7 AND PERSID = 1")), QStringLiteral("-1"));
    EXPECT_EQ(Text(QStringLiteral("SELECT FAX FROM COMPANY WHERE COMPANYID = 7")), QStringLiteral("(518) 555-0199"));
}

// An employee whose ZIP code an older version stored as "2134", his 1095-C and 1095-B (not gone
// out) holding the same: the ZIP code retyped as "02134" on the employee screen is stored for him
// and reaches both forms as stored, and the e-file sends it.
TEST_F(Copy1095CTest, AZipCodeRetypedOnTheEmployeeScreenReachesHisFormsAndTheEfile)
{
    AddCompany(9);
    Exec(QStringLiteral("UPDATE COMPANY SET NAME2 = '', OFFICECODE = '0009', E_SSN = '', ADDRESS1 = '1 Main St', ADDRESS2 = '', "
                        "CITY = 'Albany', STATE = 'NY', ZIP = '12207', COUNTRYNAME = 'UNITED STATES', CONTACTNAME = 'Pat Lee', "
                        "EMAIL = 'pat@example.com' WHERE COMPANYID = 9"));
    Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, MNAME, LNAME, SUFFIX, NAME2, NAMELIST, ADDRESS1, "
                        "ADDRESS2, CITY, STATE, ZIP, PHONE, PROVINCE, POSTALCODE, COUNTRYCODE, COUNTRYNAME, CHKSSN) VALUES (1, 9, "
                        "'345-67-8901', 'Bob', '', 'Ray', '', '', '345-67-8901   Ray, Bob', '1 Elm St', '', 'Boston', 'MA', "
                        "'2134', '', '', '', 'US', 'UNITED STATES', -1)"));
    Add1095C(9, 1, "1");
    Exec(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED) VALUES (9, 1, '1', -1)"));
    for (const char* table : {"1095C", "1095B"})
        Exec(QStringLiteral("UPDATE [%1] SET R_SSN = '345-67-8901', R_FNAME = 'Bob', R_MNAME = '', R_LNAME = 'Ray', R_SUFFIX = '', "
                            "R_ADDR = '1 Elm St', R_CITY = 'Boston', R_STATE = 'MA', R_POSTALCODE = '2134' WHERE COMPFEDID = 9")
                 .arg(QLatin1String(table)));

    InstallEmployeeScreenOpeners();
    gOutsideMasterPayers = 0;
    frmMasterPayers* m = frmMasterPayersForm();
    testing_support::ShowForm(m);
    for (int i = 0; i < m->cboCompany->ListCount(); ++i)
        if (m->cboCompany->List(i).right(9).trimmed() == QLatin1String("9"))
            testing_support::Pick(m->cboCompany, i);
    ASSERT_EQ(m->lblPayerID->Caption(), QStringLiteral("9"));
    ASSERT_EQ(m->lstEmployee->ListCount(), 1);
    testing_support::Pick(m->lstEmployee, 0);
    dialogs.ExpectModal(QStringLiteral("frmEmployees"), [](ui::Form& screen) {
        auto* f = static_cast<frmEmployees*>(&screen);
        testing_support::Focus(f->txtZip);
        f->txtZip->SetText(QString());
        testing_support::Type(f->txtZip, QStringLiteral("02134"));
        testing_support::Leave(f->txtZip, f->txtPhone);
        testing_support::Click(f->cmdSave);
    });
    testing_support::Click(m->cmdRecipientEdit);
    testing_support::Settle();
    dialogs.VerifyAndClear();
    m->Unload();
    gOutsideMasterPayers = -1;
    entryScreens().showEmployeeScreen = nullptr;

    EXPECT_EQ(Text(QStringLiteral("SELECT ZIP FROM PERSON WHERE COMPANYID = 9")), QStringLiteral("02134"));
    for (const char* table : {"1095C", "1095B"})
        EXPECT_EQ(Text(QStringLiteral("SELECT R_POSTALCODE FROM [%1] WHERE COMPFEDID = 9").arg(QLatin1String(table))),
                  QStringLiteral("02134"))
            << table;
    Exec(QStringLiteral("DELETE FROM IRS_1095C"));
    IRSRecordInput in = Input(EfileMode::SingleCompany, {{1, "1"}});
    in.companyId = 9;
    const IRSRecordResult r = CreateIRSRecord(in);
    EXPECT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
    EXPECT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT rzip FROM IRS_1095C")), QStringList{QStringLiteral("02134")});
}

TEST_F(Copy1095CTest, NoTransferRowsWritesNoWorkbookAndSaysSo)
{
    dialogs.ExpectMsgBox("No 1095-C Record Found.");
    EXPECT_EQ(CreateExcel1095C(), ExportStatus::NoRecords);
    EXPECT_FALSE(QFile::exists(UploadWorkbookPath(QStringLiteral("1095-C"))));
}

} // namespace
