// The upload program on its own: started as the e-file run starts it, from a program folder, with
// its four arguments, against the loopback fake service. Its log (standard output) keeps its nine
// numbered lines whatever happens, says what the service answered, and never shows a password.
#include "efile/upload/UploadAnswer.h"
#include "platform/http/JsonPost.h"
#include "platform/workbook/WorkbookWriter.h"
#include "support/FakeEfileService.h"
#include "support/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <optional>
#include <gtest/gtest.h>

namespace {

using testing_support::FakeEfileService;

struct ProgramRun {
    int exitCode = -1;
    QByteArray output;
    QStringList lines;     // the log's lines (the last one ends in a line feed)
    QString said;          // standard error: what happened, in words
};

class EfileUploadProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testing_support::InstallUploadProgram(folder.path()));
        QDir().mkpath(folder.file(QStringLiteral("E-file")));
        workbook = folder.file(QStringLiteral("E-file/1095-C.xlsx"));
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::UploadResult(true, kPartner));
    }

    // An upload workbook as the e-file run lays it out: the form in row 2, the number of records
    // in row 4, the records from row 12 with the form in column 1.
    void WriteWorkbook(int records, const QString& form = QStringLiteral("1095-C"), int rowsWritten = -1)
    {
        wb::WorkbookWriter out(workbook);
        const int sheet = out.AddSheet(form);
        out.WriteString(sheet, 1, 1, QStringLiteral("2015 Filarion by Quorvane upload workbook"));
        out.WriteString(sheet, 2, 1, QStringLiteral("Form"));
        out.WriteString(sheet, 2, 2, form);
        out.WriteString(sheet, 4, 1, QStringLiteral("Records"));
        out.WriteString(sheet, 4, 2, QString::number(records));
        out.WriteString(sheet, 6, 1, QStringLiteral("First record row"));
        out.WriteString(sheet, 6, 2, QStringLiteral("12"));
        out.WriteHeader(sheet, 11, {QStringLiteral("FormType"), QStringLiteral("pfin"), QStringLiteral("pname")});
        for (int i = 0; i < (rowsWritten < 0 ? records : rowsWritten); ++i) {
            out.WriteString(sheet, 12 + i, 1, form);
            out.WriteString(sheet, 12 + i, 2, QStringLiteral("12-3456789"));
            out.WriteString(sheet, 12 + i, 3, QStringLiteral("Acme \"Widgets\" Inc"));
        }
        QString error;
        ASSERT_TRUE(out.Close(&error)) << error.toStdString();
    }

    ProgramRun Start(const QStringList& arguments, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProgram(folder.file(QStringLiteral("EfileUpload")));
        p.setArguments(arguments);
        p.setProcessEnvironment(environment);
        p.start();
        EXPECT_TRUE(p.waitForFinished(60000));
        ProgramRun r;
        r.exitCode = p.exitCode();
        r.output = p.readAllStandardOutput();
        r.lines = QString::fromUtf8(r.output).split(QLatin1Char('\n'));
        if (r.lines.value(r.lines.size() - 1).isEmpty())
            r.lines.removeLast();
        r.said = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return r;
    }

    QStringList Arguments(const QString& address = QString())
    {
        return {workbook, FakeEfileService::SampleUserId(), QStringLiteral("ACA"),
                address.isNull() ? service.BaseAddress() + QStringLiteral("/WebService/TaxFormImportService.svc") : address};
    }

    const QString kPartner = QStringLiteral("http://127.0.0.1/Secure/FormsInProgress.aspx?ReturnUrl=x&fn=1");
    testing_support::ProgramFolder folder{false};
    FakeEfileService service;
    QString workbook;
};

TEST_F(EfileUploadProgramTest, UploadsTheWorkbookAndWritesTheNineLinesOfItsLog)
{
    WriteWorkbook(3);
    const ProgramRun r = Start(Arguments());

    EXPECT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.lines.size(), 9);
    EXPECT_TRUE(r.lines[0].startsWith(QLatin1String("Program = EfileUpload ")));
    EXPECT_TRUE(r.lines[1].startsWith(QLatin1String("Date = ")));
    EXPECT_EQ(r.lines[2], QStringLiteral("Workbook = ") + workbook);
    EXPECT_EQ(r.lines[3], QStringLiteral("User ID = ") + FakeEfileService::SampleUserId());
    EXPECT_EQ(r.lines[4], QStringLiteral("Service address = ") + Arguments()[3]);
    EXPECT_EQ(r.lines[5], QStringLiteral("Result = 1"));
    EXPECT_EQ(r.lines[6], QStringLiteral("PartnerWebAddress = ") + kPartner);
    EXPECT_EQ(r.lines[7], QStringLiteral("Answer = uploaded"));
    EXPECT_EQ(r.lines[8], QStringLiteral("Message = "));
    // The run counts a log under 200 bytes as a failed upload.
    EXPECT_GE(r.output.size(), 200);
    EXPECT_EQ(r.said, QStringLiteral("The workbook was uploaded."));

    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, QStringLiteral("POST"));
    EXPECT_EQ(requests[0].path, QStringLiteral("/WebService/TaxFormImportService.svc/json/UploadData"));
    EXPECT_TRUE(requests[0].contentType.startsWith("application/json"));
    ASSERT_TRUE(requests[0].IsValidJson());
    const QJsonObject body = requests[0].Json();
    EXPECT_EQ(body.value(QStringLiteral("userId")).toString(), FakeEfileService::SampleUserId());
    QFile sent(workbook);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromBase64(body.value(QStringLiteral("data")).toString().toLatin1()), sent.readAll());
}

// The upload result's own Successful decides, whatever the details of its records say; a
// partner address that is null or missing gives an empty line 7.
TEST_F(EfileUploadProgramTest, TheResultsOwnSuccessfulDecides)
{
    struct Case {
        const char* name;
        QByteArray body;
        QString partner;
    };
    const Case cases[] = {
        {"a record refused in the details", "{\"UploadDataResult\":{\"Details\":[{\"Record\":1,\"Successful\":false}],"
                                            "\"Successful\":true,\"PartnerWebAddress\":\" " + kPartner.toUtf8() + " \"}}", kPartner},
        {"partner address null", "{\"UploadDataResult\":{\"Successful\":true,\"PartnerWebAddress\":null}}", QString()},
        {"partner address missing", "{\"UploadDataResult\":{\"Successful\":true}}", QString()},
    };
    WriteWorkbook(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::Reply(200, c.body));
        const ProgramRun r = Start(Arguments());
        EXPECT_EQ(r.exitCode, 0);
        ASSERT_EQ(r.lines.size(), 9);
        EXPECT_EQ(r.lines[5], QStringLiteral("Result = 1"));
        EXPECT_EQ(r.lines[6], QStringLiteral("PartnerWebAddress = ") + c.partner);
        EXPECT_EQ(r.said, QStringLiteral("The workbook was uploaded."));
    }
}

TEST_F(EfileUploadProgramTest, AnAddressWithATrailingSlashPostsToTheSameOperation)
{
    WriteWorkbook(1);
    const ProgramRun r = Start(Arguments(service.BaseAddress() + QStringLiteral("/WebService/TaxFormImportService.svc/")));
    EXPECT_EQ(r.lines.value(5), QStringLiteral("Result = 1"));
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].path, QStringLiteral("/WebService/TaxFormImportService.svc/json/UploadData"));
}

// Every way an upload does not happen: line 6 reads "Result = 0", the nine lines are all there,
// lines 8 and 9 say what the service answered (or, with none, why), and nothing is sent that
// should not be. An answer of status 200 that cannot be used leaves the outcome unknown (exit 3):
// the service received the workbook.
TEST_F(EfileUploadProgramTest, FailuresWriteResultZeroOnLineSix)
{
    struct Case {
        const char* name;
        std::function<QStringList()> prepare;
        bool reachesService;
        int exitCode;
        const char* said = "";                 // how the reason begins, when it matters
        const char* answer = "Answer = none";  // line 8
        const char* message = "Message = ";    // how line 9 begins
    };
    std::vector<Case> cases = {
        {"three arguments", [&] { WriteWorkbook(1); return Arguments().mid(0, 3); }, false, 2},
        {"five arguments", [&] { WriteWorkbook(1); return Arguments() << QStringLiteral("extra"); }, false, 2},
        {"empty user id", [&] { WriteWorkbook(1); auto a = Arguments(); a[1] = QString(); return a; }, false, 1},
        {"address not a web address", [&] { WriteWorkbook(1); return Arguments(QStringLiteral("not an address")); }, false, 1},
        {"missing workbook", [&] { return Arguments(); }, false, 1},
        {"damaged workbook", [&] {
             QFile f(workbook);
             f.open(QIODevice::WriteOnly);
             f.write("PK\x03\x04 this is not a workbook at all");
             return Arguments();
         }, false, 1},
        {"workbook without records", [&] { WriteWorkbook(0); return Arguments(); }, false, 1},
        {"workbook short of its records", [&] { WriteWorkbook(3, QStringLiteral("1095-C"), 2); return Arguments(); }, false, 1},
        {"unreachable service", [&] {
             WriteWorkbook(1);
             QTcpServer closed;
             closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
             const quint16 port = closed.serverPort();
             closed.close();
             return Arguments(QStringLiteral("http://127.0.0.1:%1/WebService/TaxFormImportService.svc").arg(port));
         }, false, 1},
        {"host other than loopback", [&] { WriteWorkbook(1); return Arguments(QStringLiteral("https://example.com/WebService")); }, false, 1},
        {"upload refused", [&] {
             WriteWorkbook(1);
             service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::UploadResult(false, kPartner));
             return Arguments();
         }, true, 1, "The service refused the upload.", "Answer = refused"},
    };
    // Answers that do not say, at UploadDataResult.Successful, that the upload was taken.
    const QByteArray partner = "\"PartnerWebAddress\":\"" + kPartner.toUtf8() + "\"";
    cases.push_back({"success only in a list beside a refused result", [&] {
                         WriteWorkbook(1);
                         service.SetAnswer(FakeEfileService::kUpload,
                                           FakeEfileService::Reply(200, "{\"Details\":[{\"Successful\":true}],"
                                                                        "\"UploadDataResult\":{\"Successful\":false," + partner + "}}"));
                         return Arguments();
                     }, true, 1, "The service refused the upload.", "Answer = refused"});
    struct Unusable {
        const char* name;
        FakeEfileService::Answer answer;
        const char* line8 = "Answer = unusable";
        const char* line9 = "Message = The service's answer ";
        int exitCode = efile::kUploadOutcomeUnknownExit;
    };
    const Unusable answers[] = {
        {"success only in the result's details",
         FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Details\":[{\"Record\":1,\"Successful\":true}]," + partner + "}}")},
        {"success outside the result", FakeEfileService::Reply(200, "{\"Successful\":true," + partner + "}")},
        {"Successful missing", FakeEfileService::Reply(200, "{\"UploadDataResult\":{" + partner + "}}")},
        {"Successful as a text", FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":\"true\"," + partner + "}}")},
        {"Successful as a number", FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":1," + partner + "}}")},
        {"partner address not a text", FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":true,\"PartnerWebAddress\":7}}")},
        // A redirect or a client error turns the workbook away before the service acts on it.
        {"client error", FakeEfileService::Reply(400, "{\"Message\":\"Bad request\"}"), "Answer = status 400", "Message = ", 1},
        {"too many requests", FakeEfileService::Raw("HTTP/1.1 429 Too Many Requests\r\nRetry-After: 60\r\nContent-Length: 0\r\n\r\n"),
         "Answer = status 429", "Message = ", 1},
        {"redirect", FakeEfileService::Raw("HTTP/1.1 302 Found\r\nLocation: https://elsewhere.example/\r\nContent-Length: 0\r\n\r\n"),
         "Answer = status 302", "Message = ", 1},
        {"not JSON", FakeEfileService::Reply(200, "UploadDataResult:Successful:true,PartnerWebAddress:" + kPartner.toUtf8())},
        {"empty object", FakeEfileService::Reply(200, "{}")},
    };
    // A server's or gateway's error, come after the service read the whole workbook, may come
    // after it stored the upload: a 503 too, with a Retry-After or without, and whatever the body
    // says (a success included).
    const struct {
        const char* name;
        FakeEfileService::Answer answer;
        const char* line8;
    } serverErrors[] = {
        {"500 without a body", FakeEfileService::Reply(500, QByteArray()), "Answer = status 500"},
        {"500 with an error page", FakeEfileService::ServerError(), "Answer = status 500"},
        {"500 with a success", FakeEfileService::Reply(500, FakeEfileService::UploadResult(true, kPartner).body), "Answer = status 500"},
        {"502 with a body", FakeEfileService::Reply(502, "<html>gateway</html>"), "Answer = status 502"},
        {"503 without a body", FakeEfileService::Reply(503, QByteArray()), "Answer = status 503"},
        {"503 with a Retry-After and a body",
         FakeEfileService::Raw("HTTP/1.1 503 Service Unavailable\r\nRetry-After: 120\r\nContent-Length: 11\r\n\r\ntry later\r\n"),
         "Answer = status 503"},
        {"504 with a body", FakeEfileService::Reply(504, "<html>gateway</html>"), "Answer = status 504"},
        {"520 without a body", FakeEfileService::Reply(520, QByteArray()), "Answer = status 520"},
        {"520 with a body", FakeEfileService::Reply(520, "<html>unknown error</html>"), "Answer = status 520"},
        {"524 without a body", FakeEfileService::Reply(524, QByteArray()), "Answer = status 524"},
        {"524 with a body", FakeEfileService::Reply(524, "<html>a timeout occurred</html>"), "Answer = status 524"},
    };
    for (const auto& e : serverErrors)
        cases.push_back({e.name, [&, a = e.answer] {
                             WriteWorkbook(1);
                             service.SetAnswer(FakeEfileService::kUpload, a);
                             return Arguments();
                         }, true, efile::kUploadOutcomeUnknownExit, "The service, or a gateway before it, answered with status ",
                         e.line8, "Message = "});
    for (const Unusable& u : answers)
        cases.push_back({u.name, [&, a = u.answer] { WriteWorkbook(1); service.SetAnswer(FakeEfileService::kUpload, a); return Arguments(); },
                         true, u.exitCode, "The service's answer could not be used: ", u.line8, u.line9});
    cases.push_back({"upload refused with a partner page", [&] {
                         WriteWorkbook(1);
                         service.SetAnswer(FakeEfileService::kUpload,
                                           FakeEfileService::Reply(200, "{\"UploadDataResult\":{\"Successful\":false,\"Message\":\"Row 12: bad EIN\","
                                                                   + partner + "}}"));
                         return Arguments();
                     }, true, 1, "The service refused the upload. Row 12: bad EIN", "Answer = refused", "Message = Row 12: bad EIN"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(workbook);
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::UploadResult(true, kPartner));
        const size_t before = service.Requests().size();
        const QStringList args = c.prepare();
        const ProgramRun r = Start(args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        ASSERT_EQ(r.lines.size(), 9);
        EXPECT_EQ(r.lines[5], QStringLiteral("Result = 0"));
        // No partner page for the run to open.
        EXPECT_EQ(r.lines[6], QStringLiteral("PartnerWebAddress = "));
        EXPECT_EQ(r.lines[7], QLatin1String(c.answer));
        EXPECT_TRUE(r.lines[8].startsWith(QLatin1String(c.message))) << r.lines[8].toStdString();
        if (QByteArray(c.answer) == "Answer = none") {
            // Why nothing was sent, or why no answer came, as standard error says it.
            EXPECT_EQ(r.lines[8], QStringLiteral("Message = ") + efile::ServiceWords(r.said));
        } else if (QByteArray(c.message) == "Message = ") {
            EXPECT_EQ(r.lines[8], QLatin1String(c.message));
        }
        EXPECT_FALSE(r.said.isEmpty());
        EXPECT_TRUE(r.said.startsWith(QLatin1String(c.said))) << r.said.toStdString();
        EXPECT_NE(r.said, QStringLiteral("The workbook was uploaded."));
        // Whether the service took it is not known exactly when the program says so.
        EXPECT_EQ(r.said.endsWith(QLatin1String("Whether it received the workbook is not known.")),
                  c.exitCode == efile::kUploadOutcomeUnknownExit) << r.said.toStdString();
        if (c.reachesService) {
            EXPECT_EQ(service.Requests().size() - before, 1u);
        }
        else
            EXPECT_EQ(service.Requests().size(), before);
        EXPECT_FALSE(QString::fromUtf8(r.output).contains(QLatin1String("password"), Qt::CaseInsensitive));
    }
}

// A service that reads the whole workbook and then closes the connection without answering may
// have taken it: the workbook is sent once, the log says it was not uploaded, and the exit code
// tells the run that the outcome is not known.
TEST_F(EfileUploadProgramTest, AServiceThatClosesWithoutAnsweringGetsTheWorkbookOnce)
{
    const std::pair<const char*, FakeEfileService::Answer> cases[] = {
        {"closed in order", FakeEfileService::Hangup()},
        {"reset", FakeEfileService::CloseConnection()},
    };
    WriteWorkbook(2);
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        service.SetAnswer(FakeEfileService::kUpload, answer);
        const size_t before = service.RequestCount();
        const ProgramRun r = Start(Arguments());
        EXPECT_EQ(r.exitCode, 3);
        ASSERT_EQ(r.lines.size(), 9);
        EXPECT_EQ(r.lines[5], QStringLiteral("Result = 0"));
        EXPECT_EQ(r.lines[6], QStringLiteral("PartnerWebAddress = "));
        EXPECT_EQ(r.lines[7], QStringLiteral("Answer = none"));
        EXPECT_TRUE(r.lines[8].startsWith(QLatin1String("Message = No answer came: The connection with the server was terminated")))
            << r.lines[8].toStdString();
        EXPECT_TRUE(r.said.startsWith(QLatin1String("The service did not answer after the workbook was sent: ")))
            << r.said.toStdString();
        EXPECT_TRUE(r.said.endsWith(QLatin1String("Whether it received the workbook is not known."))) << r.said.toStdString();
        EXPECT_EQ(service.RequestCount() - before, 1u);
    }
}

// An answer that announces more than the program reads (1 MB) is refused as soon as its size is
// read, however large or overflowing: the program ends on its own with its nine lines, and since an
// answer came that it could not read, says that whether the service took the workbook is not known.
TEST_F(EfileUploadProgramTest, AnAnswerAnnouncingAHugeSizeEndsTheProgramWithItsLog)
{
    const std::pair<const char*, QByteArray> cases[] = {
        {"chunk of 15 hex digits", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFF\r\n{\"Upload"},
        {"chunk of about 550 GB", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7FFFFFFF11\r\n{"},
        {"Content-Length of 1 GiB", "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n{\"UploadDataResult\":"},
    };
    WriteWorkbook(1);
    for (const auto& [name, head] : cases) {
        SCOPED_TRACE(name);
        // The connection stays open after the head: only the refusal of the size ends the exchange.
        service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::Hold(head));
        const size_t before = service.RequestCount();
        const ProgramRun r = Start(Arguments());
        EXPECT_EQ(r.exitCode, 3);
        ASSERT_EQ(r.lines.size(), 9);
        EXPECT_EQ(r.lines[5], QStringLiteral("Result = 0"));
        EXPECT_EQ(r.lines[6], QStringLiteral("PartnerWebAddress = "));
        EXPECT_EQ(r.lines[7], QStringLiteral("Answer = unusable"));
        EXPECT_EQ(r.lines[8], QStringLiteral("Message = The answer could not be read: The server returned an invalid or "
                                             "unrecognized response (answer larger than 1048576 bytes) (12152)."));
        EXPECT_TRUE(r.said.startsWith(QLatin1String("The service's answer could not be read after the workbook was sent: ")))
            << r.said.toStdString();
        EXPECT_TRUE(r.said.contains(QLatin1String("answer larger than 1048576 bytes"))) << r.said.toStdString();
        EXPECT_TRUE(r.said.endsWith(QLatin1String("Whether it received the workbook is not known."))) << r.said.toStdString();
        EXPECT_EQ(service.RequestCount() - before, 1u);
    }
}

// The proxy settings of the environment, as the upload program reads them for a service named by
// its host (the loopback guard lifted: the only connection made is to a proxy on this machine).
// A setting the program cannot read is named, with what is wrong and the variable it stands in,
// and nothing is sent: no connection around it, directly or otherwise; it never shows the user
// name or password. A setting it reads leads to the proxy it names; a proxy that takes the
// connection and never answers CONNECT is named when the time limit runs out. Each of these
// reached no service: the log says so, and the run may send the forms again.
TEST_F(EfileUploadProgramTest, AProxySettingItCannotReadIsNamedAndNothingIsSent)
{
    WriteWorkbook(1);
    const QString named = QStringLiteral("https://efile.invalid/WebService/TaxFormImportService.svc");
    FakeEfileService proxy;
    const QByteArray at = "127.0.0.1:" + QByteArray::number(proxy.Port());
    const QString cannot = QStringLiteral("The service could not be reached: The proxy address in %1 cannot be read: %2 (12033).");
    const struct {
        const char* name;
        std::vector<std::pair<const char*, QByteArray>> settings;
        QString said;                // standard error, whole
        int connects = 0;            // CONNECTs the proxy receives
        FakeEfileService::Answer answer = FakeEfileService::Raw("HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
        QString service = {};        // the service's address, where not the named host
    } cases[] = {
        {"a raw @ in the password", {{"https_proxy", "http://ann:s3@cr3t@" + at}},
         cannot.arg("https_proxy", "the user name or password holds \"@\" as it stands; write it as %40")},
        {"a raw # in the password, in capitals", {{"HTTPS_PROXY", "http://ann:s3#cr3t@" + at}},
         cannot.arg("HTTPS_PROXY", "the user name or password holds \"#\" as it stands; write it as %23")},
        {"a raw / in the password", {{"https_proxy", "http://ann:s3/cr3t@" + at}},
         cannot.arg("https_proxy", "the user name or password holds \"/\" as it stands; write it as %2F")},
        {"an https:// proxy", {{"https_proxy", "https://" + at}},
         cannot.arg("https_proxy", "a proxy given as https:// cannot be used; the program speaks to a proxy given as "
                                   "http://host:port or socks5://host:port")},
        {"a socks4:// proxy in http_proxy, which serves https too", {{"http_proxy", "socks4://" + at}},
         cannot.arg("http_proxy", "a proxy given as socks4:// cannot be used; the program speaks to a proxy given as "
                                  "http://host:port or socks5://host:port")},
        {"port 99999", {{"HTTP_PROXY", "127.0.0.1:99999"}},
         cannot.arg("HTTP_PROXY", "the port 99999 is not a port number (1 to 65535)")},
        {"a port that is no number", {{"https_proxy", "http://proxy.invalid:31x8"}},
         cannot.arg("https_proxy", "its port is not a number (1 to 65535)")},
        {"no host", {{"https_proxy", "http://ann:s3cr3t@:3128"}}, cannot.arg("https_proxy", "it names no proxy host")},
        {"a user and password without \"@host\"", {{"https_proxy", "http://ann:12cr3t"}},
         cannot.arg("https_proxy", "it names no proxy host (a user name and password are written user:password@host:port)")},
        {"a password of digits without \"@host\"", {{"https_proxy", "http://admin:12345678"}},
         cannot.arg("https_proxy", "it names no proxy host (a user name and password are written user:password@host:port)")},
        {"https_proxy unreadable, http_proxy fine: nothing goes around it",
         {{"https_proxy", "http://" + at + "/proxy/path"}, {"http_proxy", "http://" + at}},
         cannot.arg("https_proxy", "it holds more than a host and a port")},
        // Read, and followed: the proxy is asked for the tunnel (and refuses it).
        {"user and password written with %40 and %2F", {{"https_proxy", "http://ann:s3%40cr%2F3t@" + at + "/"}},
         QStringLiteral("The service could not be reached: The proxy server %1 refused to connect to efile.invalid:443 "
                        "(502 Bad Gateway) (12029).").arg(QString::fromLatin1(at)), 1},
        {"a \"%\" that begins no %XX", {{"https_proxy", "http://ann:50%offcr3t@" + at}},
         QStringLiteral("The service could not be reached: The proxy server %1 refused to connect to efile.invalid:443 "
                        "(502 Bad Gateway) (12029).").arg(QString::fromLatin1(at)), 1},
        {"a proxy that takes the connection and never answers", {{"https_proxy", "http://" + at}},
         QStringLiteral("The service could not be reached: The proxy server %1 did not answer the request to connect to "
                        "efile.invalid:443 in 800 milliseconds (12002).").arg(QString::fromLatin1(at)), 1,
         FakeEfileService::NoAnswer()},
        // This machine is never reached through a proxy: the setting is not read for it.
        {"the service on this machine", {{"https_proxy", "http://ann:s3@cr3t@" + at}, {"http_proxy", "socks4://" + at}},
         QStringLiteral("The workbook was uploaded."), 0, FakeEfileService::NoAnswer(), Arguments()[3]},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
            env.remove(QLatin1String(variable));
        for (const auto& [variable, value] : c.settings)
            env.insert(QLatin1String(variable), QString::fromLatin1(value));
        env.insert(QLatin1String(http::kLoopbackGuardVariable), QStringLiteral("0"));
        env.insert(QLatin1String(efile::kUploadTimeLimitVariable), QStringLiteral("800"));
        proxy.SetOtherAnswer(c.answer);
        const size_t before = proxy.RequestCount(), sentBefore = service.RequestCount();
        const ProgramRun r = Start(Arguments(c.service.isEmpty() ? named : c.service), env);
        EXPECT_EQ(r.said, c.said);
        ASSERT_EQ(r.lines.size(), 9);
        const bool uploaded = !c.service.isEmpty();
        EXPECT_EQ(r.exitCode, uploaded ? 0 : 1);
        EXPECT_EQ(r.lines[5], uploaded ? QStringLiteral("Result = 1") : QStringLiteral("Result = 0"));
        if (!uploaded) {
            EXPECT_EQ(r.lines[7], QStringLiteral("Answer = none"));
            EXPECT_EQ(r.lines[8], QStringLiteral("Message = ") + efile::ServiceWords(r.said));
        }
        EXPECT_EQ(proxy.RequestCount() - before, size_t(c.connects));
        if (c.connects) {
            EXPECT_EQ(proxy.Requests().back().method, QStringLiteral("CONNECT"));
            // The log-in goes to the proxy as the setting wrote it ("%" and two hex digits decoded, any other "%" as it stands).
            const QByteArray logIn = proxy.Requests().back().Header("proxy-authorization");
            if (c.settings.front().second.contains("50%off")) {
                EXPECT_EQ(logIn, "Basic " + QByteArray("ann:50%offcr3t").toBase64());
            }
        }
        EXPECT_EQ(service.RequestCount() - sentBefore, uploaded ? 1u : 0u);
        EXPECT_FALSE(QString::fromUtf8(r.output).contains(QLatin1String("cr3t"))) << "the password is never shown";
        EXPECT_FALSE(r.said.contains(QLatin1String("cr3t"))) << "the password is never shown";
    }
}

// The service's words go on line 9 as one line, however they come: line breaks become blanks and
// a very long message is cut.
TEST_F(EfileUploadProgramTest, TheServicesWordsStayOnOneLineOfTheLog)
{
    WriteWorkbook(1);
    const QString longWords = QStringLiteral("Bad TIN in row 12. ").repeated(100);
    const struct {
        const char* name;
        QString words;
        QString line9;
    } cases[] = {
        {"line breaks", QStringLiteral("Bad TIN in row 12\r\nBad ZIP in row 14\n\tsee the guide"),
         QStringLiteral("Message = Bad TIN in row 12  Bad ZIP in row 14  see the guide")},
        {"2,000 characters", longWords, QStringLiteral("Message = ") + longWords.left(500).trimmed() + QStringLiteral("...")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject result{{QStringLiteral("Successful"), false}, {QStringLiteral("Message"), c.words}};
        service.SetAnswer(FakeEfileService::kUpload,
                          FakeEfileService::Reply(200, QJsonDocument(QJsonObject{{QStringLiteral("UploadDataResult"), result}})
                                                           .toJson(QJsonDocument::Compact)));
        const ProgramRun r = Start(Arguments());
        EXPECT_EQ(r.exitCode, 1);
        ASSERT_EQ(r.lines.size(), 9);
        EXPECT_EQ(r.lines[7], QStringLiteral("Answer = refused"));
        EXPECT_EQ(r.lines[8], c.line9);
    }
}

} // namespace

// Its log on a full disk (standard output into /dev/full, which refuses every write with ENOSPC):
// once the workbook went out, what became of it cannot reach the run, so the program ends as an
// outcome not known, whatever the service answered. A workbook that never went out is still told
// as not sent.
TEST_F(EfileUploadProgramTest, ALogThatCannotBeWrittenAfterTheWorkbookWentOutEndsAsAnOutcomeNotKnown)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    struct Case {
        const char* name;
        std::optional<FakeEfileService::Answer> answer;   // none: the service cannot be reached
        int exitCode;
        size_t requests;
    };
    const Case cases[] = {
        {"taken", FakeEfileService::UploadResult(true, kPartner), 3, 1},
        {"refused", FakeEfileService::UploadResult(false, QString()), 3, 1},
        {"a gateway's 503", FakeEfileService::Reply(503, "<html>Service Unavailable</html>"), 3, 1},
        {"not reached", std::nullopt, 1, 0},
    };
    WriteWorkbook(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = service.Requests().size();
        QStringList arguments = Arguments();
        if (c.answer) {
            service.SetAnswer(FakeEfileService::kUpload, *c.answer);
        } else {
            QTcpServer closed;
            closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
            const quint16 port = closed.serverPort();
            closed.close();
            arguments = Arguments(QStringLiteral("http://127.0.0.1:%1/WebService/TaxFormImportService.svc").arg(port));
        }
        QProcess p;
        p.setProgram(folder.file(QStringLiteral("EfileUpload")));
        p.setArguments(arguments);
        p.setStandardOutputFile(QStringLiteral("/dev/full"));
        p.start();
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), c.exitCode);
        EXPECT_EQ(service.Requests().size() - before, c.requests);
        if (c.requests > 0) {
            EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("The log could not be written")));
        }
    }
}
