// Layouts of the tables this folder owns in the delivered database: the show-once switches, the
// country list, the deadline texts, the company notes, the record of last year's program and the
// work tables the open-database look marks.
#include "data/DataTables.h"
#include "data/TableCatalog.h"
#include "data/CountryList.h"

namespace data {

namespace {

QString literal(const QString& s)
{
    QString q = s;
    return QLatin1Char('\'') + q.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

db::TableLayout named(const QString& name)
{
    db::TableLayout td;
    td.name = name;
    return td;
}

// The switches of LogFile, in the order the upkeep adds them; all alike.
const char* const kSwitches[] = {"Tutorials", "EfileGuide", "TestPrint", "EfileMsg",
                                 "EfilePromote", "UpdateZipCode", "Efile1094C"};

db::TableLayout LogFileLayout()
{
    db::TableLayout td = named("LogFile");
    td.text("ComputerName", 50);
    td.text("CheckAddress", 2);
    td.text("CorrectionMsg", 2, false, true, "'-1'");
    for (const char* s : kSwitches)
        AddTextFieldDefault(td, s, 2, "-1", false, true);
    return td;
}

QStringList LogFileRows()
{
    // The one row of a database in its current shape: every notice still to show, the one-time
    // address update counted as done (a fresh database holds no old addresses).
    QString cols = "ComputerName, CheckAddress, CorrectionMsg";
    QString vals = "'SINGLE', '0', '-1'";
    for (const char* s : kSwitches) {
        cols += QStringLiteral(", ") + s;
        vals += QStringLiteral(", '-1'");
    }
    return {QStringLiteral("INSERT INTO LogFile (%1) VALUES (%2);").arg(cols, vals)};
}

db::TableLayout SSACountryLayout()
{
    db::TableLayout td = named("SSA_Country");
    td.text("CountryName", 50);
    td.text("CountryCode", 2);
    td.text("IDNumber", 3);
    return td;
}

QStringList SSACountryRows()
{
    QStringList rows;
    for (const CountryRow& c : CountryList()) {
        QString name = QString::fromLatin1(c.name);
        // Stored text keeps an apostrophe as a double quote: COTE D"IVOIRE.
        if (qstrcmp(c.idNumber, "053") == 0)
            name = QStringLiteral("COTE D\"IVOIRE");
        rows << QStringLiteral("INSERT INTO SSA_Country (CountryName, CountryCode, IDNumber) VALUES (%1, %2, %3);")
                    .arg(literal(name), literal(QString::fromLatin1(c.code)), literal(QString::fromLatin1(c.idNumber)));
    }
    return rows;
}

db::TableLayout ACADeadlinesLayout()
{
    db::TableLayout td = named("ACA_Deadlines");
    td.text("FormType", 50);
    td.text("Due_Date", 50);
    return td;
}

QStringList ACADeadlinesRows()
{
    // The texts as first delivered; the start-up upkeep brings them to the current due dates.
    const char* const rows[][2] = {
        {"1095-B", "February 1"},
        {"1095-C", "February 1"},
        {"1095-B and 1094-B Transmittal", "February 29  (Paper filing)"},
        {"1095-C and 1094-C Transmittal", "February 29  (Paper filing)"},
        {"1095-B and 1094-B Transmittal", "March 31  (Electronic filing)"},
        {"1095-C and 1094-C Transmittal", "March 31  (Electronic filing)"},
    };
    QStringList out;
    for (const auto& r : rows)
        out << QStringLiteral("INSERT INTO ACA_Deadlines (FormType, Due_Date) VALUES (%1, %2);")
                   .arg(literal(QString::fromLatin1(r[0])), literal(QString::fromLatin1(r[1])));
    return out;
}

db::TableLayout CompanyNotesLayout()
{
    db::TableLayout td = named("CompanyNotes");
    td.longInt("CompanyID");
    td.memo("Notes");
    td.index("CompanyID", {"CompanyID"});
    return td;
}

db::TableLayout PriorVersionLocationLayout()
{
    db::TableLayout td = named("PriorVersionLocation");
    td.text("SoftwareName", 50);
    td.text("DirectoryName", 255);
    td.text("Status", 50);
    return td;
}

// Work tables that only the open-database look touches (it marks them as system tables); they
// must exist for it to run to its end.
db::TableLayout PasteErrorsLayout()
{
    db::TableLayout td = named("Paste Errors");
    td.memo("Field0");
    return td;
}

db::TableLayout StateIDCopy(const char* name)
{
    db::TableLayout td = StateIDLayout();
    td.name = QString::fromLatin1(name);
    return td;
}

db::TableLayout PayerTypeLayout(const char* name)
{
    db::TableLayout td = named(name);
    td.longInt("PayerTypeID");
    td.text("PayerType", 50);
    return td;
}

db::TableLayout PayerLayout(const char* name)
{
    db::TableLayout td = named(name);
    td.longInt("CompanyID");
    td.text("CompName", 50);
    td.text("EIN", 10);
    return td;
}

db::TableLayout PayeeLayout(const char* name)
{
    db::TableLayout td = named(name);
    td.longInt("CompanyID");
    td.longInt("PersID");
    td.text("LName", 50);
    td.text("FName", 50);
    td.text("SSN", 11);
    return td;
}

} // namespace

void AddShellTables(Catalog& c)
{
    const QString owner = QStringLiteral("shell");
    c.push_back({owner, LogFileLayout(), LogFileRows()});
    c.push_back({owner, SSACountryLayout(), SSACountryRows()});
    c.push_back({owner, ACADeadlinesLayout(), ACADeadlinesRows()});
    c.push_back({owner, CompanyNotesLayout(), {}});
    c.push_back({owner, PriorVersionLocationLayout(), {}});
    c.push_back({owner, PasteErrorsLayout(), {}});
    c.push_back({owner, StateIDCopy("TempStateID"), {}});
    c.push_back({owner, StateIDCopy("OtherStateID"), {}});
    c.push_back({owner, PayerTypeLayout("PayerType"), {}});
    c.push_back({owner, PayerTypeLayout("TempPayerType"), {}});
    c.push_back({owner, PayerLayout("OtherPayer"), {}});
    c.push_back({owner, PayerLayout("ExportPayer"), {}});
    c.push_back({owner, PayeeLayout("OtherPayee"), {}});
    c.push_back({owner, PayeeLayout("ExportPayee"), {}});
}

} // namespace data
