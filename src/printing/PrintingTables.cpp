// Layouts of the tables this folder owns in the delivered database: the print work tables (one
// column list with the stored tables they copy), the transmittal print tables, the alignment
// offsets and the work table of the company report.
#include "printing/PrintingTables.h"
#include "data/TableCatalog.h"
#include "forms/1094c/Form1094CTables.h"
#include "forms/1095b/Form1095BTables.h"
#include "forms/1095c/Form1095CTables.h"

namespace data {

db::TableLayout FormAlignmentLayout(const QString& name)
{
    db::TableLayout t;
    t.name = name;
    t.text("FormName", 10)            // form code
        .text("UpDown", 20)            // as the list shows it, "0.25 Line Down"
        .text("LeftRight", 20)         // "0.50 Column Left"
        .text("SecondForm", 20);
    t.index("FormName", {"FormName"});
    return t;
}

const QStringList& AlignmentFormCodes()
{
    static const QStringList codes = {
        "1096", "1098", "1098E", "1098T", "1099A", "1099B", "1099C", "1099CAP", "1099DIV", "1099G",
        "1099H", "1099INT", "1099LTC", "1099MISC", "1099MSA", "1099OID", "1099PATR", "1099Q", "1099R",
        "1099S", "3921", "3922", "5498", "5498ESA", "5498MSA", "W2", "W2C", "W2G", "W3", "W3C",
        "1095B", "1095C", "1094B", "1094C"};
    return codes;
}

namespace {

// Every form code starts without an offset; the last row marks the list as the program's own.
QStringList alignmentRows()
{
    QStringList sql;
    for (const QString& code : AlignmentFormCodes())
        sql << QStringLiteral("INSERT INTO FormAlignment (FormName, UpDown, LeftRight, SecondForm) "
                              "VALUES ('%1', '0.00 Line', '0.00 Column', '0.00 Line')").arg(code);
    sql << QStringLiteral("INSERT INTO FormAlignment (FormName, UpDown, LeftRight, SecondForm) "
                          "VALUES ('zDO NOT', 'DELETE', 'THESE', 'RECORDS')");
    return sql;
}

// The companies of the Master Database report, with the columns the report template prints.
// Widths follow the COMPANY columns that fill them.
db::TableLayout tempPayer()
{
    db::TableLayout t;
    t.name = "TempPayer";
    t.text("Comp_ID", 11)              // the EIN, or the SSN where the filer has none
        .text("E_SSN", 11)
        .text("Name", 50)
        .text("NAME2", 50)
        .text("Address1", 50)
        .text("Address2", 50)
        .text("City", 50)
        .text("State", 2)
        .text("Zip", 10)
        .text("CONTACTNAME", 50)
        .text("Telephone", 25)
        .text("EMAIL", 50)
        .text("S1ID", 50)              // province
        .text("S2ID", 15)              // postal code
        .text("S3ID", 50)              // country name
        .text("S4ID", 10)              // location code
        .text("IDType", 50);
    return t;
}

} // namespace

db::TableLayout PrintedContinuationLayout()
{
    db::TableLayout t;
    t.name = "PrintedContinuation";
    t.text("FORM", 5)                  // "1095B" or "1095C"
        .longInt("COMPFEDID")
        .longInt("PERSID")
        .text("ID_CLIENT", 10);
    t.index("FormKey", {"FORM", "COMPFEDID", "PERSID", "ID_CLIENT"});
    return t;
}

db::TableLayout PrintJobsLayout()
{
    db::TableLayout t;
    t.name = "PrintJobs";
    t.text("FORM", 5)                  // "1095B" or "1095C", or "1094B" / "1094C" for a transmittal
        .longInt("COMPFEDID")          // the form's key; a transmittal's row carries a form it covers
        .longInt("PERSID")
        .text("ID_CLIENT", 10)
        .integer("PAGE")               // 1, or 3 for the continuation page; a transmittal's template, from 1
        .boolean("IRSCOPY", "0")
        .text("QUEUE", 255)
        .longInt("JOB", "0")           // 0 until the printing system took the job
        .date("SENT");
    for (const db::FieldDef& f : PrintJobsSendColumns())
        t.field(f);
    return t;
}

std::vector<db::FieldDef> PrintJobsSendColumns()
{
    db::TableLayout t;
    t.text("TITLE", 255)               // the job's title in the queue, unique to the form and the send
        .text("SEND", 255)             // the send the jobs of one send share (a form's: its job's title)
        .text("FINGERPRINT", 40)       // the form's stored rows when its page was made
        .boolean("DONE", "0")          // this job completed; its send waits for its other jobs
        .longInt("SUBSCRIPTION", "0")  // the printing system's subscription that tells the job's end
        .longInt("EVENTS", "0")        // the sequence number of its first event to read for the job
        .text("ENDSMARK", 63);         // the mark the subscription carries (the start's and database's)
    return t.fields;
}

QStringList PrintJobsTriggers()
{
    // A record goes with the row it names, in the statement that deletes the row, on every route
    // (a screen, an import, a company's removal): a new employee or form given the freed number
    // later inherits no record. A transmittal's rows carry the key of a form it covers.
    const QString gone = QStringLiteral("CREATE TRIGGER IF NOT EXISTS [PrintJobs_%1_Gone] AFTER DELETE ON [%1] BEGIN "
                                        "DELETE FROM PrintJobs WHERE %2; END");
    QStringList sql;
    for (const char* form : {"1095B", "1095C"}) {
        const QString f = QString::fromLatin1(form);
        QString transmittal = f;
        transmittal.replace(QStringLiteral("1095"), QStringLiteral("1094"));
        sql << gone.arg(f, QStringLiteral("FORM IN ('%1', '%2') AND COMPFEDID = OLD.COMPFEDID AND PERSID = OLD.PERSID "
                                          "AND ID_CLIENT = OLD.ID_CLIENT")
                               .arg(f, transmittal));
    }
    sql << gone.arg(QStringLiteral("PERSON"), QStringLiteral("COMPFEDID = OLD.COMPANYID AND PERSID = OLD.PERSID"))
        << gone.arg(QStringLiteral("COMPANY"), QStringLiteral("COMPFEDID = OLD.COMPANYID"));
    return sql;
}

QStringList PrintedContinuationTriggers()
{
    QStringList sql;
    for (const char* form : {"1095B", "1095C"}) {
        const QString f = QString::fromLatin1(form);
        const QString mark = QStringLiteral("DELETE FROM PrintedContinuation WHERE FORM = '%1' AND COMPFEDID = %2.COMPFEDID "
                                            "AND PERSID = %2.PERSID AND ID_CLIENT = %2.ID_CLIENT; ");
        sql << QStringLiteral("CREATE TRIGGER IF NOT EXISTS [PrintedContinuation_%1_Reprint] AFTER UPDATE OF PRINTED ON [%1] "
                              "WHEN coalesce(NEW.PRINTED, 0) = 0 BEGIN %2END")
                   .arg(f, mark.arg(f, QStringLiteral("NEW")))
            << QStringLiteral("CREATE TRIGGER IF NOT EXISTS [PrintedContinuation_%1_Gone] AFTER DELETE ON [%1] BEGIN %2END")
                   .arg(f, mark.arg(f, QStringLiteral("OLD")));
    }
    return sql;
}

void AddPrintingTables(Catalog& c)
{
    // The print copies take whole rows of the stored forms by position.
    c.push_back({"printing", Form1095BLayout("Print1095B"), {}});
    c.push_back({"printing", Form1095B2Layout("Print1095B2"), {}});
    c.push_back({"printing", Form1095CLayout("Print1095C"), {}});
    c.push_back({"printing", Form1095C2Layout("Print1095C2"), {}});
    // The transmittal print rows take the stored transmittal's columns by name.
    c.push_back({"printing", Form1094BLayout("TempPrint1094B"), {}});
    c.push_back({"printing", Form1094CLayout("TempPrint1094C"), {}});
    c.push_back({"printing", FormAlignmentLayout("FormAlignment"), alignmentRows()});
    c.push_back({"printing", tempPayer(), {}});
    // Its triggers come with the print screen (taxprint::EnsureContinuationMarks), before any mark.
    c.push_back({"printing", PrintedContinuationLayout(), {}});
    c.push_back({"printing", PrintJobsLayout(), {}});
}

} // namespace data
