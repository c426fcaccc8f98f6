// The filer's contact lines as the forms print them: telephone numbers in the one layout the
// program shows them in, whatever stripped form the stored rows hold them in, and the Title of
// the 1094-B on its signature line, on every 1094-B template.
#include "PrintScreenFixture.h"
#include "data/Services.h"
#include "platform/report/ReportJob.h"
#include "support/PdfText.h"
#include <QDir>
#include <QFileInfo>

using testing_support::Click;
using testing_support::Containing;
using testing_support::Pick;

namespace {

TEST(PrintedPhone, TenDigitsTakeTheFormsLayoutAnythingElsePrintsAsStored)
{
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {
        {"614 5550100", "(614) 555-0100"},   // as the company screen hands it to the forms
        {"6145550100", "(614) 555-0100"},
        {"(614) 555-0100", "(614) 555-0100"},
        {"614-555-0100", "(614) 555-0100"},
        {"", ""},
        {"555-0100", "555-0100"},               // too short to be read as a number of the form
        {"+44 20 7946 0958", "+44 20 7946 0958"},   // a number abroad
        {"614 5550100 x12", "614 5550100 x12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(taxprint::PrintedPhone(QLatin1String(c.stored)), QLatin1String(c.printed)) << c.stored;
}

class FilerContactPrint : public PrintScreen {
protected:
    // Employee 5 of company 1 with a finished 1095-B and 1095-C whose filer lines hold the
    // telephone number as a company save leaves it, and the stored transmittals.
    void SetUp() override
    {
        PrintScreen::SetUp();
        AddEmployee(5, 1, "Ann", "Lee", "234-56-7890");
        AddFinished("1095B", 1, 5, "1");
        AddFinished("1095C", 1, 5, "1");
        Exec("UPDATE [1095B] SET P_PHONE = '614 5550100'");
        Exec("UPDATE [1095C] SET P_PHONE = '614 5550100'");
        Exec("INSERT INTO [1094B] (COMPFEDID, FEDERALID, P_NAME, P_CONTACT, P_PHONE, TITLE) "
             "VALUES (1, '20-1234567', 'Acme', 'Dana O\"Hara', '614 5550100', 'Benefits Manager')");
        Exec("INSERT INTO [1094C] (COMPFEDID, CORRECTED, FEDERALID, P_NAME, P_CONTACT, P_PHONE, GOV_NAME, GOV_PHONE, TITLE) "
             "VALUES (1, '', '20-1234567', 'Acme', 'Dana Hara', '614 5550100', 'County Office', '2125550199', 'Owner')");
        entryScreens().confirmAuthoritativePrint = [] { return true; };
    }
};

// Each form printed through the screen shows its contact telephone numbers as "(614) 555-0100".
TEST_F(FilerContactPrint, EveryFormPrintsItsTelephoneNumbersInTheFormsLayout)
{
    const struct {
        const char* form;
        QStringList phones;
    } cases[] = {
        {"1095-B", {"(614) 555-0100"}},                    // Part III, line 18
        {"1095-C", {"(614) 555-0100"}},                    // Part I, line 10
        {"1094-B", {"(614) 555-0100"}},                    // line 4
        {"1094-C", {"(614) 555-0100", "(212) 555-0199"}},  // lines 8 and 16
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const bool transmittal = QLatin1String(c.form).startsWith(QLatin1String("1094"));
        const QString year = transmittal ? QStringLiteral("94") : QString();
        Exec("UPDATE [1095B] SET PRINTED = ?, YEAR = ?", {transmittal ? -1 : 0, year});
        Exec("UPDATE [1095C] SET PRINTED = ?, YEAR = ?", {transmittal ? -1 : 0, year});
        frmTaxPrint* f = OpenWith("Acme", QLatin1String(c.form));
        if (transmittal)
            Click(f->optA);
        else
            ChooseLaserEmployeeLandscape(f);
        ASSERT_EQ(EntryOf(f->lstPayees, 5, "1"), 0);
        Pick(f->lstPayees, 0);
        QString printed;
        hooked.pages = [&](const report::Layout& layout) { printed = PrintedText(layout); };
        if (transmittal)
            dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
        Click(f->cmdPrint);
        dialogs.VerifyAndClear();
        ASSERT_FALSE(printed.isEmpty());
        for (const QString& phone : c.phones)
            EXPECT_EQ(printed.count(phone), 1) << phone.toStdString() << " in " << printed.toStdString();
        EXPECT_FALSE(printed.contains("5550100")) << printed.toStdString();
        f->Unload();
    }
    // The stored rows keep what they held.
    EXPECT_EQ(Text("SELECT P_PHONE FROM [1095B]"), "614 5550100");
    EXPECT_EQ(Text("SELECT GOV_PHONE FROM [1094C]"), "2125550199");
}

// The printed 1094-B carries what its screen saved: the Title on the signature line, the contact
// and the telephone, with its apostrophes.
TEST_F(FilerContactPrint, ThePrinted1094BCarriesItsSavedTitleContactAndTelephone)
{
    Exec("UPDATE [1095B] SET PRINTED = -1, YEAR = '94'");
    Exec("UPDATE [1094B] SET TITLE = 'Owner\"s Agent'");
    frmTaxPrint* f = OpenWith("Acme", "1094-B");
    Click(f->optA);
    Pick(f->lstPayees, 0);
    QString printed;
    hooked.pages = [&](const report::Layout& layout) { printed = PrintedText(layout); };
    dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
    Click(f->cmdPrint);
    EXPECT_TRUE(printed.contains("Owner's Agent")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Dana O'Hara")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Pat Lee")) << printed.toStdString();   // the company's own contact
    EXPECT_EQ(Text("SELECT TITLE FROM [1094B]"), "Owner\"s Agent");
    // A 1094-B that holds no contact or telephone prints the company's.
    Exec("UPDATE [1094B] SET P_CONTACT = '', P_PHONE = NULL");
    Exec("UPDATE [1095B] SET YEAR = '94'");
    f->cboPayer_Click();
    Click(f->optA);
    Pick(f->lstPayees, 0);
    dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
    Click(f->cmdPrint);
    EXPECT_TRUE(printed.contains("Pat Lee")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("(518) 555-0100")) << printed.toStdString();
}

// The printed 1094-C carries the contact and telephone its screen saved, with its apostrophes,
// not the company's.
TEST_F(FilerContactPrint, ThePrinted1094CCarriesItsSavedContactAndTelephone)
{
    Exec("UPDATE [1095C] SET PRINTED = -1, YEAR = '94'");
    Exec("UPDATE [1094C] SET P_CONTACT = 'Ria O\"Neil', P_PHONE = '(212) 555-0123'");
    frmTaxPrint* f = OpenWith("Acme", "1094-C");
    Click(f->optA);
    Pick(f->lstPayees, 0);
    QString printed;
    hooked.pages = [&](const report::Layout& layout) { printed = PrintedText(layout); };
    dialogs.ExpectMsgBox(Containing("form for 1 "), ui::vbYes, "Print Tax Form");
    Click(f->cmdPrint);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(printed.contains("Ria O'Neil")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("(212) 555-0123")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Pat Lee")) << printed.toStdString();   // the company's own contact
    EXPECT_EQ(Text("SELECT P_CONTACT FROM [1094C]"), "Ria O\"Neil");
}

// Every 1094-B template prints the Title inside the box of the form's Title line, between the
// perjury statement and the rule, right of the caption: the pre-printed templates of both
// folders and the form drawn whole as on blank paper. The longest Title the screen takes fits.
TEST_F(FilerContactPrint, EveryTemplateOfThe1094BPrintsTheTitleInsideItsBox)
{
    // The Title line of the form, on the sheet (twips): the form starts 1/2 inch from the left
    // and 1/4 inch from the top; its Title rule runs from 6700 to 9000 at 4740.
    const QRect titleBox(720 + 6700, 360 + 4380, 2300, 360);
    const QString longest = QStringLiteral("Senior Vice President, Human Resources");   // 38 characters
    ASSERT_EQ(longest.size(), 38);
    const QStringList templates = {AppPath() + "Forms1/rpt94b_pre.rpt", AppPath() + "Forms2/rpt94b_pre.rpt",
                                   AppPath() + "Reports/base_1094b.json"};
    for (const QString& title : {QStringLiteral("Benefits Manager"), longest}) {
        Exec("UPDATE [1094B] SET TITLE = ?", {title});
        ASSERT_TRUE(taxprint::ClearPrintTables());
        ASSERT_TRUE(taxprint::CopyPrint1095B(taxprint::FormKey{"5", "1", "1"}, false));
        ASSERT_TRUE(taxprint::BuildTempPrint1094B("1"));
        for (const QString& path : templates) {
            SCOPED_TRACE((QFileInfo(path).dir().dirName() + "/" + QFileInfo(path).fileName() + " " + title).toStdString());
            report::ReportJob job(&Db(), path);
            EXPECT_TRUE(job.layout().Overflows().empty());
            const QString pdf = folder.file(QStringLiteral("title.pdf"));
            job.WritePdf(pdf);
            const auto words = testing_support::PdfWords(pdf);
            const testing_support::BoxText in = testing_support::WordsOfBox(words, 0, titleBox);
            EXPECT_EQ(in.text, QString(title).remove(QLatin1Char(' ')));
            EXPECT_EQ(in.outside, QString());
            if (const QString shots = qEnvironmentVariable("FILARION_SHOTS"); !shots.isEmpty() && title == longest)
                job.PageImage(0, 150).save(QDir(shots).filePath(QStringLiteral("title_1094b_%1.png").arg(QFileInfo(path).dir().dirName())));
        }
    }
}

} // namespace
