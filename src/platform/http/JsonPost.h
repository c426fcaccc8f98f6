// A synchronous POST of a JSON text: the caller waits (the windows repaint, but take no input)
// until the answer has arrived, the time limit has passed or the exchange has failed.
//
//   http::PostResult r = http::PostJson(address, QJsonDocument(request).toJson(QJsonDocument::Compact));
//   if (!r.ok) show r.errorText;        // no answer at all
//   else read r.body;                   // whatever the HTTP status (r.status)
//
// One call sends the request once, over a connection of its own (HTTP/1.1, "Connection: close"),
// and never again. A failed call tells how far the exchange got, and so what may have become of
// the request:
//   - requestSent false: the service was not reached (no connection, a proxy that refused or asked
//     for a log-in), or refused the hand-shake (a fatal TLS alert before the request was written,
//     or under TLS 1.3 one that refuses the program's part of the hand-shake); it took nothing;
//   - requestSent true, answerArrived false: the request went out and no answer came;
//   - answerArrived true: an answer came but could not be read.
// In the last two cases whether the service acted on the request is not known, and a service that
// may have acted must never be sent the same request behind the user's back.
//
// The answer's body is given as text: a gzip or deflate coding undone (the request asks for none,
// but a server may use one all the same; any other coding leaves the answer unreadable), its bytes
// read in the character set its Content-Type names (AnswerBody.h).
//
// https is spoken with TLS; server certificates are checked against the system's certificate
// authorities and the host name, and a certificate the system does not trust fails the exchange.
// Redirects are not followed. A proxy is chosen as ProxyFromEnvironment says. The tunnel through
// an HTTP proxy the environment names is asked for by this code (CONNECT, with the user name and
// password of the proxy's address as a Basic log-in when it has them), so that a refusal says
// which proxy refused what: "The proxy server host:port refused to connect to service:443 (502 Bad
// Gateway)", or, for a 407, that it asks for a log-in or refused the one it was given; a proxy that
// gives no answer within the time limit is named too ("The proxy server host:port did not answer
// the request to connect to service:443 in 60 seconds"). A proxy setting that cannot be read is
// named with what is wrong, and nothing is sent (no connection is made around it). While the loopback
// guard is on (the environment variable kLoopbackGuardVariable set to anything but "" or "0", as
// the tests do), every address whose host is not 127.0.0.1 is refused before any connection is
// made, and the certificates of the PEM file that kTestAuthorityVariable names, when set, are
// trusted besides the system's (the tests' own authority; the variable is ignored otherwise).
#pragma once
#include <QByteArray>
#include <QNetworkProxy>
#include <QString>
#include <QUrl>
#include <optional>

namespace http {

inline constexpr const char* kLoopbackGuardVariable = "FILARION_LOOPBACK_ONLY";
inline constexpr const char* kTestAuthorityVariable = "FILARION_TEST_CA";

// Numbers of the failures, in the range the system's HTTP errors always used.
enum PostError : int {
    kNoError = 0,
    kErrorTimeout = 12002,          // "The operation timed out"
    kErrorBadAddress = 12005,       // "The URL is invalid"
    kErrorNameNotResolved = 12007,  // "The server name or address could not be resolved"
    kErrorRefusedByGuard = 12057,   // the loopback guard refused the host
    kErrorCannotConnect = 12029,    // "A connection with the server could not be established"
    kErrorConnectionReset = 12030,  // "The connection with the server was terminated abnormally"
    kErrorInvalidAnswer = 12152,    // "The server returned an invalid or unrecognized response"
    kErrorSecurity = 12175,         // "A security error occurred" (certificate, TLS hand-shake)
    kErrorProxyLogIn = 12185,       // "The proxy asks for a log-in" (407 from the proxy: nothing passed it)
    kErrorProxySetting = 12033,     // "The proxy setting cannot be read" (nothing was sent)
    kErrorOther = 12004,            // "An internal error occurred"
};

struct PostOptions {
    int timeoutMs = 60000;            // from the start of the exchange to the end of the answer
    qint64 maxAnswerBytes = 4 << 20;  // a longer answer fails the exchange (kErrorInvalidAnswer)
    QString contentType = QStringLiteral("application/json");
};

struct PostResult {
    bool ok = false;      // an answer arrived and was read; its text is in body, whatever the status
    int status = 0;       // HTTP status code of the answer, 0 without one
    QString body;         // the answer text (codings undone, in the character set the answer names)
    int errorNumber = 0;  // one of PostError when ok is false
    QString errorText;    // the failure's description, for the user's message
    // The request went out (wholly or in part) before the exchange failed: the service may have
    // received it and acted on it. False when the exchange failed before anything was sent
    // (address refused, name not resolved, connection refused, a proxy's 407, TLS hand-shake
    // failed). A fatal TLS alert once the request was written (a TLS 1.2 hand-shake finished; under
    // TLS 1.3 the request on its way) leaves it true: the server may have read the request first.
    // Only under TLS 1.3 an alert that refuses the program's part of the hand-shake (a client
    // certificate required, say) leaves it false: the server reads records in order and has read
    // none of the request behind that part.
    bool requestSent = false;
    // Some of an answer came. With ok false it could not be read (not HTTP, larger than the limit,
    // cut off, in a coding that cannot be undone): the service received the request, and what it
    // did with it is not known.
    bool answerArrived = false;
};

// Posts body to address and waits for the answer.
PostResult PostJson(const QString& address, const QByteArray& body, const PostOptions& options = {});

// Whether the loopback guard is on, and whether it lets an address through.
bool LoopbackGuardOn();
bool AddressAllowed(const QString& address);

// The proxy an exchange with the address goes through:
// - a loopback host (localhost, 127.0.0.0/8, ::1): none, whatever is set;
// - otherwise, for an https address, https_proxy (or HTTPS_PROXY), else http_proxy (or HTTP_PROXY);
//   for an http address, http_proxy (or HTTP_PROXY). "http://host:port" (the scheme may be left
//   out; "user:password@" may come before the host, with "@", "/", "?" and "#" in them written
//   %40, %2F, %3F and %23, and a "%" that begins no such code taken as it stands; one "/" may end it) is reached with CONNECT, "socks5://host:port" (or
//   "socks5h://") as SOCKS 5;
// - none when no_proxy (or NO_PROXY) names the host: a comma- or blank-separated list of host
//   names, each naming that host and every host below it ("example.com", ".example.com" and
//   "*.example.com" alike), with ":port" naming that port only, or "*" for every host;
// - the system's proxy settings when none of these variables is set (proxy is nullopt, unreadable
//   empty);
// - none at all, and the exchange is not made, when the variable that applies holds a setting that
//   cannot be read (another kind of proxy, a port out of 1 to 65535, a user name or password
//   holding "@", "/", "?" or "#" as it stands, no host): unreadable then says so, naming the
//   variable and what is wrong ("The proxy address in https_proxy cannot be read: the port 99999 is
//   not a port number (1 to 65535)"), and never quotes the user name or password ("user:password"
//   without "@host" is named as having no host).
// A setting "http://name:digits" with a lone name (no dot, no IP, not localhost) and no "@" reads
// as a host and its port, but may be a user name and a password of digits whose "@host" was left
// out: loneName says so, and where such a proxy cannot be reached or found the exchange names the
// host and the variable and says that a user name and password need "@host" after them, never
// repeating the digits.
struct EnvironmentProxy {
    std::optional<QNetworkProxy> proxy;   // nullopt: the system's settings decide, or unreadable
    QString unreadable;
    QString variable;                     // the variable the proxy was read from, when one was
    bool loneName = false;
};
EnvironmentProxy ProxyFromEnvironment(const QUrl& url);

} // namespace http
