// Layouts of the tables this folder owns in the delivered database: the 1094-C and 1094-B
// transmittals and their one-row work copies.
#include "forms/1094c/Form1094CTables.h"
#include "data/TableCatalog.h"

namespace data {

db::TableLayout Form1094CLayout(const QString& name)
{
    db::TableLayout t;
    t.name = name;
    t.longInt("COMPFEDID")
        .text("FEDERALID", 11)
        .text("P_NAME", 120)           // name, a blank and the second name line
        .text("P_NAME2", 50)
        .text("P_ADDRLN1", 120)        // street lines joined by a blank
        .text("P_ADDRLN2", 50)
        .text("P_CITY", 50)
        .text("P_STATE", 50)           // state, or the province of a foreign filer
        .text("P_POSTALCODE", 120)     // ZIP, or country name, a blank and postal code
        .text("P_CONTACT", 50)
        .text("P_PHONE", 25)
        .text("GOV_NAME", 50)
        .text("GOV_TIN", 11)
        .text("GOV_ADDR", 50)
        .text("GOV_CITY", 50)          // also scratch for the filer's province
        .text("GOV_STATE", 50)         // also scratch for the filer's country name
        .text("GOV_POSTALCODE", 50)    // also scratch for the filer's postal code
        .text("GOV_CONTACT", 255)      // its box sets no limit
        .text("GOV_PHONE", 25)
        .text("BOX17", 1)
        .longInt("TOTAL1095C")
        .text("BOX19", 1)
        .longInt("BOX20")
        .text("BOX21_YES", 1)
        .text("BOX21_NO", 1)
        .text("BOX22_A", 1)
        .text("BOX22_B", 1)
        .text("BOX22_C", 1)
        .text("BOX22_D", 1)
        .text("TITLE", 50);
    // Part III: line 23 is all 12 months, 24 to 35 January to December.
    for (int line = 23; line <= 35; ++line) {
        const QString b = QStringLiteral("BOX%1_").arg(line);
        t.text(b + "YES", 1).text(b + "NO", 1).text(b + "B", 10).text(b + "C", 10).text(b + "D", 1).text(b + "E", 1);
    }
    // Part IV: the other members of the aggregated group.
    for (int line = 36; line <= 65; ++line) {
        const QString b = QStringLiteral("BOX%1_").arg(line);
        t.text(b + "NAME", 35).text(b + "EIN", 10);
    }
    t.text("CORRECTED", 1);            // "" the transmittal, "X" its correction
    t.index("CompanyKind", {"COMPFEDID", "CORRECTED"});
    return t;
}

db::TableLayout Form1094BLayout(const QString& name)
{
    db::TableLayout t;
    t.name = name;
    t.longInt("COMPFEDID")
        .text("FEDERALID", 11)
        .text("P_NAME", 120)           // the company screen joins the name lines
        .text("P_NAME2", 50)
        .text("P_ADDRLN1", 120)        // and the street lines
        .text("P_ADDRLN2", 50)
        .text("P_CITY", 50)
        .text("P_STATE", 50)
        .text("P_POSTALCODE", 120)     // ZIP, or country and postal code
        .text("P_CONTACT", 50)
        .text("P_PHONE", 25)
        .longInt("totCount")
        .text("TITLE", 50)
        .text("CORRECTED", 1);
    t.index("Company", {"COMPFEDID"});
    return t;
}

void Add1094CTables(Catalog& c)
{
    c.push_back({"forms/1094c", Form1094CLayout("1094C"), {}});
    c.push_back({"forms/1094c", Form1094CLayout("Temp1094C"), {}});
    c.push_back({"forms/1094c", Form1094BLayout("1094B"), {}});
    c.push_back({"forms/1094c", Form1094BLayout("Temp1094B"), {}});
}

} // namespace data
