// Layouts of the tables this folder owns in the delivered database: a Form 1095-B and its
// continuation page.
#include "forms/1095b/Form1095BTables.h"
#include "data/TableCatalog.h"
#include "forms/1095c/Form1095CTables.h"

namespace data {

namespace {

// One covered-individual line of Part IV: name, SSN, date of birth, all 12 months, the months.
void coveredLine(db::TableLayout& t, int line, int nameSize)
{
    const QString p = QStringLiteral("PART4_%1").arg(line);
    t.text(p + "A", nameSize).text(p + "B", 11).text(p + "C", 10).text(p + "D", 1);
    for (const QString& m : FormMonthParts())
        t.text(p + "_" + m, 1);
}

} // namespace

db::TableLayout Form1095BLayout(const QString& name)
{
    // The report passes convert stored double quotes in all columns but the last nineteen, by
    // position; the names and addresses therefore come first, and the nineteen at the end are
    // marks, TINs, codes, the key and the status.
    db::TableLayout t;
    t.name = name;
    t.text("R_FNAME", 50)
        .text("R_MNAME", 1)
        .text("R_LNAME", 50)
        .text("R_SUFFIX", 3)
        .text("R_ADDR", 120)          // street lines joined
        .text("R_CITY", 60)           // a foreign city carries a comma and a blank
        .text("R_STATE", 50)
        .text("R_POSTALCODE", 120)     // ZIP, or country and postal code
        .text("EMPLOYERNAME", 75)
        .text("EMPLOYER_ADDRESS", 75)
        .text("EMPLOYER_CITY", 50)
        .text("EMPLOYER_STATE", 50)
        .text("EMPLOYER_POSTAL", 120)
        .text("P_NAME", 120)           // the issuer
        .text("P_ADDRLN1", 120)
        .text("P_CITY", 50)
        .text("P_STATE", 50)
        .text("P_POSTALCODE", 120);
    for (int line = 23; line <= 28; ++line)
        coveredLine(t, line, 100);
    t.text("CORRECTED", 1, false, true, "''")
        .text("VOID", 1, false, true, "''")
        .text("R_SSN", 11)
        .text("R_DOB", 11)
        .text("R_FULLNAME", 50)        // empty here; the print copy holds the masked SSN
        .text("POLICY_ORIGIN", 50)     // origin-of-policy letter
        .text("SHOP_ID", 255)
        .text("EMPLOYER_EIN", 11)
        .text("FEDERALID", 11)         // the issuer's EIN
        .text("P_PHONE", 25)
        .text("P_NAME2", 50)
        .text("P_ADDRLN2", 50)
        .longInt("COMPFEDID")
        .longInt("PERSID")
        .text("ID_CLIENT", 10)
        .boolean("FINISHED", "0")
        .boolean("PRINTED", "0")
        .text("YEAR", 5, false, true, "''")    // print mark: "", "94", "B94"
        .text("EFILE", 1, false, true, "'N'");
    // No unique key: imports store rows with ID_CLIENT "0" before numbering them.
    t.index("FormKey", {"COMPFEDID", "PERSID", "ID_CLIENT"});
    return t;
}

db::TableLayout Form1095B2Layout(const QString& name)
{
    db::TableLayout t;
    t.name = name;
    t.longInt("COMPFEDID").longInt("PERSID").text("ID_CLIENT", 10);
    // The name boxes of some continuation lines set no limit. No defaults: a row made with its
    // key alone holds no value in the lines.
    for (int line = 29; line <= 40; ++line)
        coveredLine(t, line, 255);
    t.index("FormKey", {"COMPFEDID", "PERSID", "ID_CLIENT"});
    return t;
}

void Add1095BTables(Catalog& c)
{
    c.push_back({"forms/1095b", Form1095BLayout("1095B"), {}});
    c.push_back({"forms/1095b", Form1095B2Layout("1095B2"), {}});
}

} // namespace data
