// The e-file run against stand-ins for the upload program written by each test into its program
// folder: a successful upload marks exactly the forms sent and opens the partner page; every
// failure says so and marks nothing.
#include "TaxEfileFixture.h"
#include "platform/workbook/Workbook.h"
#include "printing/modTaxPrint.h"
#include "support/FakeEfileService.h"
#include "support/FaultyFiles.h"
#include "efile/EfileSending.h"
#include "efile/modEfileExport.h"
#include "efile/modUploadFiles.h"
#include "data/Services.h"
#include "platform/db/Transaction.h"
#include "companies/frmMasterPayers.h"
#include "employees/frmEmployees.h"
#include "app/RunState.h"
#include "app/Screens.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QSslSocket>
#include <gtest/gtest-spi.h>

using namespace efile_test;
using namespace testing_support;
using testing_support::FakeEfileService;

namespace {

const QString kFailure = QStringLiteral("An error occurs while uploading your data. \r\n") + EfileConnectionAdvice();
// The upload program may have sent the workbook, and no answer says what became of it: none came,
// or one that could not be read or used.
const QString kUnknown = efile::OutcomeUnknownMessage(efile::SentRequest::Upload);
const QString kUnknownAnswerNotRead = efile::OutcomeUnknownMessage(efile::SentRequest::Upload, efile::Unanswered::AnswerNotRead);
// A server's or gateway's error status after the upload: the outcome is not known, and the status is named.
QString UnknownAfterStatus(int status)
{
    return efile::OutcomeUnknownMessage(efile::SentRequest::Upload, efile::Unanswered::ErrorStatus, status);
}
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

    // The run's files are in a folder of its own in E-file.
    EXPECT_EQ(QFileInfo(UploadWorkbookPath(QStringLiteral("1095-C"))).absolutePath(),
              QFileInfo(UploadLogPath()).absolutePath());
    EXPECT_EQ(QFileInfo(QFileInfo(UploadLogPath()).absolutePath()).absolutePath(), folder.file(QStringLiteral("E-file")));
    EXPECT_EQ(Arguments(), (QStringList{UploadWorkbookPath(QStringLiteral("1095-C")), "U-42", "ACA",
                                        "https://efile.quorvane.com/staging"}));
    EXPECT_TRUE(QFile::exists(UploadWorkbookPath(QStringLiteral("1095-C"))));
    QFile log(UploadLogPath());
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
        bool workbookBlocked = false;  // a file stands where the E-file folder goes
        // Set: the real upload program runs against the loopback service, which answers this.
        std::optional<FakeEfileService::Answer> answer = std::nullopt;
    };
    const QString notStarted = QStringLiteral("The upload program could not be started: ");
    const QString notWritten = QStringLiteral("The upload workbook of Form 1095-C could not be written:");
    const QByteArray noResultLine = Log("1").left(Log("1").indexOf("Result = "));
    ASSERT_GE(noResultLine.size(), 200);
    // The program ended saying it uploaded, and its log does not say so: the upload may have gone.
    // The log is the run's own (in a folder made for the run): the message is matched from its path on.
    const QString notLogged = QStringLiteral("/Upload_Log.txt")
                              + QStringLiteral(" could not be written or read, so it is not known whether your forms were received.  "
                                               "They have not been marked as e-filed.\r\n\r\nPlease check whether they arrived "
                                               "(Check Status of E-filed Forms) or call Customer Service: ")
                              + QString::fromLatin1(efile::kSupportPhone)
                              + QStringLiteral(" before you e-file them again.  The next e-file asks before it sends them.");
    std::vector<Case> cases = {
        {"refused", "cat \"$(dirname \"$0\")/log.txt\"\n", Log("0"), {7, 8}, {kFailure}, true},
        {"missing", "", QByteArray(), {7, 8}, {notStarted, kFailure}, false},
        {"killed", "cat \"$(dirname \"$0\")/log.txt\"\nkill -9 $$\n", Log("1"), {7, 8}, {kUnknown}, true},
        {"timed out", "cat \"$(dirname \"$0\")/log.txt\"\nexec sleep 30\n", Log("1"), {7, 8}, {kUnknown}, true},
        {"short log", "cat \"$(dirname \"$0\")/log.txt\"\n", "a\nb\nc\nd\ne\nResult = 1\nPartnerWebAddress = x\n", {7, 8}, {notLogged},
         true},
        {"empty log", "true\n", QByteArray(), {7, 8}, {notLogged}, true},
        {"long log without a result line", "cat \"$(dirname \"$0\")/log.txt\"\n", noResultLine, {7, 8}, {notLogged}, true},
        {"refused, short log", "exit 1\n", QByteArray(), {7, 8}, {kFailure}, true},
        {"no transfer rows", "cat \"$(dirname \"$0\")/log.txt\"\n", Log("1"), {9}, {"No 1095-C Record Found."}, false},
        {"workbook not written", "cat \"$(dirname \"$0\")/log.txt\"\n", Log("1"), {7, 8}, {notWritten}, false, true},
    };
    // The service's answers that do not say, at UploadDataResult.Successful, that it took the
    // upload: the service answered, so its own reason (or its status) is what the run says.
    const QByteArray partner = "\"PartnerWebAddress\":\"" + kPartner + "\"";
    const QString phone = QString::fromLatin1(efile::kSupportPhone);
    const QString refused = QStringLiteral("The e-file service did not accept your data.  Your forms have not been marked as e-filed."
                                           "\r\n\r\nPlease correct your forms and e-file them again, or call Customer Service: ")
                            + phone + QStringLiteral(" for assistance.");
    // The service answered after the workbook went out, but not in a way that says what it did.
    const QString unusable = kUnknownAnswerNotRead;
    const auto status = [&](int n) {
        return QStringLiteral("The e-file service answered with status %1 and did not take your data.  Your forms have not "
                              "been marked as e-filed.\r\n\r\nPlease try again later or call Customer Service: ")
                   .arg(n)
               + phone + QStringLiteral(" for assistance.");
    };
    const struct {
        const char* name;
        FakeEfileService::Answer answer;
        QString message;
    } answers[] = {
        {"service: refused with its reason",
         FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Details\":[],\"Successful\":false,\"Message\":\"Bad TIN in row 12\"}}"),
         QStringLiteral("The e-file service did not accept your data.  Your forms have not been marked as e-filed.\r\n\r\n"
                        "The e-file service says: Bad TIN in row 12\r\n\r\n"
                        "Please correct your forms and e-file them again, or call Customer Service: ")
             + phone + QStringLiteral(" for assistance.")},
        {"service: upload refused with a partner page", FakeEfileService::UploadResult(false, QString::fromLatin1(kPartner)), refused},
        {"service: success only in a list beside the result",
         FakeEfileService::Reply(200, "{\"Details\":[{\"Successful\":true}],\"UploadDataResult\":{\"Successful\":false," + partner + "}}"),
         refused},
        {"service: success only in the result's details",
         FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Details\":[{\"Record\":1,\"Successful\":true}]," + partner + "}}"),
         unusable},
        {"service: Successful as a text",
         FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":\"true\"," + partner + "}}"), unusable},
        // A server error may come after the service took the workbook.
        {"service: HTTP 500", FakeEfileService::ServerError(), UnknownAfterStatus(500)},
        {"service: HTTP 500 with the service's words",
         FakeEfileService::Reply(500, "{\"UploadDataResult\":{\"Successful\":false,\"Message\":\"Try later\"}}"), UnknownAfterStatus(500)},
        {"service: client error", FakeEfileService::Reply(400, "{\"Message\":\"Bad request\"}"), status(400)},
        {"service: redirect", FakeEfileService::Raw("HTTP/1.1 302 Found\r\nLocation: https://elsewhere.example/x\r\nContent-Length: 0\r\n\r\n"),
         status(302)},
        {"service: not JSON", FakeEfileService::Reply(200, "UploadDataResult:Successful:true," + partner), unusable},
        {"service: empty object", FakeEfileService::Reply(200, "{}"), unusable},
    };
    for (const auto& a : answers)
        cases.push_back({a.name, QByteArray(), QByteArray(), {7, 8}, {a.message}, true, false, a.answer});
    // The service reads the whole workbook and closes the connection without answering: it got the
    // workbook once, and whether it took it is not known.
    cases.push_back({"service: reads the workbook and closes", QByteArray(), QByteArray(), {7, 8}, {kUnknown}, true, false,
                     FakeEfileService::Hangup()});
    cases.push_back({"service: reads the workbook and resets", QByteArray(), QByteArray(), {7, 8}, {kUnknown}, true, false,
                     FakeEfileService::CloseConnection()});
    // An answer announcing a size past what is read: refused when the size is read, and whether the
    // service took the workbook is not known.
    cases.push_back({"service: a chunk of 15 hex digits", QByteArray(), QByteArray(), {7, 8}, {kUnknownAnswerNotRead}, true, false,
                     FakeEfileService::Hold("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFF\r\n{")});
    // A log with the service's answer: a stand-in's lines 8 and 9 are read as the program's.
    cases.push_back({"refused, said on lines 8 and 9", "cat \"$(dirname \"$0\")/log.txt\"\n",
                     Log("0") + "Answer = refused\nMessage = Row 3: SSN missing\n", {7, 8},
                     {QStringLiteral("The e-file service did not accept your data.  Your forms have not been marked as e-filed.\r\n\r\n"
                                     "The e-file service says: Row 3: SSN missing\r\n\r\n"
                                     "Please correct your forms and e-file them again, or call Customer Service: ")
                      + phone + QStringLiteral(" for assistance.")},
                     true});
    cases.push_back({"no answer, said on line 8", "cat \"$(dirname \"$0\")/log.txt\"\n", Log("0") + "Answer = none\nMessage = \n",
                     {7, 8}, {kFailure}, true});
    // An answer that could not be used leaves the outcome unknown, whatever the program's exit code.
    cases.push_back({"answer not usable, said on line 8", "cat \"$(dirname \"$0\")/log.txt\"\nexit 1\n",
                     Log("0") + "Answer = unusable\nMessage = The service's answer is not a JSON object.\n", {7, 8},
                     {kUnknownAnswerNotRead}, true});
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
        const QString blocked = folder.file(QStringLiteral("E-file"));
        if (c.workbookBlocked) {
            QDir(blocked).removeRecursively();
            QFile inTheWay(blocked);
            ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
        }
        frmTaxEfile* f = SingleRunOf(c.picked);
        for (const QString& m : c.messages)
            dialogs.ExpectMsgBox(m == notStarted || m == notWritten || m == notLogged ? Containing(m) : TextMatch(m));
        Click(f->cmdEfile);
        dialogs.VerifyAndClear();
        if (c.workbookBlocked)
            QFile::remove(blocked);
        EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
        EXPECT_EQ(Filed(5), 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EfileLog")), 2);
        // Forms that may have gone stay recorded as sent; refused or never sent, they are not.
        const bool mayHaveGone = c.messages.back().contains(QStringLiteral("it is not known whether your forms were received"));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EfileSending WHERE State = 'U'")), mayHaveGone ? 2 : 0);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EfileSending WHERE State <> 'U'")), 0);
        Exec(QStringLiteral("DELETE FROM EfileSending"));
        // No partner page: none opened, none stored, the menus as they were.
        EXPECT_EQ(shell.Opened().size(), opened);
        EXPECT_EQ(StoredPartner(), QString());
        EXPECT_EQ(main.partnerMenus, 0);
        if (c.answer) {
            EXPECT_EQ(service.Requests().size(), requests + 1);
            // The program ended on its own, its log whole, whatever the service sent.
            QFile log(UploadLogPath());
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_EQ(log.readAll().count('\n'), 9);
            ASSERT_FALSE(dialogs.Shown().empty());
            EXPECT_EQ(dialogs.Shown().back().title, QStringLiteral("E-file My Forms"));
            EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        } else {
            EXPECT_EQ(QFile::exists(folder.file(QStringLiteral("args.txt"))), c.started);
        }
        f->Unload();
        Settle();
    }
}

// The upload program itself against services that refuse the secure connection for want of a
// client certificate, end it with an alert after reading the whole upload, answer through a gateway
// that failed, or answer in a coding or character set of their own. A refused hand-shake is a
// service not reached, even under TLS 1.3, where the workbook is already on its way when the
// refusal comes: nothing was taken, and the user may e-file again. An alert after the whole upload,
// a gateway's 502 or 504, or an answer that came and cannot be read leaves the outcome unknown: the
// run marks nothing and asks the user to check before sending again. The program's exit code, its log, the message, the marks and
// the requests the service read all say the same.
TEST_F(TaxEfileRun, TheRunSaysWhatBecameOfTheUploadWhateverTheConnectionAndTheAnswersCoding)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS on this system";
    ScopedTestAuthority trusted;
    const FakeEfileService::Answer taken = FakeEfileService::UploadResult(true, QString::fromLatin1(kPartner));
    const QString says = QStringLiteral("The e-file service did not accept your data.  Your forms have not been marked as e-filed.\r\n\r\n"
                                        "The e-file service says: Ung\u00fcltige TIN\r\n\r\n"
                                        "Please correct your forms and e-file them again, or call Customer Service: ")
                         + QString::fromLatin1(efile::kSupportPhone) + QStringLiteral(" for assistance.");
    const QString refusedConnection = QStringLiteral("Message = The service could not be reached: A security error occurred (the "
                                                     "server refused the secure connection: ");
    const QString afterUpload = QStringLiteral("Message = No answer came: A security error occurred (the server ended the secure "
                                                "connection after the request was sent: bad record mac)");
    struct Case {
        const char* name;
        FakeEfileService::Security security;
        FakeEfileService::Answer answer;
        std::optional<QString> message;   // none: uploaded
        int exitCode;
        QString line8;
        QString line9;   // how it begins
        size_t requests;
    };
    const Case cases[] = {
        {"TLS 1.3, client certificate required", FakeEfileService::Tls(QSsl::TlsV1_3, true), taken, kFailure, 1,
         QStringLiteral("Answer = none"), refusedConnection, 0},
        {"TLS 1.2, client certificate required", FakeEfileService::Tls(QSsl::TlsV1_2, true), taken, kFailure, 1,
         QStringLiteral("Answer = none"), refusedConnection, 0},
        {"TLS 1.3, an alert after the whole upload", FakeEfileService::TlsAlerting(QSsl::TlsV1_3), FakeEfileService::Alert(), kUnknown,
         3, QStringLiteral("Answer = none"), afterUpload, 1},
        {"TLS 1.2, an alert after the whole upload", FakeEfileService::TlsAlerting(QSsl::TlsV1_2), FakeEfileService::Alert(), kUnknown,
         3, QStringLiteral("Answer = none"), afterUpload, 1},
        {"a gateway's 502", {}, FakeEfileService::Reply(502, "<html>Bad Gateway</html>"), UnknownAfterStatus(502), 3,
         QStringLiteral("Answer = status 502"), QStringLiteral("Message = "), 1},
        {"a gateway's 504 over TLS", FakeEfileService::Tls(QSsl::TlsV1_3), FakeEfileService::Reply(504, "<html>Gateway Timeout</html>"),
         UnknownAfterStatus(504), 3, QStringLiteral("Answer = status 504"), QStringLiteral("Message = "), 1},
        // A server error after the whole upload, with a body or without: the service may have
        // stored it before it failed.
        {"500 without a body", {}, FakeEfileService::Reply(500, QByteArray()), UnknownAfterStatus(500), 3, QStringLiteral("Answer = status 500"),
         QStringLiteral("Message = "), 1},
        {"500 over TLS with a body", FakeEfileService::Tls(QSsl::TlsV1_2), FakeEfileService::ServerError(), UnknownAfterStatus(500), 3,
         QStringLiteral("Answer = status 500"), QStringLiteral("Message = "), 1},
        {"503 with a Retry-After", {},
         FakeEfileService::Raw("HTTP/1.1 503 Service Unavailable\r\nRetry-After: 120\r\nContent-Length: 0\r\n\r\n"), UnknownAfterStatus(503), 3,
         QStringLiteral("Answer = status 503"), QStringLiteral("Message = "), 1},
        {"503 with a body", {}, FakeEfileService::Reply(503, "<html>Service Unavailable</html>"), UnknownAfterStatus(503), 3,
         QStringLiteral("Answer = status 503"), QStringLiteral("Message = "), 1},
        {"520 without a body", {}, FakeEfileService::Reply(520, QByteArray()), UnknownAfterStatus(520), 3, QStringLiteral("Answer = status 520"),
         QStringLiteral("Message = "), 1},
        {"524 over TLS with a body", FakeEfileService::Tls(QSsl::TlsV1_3), FakeEfileService::Reply(524, "<html>A timeout occurred</html>"),
         UnknownAfterStatus(524), 3, QStringLiteral("Answer = status 524"), QStringLiteral("Message = "), 1},
        {"uploaded, answered in gzip", {}, FakeEfileService::Coded(taken, "gzip"), std::nullopt, 0, QStringLiteral("Answer = uploaded"),
         QStringLiteral("Message = "), 1},
        {"uploaded over TLS 1.3, answered in deflate", FakeEfileService::Tls(QSsl::TlsV1_3), FakeEfileService::Coded(taken, "deflate"),
         std::nullopt, 0, QStringLiteral("Answer = uploaded"), QStringLiteral("Message = "), 1},
        {"answered in a coding that cannot be undone", {}, FakeEfileService::Coded(taken, "br"), kUnknownAnswerNotRead, 3,
         QStringLiteral("Answer = unusable"),
         QStringLiteral("Message = The answer could not be read: The server returned an invalid or unrecognized response (the answer "
                        "is in a coding this program cannot read (br)) (12152)."),
         1},
        {"refused in ISO-8859-1", FakeEfileService::Tls(QSsl::TlsV1_2),
         FakeEfileService::Typed(200, "application/json; charset=ISO-8859-1",
                                 "{\"UploadDataResult\":{\"Successful\":false,\"Message\":\"Ung\xfcltige TIN\"}}"),
         says, 1, QStringLiteral("Answer = refused"), QStringLiteral("Message = Ung\u00fcltige TIN"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("UPDATE [1095C] SET EFILE = 'N' WHERE PERSID IN (7, 8)"));
        Exec(QStringLiteral("UPDATE EfileLog SET Filed = 0 WHERE CompanyID = 5"));
        Exec(QStringLiteral("DELETE FROM EfileSending"));
        FakeEfileService service(c.security);
        service.SetAnswer(FakeEfileService::kUpload, c.answer);
        service.WriteIni(folder.path());
        // The real program, behind a stand-in that keeps its exit code.
        QFile::remove(folder.file(QStringLiteral("EfileUpload.real")));
        ASSERT_TRUE(InstallUploadProgram(folder.path()));
        ASSERT_TRUE(QFile::rename(folder.file(QStringLiteral("EfileUpload")), folder.file(QStringLiteral("EfileUpload.real"))));
        StandIn("\"$(dirname \"$0\")/EfileUpload.real\" \"$@\"\nrc=$?\necho $rc > \"$(dirname \"$0\")/exit.txt\"\nexit $rc\n");
        const qsizetype opened = shell.Opened().size();
        frmTaxEfile* f = SingleRunOf({7, 8});
        if (c.message)
            dialogs.ExpectMsgBox(*c.message, ui::vbOK, QStringLiteral("E-file My Forms"));
        Click(f->cmdEfile);
        dialogs.VerifyAndClear();

        QFile exit(folder.file(QStringLiteral("exit.txt")));
        ASSERT_TRUE(exit.open(QIODevice::ReadOnly));
        EXPECT_EQ(exit.readAll().trimmed().toInt(), c.exitCode);
        QFile log(UploadLogPath());
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 10) << lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(lines[5], c.message ? QStringLiteral("Result = 0") : QStringLiteral("Result = 1"));
        EXPECT_EQ(lines[7], c.line8);
        EXPECT_TRUE(lines[8].startsWith(c.line9)) << lines[8].toStdString();
        EXPECT_EQ(service.RequestCount(), c.requests);
        if (c.security.clientCertificateRequired) {
            EXPECT_EQ(service.Handshakes(), 1u);
            EXPECT_EQ(service.AlertsSent().size(), 1u);
        }
        if (c.security.onTlsLibrary) {
            EXPECT_EQ(service.AlertsSent(), std::vector<int>{20});
        }
        if (c.message) {
            EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
            EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
            EXPECT_EQ(Filed(5), 0);
            EXPECT_EQ(shell.Opened().size(), opened);
        } else {
            EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
            EXPECT_EQ(Filed(5), -1);
            EXPECT_EQ(shell.Opened().mid(opened), QStringList{QString::fromLatin1(kPartner) + "&tok123"});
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

// The run with the upload program as built, against the loopback service, which takes every
// upload; the workbook the service received is read back.
class TaxEfileUpload : public TaxEfileRun {
protected:
    void SetUp() override
    {
        TaxEfileRun::SetUp();
        ASSERT_TRUE(InstallUploadProgram(folder.path()));
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::UploadResult(true, QString::fromLatin1(kPartner)));
        service.WriteIni(folder.path());
    }
    // The record rows of the last workbook the service received, each as column name and text.
    std::vector<QHash<QString, QString>> UploadedRecords() const
    {
        std::vector<QHash<QString, QString>> records;
        const std::vector<FakeEfileService::Request> requests = service.Requests();
        if (requests.empty()) {
            ADD_FAILURE() << "nothing was uploaded";
            return records;
        }
        const QString path = folder.file(QStringLiteral("received.xlsx"));
        WriteFile(path, QByteArray::fromBase64(requests.back().Json().value(QStringLiteral("data")).toString().toLatin1()));
        auto book = wb::Workbook::Open(path);
        if (!book || book->SheetNames().isEmpty()) {
            ADD_FAILURE() << "the uploaded workbook cannot be read";
            return records;
        }
        auto sheet = book->ReadSheet(book->SheetNames().first());
        for (int row = 12; sheet && row <= sheet->LastRow(); ++row) {
            QHash<QString, QString> record;
            for (int col = 1; col <= sheet->LastCol(); ++col)
                if (!sheet->Cell(11, col).isEmpty())
                    record.insert(sheet->Cell(11, col), sheet->Cell(row, col));
            records.push_back(record);
        }
        return records;
    }
    static QStringList Streets(const QHash<QString, QString>& record, const char* who)
    {
        const QString w = QLatin1String(who);
        return {record.value(w + QStringLiteral("address1")), record.value(w + QStringLiteral("address2"))};
    }
    QString Workbook(const char* form) const { return folder.file(QStringLiteral("E-file/%1.xlsx").arg(QLatin1String(form))); }

    // Company 5's two street lines, and Box 9 of its forms holding them joined, as the company's save stores them.
    static void CompanyStreet(const QString& line1, const QString& line2)
    {
        Exec(QStringLiteral("UPDATE COMPANY SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = 5"), {line1, line2});
        for (const char* form : {"1095C", "1095B"})
            Exec(QStringLiteral("UPDATE [%1] SET P_ADDRLN1 = ?, P_ADDRLN2 = '' WHERE COMPFEDID = 5").arg(QLatin1String(form)),
                 {line1 + QLatin1Char(' ') + line2});
    }
    // An employee's two street lines, and the forms' street holding them joined, as the employee's save stores them.
    static void EmployeeStreet(int persId, const QString& line1, const QString& line2)
    {
        Exec(QStringLiteral("UPDATE PERSON SET ADDRESS1 = ?, ADDRESS2 = ? WHERE COMPANYID = 5 AND PERSID = ?"), {line1, line2, persId});
        for (const char* form : {"1095C", "1095B"})
            Exec(QStringLiteral("UPDATE [%1] SET R_ADDR = ? WHERE COMPFEDID = 5 AND PERSID = ?").arg(QLatin1String(form)),
                 {(line1 + QLatin1Char(' ') + line2).trimmed(), persId});
    }

    FakeEfileService service;
};

TEST_F(TaxEfileUpload, StreetLinesThatEachFitButJoinPastTheColumnAreUploadedInTheirOwnColumns)
{
    const QString box9 = QStringLiteral("1200 Industrial Parkway Building 4 Suite 210");
    ASSERT_GT(box9.size(), 40);
    CompanyStreet(QStringLiteral("1200 Industrial Parkway"), QStringLiteral("Building 4 Suite 210"));
    EmployeeStreet(7, QStringLiteral("4500 Riverside Meadows Boulevard"), QStringLiteral("Apartment 1204"));
    EmployeeStreet(8, QStringLiteral("8 Short Rd"), QString());
    frmTaxEfile* f = SingleRunOf({7, 8});
    Click(f->cmdEfile);

    ASSERT_EQ(service.Requests().size(), 1u);
    const auto records = UploadedRecords();
    ASSERT_EQ(records.size(), 2u);
    QStringList employees;
    for (const auto& r : records) {
        EXPECT_EQ(Streets(r, "p"), (QStringList{"1200 Industrial Parkway", "Building 4 Suite 210"}));
        employees << Streets(r, "r").join(QLatin1Char('|'));
    }
    employees.sort();
    EXPECT_EQ(employees, (QStringList{"4500 Riverside Meadows Boulevard|Apartment 1204", "8 Short Rd|"}));
    // Exactly the forms sent are marked, and their company.
    EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Filed(5), -1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EfileLog")), 2);
    EXPECT_EQ(shell.Opened(), QStringList{QString::fromLatin1(kPartner) + "&tok123"});

    // The paper keeps Box 9 whole: the form and its print copy hold both lines joined.
    EXPECT_EQ(Text(QStringLiteral("SELECT P_ADDRLN1 FROM [1095C] WHERE COMPFEDID = 5 AND PERSID = 7")), box9);
    ASSERT_TRUE(taxprint::CopyPrint1095CMasked({QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("5")}, false));
    EXPECT_EQ(Rows(QStringLiteral("SELECT P_ADDRLN1, R_ADDR FROM Print1095C WHERE PERSID = 7")),
              QStringList{box9 + QStringLiteral("|4500 Riverside Meadows Boulevard Apartment 1204")});
}

// A row chosen by keys is chosen for the run as a click chooses it. Space on a company's row in the
// list of companies chooses it; Space on the first row of the employees to e-file chooses it, and
// the user then goes by Tab to E-File, through the e-filed list, and presses it: that row's form
// is sent and marked.
TEST_F(TaxEfileUpload, ARowChosenWithSpaceIsEfiledAsAClickedOneIs)
{
    frmTaxEfile* f = OpenFor(true);
    const int company = IndexOfCompany(f->lstPayers, 5);
    ASSERT_GE(company, 0);
    Focus(f->lstPayers);
    f->lstPayers->SetListIndex(company);   // the cursor on the row, nothing chosen yet
    ASSERT_EQ(f->lstPayers->SelCount(), 0);
    PressKeyAtCursor(ui::vbKeySpace);
    EXPECT_TRUE(f->lstPayers->Selected(company));
    EXPECT_EQ(f->lblCount->Caption(), QStringLiteral("1 company(ies) selected."));
    EXPECT_TRUE(f->cmdEfile->Enabled());

    Click(f->optSingle);
    dialogs.ExpectMsgBox(Containing("A 1094-C"), ui::vbOK);
    Pick(f->cboTaxForms, QStringLiteral("1095-C"));
    Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
    Focus(f->lstPayees);
    ASSERT_EQ(f->lstPayees->SelCount(), 0);
    const long long chosen = f->lstPayees->ItemData(0);
    PressKeyAtCursor(ui::vbKeySpace);
    EXPECT_TRUE(f->lstPayees->Selected(0));
    EXPECT_EQ(f->lblAvailRecipients->Caption(), QStringLiteral("1 employee(s) selected."));
    for (int i = 0; i < 20 && f->ActiveControl() != f->cmdEfile; ++i)
        PressKeyAtCursor(ui::vbKeyTab);
    ASSERT_EQ(f->ActiveControl(), f->cmdEfile);
    EXPECT_TRUE(f->lstPayees->Selected(0)) << "passing through the e-filed list keeps the row chosen";
    PressKeyAtCursor(ui::vbKeySpace);
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(UploadedRecords().size(), 1u);
    EXPECT_EQ(Text(QStringLiteral("SELECT EFILE FROM [1095C] WHERE COMPFEDID = 5 AND PERSID = ?"), {chosen}), QStringLiteral("Y"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 5 AND EFILE = 'Y'")), 2)
        << "the form chosen and the one e-filed before";

    // The e-filed list alike: Space chooses the row with the cursor, and Reset, reached by Tab,
    // resets that form.
    Focus(f->lstEfiled);
    ASSERT_EQ(f->lstEfiled->SelCount(), 0);
    const long long reset = f->lstEfiled->ItemData(0);
    PressKeyAtCursor(ui::vbKeySpace);
    EXPECT_EQ(f->lblEfiledRecipients->Caption(), QStringLiteral("1 E-filed employee(s) selected."));
    for (int i = 0; i < 20 && f->ActiveControl() != f->cmdReset; ++i)
        PressKeyAtCursor(ui::vbKeyTab);
    ASSERT_EQ(f->ActiveControl(), f->cmdReset);
    dialogs.ExpectMsgBox(Containing("Are you sure you want to reset the SELECTED employee(s)?"), ui::vbYes);
    PressKeyAtCursor(ui::vbKeySpace);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Text(QStringLiteral("SELECT EFILE FROM [1095C] WHERE COMPFEDID = 5 AND PERSID = ?"), {reset}), QStringLiteral("N"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM [1095C] WHERE COMPFEDID = 5 AND EFILE = 'Y'")), 1);
}

// Every value goes out without blanks at either end, in the transfer rows and in the workbook the
// service receives: a filer's name stored with a trailing blank, a last name joined with an empty
// suffix, names and a city with blanks, tabs or line breaks around them, on both pages.
TEST_F(TaxEfileUpload, EveryValueGoesOutWithoutBlanksAtEitherEnd)
{
    Exec(QStringLiteral("UPDATE COMPANY SET NAME = 'Acme LLC ', NAME2 = '' WHERE COMPANYID = 5"));
    Exec(QStringLiteral("UPDATE [1095C] SET P_NAME = 'Acme LLC ', R_FNAME = ' Ann', R_MNAME = '', R_LNAME = 'Smith ', "
                        "R_SUFFIX = '', R_CITY = 'Albany' || char(9), PART3_17A = ' Kid Smith ' "
                        "WHERE COMPFEDID = 5 AND PERSID = 7"));
    Exec(QStringLiteral("UPDATE [1095C2] SET PART3_23A = 'Baby Smith' || char(13, 10) WHERE COMPFEDID = 5 AND PERSID = 7"));
    Exec(QStringLiteral("UPDATE PERSON SET LNAME = 'Smith ' WHERE COMPANYID = 5 AND PERSID = 7"));
    frmTaxEfile* f = SingleRunOf({7});
    Click(f->cmdEfile);
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=N", "9=N", "10=N", "11=Y"}));

    const auto records = UploadedRecords();
    ASSERT_EQ(records.size(), 1u);
    const QHash<QString, QString>& r = records[0];
    EXPECT_EQ(r.value(QStringLiteral("pname")), QStringLiteral("Acme LLC"));
    EXPECT_EQ(r.value(QStringLiteral("rname1")), QStringLiteral("Ann"));
    EXPECT_EQ(r.value(QStringLiteral("rname2")), QStringLiteral("Smith"));
    EXPECT_EQ(r.value(QStringLiteral("rcity")), QStringLiteral("Albany"));
    EXPECT_EQ(r.value(QStringLiteral("cName1")), QStringLiteral("Kid Smith"));
    EXPECT_EQ(r.value(QStringLiteral("cName7")), QStringLiteral("Baby Smith"));
    // No cell of the row has anything blank at either end.
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
        EXPECT_EQ(it.value(), it.value().trimmed()) << it.key().toStdString();
    // The transfer rows hold the same.
    EXPECT_EQ(Rows(QStringLiteral("SELECT pname, rname1, rname2, rcity, cName1 FROM IRS_1095C")),
              QStringList{QStringLiteral("Acme LLC|Ann|Smith|Albany|Kid Smith")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT cName7 FROM IRS_1095C2")), QStringList{QStringLiteral("Baby Smith")});
}

// A value longer than its transfer column is named before anything is sent; the forms and the
// company stay unmarked, and the same run goes once the value is shortened.
TEST_F(TaxEfileUpload, AValueTooLongForItsColumnIsNamedAndNothingIsSentOrMarked)
{
    const QString street41 = QStringLiteral("1200 Industrial Parkway Building Number 4");
    const QString employee43 = QStringLiteral("4500 Riverside Meadows Boulevard Unit 1204B");
    ASSERT_EQ(street41.size(), 41);
    ASSERT_EQ(employee43.size(), 43);
    const struct {
        const char* name;
        std::function<void()> make;
        QString message;
        std::function<void()> mend;
    } cases[] = {
        {"the company's first street line", [&] { CompanyStreet(street41, QStringLiteral("Suite 210")); },
         QStringLiteral("The 1095-C of Ann Lee (Acme Tools) cannot be e-filed: the first line of the employer's street address "
                        "is 41 characters long, and the e-file takes at most 40:\r\n\r\n\"%1\"\r\n\r\n"
                        "Please shorten it and e-file again. Nothing was sent.")
             .arg(street41),
         [] { CompanyStreet(QStringLiteral("1200 Industrial Parkway"), QStringLiteral("Building 4 Suite 210")); }},
        {"an employee's first street line", [&] { EmployeeStreet(8, employee43, QString()); },
         QStringLiteral("The 1095-C of Ann Lee (Acme Tools) cannot be e-filed: the first line of the employee's street address "
                        "is 43 characters long, and the e-file takes at most 40:\r\n\r\n\"%1\"\r\n\r\n"
                        "Please shorten it and e-file again. Nothing was sent.")
             .arg(employee43),
         [] { EmployeeStreet(8, QStringLiteral("4500 Riverside Meadows Boulevard"), QStringLiteral("Unit 1204B")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("UPDATE [1095C] SET EFILE = 'N' WHERE PERSID IN (7, 8)"));
        Exec(QStringLiteral("UPDATE EfileLog SET Filed = 0 WHERE CompanyID = 5"));
        c.make();
        const size_t requests = service.Requests().size();
        frmTaxEfile* f = SingleRunOf({7, 8});
        dialogs.ExpectMsgBox(c.message, ui::vbOK, QStringLiteral("E-file My Forms"));
        Click(f->cmdEfile);
        dialogs.VerifyAndClear();
        EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
        EXPECT_EQ(service.Requests().size(), requests);
        EXPECT_FALSE(QFile::exists(Workbook("1095-C")));
        EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
        EXPECT_EQ(Filed(5), 0);
        EXPECT_TRUE(f->lblMsg->Caption().isEmpty());
        f->Unload();
        Settle();

        // Shortened, the same run goes.
        c.mend();
        f = SingleRunOf({7, 8});
        Click(f->cmdEfile);
        EXPECT_EQ(service.Requests().size(), requests + 1);
        EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
        EXPECT_EQ(Filed(5), -1);
        f->Unload();
        Settle();
    }
}

// A stored value the screens refuse (a line 15 amount past 9,999.99 saved by an older version)
// is named before anything is sent; nothing is marked, and the same run goes once it is mended.
TEST_F(TaxEfileUpload, AValueTheRulesRefuseIsNamedAndNothingIsSentOrMarked)
{
    Exec(QStringLiteral("UPDATE [1095C] SET CODE_14_ALL = '1B', CODE_14_JUNE = '', CODE_14_SEPT = '', AMT_15_ALL = '123450' WHERE COMPFEDID = 5 AND PERSID = 8"));
    const size_t requests = service.Requests().size();
    frmTaxEfile* f = SingleRunOf({7, 8});
    dialogs.ExpectMsgBox(QStringLiteral("The 1095-C of Ann Lee (Acme Tools) cannot be e-filed: the amount of line 15 for All 12 "
                                        "Months is refused: \"123450\" is more than 9,999.99.\r\n\r\n"
                                        "Please correct it and e-file again. Nothing was sent."),
                         ui::vbOK, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_EQ(service.Requests().size(), requests);
    EXPECT_FALSE(QFile::exists(Workbook("1095-C")));
    EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Filed(5), 0);
    f->Unload();
    Settle();

    Exec(QStringLiteral("UPDATE [1095C] SET AMT_15_ALL = '1234.50' WHERE COMPFEDID = 5 AND PERSID = 8"));
    f = SingleRunOf({7, 8});
    Click(f->cmdEfile);
    EXPECT_EQ(service.Requests().size(), requests + 1);
    EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
    QStringList amounts;
    for (const auto& r : UploadedRecords())
        amounts << r.value(QStringLiteral("empshareAll12"));
    amounts.sort();
    EXPECT_EQ(amounts, (QStringList{"", "1234.50"}));
    f->Unload();
    Settle();
}

// The 1095-B: the issuer is the company, whose two street lines go in their own columns, as do the
// employee's; the employer of Part II has one street of its own, named when it is too long.
TEST_F(TaxEfileUpload, TheFormBSendsTheIssuersAndEmployeesStreetLinesAndNamesAValueTooLong)
{
    Exec(QStringLiteral("INSERT INTO EfileLog (CompanyID, PayerName, TaxForm, FileIndicator, Agency, Pay_Year, Filed) "
                        "VALUES (5, 'Acme Tools', '1095B', 'OO', 'IRS', '2015', 0)"));
    Exec(QStringLiteral("UPDATE PERSON SET [1095B] = -1 WHERE COMPANYID = 5 AND PERSID = 7"));
    Exec(QStringLiteral("INSERT INTO [1095B] (COMPFEDID, PERSID, ID_CLIENT, FINISHED, CORRECTED, EFILE, FEDERALID, P_NAME, "
                        "P_PHONE, EMPLOYERNAME, EMPLOYER_EIN, EMPLOYER_ADDRESS, R_SSN, R_FNAME, R_MNAME, R_LNAME, R_SUFFIX, "
                        "R_DOB, POLICY_ORIGIN, PART4_23A, PART4_23B, PART4_23D, R_CITY, R_STATE, R_POSTALCODE, P_STATE, P_POSTALCODE) "
                        "VALUES (5, 7, '1', -1, '', 'N', '20-1234567', 'Acme Tools', '(518) 555-0100', 'Acme Tools', '20-1234567', ?, "
                        "'234-56-7890', 'Ann', '', 'Lee', '', '02/03/1980', 'B', 'Ann Lee', '234-56-7890', 'X', 'Albany', 'NY', "
                        "'12207', 'NY', '12207')"),
         {QStringLiteral("1200 Industrial Parkway Building Number 4")});
    Exec(QStringLiteral("INSERT INTO [1095B2] (COMPFEDID, PERSID, ID_CLIENT) VALUES (5, 7, '1')"));
    CompanyStreet(QStringLiteral("1200 Industrial Parkway"), QStringLiteral("Building 4 Suite 210"));
    EmployeeStreet(7, QStringLiteral("4500 Riverside Meadows Boulevard"), QStringLiteral("Apartment 1204"));
    const auto efile = [] { return Text(QStringLiteral("SELECT EFILE FROM [1095B] WHERE COMPFEDID = 5 AND PERSID = 7")); };
    const auto filed = [] { return Count(QStringLiteral("SELECT Filed FROM EfileLog WHERE CompanyID = 5 AND TaxForm = '1095B'")); };
    const auto run = [&] {
        frmTaxEfile* f = Open();
        Click(f->optSingle);
        Pick(f->cboTaxForms, QStringLiteral("1095-B"));
        Pick(f->cboPayer, IndexOfCompany(f->cboPayer, 5));
        Pick(f->lstPayees, IndexOfRecipient(f->lstPayees, 7));
        Click(f->cmdEfile);
        f->Unload();
        Settle();
    };

    dialogs.ExpectMsgBox(QStringLiteral("The 1095-B of Ann Lee (Acme Tools) cannot be e-filed: the first line of the employer's "
                                        "street address is 41 characters long, and the e-file takes at most 40:\r\n\r\n"
                                        "\"1200 Industrial Parkway Building Number 4\"\r\n\r\n"
                                        "Please shorten it and e-file again. Nothing was sent."),
                         ui::vbOK, QStringLiteral("E-file My Forms"));
    run();
    dialogs.VerifyAndClear();
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_FALSE(QFile::exists(Workbook("1095-B")));
    EXPECT_EQ(efile(), QStringLiteral("N"));
    EXPECT_EQ(filed(), 0);

    Exec(QStringLiteral("UPDATE [1095B] SET EMPLOYER_ADDRESS = '1200 Industrial Parkway Bldg 4'"));
    run();
    ASSERT_EQ(service.Requests().size(), 1u);
    const auto records = UploadedRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(Streets(records[0], "i"), (QStringList{"1200 Industrial Parkway", "Building 4 Suite 210"}));
    EXPECT_EQ(Streets(records[0], "r"), (QStringList{"4500 Riverside Meadows Boulevard", "Apartment 1204"}));
    EXPECT_EQ(Streets(records[0], "p"), (QStringList{"1200 Industrial Parkway Bldg 4", ""}));
    EXPECT_EQ(efile(), QStringLiteral("Y"));
    EXPECT_EQ(filed(), -1);
    EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
}

namespace {

qint64 FolderBytes(const QString& path)
{
    qint64 bytes = 0;
    for (QDirIterator it(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

} // namespace

// The program folder, database and all, on a disk that fills up before the E-File click: the
// transfer rows cannot be written, and the run says so in the words it uses for any write that
// fails. Nothing is sent, nothing is marked, nothing is left in the transfer tables.
TEST_F(TaxEfileUpload, AFullDiskDuringTheRunIsNamedAndChangesNothing)
{
    gDatabase().CloseDB();
    QString refused;
    auto disk = TestMount::SmallDisk(folder.path(), FolderBytes(folder.path()) + (16 << 20), &refused);
    if (!disk)
        GTEST_SKIP() << refused.toStdString();
    ASSERT_TRUE(OpenProgramDatabase());
    frmTaxEfile* f = SingleRunOf({7, 8});
    const QStringList forms = Rows(QStringLiteral("SELECT * FROM [1095C] ORDER BY rowid"));
    const QStringList log = Rows(QStringLiteral("SELECT * FROM EfileLog ORDER BY CompanyID"));
    FillDisk(folder.path());

    dialogs.ExpectMsgBox(Containing("The e-file data of Form 1095-C could not be written:\n"), ui::vbOK,
                         QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    // The engine's words for a full disk follow.
    EXPECT_TRUE(dialogs.Shown().back().text.contains(QStringLiteral("disk"), Qt::CaseInsensitive))
        << dialogs.Shown().back().text.toStdString();
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_FALSE(QFile::exists(Workbook("1095-C")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM [1095C] ORDER BY rowid")), forms);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM EfileLog ORDER BY CompanyID")), log);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM IRS_1095C2")), 0);
    f->Unload();
    Settle();
    gDatabase().CloseDB();   // before the disk goes
}

// The record of a sending. The forms are recorded as being sent before the upload starts; where
// what became of the upload cannot be learnt (the upload log on a full disk) or cannot be marked (the
// marks refused after the service took it), they stay recorded, past a restart, and the next run
// sends them again only when the user says so.
namespace {

const QString kPhone = QString::fromLatin1(efile::kSupportPhone);
const QString kCheckFirst = QStringLiteral("Please check whether they arrived (Check Status of E-filed Forms) or call Customer Service: ")
                            + kPhone + QStringLiteral(" before you e-file them again.  The next e-file asks before it sends them.");

QString SendAgainQuestion(const QStringList& forms)
{
    return QStringLiteral("These forms were sent by an earlier e-file, and it is not known whether they were received:\r\n\r\n")
           + forms.join(QStringLiteral("\r\n"))
           + QStringLiteral("\r\n\r\nPlease check whether they arrived (Check Status of E-filed Forms) before you send them again.\r\n\r\n"
                            "Do you want to send them again?  No leaves them out of this e-file.");
}

const QString kLeftOut = QStringLiteral("Nothing has been sent: the forms chosen were left out.");

} // namespace

class TaxEfileSending : public TaxEfileUpload {
protected:
    // The record, "COMPANYID|PERSID|ID_CLIENT|State" by employee.
    static QStringList Record()
    {
        return Rows(QStringLiteral("SELECT COMPANYID, PERSID, ID_CLIENT, State FROM EfileSending WHERE FormLink = '1095C' ORDER BY PERSID"));
    }
    // The upload program as built, its output sent to a disk that is full (/dev/full refuses
    // every write) by a stand-in that keeps its exit code; the upload log stays empty.
    void LogOnAFullDisk()
    {
        ASSERT_TRUE(QFile::rename(folder.file(QStringLiteral("EfileUpload")), folder.file(QStringLiteral("EfileUpload.real"))));
        StandIn("\"$(dirname \"$0\")/EfileUpload.real\" \"$@\" > /dev/full\nrc=$?\necho $rc > \"$(dirname \"$0\")/exit.txt\"\nexit $rc\n");
    }
    void LogWritableAgain()
    {
        ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("EfileUpload"))));
        ASSERT_TRUE(QFile::rename(folder.file(QStringLiteral("EfileUpload.real")), folder.file(QStringLiteral("EfileUpload"))));
    }
    // A restart: the screen closed, the database closed and opened again.
    void Restart(frmTaxEfile* f)
    {
        f->Unload();
        Settle();
        gDatabase().CloseDB();
        ASSERT_TRUE(OpenProgramDatabase());
    }
};

TEST_F(TaxEfileSending, AnUploadWhoseOutcomeWasNotLearntOrNotMarkedIsSentAgainOnlyOnTheUsersWord)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    struct Fault {
        const char* name;
        std::function<void()> make;
        std::function<void()> mend;
        testing_support::TextMatch message;
    };
    // The log is the run's own, in a folder made for the run: matched from its name on.
    const Fault faults[] = {
        {"the upload log on a full disk", [&] { LogOnAFullDisk(); }, [&] { LogWritableAgain(); },
         testing_support::Containing(QStringLiteral("/Upload_Log.txt")
             + QStringLiteral(" could not be written or read, so it is not known whether your forms were received.  They have not been "
                              "marked as e-filed.\r\n\r\n")
             + kCheckFirst)},
        {"the marks refused after the upload",
         [] {
             Exec(QStringLiteral("CREATE TRIGGER refuse_mark BEFORE UPDATE OF EFILE ON [1095C] "
                                 "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
         },
         [] { Exec(QStringLiteral("DROP TRIGGER refuse_mark")); },
         QStringLiteral("Your data was uploaded, but the forms could not be marked as e-filed: The e-filed marks could not be "
                        "stored.\r\n\r\nThey stay recorded as sent.  ")
             + kCheckFirst},
    };
    // In the order they were sent (by TIN).
    const QString question = SendAgainQuestion({QStringLiteral("Bob Ray (Acme Tools)"), QStringLiteral("Ann Lee (Acme Tools)")});
    for (const Fault& fault : faults) {
        for (const int answer : {ui::vbNo, ui::vbYes}) {
            SCOPED_TRACE(std::string(fault.name) + (answer == ui::vbYes ? ", sent again" : ", left out"));
            Exec(QStringLiteral("UPDATE [1095C] SET EFILE = 'N' WHERE PERSID IN (7, 8)"));
            Exec(QStringLiteral("UPDATE EfileLog SET Filed = 0 WHERE CompanyID = 5"));
            Exec(QStringLiteral("DELETE FROM EfileSending"));
            const size_t before = service.Requests().size();

            fault.make();
            frmTaxEfile* f = SingleRunOf({7, 8});
            dialogs.ExpectMsgBox(fault.message, ui::vbOK, QStringLiteral("E-file My Forms"));
            Click(f->cmdEfile);
            dialogs.VerifyAndClear();
            fault.mend();
            EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
            EXPECT_EQ(service.Requests().size(), before + 1);
            EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
            EXPECT_EQ(Record(), (QStringList{"5|7|1|U", "5|8|1|U"}));
            if (QFile::exists(folder.file(QStringLiteral("exit.txt")))) {
                EXPECT_EQ(FileBytes(folder.file(QStringLiteral("exit.txt"))).trimmed(), "3");
                EXPECT_EQ(QFileInfo(UploadLogPath()).size(), 0);
                QFile::remove(folder.file(QStringLiteral("exit.txt")));
            }
            Restart(f);

            // The next run names the forms and asks; the same choice made again.
            f = SingleRunOf({7, 8});
            dialogs.ExpectMsgBox(question, answer, QStringLiteral("E-file My Forms"));
            if (answer == ui::vbNo)
                dialogs.ExpectMsgBox(kLeftOut, ui::vbOK, QStringLiteral("E-file My Forms"));
            Click(f->cmdEfile);
            dialogs.VerifyAndClear();
            if (answer == ui::vbNo) {
                EXPECT_EQ(service.Requests().size(), before + 1);
                EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
                EXPECT_EQ(Record(), (QStringList{"5|7|1|U", "5|8|1|U"}));
            } else {
                EXPECT_EQ(service.Requests().size(), before + 2);
                EXPECT_EQ(UploadedRecords().size(), 2u);
                EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
                EXPECT_EQ(Filed(5), -1);
                EXPECT_EQ(Record(), QStringList());
            }
            f->Unload();
            Settle();
        }
    }
}

// Left out, the forms of an earlier sending stay behind while the company's other forms go. Only
// forms the run would send are asked about: a recorded form since e-filed is not.
TEST_F(TaxEfileSending, ForMultipleCompaniesTheFormsLeftOutStayBehindAndTheOthersGo)
{
    Exec(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State, SentAt) VALUES "
                        "('1095C', 5, 7, '1', 'U', '2026-12-14 10:00:00'), ('1095C', 5, 11, '1', 'S', '2026-12-14 10:00:00'), "
                        "('1095B', 5, 8, '1', 'U', '2026-12-14 10:00:00')"));
    frmTaxEfile* f = OpenFor(true);
    Pick(f->lstPayers, IndexOfCompany(f->lstPayers, 5));
    dialogs.ExpectMsgBox(SendAgainQuestion({QStringLiteral("Ann Lee (Acme Tools)")}), ui::vbNo, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(UploadedRecords().size(), 1u);
    EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=Y", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Record(), (QStringList{"5|7|1|U", "5|11|1|S"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM EfileSending WHERE FormLink = '1095B'")), 1);
}

// The question names each form by its employee as the lists show him and by its company, and
// keeps to a box that fits on the screen however many forms a run of hundreds left unknown.
TEST_F(TaxEfileSending, TheQuestionNamesTheFormsAndStopsAtTen)
{
    Exec(QStringLiteral("UPDATE COMPANY SET NAME = 'O\"Neil Tools' WHERE COMPANYID = 5"));
    std::vector<FormKey> forms{{5, 7, QStringLiteral("1")}, {5, 8, QStringLiteral("1")}};
    EXPECT_EQ(SentFormNames(QStringLiteral("1095C"), forms), (QStringList{"Ann Lee (O'Neil Tools)", "Bob Ray (O'Neil Tools)"}));
    for (int i = 0; i < 10; ++i)
        forms.push_back({5, 7, QStringLiteral("1")});
    const QStringList names = SentFormNames(QStringLiteral("1095C"), forms);
    ASSERT_EQ(names.size(), 11);
    EXPECT_EQ(names.last(), QStringLiteral("and 2 more"));
}

// A settings file without its [WebService] section stops the run with the file named: nothing is
// recorded, sent or marked.
TEST_F(TaxEfileSending, ASettingsFileWithoutItsSectionIsNamedAndNothingGoes)
{
    const QString ini = folder.file(QStringLiteral("WebService.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("URL=" + service.BaseAddress().toUtf8() + "\r\n");
    }
    frmTaxEfile* f = SingleRunOf({7, 8});
    dialogs.ExpectMsgBox(QStringLiteral("The e-file settings file ") + QDir::toNativeSeparators(ini)
                             + QStringLiteral(" has no [WebService] section, so the address of the e-file service cannot be read "
                                              "from it.  Nothing has been sent."),
                         ui::vbOK, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Record(), QStringList());
}

// No room to record the forms as being sent: nothing goes, the user is told the disk is full, and
// nothing is left recorded or marked.
TEST_F(TaxEfileSending, ASendingThatCannotBeRecordedSendsNothing)
{
    Exec(QStringLiteral("CREATE TRIGGER full_disk BEFORE INSERT ON EfileSending BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"));
    frmTaxEfile* f = SingleRunOf({7, 8});
    dialogs.ExpectMsgBox(QStringLiteral("The forms could not be recorded as being sent: the disk is full.  Nothing has been sent."), ui::vbOK,
                         QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    EXPECT_EQ(dialogs.Shown().back().icon, ui::vbCritical);
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_FALSE(QFile::exists(UploadLogPath()));
    EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=N", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Record(), QStringList());
    EXPECT_EQ(shell.Opened(), QStringList());
}

// A record goes with its form: a form deleted takes its record along, and a record on a form
// still there speaks of that form, however its people were corrected since.
class TaxEfileSendingOwner : public TaxEfileSending {
protected:
    void SetUp() override
    {
        TaxEfileSending::SetUp();
        // Each form names its own employee, as the screens store it.
        Exec(QStringLiteral("UPDATE [1095C] SET R_SSN = (SELECT p.SSN FROM PERSON AS p WHERE p.COMPANYID = COMPFEDID AND p.PERSID = "
                            "[1095C].PERSID), R_FNAME = (SELECT p.FNAME FROM PERSON AS p WHERE p.COMPANYID = COMPFEDID AND p.PERSID = "
                            "[1095C].PERSID), R_LNAME = (SELECT p.LNAME FROM PERSON AS p WHERE p.COMPANYID = COMPFEDID AND p.PERSID = "
                            "[1095C].PERSID)"));
    }
    // Forms 7 and 8 sent by an earlier run that never learnt what became of them.
    static void SentWithOutcomeUnknown(const std::vector<FormKey>& forms)
    {
        ASSERT_TRUE(RecordSending(QStringLiteral("1095C"), forms));
        ASSERT_TRUE(SetOutcomeUnknown(QStringLiteral("1095C"), forms));
    }
    // A new employee of company 5 given the number persId, with a finished 1095-C of his own.
    static void NewEmployee(int persId, const QString& ssn, const QString& first, const QString& last)
    {
        Exec(QStringLiteral("INSERT INTO PERSON (PERSID, COMPANYID, SSN, FNAME, LNAME, NAME2, NAMELIST, COUNTRYCODE, [1095C]) "
                            "VALUES (?, 5, ?, ?, ?, '', ?, 'US', -1)"),
             {persId, ssn, first, last, ssn + QStringLiteral("   ") + last + QStringLiteral(", ") + first});
        Add1095C(5, persId, QStringLiteral("1"));
        Exec(QStringLiteral("UPDATE [1095C] SET R_SSN = ?, R_FNAME = ?, R_LNAME = ?, P_NAME = 'Acme Tools' WHERE COMPFEDID = 5 AND PERSID = ?"),
             {ssn, first, last, persId});
    }
    QString ErrorLog() const { return QString::fromUtf8(FileBytes(ErrorLogPath())); }
};

TEST_F(TaxEfileSendingOwner, AnEmployeeDeletedTakesHisRecordAndTheNewHolderOfHisNumberIsSentWithoutAQuestion)
{
    SentWithOutcomeUnknown({{5, 7, QStringLiteral("1")}, {5, 8, QStringLiteral("1")}});
    EXPECT_EQ(Record(), (QStringList{"5|7|1|U", "5|8|1|U"}));
    // Bob Ray deleted on the employee screen, reached from Manage Companies and Employees.
    Exec(QStringLiteral("UPDATE LogFile SET Tutorials = '0'"));
    const short outsideDataList = gOutsideDataList, tutorialClosed = gTutorialClosed;
    gOutsideMasterPayers = 0;
    gOutsideDataList = -1;
    gTutorialClosed = -1;
    InstallEmployeeScreenOpeners();
    frmMasterPayers* m = frmMasterPayersForm();
    ShowForm(m);
    for (int i = 0; i < m->cboCompany->ListCount(); ++i)
        if (m->cboCompany->List(i).right(9).trimmed() == QLatin1String("5"))
            Pick(m->cboCompany, i);
    for (int i = 0; i < m->lstEmployee->ListCount(); ++i)
        if (m->lstEmployee->List(i).right(9).trimmed() == QLatin1String("8"))
            Pick(m->lstEmployee, i);
    ASSERT_EQ(m->lblRecipientID->Caption(), QStringLiteral("8"));
    dialogs.ExpectModal(QStringLiteral("frmEmployees"), [&](ui::Form& form) {
        auto* e = static_cast<frmEmployees*>(&form);
        dialogs.ExpectMsgBox(Containing(QStringLiteral("Are you sure to delete this employee?")), ui::vbOK);
        Click(e->cmdDelete);
    });
    Click(m->cmdRecipientEdit);
    dialogs.VerifyAndClear();
    m->Unload();
    Settle();
    entryScreens().showEmployeeScreen = nullptr;
    gOutsideDataList = outsideDataList;
    gTutorialClosed = tutorialClosed;
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE COMPANYID = 5 AND PERSID = 8")), 0);
    EXPECT_EQ(Record(), QStringList{"5|7|1|U"});
    NewEmployee(8, QStringLiteral("234-56-7891"), QStringLiteral("Cal"), QStringLiteral("Nye"));

    // Cal Nye's form goes as any unsent form: nothing is asked about it.
    frmTaxEfile* f = SingleRunOf({8});
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    ASSERT_EQ(service.Requests().size(), 1u);
    ASSERT_EQ(UploadedRecords().size(), 1u);
    EXPECT_EQ(Marks(5), (QStringList{"7=N", "8=Y", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Record(), QStringList{"5|7|1|U"});
}

// A record on a present form is always asked about, whatever was corrected on the form since it
// went; the question shows whom the form was sent about beside whom it is about now, where they
// differ. A row of an earlier build, which does not say whom it was about, shows the form alone.
TEST_F(TaxEfileSendingOwner, ARecordOnAPresentFormIsAlwaysAskedAboutAndShowsThenAndNow)
{
    struct Case {
        const char* name;
        const char* change;   // applied to form 8 (or its company) after the sending
        const char* line;     // the question's line for the form
    };
    const Case cases[] = {
        {"nothing changed", "", "Bob Ray (Acme Tools)"},
        {"the TIN corrected", "UPDATE [1095C] SET R_SSN = '111-22-3334' WHERE PERSID = 8",
         "Bob Ray (Acme Tools): sent for SSN 111-22-3333, Bob Ray; now SSN 111-22-3334, Bob Ray"},
        {"the last name changed", "UPDATE [1095C] SET R_LNAME = 'Roe' WHERE PERSID = 8",
         "Bob Ray (Acme Tools): sent for SSN 111-22-3333, Bob Ray; now SSN 111-22-3333, Bob Roe"},
        {"the SSN and the name both corrected", "UPDATE [1095C] SET R_SSN = '234-56-7891', R_FNAME = 'Cal', R_LNAME = 'Nye' WHERE PERSID = 8",
         "Bob Ray (Acme Tools): sent for SSN 111-22-3333, Bob Ray; now SSN 234-56-7891, Cal Nye"},
        {"the company's EIN corrected", "UPDATE COMPANY SET COMP_ID = '20-7654321' WHERE COMPANYID = 5",
         "Bob Ray (Acme Tools): sent by EIN 20-1234567, Acme Tools; now EIN 20-7654321, Acme Tools"},
        {"the filer's EIN and name both corrected", "UPDATE COMPANY SET COMP_ID = '30-1111111', NAME = 'Bolt Works' WHERE COMPANYID = 5",
         "Bob Ray (Bolt Works): sent by EIN 20-1234567, Acme Tools; now EIN 30-1111111, Bolt Works"},
        {"a row of an earlier build",
         "UPDATE EfileSending SET RecipientTIN = NULL, RecipientFirst = NULL, RecipientLast = NULL, FilerTIN = NULL, FilerName = NULL; "
         "UPDATE [1095C] SET R_SSN = '234-56-7891', R_FNAME = 'Cal', R_LNAME = 'Nye' WHERE PERSID = 8; "
         "UPDATE COMPANY SET COMP_ID = '30-1111111', NAME = 'Bolt Works' WHERE COMPANYID = 5",
         "Bob Ray (Bolt Works)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM EfileSending"));
        Exec(QStringLiteral("UPDATE [1095C] SET R_SSN = '111-22-3333', R_FNAME = 'Bob', R_LNAME = 'Ray' WHERE PERSID = 8"));
        Exec(QStringLiteral("UPDATE COMPANY SET COMP_ID = '20-1234567', NAME = 'Acme Tools' WHERE COMPANYID = 5"));
        SentWithOutcomeUnknown({{5, 8, QStringLiteral("1")}});
        EXPECT_EQ(Rows(QStringLiteral("SELECT RecipientTIN, RecipientFirst, RecipientLast, FilerTIN, FilerName FROM EfileSending")),
                  QStringList{"111-22-3333|Bob|Ray|20-1234567|Acme Tools"});
        for (const QString& sql : QString::fromLatin1(c.change).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            Exec(sql);
        const std::vector<FormKey> asked = FormsOfUnknownOutcome(QStringLiteral("1095C"), {5, 123456});
        EXPECT_EQ(asked, (std::vector<FormKey>{FormKey{5, 8, QStringLiteral("1")}}));
        EXPECT_EQ(Record(), QStringList{"5|8|1|U"});
        EXPECT_EQ(SentFormNames(QStringLiteral("1095C"), asked), QStringList{QString::fromLatin1(c.line)});
    }
}

// An employee whose SSN and name were both corrected after his form went with the outcome not
// known: the run asks, showing the form as sent and as it is now; No leaves it out while the
// other form goes, and Yes sends it.
TEST_F(TaxEfileSendingOwner, AFormWhoseSSNAndNameWereBothCorrectedIsAskedAboutBeforeItGoesAgain)
{
    SentWithOutcomeUnknown({{5, 8, QStringLiteral("1")}});
    const QString before = Rows(QStringLiteral("SELECT RecipientTIN, RecipientFirst, RecipientLast FROM EfileSending")).join(QString());
    for (const char* table : {"PERSON", "[1095C]"}) {
        const QString prefix = QLatin1String(table) == QLatin1String("PERSON") ? QString() : QStringLiteral("R_");
        Exec(QStringLiteral("UPDATE %1 SET %2SSN = '234-56-7891', %2FNAME = 'Cal', %2LNAME = 'Nye' WHERE PERSID = 8")
                 .arg(QLatin1String(table), prefix));
    }
    const QStringList then = before.split(QLatin1Char('|'));
    ASSERT_EQ(then.size(), 3);
    const QString line = QStringLiteral("Cal Nye (Acme Tools): sent for SSN %1, %2 %3; now SSN 234-56-7891, Cal Nye").arg(then[0], then[1], then[2]);

    frmTaxEfile* f = SingleRunOf({7, 8});
    dialogs.ExpectMsgBox(SendAgainQuestion({line}), ui::vbNo, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(UploadedRecords().size(), 1u);
    EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=N", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Record(), QStringList{"5|8|1|U"});
    f->Unload();
    Settle();

    f = SingleRunOf({8});
    dialogs.ExpectMsgBox(SendAgainQuestion({line}), ui::vbYes, QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    ASSERT_EQ(service.Requests().size(), 2u);
    EXPECT_EQ(UploadedRecords().size(), 1u);
    EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Record(), QStringList());
}

// The copy that leaves out the forms the user chose not to send again leaves out a form whose
// SSN and name were both corrected since it went, and only that one.
TEST_F(TaxEfileSendingOwner, TheCopyLeavesOutARecordedFormWhoseSSNAndNameWereCorrected)
{
    SentWithOutcomeUnknown({{5, 8, QStringLiteral("1")}});
    Exec(QStringLiteral("UPDATE [1095C] SET R_SSN = '234-56-7891', R_FNAME = 'Cal', R_LNAME = 'Nye' WHERE PERSID = 8"));
    IRSRecordInput in;
    in.formLink = QStringLiteral("1095C");
    in.companyId = 5;
    in.mode = EfileMode::SingleCompany;
    in.recipients = {{7, QStringLiteral("1")}, {8, QStringLiteral("1")}};
    in.leaveOutUnknownOutcome = true;
    const IRSRecordResult r = CreateIRSRecord(in);
    ASSERT_EQ(r.status, IRSRecordStatus::Copied) << r.error.toStdString();
    EXPECT_EQ(r.copied, (std::vector<FormKey>{FormKey{5, 7, QStringLiteral("1")}}));
    EXPECT_EQ(Record(), QStringList{"5|8|1|U"});
}

// A database whose record of sendings an earlier build made: the upkeep adds the columns and the
// triggers, drops the rows whose form that build deleted, and keeps asking about the others
// (they do not say whom they were about, so a changed form is asked about too).
TEST_F(TaxEfileSendingOwner, AnEarlierBuildsRecordIsUpgradedAndItsRowsStillAskedAbout)
{
    Exec(QStringLiteral("DROP TABLE EfileSending"));
    for (const char* form : {"1095C", "1095B"})
        Exec(QStringLiteral("DROP TRIGGER [EfileSending_%1_Gone]").arg(QLatin1String(form)));
    db::TableLayout old;
    old.name = QStringLiteral("EfileSending");
    old.text(QStringLiteral("FormLink"), 5, true, false)
        .longInt(QStringLiteral("COMPANYID"), QString(), true)
        .longInt(QStringLiteral("PERSID"), QString(), true)
        .text(QStringLiteral("ID_CLIENT"), 10, true)
        .text(QStringLiteral("State"), 1, true, false, QStringLiteral("'S'"))
        .date(QStringLiteral("SentAt"));
    old.index(QStringLiteral("FormKey"), {QStringLiteral("FormLink"), QStringLiteral("COMPANYID"), QStringLiteral("PERSID"),
                                          QStringLiteral("ID_CLIENT")},
              false, true);
    Db().CreateTable(old);
    // Bob Ray's form since deleted (that build left the row) and another employee's in its place.
    Exec(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State, SentAt) VALUES "
                        "('1095C', 5, 8, '1', 'U', '2026-12-14 10:00:00'), ('1095C', 5, 7, '1', 'U', '2026-12-14 10:00:00'), "
                        "('1095C', 5, 12, '1', 'U', '2026-12-14 10:00:00'), ('1095B', 5, 7, '1', 'U', '2026-12-14 10:00:00')"));
    Exec(QStringLiteral("UPDATE [1095C] SET R_SSN = '234-56-7891', R_FNAME = 'Cal', R_LNAME = 'Nye' WHERE PERSID = 8"));
    Exec(QStringLiteral("UPDATE PERSON SET SSN = '234-56-7891', FNAME = 'Cal', LNAME = 'Nye' WHERE PERSID = 8"));

    UpgradeEfileSendingTable();
    QStringList columns;
    for (const db::FieldDef& c : Db().GetTableDef(QStringLiteral("EfileSending")).fields)
        columns << c.name;
    EXPECT_EQ(columns, (QStringList{"FormLink", "COMPANYID", "PERSID", "ID_CLIENT", "State", "SentAt", "RecipientTIN", "RecipientFirst",
                                    "RecipientLast", "FilerTIN", "FilerName"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT FormLink, COMPANYID, PERSID, ID_CLIENT, State, RecipientTIN, FilerTIN FROM EfileSending ORDER BY rowid")),
              (QStringList{"1095C|5|8|1|U|<null>|<null>", "1095C|5|7|1|U|<null>|<null>"}));
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("1 record(s) of 1095C forms deleted before this version dropped")));
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("1 record(s) of 1095B forms deleted before this version dropped")));
    UpgradeEfileSendingTable();
    EXPECT_EQ(Record(), (QStringList{"5|7|1|U", "5|8|1|U"}));

    // Both still asked about; sent again on the user's word, they are marked and their rows go.
    frmTaxEfile* f = SingleRunOf({7, 8});
    dialogs.ExpectMsgBox(SendAgainQuestion({QStringLiteral("Cal Nye (Acme Tools)"), QStringLiteral("Ann Lee (Acme Tools)")}), ui::vbYes,
                         QStringLiteral("E-file My Forms"));
    Click(f->cmdEfile);
    dialogs.VerifyAndClear();
    EXPECT_EQ(Marks(5), (QStringList{"7=Y", "8=Y", "9=N", "10=N", "11=Y"}));
    EXPECT_EQ(Record(), QStringList());
    // The triggers came with the upgrade: a form deleted now takes its row.
    SentWithOutcomeUnknown({{5, 9, QStringLiteral("1")}});
    Exec(QStringLiteral("DELETE FROM [1095C] WHERE PERSID = 9"));
    EXPECT_EQ(Record(), QStringList());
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
        // The service's own reason follows.
        {"refused with its reason",
         FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":false,\"Message\":\"Bad TIN in row 12\"}}"),
         QStringLiteral("There are errors in your upload file.\r\n\r\nBad TIN in row 12"), ui::vbCritical, kOld, QString()},
    };
    const QByteArray partner = "\"PartnerWebAddress\":\"http://127.0.0.1/Secure/F.aspx\"";
    cases.push_back({"success only in a list beside a refused result",
                     FakeEfileService::Reply(200, "{\"Details\":[{\"Successful\":true}],\"UploadDataResult\":{\"Successful\":false,"
                                                  + partner + "}}"),
                     QStringLiteral("There are errors in your upload file."), ui::vbCritical, kOld, QString()});
    // Answers that cannot be used: the service received the upload, and what it did with it is not
    // known; nothing stored, nothing opened.
    const std::pair<const char*, FakeEfileService::Answer> unusable[] = {
        {"success only in the result's details",
         FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Details\":[{\"Record\":1,\"Successful\":true}]," + partner + "}}")},
        {"Successful as a text", FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":\"true\"," + partner + "}}")},
        {"answer not JSON", FakeEfileService::Reply(200, "Successful:true,PartnerWebAddress:http://127.0.0.1/Secure/F.aspx")},
        {"empty object", FakeEfileService::Reply(200, "{}")},
    };
    for (const auto& [name, answer] : unusable)
        cases.push_back({name, answer, kUnknownAnswerNotRead, ui::vbCritical, kOld, QString()});
    // A client error says the upload was not taken; a server error may come after the service took it.
    cases.push_back({"client error", FakeEfileService::Reply(400, "{\"Message\":\"Bad request\"}"),
                     QStringLiteral("The e-file service answered with status 400 and did not take your data.  Your forms have not "
                                    "been marked as e-filed.\r\n\r\nPlease try again later or call Customer Service: ")
                         + QString::fromLatin1(efile::kSupportPhone) + QStringLiteral(" for assistance."),
                     ui::vbCritical, kOld, QString()});
    cases.push_back({"server error", FakeEfileService::ServerError(), UnknownAfterStatus(500), ui::vbCritical, kOld, QString()});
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
