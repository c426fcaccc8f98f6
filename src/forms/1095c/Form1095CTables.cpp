// Layouts of the tables this folder owns in the delivered database: a Form 1095-C and its
// continuation page.
#include "forms/1095c/Form1095CTables.h"
#include "data/TableCatalog.h"

namespace data {

const QStringList& FormMonthParts()
{
    static const QStringList parts = {"JAN", "FEB", "MAR", "APR", "MAY", "JUNE",
                                      "JULY", "AUG", "SEPT", "OCT", "NOV", "DEC"};
    return parts;
}

namespace {

// One covered-individual line of Part III: name, SSN, date of birth, all 12 months, the months.
void coveredLine(db::TableLayout& t, int line)
{
    const QString p = QStringLiteral("PART3_%1").arg(line);
    t.text(p + "A", 100).text(p + "B", 11).text(p + "C", 10).text(p + "D", 1);
    for (const QString& m : FormMonthParts())
        t.text(p + "_" + m, 1);
}

// A Part II line: all 12 months, then each month.
void monthGroup(db::TableLayout& t, const QString& stem, int size)
{
    t.text(stem + "_ALL", size);
    for (const QString& m : FormMonthParts())
        t.text(stem + "_" + m, size);
}

} // namespace

db::TableLayout Form1095CLayout(const QString& name)
{
    // The report passes convert stored double quotes in all columns but the last nineteen, by
    // position: those nineteen (line 16 by month, the key and the status) never hold names.
    db::TableLayout t;
    t.name = name;
    t.text("CORRECTED", 1, false, true, "''")
        .text("VOID", 1, false, true, "''")
        .text("FEDERALID", 11)
        .text("P_NAME", 120)           // name and second name line joined
        .text("P_NAME2", 50)
        .text("P_ADDRLN1", 120)        // street lines joined
        .text("P_ADDRLN2", 50)
        .text("P_CITY", 50)
        .text("P_STATE", 50)           // state, or the province of a foreign address
        .text("P_POSTALCODE", 120)     // ZIP, or country and postal code
        .text("P_PHONE", 25)
        .text("R_SSN", 11)
        .text("R_FNAME", 50)
        .text("R_MNAME", 1)
        .text("R_LNAME", 50)
        .text("R_SUFFIX", 3)
        .text("R_FULLNAME", 50)        // empty here; the print copy holds the masked SSN
        .text("R_ADDR", 120)          // street lines joined
        .text("R_CITY", 60)           // a foreign city carries a comma and a blank
        .text("R_STATE", 50)
        .text("R_POSTALCODE", 120)
        .text("FULL_TIME", 1)
        .text("PART3_COVERAGE", 1);
    for (int line = 17; line <= 22; ++line)
        coveredLine(t, line);
    t.text("MONTH_START", 2);
    monthGroup(t, "CODE_14", 2);
    monthGroup(t, "AMT_15", 10);
    monthGroup(t, "CODE_16", 2);
    t.longInt("COMPFEDID")
        .longInt("PERSID")
        .text("ID_CLIENT", 10)
        .boolean("FINISHED", "0")
        .boolean("PRINTED", "0")
        .text("YEAR", 5, false, true, "''")    // print mark: "", "94", "C94"
        .text("EFILE", 1, false, true, "'N'");
    // No unique key: imports store rows with ID_CLIENT "0" before numbering them.
    t.index("FormKey", {"COMPFEDID", "PERSID", "ID_CLIENT"});
    return t;
}

db::TableLayout Form1095C2Layout(const QString& name)
{
    db::TableLayout t;
    t.name = name;
    t.longInt("COMPFEDID").longInt("PERSID").text("ID_CLIENT", 10);
    // Lines 23 to 34 have no defaults: a row made with its key alone holds no value there.
    for (int line = 23; line <= 34; ++line)
        coveredLine(t, line);
    t.index("FormKey", {"COMPFEDID", "PERSID", "ID_CLIENT"});
    return t;
}

void Add1095CTables(Catalog& c)
{
    c.push_back({"forms/1095c", Form1095CLayout("1095C"), {}});
    c.push_back({"forms/1095c", Form1095C2Layout("1095C2"), {}});
}

} // namespace data
