// Layouts of the tables this folder owns in the delivered database: the employees, the master
// list of payees, the account numbers, and the work tables of the data list.
//
// Text widths hold the longest value any writer stores (the screens' boxes, the workbook and
// text imports, the prior-year roll-over), so that no save is refused for length.
#include "employees/EmployeeTables.h"
#include "data/TableCatalog.h"
#include "data/ValueRules.h"

namespace data {

db::TableLayout PersonLayout(const QString& name)
{
    // The employee screen's INSERT order, then the flags. The report passes convert the first
    // eleven columns' stored double quotes by position, which takes in the names and the list text.
    db::TableLayout t;
    t.name = name;
    t.longInt("PERSID")                // 0 while an import has not numbered the row yet
        .longInt("COMPANYID")
        .text("COMP_ID", 11)           // the employer's TIN
        .text("ControlID", 20)         // account number
        .text("SSN", 20)               // SSN, EIN or "APPLIED FOR"; imports stage up to 20
        .text("LNAME", 50)
        .text("MNAME", 1)
        .text("FNAME", 50)
        .text("SUFFIX", 3)
        .text("NAME2", 50)
        .text("NAMELIST", 255)         // TIN, blanks, then the name parts
        .text("ADDRESS1", 64)
        .text("ADDRESS2", 50)
        .text("CITY", 50)
        .text("STATE", 50)             // a recipient typed on a form screen brings "state or province"
        .text("ZIP", 50)
        .text("PHONE", 25)
        .text("PROVINCE", 50)
        .text("POSTALCODE", 50)
        .text("COUNTRYCODE", 2)
        .text("COUNTRYNAME", 50)
        .boolean("CHKSSN", "-1")       // rows start as SSN holders; EINs and "APPLIED FOR" are cleared
        .boolean("1095B", "0")
        .boolean("1095C", "0");
    // No unique key: imports stage rows with PERSID 0 before numbering them.
    t.index("CompanyPerson", {"COMPANYID", "PERSID"});
    t.index("SSN", {"SSN"});
    return t;
}

db::TableLayout RecipientLayout(const QString& name)
{
    db::TableLayout t;
    t.name = name;
    t.longInt("TempID")                // the row's number in the master list
        .text("SSN", 11)
        .text("FirstName", 50)
        .text("Initial", 1)
        .text("LastName", 50)
        .text("Suffix", 3)
        .text("NameLine2", 50)
        .text("AddressType", 10)
        .text("Address1", 64)
        .text("Address2", 50)
        .text("City", 50)
        .text("State", 50)
        .text("Zip", 50)
        .text("EMail", 50)
        .text("ControlID", 20);
    t.index("SSN", {"SSN"});
    return t;
}

db::TableLayout ControlIDLayout(const QString& name)
{
    db::TableLayout t;
    t.name = name;
    t.longInt("COMPANYID")
        .longInt("PERSID")
        .text("TaxForm", 10)           // "1095B", "1095C"
        .text("CLIENTID", 10)          // the form number, "1" for an employee's first form
        .text("AccountNumber", 20);
    t.index("CompanyPerson", {"COMPANYID", "PERSID"});
    return t;
}

QString DeleteBlankEmployeesSql()
{
    // Filled by the program from other values, never typed into the record itself.
    static const QStringList derived = {QStringLiteral("COMP_ID"), QStringLiteral("NAMELIST")};
    // The country, a code and its name, is filled in by the program itself where none was given:
    // the start's upkeep lays out a record without one as the United States, and a new employee
    // starts there. So a country tells of something typed only where it is another country.
    static const QStringList country = {QStringLiteral("COUNTRYCODE"), QStringLiteral("COUNTRYNAME")};
    QStringList empty;
    for (const db::FieldDef& f : PersonLayout(QStringLiteral("PERSON")).fields)
        if (f.type == db::FieldType::Text && !derived.contains(f.name, Qt::CaseInsensitive)
            && !country.contains(f.name, Qt::CaseInsensitive))
            // Nothing typed: Null, an empty text, blanks, or what the entry step takes away (tabs,
            // no-break and zero-width spaces). The plain test first spares the function call.
            empty << QStringLiteral("(TRIM(IFNULL([%1], '')) = '' OR EnteredText([%1]) = '')").arg(f.name);
    const CountryReading us = ReadCountry(QString(), QString());
    empty << QStringLiteral("UPPER(EnteredText(IFNULL(COUNTRYCODE, ''))) IN ('', '%1')").arg(us.code)
          << QStringLiteral("UPPER(EnteredText(IFNULL(COUNTRYNAME, ''))) IN ('', '%1')").arg(us.name);
    // A record of no company (its key Null, empty or 0: a truly empty row) is no company's
    // employee: it goes with the saved company's blank records. The key compared alone would
    // never take it, a Null key matching nothing.
    return QStringLiteral("DELETE FROM PERSON WHERE (COMPANYID = ? OR TRIM(IFNULL(COMPANYID, '')) IN ('', '0')) AND ")
           + empty.join(QStringLiteral(" AND "))
           + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM [1095C] f WHERE f.COMPFEDID = PERSON.COMPANYID AND f.PERSID = "
                            "PERSON.PERSID) AND NOT EXISTS (SELECT 1 FROM [1095B] f WHERE f.COMPFEDID = PERSON.COMPANYID AND "
                            "f.PERSID = PERSON.PERSID)");
}

namespace {

// The data list's pick list: master-list payees and the company's employees. The Master
// Database report refills it with a foreign address line in Email.
db::TableLayout recipientTemp()
{
    db::TableLayout t;
    t.name = "RecipientTemp";
    t.text("FirstName", 50)
        .text("Initial", 1)
        .text("LastName", 50)
        .text("Suffix", 3)
        .text("SSN", 20)
        .integer("FormType")           // the employee's form flag, or 0 for a payee
        .longInt("PersID")
        .text("ControlID", 25)         // account number, or the telephone in the report's rows
        .longInt("COMPANYID")
        .text("NameLine2", 50)
        .text("Address1", 64)
        .text("Address2", 50)
        .text("City", 50)
        .text("State", 50)
        .text("Zip", 50)
        .longInt("TempID")
        .text("Email", 160);           // province, postal code and country joined by blanks
    return t;
}

// The one-row prefill of a new form; other screens use it as scratch space with a subset.
db::TableLayout tempInfo()
{
    db::TableLayout t;
    t.name = "TempInfo";
    t.text("Name", 50)
        .text("E_Name2", 50)
        .text("Address1", 64)
        .text("Address2", 50)
        .text("City", 50)
        .text("State", 50)
        .text("Zip", 50)
        .text("Phone", 25)
        .text("Province", 50)
        .text("PostalCode", 50)
        .text("CountryCode", 2)
        .text("CountryName", 50)
        .longInt("CompanyID")
        .text("Comp_ID", 11)
        .text("E_SSN", 11)
        .longInt("PersID")
        .text("SSN", 20)
        .text("LName", 50)
        .text("MName", 1)
        .text("FName", 50)
        .text("SUFFIX", 3)
        .text("EE_NAME2", 50)
        .text("EE_Address1", 64)
        .text("EE_Address2", 50)
        .text("EE_City", 50)
        .text("EE_State", 50)
        .text("EE_Zip", 50)
        .text("CONTROLID", 25);
    return t;
}

} // namespace

void AddEmployeeTables(Catalog& c)
{
    c.push_back({"employees", PersonLayout("PERSON"), {}});
    c.push_back({"employees", RecipientLayout("Recipient"), {}});
    c.push_back({"employees", ControlIDLayout("ControlID"), {}});
    c.push_back({"employees", recipientTemp(), {}});
    c.push_back({"employees", tempInfo(), {}});
}

} // namespace data
