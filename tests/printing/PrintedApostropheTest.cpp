// Every printed form shows an apostrophe where the database keeps its double quote: the names,
// streets and cities of the recipient, the covered individuals, the employer, the issuer and the
// government entity, on the form page and its continuation, on the 1095-C, 1095-B, 1094-C and
// 1094-B. Printing changes nothing stored but the print mark.
#include "PrintScreenFixture.h"
#include "support/RowSnapshot.h"
#include "support/ValueCases.h"
#include "data/Services.h"
#include "platform/report/ReportJob.h"
#include "printing/modReportQueries.h"
#include <QHash>

using testing_support::ChangedColumns;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;
using testing_support::SnapshotRows;

namespace {

class PrintedApostrophes : public PrintScreen {
protected:
    // Employee 5 of company 1 with a finished 1095-C and 1095-B and the stored transmittals, texts
    // of the value table's stored texts (support/ValueCases.h) in the columns that print them.
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddFinished("1095B", 1, 5, "1");
        AddFinished("1095C", 1, 5, "1");
        const QString set = "R_FNAME = 'D\"Arcy', R_LNAME = 'O\"Brien', R_ADDR = '12 O\"Connell St', R_CITY = 'St. John\"s', "
                            "R_STATE = 'NY', R_POSTALCODE = '12180', P_NAME = 'Kelly\"s Diner', P_ADDRLN1 = 'Calle 5 #12-34', "
                            "P_CITY = 'Coeur d\"Alene', P_STATE = 'NY', P_POSTALCODE = '12207'";
        Exec("UPDATE [1095C] SET " + set + ", PART3_COVERAGE = 'X', PART3_17A = 'Kid O\"Brien', PART3_17B = '345-67-8901'");
        Exec("UPDATE [1095C2] SET PART3_23A = 'Ann-Marie O\"Hara', PART3_23B = '456-78-9012'");
        Exec("UPDATE [1095B] SET " + set + ", POLICY_ORIGIN = 'B', EMPLOYER_EIN = '30-7654321', EMPLOYERNAME = 'Pat\"s Farm', EMPLOYER_ADDRESS = '12 1/2 Main St', "
             "EMPLOYER_CITY = 'St. John\"s', PART4_23A = 'Ann O\"Brien', PART4_23B = '234-56-7890'");
        Exec("UPDATE [1095B2] SET PART4_29A = 'Kid O\"Brien', PART4_29B = '345-67-8901'");
        Exec("INSERT INTO [1094B] (COMPFEDID, FEDERALID, P_NAME, P_CONTACT, P_PHONE, TITLE) VALUES "
             "(1, '20-1234567', 'Acme\"s Bakery', 'Dana O\"Hara', '(614) 555-0100', 'Owner\"s Agent')");
        Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, P_ADDRLN1, P_CITY, P_CONTACT, P_PHONE, GOV_NAME, "
             "GOV_ADDR, GOV_CITY, GOV_CONTACT, TITLE) VALUES (1, '', '20-1234567', 'Kelly\"s Diner', '12 O\"Connell St', "
             "'St. John\"s', 'Dana O\"Hara', '(614) 555-0100', 'County of D\"Arcy', 'P.O. Box 123', 'Coeur d\"Alene', "
             "'Pat O\"Neil', 'Owner\"s Agent')");
        entryScreens().confirmAuthoritativePrint = [] { return true; };
    }
    // Every stored row a print reads, every column.
    static testing_support::RowSnapshot StoredRows()
    {
        testing_support::RowSnapshot rows;
        for (const char* table : {"1095C", "1095C2", "1095B", "1095B2", "1094C", "1094B", "COMPANY", "PERSON"})
            for (auto& row : SnapshotRows(Db(), QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(QLatin1String(table))))
                rows.push_back(std::move(row));
        return rows;
    }
};

TEST_F(PrintedApostrophes, EveryFormPrintsTheApostropheAndLeavesTheStoredTextAlone)
{
    const struct {
        const char* form;
        bool continuation;
        QStringList shown;   // words (or runs of words) the printed pages show
    } cases[] = {
        {"1095-C", false, {"D'Arcy", "O'Brien", "O'Connell", "John's", "Kelly's", "#12-34", "d'Alene", "Kid O'Brien"}},
        {"1095-C", true, {"Ann-Marie O'Hara"}},
        {"1095-B", false, {"D'Arcy", "O'Brien", "O'Connell", "John's", "Kelly's", "Pat's", "1/2", "Ann O'Brien"}},
        {"1095-B", true, {"Kid O'Brien"}},
        {"1094-B", false, {"Acme's", "Dana O'Hara", "Owner's"}},   // the filer as the company stores it
        {"1094-C", false, {"Kelly's", "O'Connell", "John's", "D'Arcy", "P.O.", "d'Alene", "O'Neil", "Owner's"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + (c.continuation ? " continuation" : ""));
        const bool transmittal = QLatin1String(c.form).startsWith(QLatin1String("1094"));
        Exec("UPDATE [1095B] SET PRINTED = ?, YEAR = ?", {transmittal ? -1 : 0, transmittal ? "94" : ""});
        Exec("UPDATE [1095C] SET PRINTED = ?, YEAR = ?", {transmittal ? -1 : 0, transmittal ? "94" : ""});
        const auto before = StoredRows();
        frmTaxPrint* f = OpenWith("Acme", QLatin1String(c.form));
        if (transmittal) {
            Click(f->optA);
        } else {
            ChooseLaserEmployeeLandscape(f);
            f->chkContinuation->SetValue(c.continuation ? 1 : 0);
        }
        ASSERT_EQ(EntryOf(f->lstPayees, 5, "1"), 0);
        Pick(f->lstPayees, 0);
        QString printed;
        hooked.pages = [&](const report::Layout& layout) { printed += PrintedText(layout) + QLatin1Char(' '); };
        if (transmittal)
            dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
        Click(f->cmdPrint);
        dialogs.VerifyAndClear();
        ASSERT_FALSE(printed.trimmed().isEmpty());
        for (const QString& words : c.shown)
            EXPECT_TRUE(printed.contains(words)) << words.toStdString() << " in " << printed.toStdString();
        EXPECT_FALSE(printed.contains(QLatin1Char('"'))) << printed.toStdString();
        // Nothing stored changed but the print marks.
        EXPECT_EQ(ChangedColumns(before, StoredRows(), {"PRINTED", "YEAR"}), "");
        f->Unload();
    }
}

// The "printed" column of the value table's stored texts: each street, city and name stored in
// the 1095-C's columns of its kind prints as the screens show it.
TEST_F(PrintedApostrophes, EveryStoredTextPrintsAsTheScreensShowIt)
{
    using value_cases::StoredTextFor;
    for (int round = 0; round < value_cases::StoredTextRounds(); ++round) {
        SCOPED_TRACE(round);
        const auto street = StoredTextFor(ValueKind::Street, round), city = StoredTextFor(ValueKind::City, round);
        const auto name = StoredTextFor(ValueKind::Name, round), covered = StoredTextFor(ValueKind::Name, round + 1);
        Exec("UPDATE [1095C] SET R_ADDR = ?, R_CITY = ?, R_LNAME = ?, P_ADDRLN1 = ?, PART3_17A = ?, PRINTED = 0, YEAR = ''",
             {street.stored, city.stored, name.stored, street.stored, covered.stored});
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        Pick(f->lstPayees, 0);
        QString printed;
        hooked.pages = [&](const report::Layout& layout) { printed += PrintedText(layout); };
        Click(f->cmdPrint);
        for (const QString& shown : {street.shown, city.shown, name.shown, covered.shown})
            EXPECT_TRUE(printed.contains(shown)) << shown.toStdString() << " in " << printed.toStdString();
        EXPECT_FALSE(printed.contains(QLatin1Char('"'))) << printed.toStdString();
        EXPECT_EQ(Text("SELECT R_ADDR FROM [1095C]"), street.stored);
        f->Unload();
    }
}


// Every name column of the four forms and of the reports, each its own row: stored with the
// database's double quote, printed with the apostrophe. The columns a print turns are read from
// the work tables' definitions, so a row here fails for a column a hand-made list would leave out
// (the 1094-C's Part IV member names among them). A suffix is letters and digits alone: one with
// an apostrophe is refused by its rule, never printed.
TEST_F(PrintedApostrophes, EveryNameColumnPrintsItsApostrophe)
{
    struct Row {
        QString run;        // the print that shows it
        QString table;      // where it is stored
        QString column;
        QString stored;
    };
    std::vector<Row> rows;
    const auto add = [&](const QString& run, const QString& table, const QString& column, const QString& stored) {
        rows.push_back({run, table, column, stored});
    };
    for (const char* t : {"1095C", "1095B"}) {
        const QString table = QLatin1String(t), run = table == "1095C" ? "1095-C" : "1095-B";
        add(run, table, "R_FNAME", "Ma\"ry");
        add(run, table, "R_LNAME", "O\"Neil");
        add(run, table, "P_NAME", "Kelly\"s Diner");
    }
    add("1095-B", "1095B", "P_NAME2", "d/b/a Dan\"s");
    add("1095-B", "1095B", "EMPLOYERNAME", "Pat\"s Farm");
    for (int line = 17; line <= 22; ++line)
        add("1095-C", "1095C", QStringLiteral("PART3_%1A").arg(line), QStringLiteral("Kid O\"Brien%1").arg(line));
    for (int line = 23; line <= 34; ++line)
        add("1095-C p3", "1095C2", QStringLiteral("PART3_%1A").arg(line), QStringLiteral("Kid O\"Hara%1").arg(line));
    for (int line = 23; line <= 28; ++line)
        add("1095-B", "1095B", QStringLiteral("PART4_%1A").arg(line), QStringLiteral("Kid O\"Brien%1").arg(line));
    for (int line = 29; line <= 40; ++line)
        add("1095-B p3", "1095B2", QStringLiteral("PART4_%1A").arg(line), QStringLiteral("Kid O\"Hara%1").arg(line));
    // The continuation page's heading names the employee from page 1.
    add("1095-C p3", "1095C", "R_LNAME", "O\"Neil");
    add("1095-B p3", "1095B", "R_LNAME", "O\"Neil");
    add("1094-B", "COMPANY", "NAME", "Acme\"s Bakery");
    add("1094-B", "COMPANY", "NAME2", "d/b/a Jo\"s");
    add("1094-B", "1094B", "P_CONTACT", "Dana O\"Hara");
    add("1094-B", "1094B", "TITLE", "Owner\"s Agent");
    for (const char* c : {"P_NAME", "P_NAME2", "P_CONTACT", "GOV_NAME", "GOV_CONTACT", "TITLE"})
        add("1094-C", "1094C", QLatin1String(c), QStringLiteral("Q\"%1").arg(QLatin1String(c)).remove('_'));
    for (int line = 36; line <= 65; ++line)
        add("1094-C Part IV", "1094C", QStringLiteral("BOX%1_NAME").arg(line), QStringLiteral("O\"Brien Member%1").arg(line));
    // The reports.
    add("Company/Employee Report", "COMPANY", "CONTACTNAME", "Pat O\"Day");
    add("Company/Employee Report", "PERSON", "FNAME", "Ja\"ne");
    add("Company/Employee Report", "PERSON", "LNAME", "D\"Arcy");
    add("Master Database Report", "COMPANY", "NAME", "Acme\"s Bakery");
    add("Master Database Report", "PERSON", "LNAME", "D\"Arcy");
    add("Summary Report", "1095C", "R_LNAME", "O\"Neil");
    add("Summary Report continuation", "1095C2", "PART3_23A", "Kid O\"Hara23");

    Exec("UPDATE [1094C] SET BOX21_YES = 'X', BOX21_NO = ''");
    for (const Row& r : rows) {
        if (r.table == "COMPANY" || r.table == "PERSON")
            Exec(QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE %3").arg(r.table, r.column, r.table == "COMPANY" ? "COMPANYID = 1" : "PERSID = 5"),
                 {r.stored});
        else
            Exec(QStringLiteral("UPDATE [%1] SET [%2] = ?").arg(r.table, r.column), {r.stored});
    }
    // A covered individual of the 1095-B is named with an SSN or a date of birth.
    for (int line = 23; line <= 40; ++line)
        Exec(QStringLiteral("UPDATE [%1] SET PART4_%2C = '01/02/2003'").arg(line <= 28 ? "1095B" : "1095B2").arg(line));
    const auto stored = StoredRows();

    // Each run once, its pages read back.
    QHash<QString, QString> printed;
    const auto printForm = [&](const QString& run) {
        const bool transmittal = run.startsWith("1094");
        const bool continuation = run.endsWith(" p3");
        const QString form = run.left(6);
        Exec("UPDATE [1095B] SET PRINTED = ?, YEAR = ?", {transmittal ? -1 : 0, transmittal ? "94" : ""});
        Exec("UPDATE [1095C] SET PRINTED = ?, YEAR = ?", {transmittal ? -1 : 0, transmittal ? "94" : ""});
        Exec("DELETE FROM PrintedContinuation");
        frmTaxPrint* f = OpenWith("Acme", form);
        if (transmittal) {
            Click(f->optA);
            if (run.endsWith("Part IV"))
                Click(f->optPage3);
        } else {
            ChooseLaserEmployeeLandscape(f);
            f->chkContinuation->SetValue(continuation ? 1 : 0);
        }
        Pick(f->lstPayees, 0);
        hooked.pages = [&](const report::Layout& layout) { printed[run] += PrintedText(layout) + QLatin1Char(' '); };
        if (transmittal)
            dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
        Click(f->cmdPrint);
        dialogs.VerifyAndClear();
        hooked.pages = nullptr;
        f->Unload();
    };
    const auto runReport = [&](const QString& run, const QString& query, const QString& sql, const QString& templateName) {
        ASSERT_TRUE(reports::ReplaceQuery(query, sql));
        report::ReportJob job(gDatabase().GetDBHandle(), AppPath() + "Forms1/" + templateName);
        printed[run] += PrintedText(job.layout()) + QLatin1Char(' ');
    };
    for (const char* run : {"1095-C", "1095-C p3", "1095-B", "1095-B p3", "1094-B", "1094-C", "1094-C Part IV"})
        printForm(QLatin1String(run));
    reports::ReportChoice choice;
    choice.allCompanies = false;
    choice.companyId = 1;
    choice.sort = "TIN";
    runReport("Company/Employee Report", "Sys_Info", reports::SysInfoSql(choice), "payerinfo.rpt");
    ASSERT_TRUE(reports::FillTempPayer() && reports::FillRecipientTempAll());
    runReport("Master Database Report", "MasterPayer", reports::MasterPayerSql("TIN"), "payerlist.rpt");
    runReport("Master Database Report", "MasterPayee", reports::MasterPayeeSql("TIN"), "payeelist.rpt");
    runReport("Summary Report", "1095C_Info", reports::InfoSql('C', choice), "info95C.rpt");
    runReport("Summary Report continuation", "1095C2_Info", reports::ContinuationInfoSql('C', choice), "info95C2.rpt");

    for (const Row& r : rows) {
        SCOPED_TRACE((r.run + ": " + r.table + "." + r.column).toStdString());
        const QString shown = QString(r.stored).replace('"', '\'');
        EXPECT_TRUE(printed.value(r.run).contains(shown)) << shown.toStdString() << " in " << printed.value(r.run).toStdString();
    }
    for (auto it = printed.begin(); it != printed.end(); ++it)
        EXPECT_FALSE(it.value().contains('"')) << it.key().toStdString() << ": " << it.value().toStdString();
    // Printing changed nothing stored but the print marks.
    EXPECT_EQ(ChangedColumns(stored, StoredRows(), {"PRINTED", "YEAR"}), "");
}

} // namespace
