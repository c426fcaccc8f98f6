// The delivered database holds every table the statements of the system name, with the columns
// they read and write. The list below is written from what the screens and modules use, not
// from the layouts, so a table or column a layout forgets shows up here.
#include "data/AddressRoutines.h"
#include "data/DBObj.h"
#include "data/DeliveredDatabase.h"
#include "data/TableCatalog.h"
#include "platform/db/Database.h"
#include "support/ProgramFolder.h"
#include <QFile>
#include <QSet>
#include <map>
#include <gtest/gtest.h>

namespace {

// One table and the columns it must have at least. A further column in the database does not fail
// the check, and an empty column string asks for no more than that the table exists.
struct Expected {
    const char* table;
    const char* columns;   // blank-separated; the key columns first
};

// Appends the twelve month names to a stem that already ends in its separator, so
// months("PART3_17_") runs from PART3_17_JAN to PART3_17_DEC. June, July and September are written
// JUNE, JULY and SEPT, and a layout must spell them the same way.
QStringList months(const QString& stem)
{
    QStringList out;
    for (const char* m : {"JAN", "FEB", "MAR", "APR", "MAY", "JUNE", "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"})
        out << stem + m;
    return out;
}

// Lines of covered individuals as the form tables name them: PART3_17A ... PART3_17_DEC.
QStringList lineColumns(const QString& part, int first, int last)
{
    QStringList out;
    for (int line = first; line <= last; ++line) {
        const QString p = part + QString::number(line);
        out << p + "A" << p + "B" << p + "C" << p + "D" << months(p + "_");
    }
    return out;
}

// Thirteen names for one stem: the all-year column first, then the months. Unlike months, it adds
// the underscore itself, so the stem is passed bare, as in partTwo("CODE_14").
QStringList partTwo(const QString& stem)
{
    return QStringList{stem + "_ALL"} + months(stem + "_");
}

const std::vector<Expected>& expectedTables()
{
    // Built on the first call and kept for the run, which is why a reference can be handed out.
    // The adjacent string pieces of a row are joined by the compiler, so a piece that is continued
    // must end in a blank or two column names would run together.
    static const std::vector<Expected> tables = {
        // Database object and shell.
        {"EIN_Validation", "Location Prefixes"},
        {"SQLErrors", "Entry PartOf When CalledFrom SQLNum strSQL Procedure Err Error"},
        {"StateID", "Comp_ID CompName State StateID"},
        {"EfileAccount", "Efile_FIRSTNAME Efile_LASTNAME Efile_COMPANY Efile_ADDRESS1 Efile_ADDRESS2 Efile_CITY "
                         "Efile_STATE Efile_ZIP Efile_PHONE Efile_PHONE_EXT Efile_FAX Efile_EMAIL Efile_PASSWORD "
                         "PRODUCTKEY PRODUCTNAME UserID PartnerWebAddress AccountCreated"},
        {"EfileLog", "CompanyID TaxForm PayerName FileIndicator Agency Pay_Year Filed"},
        {"IRS_Postal", "Name State StateCode"},
        {"LogFile", "ComputerName CheckAddress CorrectionMsg"},
        {"SSA_Country", "CountryName CountryCode IDNumber"},
        {"ACA_Deadlines", "FormType Due_Date"},
        {"CompanyNotes", "CompanyID Notes"},
        {"PriorVersionLocation", "SoftwareName DirectoryName Status"},
        // Work tables the roll-over empties and the open-database look marks.
        {"ErrorCount", ""}, {"Paste Errors", ""}, {"TxtStateID", ""}, {"TxtPayer", ""}, {"TxtPayee", ""},
        {"TempStateID", ""}, {"TempPayerType", ""}, {"TempPayee", ""}, {"PayerType", ""},
        {"OtherStateID", ""}, {"OtherPayer", ""}, {"OtherPayee", ""}, {"ExportPayer", ""}, {"ExportPayee", ""},
        // Companies.
        {"COMPANY", "COMPANYID COMP_ID E_SSN NAME NAME2 OFFICECODE ADDRESS1 ADDRESS2 CITY STATE ZIP PROVINCE "
                    "POSTALCODE COUNTRYCODE COUNTRYNAME CONTACTNAME TELEPHONE FAX EMAIL TYPE KIND SELCOMP"},
        {"LogDeleted", "CompanyID DateDeleted CompanyName OfficeCode"},
        {"States", "State"},
        {"Province", "ProvinceName"},
        // Employees and the data list.
        {"PERSON", "COMPANYID PERSID COMP_ID ControlID SSN LNAME MNAME FNAME SUFFIX NAME2 NAMELIST ADDRESS1 "
                   "ADDRESS2 CITY STATE ZIP PHONE PROVINCE POSTALCODE COUNTRYCODE COUNTRYNAME CHKSSN 1095B 1095C"},
        {"Recipient", "SSN TempID FirstName Initial LastName Suffix NameLine2 AddressType Address1 Address2 "
                      "City State Zip EMail ControlID"},
        {"ControlID", "COMPANYID PERSID TaxForm CLIENTID AccountNumber"},
        {"RecipientTemp", "SSN PersID COMPANYID TempID FirstName Initial LastName Suffix FormType ControlID "
                          "NameLine2 Address1 Address2 City State Zip Email"},
        {"TempInfo", "CompanyID PersID SSN Name E_Name2 Address1 Address2 City State Zip Phone Province "
                     "PostalCode CountryCode CountryName Comp_ID E_SSN LName MName FName SUFFIX EE_NAME2 "
                     "EE_Address1 EE_Address2 EE_City EE_State EE_Zip CONTROLID"},
        // Transmittals.
        {"1094B", "COMPFEDID CORRECTED FEDERALID P_NAME P_NAME2 P_ADDRLN1 P_ADDRLN2 P_CITY P_STATE P_POSTALCODE "
                  "P_CONTACT P_PHONE totCount TITLE"},
        {"Temp1094B", "COMPFEDID CORRECTED FEDERALID P_NAME totCount TITLE"},
        {"1094C", "COMPFEDID CORRECTED FEDERALID P_NAME P_NAME2 P_ADDRLN1 P_ADDRLN2 P_CITY P_STATE P_POSTALCODE "
                  "P_CONTACT P_PHONE GOV_NAME GOV_TIN GOV_ADDR GOV_CITY GOV_STATE GOV_POSTALCODE GOV_CONTACT "
                  "GOV_PHONE BOX17 TOTAL1095C BOX19 BOX20 BOX21_YES BOX21_NO BOX22_A BOX22_B BOX22_C BOX22_D "
                  "TITLE BOX23_YES BOX23_NO BOX23_B BOX23_C BOX23_D BOX23_E BOX35_E BOX36_NAME BOX36_EIN BOX65_EIN"},
        {"Temp1094C", "COMPFEDID CORRECTED GOV_CITY GOV_STATE GOV_POSTALCODE TOTAL1095C BOX20"},
        // Printing and reports.
        {"TempPrint1094B", "COMPFEDID FEDERALID P_NAME P_NAME2 P_ADDRLN1 P_ADDRLN2 P_CITY P_STATE P_POSTALCODE "
                           "P_CONTACT P_PHONE totCount"},
        {"TempPrint1094C", "COMPFEDID TOTAL1095C CORRECTED FEDERALID GOV_TIN GOV_NAME GOV_ADDR GOV_CONTACT BOX19 "
                           "BOX20 TITLE BOX23_YES BOX35_E BOX36_NAME BOX65_EIN"},
        {"FormAlignment", "FormName UpDown LeftRight SecondForm"},
        {"TempPayer", "Comp_ID E_SSN Name NAME2 Address1 Address2 City State Zip CONTACTNAME Telephone EMAIL "
                      "S1ID S2ID S3ID S4ID IDType"},
        // E-file transfer tables.
        {"IRS_1095B", "PersID COMPFEDID FormType ifin rfin rdob PolicyOrigin pname pzip cName1 cDOB6 cDec6"},
        {"IRS_1095B2", "PersID COMPFEDID cName7 cAll1210 cDec18"},
        {"IRS_1095C", "PersID COMPFEDID FormType pfin planStartMonth offercodeAll12 empshareDec safeharborDec "
                      "EmployerProvidedSelfInsured cName1 cAll121 cDec6"},
        {"IRS_1095C2", "PersID COMPFEDID cName7 cJan11 cDec18"},
        {"IRS_1094C", "COMPFEDID FormType TOTAL1095C f19_bit f23a1_bit f35e f36 f65_enc"},
        // Import.
        {"ImportPayees", "COMPANYID EE_SSN FIRSTNAME MIDDLENAME LASTNAME SUFFIX NAME2 ADDRESS1 ADDRESS2 CITY "
                         "STATE ZIP PROVINCE POSTALCODE COUNTRYCODE PHONE IDNUMBER"},
        {"TempPayeeErr", "CompanyID SSN FirstName MidName LastName EmpName2 Address1 Address2 City State Zip "
                         "Phone IDNUMBER FILETYPE NOTES Notes2"},
        {"PayeeCntErr", "Comp_ID CompName EE_SSN"},
        {"TempPayerErr", "CompanyID"},
        {"v2014Company", "Comp_Num CompanyID OFFICECODE COMP_ID E_SSN Name Name2 Address1 Address2 City State Zip "
                         "PROVINCE POSTALCODE COUNTRYCODE COUNTRYNAME Telephone FAX CONTACTNAME EMAIL Type KIND Selcomp"},
        {"v2014Person", "CompNum OldPersID COMPANYID PERSID COMP_ID SSN CHKSSN NameList LName MName FName NAME2 "
                        "Address1 Address2 City State Zip PROVINCE POSTALCODE COUNTRYCODE COUNTRYNAME Phone ControlID"},
        {"v2014Recipient", "SSN NameLine2 TempID"},
        {"v2014EfileAccount", "PRODUCTKEY UserID AccountCreated"},
        {"v2014ControlID", "COMPANYID PERSID TaxForm CLIENTID AccountNumber"},
        {"v2014StateID", "Comp_ID CompName State StateID"},
        {"v2014FormAlign", "FormName UpDown LeftRight SecondForm"},
    };
    return tables;
}

// Form tables, whose column families are easier built than listed.
struct ExpectedFamily {
    // Column names held as a list rather than a blank-separated string, because they are put
    // together at run time from the line and month helpers.
    QString table;
    QStringList columns;
};

// The column counts that come out here equal the widths in
// FormAndStagingTablesHaveExactlyTheirColumns, so the two tests together pin these tables to
// exactly these columns. Change a family here and its width there as one step.
std::vector<ExpectedFamily> formTables()
{
    const QStringList key = {"COMPFEDID", "PERSID", "ID_CLIENT"};
    const QStringList status = {"CORRECTED", "VOID", "FINISHED", "PRINTED", "YEAR", "EFILE"};
    // 3 key, 6 status and 22 single columns, then 3 x 13 for the part two stems and 96 for the
    // covered lines, make 166.
    const QStringList c1 = key + status
        + QStringList{"FEDERALID", "P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_STATE",
                      "P_POSTALCODE", "P_PHONE", "R_SSN", "R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX",
                      "R_FULLNAME", "R_ADDR", "R_CITY", "R_STATE", "R_POSTALCODE", "FULL_TIME", "MONTH_START",
                      "PART3_COVERAGE"}
        + partTwo("CODE_14") + partTwo("AMT_15") + partTwo("CODE_16") + lineColumns("PART3_", 17, 22);
    const QStringList b1 = key + status
        + QStringList{"R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_FULLNAME", "R_SSN", "R_DOB", "R_ADDR",
                      "R_CITY", "R_STATE", "R_POSTALCODE", "POLICY_ORIGIN", "SHOP_ID", "EMPLOYERNAME",
                      "EMPLOYER_EIN", "EMPLOYER_ADDRESS", "EMPLOYER_CITY", "EMPLOYER_STATE", "EMPLOYER_POSTAL",
                      "P_NAME", "P_NAME2", "FEDERALID", "P_PHONE", "P_ADDRLN1", "P_ADDRLN2", "P_CITY",
                      "P_STATE", "P_POSTALCODE"}
        + lineColumns("PART4_", 23, 28);
    // The continuation tables carry the key and twelve further lines without status columns: 3 +
    // 12 x 16 = 195. The line numbers go on where the main form stops, at 23 after 22 here and at
    // 29 after 28 for the other form.
    const QStringList c2 = key + lineColumns("PART3_", 23, 34);
    const QStringList b2 = key + lineColumns("PART4_", 29, 40);

    // The y15 staging tables have neither PERSID and ID_CLIENT nor the status columns. This one
    // comes to 13 + 39 + 96 = 148. COMPFEDID stands first in this list but last in the table,
    // which does no harm because this list is compared as a set.
    QStringList y5c = {"COMPFEDID", "R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_SSN", "R_ADDR", "R_CITY",
                       "R_STATE", "R_POSTALCODE", "FULL_TIME", "MONTH_START", "PART3_COVERAGE"};
    y5c += partTwo("CODE_14") + partTwo("AMT_15") + partTwo("CODE_16") + lineColumns("PART3_", 17, 22);
    // Two names differ from the form table: EMPLOYER_ADDR stands for EMPLOYER_ADDRESS, and a
    // single P_ADDR replaces P_ADDRLN1 and P_ADDRLN2. With 26 single columns and 96 for the lines
    // the count is 122.
    QStringList y5b = {"COMPFEDID", "R_FNAME", "R_MNAME", "R_LNAME", "R_SUFFIX", "R_SSN", "R_DOB", "R_ADDR",
                       "R_CITY", "R_STATE", "R_POSTALCODE", "POLICY_ORIGIN", "SHOP_ID", "EMPLOYERNAME",
                       "EMPLOYER_EIN", "EMPLOYER_ADDR", "EMPLOYER_CITY", "EMPLOYER_STATE", "EMPLOYER_POSTAL",
                       "P_NAME", "FEDERALID", "P_PHONE", "P_ADDR", "P_CITY", "P_STATE", "P_POSTALCODE"};
    y5b += lineColumns("PART4_", 23, 28);
    // A form table and its Print twin are checked against the same list, so a column added to one
    // must be added to the other.
    return {{"1095C", c1}, {"Print1095C", c1}, {"1095C2", c2}, {"Print1095C2", c2},
            {"1095B", b1}, {"Print1095B", b1}, {"1095B2", b2}, {"Print1095B2", b2},
            {"y151095C", y5c}, {"y151095B", y5b}};
}

// Gives each test an open database of its own. GoogleTest builds a new fixture object for each
// test, so folder_, path_ and db_ are fresh each time while first_ is shared by the suite; rows a
// test inserts or deletes never reach another test.
class DeliveredDatabase : public ::testing::Test {
protected:
    // The delivered file is made once, in a fresh program folder; each test works on a copy of it.
    static void SetUpTestSuite()
    {
        // Held by a static pointer because it has to outlive the single fixture objects;
        // TearDownTestSuite deletes it. Tests must not write to this file, since later copies are
        // taken from it.
        first_ = new testing_support::ProgramFolder(false);
        CreateDeliveredDatabase(first_->file("w2015.mdb"));
    }
    static void TearDownTestSuite()
    {
        delete first_;
        first_ = nullptr;
    }

    void SetUp() override
    {
        path_ = folder_.file("w2015.mdb");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // null db_. The copy needs a fresh folder, as QFile::copy does not overwrite an existing
        // file.
        ASSERT_TRUE(QFile::copy(first_->file("w2015.mdb"), path_));
        db_ = db::Database::Open(path_, QString::fromLatin1(kDatabasePassword));
    }

    // Names are put in capitals so that lookups do not depend on how a layout writes them. The set
    // loses the order; checks that depend on position use columnOrder instead.
    QSet<QString> columnsOf(const QString& table)
    {
        QSet<QString> names;
        for (const db::FieldDef& f : db_->GetTableDef(table).fields)
            names.insert(f.name.toUpper());
        return names;
    }

    // The same names in table order, again in capitals, so names compared with this list must be
    // written in capitals too.
    QStringList columnOrder(const QString& table)
    {
        QStringList names;
        for (const db::FieldDef& f : db_->GetTableDef(table).fields)
            names << f.name.toUpper();
        return names;
    }

    // Reads the single value of a query as a whole number. It serves plain column values such as
    // CHKSSN as well as COUNT(*), so the query should yield one row.
    long long count(const QString& sql) { return db_->Scalar(sql).toLongLong(); }

    static testing_support::ProgramFolder* first_;
    // Members are destroyed in reverse order, so db_ goes before the folder that holds its file.
    // Keep db_ declared after folder_.
    testing_support::ProgramFolder folder_{false};
    QString path_;
    std::unique_ptr<db::Database> db_;
};

testing_support::ProgramFolder* DeliveredDatabase::first_ = nullptr;

// Expects the names in have to be in capitals already, as columnsOf returns them, and raises the
// wanted ones itself: totCount is looked up as TOTCOUNT. The checks are not fatal, so one run
// lists all the columns a table lacks.
void expectColumns(const QString& table, const QSet<QString>& have, const QStringList& wanted)
{
    for (const QString& c : wanted)
        EXPECT_TRUE(have.contains(c.toUpper())) << table.toStdString() << " lacks " << c.toStdString();
}

} // namespace

TEST_F(DeliveredDatabase, HoldsEveryTableWithTheColumnsTheSystemUses)
{
    for (const Expected& e : expectedTables()) {
        const QString table = QString::fromLatin1(e.table);
        const bool exists = db_->TableExists(table);
        EXPECT_TRUE(exists) << "missing table " << e.table;
        // The guard keeps a missing table to one failure instead of asking for the definition of a
        // table that is not there. SkipEmptyParts matters for the work tables with an empty column
        // string: without it the split would give one empty name, reported as a missing column.
        if (exists)
            expectColumns(table, columnsOf(table), QString::fromLatin1(e.columns).split(' ', Qt::SkipEmptyParts));
    }
    for (const ExpectedFamily& f : formTables()) {
        const bool exists = db_->TableExists(f.table);
        EXPECT_TRUE(exists) << "missing table " << f.table.toStdString();
        if (exists)
            expectColumns(f.table, columnsOf(f.table), f.columns);
    }
}

TEST_F(DeliveredDatabase, FormAndStagingTablesHaveExactlyTheirColumns)
{
    // Whole-row copies and the text import fill these by position, so a stray column shifts data.
    const std::map<QString, int> widths = {{"1095C", 166}, {"1095C2", 195}, {"1095B", 133}, {"1095B2", 195},
                                           {"1094C", 169}, {"1094B", 14},   {"y151095C", 148}, {"y151095B", 122},
                                           {"IRS_1095C", 160}, {"IRS_1095C2", 195}, {"IRS_1095B", 130},
                                           {"IRS_1095B2", 195}, {"IRS_1094C", 169}, {"ImportPayees", 17}};
    // For 1094C and the IRS_ tables the expected lists name just some of the columns, so the count
    // is what notices a stray or lost one there.
    for (const auto& [table, n] : widths)
        EXPECT_EQ(columnOrder(table).size(), n) << table.toStdString();
    // The text import stamps the company on the last column of a staging table.
    EXPECT_EQ(columnOrder("y151095C").last(), "COMPFEDID");
    EXPECT_EQ(columnOrder("y151095B").last(), "COMPFEDID");
    EXPECT_EQ(columnOrder("y151095C").first(), "R_FNAME");
    // ImportPayees has the company in its first column, unlike the two y15 tables, which end with
    // it. A column added at the wrong end would break the order checked here.
    EXPECT_EQ(columnOrder("ImportPayees").first(), "COMPANYID");
}

TEST_F(DeliveredDatabase, TablesCopiedByPositionShareOneColumnList)
{
    // The catalog is kept in a local because layoutOf returns pointers into it; they are valid as
    // long as this object lives.
    const data::Catalog catalog = data::DeliveredCatalog();
    auto layoutOf = [&](const QString& name) -> const db::TableLayout* {
        for (const data::CatalogTable& t : catalog)
            if (t.layout.name == name)
                return &t.layout;
        return nullptr;
    };
    // Each pair must agree in order as well as in content, because SELECT * hands values over by
    // position and not by name.
    const std::pair<const char*, const char*> twins[] = {
        {"1094C", "Temp1094C"}, {"1094B", "Temp1094B"}, {"1095B", "Print1095B"}, {"1095B2", "Print1095B2"},
        {"1095C", "Print1095C"}, {"1095C2", "Print1095C2"}, {"Recipient", "v2014Recipient"},
        {"EfileAccount", "v2014EfileAccount"}, {"ControlID", "v2014ControlID"}, {"StateID", "v2014StateID"},
        {"FormAlignment", "v2014FormAlign"}};
    for (const auto& [a, b] : twins) {
        const db::TableLayout* la = layoutOf(a);
        const db::TableLayout* lb = layoutOf(b);
        // Fatal, since the next lines follow both pointers. The size check after it is fatal too,
        // because the loop indexes both lists by the length of the first.
        ASSERT_TRUE(la && lb) << a << " / " << b;
        ASSERT_EQ(la->fields.size(), lb->fields.size()) << a << " / " << b;
        for (size_t i = 0; i < la->fields.size(); ++i) {
            const db::FieldDef& fa = la->fields[i];
            const db::FieldDef& fb = lb->fields[i];
            // Name, type, size and the required mark must agree. Defaults and the zero-length
            // setting are not compared, so twins may differ in those without failing here.
            EXPECT_TRUE(fa.name == fb.name && fa.type == fb.type && fa.size == fb.size && fa.required == fb.required)
                << a << " / " << b << " differ at column " << i;
        }
    }

    // A transmittal goes to its work copy and back whole, as the builds and opens move it.
    db_->Execute("INSERT INTO [1094C] (COMPFEDID, FEDERALID, P_NAME, TOTAL1095C, BOX20, GOV_CONTACT, BOX65_EIN, "
                 "CORRECTED) VALUES (7, '12-3456789', 'ACME ', 3, 3, 'Pat', '98-7654321', '')");
    db_->Execute("INSERT INTO Temp1094C SELECT * FROM [1094C] WHERE COMPFEDID = 7");
    // Emptying the table first makes sure that the row read below came back through the work copy
    // and is not the one inserted above.
    db_->Execute("DELETE FROM [1094C]");
    db_->Execute("INSERT INTO [1094C] SELECT Temp1094C.* FROM Temp1094C");
    auto rs = db_->OpenRecordset("SELECT * FROM [1094C]", db::dbOpenSnapshot);
    ASSERT_FALSE(rs->Eof());
    // The trailing blank is part of the check: the name must come through both copies without
    // being trimmed.
    EXPECT_EQ(rs->Fields("P_NAME").toString(), "ACME ");
    EXPECT_EQ(rs->Fields("GOV_CONTACT").toString(), "Pat");
    EXPECT_EQ(rs->Fields("BOX65_EIN").toString(), "98-7654321");
    EXPECT_EQ(rs->Fields("TOTAL1095C").toLongLong(), 3);
}

TEST_F(DeliveredDatabase, NewRowsStartWithTheValuesTheStatementsRelyOn)
{
    // An employee is an SSN holder without forms until told otherwise.
    db_->Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN, LNAME) VALUES (1, 3, '123-45-6789', 'DOE')");
    // A Yes/No column holds -1 for yes and 0 for no, so a new employee has CHKSSN on and both form
    // marks off although the insert named none of the three.
    EXPECT_EQ(count("SELECT CHKSSN FROM PERSON"), -1);
    EXPECT_EQ(count("SELECT [1095B] FROM PERSON"), 0);
    EXPECT_EQ(count("SELECT [1095C] FROM PERSON"), 0);

    // A form made on a screen is not e-filed, corrected, voided, finished or printed.
    for (const char* table : {"[1095C]", "[1095B]"}) {
        // The brackets are part of the names in the loop because a table name that starts with a
        // digit cannot stand bare in the statement.
        db_->Execute(QString("INSERT INTO %1 (PersID, CompFedID, ID_Client) VALUES (1, 3, '1')").arg(table));
        auto rs = db_->OpenRecordset(QString("SELECT EFILE, CORRECTED, VOID, YEAR, FINISHED, PRINTED FROM %1").arg(table),
                                     db::dbOpenSnapshot);
        ASSERT_FALSE(rs->Eof());
        EXPECT_EQ(rs->Fields("EFILE").toString(), "N") << table;
        EXPECT_EQ(rs->Fields("CORRECTED").toString(), "") << table;
        // Together with the line before, this asks for an empty text and not a Null: the default
        // has to be there, not merely read as blank.
        EXPECT_FALSE(rs->Fields("CORRECTED").isNull()) << table;
        EXPECT_FALSE(rs->Fields("VOID").isNull()) << table;
        EXPECT_FALSE(rs->Fields("YEAR").isNull()) << table;
        EXPECT_EQ(rs->Fields("FINISHED").toLongLong(), 0) << table;
        EXPECT_EQ(rs->Fields("PRINTED").toLongLong(), 0) << table;
    }
    // A continuation row made with its key alone holds no value in its lines.
    db_->Execute("INSERT INTO [1095B2] (PersID, CompFedID, ID_Client) VALUES (1, 3, '1')");
    EXPECT_TRUE(db_->Scalar("SELECT PART4_29A FROM [1095B2]").isNull());

    // The transfer rows take their form type and unticked marks from the table.
    db_->Execute("INSERT INTO IRS_1095C (PersID, COMPFEDID) VALUES (1, 3)");
    EXPECT_EQ(db_->Scalar("SELECT FormType FROM IRS_1095C").toString(), "F1095C");
    // The marks of the transfer tables are compared as the word FALSE, unlike the Yes/No columns
    // of PERSON above, which are compared as numbers.
    EXPECT_EQ(db_->Scalar("SELECT cDec6 FROM IRS_1095C").toString(), "FALSE");
    db_->Execute("INSERT INTO IRS_1094C (COMPFEDID) VALUES (3)");
    EXPECT_EQ(db_->Scalar("SELECT FormType FROM IRS_1094C").toString(), "F1094C");
    EXPECT_EQ(db_->Scalar("SELECT f35d_bit FROM IRS_1094C").toString(), "FALSE");
}

TEST_F(DeliveredDatabase, ImportsMayStageRowsThatShareAKey)
{
    // Imports insert all of a company's rows unnumbered and number them afterwards.
    for (int i = 0; i < 2; ++i) {
        // The second pass repeats the same key values, so a unique index over the columns given
        // here would refuse it. Employee number 0 is the placeholder the rows share until they are
        // numbered.
        db_->Execute("INSERT INTO PERSON (PERSID, COMPANYID, SSN) VALUES (0, 5, '111-22-3333')");
        db_->Execute("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT) VALUES (5, 0, '0')");
        db_->Execute("INSERT INTO [1095C2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (5, 0, '0')");
        db_->Execute("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT) VALUES (5, 0, '0')");
        db_->Execute("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (5, 0, '0')");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 5"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM [1095C] WHERE ID_CLIENT = '0'"), 2);
    // The column is written in small letters on purpose or not, the query must still find it:
    // column names are matched without regard to case.
    EXPECT_EQ(count("SELECT COUNT(*) FROM [1095B2] WHERE id_client = '0'"), 2);
}

TEST_F(DeliveredDatabase, ReportPassesConvertTheColumnsHoldingNames)
{
    // The quote passes convert by position: all but the last 19 columns of a form table, the
    // first 7 of COMPANY and the first 11 of PERSON.
    const QSet<QString> neverNames = {"CORRECTED", "VOID", "R_SSN", "R_DOB", "R_FULLNAME", "POLICY_ORIGIN",
                                      "SHOP_ID", "EMPLOYER_EIN", "FEDERALID", "P_PHONE", "P_NAME2", "P_ADDRLN2",
                                      "COMPFEDID", "PERSID", "ID_CLIENT", "FINISHED", "PRINTED", "YEAR", "EFILE",
                                      "MONTH_START"};
    for (const char* table : {"1095B", "1095C"}) {
        const QStringList cols = columnOrder(table);
        // Walks the unconverted tail. With 133 columns in 1095B that is positions 114 to 132, and
        // with 166 in 1095C positions 147 to 165. A column put at the end of a layout pushes
        // another one forward into the converted part, and must itself be one that holds no name.
        for (int i = cols.size() - 19; i < cols.size(); ++i) {
            const QString& c = cols[i];
            EXPECT_TRUE(neverNames.contains(c) || c.startsWith("CODE_") || c.startsWith("AMT_15"))
                << table << ": " << c.toStdString() << " holds stored text but is left unconverted";
        }
        // The other side of the same border: these columns hold names and addresses, so they must
        // stand before the tail, below position 114 in 1095B and 147 in 1095C.
        for (const char* name : {"R_FNAME", "R_LNAME", "R_ADDR", "R_CITY", "P_NAME", "P_ADDRLN1"})
            EXPECT_LT(cols.indexOf(name), cols.size() - 19) << table << " " << name;
    }
    // The first seven columns of COMPANY in table order. A column inserted near the front could
    // push ADDRESS1 or a name out of this range.
    const QStringList company = columnOrder("COMPANY").mid(0, 7);
    for (const char* c : {"NAME", "NAME2", "ADDRESS1"})
        EXPECT_TRUE(company.contains(c)) << c;
    const QStringList person = columnOrder("PERSON").mid(0, 11);
    for (const char* c : {"LNAME", "FNAME", "NAME2", "NAMELIST"})
        EXPECT_TRUE(person.contains(c)) << c;
}

TEST_F(DeliveredDatabase, ComesWithTheStatesProvincesAndAlignmentRows)
{
    EXPECT_EQ(count("SELECT COUNT(*) FROM States"), 62);
    for (const char* code : {"AL", "WY", "DC", "PR", "GU", "VI", "AS", "MP", "AE"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM States WHERE State = '%1'").arg(code)), 1) << code;
    EXPECT_EQ(count("SELECT COUNT(*) FROM States WHERE State = 'st'"), 0);
    // The list the state boxes offer is the list every route judges a state by.
    QStringList listed;
    // Read in rowid order because the comparison below is of whole lists: the same codes in
    // another order fail as well.
    auto rs = db_->OpenRecordset(QStringLiteral("SELECT State FROM States ORDER BY rowid"), db::dbOpenSnapshot);
    for (; !rs->Eof(); rs->MoveNext())
        listed << rs->Fields(0).toString();
    EXPECT_EQ(listed, StateCodes());

    EXPECT_EQ(count("SELECT COUNT(*) FROM Province"), 13);
    for (const char* code : {"ON", "QC", "BC", "NU", "YT"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM Province WHERE ProvinceName = '%1'").arg(code)), 1) << code;

    // The count includes the marker row checked below, so 34 rows are for forms. Each form row
    // starts with no shift in either direction.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FormAlignment"), 35);
    for (const char* code : {"1095B", "1095C", "1094B", "1094C", "W2", "1099MISC"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM FormAlignment WHERE FormName = '%1' AND UpDown = '0.00 Line' "
                                "AND LeftRight = '0.00 Column' AND SecondForm = '0.00 Line'").arg(code)), 1) << code;
    // The four columns of this row read across as one sentence, a warning to whoever opens the
    // table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM FormAlignment WHERE FormName = 'zDO NOT' AND UpDown = 'DELETE' "
                    "AND LeftRight = 'THESE' AND SecondForm = 'RECORDS'"), 1);

    // The start-up upkeep finds the error list already widened and leaves it alone.
    EXPECT_TRUE(columnsOf("TempPayeeErr").contains("NOTES2"));
    for (const db::FieldDef& f : db_->GetTableDef("TempPayeeErr").fields) {
        if (f.name.compare("NOTES", Qt::CaseInsensitive) == 0) {
            // A lower bound: a wider column passes, a narrower one fails.
            EXPECT_GE(f.size, 75);
        }
    }
}

TEST_F(DeliveredDatabase, StagingColumnsTakeNoMoreThanTheImportsCutTo)
{
    // The text import stores a value its column cannot take as empty, so the widths are the
    // import's rules: a middle initial of two letters or a 12-character SSN does not go in.
    const std::pair<const char*, const char*> tooLong[] = {
        {"y151095C", "R_MNAME = 'AB'"}, {"y151095C", "R_SSN = '123-45-67890'"},
        {"y151095C", "AMT_15_JAN = '12345.67'"}, {"y151095B", "POLICY_ORIGIN = 'AB'"},
        {"y151095B", "PART4_23C = '01/01/19700'"}, {"ImportPayees", "STATE = 'NYC'"}};
    for (const auto& [table, assignment] : tooLong) {
        // Splits the assignment text into the parts of an INSERT. From "R_MNAME = 'AB'" the column
        // is R_MNAME and the value is 'AB' with its quotes, ready to stand in VALUES.
        const QString column = QString(assignment).section(' ', 0, 0);
        const QString value = QString(assignment).section('=', 1).trimmed();
        try {
            db_->Execute(QString("INSERT INTO %1 (%2) VALUES (%3)").arg(table, column, value));
            ADD_FAILURE() << table << " took " << assignment;
        } catch (const db::Error& e) {
            // The number is checked so that a refusal for another reason, such as a misspelt
            // column, does not pass for a width that holds.
            EXPECT_EQ(e.number(), db::errFieldTooSmall) << table << " " << assignment;
        }
    }
    // The longest values that must still go in, one character shorter than the refused ones. With
    // the loop above this fixes R_MNAME at 1 character, R_SSN at 11 and AMT_15_JAN at 7.
    db_->Execute("INSERT INTO y151095C (R_MNAME, R_SSN, AMT_15_JAN, COMPFEDID) VALUES ('A', '123-45-6789', '1234.56', 4)");
    EXPECT_EQ(count("SELECT COUNT(*) FROM y151095C WHERE COMPFEDID = 4"), 1);
}

TEST(Catalog, EachTableIsLaidOutByOneOwnerOnly)
{
    // Two folders laying out one table would stop the delivered database from being created.
    std::map<QString, QString> owners;
    for (const data::CatalogTable& t : data::DeliveredCatalog()) {
        // Keyed by the name in capitals, so names that differ only in letter case count as one
        // table. On a duplicate, emplace leaves the first entry in place, which lets the message
        // name the first owner from the map and the second from t.
        const auto [it, added] = owners.emplace(t.layout.name.toUpper(), t.owner);
        EXPECT_TRUE(added) << t.layout.name.toStdString() << " is laid out by both " << it->second.toStdString()
                           << " and " << t.owner.toStdString();
    }
}
