// Every list-report template of the program folder, rendered to PDF over a small fixture through
// the views the screens make: the texts a reader looks for come back from the PDF, and no item
// falls outside its page.
#include "ReportsFixture.h"
#include "data/Services.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportJob.h"
#include "support/Screenshots.h"
#include <QDir>
#include <QProcess>

using namespace reports;

namespace {

// The text of a PDF as pdftotext reads it, blanks collapsed.
QString PdfText(const QString& path)
{
    // Needs pdftotext on the PATH. The checks are EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value; if the tool cannot start or runs past 30 seconds,
    // the caller still gets whatever was read, perhaps nothing, and its own text checks fail as
    // well.
    QProcess p;
    // With -layout the cells of a row stay side by side in the output, so a row can be matched
    // from left to right; the final "-" sends the text to standard output instead of a file.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // simplified() also turns line ends and form feeds into single blanks, so an expected text may
    // span two columns, as "234-56-7890 Ann D'Arcy" does.
    QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    // A PDF may hold "fi" and "fl" as single ligature characters. Without this step "E-filed
    // Employees" would not be found in a file that uses them.
    return text.replace(QChar(0xFB01), QStringLiteral("fi")).replace(QChar(0xFB02), QStringLiteral("fl"));
}

// Prepares by hand what the screens prepare before a run: the standard rows, the filled work
// tables and the saved queries the templates read by name. A test can then open any list template
// directly, without showing a form.
class ReportTemplates : public ReportsTest {
protected:
    void SetUp() override
    {
        // The base class opens the database, and everything below works through it, so this call
        // has to come first.
        ReportsTest::SetUp();
        AddStandardRows();
        // Only the kind and the sort are set. The cases below expect both companies in
        // payerinfo.rpt, so the remaining defaults must not narrow the choice to one company.
        ReportChoice c;
        c.kind = kSummaryReport;
        c.sort = QStringLiteral("Last Name");
        // The work tables are filled before the queries are made. RecipientTemp feeds the employee
        // and payee list: rows added to it later in a test show up in that list too.
        ASSERT_TRUE(FillTempPayer());
        ASSERT_TRUE(FillRecipientTempAll());
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("MasterPayer"), MasterPayerSql(c.sort)));
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("MasterPayee"), MasterPayeeSql(c.sort)));
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("Sys_Info"), SysInfoSql(c)));
        // Each form letter needs two queries, one for the form itself and one for its continuation
        // sheets, because they are printed by separate templates.
        for (char f : {'B', 'C'}) {
            ASSERT_TRUE(ReplaceQuery(InfoQueryName(f), InfoSql(f, c)));
            ASSERT_TRUE(ReplaceQuery(ContinuationInfoQueryName(f), ContinuationInfoSql(f, c)));
        }
        // The import error list's query, as its screen makes it for one company and list.
        Exec(QStringLiteral("INSERT INTO TempPayeeErr (CompanyID, SSN, FirstName, MidName, LastName, Address1, City, State, Zip, "
                            "Phone, IDNUMBER, FILETYPE, NOTES) VALUES "
                            "(1, '678-90-1234', 'Eve', NULL, 'O''Toole', '5 Oak St', 'Troy', 'NY', '12180', '555-0102', 'A7', "
                            "'1095-C', 'Invalid SSN'), "
                            "(1, '678-90-1234', 'Eve', NULL, 'O''Toole', '5 Oak St', 'Troy', 'NY', '12180', '555-0102', 'A7', "
                            "'1095-C', 'Missing ZIP code')"));
        // Sorting by SSN and then NOTES puts "Invalid SSN" before "Missing ZIP code", the order
        // the cases expect. Each name part goes through coalesce because joining a NULL with ||
        // makes the whole name NULL. Eve has no middle name, so FullName holds two blanks between
        // "Eve" and "O'Toole"; PdfText collapses them.
        ASSERT_TRUE(ReplaceQuery(QStringLiteral("Error_Info"),
                                 QStringLiteral("SELECT %1 AS NAME, %2 AS NAME2, TempPayeeErr.SSN, "
                                                "trim(coalesce(FirstName, '') || ' ' || coalesce(MidName, '') || ' ' || "
                                                "coalesce(LastName, '')) AS FullName, TempPayeeErr.EMPNAME2, TempPayeeErr.ADDRESS1, "
                                                "TempPayeeErr.ADDRESS2, TempPayeeErr.CITY, TempPayeeErr.STATE, TempPayeeErr.ZIP, "
                                                "TempPayeeErr.Phone, TempPayeeErr.IDNUMBER, TempPayeeErr.FILETYPE, TempPayeeErr.NOTES "
                                                "FROM COMPANY INNER JOIN TempPayeeErr ON COMPANY.COMPANYID = TempPayeeErr.COMPANYID "
                                                "WHERE COMPANY.COMPANYID = 1 AND TempPayeeErr.FILETYPE = '1095-C' "
                                                "ORDER BY TempPayeeErr.SSN, TempPayeeErr.NOTES")
                                     .arg(Decoded(QStringLiteral("COMPANY.NAME")), Decoded(QStringLiteral("COMPANY.NAME2")))));
        // The e-filed list's rows, as its screen collects them.
        Exec(QStringLiteral("INSERT INTO TempInfo (COMPANYID, NAME, SSN, FNAME, LNAME, EE_NAME2, CONTROLID) VALUES "
                            "(1, 'Tools Inc', '345-67-8901', 'Bob', 'Smith', 'Yard crew', '1095C'), "
                            "(1, 'Tools Inc', '234-56-7890', 'Ann', 'Darcy', '', '1095C')"));
    }
};

TEST_F(ReportTemplates, EachListTemplateShowsItsRowsOnItsPages)
{
    struct Case {
        const char* name;
        int pages;
        QStringList texts;     // in this order in the PDF's text
    };
    // The counts follow from the fixture rows. Payees: three employees plus two recipients, less
    // the one sharing Ann's SSN, gives 4. Forms 1095-C: three rows, less one unfinished and one
    // void, gives 1. Continuation sheets: three rows, less the blank one, gives 2, and Bob's sheet
    // counts although his own form is unfinished. The e-filed rows are inserted Bob first but
    // expected with Ann first.
    const Case cases[] = {
        {"payerlist.rpt", 1, {"Master Database Report - Companies", "123-45-6789", "Acme Farms", "20-1234567", "O'Brien Tools",
                              "Smith's Yard", "Coeur d'Alene NY 12207", "Companies listed: 2", "Page 1 of 1"}},
        {"payeelist.rpt", 1, {"Master Database Report - Employees and Payees", "Ann D'Arcy", "Dee O'Hara", "Bob Q Smith",
                              "ON K1A 0B1 CANADA", "Young", "06600 MEXICO", "Employees and payees listed: 4"}},
        {"payerinfo.rpt", 1, {"Company/Employee Report", "Acme Farms", "TIN: 123-45-6789", "Young", "Employees of Acme Farms: 1",
                              "O'Brien Tools", "Smith's Yard", "D'Arcy, Ann", "1 King's Rd", "Smith, Bob Q", "9 Bank St",
                              "ON K1A 0B1 CANADA", "Employees of O'Brien Tools: 2", "Employees listed: 3"}},
        {"info95C.rpt", 1, {"Summary Report - Forms 1095-C", "O'Brien Tools", "EIN: 20-1234567", "Jan", "Dec", "234-56-7890",
                            "Ann D'Arcy", "1 King's Rd", "1E", "1H", "95.50", "2C", "Forms 1095-C of O'Brien Tools: 1",
                            "Forms 1095-C listed: 1"}},
        {"info95C2.rpt", 1, {"Summary Report - Forms 1095-C Continuation Sheets", "O'Brien Tools", "234-56-7890 Ann D'Arcy",
                             "Kid D'Arcy", "111-22-3333", "345-67-8901 Bob Q Smith", "Tom Smith",
                             "Form 1095-C continuation sheets listed: 2"}},
        {"info95B.rpt", 1, {"Summary Report - Forms 1095-B", "O'Brien Tools", "234-56-7890", "Ann D'Arcy", "Smith's Mill",
                            "Forms 1095-B listed: 1"}},
        {"info95B2.rpt", 1, {"Summary Report - Forms 1095-B Continuation Sheets", "Sam D'Arcy",
                             "Form 1095-B continuation sheets listed: 1"}},
        {"info1094B.rpt", 1, {"Totals Report - Forms 1095-B", "O'Brien Tools", "20-1234567", "1", "All companies: 1 Forms 1095-B"}},
        {"info1094C.rpt", 1, {"Totals Report - Forms 1095-C", "O'Brien Tools", "20-1234567", "1", "All companies: 1 Forms 1095-C"}},
        {"errorinfo.rpt", 1, {"Import Data Error List", "O'Brien Tools List: 1095-C", "678-90-1234", "Eve O'Toole", "5 Oak St",
                              "Error: Invalid SSN", "Error: Missing ZIP code", "Errors listed: 2"}},
        {"ExportError.rpt", 1, {"Export Error List", "O'Brien Tools", "Eve O'Toole", "1095-C", "Invalid SSN", "Missing ZIP code",
                                "Errors listed: 2"}},
        {"efilelist.rpt", 1, {"E-filed Employees", "Tools Inc Form 1095C", "234-56-7890", "Ann", "Darcy", "345-67-8901", "Bob",
                              "Smith", "Yard crew", "Employees listed: 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = AppPath() + QStringLiteral("Forms1/") + QLatin1String(c.name);
        // Building the job is what opens the template and looks for its query; a missing query
        // throws here, as the last test relies on.
        report::ReportJob job(&Db(), path);
        EXPECT_EQ(job.PageCount(), c.pages);
        // Page and items are compared in the layout's own units. normalized() turns round a
        // rectangle with negative width or height, so that its real corners are tested.
        const QRect page(QPoint(0, 0), job.layout().pageSize());
        for (const report::Page& p : job.Pages())
            for (const report::PlacedItem& item : p.items)
                EXPECT_TRUE(page.contains(item.rect.normalized())) << item.text.toStdString() << " in " << item.section.toStdString();
        const QString pdf = folder.file(QStringLiteral("%1.pdf").arg(QLatin1String(c.name)));
        job.WritePdf(pdf);
        const QString text = PdfText(pdf);
        // The search resumes behind each hit, which enforces the order. In info1094B.rpt the text
        // "1" therefore cannot match inside "20-1234567", and it must stand before "All companies:
        // 1 Forms 1095-B", since that text is searched for after it.
        qsizetype at = 0;
        for (const QString& t : c.texts) {
            const qsizetype found = text.indexOf(t, at);
            EXPECT_GE(found, 0) << "\"" << t.toStdString() << "\" after position " << at << " in: " << text.toStdString();
            // After a miss the position stays where it was, so the remaining texts are still
            // looked for and one missing text does not make all later ones fail.
            if (found >= 0)
                at = found + t.size();
        }
        // The fixture stores names such as O"Brien with a double quote, which a report has to show
        // as an apostrophe. A double quote left in the text means some column was printed
        // undecoded.
        EXPECT_FALSE(text.contains(QLatin1Char('"'))) << text.toStdString();
        // Pictures are written only when this variable names a folder, as list_payerlist.png and
        // so on; the result of save() is not checked, so they cannot fail the test.
        const QString shots = qEnvironmentVariable("FILARION_SHOTS");
        if (!shots.isEmpty())
            job.PageImage(0, 96).save(QDir(shots).filePath(QStringLiteral("list_%1.png").arg(QFileInfo(path).completeBaseName())));
    }
}

TEST_F(ReportTemplates, ALongListBreaksIntoNumberedPagesWithTheHeaderOnEach)
{
    // The zero padding keeps text order equal to number order: Payee07 with 900-00-0007 comes
    // before Payee10 with 900-00-0010.
    for (int i = 0; i < 60; ++i)
        Exec(QStringLiteral("INSERT INTO RecipientTemp (FirstName, LastName, SSN, PersID) VALUES ('P', ?, ?, 0)"),
             {QStringLiteral("Payee%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("900-00-%1").arg(i, 4, 10, QLatin1Char('0'))});
    report::ReportJob job(&Db(), AppPath() + QStringLiteral("Forms1/payeelist.rpt"));
    // Fatal, because the checks below look for a second page and would say nothing useful about a
    // list that fits on one.
    ASSERT_GE(job.PageCount(), 2);
    const QString pdf = folder.file(QStringLiteral("long.pdf"));
    job.WritePdf(pdf);
    const QString text = PdfText(pdf);
    // The heading must occur exactly once per page, so both a page without it and a page repeating
    // it fail.
    EXPECT_EQ(text.count(QStringLiteral("Master Database Report - Employees and Payees")), job.PageCount());
    EXPECT_TRUE(text.contains(QStringLiteral("Page 2 of %1").arg(job.PageCount())));
    // The 4 people of the standard rows plus the 60 added here.
    EXPECT_TRUE(text.contains(QStringLiteral("Employees and payees listed: 64")));
}

TEST_F(ReportTemplates, ATemplateWithoutItsQueryIsRefusedWithTheEngineNumber)
{
    // SetUp made this query, so only its absence can explain the refusal expected below.
    DropQuery(QStringLiteral("MasterPayer"));
    try {
        report::ReportJob job(&Db(), AppPath() + QStringLiteral("Forms1/payerlist.rpt"));
        // Reached only if the constructor returned normally; without this line a template that ran
        // would let the test pass.
        ADD_FAILURE() << "the template ran without its query";
    } catch (const report::ReportError& e) {
        EXPECT_EQ(e.number(), report::errNoData);
    }
}

} // namespace
