// The e-file run against stand-ins for the upload program written by each test into its program
// folder: a successful upload marks exactly the forms sent and opens the partner page; every
// failure says so and marks nothing.
#include "TaxEfileFixture.h"
#include "support/FakeEfileService.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest-spi.h>

using namespace efile_test;
using namespace testing_support;
using testing_support::FakeEfileService;

namespace {

const QString kFailure = QStringLiteral("An error occurs while uploading your data. \r\n") + EfileConnectionAdvice();
// The upload program may have sent the workbook, and no answer says what became of it.
const QString kUnknown = efile::OutcomeUnknownMessage(efile::SentRequest::Upload);
const QByteArray kPartner = "https://partner.example/FormsInProgress.aspx?id=9&fn=abc";

// Five lines of information, the result line and the partner line, as the upload program writes.
QByteArray Log(const QByteArray& result, const QByteArray& partner = kPartner)
{
    return "EfileUpload 2015.1 - upload of the e-file workbook to the e-file service\n"
           "Date = 12/12/2026 10:00:00\n"
           "Workbook = /tmp/E-file/1095-C.xlsx (checked, 2 rows)\n"
           "UserId = U-42\n"
           "Service = https://efile.quorvane.com/WebService/TaxFormImportService.svc\n"
           "Result = " + result + "\n"
           "PartnerWebAddress = " + partner + "\n";
}

class TaxEfileRun : public TaxEfileTest {
protected:
    void SetUp() override
    {
        TaxEfileTest::SetUp();
        frmTaxEfile::SetUploadTimeLimit(30000);
    }
    void TearDown() override
    {
        TaxEfileTest::TearDown();
        frmTaxEfile::SetUploadTimeLimit(5 * 60 * 1000);
    }
    // The stand-in: records its arguments, then runs body (which writes the log on its output).
    void StandIn(const QByteArray& body)
    {
        const QString path = folder.file(QStringLiteral("EfileUpload"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/args.txt\"\n" + body);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void StandInPrinting(const QByteArray& log, const QByteArray& after = QByteArray())
    {
        QFile l(folder.file(QStringLiteral("log.txt")));
        ASSERT_TRUE(l.open(QIODevice::WriteOnly));
        l.write(log);
        l.close();
        StandIn("cat \"$(dirname \"$0\")/log.txt\"\n" + after);
    }
    QStringList Arguments() const
    {
        QFile f(folder.file(QStringLiteral("args.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void WriteIni(const QString& url)
    {
        QFile f(folder.file(QStringLiteral("WebService.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[WebService]\nURL=%1\n").arg(url).toUtf8());
    }
    // Company 5 in Single Company mode with recipients picked.
    frmTaxEfile* SingleRunOf(const std::vector<int>& recipients)
    {
        frmTaxEfile* f = OpenFor(false);
        Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
        for (int p : recipients)
            Pick(f->lstPayees, IndexOfRecipient(f->lstPayees, p));
        return f;
    }
    static QString StoredPartner() { return Text(QStringLiteral("SELECT PartnerWebAddress FROM EfileAccount")); }
};

TEST_F(TaxEfileRun, ASingleCompanyRunMarksExactlyTheFormsSentAndOpensThePartnerPage)
{
    WriteIni(QStringLiteral("https://efile.quorvane.com/staging"));
    StandInPrinting(Log("1"));
    // An exchange log grown past 2,048,000 bytes is emptied before the run adds its entry.
    QFile big(folder.file(QStringLiteral("EfileLog.txt")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(2048001, 'x'));
    big.close();
    frmTaxEfile* f = SingleRunOf({7, 8});
    EXPECT_EQ(f->lblAvailRecipients->Caption(), QStringLiteral("2 employee(s) selected."));
    Click(f->cmdEfile);

    EXPECT_EQ(Arguments(), (QStringList{folder.file(QStringLiteral("E-file/1095-C.xlsx")), "U-42", "ACA",
                                        "https://efile.quorvane.com/staging"}));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("E-file/1095-C.xlsx"))));
    QFile log(folder.file(QStringLiteral("E-file/Upload_Log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count('\n'), 7);
    EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Filed(5), -1);
    EXPECT_EQ(Filed(123456), -1);
    EXPECT_EQ(shell.Opened(), QStringList{QString::fromLatin1(kPartner) + "&tok123"});
    EXPECT_EQ(gPartnerAddress, QString::fromLatin1(kPartner) + "&tok123");
    EXPECT_EQ(StoredPartner(), QStringLiteral("https://partner.example/PrintForms.aspx?id=9"));
    EXPECT_EQ(main.partnerMenus, 1);
    // The lists show the run's outcome.
    EXPECT_EQ(Entries(f->lstPayees), QStringList{Entry(9)});
    EXPECT_EQ(f->lstEfiled->ListCount(), 3);
    QFile exchange(folder.file(QStringLiteral("EfileLog.txt")));
    ASSERT_TRUE(exchange.open(QIODevice::ReadOnly));
    const QByteArray entry = exchange.readAll();
    EXPECT_TRUE(entry.startsWith("[UPLOAD DATA]"));
    EXPECT_LT(entry.size(), 4000);
    SaveScreenshot(f, QStringLiteral("frmTaxEfile_single"));
}

TEST_F(TaxEfileRun, AMultipleCompaniesRunSendsEveryEligibleFormOfTheCompany)
{
    StandInPrinting(Log("1"));
    frmTaxEfile* f = OpenFor(true);
    Pick(f->lstPayers, 0);
    EXPECT_EQ(f->lblAvailPayers->Caption(), QStringLiteral("1 company(ies) selected."));
    Click(f->cmdEfile);
    // Without a configured address the built-in one is used.
    EXPECT_EQ(Arguments().value(3), QStringLiteral("https://efile.quorvane.com/WebService/TaxFormImportService.svc"));
    EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Filed(5), -1);
    EXPECT_EQ(f->lstPayers->ListCount(), 0);
    EXPECT_EQ(f->lstPayersEfiled->ListCount(), 2);
}

TEST_F(TaxEfileRun, EveryFailureSaysSoAndMarksNothing)
{
    struct Case {
        const char* name;
        QByteArray script;          // empty: no program in the folder
        QByteArray log;
        std::vector<int> picked;
        QStringList messages;
        bool started;
        bool workbookBlocked = false;  // a folder stands where the workbook goes
        // Set: the real upload program runs against the loopback service, which answers this.
        std::optional<FakeEfileService::Answer> answer = std::nullopt;
    };
    const QString notStarted = QStringLiteral("The upload program could not be started: ");
    const QString notWritten = QStringLiteral("The upload workbook of Form 1095-C could not be written:");
    const QByteArray noResultLine = Log("1").left(Log("1").indexOf("Result = "));
    ASSERT_GE(noResultLine.size(), 200);
    std::vector<Case> cases = {
        {"refused", "cat \"$(dirname \"$0\")/log.txt\"\n", Log("0"), {7, 8}, {kFailure}, true},
        {"missing", "", QByteArray(), {7, 8}, {notStarted, kFailure}, false},
        {"killed", "cat \"$(dirname \"$0\")/log.txt\"\nkill -9 $$\n", Log("1"), {7, 8}, {kUnknown}, true},
        {"timed out", "cat \"$(dirname \"$0\")/log.txt\"\nexec sleep 30\n", Log("1"), {7, 8}, {kUnknown}, true},
        {"short log", "cat \"$(dirname \"$0\")/log.txt\"\n", "a\nb\nc\nd\ne\nResult = 1\nPartnerWebAddress = x\n", {7, 8}, {kFailure},
         true},
        {"empty log", "true\n", QByteArray(), {7, 8}, {kFailure}, true},
        {"long log without a result line", "cat \"$(dirname \"$0\")/log.txt\"\n", noResultLine, {7, 8}, {kFailure}, true},
        {"no transfer rows", "cat \"$(dirname \"$0\")/log.txt\"\n", Log("1"), {9}, {"No 1095-C Record Found."}, false},
        {"workbook not written", "cat \"$(dirname \"$0\")/log.txt\"\n", Log("1"), {7, 8}, {notWritten}, false, true},
    };
    // The service's answers that do not say, at UploadDataResult.Successful, that it took the upload.
    const QByteArray partner = "\"PartnerWebAddress\":\"" + kPartner + "\"";
    const std::pair<const char*, FakeEfileService::Answer> answers[] = {
        {"service: upload refused with a partner page", FakeEfileService::UploadResult(false, QString::fromLatin1(kPartner))},
        {"service: success only in a list beside the result",
         FakeEfileService::Reply(200, "{\"Details\":[{\"Successful\":true}],\"UploadDataResult\":{\"Successful\":false," + partner + "}}")},
        {"service: success only in the result's details",
         FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Details\":[{\"Record\":1,\"Successful\":true}]," + partner + "}}")},
        {"service: Successful as a text", FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":\"true\"," + partner + "}}")},
        {"service: HTTP 500", FakeEfileService::ServerError()},
        {"service: not JSON", FakeEfileService::Reply(200, "UploadDataResult:Successful:true," + partner)},
        {"service: empty object", FakeEfileService::Reply(200, "{}")},
    };
    for (const auto& [name, answer] : answers)
        cases.push_back({name, QByteArray(), QByteArray(), {7, 8}, {kFailure}, true, false, answer});
    // The service reads the whole workbook and closes the connection without answering: it got the
    // workbook once, and whether it took it is not known.
    cases.push_back({"service: reads the workbook and closes", QByteArray(), QByteArray(), {7, 8}, {kUnknown}, true, false,
                     FakeEfileService::Hangup()});
    cases.push_back({"service: reads the workbook and resets", QByteArray(), QByteArray(), {7, 8}, {kUnknown}, true, false,
                     FakeEfileService::CloseConnection()});
    FakeEfileService service;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.file(QStringLiteral("EfileUpload")));
        QFile::remove(folder.file(QStringLiteral("args.txt")));
        frmTaxEfile::SetUploadTimeLimit(QByteArray(c.name) == "timed out" ? 300 : 30000);
        QFile::remove(folder.file(QStringLiteral("WebService.ini")));
        if (c.answer) {
            ASSERT_TRUE(InstallUploadProgram(folder.path()));
            service.SetAnswer(FakeEfileService::kUpload, *c.answer);
            service.WriteIni(folder.path());
        } else if (!c.script.isEmpty()) {
            StandInPrinting(c.log, QByteArray());
            StandIn(c.script);
        }
        const size_t requests = service.Requests().size();
        const qsizetype opened = shell.Opened().size();
        const QString blocked = folder.file(QStringLiteral("E-file/1095-C.xlsx"));
        if (c.workbookBlocked) {
            ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
        }
        frmTaxEfile* f = SingleRunOf(c.picked);
        for (const QString& m : c.messages)
            dialogs.ExpectMsgBox(m == notStarted || m == notWritten ? Containing(m) : TextMatch(m));
        Click(f->cmdEfile);
        dialogs.VerifyAndClear();
        if (c.workbookBlocked)
            QDir(blocked).removeRecursively();
        EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
        EXPECT_EQ(Filed(5), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EfileLog")), 2);
        // No partner page: none opened, none stored, the menus as they were.
        EXPECT_EQ(shell.Opened().size(), opened);
        EXPECT_EQ(StoredPartner(), QString());
        EXPECT_EQ(main.partnerMenus, 0);
        if (c.answer) {
            EXPECT_EQ(service.Requests().size(), requests + 1);
        } else {
            EXPECT_EQ(QFile::exists(folder.file(QStringLiteral("args.txt"))), c.started);
        }
        f->Unload();
        Settle();
    }
}

// Line 7 of a log whose line 6 reads "Result = 1": what opens and what is stored. The result line
// alone decides the marks.
TEST_F(TaxEfileRun, ThePartnerLineDecidesThePageAndTheStoredAddress)
{
    struct Case {
        const char* name;
        QByteArray line7;
        QString opened;   // empty: no page
        QString stored;
    };
    const Case cases[] = {
        {"HTTP in capitals", "PartnerWebAddress = HTTP://partner.example/FormsInProgress.aspx?id=9&fn=1", QString(), QString()},
        {"no PartnerWebAddress name", "https://partner.example/Secure/FormsInProgress.aspx?id=9&fn=2",
         QStringLiteral("https://partner.example/Secure/FormsInProgress.aspx?id=9&fn=2&tok123"),
         QStringLiteral("https://partner.example/Secure/PrintForms.aspx?id=9")},
        {"no address", "PartnerWebAddress = ", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("UPDATE [1095C] SET EFILE = 'N' WHERE PERSID IN (7, 8)"));
        Exec(QStringLiteral("UPDATE EfileLog SET Filed = 0 WHERE CompanyID = 5"));
        Exec(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = ''"));
        QByteArray log = Log("1");
        log = log.left(log.indexOf("PartnerWebAddress = ")) + c.line7 + "\n";
        StandInPrinting(log);
        const qsizetype opened = shell.Opened().size();
        const int menus = main.partnerMenus;
        frmTaxEfile* f = SingleRunOf({7, 8});
        Click(f->cmdEfile);
        EXPECT_EQ(shell.Opened().mid(opened), c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
        EXPECT_EQ(StoredPartner(), c.stored);
        EXPECT_EQ(main.partnerMenus, menus + (c.stored.isEmpty() ? 0 : 1));
        EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
        EXPECT_EQ(Filed(5), -1);
        f->Unload();
        Settle();
    }
}

// The exchange log is emptied before a run when it has grown past 2,048,000 bytes, or when the
// selection count caption starts with a number over 200 (its first three characters).
TEST_F(TaxEfileRun, TheExchangeLogIsEmptiedWhenLargeOrWhenManyAreSelected)
{
    struct Case {
        qint64 size;
        QString count;    // empty: the caption the selection left
        bool emptied;
    };
    const Case cases[] = {
        {2048001, QString(), true},
        {2048000, QString(), false},
        {10, QStringLiteral("201 employee(s) selected."), true},
        {10, QStringLiteral("200 employee(s) selected."), false},
        {10, QStringLiteral("1000 employee(s) selected."), false},
    };
    StandInPrinting(Log("1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 bytes, \"%2\"").arg(c.size).arg(c.count).toStdString());
        Exec(QStringLiteral("UPDATE [1095C] SET EFILE = 'N' WHERE PERSID IN (7, 8)"));
        QFile old(folder.file(QStringLiteral("EfileLog.txt")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(QByteArray(c.size, 'x'));
        old.close();
        frmTaxEfile* f = SingleRunOf({7});
        if (!c.count.isEmpty())
            f->lblCount->SetCaption(c.count);
        Click(f->cmdEfile);
        QFile log(folder.file(QStringLiteral("EfileLog.txt")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_EQ(text.startsWith("[UPLOAD DATA]"), c.emptied);
        EXPECT_TRUE(text.contains("[UPLOAD DATA]"));
        f->Unload();
        Settle();
    }
}

TEST_F(TaxEfileRun, NothingChosenGivesTheModesMessages)
{
    StandInPrinting(Log("1"));
    frmTaxEfile* f = OpenFor(false);
    f->cmdEfile->SetEnabled(true);
    dialogs.ExpectMsgBox(QStringLiteral("Please select a company you want to e-file."), ui::vbOK, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
    Pick(f->lstEfiled, 0); // recipients chosen only in the e-filed list
    f->cmdEfile->SetEnabled(true);
    dialogs.ExpectMsgBox(QStringLiteral("Please select employee(s) you want to e-file."), ui::vbOK, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.ExpectMsgBox(Containing("Multiple Companies option"), ui::vbOK);
    Click(f->optMultiple);
    dialogs.ExpectMsgBox(Containing("A 1094-C"), ui::vbOK);
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    f->cmdEfile->SetEnabled(true);
    dialogs.ExpectMsgBox(QStringLiteral("Please select company(ies) you want to e-file."), ui::vbOK, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("args.txt"))));
}

// The direct upload behind the hidden Upload button: nothing the user does shows or presses it;
// pressed by code, it posts the request text with the user id and handles the service's answer.
class DirectUpload : public TaxEfileTest {
protected:
    void SetUp() override
    {
        TaxEfileTest::SetUp();
        // The configured address is the operation's whole address.
        service.WriteIni(folder.path(), service.BaseAddress() + QStringLiteral("/direct/UploadData"));
    }
    QString ExchangeLog() const
    {
        QFile f(folder.file(QStringLiteral("EfileLog.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static QString StoredPartner() { return Text(QStringLiteral("SELECT PartnerWebAddress FROM EfileAccount")); }

    FakeEfileService service;
};

TEST_F(DirectUpload, TheUploadButtonStaysOutOfTheUsersReachAndTheTestButtonDoesNothing)
{
    frmTaxEfile* f = OpenFor(false);
    Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
    EXPECT_FALSE(f->cmdUpload->Visible());
    EXPECT_NONFATAL_FAILURE(Click(f->cmdUpload), "cmdUpload is hidden");
    // The keyboard never reaches it either.
    Focus(f->cboTaxForms);
    for (int i = 0; i < 60; ++i) {
        ui::Control* from = f->ActiveControl();
        ASSERT_NE(from, nullptr);
        Tab(from);
        EXPECT_NE(f->ActiveControl(), f->cmdUpload);
    }
    // The Test button lies outside the window's visible area, and its click changes nothing.
    EXPECT_GE(f->cmdTest->Left(), f->ScaleWidth());
    const size_t boxes = dialogs.Shown().size();
    f->cmdTest->SetValue(true);
    Settle();
    EXPECT_EQ(dialogs.Shown().size(), boxes);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("EfileLog.txt"))));
    EXPECT_EQ(StoredPartner(), QString());
    EXPECT_EQ(main.partnerMenus, 0);
}

TEST_F(DirectUpload, EachAnswerGivesItsMessageStoredAddressAndPage)
{
    const QString secure = QStringLiteral("http://127.0.0.1/Secure/PrintForms.aspx");
    const QString kOld = QStringLiteral("http://old.example/Secure/PrintForms.aspx");
    struct Case {
        const char* name;
        FakeEfileService::Answer answer;
        QString message;
        int icon;
        QString stored;
        QString opened;   // empty: no page opened
    };
    std::vector<Case> cases = {
        {"taken, http page", FakeEfileService::UploadResult(true, QStringLiteral("HTTP://127.0.0.1/Secure/FormsInProgress.aspx?Id=9&fn=1")),
         QStringLiteral("Your file has been uploaded."), ui::vbInformation, secure,
         QStringLiteral("http://127.0.0.1/secure/formsinprogress.aspx?id=9&fn=1")},
        {"taken, https page", FakeEfileService::UploadResult(true, QStringLiteral("https://partner.example/Secure/FormsInProgress.aspx")),
         QStringLiteral("Your file has been uploaded."), ui::vbInformation, QStringLiteral("https://partner.example/Secure/PrintForms.aspx"),
         QString()},
        {"page without /secure/", FakeEfileService::UploadResult(true, QStringLiteral("http://127.0.0.1/Other.aspx")),
         QStringLiteral("Your file has been uploaded."), ui::vbInformation, QStringLiteral("/Secure/PrintForms.aspx"), QString()},
        // A refused upload keeps the stored address and opens nothing.
        {"refused", FakeEfileService::UploadResult(false, QStringLiteral("http://127.0.0.1/Secure/Errors.aspx")),
         QStringLiteral("There are errors in your upload file."), ui::vbCritical, kOld, QString()},
    };
    const QByteArray partner = "\"PartnerWebAddress\":\"http://127.0.0.1/Secure/F.aspx\"";
    cases.push_back({"success only in a list beside a refused result",
                     FakeEfileService::Reply(200, "{\"Details\":[{\"Successful\":true}],\"UploadDataResult\":{\"Successful\":false,"
                                                  + partner + "}}"),
                     QStringLiteral("There are errors in your upload file."), ui::vbCritical, kOld, QString()});
    // Answers that cannot be used: the one message, nothing stored, nothing opened.
    const std::pair<const char*, FakeEfileService::Answer> unusable[] = {
        {"success only in the result's details",
         FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Details\":[{\"Record\":1,\"Successful\":true}]," + partner + "}}")},
        {"Successful as a text", FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":\"true\"," + partner + "}}")},
        {"server error", FakeEfileService::ServerError()},
        {"answer not JSON", FakeEfileService::Reply(200, "Successful:true,PartnerWebAddress:http://127.0.0.1/Secure/F.aspx")},
        {"empty object", FakeEfileService::Reply(200, "{}")},
    };
    for (const auto& [name, answer] : unusable)
        cases.push_back({name, answer, efile::AnswerUnusableMessage(), ui::vbCritical, kOld, QString()});
    frmTaxEfile* f = OpenFor(false);
    f->txtUserID->SetText(QStringLiteral("U-\"42\""));
    f->txtRequest->SetText(QStringLiteral("rows \"quoted\" and \\ kept"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.file(QStringLiteral("EfileLog.txt")));
        Exec(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = 'http://old.example/Secure/PrintForms.aspx'"));
        gPartnerAddress = QStringLiteral("unchanged");
        const int menus = main.partnerMenus;
        const qsizetype opened = shell.Opened().size();
        service.SetAnswer(FakeEfileService::kUpload, c.answer);
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QStringLiteral("Upload E-file"));
        f->cmdUpload->SetValue(true);
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, c.icon);

        // The request: the request text and the user id, each exactly as held.
        ASSERT_FALSE(service.Requests().empty());
        const FakeEfileService::Request r = service.Requests().back();
        EXPECT_EQ(r.path, QStringLiteral("/direct/UploadData"));
        EXPECT_TRUE(r.contentType.startsWith("application/json"));
        EXPECT_EQ(r.Json().value(QStringLiteral("userId")).toString(), QStringLiteral("U-\"42\""));
        EXPECT_EQ(r.Json().value(QStringLiteral("data")).toString(), QStringLiteral("rows \"quoted\" and \\ kept"));
        EXPECT_EQ(f->txtUpload->Text().toUtf8(), r.body);

        const bool taken = c.icon == ui::vbInformation;
        EXPECT_EQ(StoredPartner(), c.stored);
        if (taken) {
            EXPECT_EQ(f->txtPartnerWebAddress->Text(), c.stored);
        }
        EXPECT_EQ(main.partnerMenus, menus + (taken ? 1 : 0));
        if (c.opened.isEmpty()) {
            EXPECT_EQ(shell.Opened().size(), opened);
            EXPECT_EQ(gPartnerAddress, QStringLiteral("unchanged"));
        } else {
            EXPECT_EQ(shell.Opened().mid(opened), QStringList{c.opened});
            EXPECT_EQ(gPartnerAddress, c.opened);
        }
        const QStringList log = ExchangeLog().split(QStringLiteral("\r\n"));
        ASSERT_GE(log.size(), 12);
        EXPECT_EQ(log[0], QStringLiteral("[FORM = 1095-C]"));
        EXPECT_TRUE(log[1].startsWith(QLatin1String("DATE = ")));
        EXPECT_EQ(log[3], QStringLiteral("REQUEST = ") + QString::fromUtf8(r.body));
        EXPECT_TRUE(log[5].startsWith(QLatin1String("RESPONSE = ")));
        EXPECT_EQ(log[8], QStringLiteral("PARTNER WEBSITE = ") + (taken ? c.stored : QString()));
        EXPECT_EQ(log[9], QString(80, QLatin1Char('=')));
        EXPECT_TRUE(f->lblAnalysis->Caption().isEmpty());
    }
}

// The service reads the request and closes the connection without answering: one request, the
// outcome is said to be unknown, and nothing is logged, stored or opened.
TEST_F(DirectUpload, AServiceThatClosesWithoutAnsweringGetsTheUploadOnce)
{
    Exec(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = 'http://old.example/Secure/PrintForms.aspx'"));
    frmTaxEfile* f = OpenFor(false);
    for (const auto& [name, answer] :
         {std::pair{"closed in order", FakeEfileService::Hangup()}, std::pair{"reset", FakeEfileService::CloseConnection()}}) {
        SCOPED_TRACE(name);
        service.SetAnswer(FakeEfileService::kUpload, answer);
        const size_t before = service.RequestCount();
        dialogs.ExpectMsgBox(efile::OutcomeUnknownMessage(efile::SentRequest::Upload), ui::vbOK, QStringLiteral("E-file My Forms"));
        f->cmdUpload->SetValue(true);
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_EQ(service.RequestCount(), before + 1);
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("EfileLog.txt"))));
        EXPECT_EQ(StoredPartner(), QStringLiteral("http://old.example/Secure/PrintForms.aspx"));
        EXPECT_EQ(main.partnerMenus, 0);
        EXPECT_TRUE(shell.Opened().isEmpty());
        EXPECT_TRUE(f->lblAnalysis->Caption().isEmpty());
    }
}

TEST_F(DirectUpload, WithoutAConnectionItSaysWhyAndChangesNothing)
{
    quint16 closed = 0;
    {
        FakeEfileService gone;
        closed = gone.Port();
    }
    service.WriteIni(folder.path(), QStringLiteral("http://127.0.0.1:%1/direct/UploadData").arg(closed));
    Exec(QStringLiteral("UPDATE EfileAccount SET PartnerWebAddress = 'http://old.example/Secure/PrintForms.aspx'"));
    frmTaxEfile* f = OpenFor(false);
    dialogs.ExpectMsgBox(Containing(QStringLiteral("A connection with the server could not be established")), ui::vbOK,
                         QStringLiteral("E-file My Forms"));
    f->cmdUpload->SetValue(true);
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_TRUE(dialogs.Shown().back().text.endsWith(QStringLiteral("\r\n\r\n") + EfileConnectionAdvice()));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("EfileLog.txt"))));
    EXPECT_EQ(StoredPartner(), QStringLiteral("http://old.example/Secure/PrintForms.aspx"));
    EXPECT_EQ(main.partnerMenus, 0);
    EXPECT_TRUE(shell.Opened().isEmpty());
    EXPECT_TRUE(f->lblAnalysis->Caption().isEmpty());
}

} // namespace
