// The 1095-B copy: the issuer is the filing company, the employer a column group of its own, and
// the fix-ups depend on which EINs a form carries.
#include "EfileFixture.h"
#include "support/ValueCases.h"
#include "efile/modCreateEfileIRS.h"
#include "efile/modEfileExport.h"
#include "platform/workbook/Workbook.h"

using namespace efile_test;

namespace {

class Copy1095BTest : public EfileTest {
protected:
    // A form its save takes: the issuer's state and ZIP code, each covered individual's date of
    // birth. Origin B requires the issuer (Part III); an employer named in Part II goes with its EIN.
    static void Add1095B(int companyId, int persId, const db::Value& issuerEin, const QString& phone,
                         const db::Value& employerEin, const QString& origin = QStringLiteral("B"),
                         const QString& employer = QStringLiteral("Employer"))
    {
        Exec(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED, EFILE, FEDERALID, "
                            "P_NAME, P_PHONE, P_STATE, P_POSTALCODE, EMPLOYERNAME, EMPLOYER_EIN, R_FNAME, R_MNAME, R_LNAME, "
                            "R_SUFFIX, R_DOB, POLICY_ORIGIN, PART4_23A, PART4_23C, PART4_23_MAY, PART4_28D, R_ADDR, R_CITY, R_STATE, "
                            "R_POSTALCODE) VALUES (?, ?, '1', -1, '', 'N', ?, 'Issuer', ?, 'NY', '12207', ?, ?, 'Ann', '', 'Lee', '', "
                            "'02/03/1980', ?, 'Kid', '04/05/2010', 'X', '', '1 Elm St', 'Albany', 'NY', '12207')"),
             {companyId, persId, issuerEin, phone, employer, employerEin, origin});
        Exec(QStringLiteral("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT, PART4_29A, PART4_29C, PART4_40_DEC) "
                            "VALUES (?, ?, '1', 'Seven', '06/07/2011', 'X')"),
             {companyId, persId});
    }

    static IRSRecordResult Copy(int companyId)
    {
        IRSRecordInput in;
        in.formLink = QStringLiteral("1095B");
        in.companyId = companyId;
        in.mode = EfileMode::MultipleCompanies;
        return CreateIRSRecord(in);
    }
};

TEST_F(Copy1095BTest, IssuerAndEmployerFixUps)
{
    const db::Value null;
    const struct {
        const char* name;
        db::Value issuerEin;
        const char* formPhone;
        const char* companyPhone;
        db::Value employerEin;
        const char* ifin;
        const char* iphone;
        const char* pcountry;
        const char* origin = "B";        // an issuer without an EIN: a form whose origin needs no issuer (A)
        const char* employer = "Employer";
    } cases[] = {
        {"issuer EIN present: the company's telephone", QStringLiteral("20-1234567"), "(999) 999-9999",
         "(518) 555-0100", QStringLiteral("30-7654321"), "20-1234567", "518-555-0100", "US"},
        {"issuer EIN empty: the form's telephone", QStringLiteral(""), "(999) 999-9999", "(518) 555-0100",
         QStringLiteral("30-7654321"), "", "999-999-9999", "US", "A"},
        {"issuer EIN Null: the form's telephone, an empty EIN", null, "(999) 999-9999", "(518) 555-0100",
         QStringLiteral("30-7654321"), "", "999-999-9999", "US", "A"},
        // An EIN of marks that are not printed alone is none, exactly as an empty one.
        {"issuer EIN of writing-direction marks alone: as an empty one", QStringLiteral("\u2067\u2069"), "(999) 999-9999",
         "(518) 555-0100", QStringLiteral("30-7654321"), "", "999-999-9999", "US", "A"},
        {"telephone without a blank, laid out by the telephone rule", QStringLiteral("20-1234567"), "", "(518)555-0100",
         QStringLiteral("30-7654321"), "20-1234567", "518-555-0100", "US"},
        {"no telephone", QStringLiteral("20-1234567"), "", "", QStringLiteral("30-7654321"), "20-1234567", "", "US"},
        // Part II without an employer: no EIN is needed.
        {"employer EIN empty: no employer country", QStringLiteral("20-1234567"), "", "(518) 555-0100",
         QStringLiteral(""), "20-1234567", "518-555-0100", "", "B", ""},
        {"employer EIN Null keeps the country", QStringLiteral("20-1234567"), "", "(518) 555-0100", null,
         "20-1234567", "518-555-0100", "US", "B", ""},
    };
    int company = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AddCompany(company, QString::fromLatin1(c.companyPhone), QStringLiteral("CA"));
        AddPerson(1, company, QStringLiteral("MX"));
        Add1095B(company, 1, c.issuerEin, QString::fromLatin1(c.formPhone), c.employerEin, QLatin1String(c.origin),
                 QLatin1String(c.employer));
        ASSERT_EQ(Copy(company).status, IRSRecordStatus::Copied);
        ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095B")));
        EXPECT_EQ(Rows(QStringLiteral("SELECT ifin, iphone, pcountry, icountry, rcountry FROM IRS_1095B WHERE COMPFEDID = ?"),
                       {company}),
                  QStringList{QStringLiteral("%1|%2|%3|CA|MX").arg(c.ifin, c.iphone, c.pcountry)});
        ++company;
    }
}

TEST_F(Copy1095BTest, ColumnsLandInTheirPlaces)
{
    AddCompany(7);
    AddPerson(1, 7);
    Add1095B(7, 1, QStringLiteral("20-1234567"), QString(), QStringLiteral("30-7654321"));
    ASSERT_EQ(Copy(7).status, IRSRecordStatus::Copied);
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095B")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT FormType, iname1, iphoneExt, rname1, rname2, rdob, PolicyOrigin, SHOPMarketplace, "
                                  "pname, pfin, cName1, cMay1, cJan1, cAll126 FROM IRS_1095B")),
              QStringList{"1095-B|Issuer||Ann|Lee|02/03/1980|B||Employer|30-7654321|Kid|TRUE|<null>|"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT cName7, cDec18, PersID, COMPFEDID, IDClient FROM IRS_1095B2")),
              QStringList{"Seven|TRUE|1|7|1"});

    // The workbook: page 2 from column 128, the screen's label told each step.
    QStringList shown;
    ASSERT_EQ(CreateExcel1095B([&](const QString& t) { shown << t; }), ExportStatus::Saved);
    EXPECT_EQ(shown.last(), "1095-B data saved.");
    EXPECT_TRUE(shown.contains("Creating Excel file for 1095-B ..."));
    auto book = wb::Workbook::Open(UploadWorkbookPath(QStringLiteral("1095-B")));
    ASSERT_TRUE(book);
    auto sheet = book->ReadSheet(QStringLiteral("1095-B"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Cell(11, 127), "cDec6");
    EXPECT_EQ(sheet->Cell(11, 128), "cName7");
    EXPECT_EQ(sheet->Cell(12, 1), "1095-B");
    EXPECT_EQ(sheet->Cell(12, 15), "02/03/1980");
    EXPECT_EQ(sheet->Cell(12, 32), "Kid");
    EXPECT_EQ(sheet->Cell(12, 128), "Seven");
    EXPECT_EQ(sheet->Cell(12, 319), "TRUE");
    EXPECT_EQ(sheet->LastCol(), 319);
}

} // namespace

namespace {

// Rows that reach the transfer tables some other way are finished by the pass as well.
TEST_F(Copy1095BTest, TheFinishingPassFinishesRowsTheCopyDidNotMake)
{
    Exec(QStringLiteral("INSERT INTO IRS_1095C (PersID, COMPFEDID, pphone, EmployerProvidedSelfInsured, cJan1, cFeb1) "
                        "VALUES (1, 7, '(555) 123-4567', 'X', 'X', '')"));
    Exec(QStringLiteral("INSERT INTO IRS_1095C2 (PersID, COMPFEDID, cAll127) VALUES (1, 7, 'X')"));
    Exec(QStringLiteral("INSERT INTO IRS_1095B (PersID, COMPFEDID, iphone, ifin, pfin, pcountry, cDec6) "
                        "VALUES (1, 7, '(555)123-4567', NULL, '', 'US', 'X')"));
    Exec(QStringLiteral("INSERT INTO IRS_1095B2 (PersID, COMPFEDID, cDec18) VALUES (1, 7, 'X')"));
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095C")));
        ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095B")));
        EXPECT_EQ(Rows(QStringLiteral("SELECT FormType, pphone, EmployerProvidedSelfInsured, cJan1, cFeb1, cMar1 FROM IRS_1095C")),
                  QStringList{"1095-C|555-123-4567|TRUE|TRUE||FALSE"});
        EXPECT_EQ(Text(QStringLiteral("SELECT cAll127 FROM IRS_1095C2")), "TRUE");
        EXPECT_EQ(Rows(QStringLiteral("SELECT FormType, iphone, ifin, pcountry, cDec6 FROM IRS_1095B")),
                  QStringList{"1095-B|555)123-4567|||TRUE"});
        EXPECT_EQ(Text(QStringLiteral("SELECT cDec18 FROM IRS_1095B2")), "TRUE");
    }
}

} // namespace

namespace {

// The screen's message label follows the copy and the finishing pass; the two forms name their
// own form and continuation part.
TEST_F(Copy1095BTest, TheProgressCaptionsNameEachFormsOwnParts)
{
    AddCompany(7);
    AddPerson(1, 7);
    Add1095B(7, 1, QStringLiteral("20-1234567"), QString(), QStringLiteral("30-7654321"));
    Add1095C(7, 1, QStringLiteral("1"));
    const struct {
        const char* formLink;
        QStringList copy;
        QStringList finish;
    } cases[] = {
        {"1095C",
         {"Collecting 1095-C data ...", "Updating company's info...", "Collecting Part III data ..."},
         {"Updating Company's info...", "Preparing tax data ...", ""}},
        {"1095B",
         {"Collecting 1095-B data ...", "Updating company's info...", "Collecting Part IV data ..."},
         {"Updating Company's info...", "Preparing tax data ...", ""}},
        {"1094C", {}, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formLink);
        QStringList shown;
        IRSRecordInput in;
        in.formLink = QString::fromLatin1(c.formLink);
        in.companyId = 7;
        in.mode = EfileMode::MultipleCompanies;
        in.showMessage = [&](const QString& t) { shown << t; };
        CreateIRSRecord(in);
        EXPECT_EQ(shown, c.copy);
        shown.clear();
        EXPECT_TRUE(FinishIRSRecords(in.formLink, in.showMessage));
        EXPECT_EQ(shown, c.finish);
    }
}

} // namespace

namespace {

// The issuer (the filing company) and the employee keep both street lines joined on the form; the
// transfer has a column for each line. The employer of Part II has one street of its own, or the
// company's two lines.
TEST_F(Copy1095BTest, IssuerAndEmployeeStreetLinesGoInTheirOwnColumnsAndAValueTooLongIsNamed)
{
    AddCompany(7);
    Exec(QStringLiteral("UPDATE COMPANY SET ADDRESS1 = '1200 Industrial Parkway', ADDRESS2 = 'Building 4 Suite 210'"));
    AddPerson(1, 7);
    Exec(QStringLiteral("UPDATE PERSON SET ADDRESS1 = '4500 Riverside Meadows Boulevard', ADDRESS2 = 'Apartment 1204'"));
    Add1095B(7, 1, QStringLiteral("20-1234567"), QString(), QStringLiteral("30-7654321"));
    Exec(QStringLiteral("UPDATE [1095B] SET P_ADDRLN1 = '1200 Industrial Parkway Building 4 Suite 210', P_ADDRLN2 = '', "
                        "R_ADDR = '4500 Riverside Meadows Boulevard Apartment 1204', EMPLOYER_ADDRESS = '1 Employer Way'"));
    ASSERT_EQ(Copy(7).status, IRSRecordStatus::Copied);
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095B")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT iaddress1, iaddress2, raddress1, raddress2, paddress1, paddress2 FROM IRS_1095B")),
              QStringList{"1200 Industrial Parkway|Building 4 Suite 210|4500 Riverside Meadows Boulevard|Apartment 1204|"
                          "1 Employer Way|"});
    // Part II filled from the company (an import does so under code A) is the company's two lines:
    // they go apart, as the issuer's do, where the joined street would not fit one line.
    Exec(QStringLiteral("DELETE FROM IRS_1095B"));
    Exec(QStringLiteral("DELETE FROM IRS_1095B2"));
    Exec(QStringLiteral("UPDATE [1095B] SET EMPLOYER_ADDRESS = '1200 Industrial Parkway Building 4 Suite 210'"));
    ASSERT_EQ(Copy(7).status, IRSRecordStatus::Copied);
    ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095B")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT paddress1, paddress2 FROM IRS_1095B")),
              QStringList{"1200 Industrial Parkway|Building 4 Suite 210"});
    Exec(QStringLiteral("UPDATE [1095B] SET EMPLOYER_ADDRESS = '1 Employer Way'"));

    const struct {
        const char* name;
        const char* sql;
        const char* column;
        const char* words;
    } cases[] = {
        {"the employer's street", "UPDATE [1095B] SET EMPLOYER_ADDRESS = ?", "paddress1",
         "the first line of the employer's street address"},
        {"the issuer's first street line",
         "UPDATE COMPANY SET ADDRESS1 = ?; UPDATE [1095B] SET P_ADDRLN1 = ? || ' Building 4 Suite 210'", "iaddress1",
         "the first line of the issuer's street address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM IRS_1095B"));
        Exec(QStringLiteral("DELETE FROM IRS_1095B2"));
        Exec(QStringLiteral("SAVEPOINT tooLong"));
        for (const QString& statement : QString::fromLatin1(c.sql).split(QStringLiteral("; ")))
            Exec(statement, {QString(41, QLatin1Char('S'))});
        const IRSRecordResult r = Copy(7);
        EXPECT_EQ(r.status, IRSRecordStatus::TooLong);
        ASSERT_TRUE(r.tooLong.has_value());
        EXPECT_EQ(r.tooLong->column, QLatin1String(c.column));
        EXPECT_EQ(r.tooLong->form, (FormKey{7, 1, QStringLiteral("1")}));
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("The 1095-B of Ann Lee (Acme) cannot be e-filed: %1 is 41 characters "
                                                      "long, and the e-file takes at most 40:")
                                           .arg(QLatin1String(c.words))))
            << r.error.toStdString();
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095B")), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095B2")), 0);
        Exec(QStringLiteral("ROLLBACK TO tooLong"));
        Exec(QStringLiteral("RELEASE tooLong"));
    }
}

// A policy holder's address the employee screen would not store stops the copy, named; the holder
// of another country keeps the province and postal code the screen wrote.
TEST_F(Copy1095BTest, AnAddressTheRulesRefuseIsNamedAndNothingIsCopied)
{
    AddCompany(7);
    AddPerson(1, 7);
    Add1095B(7, 1, QStringLiteral("20-1234567"), QString(), QStringLiteral("30-7654321"));
    Exec(QStringLiteral("UPDATE [1095B] SET R_STATE = 'ZZ', R_ADDR = '', R_POSTALCODE = '04321'"));
    IRSRecordResult r = Copy(7);
    ASSERT_EQ(r.status, IRSRecordStatus::Refused);
    EXPECT_EQ(r.error, QStringLiteral("The 1095-B of Ann Lee (Acme) cannot be e-filed: the policy holder's street address is "
                                      "empty.\r\n\r\nPlease correct it and e-file again. Nothing was sent."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095B")), 0);
    Exec(QStringLiteral("UPDATE [1095B] SET R_ADDR = '1 Elm St'"));
    r = Copy(7);
    ASSERT_EQ(r.status, IRSRecordStatus::Refused);
    EXPECT_EQ(r.refused->column, QStringLiteral("R_STATE"));
    EXPECT_EQ(r.refused->value, QStringLiteral("ZZ"));
    // Abroad by the country reader (the name alone gives the code): the province, the postal code
    // without the country's name and the country each go in their own field.
    Exec(QStringLiteral("UPDATE PERSON SET COUNTRYCODE = '', COUNTRYNAME = 'CANADA'"));
    Exec(QStringLiteral("UPDATE [1095B] SET R_STATE = 'ON', R_POSTALCODE = 'CANADA M5V 2T6'"));
    EXPECT_EQ(Copy(7).status, IRSRecordStatus::Copied);
    EXPECT_EQ(Rows(QStringLiteral("SELECT raddress1, rstate, rzip, rcountry FROM IRS_1095B")),
              QStringList{"1 Elm St|ON|M5V 2T6|CA"});
    // A holder in a territory of the United States goes as one in the United States: the state
    // (the territory's code where the form holds none), the ZIP code, and the country US; and so
    // does an issuer there.
    Exec(QStringLiteral("DELETE FROM IRS_1095B"));
    Exec(QStringLiteral("UPDATE PERSON SET COUNTRYCODE = 'PR', COUNTRYNAME = 'PUERTO RICO'"));
    Exec(QStringLiteral("UPDATE COMPANY SET COUNTRYCODE = 'GU', COUNTRYNAME = 'GUAM'"));
    Exec(QStringLiteral("UPDATE [1095B] SET R_STATE = '', R_POSTALCODE = 'PUERTO RICO 00901', P_STATE = '', P_POSTALCODE = '96910'"));
    EXPECT_EQ(Copy(7).status, IRSRecordStatus::Copied);
    EXPECT_EQ(Rows(QStringLiteral("SELECT rstate, rzip, rcountry, istate, izip, icountry FROM IRS_1095B")),
              QStringList{"PR|00901|US|GU|96910|US"});
}

// The employer (Part II) and the issuer (Part III) are held to the 1095-B screen's rules: Box 11's
// EIN, and a state or ZIP code given is a United States one, the issuer's where the filing company
// is in the United States. The first refused value stops the company's copy before anything is written.
TEST_F(Copy1095BTest, TheEmployersAndIssuersStateAndZipCodeAreJudgedByTheScreensRule)
{
    const struct {
        const char* set;           // the form's columns
        const char* country;       // the filing company's
        const char* column;        // refused: the column named; empty: copied
        const char* reason;
    } cases[] = {
        {"EMPLOYER_STATE = 'ZZ'", "US", "EMPLOYER_STATE", "the employer's state is refused: "},
        {"EMPLOYER_STATE = 'Ontario'", "CA", "EMPLOYER_STATE", "the employer's state is refused: "},
        {"EMPLOYER_POSTAL = '121'", "US", "EMPLOYER_POSTAL", "the employer's ZIP code is refused: "},
        {"EMPLOYER_STATE = 'ny', EMPLOYER_POSTAL = '12180-1234'", "US", "", ""},
        {"EMPLOYER_STATE = '', EMPLOYER_POSTAL = ''", "US", "", ""},   // Part II left out
        {"EMPLOYER_EIN = '07-1234567'", "US", "EMPLOYER_EIN", "the employer's EIN is refused: "},
        {"EMPLOYER_EIN = '30-765432'", "US", "EMPLOYER_EIN", "the employer's EIN is refused: "},
        {"P_STATE = 'ZZ'", "US", "P_STATE", "the issuer's state is refused: "},
        {"P_POSTALCODE = 'M5V 2T6, CANADA'", "US", "P_POSTALCODE", "the issuer's ZIP code is refused: "},
        // A state or ZIP code of marks that are not printed alone is none, as an empty one: the issuer's,
        // which origin B requires, as the save and the print require it.
        {"P_STATE = char(8206, 8207), P_POSTALCODE = char(8294, 8203, 8297)", "US", "P_STATE", "the issuer's state is empty"},
        // A filer outside the United States sends its province and foreign postal code; a province
        // the e-file cannot take, or a country off the list, is named.
        {"P_STATE = 'ON', P_POSTALCODE = 'M5V 2T6, CANADA'", "CA", "", ""},
        {"P_STATE = 'ON', P_POSTALCODE = 'CANADA M5V 2T6'", "uk", "", ""},
        {"P_STATE = 'JAL', P_POSTALCODE = 'MEXICO 44100'", "MX", "P_STATE", "the issuer's province is refused: "},
        {"P_STATE = 'ON', P_POSTALCODE = 'M5V 2T6'", "XX", "COUNTRYCODE", "the issuer's country is refused: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        Exec(QStringLiteral("SAVEPOINT judged"));
        AddCompany(7, QStringLiteral("(518) 555-0100"), QString::fromLatin1(c.country));
        AddPerson(1, 7);
        Add1095B(7, 1, QStringLiteral("20-1234567"), QString(), QStringLiteral("30-7654321"));
        Exec(QStringLiteral("UPDATE [1095B] SET EMPLOYER_STATE = 'NY', EMPLOYER_POSTAL = '12180', P_STATE = 'NY', "
                            "P_POSTALCODE = '12207'"));
        Exec(QStringLiteral("UPDATE [1095B] SET %1").arg(QLatin1String(c.set)));
        const IRSRecordResult r = Copy(7);
        if (QByteArray(c.column).isEmpty()) {
            EXPECT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
        } else {
            ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
            EXPECT_EQ(r.refused->column, QLatin1String(c.column));
            EXPECT_TRUE(r.error.contains(QLatin1String(c.reason))) << r.error.toStdString();
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095B")), 0);
            EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095B2")), 0);
        }
        Exec(QStringLiteral("ROLLBACK TO judged"));
        Exec(QStringLiteral("RELEASE judged"));
    }
}

// Every value of the shared list, stored where a 1095-B keeps its kind, is judged by its reader as
// the copy sends it: sent laid out ("1/2/1980" as "01/02/1980", "123456789" as "12-3456789",
// "oh" as "OH"), or refused naming the form and its reason with nothing copied.
TEST_F(Copy1095BTest, EveryValueIsSentAsItsReaderLaysItOutOrRefusedNamingTheForm)
{
    AddCompany(7);
    AddPerson(1, 7);
    Add1095B(7, 1, QStringLiteral("20-1234567"), QString(), QStringLiteral("30-7654321"));
    const struct {
        ValueKind kind;
        const char* column;   // of the form; "TELEPHONE": the company's
        const char* sent;     // the transfer column
    } places[] = {
        {ValueKind::Ein, "EMPLOYER_EIN", "pfin"},          {ValueKind::BirthDate, "R_DOB", "rdob"},
        {ValueKind::State, "EMPLOYER_STATE", "pstate"},    {ValueKind::Zip, "EMPLOYER_POSTAL", "pzip"},
        {ValueKind::Phone, "TELEPHONE", "iphone"},         {ValueKind::Ssn, "R_SSN", "rfin"},
        {ValueKind::Ssn, "PART4_24B", "cTIN2"},            {ValueKind::BirthDate, "PART4_24C", "cDOB2"},
        {ValueKind::Name, "PART4_24A", "cName2"},
    };
    int tried = 0;
    for (const auto& place : places)
        for (const value_cases::ReadCase& c : value_cases::CasesOf(place.kind)) {
            SCOPED_TRACE(std::string(place.column) + " = '" + c.text.toStdString() + "'");
            Exec(QStringLiteral("SAVEPOINT sent"));
            try {
                if (QByteArray(place.column) == "TELEPHONE")
                    Exec(QStringLiteral("UPDATE COMPANY SET TELEPHONE = ? WHERE COMPANYID = 7"), {c.text});
                else
                    Exec(QStringLiteral("UPDATE [1095B] SET %1 = ?").arg(QLatin1String(place.column)), {c.text});
                // A covered individual named goes with a date of birth (or an SSN).
                if (QByteArray(place.column) == "PART4_24A")
                    Exec(QStringLiteral("UPDATE [1095B] SET PART4_24C = '01/02/2012'"));
            } catch (const db::Error&) {
                Exec(QStringLiteral("ROLLBACK TO sent"));   // longer than the form's column: no form holds it
                Exec(QStringLiteral("RELEASE sent"));
                continue;
            }
            ++tried;
            const IRSRecordResult r = Copy(7);
            if (c.stored == value_cases::kRefused) {
                ASSERT_EQ(r.status, IRSRecordStatus::Refused) << r.error.toStdString();
                EXPECT_EQ(r.refused->column, QLatin1String(place.column));
                EXPECT_TRUE(r.error.startsWith(QStringLiteral("The 1095-B of Ann Lee (Acme) cannot be e-filed: "))) << r.error.toStdString();
                EXPECT_TRUE(r.error.contains(c.reasonPart)) << r.error.toStdString();
                EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095B")), 0);
            } else {
                ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
                ASSERT_TRUE(FinishIRSRecords(QStringLiteral("1095B")));
                // The database's double quote goes out as the apostrophe it stands for.
                QString sent = QString(c.stored).replace(QLatin1Char('"'), QLatin1Char('\''));
                if (place.kind == ValueKind::Phone && !sent.isEmpty())
                    sent = sent.mid(1, 3) + QLatin1Char('-') + sent.mid(6);   // "(614) 555-0100" goes as "614-555-0100"
                EXPECT_EQ(Text(QStringLiteral("SELECT %1 FROM IRS_1095B").arg(QLatin1String(place.sent))), sent);
            }
            Exec(QStringLiteral("ROLLBACK TO sent"));
            Exec(QStringLiteral("RELEASE sent"));
        }
    EXPECT_GT(tried, 50);
}

} // namespace
