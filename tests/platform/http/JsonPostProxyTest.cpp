// The proxy an exchange goes through: the one the environment names for the address's scheme, none
// for a host that no_proxy names or for this machine, the system's settings when nothing is set;
// and on the wire, a CONNECT to the proxy for a named host.
#include "platform/http/JsonPost.h"
#include "support/FakeEfileService.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <map>

using testing_support::FakeEfileService;

namespace {

const char* const kProxyVariables[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy", "NO_PROXY"};

// Sets the variables for the scope (every proxy variable not given is unset) and puts back what
// was there before.
class Environment {
public:
    explicit Environment(const std::map<std::string, QByteArray>& values)
    {
        for (const char* name : kProxyVariables)
            Set(name, values.count(name) ? values.at(name) : QByteArray());
        for (const auto& [name, value] : values)
            if (!saved_.count(name))
                Set(name, value);
    }
    ~Environment()
    {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name.c_str());
            else
                qputenv(name.c_str(), value);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    void Set(const std::string& name, const QByteArray& value)
    {
        saved_.emplace(name, qEnvironmentVariableIsSet(name.c_str()) ? qgetenv(name.c_str()) : QByteArray());
        if (value.isNull())
            qunsetenv(name.c_str());
        else
            qputenv(name.c_str(), value);
    }
    std::map<std::string, QByteArray> saved_;
};

// The choice in words: "system", "none", "http host:port", "socks5 host:port", with "user:password@";
// a setting that cannot be read as what the exchange says of it.
std::string Choice(const QString& address)
{
    const http::EnvironmentProxy chosen = http::ProxyFromEnvironment(QUrl(address));
    if (!chosen.unreadable.isEmpty())
        return chosen.unreadable.toStdString();
    const std::optional<QNetworkProxy>& p = chosen.proxy;
    if (!p)
        return "system";
    if (p->type() == QNetworkProxy::NoProxy)
        return "none";
    std::string who = p->user().isEmpty() ? "" : (p->user() + QLatin1Char(':') + p->password() + QLatin1Char('@')).toStdString();
    const char* kind = p->type() == QNetworkProxy::HttpProxy ? "http " : p->type() == QNetworkProxy::Socks5Proxy ? "socks5 " : "? ";
    return kind + who + p->hostName().toStdString() + ':' + std::to_string(p->port());
}

const QString kService = QStringLiteral("https://efile.quorvane.com/WebService/TaxFormImportService.svc");
const QString kPlain = QStringLiteral("http://staging.quorvane.com:8080/WebService");

TEST(Proxy, TheEnvironmentNamesTheProxyOfEachScheme)
{
    struct Case {
        const char* name;
        std::map<std::string, QByteArray> env;
        std::string https;   // for kService
        std::string http;    // for kPlain
    };
    const Case cases[] = {
        {"nothing set", {}, "system", "system"},
        {"http_proxy serves both", {{"http_proxy", "http://proxy.example:3128"}}, "http proxy.example:3128", "http proxy.example:3128"},
        {"https_proxy for https", {{"http_proxy", "http://p.example:3128"}, {"https_proxy", "http://sp.example:8443/"}},
         "http sp.example:8443", "http p.example:3128"},
        {"https_proxy alone leaves http to the system", {{"https_proxy", "http://sp.example:8443"}}, "http sp.example:8443", "system"},
        {"in capitals", {{"HTTPS_PROXY", "http://sp.example:8443"}, {"HTTP_PROXY", "p.example:3128"}}, "http sp.example:8443",
         "http p.example:3128"},
        {"scheme and port left out", {{"http_proxy", "proxy.example"}}, "http proxy.example:80", "http proxy.example:80"},
        {"user and password", {{"https_proxy", "http://ann:s%40cret@proxy.example:3128"}}, "http ann:s@cret@proxy.example:3128",
         "system"},
        {"SOCKS 5", {{"http_proxy", "socks5://socks.example:1080"}}, "socks5 socks.example:1080", "socks5 socks.example:1080"},
        {"user and password with their symbols written out", {{"https_proxy", "http://ann%40office:p%2F%23%3Fw:d@proxy.example:3128/"}},
         "http ann@office:p/#?w:d@proxy.example:3128", "system"},
        {"SOCKS 5 with names resolved by the proxy", {{"https_proxy", "socks5h://socks.example"}}, "socks5 socks.example:1080",
         "system"},
        {"an IPv6 address", {{"http_proxy", "http://[fd00::7]:3128"}}, "http fd00::7:3128", "http fd00::7:3128"},
        // A setting that cannot be read is named for the addresses it serves; nothing goes around it.
        {"a kind this program cannot use", {{"http_proxy", "ftp://proxy.example:21"}},
         "The proxy address in http_proxy cannot be read: a proxy given as ftp:// cannot be used; the program speaks to a "
         "proxy given as http://host:port or socks5://host:port",
         "The proxy address in http_proxy cannot be read: a proxy given as ftp:// cannot be used; the program speaks to a "
         "proxy given as http://host:port or socks5://host:port"},
        {"https_proxy unreadable, http_proxy readable", {{"https_proxy", "p.example:0"}, {"http_proxy", "p.example:3128"}},
         "The proxy address in https_proxy cannot be read: the port 0 is not a port number (1 to 65535)", "http p.example:3128"},
        {"an IPv6 address without its brackets closed", {{"HTTP_PROXY", "http://[fd00::7:3128"}},
         "The proxy address in HTTP_PROXY cannot be read: its IPv6 address is not written as [address]:port",
         "The proxy address in HTTP_PROXY cannot be read: its IPv6 address is not written as [address]:port"},
        {"a host name that cannot be read", {{"https_proxy", "http://pro xy.example:3128"}},
         "The proxy address in https_proxy cannot be read: its host name cannot be read", "system"},
        // A "%" that begins no %XX is the character itself; %XX is the byte it codes.
        {"a password with a \"%\" as written", {{"https_proxy", "http://admin:50%off@proxy.example:3128"}},
         "http admin:50%off@proxy.example:3128", "system"},
        {"a \"%\" at the end, before one digit, and written out", {{"https_proxy", "http://a%:b%4%25%zz@proxy.example:3128"}},
         "http a%:b%4%%zz@proxy.example:3128", "system"},
        {"a coded letter beyond ASCII", {{"https_proxy", "http://j%C3%BCrgen:pw@proxy.example:3128"}},
         "http j\xC3\xBCrgen:pw@proxy.example:3128", "system"},
        // What stands where the port should might be a password whose "@" and host were left out:
        // named as the missing host, never quoted.
        {"a user and password without their host", {{"https_proxy", "http://ann:s3cr3t"}},
         "The proxy address in https_proxy cannot be read: it names no proxy host (a user name and password are written "
         "user:password@host:port)",
         "system"},
        {"a user and a password of digits without their host", {{"https_proxy", "http://admin:12345678"}},
         "The proxy address in https_proxy cannot be read: it names no proxy host (a user name and password are written "
         "user:password@host:port)",
         "system"},
        {"a host with a port that is no number", {{"https_proxy", "http://proxy.example:31x8"}},
         "The proxy address in https_proxy cannot be read: its port is not a number (1 to 65535)", "system"},
        {"a number longer than a port", {{"https_proxy", "http://ann@proxy.example:12345678"}},
         "The proxy address in https_proxy cannot be read: its port is not a number (1 to 65535)", "system"},
        {"a port out of range after a log-in", {{"https_proxy", "http://ann:pw@proxy:99999"}},
         "The proxy address in https_proxy cannot be read: the port 99999 is not a port number (1 to 65535)", "system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Environment env(c.env);
        EXPECT_EQ(Choice(kService), c.https);
        EXPECT_EQ(Choice(kPlain), c.http);
    }
}

TEST(Proxy, NoProxyAndThisMachineGoDirect)
{
    struct Case {
        const char* noProxy;
        const char* address;
        std::string choice;
    };
    const Case cases[] = {
        {"quorvane.com", "https://efile.quorvane.com/x", "none"},
        {".quorvane.com", "https://efile.quorvane.com/x", "none"},
        {"*.quorvane.com", "https://efile.quorvane.com/x", "none"},
        {"EFILE.Quorvane.COM", "https://efile.quorvane.com/x", "none"},
        {"other.example, efile.quorvane.com", "https://efile.quorvane.com/x", "none"},
        {"other.example efile.quorvane.com", "https://efile.quorvane.com/x", "none"},
        {"*", "https://efile.quorvane.com/x", "none"},
        {"efile.quorvane.com:443", "https://efile.quorvane.com/x", "none"},
        {"efile.quorvane.com:8443", "https://efile.quorvane.com/x", "http proxy.example:3128"},
        {"vane.com", "https://efile.quorvane.com/x", "http proxy.example:3128"},
        {"quorvane.com.evil.example", "https://efile.quorvane.com/x", "http proxy.example:3128"},
        {"10.0.0.7", "https://10.0.0.7/x", "none"},
        {"", "https://efile.quorvane.com/x", "http proxy.example:3128"},
        // This machine never goes through a proxy, whatever no_proxy says.
        {"", "http://127.0.0.1:8080/x", "none"},
        {"", "http://127.0.0.2/x", "none"},
        {"", "http://localhost/x", "none"},
        {"", "http://[::1]:8080/x", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.noProxy) + " / " + c.address);
        Environment env({{"https_proxy", "http://proxy.example:3128"}, {"http_proxy", "http://proxy.example:3128"},
                         {"no_proxy", c.noProxy}});
        EXPECT_EQ(Choice(QString::fromLatin1(c.address)), c.choice);
    }
    // A host no_proxy names goes direct: the setting is not read for it.
    {
        Environment env({{"https_proxy", "https://ann:pw@proxy.example:99999"}, {"no_proxy", ".quorvane.com"}});
        EXPECT_EQ(Choice(kService), "none");
    }
    // The capital spelling counts too.
    Environment env({{"https_proxy", "http://proxy.example:3128"}, {"NO_PROXY", ".quorvane.com"}});
    EXPECT_EQ(Choice(kService), "none");
    // Nothing set: this machine still goes direct.
    Environment none({});
    EXPECT_EQ(Choice(QStringLiteral("http://127.0.0.1:9/x")), "none");
}

// On the wire: the exchange with a named host asks the proxy for a tunnel to the host's port, and
// nothing of the request goes out when the proxy refuses; a host no_proxy names is not asked of it.
TEST(Proxy, ANamedHostIsReachedThroughTheProxysTunnel)
{
    // The guard would refuse the named host before the proxy is asked: it is lifted here, and the
    // only connection made is to the proxy on this machine.
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    struct Case {
        const char* name;
        const char* address;
        const char* noProxy;
        const char* tunnel;   // empty: the proxy is not asked
    };
    const Case cases[] = {
        {"https", "https://efile.invalid/WebService/TaxFormImportService.svc/json/UploadData", "", "efile.invalid:443"},
        {"http with a port", "http://efile.invalid:8080/WebService/x", "", "efile.invalid:8080"},
        {"named by no_proxy", "https://efile.invalid/WebService/x", ".invalid", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEfileService proxy;
        const QByteArray at = proxy.BaseAddress().toLatin1();
        Environment env({{"https_proxy", at}, {"http_proxy", at}, {"no_proxy", c.noProxy}});
        http::PostOptions options;
        options.timeoutMs = 5000;
        const http::PostResult r = http::PostJson(QString::fromLatin1(c.address), R"({"password":"x"})", options);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.requestSent);
        if (*c.tunnel) {
            ASSERT_EQ(proxy.RequestCount(), 1u);
            EXPECT_EQ(proxy.Requests()[0].method, QStringLiteral("CONNECT"));
            EXPECT_EQ(proxy.Requests()[0].path, QLatin1String(c.tunnel));
            EXPECT_TRUE(proxy.Requests()[0].body.isEmpty());
        } else {
            EXPECT_EQ(proxy.RequestCount(), 0u);
        }
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

// A proxy that asks for a log-in lets nothing through: the exchange says so, naming the proxy, and
// counts as not sent.
TEST(Proxy, AProxyAskingForALogInIsNamedAndNothingIsSent)
{
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    FakeEfileService proxy;
    proxy.SetOtherAnswer(FakeEfileService::Raw("HTTP/1.1 407 Proxy Authentication Required\r\n"
                                               "Proxy-Authenticate: Basic realm=\"office\"\r\nContent-Length: 0\r\n\r\n"));
    const QByteArray at = proxy.BaseAddress().toLatin1();
    {
        Environment env({{"https_proxy", at}, {"http_proxy", at}});
        http::PostOptions options;
        options.timeoutMs = 5000;
        const http::PostResult r =
            http::PostJson(QStringLiteral("https://efile.invalid/WebService/TaxFormImportService.svc/json/UploadData"),
                           R"({"password":"x"})", options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorProxyLogIn);
        EXPECT_EQ(r.errorText, QStringLiteral("The proxy asks for a log-in (the proxy 127.0.0.1:%1 answered 407 Proxy "
                                              "Authentication Required)").arg(proxy.Port()));
        EXPECT_FALSE(r.requestSent);
        ASSERT_EQ(proxy.RequestCount(), 1u);
        EXPECT_EQ(proxy.Requests()[0].method, QStringLiteral("CONNECT"));
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

// What a proxy refuses, it says, and the message names the proxy and what it refused: the tunnel
// to the service's host and the proxy's own status, or the user name and password it was given.
// Nothing reaches the service, so the request counts as not sent.
TEST(Proxy, ARefusalNamesTheProxyAndWhatItRefused)
{
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    struct Case {
        const char* name;
        QByteArray answer;        // the proxy's answer to every CONNECT
        bool credentials;         // user and password given in the proxy's address
        int number;
        const char* said;         // %1: the proxy's host and port
    };
    const QByteArray challenge = "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"office\"\r\n"
                                 "Content-Length: 0\r\n\r\n";
    const Case cases[] = {
        {"502", "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 5\r\n\r\noops!", false, http::kErrorCannotConnect,
         "The proxy server %1 refused to connect to efile.invalid:443 (502 Bad Gateway)"},
        {"403 with credentials", "HTTP/1.0 403 Forbidden\r\n\r\n", true, http::kErrorCannotConnect,
         "The proxy server %1 refused to connect to efile.invalid:443 (403 Forbidden)"},
        {"407 before a log-in was given", challenge, false, http::kErrorProxyLogIn,
         "The proxy asks for a log-in (the proxy %1 answered 407 Proxy Authentication Required)"},
        {"407 of the log-in given", challenge, true, http::kErrorProxyLogIn,
         "The proxy server %1 refused the user name and password it was given (407 Proxy Authentication Required)"},
        {"closed without an answer", "", false, http::kErrorCannotConnect,
         "The proxy server %1 closed the connection before the tunnel to efile.invalid:443 was open"},
        {"not HTTP", "SSH-2.0-OpenSSH_9.0\r\n\r\n", false, http::kErrorCannotConnect, "The proxy server %1 gave an answer that is not HTTP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEfileService proxy;
        proxy.SetOtherAnswer(*c.answer ? FakeEfileService::Raw(c.answer) : FakeEfileService::Hangup());
        const QString at = QStringLiteral("127.0.0.1:%1").arg(proxy.Port());
        const QByteArray setting = (c.credentials ? "http://ann:s%40cret@" : "http://") + at.toLatin1();
        Environment env({{"https_proxy", setting}});
        http::PostOptions options;
        options.timeoutMs = 5000;
        const http::PostResult r =
            http::PostJson(QStringLiteral("https://efile.invalid/WebService/TaxFormImportService.svc/json/UploadData"),
                           R"({"userId":"x"})", options);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.requestSent);
        EXPECT_FALSE(r.answerArrived);
        EXPECT_EQ(r.errorNumber, c.number);
        EXPECT_EQ(r.errorText, QString::fromLatin1(c.said).arg(at));
        ASSERT_EQ(proxy.RequestCount(), 1u);
        const FakeEfileService::Request connect = proxy.Requests()[0];
        EXPECT_EQ(connect.method, QStringLiteral("CONNECT"));
        EXPECT_EQ(connect.path, QStringLiteral("efile.invalid:443"));
        EXPECT_EQ(connect.Header("proxy-authorization"), c.credentials ? "Basic " + QByteArray("ann:s@cret").toBase64() : QByteArray());
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

// A proxy that opens the tunnel: the request goes through it to the service, once, and the
// service's answer comes back.
TEST(Proxy, ThroughAnOpenTunnelTheServiceGetsTheRequestOnce)
{
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    FakeEfileService service;
    service.SetAnswer(FakeEfileService::kUpload, FakeEfileService::UploadResult(true, QStringLiteral("http://127.0.0.1/p")));
    // A forwarding proxy on this thread (the exchange's wait serves it): every tunnel leads to the
    // service, whatever host it names.
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    QByteArray head;
    QObject::connect(&proxy, &QTcpServer::newConnection, &proxy, [&] {
        QTcpSocket* client = proxy.nextPendingConnection();
        auto* upstream = new QTcpSocket(client);
        QObject::connect(client, &QTcpSocket::readyRead, client, [&, client, upstream] {
            if (upstream->state() == QAbstractSocket::UnconnectedState) {
                head += client->readAll();
                if (!head.contains("\r\n\r\n"))
                    return;
                upstream->connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), service.Port());
                QObject::connect(upstream, &QTcpSocket::connected, client,
                                 [client] { client->write("HTTP/1.1 200 Connection established\r\n\r\n"); });
                return;
            }
            upstream->write(client->readAll());
        });
        QObject::connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        QObject::connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
    });
    {
        Environment env({{"http_proxy", "http://ann:pw@127.0.0.1:" + QByteArray::number(proxy.serverPort())}});
        http::PostOptions options;
        options.timeoutMs = 10000;
        const http::PostResult r = http::PostJson(QStringLiteral("http://efile.invalid:8080/WebService/json/UploadData"),
                                                  R"({"userId":"x"})", options);
        ASSERT_TRUE(r.ok) << r.errorText.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.body.contains(QLatin1String("\"Successful\":true")));
        EXPECT_TRUE(head.startsWith("CONNECT efile.invalid:8080 HTTP/1.1\r\n")) << head.toStdString();
        EXPECT_TRUE(head.contains("Proxy-Authorization: Basic " + QByteArray("ann:pw").toBase64() + "\r\n"));
        ASSERT_EQ(service.RequestCount(), 1u);
        EXPECT_EQ(service.Requests()[0].body, QByteArray(R"({"userId":"x"})"));
        EXPECT_EQ(service.Requests()[0].Header("host"), QByteArray("efile.invalid:8080"));
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

// A proxy that takes the connection and never answers is named when the time limit runs out:
// the tunnel's proxy, and a SOCKS proxy alike. Nothing reached the service.
TEST(Proxy, AProxyThatNeverAnswersIsNamedWhenTheTimeLimitRunsOut)
{
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    // Listening, and never taking a connection from the queue: the connection is made, and
    // nothing is ever said on it.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const QByteArray at = "127.0.0.1:" + QByteArray::number(silent.serverPort());
    for (const char* scheme : {"http://", "socks5://"}) {
        SCOPED_TRACE(scheme);
        Environment env({{"https_proxy", scheme + at}});
        http::PostOptions options;
        options.timeoutMs = 300;
        const http::PostResult r = http::PostJson(QStringLiteral("https://efile.invalid/WebService/json/UploadData"),
                                                  R"({"userId":"x"})", options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorTimeout);
        EXPECT_EQ(r.errorText, QStringLiteral("The proxy server %1 did not answer the request to connect to efile.invalid:443 "
                                              "in 300 milliseconds").arg(QString::fromLatin1(at)));
        EXPECT_FALSE(r.requestSent);
        EXPECT_FALSE(r.answerArrived);
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

// "http://admin:4321" may be the host admin and its port, or a user name and a password of digits
// without their "@host". Where no such host is found, the failure names the host and the variable
// and says what a log-in needs, never the digits; a proxy named with a dot keeps its host and port.
TEST(Proxy, ALoneNameThatIsNotFoundIsNamedWithoutItsNumber)
{
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    const QString lone = QStringLiteral("The proxy host \"admin\" named in %1 could not be found (a user name and password "
                                        "need \"@host\" after them: user:password@host:port)");
    struct Case {
        const char* variable;
        const char* setting;
        QString said;   // how the failure begins
    };
    const Case cases[] = {
        {"https_proxy", "http://admin:4321", lone.arg("https_proxy")},
        {"HTTPS_PROXY", "admin:4321/", lone.arg("HTTPS_PROXY")},
        {"https_proxy", "socks5://admin:4321", lone.arg("https_proxy")},
        {"https_proxy", "http://proxy.invalid:4321", QStringLiteral("The proxy server proxy.invalid:4321 could not be reached: ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Environment env({{c.variable, QByteArray(c.setting)}});
        const http::PostResult r = http::PostJson(QStringLiteral("https://efile.invalid/WebService/json/UploadData"),
                                                  R"({"userId":"x"})");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.errorNumber, http::kErrorProxySetting);   // read as a host and a port, and tried
        EXPECT_TRUE(r.errorText.startsWith(c.said)) << r.errorText.toStdString();
        if (QByteArray(c.setting).contains("admin")) {
            EXPECT_FALSE(r.errorText.contains(QLatin1String("4321"))) << r.errorText.toStdString();
        }
        EXPECT_FALSE(r.requestSent);
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

// A user name and password given with a "%" that begins no %XX reach the proxy as written, so
// that its refusal is its own and not one of a mangled password.
TEST(Proxy, APercentSignReachesTheProxyAsWritten)
{
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    struct Case {
        const char* who;     // before "@127.0.0.1:port"
        QByteArray logIn;    // what the proxy is given
    };
    const Case cases[] = {
        {"admin:50%off", "admin:50%off"},
        {"admin:100%", "admin:100%"},
        {"admin:100%25", "admin:100%"},
        {"ann%40office:%4g%40", "ann@office:%4g@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        FakeEfileService proxy;
        proxy.SetOtherAnswer(FakeEfileService::Raw("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"));
        Environment env({{"https_proxy", "http://" + QByteArray(c.who) + "@127.0.0.1:" + QByteArray::number(proxy.Port())}});
        http::PostOptions options;
        options.timeoutMs = 5000;
        const http::PostResult r = http::PostJson(QStringLiteral("https://efile.invalid/WebService/json/UploadData"),
                                                  R"({"userId":"x"})", options);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorText, QStringLiteral("The proxy server 127.0.0.1:%1 refused to connect to efile.invalid:443 (403 Forbidden)")
                                   .arg(proxy.Port()));
        ASSERT_EQ(proxy.RequestCount(), 1u);
        EXPECT_EQ(proxy.Requests()[0].Header("proxy-authorization"), "Basic " + c.logIn.toBase64());
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

// A setting that cannot be read stops the exchange before any connection is made, and the
// failure says which variable holds it and what is wrong, without its user name or password.
TEST(Proxy, AnUnreadableSettingNeverShowsThePassword)
{
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    for (const char* setting : {"http://admin:12345678", "admin:12345678", "http://admin:50%off", "http://admin:s3cr3t/",
                                "socks5://admin:12345678", "http://admin:12345678@", "http://ann@office.example:12345678"}) {
        SCOPED_TRACE(setting);
        Environment env({{"https_proxy", QByteArray(setting)}});
        const http::PostResult r = http::PostJson(QStringLiteral("https://efile.invalid/WebService/json/UploadData"),
                                                  R"({"userId":"x"})");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorProxySetting);
        EXPECT_TRUE(r.errorText.startsWith(QLatin1String("The proxy address in https_proxy cannot be read: "))) << r.errorText.toStdString();
        for (const char* secret : {"12345678", "50%off", "off", "s3cr3t"})
            EXPECT_FALSE(r.errorText.contains(QLatin1String(secret))) << r.errorText.toStdString();
        EXPECT_FALSE(r.requestSent);
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

// A setting that cannot be read stops the exchange before any connection is made, and the
// failure says which variable holds it and what is wrong, without its user name or password.
TEST(Proxy, AnUnreadableSettingStopsTheExchangeBeforeAnyConnection)
{
    const QByteArray guard = qgetenv(http::kLoopbackGuardVariable);
    qputenv(http::kLoopbackGuardVariable, "0");
    FakeEfileService proxy;
    {
        Environment env({{"https_proxy", "http://ann:s3@cr3t@127.0.0.1:" + QByteArray::number(proxy.Port())}});
        const http::PostResult r = http::PostJson(QStringLiteral("https://efile.invalid/WebService/json/UploadData"),
                                                  R"({"userId":"x"})");
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.errorNumber, http::kErrorProxySetting);
        EXPECT_EQ(r.errorText, QStringLiteral("The proxy address in https_proxy cannot be read: the user name or password "
                                              "holds \"@\" as it stands; write it as %40"));
        EXPECT_FALSE(r.requestSent);
        EXPECT_EQ(proxy.RequestCount(), 0u);
    }
    qputenv(http::kLoopbackGuardVariable, guard);
}

} // namespace
