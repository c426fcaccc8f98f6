// Layouts of the tables this folder owns in the delivered database: the staging tables of the
// form imports and of the employee list, the import error list and its scratch table, and the
// staging tables of the prior-year roll-over.
//
// The staging widths are the widths the copies cut to: a row with a value longer than its column
// is staged cut and goes to the import error list, never further.
#include "companies/CompanyTables.h"
#include "data/TableCatalog.h"
#include "employees/EmployeeTables.h"
#include "forms/1095c/Form1095CTables.h"
#include "printing/PrintingTables.h"

namespace data {

namespace {

// A covered-individual line of a staging table: name, SSN, date of birth, all 12 months, months.
void stagedLine(db::TableLayout& t, const QString& part, int line)
{
    const QString p = part + QString::number(line);
    t.text(p + "A", 50).text(p + "B", 11).text(p + "C", 10).text(p + "D", 1);
    for (const QString& m : FormMonthParts())
        t.text(p + "_" + m, 1);
}

void stagedMonths(db::TableLayout& t, const QString& stem, int size)
{
    t.text(stem + "_ALL", size);
    for (const QString& m : FormMonthParts())
        t.text(stem + "_" + m, size);
}

// The workbook "y151095C" row by row; the text import fills the columns by position.
db::TableLayout y151095C()
{
    db::TableLayout t;
    t.name = "y151095C";
    t.text("R_FNAME", 40)
        .text("R_MNAME", 1)
        .text("R_LNAME", 40)
        .text("R_SUFFIX", 3)
        .text("R_SSN", 11)
        .text("R_ADDR", 50)
        .text("R_CITY", 50)
        .text("R_STATE", 50)
        .text("R_POSTALCODE", 50)
        .text("FULL_TIME", 1)
        .text("MONTH_START", 2);
    stagedMonths(t, "CODE_14", 2);
    stagedMonths(t, "AMT_15", 7);
    stagedMonths(t, "CODE_16", 2);
    t.text("PART3_COVERAGE", 1);
    for (int line = 17; line <= 22; ++line)
        stagedLine(t, "PART3_", line);
    t.longInt("COMPFEDID");
    return t;
}

// The workbook "y151095B"; the issuer columns are filled from the company after staging.
db::TableLayout y151095B()
{
    db::TableLayout t;
    t.name = "y151095B";
    t.text("R_FNAME", 40)
        .text("R_MNAME", 1)
        .text("R_LNAME", 40)
        .text("R_SUFFIX", 3)
        .text("R_SSN", 11)
        .text("R_DOB", 10)
        .text("R_ADDR", 50)
        .text("R_CITY", 50)
        .text("R_STATE", 50)
        .text("R_POSTALCODE", 50)
        .text("POLICY_ORIGIN", 1)
        .text("SHOP_ID", 50)
        .text("EMPLOYERNAME", 75)
        .text("EMPLOYER_EIN", 11)
        .text("EMPLOYER_ADDR", 75)
        .text("EMPLOYER_CITY", 50)
        .text("EMPLOYER_STATE", 50)
        .text("EMPLOYER_POSTAL", 75)
        .text("P_NAME", 120)
        .text("FEDERALID", 11)
        .text("P_PHONE", 25)
        .text("P_ADDR", 120)
        .text("P_CITY", 50)
        .text("P_STATE", 50)
        .text("P_POSTALCODE", 120);
    for (int line = 23; line <= 28; ++line)
        stagedLine(t, "PART4_", line);
    t.longInt("COMPFEDID");
    return t;
}

// The worksheet "RecipientList", cut to the widths the employee-list import keeps.
db::TableLayout importPayees()
{
    db::TableLayout t;
    t.name = "ImportPayees";
    t.longInt("COMPANYID")
        .text("EE_SSN", 20)
        .text("FIRSTNAME", 40)
        .text("MIDDLENAME", 1)
        .text("LASTNAME", 40)
        .text("SUFFIX", 3)
        .text("NAME2", 40)
        .text("ADDRESS1", 40)
        .text("ADDRESS2", 40)
        .text("CITY", 40)
        .text("STATE", 2)
        .text("ZIP", 10)
        .text("PROVINCE", 23)
        .text("POSTALCODE", 10)
        .text("COUNTRYCODE", 2)
        .text("PHONE", 15)
        .text("IDNUMBER", 20);
    return t;
}

// The import error list. NOTES is the 75-character message column; Notes2 is the narrower column
// it replaced, whose presence tells the start-up upkeep that the widening is done.
db::TableLayout tempPayeeErr()
{
    db::TableLayout t;
    t.name = "TempPayeeErr";
    t.longInt("CompanyID")
        .text("SSN", 20)
        .text("FirstName", 50)
        .text("MidName", 1)
        .text("LastName", 50)
        .text("EmpName2", 50)
        .text("Address1", 64)
        .text("Address2", 50)
        .text("City", 50)
        .text("State", 50)
        .text("Zip", 50)
        .text("Phone", 25)
        .text("IDNUMBER", 20)
        .text("FILETYPE", 20)          // "1095-B", "1095-C", "Employees List"
        .text("NOTES", 75)
        .text("Notes2", 50, false, true, "''");
    t.index("CompanySSN", {"CompanyID", "SSN"});
    return t;
}

// The findings of the check that is running: company, error code (or a PERSID), staged TIN.
db::TableLayout payeeCntErr()
{
    db::TableLayout t;
    t.name = "PayeeCntErr";
    t.text("Comp_ID", 10).text("CompName", 50).text("EE_SSN", 20);
    return t;
}

// Company rows in error; deleted with their company.
db::TableLayout tempPayerErr()
{
    db::TableLayout t;
    t.name = "TempPayerErr";
    t.longInt("CompanyID")
        .text("Comp_ID", 11)
        .text("Name", 50)
        .text("Name2", 50)
        .text("Address1", 50)
        .text("Address2", 50)
        .text("City", 50)
        .text("State", 2)
        .text("Zip", 10)
        .text("Telephone", 25)
        .text("FILETYPE", 20)
        .text("NOTES", 75);
    return t;
}

// Last year's companies as the roll-over stages them: this year's company columns (so that the
// roll-over carries each of them), last year's number and the new one. No keys: the staged rows are
// numbered after they come in.
db::TableLayout v2014Company()
{
    db::TableLayout t = CompanyLayout("v2014Company");
    t.indexes.clear();
    t.longInt("Comp_Num");             // last year's CompanyID; CompanyID takes the new number
    return t;
}

// Last year's employees as the roll-over stages them: this year's employee columns, last year's
// numbers, and the new ones in COMPANYID and PERSID.
db::TableLayout v2014Person()
{
    db::TableLayout t = PersonLayout("v2014Person");
    t.indexes.clear();
    t.longInt("CompNum")               // last year's CompanyID of the employee's company
        .longInt("OldPersID");         // last year's PersID
    return t;
}

// Errors counted per company and form type.
db::TableLayout errorCount()
{
    db::TableLayout t;
    t.name = "ErrorCount";
    t.longInt("CompanyID").text("FILETYPE", 20).longInt("Errors");
    return t;
}

// A table of another owner's layout under a new name: the roll-over copies whole rows between
// the two. Nothing is added when the source is not in the catalog.
void addTwin(Catalog& c, const QString& source, const QString& twin)
{
    for (const CatalogTable& table : c) {
        if (table.layout.name.compare(source, Qt::CaseInsensitive) == 0) {
            db::TableLayout t = table.layout;
            t.name = twin;
            c.push_back({"import", t, {}});
            return;
        }
    }
}

} // namespace

void AddImportTables(Catalog& c)
{
    c.push_back({"import", y151095B(), {}});
    c.push_back({"import", y151095C(), {}});
    c.push_back({"import", importPayees(), {}});
    c.push_back({"import", tempPayeeErr(), {}});
    c.push_back({"import", payeeCntErr(), {}});
    c.push_back({"import", tempPayerErr(), {}});
    c.push_back({"import", v2014Company(), {}});
    c.push_back({"import", v2014Person(), {}});
    c.push_back({"import", RecipientLayout("v2014Recipient"), {}});
    c.push_back({"import", ControlIDLayout("v2014ControlID"), {}});
    c.push_back({"import", FormAlignmentLayout("v2014FormAlign"), {}});
    // The account and state ID tables belong to the database object; their twins follow them.
    addTwin(c, "EfileAccount", "v2014EfileAccount");
    addTwin(c, "StateID", "v2014StateID");
    // Work tables that the roll-over empties before it starts; nothing fills them any more, but
    // they must be there for the emptying and for the open-database look that marks them.
    c.push_back({"import", errorCount(), {}});
    c.push_back({"import", CompanyLayout("TxtPayer"), {}});
    c.push_back({"import", PersonLayout("TxtPayee"), {}});
    c.push_back({"import", PersonLayout("TempPayee"), {}});
    addTwin(c, "StateID", "TxtStateID");
}

} // namespace data
