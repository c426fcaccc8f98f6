// Layouts of the tables this folder owns in the delivered database: the filers, the log of
// deleted filers, and the state and province lists of the address boxes.
#include "companies/CompanyTables.h"
#include "data/AddressRoutines.h"
#include "data/TableCatalog.h"

namespace data {

db::TableLayout CompanyLayout(const QString& name)
{
    // The company screen's INSERT order. The report passes convert the first seven columns'
    // stored double quotes by position, which takes in the name lines and the first street line.
    db::TableLayout t;
    t.name = name;
    t.longInt("COMPANYID")
        .text("COMP_ID", 11)           // EIN, or empty when the filer has an SSN
        .text("E_SSN", 11)             // SSN or "APPLIED FOR"
        .text("NAME", 50)
        .text("NAME2", 50)
        .text("OFFICECODE", 10)        // four-digit location code
        .text("ADDRESS1", 50)
        .text("ADDRESS2", 50)
        .text("TELEPHONE", 25)
        .text("FAX", 25)
        .text("CITY", 50)
        .text("STATE", 2)
        .text("ZIP", 10)
        .text("PROVINCE", 50)          // Canadian province, or the region of another country
        .text("POSTALCODE", 15)
        .text("COUNTRYCODE", 2)
        .text("COUNTRYNAME", 50)
        .text("CONTACTNAME", 50)
        .text("EMAIL", 50)
        .text("TYPE", 50)
        .text("KIND", 50)
        .boolean("SELCOMP", "0");
    t.index("PrimaryKey", {"COMPANYID"}, true, true);
    return t;
}

namespace {

db::TableLayout logDeleted()
{
    db::TableLayout t;
    t.name = "LogDeleted";
    t.date("DateDeleted")
        .longInt("CompanyID")
        .text("CompanyName", 50)
        .text("OfficeCode", 10);
    return t;
}

// The rows of the state boxes' lists: the codes the program takes in a state box.
QStringList stateRows()
{
    QStringList sql;
    for (const QString& code : StateCodes())
        sql << QStringLiteral("INSERT INTO States (State) VALUES ('%1')").arg(code);
    return sql;
}

db::TableLayout states()
{
    db::TableLayout t;
    t.name = "States";
    t.text("State", 2, true, false);
    t.index("PrimaryKey", {"State"}, true, true);
    return t;
}

// Canadian provinces and territories, by the two-letter codes the forms print in the state box.
QStringList provinceRows()
{
    const char* const codes[] = {"AB", "BC", "MB", "NB", "NL", "NS", "NT", "NU", "ON", "PE", "QC", "SK", "YT"};
    QStringList sql;
    for (const char* code : codes)
        sql << QStringLiteral("INSERT INTO Province (ProvinceName) VALUES ('%1')").arg(QLatin1String(code));
    return sql;
}

db::TableLayout province()
{
    db::TableLayout t;
    t.name = "Province";
    t.text("ProvinceName", 50, true, false);
    t.index("PrimaryKey", {"ProvinceName"}, true, true);
    return t;
}

} // namespace

void AddCompanyTables(Catalog& c)
{
    c.push_back({"companies", CompanyLayout("COMPANY"), {}});
    c.push_back({"companies", logDeleted(), {}});
    c.push_back({"companies", states(), stateRows()});
    c.push_back({"companies", province(), provinceRows()});
}

} // namespace data
