#include "platform/http/JsonPost.h"
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QTimer>
#include <QUrl>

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

int NumberOf(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
        return kErrorCannotConnect;
    case QNetworkReply::HostNotFoundError:
        return kErrorNameNotResolved;
    case QNetworkReply::TimeoutError:
        return kErrorTimeout;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return kErrorConnectionReset;
    case QNetworkReply::SslHandshakeFailedError:
        return kErrorSecurity;
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolUnknownError:
        return kErrorInvalidAnswer;
    case QNetworkReply::ProtocolInvalidOperationError:
        return kErrorBadAddress;
    default:
        return kErrorOther;
    }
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

PostResult PostJson(const QString& address, const QByteArray& body, const PostOptions& options)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Failure(kErrorBadAddress, address);
    if (!AddressAllowed(address))
        return Failure(kErrorRefusedByGuard, url.host());

    QNetworkAccessManager manager;
    // A loopback exchange never goes through a proxy; others use the system's settings.
    if (url.host() == QLatin1String("127.0.0.1") || url.host() == QLatin1String("localhost"))
        manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, options.contentType);
    // A redirect would carry the request (with the password in it) to another address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = manager.post(request, body);
    // Certificate errors are never ignored: the reply fails with SslHandshakeFailedError.

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    bool oversized = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (received > options.maxAnswerBytes || total > options.maxAnswerBytes) {
            oversized = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(std::max(1, options.timeoutMs));
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    PostResult result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray answer = reply->isOpen() ? reply->readAll() : QByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorString = reply->errorString();
    reply->deleteLater();

    if (timedOut)
        return Failure(kErrorTimeout);
    if (oversized || answer.size() > options.maxAnswerBytes)
        return Failure(kErrorInvalidAnswer, QStringLiteral("answer larger than %1 bytes").arg(options.maxAnswerBytes));
    // An HTTP error status still carries an answer: the caller reads it like any other.
    if (status.isValid() && (error == QNetworkReply::NoError || int(error) >= 100)) {
        result.ok = true;
        result.status = status.toInt();
        result.body = QString::fromUtf8(answer);
        return result;
    }
    if (error == QNetworkReply::NoError)
        return Failure(kErrorInvalidAnswer);
    return Failure(NumberOf(error), errorString);
}

} // namespace http
