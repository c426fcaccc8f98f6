// E-filing as a new user goes through it, from the main window's E-File menu to sent uploads:
// the log-in against the loopback e-file service, the guide and "E-file My Forms", then a Single
// Company run and a Multiple Companies run, each starting the program's own upload program as a
// child process that posts the workbook to the service.
#include "efile/modEfileExport.h"
#include "efile/modUploadFiles.h"
#include "ShellTest.h"
#include "app/RunState.h"
#include "efile/frmEfileGuide.h"
#include "efile/frmEfileLogIn.h"
#include "efile/frmEfileMsg.h"
#include "efile/frmTaxEfile.h"
#include "efile/modWebService.h"
#include "employees/modDataList.h"
#include "shell/Globals.h"
#include "shell/frmMain.h"
#include "support/Drivers.h"
#include "support/FakeEfileService.h"
#include "support/Screenshots.h"
#include "support/ShellRecorder.h"
#include "platform/ui/Events.h"
#include "platform/ui/Forms.h"
#include <QFile>
#include <QJsonObject>

using namespace shell_test;
using testing_support::Click;
using testing_support::Containing;
using testing_support::FakeEfileService;
using testing_support::Pick;
using testing_support::Type;

namespace {

// The fixture runs the real program against its own folder: the upload program and the ini naming
// the loopback service both go there before any window opens. The e-file globals outlive a test,
// so they are emptied on both sides of it; otherwise a token or selection left by one test could
// make the next one pass or fail for the wrong reason.
class EfileEndToEnd : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        gBackupDone = 0;
        gPartnerToken.clear();
        gPartnerAddress.clear();
        // A fatal failure here leaves SetUp at once, and GoogleTest then skips the test body but
        // still runs TearDown, so TearDown must cope with a setup that stopped halfway.
        ASSERT_TRUE(testing_support::InstallUploadProgram(folder->path()));
        service.WriteIni(folder->path());
    }
    void TearDown() override
    {
        gBackupDone = -1; // closing the window in the tear-down asks nothing
        ShellTest::TearDown();
        gBackupDone = 0;
        gPartnerToken.clear();
        gPartnerAddress.clear();
        gSelectedFormLink.clear();
        gSelectedCompany.clear();
    }

    // Two companies with finished 1095-C forms not yet e-filed, and one unfinished form; each
    // company has the not-filed EfileLog row that saving its forms leaves.
    void AddCompaniesAndForms()
    {
        // The id doubles as the last digit of the federal number: company 5 gets "20-1234565" and
        // company 6 "20-1234566". The forms below build FEDERALID by the same pattern, so the two
        // must change together.
        for (const auto& [id, name] : {std::pair{5, "Acme Tools"}, std::pair{6, "Birch Mills"}}) {
            Sql("INSERT INTO COMPANY (COMPANYID, COMP_ID, NAME, NAME2, TELEPHONE, COUNTRYCODE) "
                "VALUES (?, ?, ?, '', '(518) 555-0100', 'US')",
                {id, QStringLiteral("20-123456%1").arg(id), QString::fromLatin1(name)});
            // Filed is not given, so it takes the column's default; the check after the first run
            // reads 6=0 for the company not yet filed.
            Sql("INSERT INTO EfileLog (CompanyID, PayerName, TaxForm, FileIndicator, Agency, Pay_Year) "
                "VALUES (?, ?, '1095C', 'OO', 'IRS', '2015')",
                {id, QString::fromLatin1(name)});
        }
        struct Person {
            int company, persId, finished;
            const char *ssn, *first, *last;
        };
        // -1 is true and 0 is false in the finished column. Acme has two finished forms, so filing
        // one employee can be told from filing the whole company; Cy's unfinished form must stay
        // at N through every run.
        const Person people[] = {
            {5, 7, -1, "234-56-7890", "Ann", "Lee"},
            {5, 8, -1, "111-22-3333", "Bob", "Ray"},
            {5, 9, 0, "555-66-7777", "Cy", "Dee"},
            {6, 20, -1, "345-67-8901", "Dan", "Poe"},
            {6, 21, -1, "322-11-4444", "Eve", "Kim"},
        };
        for (const Person& p : people) {
            const QString ssn = QString::fromLatin1(p.ssn);
            // NAMELIST is the ready-made list text, for example "234-56-7890   Lee, Ann".
            Sql("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, NAMELIST, COUNTRYCODE, [1095C]) "
                "VALUES (?, ?, ?, ?, ?, '', ?, 'US', -1)",
                {p.persId, p.company, ssn, QString::fromLatin1(p.first), QString::fromLatin1(p.last),
                 ssn + QStringLiteral("   ") + QString::fromLatin1(p.last) + QStringLiteral(", ") + QString::fromLatin1(p.first)});
            // COMPFEDID takes the numeric company id, while FEDERALID takes the "20-..." number.
            // P_NAME is read from COMPANY by a subselect, so the companies must be inserted before
            // this loop; that is why p.company appears twice among the values.
            Sql("INSERT INTO [1095C] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED, EFILE, FEDERALID, P_NAME, P_PHONE, "
                "R_SSN, R_FNAME, R_LNAME, MONTH_START, CODE_14_ALL, AMT_15_ALL, PART3_COVERAGE, PART3_17A, PART3_17_JAN, R_ADDR, R_CITY, "
                "R_STATE, R_POSTALCODE, P_STATE, P_POSTALCODE) "
                "VALUES (?, ?, '1', ?, '', 'N', ?, (SELECT NAME FROM COMPANY WHERE COMPANYID = ?), '(518) 555-0100', ?, ?, ?, "
                "'01', '1E', '99.50', 'X', ?, 'X', '1 Elm St', 'Albany', 'NY', '12207', 'NY', '12207')",
                {p.company, p.persId, p.finished, QStringLiteral("20-123456%1").arg(p.company), p.company, ssn,
                 QString::fromLatin1(p.first), QString::fromLatin1(p.last),
                 QString::fromLatin1(p.first) + QLatin1Char(' ') + QString::fromLatin1(p.last)});
        }
    }

    // "PERSID=EFILE" of every 1095-C, in PERSID order.
    QString Marks()
    {
        // The ordering sits in the inner SELECT so that group_concat receives the rows already
        // sorted and the text can be compared whole. A NULL EFILE would make its piece NULL, and
        // group_concat would leave that form out instead of showing it.
        return Text("SELECT group_concat(m, ' ') FROM (SELECT PERSID || '=' || EFILE AS m FROM [1095C] ORDER BY PERSID)");
    }
    // "COMPANYID=Filed" of every 1095-C EfileLog row, in company order.
    QString Filed()
    {
        return Text("SELECT group_concat(m, ' ') FROM (SELECT CompanyID || '=' || Filed AS m FROM EfileLog "
                    "WHERE TaxForm = '1095C' ORDER BY CompanyID)");
    }
    // Finds an entry by the record id stored with it, so the tests do not depend on how the screen
    // sorts or words its lists. Returns -1 when the id is absent.
    static int IndexOf(const ui::ComboBox* combo, long long id)
    {
        for (int i = 0; i < combo->ListCount(); ++i)
            if (combo->ItemData(i) == id)
                return i;
        return -1;
    }
    static int IndexOf(const ui::ListBox* list, long long id)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            if (list->ItemData(i) == id)
                return i;
        return -1;
    }
    // Splits the upload program's log into lines, dropping the empty piece after a final newline
    // so that the size is the number of lines written. A log that cannot be opened gives an empty
    // list, which the size checks then report.
    QStringList UploadLog()
    {
        QFile f(UploadLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // The service also records the log-in, so uploads are picked out by path; the first upload is
    // Uploads()[0] although it is not the first request.
    std::vector<FakeEfileService::Request> Uploads()
    {
        std::vector<FakeEfileService::Request> out;
        for (const FakeEfileService::Request& r : service.Requests())
            if (r.path.endsWith(QLatin1String("/UploadData")))
                out.push_back(r);
        return out;
    }

    // As members, the service and the recorder exist before SetUp and are destroyed only after
    // TearDown, so both are still there while the window closes.
    FakeEfileService service;
    testing_support::ShellRecorder shell;
};

TEST_F(EfileEndToEnd, ANewUserLogsInFromTheMenuAndSendsOneCompanyThenAnother)
{
    const QString userId = FakeEfileService::SampleUserId();
    // The "%41" is a percent-encoded "A". The address opened later is expected to hold it
    // unchanged, so decoding or re-encoding the token on the way would fail the test.
    const QString token = QStringLiteral("tn=Tok_9%41");
    // The partner page of the answer, with the parts the run cuts and replaces.
    const QString partner = QStringLiteral("http://127.0.0.1/Secure/FormsInProgress.aspx?ReturnUrl=%2fSecure&fn=1");
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::AccountExists(userId, token));
    service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::UploadResult(true, partner));

    frmMain* m = frmMainForm();
    m->Show();
    ui::DoEvents();
    // The account was just created: the user id, no e-mail or partner page yet.
    Sql("DELETE FROM EfileAccount");
    Sql("INSERT INTO EfileAccount (UserID, Efile_EMAIL, PartnerWebAddress, AccountCreated) VALUES (?, '', '', '-1')", {userId});
    AddCompaniesAndForms();
    // The account row was changed directly in the database after the window had opened, so the
    // menus must be worked out again. With a user id but an empty partner page, filing is offered
    // while the progress and site entries stay disabled.
    m->RefreshEfileMenus();
    ASSERT_TRUE(m->mnuElectronicFiling->Enabled());
    EXPECT_FALSE(m->mnuEfileProgress->Enabled());
    EXPECT_FALSE(m->mnuEfileSite->Enabled());

    // E-File > E-file My Forms: the log-in, with the e-mail and password typed.
    bool loggedIn = false;
    // The handler has to be registered before the menu is chosen, because the modal log-in runs
    // inside that call. IsUnloaded is read straight after the click, so an accepted log-in must
    // have closed the dialog by then.
    dialogs.ExpectModal(QStringLiteral("frmEfileLogIn"), [&](ui::Form& form) {
        auto& f = static_cast<frmEfileLogIn&>(form);
        EXPECT_TRUE(ui::Forms::IsLoaded<frmEfileGuide>()) << "the guide is shown before the log-in";
        Type(f.txtEmail, QStringLiteral("ann@example.com"));
        Type(f.txtPassword, QStringLiteral("Secret!9x"));
        Click(f.cmdLogIn);
        loggedIn = f.IsUnloaded();
    });
    testing_support::ChooseMenu(m->mnuElectronicFiling);
    dialogs.VerifyAndClear();
    EXPECT_TRUE(loggedIn);
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].Json().value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(Text("SELECT Efile_EMAIL || '|' || UserID FROM EfileAccount"), "ann@example.com|" + userId);
    EXPECT_EQ(gPartnerToken, token);

    // The guide and the screen, handed the account's user id.
    EXPECT_TRUE(ui::Forms::IsLoaded<frmEfileGuide>());
    frmTaxEfile* f = ui::Forms::Find<frmTaxEfile>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Visible());
    EXPECT_EQ(f->Caption(), "E-file My Forms");
    EXPECT_EQ(f->txtUserID->Text(), userId);

    // Single Company: Ann of Acme Tools only.
    const auto notice1094C = [&] {
        // VerifyAndClear drops the expectations after each run, so every run registers this notice
        // anew before it picks the form.
        dialogs.ExpectMsgBox(Containing("A 1094-C will be automatically created"), ui::vbOK, QStringLiteral("Important Filing Notice"));
    };
    Click(f->optSingle);
    notice1094C();
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    Pick(f->cboPayer, IndexOf(f->cboPayer, 5));
    // Each IndexOf is evaluated just before its own pick, so it searches the list as the earlier
    // picks left it; the form, company and employee must stay in this order.
    Pick(f->lstPayees, IndexOf(f->lstPayees, 7));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();

    // Nothing waits between the click and this check: the upload must have reached the service by
    // the time the click returns.
    ASSERT_EQ(Uploads().size(), 1u);
    const QJsonObject sent = Uploads()[0].Json();
    EXPECT_EQ(sent.value(QStringLiteral("userId")).toString(), userId);
    QFile workbook(UploadWorkbookPath(QStringLiteral("1095-C")));
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    // The posted data must decode to exactly the bytes of the workbook, which therefore has to
    // remain on disk after the run.
    EXPECT_EQ(QByteArray::fromBase64(sent.value(QStringLiteral("data")).toString().toLatin1()), workbook.readAll());
    const QStringList log = UploadLog();
    // This must be fatal, since the lines below index the log directly.
    ASSERT_EQ(log.size(), 9) << log.join('\n').toStdString();
    EXPECT_TRUE(log[0].startsWith("Program = EfileUpload "));
    EXPECT_EQ(log[3], "User ID = " + userId);
    EXPECT_EQ(log[5], "Result = 1");
    EXPECT_EQ(log[6], "PartnerWebAddress = " + partner);
    EXPECT_EQ(log[7], "Answer = uploaded");
    EXPECT_EQ(shell.Opened(), QStringList{partner + "&" + token});
    EXPECT_EQ(gPartnerAddress, partner + "&" + token);
    // The stored address differs from the opened one: "FormsInProgress.aspx" has become
    // "PrintForms.aspx", "&fn=1" is gone, and the token is not saved with it.
    EXPECT_EQ(Text("SELECT PartnerWebAddress FROM EfileAccount"), "http://127.0.0.1/Secure/PrintForms.aspx?ReturnUrl=%2fSecure");
    EXPECT_TRUE(m->mnuEfileProgress->Enabled());
    EXPECT_TRUE(m->mnuEfileSite->Enabled());
    // Only the picked employee, 7, turns to Y; 8 is finished too but was not chosen. The company's
    // log row still becomes filed after this one form.
    EXPECT_EQ(Marks(), "7=Y 8=N 9=N 20=N 21=N");
    EXPECT_EQ(Filed(), "5=-1 6=0");
    EXPECT_EQ(f->lstEfiled->ListCount(), 1);
    testing_support::SaveScreenshot(f, QStringLiteral("efile_end_to_end_single"));

    // Multiple Companies: Birch Mills, every eligible form of it.
    dialogs.ExpectMsgBox(Containing("Multiple Companies option"), ui::vbOK, QStringLiteral("E-filing Multiple Companies Notice"));
    Click(f->optMultiple);
    notice1094C();
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    Pick(f->lstPayers, IndexOf(f->lstPayers, 6));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();

    ASSERT_EQ(Uploads().size(), 2u);
    // Still nine lines after a second upload: each run starts the log afresh instead of adding to
    // it.
    EXPECT_EQ(UploadLog().size(), 9);
    EXPECT_EQ(UploadLog().value(7), "Answer = uploaded");
    EXPECT_EQ(UploadLog().value(5), "Result = 1");
    EXPECT_EQ(shell.Opened().size(), 2);
    EXPECT_EQ(shell.Opened().back(), partner + "&" + token);
    // No employee was picked this time, so both of Birch Mills' finished forms are marked, while
    // Acme's remaining 8 stays at N.
    EXPECT_EQ(Marks(), "7=Y 8=N 9=N 20=Y 21=Y");
    EXPECT_EQ(Filed(), "5=-1 6=-1");
    EXPECT_GE(IndexOf(f->lstPayersEfiled, 6), 0);
    testing_support::SaveScreenshot(f, QStringLiteral("efile_end_to_end_multiple"));

    // A refused upload: the program's result line says so, the run reports it and marks nothing.
    service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::UploadResult(false, QString()));
    Click(f->optSingle);
    notice1094C();
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    Pick(f->cboPayer, IndexOf(f->cboPayer, 5));
    // Employee 8 is finished and not yet filed, so the form gets as far as the service and its N
    // afterwards shows that a refusal marks nothing.
    Pick(f->lstPayees, IndexOf(f->lstPayees, 8));
    // The service answered: its refusal is said as such, not as a connection problem.
    dialogs.ExpectMsgBox(QStringLiteral("The e-file service did not accept your data.  Your forms have not been marked as e-filed."
                                        "\r\n\r\nPlease correct your forms and e-file them again, or call Customer Service: ") +
                             QString::fromLatin1(efile::kSupportPhone) + QStringLiteral(" for assistance."),
                         ui::vbOK, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    ASSERT_EQ(Uploads().size(), 3u);
    EXPECT_EQ(UploadLog().value(5), "Result = 0");
    EXPECT_EQ(UploadLog().value(7), "Answer = refused");
    // Still two: a refused upload opens no partner page. Acme's filed mark from the first run is
    // not undone either.
    EXPECT_EQ(shell.Opened().size(), 2);
    EXPECT_EQ(Marks(), "7=Y 8=N 9=N 20=Y 21=Y");
    EXPECT_EQ(Filed(), "5=-1 6=-1");

    // The main window, activated again, keeps the account and its partner page.
    m->RefreshEfileMenus();
    EXPECT_EQ(Text("SELECT UserID FROM EfileAccount"), userId);
    EXPECT_TRUE(m->mnuEfileProgress->Enabled());
    EXPECT_TRUE(m->mnuEfileSite->Enabled());
}

} // namespace
