// The reports screen as its user meets it: which boxes and View / Print each choice enables, the
// company and employee keys it records, the reports each kind previews, the no-data message, and
// failures that are shown while the stored rows stay as they were.
#include "ReportsFixture.h"
#include "printing/frmPrintCriteria.h"
#include "app/Screens.h"
#include "support/Screenshots.h"
#include <QFile>
#include "data/Services.h"
#include "platform/report/ReportJob.h"
#include "support/PdfText.h"

using namespace reports;
using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;

namespace {

class ReportsScreen : public ReportsTest {
protected:
    frmPrintCriteria* Open()
    {
        frmPrintCriteria* f = frmPrintCriteriaForm();
        testing_support::ShowForm(f);
        return f;
    }
    // Enabled states of the company, employee, form and sort boxes and of View / Print.
    static QString States(frmPrintCriteria* f)
    {
        QString s;
        for (ui::Control* c : std::initializer_list<ui::Control*>{f->cboPayer, f->cboRecipient, f->cboTaxForms, f->cboSort, f->cmdPreview})
            s += c->Enabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }
    static int EntryOf(ui::ComboBox* combo, const QString& start)
    {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->List(i).startsWith(start))
                return i;
        ADD_FAILURE() << "no entry beginning with " << start.toStdString();
        return -1;
    }
};

TEST_F(ReportsScreen, OpensWithItsListsAndOnlyTheReportBoxEnabled)
{
    AddStandardRows();
    frmPrintCriteria* f = Open();
    EXPECT_EQ(f->Caption(), QStringLiteral("Companies & Employees Reports"));
    EXPECT_EQ(f->cboReports->ListCount(), 3);
    EXPECT_EQ(f->cboReports->List(2), kSummaryReport);
    ASSERT_EQ(f->cboPayer->ListCount(), 3);
    EXPECT_EQ(f->cboPayer->List(0), QStringLiteral("All Companies"));
    // Companies by name, each entry's text shown with its apostrophes.
    EXPECT_TRUE(f->cboPayer->List(1).startsWith(QStringLiteral("123-45-6789  Acme Farms")));
    EXPECT_TRUE(f->cboPayer->List(2).startsWith(QStringLiteral("20-1234567   O'Brien Tools")));
    EXPECT_EQ(f->cboPayer->Text(), QStringLiteral("Select Company"));
    EXPECT_EQ(f->cboReports->Text(), QStringLiteral("Select Report"));
    EXPECT_EQ(f->cboSort->Text(), kNoSortChosen);
    EXPECT_EQ(States(f), QStringLiteral("00000"));
    EXPECT_TRUE(f->cboReports->Enabled());
    testing_support::SaveScreenshot(f, QStringLiteral("reports_screen"));
}

TEST_F(ReportsScreen, EachChoiceEnablesTheBoxesItsReportNeeds)
{
    AddStandardRows();
    AddCompany(3, QStringLiteral("30-7654321"), QString(), QStringLiteral("Zeta Empty"));
    struct Step {
        const char* what;      // "report:<kind>", "company:<start>", "employee:<start>", "form:<name>"
        const char* states;    // company, employee, form, sort, View / Print
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"master", {{"report:Master Database Report", "00011"}}},
        {"company report", {{"report:Company/Employee Report", "10000"}, {"company:20-1234567", "10011"}}},
        {"company report, all", {{"report:Company/Employee Report", "10000"}, {"company:All Companies", "10011"}}},
        {"summary, one employee",
         {{"report:Summary Report", "10000"}, {"company:20-1234567", "11000"}, {"employee:234-56-7890", "11101"},
          {"form:1095-C", "11101"}}},
        {"summary, all employees", {{"report:Summary Report", "10000"}, {"company:20-1234567", "11000"}, {"employee:All Employees", "11111"}}},
        {"summary, all companies", {{"report:Summary Report", "10000"}, {"company:All Companies", "10100"}, {"form:1095-B", "10111"}}},
        {"summary, no employees", {{"report:Summary Report", "10000"}, {"company:30-7654321", "11000"}, {"employee:NONE", "11000"}}},
        {"kind chosen again", {{"report:Master Database Report", "00011"}, {"report:Summary Report", "10000"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmPrintCriteria* f = Open();
        for (const Step& s : c.steps) {
            const QString what = QString::fromLatin1(s.what);
            const QString kind = what.section(QLatin1Char(':'), 0, 0), value = what.section(QLatin1Char(':'), 1);
            SCOPED_TRACE(s.what);
            if (kind == QLatin1String("report"))
                Pick(f->cboReports, value);
            else if (kind == QLatin1String("company"))
                Pick(f->cboPayer, EntryOf(f->cboPayer, value));
            else if (kind == QLatin1String("employee"))
                Pick(f->cboRecipient, EntryOf(f->cboRecipient, value));
            else
                Pick(f->cboTaxForms, value);
            EXPECT_EQ(States(f), QString::fromLatin1(s.states));
        }
        f->Unload();
        testing_support::Settle();
    }
}

TEST_F(ReportsScreen, TheChoiceRecordsTheKeysFromTheEntriesNotFromTheirText)
{
    AddStandardRows();
    frmPrintCriteria* f = Open();
    Pick(f->cboReports, kSummaryReport);
    const int company = EntryOf(f->cboPayer, QStringLiteral("20-1234567"));
    Pick(f->cboPayer, company);
    EXPECT_EQ(f->txtPayerID->Text(), QStringLiteral("1"));
    EXPECT_EQ(gSelectedCompany, f->cboPayer->List(company).chopped(5));
    EXPECT_EQ(f->txtPayer->Text(), gSelectedCompany);
    ASSERT_EQ(f->cboRecipient->ListCount(), 3);
    EXPECT_EQ(f->cboRecipient->List(0), QStringLiteral("All Employees"));
    // The stored double quote shows as the apostrophe it stands for, as in every other list.
    EXPECT_TRUE(f->cboRecipient->List(1).startsWith(QStringLiteral("234-56-7890 :  D'Arcy, Ann"))) << f->cboRecipient->List(1).toStdString();
    Pick(f->cboRecipient, 2);
    EXPECT_EQ(f->txtPersID->Text(), QStringLiteral("11"));

    Pick(f->cboPayer, 0);
    EXPECT_EQ(f->txtPayerID->Text(), QStringLiteral("0"));
    EXPECT_TRUE(gSelectedCompany.isEmpty());
    EXPECT_EQ(f->cboRecipient->Text(), QStringLiteral("All Employees"));
}

TEST_F(ReportsScreen, MasterDatabaseReportPreviewsBothListsAndDropsItsQueries)
{
    AddStandardRows();
    const QStringList stored = DumpStored();
    frmPrintCriteria* f = Open();
    Pick(f->cboReports, kMasterReport);
    Pick(f->cboSort, QStringLiteral("Last Name"));
    Click(f->cmdPreview);
    EXPECT_EQ(PreviewNames(), (QStringList{"Preview - payerlist.rpt", "Preview - payeelist.rpt"}));
    for (report::PreviewWindow* w : OpenReportPreviews())
        EXPECT_EQ(w->PageCount(), 1);
    EXPECT_FALSE(Db().QueryDefNames().contains(QStringLiteral("MasterPayer")));
    EXPECT_FALSE(Db().QueryDefNames().contains(QStringLiteral("MasterPayee")));
    EXPECT_EQ(DumpStored(), stored);
    const QString shots = qEnvironmentVariable("FILARION_SHOTS");
    if (!shots.isEmpty())
        testing_support::SaveWidgetPicture(OpenReportPreviews().back(), shots + QStringLiteral("/reports_preview_payeelist.png"));
}

TEST_F(ReportsScreen, CompanyEmployeeReportPreviewsTheCompanyAndNothingWithoutEmployees)
{
    AddStandardRows();
    const QStringList stored = DumpStored();
    frmPrintCriteria* f = Open();
    Pick(f->cboReports, kCompanyEmployeeReport);
    Pick(f->cboPayer, EntryOf(f->cboPayer, QStringLiteral("20-1234567")));
    Click(f->cmdPreview);
    EXPECT_EQ(PreviewNames(), QStringList{"Preview - payerinfo.rpt"});
    EXPECT_FALSE(Db().QueryDefNames().contains(QStringLiteral("Sys_Info")));
    EXPECT_EQ(DumpStored(), stored);

    // With companies but no employee at all there is nothing to preview and nothing to say.
    ClosePreviews();
    Exec(QStringLiteral("DELETE FROM PERSON"));
    Click(f->cmdPreview);
    EXPECT_TRUE(PreviewNames().isEmpty());
    EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(ReportsScreen, SummaryPreviewsTheContinuationFirstOrSaysThereIsNoData)
{
    AddStandardRows();
    const QStringList stored = DumpStored();
    frmPrintCriteria* f = Open();
    Pick(f->cboReports, kSummaryReport);
    Pick(f->cboPayer, 0);
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    Click(f->cmdPreview);
    EXPECT_EQ(PreviewNames(), (QStringList{"Preview - info95C2.rpt", "Preview - info95C.rpt"}));
    EXPECT_EQ(f->cboSort->Text(), QStringLiteral("TIN"));   // no sort chosen: by TIN
    ClosePreviews();

    // The other company has no finished form of either kind.
    Pick(f->cboPayer, EntryOf(f->cboPayer, QStringLiteral("123-45-6789")));
    Pick(f->cboRecipient, QStringLiteral("All Employees"));
    Pick(f->cboTaxForms, QStringLiteral("1095-B"));
    dialogs.ExpectMsgBox(QStringLiteral("There is no 1095-B data found."), ui::vbOK, QStringLiteral("1095-B"));
    Click(f->cmdPreview);
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbInformation);
    EXPECT_TRUE(PreviewNames().isEmpty());
    for (const char* q : {"1095B_Info", "1095B2_Info", "1095C_Info", "1095C2_Info"})
        EXPECT_FALSE(Db().QueryDefNames().contains(QLatin1String(q))) << q;
    EXPECT_EQ(DumpStored(), stored);
}

// The Summary Report lists the finished, non-void forms: each amount stays on one line of its
// column, and the forms it leaves out for being VOID are counted, for the company and in all.
TEST_F(ReportsScreen, TheSummaryKeepsEachAmountOnOneLineAndCountsTheVoidFormsItLeavesOut)
{
    AddStandardRows();
    for (int p = 20; p < 27; ++p) {
        AddPerson(p, 1, QStringLiteral("234-56-78%1").arg(p), QStringLiteral("Ann"), Null(), QStringLiteral("Lee"), QStringLiteral("NY"));
        Add1095C(1, p, QStringLiteral("234-56-78%1").arg(p), QStringLiteral("Lee"), -1, QString());
    }
    AddPerson(27, 1, QStringLiteral("234-56-7827"), QStringLiteral("Ann"), Null(), QStringLiteral("Void"), QStringLiteral("NY"));
    Add1095C(1, 27, QStringLiteral("234-56-7827"), QStringLiteral("Void"), -1, QStringLiteral("X"));
    Exec(QStringLiteral("UPDATE [1095C] SET AMT_15_ALL = '9999.99', AMT_15_JAN = '1234.56', AMT_15_FEB = '9999.99', "
                        "AMT_15_DEC = '1000.00', CODE_14_JAN = '1E', CODE_16_JAN = '2C'"));
    ReportChoice choice;
    choice.allCompanies = false;
    choice.companyId = 1;
    choice.sort = QStringLiteral("TIN");
    ASSERT_TRUE(ReplaceQuery(InfoQueryName('C'), InfoSql('C', choice)));
    report::ReportJob job(gDatabase().GetDBHandle(), AppPath() + QStringLiteral("Forms1/info95C.rpt"));
    EXPECT_TRUE(job.layout().Overflows().empty());
    int amounts = 0;
    for (const report::Page& page : job.Pages())
        for (const report::PlacedItem& item : page.items)
            if (item.text.contains(QLatin1Char('.')) && item.text.at(0).isDigit()) {
                ++amounts;
                EXPECT_LE(item.lines.size(), 1) << item.text.toStdString() << " runs over " << item.lines.size() << " lines";
            }
    EXPECT_EQ(amounts, 8 * 4);   // eight forms listed, each with four amounts
    const QString pdf = folder.file(QStringLiteral("summary.pdf"));
    job.WritePdf(pdf);
    QStringList words;
    for (const auto& w : testing_support::PdfWords(pdf))
        words << w.text;
    // The largest amount line 15 takes, and others, each whole on its line.
    for (const char* amount : {"1234.56", "9999.99", "1000.00", "9,999.99"})
        EXPECT_EQ(words.count(QLatin1String(amount)), 8) << amount;
    const QString text = words.join(QLatin1Char(' '));
    // The company's footer and the report's: eight listed, one VOID form not.
    EXPECT_TRUE(text.contains(QStringLiteral("Forms 1095-C of O'Brien Tools: 8"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Forms 1095-C listed: 8"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("VOID forms not listed: 1")), 2) << text.toStdString();
    DropQuery(InfoQueryName('C'));

    // The other company's only 1095-C is VOID: nothing to list, and the message says why.
    frmPrintCriteria* f = Open();
    Pick(f->cboReports, kSummaryReport);
    Pick(f->cboPayer, EntryOf(f->cboPayer, QStringLiteral("123-45-6789")));
    Pick(f->cboRecipient, QStringLiteral("All Employees"));
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    dialogs.ExpectMsgBox(QStringLiteral("There is no 1095-C data found.\r\n\r\nVOID forms not listed: 1"), ui::vbOK, QStringLiteral("1095-C"));
    Click(f->cmdPreview);
    EXPECT_TRUE(PreviewNames().isEmpty());
}

TEST_F(ReportsScreen, ATypedTotalsReportCountsTheFinishedFormsOfEachCompany)
{
    AddStandardRows();
    frmPrintCriteria* f = Open();
    Pick(f->cboReports, kSummaryReport);
    Pick(f->cboPayer, 0);
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    f->cboReports->SetFocus();
    f->cboReports->SetSelStart(int(f->cboReports->Text().size())); // the caret put at the end of the chosen entry
    testing_support::Type(f->cboReports, QStringLiteral("\b\b\b\b\b\b\b\b\b\b\b\b\b\bTotals Report"));
    ASSERT_EQ(f->cboReports->Text(), kTotalsReport);
    Click(f->cmdPreview);
    EXPECT_EQ(PreviewNames(), QStringList{"Preview - info1094C.rpt"});
    EXPECT_FALSE(Db().QueryDefNames().contains(QStringLiteral("1095C_Info")));
}

TEST_F(ReportsScreen, FailuresAreShownAndLeaveTheStoredRowsAsTheyWere)
{
    AddStandardRows();
    const QStringList stored = DumpStored();
    frmPrintCriteria* f = Open();

    // A template missing from the program folder: the engine's failure is shown, the run ends cleanly.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("Forms1/payerinfo.rpt"))));
    Pick(f->cboReports, kCompanyEmployeeReport);
    Pick(f->cboPayer, 0);
    dialogs.ExpectMsgBox(Containing(QStringLiteral("Reports returned the following error: \r9   ")));
    Click(f->cmdPreview);
    EXPECT_FALSE(Db().QueryDefNames().contains(QStringLiteral("Sys_Info")));
    EXPECT_EQ(DumpStored(), stored);

    // A work table the Master Database report cannot fill: said so, no preview.
    Exec(QStringLiteral("DROP TABLE TempPayer"));
    Pick(f->cboReports, kMasterReport);
    dialogs.ExpectMsgBox(Containing(QStringLiteral("The report could not be prepared:")), ui::vbOK,
                         QStringLiteral("Companies & Employees Reports"));
    Click(f->cmdPreview);
    EXPECT_TRUE(PreviewNames().isEmpty());
    EXPECT_EQ(DumpStored(), stored);
}

TEST_F(ReportsScreen, TheReportsMenuEntryOpensTheScreen)
{
    InstallReportScreens();
    RunEntry(entryScreens().showPrintCriteria);
    testing_support::Settle();
    ASSERT_TRUE(ui::Forms::IsLoaded<frmPrintCriteria>());
    EXPECT_TRUE(ui::Forms::Find<frmPrintCriteria>()->Visible());
    entryScreens().showPrintCriteria = nullptr;
}

} // namespace

namespace {

// The company and employee boxes are narrower than their entries (TIN, name, id): a choice shows
// the start of the entry, not its far end.
TEST_F(ReportsScreen, TheCompanyBoxShowsTheStartOfTheChosenEntry)
{
    AddStandardRows();
    frmPrintCriteria* f = Open();
    for (const QString& report : {kSummaryReport, reports::kCompanyEmployeeReport}) {
        SCOPED_TRACE(report.toStdString());
        Pick(f->cboReports, report);
        const int company = EntryOf(f->cboPayer, QStringLiteral("20-1234567"));
        Pick(f->cboPayer, company);
        testing_support::Settle();
        EXPECT_EQ(f->cboPayer->Text(), f->cboPayer->List(company));
        EXPECT_EQ(f->cboPayer->SelStart(), 0);
        EXPECT_EQ(f->cboPayer->SelLength(), 0);
    }
    // The employee box likewise: the TIN and name, not the id at the far end.
    Pick(f->cboReports, kSummaryReport);
    Pick(f->cboPayer, EntryOf(f->cboPayer, QStringLiteral("20-1234567")));
    Pick(f->cboRecipient, 1);
    testing_support::Settle();
    EXPECT_TRUE(f->cboRecipient->Text().startsWith(QStringLiteral("234-56-7890")));
    EXPECT_EQ(f->cboRecipient->SelStart(), 0);
    testing_support::SaveScreenshot(f, QStringLiteral("reports_company_chosen"));
}

} // namespace
