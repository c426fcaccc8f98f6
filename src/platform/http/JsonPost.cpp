#include "platform/http/JsonPost.h"
#include "platform/http/AnswerBody.h"
#include "platform/http/HttpAnswer.h"
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <cctype>
#include <memory>

namespace http {

namespace {

QString DescribeError(int number)
{
    switch (number) {
    case kErrorTimeout:
        return QStringLiteral("The operation timed out");
    case kErrorBadAddress:
        return QStringLiteral("The URL is invalid");
    case kErrorNameNotResolved:
        return QStringLiteral("The server name or address could not be resolved");
    case kErrorRefusedByGuard:
        return QStringLiteral("The address may not be reached: only the local machine (127.0.0.1) is allowed");
    case kErrorCannotConnect:
        return QStringLiteral("A connection with the server could not be established");
    case kErrorConnectionReset:
        return QStringLiteral("The connection with the server was terminated abnormally");
    case kErrorInvalidAnswer:
        return QStringLiteral("The server returned an invalid or unrecognized response");
    case kErrorSecurity:
        return QStringLiteral("A security error occurred");
    case kErrorProxyLogIn:
        return QStringLiteral("The proxy asks for a log-in");
    case kErrorProxySetting:
        return QStringLiteral("The proxy setting cannot be read");
    default:
        return QStringLiteral("An internal error occurred");
    }
}

PostResult Failure(int number, const QString& detail = QString())
{
    PostResult r;
    r.errorNumber = number;
    r.errorText = DescribeError(number);
    if (!detail.isEmpty())
        r.errorText += QStringLiteral(" (") + detail + QStringLiteral(")");
    return r;
}

// The number of a socket's failure.
int NumberOf(QAbstractSocket::SocketError e)
{
    switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyNotFoundError:
        return kErrorCannotConnect;
    case QAbstractSocket::HostNotFoundError:
        return kErrorNameNotResolved;
    case QAbstractSocket::SocketTimeoutError:
        return kErrorTimeout;
    case QAbstractSocket::RemoteHostClosedError:
    case QAbstractSocket::ProxyConnectionClosedError:
        return kErrorConnectionReset;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return kErrorSecurity;
    case QAbstractSocket::ProxyProtocolError:
        return kErrorInvalidAnswer;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return kErrorProxyLogIn;
    default:
        return kErrorOther;
    }
}

// An alert's name for the user's message. The TLS library may not know the newer ones by name
// (a client certificate required, of TLS 1.3): those are named here, any other by its number.
QString AlertText(QSsl::AlertType type, const QString& description)
{
    if (type == QSsl::AlertType::CertificateRequired)
        return QStringLiteral("a client certificate is required");
    if (description.isEmpty() || description.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("alert %1").arg(int(type));
    return description;
}

// Under TLS 1.3 the program's part of the hand-shake ends before the server has checked it, and the
// request follows at once. A server that refuses that part (the program's certificate, or its
// missing one, its Finished message) says so with one of these alerts; it reads records in order,
// so it has not read the request behind them. Any other alert after the request may have come
// after the server read it.
bool RefusesTheHandshake(QSsl::AlertType type)
{
    switch (type) {
    case QSsl::AlertType::HandshakeFailure:
    case QSsl::AlertType::NoCertificate:
    case QSsl::AlertType::BadCertificate:
    case QSsl::AlertType::UnsupportedCertificate:
    case QSsl::AlertType::CertificateRevoked:
    case QSsl::AlertType::CertificateExpired:
    case QSsl::AlertType::CertificateUnknown:
    case QSsl::AlertType::UnknownCa:
    case QSsl::AlertType::DecryptError:
    case QSsl::AlertType::CertificateRequired:
        return true;
    default:
        return false;
    }
}

// A time limit in words: "120 seconds", "1 second", "500 milliseconds".
QString DurationWords(int ms)
{
    if (ms == 1000)
        return QStringLiteral("1 second");
    if (ms % 1000 == 0)
        return QStringLiteral("%1 seconds").arg(ms / 1000);
    return QStringLiteral("%1 milliseconds").arg(ms);
}

// The longest answer to CONNECT read from a proxy.
constexpr qsizetype kMaxProxyHeadBytes = 64 * 1024;

// The host and port an address names, as CONNECT asks for them.
QString HostAndPort(const QUrl& url, bool tls)
{
    QString host = url.host(QUrl::FullyEncoded);
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');   // an IPv6 address
    return host + QLatin1Char(':') + QString::number(url.port(tls ? 443 : 80));
}

// What the socket may hold unread at a time.
constexpr qint64 kReadChunkBytes = 64 * 1024;

bool IsLoopback(const QString& host)
{
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

// The first of the environment variables that is set (not empty): its name and its value.
struct Setting {
    const char* name = nullptr;
    QByteArray value;
};
Setting FirstSet(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        const QByteArray value = qgetenv(name).trimmed();
        if (!value.isEmpty())
            return {name, value};
    }
    return {};
}

// A user name or password of a proxy setting as the user meant it: a "%" and two hex digits stand
// for that byte; any other "%" ("50%off", "100%") is the character itself, as users write it.
QString ProxyCredential(const QString& written)
{
    const QByteArray bytes = written.toUtf8();
    QByteArray meant;
    meant.reserve(bytes.size());
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '%' && i + 2 < bytes.size() && hex(bytes[i + 1]) && hex(bytes[i + 2])) {
            meant += char(QByteArray::fromHex(bytes.mid(i + 1, 2)).at(0));
            i += 2;
        } else {
            meant += bytes[i];
        }
    }
    return QString::fromUtf8(meant);
}

// A proxy setting read: [scheme://][user[:password]@]host[:port][/]. What cannot be read is put
// into problem, in words that never quote the user name or password.
std::optional<QNetworkProxy> ReadProxySetting(const QString& setting, QString& problem, bool* loneName = nullptr)
{
    QString rest = setting;
    QString scheme = QStringLiteral("http");
    if (const qsizetype sep = rest.indexOf(QLatin1String("://")); sep >= 0) {
        scheme = rest.left(sep).toLower();
        rest = rest.mid(sep + 3);
    }
    QNetworkProxy::ProxyType type;
    if (scheme == QLatin1String("http")) {
        type = QNetworkProxy::HttpProxy;
    } else if (scheme == QLatin1String("socks5") || scheme == QLatin1String("socks5h")) {
        type = QNetworkProxy::Socks5Proxy;
    } else {
        // The scheme is quoted only when it is a scheme's name (the text before "://" of a mistyped
        // setting might be anything).
        static const QRegularExpression name(QStringLiteral("^[a-z][a-z0-9+.-]{0,15}$"));
        problem = name.match(scheme).hasMatch()
                      ? QStringLiteral("a proxy given as %1:// cannot be used; the program speaks to a proxy given as "
                                       "http://host:port or socks5://host:port")
                            .arg(scheme)
                      : QStringLiteral("it does not begin with http:// or socks5://");
        return std::nullopt;
    }
    // The user name and password end at the last "@". Before it, "@", "/", "?" and "#" would end
    // them or the address where the user meant them as characters: they are written %40 and so on.
    QString user, password;
    const bool loggedIn = rest.contains(QLatin1Char('@'));
    if (const qsizetype at = rest.lastIndexOf(QLatin1Char('@')); at >= 0) {
        const QString who = rest.left(at);
        for (const char c : {'@', '/', '?', '#'}) {
            if (who.contains(QLatin1Char(c))) {
                problem = QStringLiteral("the user name or password holds \"%1\" as it stands; write it as %2")
                              .arg(QString(QLatin1Char(c)), QStringLiteral("%%1").arg(int(c), 2, 16, QLatin1Char('0')).toUpper());
                return std::nullopt;
            }
        }
        const qsizetype colon = who.indexOf(QLatin1Char(':'));
        user = ProxyCredential(who.left(colon < 0 ? who.size() : colon));
        password = colon < 0 ? QString() : ProxyCredential(who.mid(colon + 1));
        rest = rest.mid(at + 1);
    }
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    if (rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('?')) || rest.contains(QLatin1Char('#'))) {
        problem = QStringLiteral("it holds more than a host and a port");
        return std::nullopt;
    }
    QString host = rest;
    QString portText;
    if (rest.startsWith(QLatin1Char('['))) {   // an IPv6 address
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        host = close < 0 ? QString() : rest.mid(1, close - 1);
        const QString after = close < 0 ? QString() : rest.mid(close + 1);
        if (close < 0 || (!after.isEmpty() && !after.startsWith(QLatin1Char(':')))) {
            problem = QStringLiteral("its IPv6 address is not written as [address]:port");
            return std::nullopt;
        }
        portText = after.mid(1);
    } else if (const qsizetype colon = rest.indexOf(QLatin1Char(':')); colon >= 0) {
        host = rest.left(colon);
        portText = rest.mid(colon + 1);
    }
    if (host.isEmpty()) {
        problem = QStringLiteral("it names no proxy host");
        return std::nullopt;
    }
    QUrl check;
    check.setHost(host, QUrl::StrictMode);
    if (!check.isValid() || check.host().isEmpty()) {
        problem = QStringLiteral("its host name cannot be read");
        return std::nullopt;
    }
    int port = type == QNetworkProxy::HttpProxy ? 80 : 1080;
    if (!portText.isEmpty()) {
        // Where "@host" was left out, "user:password" reads as a host and a port: a name without a
        // dot that is followed by no port number is taken for that, and named as a missing host.
        // A port is quoted only where it could be one as typed (at most five digits); anything
        // else there may be a password.
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        const bool isNumber = digits.match(portText).hasMatch();
        const int number = isNumber ? portText.toInt() : 0;
        if (number < 1 || number > 65535) {
            const bool userName = !loggedIn && !host.contains(QLatin1Char('.')) && !host.contains(QLatin1Char(':'))
                                  && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
            problem = userName   ? QStringLiteral("it names no proxy host (a user name and password are written "
                                                  "user:password@host:port)")
                      : isNumber ? QStringLiteral("the port %1 is not a port number (1 to 65535)").arg(portText)
                                 : QStringLiteral("its port is not a number (1 to 65535)");
            return std::nullopt;
        }
        port = number;
        // "user:password" without "@host" reads as a host and a port where the password is a
        // number: a lone name without a dot, an IP or localhost may be either.
        if (loneName)
            *loneName = !loggedIn && !rest.startsWith(QLatin1Char('[')) && !host.contains(QLatin1Char('.'))
                        && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
    }
    return QNetworkProxy(type, check.host(), quint16(port), user, password);
}

// Whether no_proxy names the host (and port): "*" names every host; "example.com", ".example.com"
// and "*.example.com" name example.com and every host below it; "host:port" names that port only.
bool NoProxyNames(const QByteArray& list, const QString& host, int port)
{
    const QString h = host.toLower();
    for (QString entry : QString::fromLatin1(list).toLower().split(QRegularExpression(QStringLiteral("[,\\s]+")),
                                                                    Qt::SkipEmptyParts)) {
        if (entry == QLatin1String("*"))
            return true;
        const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
        if (colon > 0 && entry.indexOf(QLatin1Char(':')) == colon) {
            bool number = false;
            const int entryPort = entry.mid(colon + 1).toInt(&number);
            if (number && entryPort != port)
                continue;
            if (number)
                entry.truncate(colon);
        }
        if (entry.startsWith(QLatin1String("*.")))
            entry.remove(0, 2);
        else if (entry.startsWith(QLatin1Char('.')))
            entry.remove(0, 1);
        if (!entry.isEmpty() && (h == entry || h.endsWith(QLatin1Char('.') + entry)))
            return true;
    }
    return false;
}

} // namespace

EnvironmentProxy ProxyFromEnvironment(const QUrl& url)
{
    const QString host = url.host();
    if (IsLoopback(host))
        return {QNetworkProxy(QNetworkProxy::NoProxy), {}, {}, false};
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    const int port = url.port(tls ? 443 : 80);
    Setting setting = tls ? FirstSet({"https_proxy", "HTTPS_PROXY"}) : Setting{};
    if (!setting.name)
        setting = FirstSet({"http_proxy", "HTTP_PROXY"});
    if (!setting.name)
        return {};
    if (NoProxyNames(FirstSet({"no_proxy", "NO_PROXY"}).value, host, port))
        return {QNetworkProxy(QNetworkProxy::NoProxy), {}, {}, false};
    // A setting that cannot be read is named, and nothing goes around it: not directly, nor as
    // the system's settings say.
    QString problem;
    bool loneName = false;
    std::optional<QNetworkProxy> proxy = ReadProxySetting(QString::fromLocal8Bit(setting.value), problem, &loneName);
    if (!proxy)
        return {std::nullopt, QStringLiteral("The proxy address in %1 cannot be read: %2").arg(QLatin1String(setting.name), problem),
                {}, false};
    return {proxy, {}, QLatin1String(setting.name), loneName};
}

namespace {

// The request as it goes on the wire: the path (with its query) of the address, the host as the
// Host header gives it, and the body with its length.
QByteArray RequestBytes(const QUrl& url, bool tls, const QByteArray& body, const QString& contentType)
{
    QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';   // an IPv6 address
    const int defaultPort = tls ? 443 : 80;
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());
    return "POST " + target + " HTTP/1.1\r\n"
           "Host: " + host + "\r\n"
           "Content-Type: " + contentType.toLatin1() + "\r\n"
           "Content-Length: " + QByteArray::number(body.size()) + "\r\n"
           "Accept: application/json, */*\r\n"
           "User-Agent: Filarion/2015\r\n"
           "Connection: close\r\n"
           "\r\n" + body;
}

} // namespace

bool LoopbackGuardOn()
{
    const QByteArray v = qgetenv(kLoopbackGuardVariable);
    return !v.isEmpty() && v != "0";
}

bool AddressAllowed(const QString& address)
{
    if (!LoopbackGuardOn())
        return true;
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.host() == QLatin1String("127.0.0.1");
}

namespace {

// A proxy named by a lone name and a number that could not be reached: the setting may be a user
// name and password that lack their "@host". The number is never repeated: it may be the password.
QString LoneNameUnreached(const EnvironmentProxy& chosen, bool notFound)
{
    return QStringLiteral("The proxy host \"%1\" named in %2 could %3 (a user name and password need \"@host\" after "
                          "them: user:password@host:port)")
        .arg(chosen.proxy->hostName(), chosen.variable,
             notFound ? QStringLiteral("not be found") : QStringLiteral("not be reached"));
}

} // namespace

PostResult PostJson(const QString& address, const QByteArray& body, const PostOptions& options)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Failure(kErrorBadAddress, address);
    if (!AddressAllowed(address))
        return Failure(kErrorRefusedByGuard, url.host());
    // A loopback exchange never goes through a proxy; others through the one the environment names
    // for them, or else as the system's proxy settings say. A setting that cannot be read stops
    // the exchange before any connection: nothing goes around the proxy the user named.
    const EnvironmentProxy chosen = ProxyFromEnvironment(url);
    if (!chosen.unreadable.isEmpty()) {
        PostResult r;
        r.errorNumber = kErrorProxySetting;
        r.errorText = chosen.unreadable;
        return r;
    }
    const std::optional<QNetworkProxy>& proxy = chosen.proxy;
    const bool tls = scheme == QLatin1String("https");
    if (tls && !QSslSocket::supportsSsl())
        return Failure(kErrorSecurity, QStringLiteral("TLS is not available on this system"));

    // A connection of its own for this one request. The library's HTTP layer is not used: it sends
    // a request again when the connection closes before the answer begins, and a second upload of
    // the same forms cannot be taken back.
    std::unique_ptr<QTcpSocket> socket;
    QSslSocket* secure = nullptr;
    if (tls) {
        secure = new QSslSocket;
        socket.reset(secure);
        // The system's authorities and the host name are checked; nothing is ignored.
        secure->setPeerVerifyMode(QSslSocket::VerifyPeer);
        secure->setProtocol(QSsl::SecureProtocols);
        // The tests' own authority, for their loopback servers only (the guard refuses every other host).
        const QString testAuthority = LoopbackGuardOn() ? qEnvironmentVariable(kTestAuthorityVariable) : QString();
        if (!testAuthority.isEmpty()) {
            QSslConfiguration configuration = secure->sslConfiguration();
            configuration.addCaCertificates(QSslCertificate::fromPath(testAuthority));
            secure->setSslConfiguration(configuration);
        }
    } else {
        socket = std::make_unique<QTcpSocket>();
    }
    // The tunnel through an HTTP proxy the environment names is asked for here (CONNECT), so that a
    // refusal can name the proxy and its answer, and whether a log-in was given to it is known. A
    // SOCKS proxy is spoken to by the socket; until it has connected through it, the service has
    // not been reached either.
    const bool tunnel = proxy && proxy->type() == QNetworkProxy::HttpProxy;
    const bool viaProxy = proxy && proxy->type() != QNetworkProxy::NoProxy;
    if (proxy)
        socket->setProxy(tunnel ? QNetworkProxy(QNetworkProxy::NoProxy) : *proxy);
    const QString proxyName = viaProxy ? QStringLiteral("%1:%2").arg(proxy->hostName(), QString::number(proxy->port())) : QString();
    const QString target = HostAndPort(url, tls);
    const bool credentials = tunnel && !proxy->user().isEmpty();
    // The socket keeps no more than this unread: each arrival is taken apart before the next.
    socket->setReadBufferSize(kReadChunkBytes);

    const QByteArray request = RequestBytes(url, tls, body, options.contentType);
    AnswerReader answer(options.maxAnswerBytes);
    bool sent = false;
    bool finished = false;
    int failure = kNoError;
    QString detail;
    QString certificateProblem;
    // The TLS alert by which the server refused the connection before any byte of an answer came.
    QString refusal;
    // A fatal alert that came after the request had been written: the server may have read it.
    QString alertAfterRequest;
    bool tunnelOpen = !tunnel;
    bool tunnelAsked = false;      // CONNECT was written to the proxy
    bool socksConnected = false;   // the SOCKS proxy connected the socket through to the service
    QByteArray proxyAnswer;   // the proxy's answer to CONNECT, as far as it came
    QString proxyFailure;     // why the proxy did not lead to the service, in words
    {
        QObject context;   // every connection below ends with it, before the socket goes
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        const QDeadlineTimer deadline(std::max(1, options.timeoutMs));
        const auto finish = [&](int number, const QString& why = QString()) {
            if (finished)
                return;
            finished = true;
            failure = number;
            detail = why;
            loop.quit();
        };
        // The answer decides once it is complete, too large or unreadable.
        const auto judge = [&] {
            switch (answer.State()) {
            case AnswerReader::Complete:
                finish(kNoError);
                break;
            case AnswerReader::TooLarge:
            case AnswerReader::Invalid:
                finish(kErrorInvalidAnswer, answer.Problem());
                break;
            case AnswerReader::Incomplete:
                break;
            }
        };
        const auto send = [&] {
            sent = true;
            socket->write(request);
        };
        // The proxy refused the tunnel or could not be reached: nothing went to the service.
        const auto finishAtProxy = [&](int number, const QString& why) {
            if (!finished)
                proxyFailure = why;
            finish(number);
        };
        // The proxy's answer to CONNECT, as it arrives: a 2xx opens the tunnel, any other status
        // refuses it (and the service is never reached).
        const auto takeProxyAnswer = [&](const QByteArray& bytes) {
            if (finished)
                return;
            proxyAnswer += bytes;
            const qsizetype end = proxyAnswer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (proxyAnswer.size() > kMaxProxyHeadBytes)
                    finishAtProxy(kErrorCannotConnect, QStringLiteral("The proxy server %1 gave an answer that is not HTTP").arg(proxyName));
                return;
            }
            const QByteArray statusLine = proxyAnswer.left(proxyAnswer.indexOf('\n')).trimmed();
            const QList<QByteArray> parts = statusLine.split(' ');
            bool number = false;
            const int status = parts.value(1).toInt(&number);
            if (!statusLine.startsWith("HTTP/1.") || !number || status < 100 || status > 999) {
                finishAtProxy(kErrorCannotConnect, QStringLiteral("The proxy server %1 gave an answer that is not HTTP").arg(proxyName));
                return;
            }
            const QString said = QString::fromLatin1(statusLine.mid(statusLine.indexOf(' ') + 1)).left(80);
            if (status == 407) {
                finishAtProxy(kErrorProxyLogIn, credentials ? QStringLiteral("The proxy server %1 refused the user name and password it was given (%2)")
                                                           .arg(proxyName, said)
                                                     : QStringLiteral("The proxy asks for a log-in (the proxy %1 answered %2)")
                                                           .arg(proxyName, said));
                return;
            }
            if (status < 200 || status > 299) {
                finishAtProxy(kErrorCannotConnect, QStringLiteral("The proxy server %1 refused to connect to %2 (%3)").arg(proxyName, target, said));
                return;
            }
            // Nothing may follow the proxy's answer before the service speaks.
            if (proxyAnswer.size() > end + 4) {
                finishAtProxy(kErrorCannotConnect, QStringLiteral("The proxy server %1 sent more than its answer").arg(proxyName));
                return;
            }
            tunnelOpen = true;
            if (secure) {
                secure->setPeerVerifyName(url.host());
                secure->startClientEncryption();
            } else {
                send();
            }
        };
        // The time limit ran out. Where a proxy stands before the service and has not yet led to
        // it, the proxy is named: nothing reached the service.
        const auto timedOut = [&] {
            if (viaProxy && !(tunnel ? tunnelOpen : socksConnected)) {
                const QString limit = DurationWords(std::max(1, options.timeoutMs));
                // A lone name never reached (the SOCKS proxy's own hand-shake included) may be a
                // user name and password: the number is not shown.
                finishAtProxy(kErrorTimeout, chosen.loneName && !(tunnel && tunnelAsked) ? LoneNameUnreached(chosen, false)
                                             : tunnel && !tunnelAsked
                                                 ? QStringLiteral("The proxy server %1 could not be reached in %2").arg(proxyName, limit)
                                                 : QStringLiteral("The proxy server %1 did not answer the request to connect to %2 in %3")
                                                       .arg(proxyName, target, limit));
                return;
            }
            finish(kErrorTimeout);
        };
        const auto askForTunnel = [&] {
            tunnelAsked = true;
            QByteArray connect = "CONNECT " + target.toLatin1() + " HTTP/1.1\r\nHost: " + target.toLatin1() + "\r\n";
            if (credentials)
                connect += "Proxy-Authorization: Basic "
                           + (proxy->user() + QLatin1Char(':') + proxy->password()).toUtf8().toBase64() + "\r\n";
            socket->write(connect + "\r\n");
        };
        QObject::connect(&timer, &QTimer::timeout, &context, timedOut);
        if (viaProxy && !tunnel)
            QObject::connect(socket.get(), &QAbstractSocket::connected, &context, [&] { socksConnected = true; });
        if (secure) {
            QObject::connect(secure, &QSslSocket::encrypted, &context, send);
            if (tunnel)
                QObject::connect(secure, &QAbstractSocket::connected, &context, askForTunnel);
            QObject::connect(secure, &QSslSocket::sslErrors, &context, [&](const QList<QSslError>& errors) {
                if (!errors.isEmpty() && certificateProblem.isEmpty())
                    certificateProblem = errors.first().errorString();
            });
            // A fatal alert before the request was written is the server refusing the hand-shake.
            // Once it was written (under TLS 1.2 the hand-shake had then finished), the server may
            // have read it and acted on it before its alert: what became of it is not known. Under
            // TLS 1.3 the request follows the program's part of the hand-shake before the server has
            // checked that part; an alert that refuses it (RefusesTheHandshake) still means the
            // request was never read. A warning (a server name not known, say) ends nothing, and the
            // end of the connection is no refusal.
            QObject::connect(secure, &QSslSocket::alertReceived, &context,
                             [&](QSsl::AlertLevel level, QSsl::AlertType type, const QString& description) {
                                 if (level != QSsl::AlertLevel::Fatal || type == QSsl::AlertType::CloseNotify
                                     || type == QSsl::AlertType::UserCancelled || answer.Started() || !refusal.isEmpty()
                                     || !alertAfterRequest.isEmpty())
                                     return;
                                 const bool tls13 = secure->sessionProtocol() == QSsl::TlsV1_3;
                                 if (!sent || (tls13 && RefusesTheHandshake(type)))
                                     refusal = QStringLiteral("the server refused the secure connection: ") + AlertText(type, description);
                                 else
                                     alertAfterRequest = QStringLiteral("the server ended the secure connection after the request was sent: ")
                                                         + AlertText(type, description);
                             });
        } else {
            QObject::connect(socket.get(), &QAbstractSocket::connected, &context, [&] { tunnel ? askForTunnel() : send(); });
        }
        // Every step looks at the clock too, so that an answer that keeps arriving cannot hold the
        // exchange past its time limit between two turns of the timer.
        QObject::connect(socket.get(), &QIODevice::readyRead, &context, [&] {
            if (finished)
                return;
            if (deadline.hasExpired()) {
                timedOut();
                return;
            }
            if (!tunnelOpen) {
                takeProxyAnswer(socket->readAll());
                return;
            }
            answer.Add(socket->readAll());
            judge();
        });
        // The peer's close ends an answer that runs to the end of the connection; any other answer
        // is then cut off, and no answer at all means the request got none.
        const auto closed = [&](int number, const QString& why) {
            if (!tunnelOpen) {
                takeProxyAnswer(socket->readAll());
                finishAtProxy(kErrorCannotConnect, QStringLiteral("The proxy server %1 closed the connection before the tunnel to %2 was open")
                                                       .arg(proxyName, target));
                return;
            }
            answer.Add(socket->readAll());
            answer.EndOfConnection();
            judge();
            if (answer.State() == AnswerReader::Incomplete)
                finish(number, answer.Started() ? QStringLiteral("the answer was cut off") : why);
        };
        QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &context, [&](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError) {
                closed(kErrorConnectionReset, socket->errorString());
                return;
            }
            int number = NumberOf(e);
            if (chosen.loneName && viaProxy && !tunnel && !socksConnected
                && (e == QAbstractSocket::ProxyNotFoundError || e == QAbstractSocket::ProxyConnectionRefusedError
                    || e == QAbstractSocket::HostNotFoundError)) {
                finishAtProxy(number, LoneNameUnreached(chosen, e != QAbstractSocket::ProxyConnectionRefusedError));
                return;
            }
            if (!tunnelOpen) {
                finishAtProxy(number, chosen.loneName ? LoneNameUnreached(chosen, e == QAbstractSocket::HostNotFoundError)
                                                      : QStringLiteral("The proxy server %1 could not be reached: %2")
                                                            .arg(proxyName, socket->errorString()));
                return;
            }
            // A connection that fails once the request is on its way was made, then lost.
            if (sent && number == kErrorCannotConnect)
                number = kErrorConnectionReset;
            finish(number, number == kErrorSecurity && !certificateProblem.isEmpty() ? certificateProblem : socket->errorString());
        });
        QObject::connect(socket.get(), &QAbstractSocket::disconnected, &context,
                         [&] { closed(kErrorConnectionReset, QStringLiteral("The remote host closed the connection")); });

        timer.start(std::max(1, options.timeoutMs));
        if (tunnel)
            socket->connectToHost(proxy->hostName(), proxy->port());
        else if (secure)
            secure->connectToHostEncrypted(url.host(), quint16(url.port(443)));
        else
            socket->connectToHost(url.host(), quint16(url.port(80)));
        if (!finished)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        timer.stop();
    }
    socket->abort();

    if (failure != kNoError && !proxyFailure.isEmpty()) {
        PostResult r;
        r.errorNumber = failure;
        r.errorText = proxyFailure;
        r.requestSent = false;   // the tunnel never opened
        return r;
    }
    if (failure != kNoError) {
        if (!refusal.isEmpty() && !answer.Started()) {
            PostResult r = Failure(kErrorSecurity, refusal);
            r.requestSent = false;
            return r;
        }
        if (!alertAfterRequest.isEmpty() && !answer.Started()) {
            PostResult r = Failure(kErrorSecurity, alertAfterRequest);
            r.requestSent = true;
            return r;
        }
        if (failure == kErrorProxyLogIn) {
            // Nothing passed the proxy: the user learns which proxy wants a log-in.
            const QNetworkProxy proxy = socket->proxy();
            PostResult r = Failure(kErrorProxyLogIn, proxy.hostName().isEmpty()
                                                         ? QStringLiteral("407 Proxy Authentication Required")
                                                         : QStringLiteral("the proxy %1:%2 answered 407 Proxy Authentication Required")
                                                               .arg(proxy.hostName(), QString::number(proxy.port())));
            r.requestSent = false;
            return r;
        }
        PostResult r = Failure(failure, failure == kErrorTimeout ? QString() : detail);
        r.requestSent = sent;
        r.answerArrived = answer.Started();
        return r;
    }
    // The answer is whole; a coding that cannot be undone leaves it unread all the same.
    QString problem;
    const std::optional<QByteArray> content = UndoCodings(answer.Codings(), answer.Body(), options.maxAnswerBytes, &problem);
    if (!content) {
        PostResult r = Failure(kErrorInvalidAnswer, problem);
        r.requestSent = true;
        r.answerArrived = true;
        return r;
    }
    // An HTTP error status still carries an answer: the caller reads it like any other.
    PostResult result;
    result.ok = true;
    result.requestSent = true;
    result.answerArrived = true;
    result.status = answer.Status();
    result.body = TextOf(*content, answer.ContentType());
    return result;
}

} // namespace http
