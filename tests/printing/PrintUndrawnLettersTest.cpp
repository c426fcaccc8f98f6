// A value with letters no installed font can draw would print as empty boxes, without a word: the
// form is named before it prints, with the value, the letters and where to mend it, and is left
// out of the run as a form the judge refuses is; the other forms print. Letters a font the
// program falls back on draws (CJK) print.
#include "PrintScreenFixture.h"
#include "data/Services.h"
#include "printing/ReportPreview.h"
#include "printing/modReportQueries.h"
#include "platform/report/PreviewWindow.h"

using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;

namespace {

// Letters of a script no font the tests install draws.
const QString kAdlam = QString::fromUtf8("\U0001E900\U0001E922");

class PrintUndrawnLetters : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddEmployee(6, 1, "Bob", "Lee", "234-56-7891");
        AddFinished("1095C", 1, 5, "1");
        AddFinished("1095C", 1, 6, "1");
        Exec("UPDATE [1095C] SET R_FNAME = 'Bob', R_SSN = '234-56-7891' WHERE PERSID = 6");
    }
    void PrintAll(const QString& account = QString())
    {
        frmTaxPrint* f = OpenWith("Acme", "1095-C");
        ChooseLaserEmployeeLandscape(f);
        if (!account.isEmpty())
            dialogs.ExpectMsgBox(account, ui::vbOK, QString::fromLatin1(kAppTitle));
        Click(f->cmdSelectAllTop);
        Click(f->cmdPrint);
        AwaitJobs();
        dialogs.VerifyAndClear();
        f->Unload();
    }
    static long long Recorded(long long persId) { return Count("SELECT COUNT(*) FROM PrintJobs WHERE PERSID = ?", {persId}); }
};

TEST_F(PrintUndrawnLetters, AValueNoFontDrawsIsNamedAndTheFormIsLeftOut)
{
    const QString letters = QString::fromUtf8("\U0001E900 (U+1E900), \U0001E922 (U+1E922)");
    const struct {
        const char* what;
        const char* table;
        const char* column;
        QString value;
        QString cause;
        QString label;
    } cases[] = {
        {"the employee's last name", "1095C", "R_LNAME", QStringLiteral("O\"Neil ") + kAdlam,
         QStringLiteral("The employee's last name \"O'Neil %1\" holds letters no installed font can print: %2. Please correct it "
                        "on the employee screen (Edit Employee) or install a font that has them, then print the form again.")
             .arg(kAdlam, letters),
         QStringLiteral("Form 1095-C, Bob O'Neil ") + kAdlam},
        {"a covered individual's name", "1095C", "PART3_19A", kAdlam + QStringLiteral(" Lee"),
         QStringLiteral("The name of covered individual 3 (line 19) \"%1 Lee\" holds letters no installed font can print: %2. "
                        "Please correct it on the form or install a font that has them, then print the form again.")
             .arg(kAdlam, letters),
         QStringLiteral("Form 1095-C, Bob O'Neil")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Exec("UPDATE [1095C] SET R_LNAME = 'O\"Neil'");
        Exec("UPDATE [1095C] SET PART3_19A = NULL");
        Exec(QStringLiteral("UPDATE [%1] SET %2 = ? WHERE PERSID = 6").arg(QLatin1String(c.table), QLatin1String(c.column)), {c.value});
        hooked.jobs.clear();
        hooked.titles.clear();
        PrintAll(QStringLiteral("1 of 2 forms printed; 1 did not.\r\n\r\n") + c.cause + QStringLiteral("\r\n    ") + c.label);
        ASSERT_EQ(hooked.titles.size(), 1);
        EXPECT_TRUE(hooked.titles[0].startsWith("Form 1095-C, Ann O'Neil")) << hooked.titles[0].toStdString();
        EXPECT_EQ(Printed("1095C", 5, "1"), -1);
        EXPECT_EQ(Printed("1095C", 6, "1"), 0);
        EXPECT_EQ(Recorded(6), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Print1095C"), 0);
        Exec("UPDATE [1095C] SET PRINTED = 0");
    }
}

TEST_F(PrintUndrawnLetters, LettersAFallbackFontDrawsPrint)
{
    Exec("UPDATE [1095C] SET R_LNAME = ? WHERE PERSID = 6", {QString::fromUtf8("李 Wŏng")});
    QString printed;
    hooked.pages = [&](const report::Layout& layout) { printed += PrintedText(layout); };
    PrintAll();
    EXPECT_EQ(hooked.jobs.size(), 2u);
    EXPECT_EQ(Printed("1095C", 6, "1"), -1);
    EXPECT_TRUE(printed.contains(QString::fromUtf8("李 Wŏng"))) << printed.toStdString();
}

// The preview names such a value in the words the print of that one form gives, then shows the
// form (a preview marks nothing); the print of a run names it with the form and leaves it out.
TEST_F(PrintUndrawnLetters, ThePreviewNamesTheValueInThePrintsWords)
{
    Exec("UPDATE [1095C] SET R_LNAME = ? WHERE PERSID = 6", {QStringLiteral("Lee ") + kAdlam});
    const QString cause =
        QStringLiteral("The employee's last name \"Lee %1\" holds letters no installed font can print: %2. Please correct it on the "
                       "employee screen (Edit Employee) or install a font that has them, then print the form again.")
            .arg(kAdlam, QString::fromUtf8("\U0001E900 (U+1E900), \U0001E922 (U+1E922)"));
    const QString label = QStringLiteral("Form 1095-C, Bob Lee ") + kAdlam;
    frmTaxPrint* f = OpenWith("Acme", "1095-C");
    ChooseLaserEmployeeLandscape(f);
    Pick(f->lstPayees, EntryOf(f->lstPayees, 6, "1"));
    taxprint::rptMain().SetReportFileName(QString());
    dialogs.ExpectMsgBox(cause, ui::vbOK, QString::fromLatin1(kAppTitle));
    Click(f->cmdPreview);
    dialogs.VerifyAndClear();
    EXPECT_FALSE(taxprint::rptMain().ReportFileName().isEmpty());   // shown all the same
    if (auto* preview = taxprint::rptMain().LastPreview())
        preview->close();
    EXPECT_EQ(Printed("1095C", 6, "1"), 0);
    f->Unload();
    PrintAll(QStringLiteral("1 of 2 forms printed; 1 did not.\r\n\r\n") + cause + QStringLiteral("\r\n    ") + label);
    EXPECT_EQ(Printed("1095C", 6, "1"), 0);
}

// A transmittal whose filer values hold letters no font draws is named before it prints, in the
// words of a form's print, and neither recorded nor sent; its preview names them too and shows it.
class TransmittalUndrawnLetters : public PrintScreen {
protected:
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddFinished("1095B", 1, 5, "1");
        AddFinished("1095C", 1, 5, "1");
        Exec("UPDATE [1095B] SET PRINTED = -1, YEAR = '94'");
        Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = '94'");
        Exec("INSERT INTO [1094B] (COMPFEDID, FEDERALID, P_NAME, P_CONTACT, P_PHONE, TITLE) "
             "VALUES (1, '20-1234567', 'Acme', 'Dana Hara', '614 5550100', 'Owner')");
        Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, P_CONTACT, P_PHONE, TITLE) "
             "VALUES (1, '', '20-1234567', 'Acme', 'Dana Hara', '614 5550100', 'Owner')");
        entryScreens().confirmAuthoritativePrint = [] { return true; };
    }
};

TEST_F(TransmittalUndrawnLetters, AFilerValueNoFontDrawsIsNamedAndNothingGoes)
{
    const QString letters = QString::fromUtf8("\U0001E900 (U+1E900), \U0001E922 (U+1E922)");
    const QString then = QStringLiteral(" or install a font that has them, then print the form again.");
    const struct {
        const char* form;
        const char* change;
        QString cause;
    } cases[] = {
        {"1094-C", "UPDATE [1094C] SET P_CONTACT = ?",
         QStringLiteral("The filer's contact person \"Dana %1\" holds letters no installed font can print: %2. Please correct it on "
                        "the form").arg(kAdlam, letters) + then},
        {"1094-B", "UPDATE [1094B] SET P_CONTACT = ?",
         QStringLiteral("The filer's contact person \"Dana %1\" holds letters no installed font can print: %2. Please correct it on "
                        "the form").arg(kAdlam, letters) + then},
        {"1094-B", "UPDATE COMPANY SET NAME2 = ? WHERE COMPANYID = 1",
         QStringLiteral("The filer's name \"Dana %1\" holds letters no installed font can print: %2. Please correct it on the "
                        "company screen (Edit Company)").arg(kAdlam, letters) + then},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.change);
        Exec(c.change, {QStringLiteral("Dana ") + kAdlam});
        for (const bool preview : {true, false}) {
            SCOPED_TRACE(preview ? "preview" : "print");
            frmTaxPrint* f = OpenWith("Acme", QLatin1String(c.form));
            Click(f->optA);
            Pick(f->lstPayees, EntryOf(f->lstPayees, 5, "1"));
            hooked.jobs.clear();
            taxprint::rptMain().SetReportFileName(QString());
            dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
            dialogs.ExpectMsgBox(c.cause, ui::vbOK, QString::fromLatin1(kAppTitle));
            Click(preview ? f->cmdPreview : f->cmdPrint);
            AwaitJobs();
            dialogs.VerifyAndClear();
            EXPECT_TRUE(hooked.jobs.isEmpty());
            EXPECT_EQ(Count("SELECT COUNT(*) FROM PrintJobs"), 0);
            // The covered forms keep their mark.
            EXPECT_EQ(Text("SELECT YEAR FROM [1095C]"), "94");
            EXPECT_EQ(Text("SELECT YEAR FROM [1095B]"), "94");
            // The preview shows what would print.
            EXPECT_EQ(taxprint::rptMain().ReportFileName().isEmpty(), !preview);
            if (auto* shown = taxprint::rptMain().LastPreview())
                shown->close();
            f->Unload();
        }
        Exec("UPDATE [1094C] SET P_CONTACT = 'Dana Hara'");
        Exec("UPDATE [1094B] SET P_CONTACT = 'Dana Hara'");
        Exec("UPDATE COMPANY SET NAME2 = ''");
    }
}

// A report whose rows hold such a value names it as it opens its preview, and again when the
// preview is asked to print, which then prints nothing.
TEST_F(PrintUndrawnLetters, AReportNamesTheValueAndDoesNotPrintIt)
{
    Exec("UPDATE COMPANY SET CONTACTNAME = ? WHERE COMPANYID = 2", {QStringLiteral("Dana ") + kAdlam});
    const QString message =
        QStringLiteral("The value of \"Contact\" \"Dana %1\" holds letters no installed font can print: %2. Please correct it or "
                       "install a font that has them, then print the form again.")
            .arg(kAdlam, QString::fromUtf8("\U0001E900 (U+1E900), \U0001E922 (U+1E922)"));
    const auto makeQuery = [] {
        QString error;
        ASSERT_TRUE(reports::FillTempPayer(&error) && reports::ReplaceQuery("MasterPayer", reports::MasterPayerSql("Name"), &error))
            << error.toStdString();
    };
    makeQuery();
    dialogs.ExpectMsgBox(message, ui::vbOK, QString::fromLatin1(kAppTitle));
    QString name = QStringLiteral("payerlist.rpt");
    EXPECT_EQ(reports::PreviewReport(name), 0);
    dialogs.VerifyAndClear();
    // The preview holds its rows after the report's query is gone, as the reports screen drops it.
    reports::DropQuery("MasterPayer");
    const std::vector<report::PreviewWindow*> previews = reports::OpenReportPreviews();
    ASSERT_EQ(previews.size(), 1u);
    dialogs.ExpectMsgBox(message, ui::vbOK, QString::fromLatin1(kAppTitle));
    EXPECT_FALSE(previews[0]->PrintFromPreview());
    dialogs.VerifyAndClear();
    EXPECT_TRUE(hooked.jobs.isEmpty());
    previews[0]->close();
    // Mended, it prints without a word.
    Exec("UPDATE COMPANY SET CONTACTNAME = 'Dana Hara'");
    makeQuery();
    EXPECT_TRUE(taxprint::ReportLettersNotPrinted(AppPath() + QStringLiteral("Forms1/payerlist.rpt")).isEmpty());
}

} // namespace
