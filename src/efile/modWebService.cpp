#include "efile/modWebService.h"
#include "efile/modEfileText.h"
#include "data/Services.h"
#include "platform/http/JsonMembers.h"
#include "platform/os/System.h"
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

QString gPartnerToken;

namespace efile {

namespace {

// The one place the service's built-in host is named.
constexpr const char* kBuiltInServiceBase = "https://efile.quorvane.com";

int& TimeLimit()
{
    static int ms = 60000;
    return ms;
}

bool Has(const QString& text, const QString& phrase) { return text.contains(phrase, Qt::CaseInsensitive); }

// The text before the first delimiter once leading blanks are dropped; without the delimiter the
// whole text without trailing blanks.
QString TextBefore(const QString& text, const QString& delimiter)
{
    qsizetype b = 0;
    while (b < text.size() && text[b] == QLatin1Char(' '))
        ++b;
    const QString rest = text.mid(b);
    const qsizetype at = rest.indexOf(delimiter, 0, Qt::CaseInsensitive);
    if (at >= 0)
        return rest.left(at);
    qsizetype e = rest.size();
    while (e > 0 && rest[e - 1] == QLatin1Char(' '))
        --e;
    return rest.left(e);
}

QString Replaced(QString text, const QString& what, const QString& with)
{
    return text.replace(what, with, Qt::CaseInsensitive);
}

// The user id as the cleaned text gives it: what precedes the delimiter, "UserId:" blanked, the
// last 40 characters trimmed.
QString UserIdFromText(const QString& cleaned, const QString& delimiter)
{
    QString r = TextBefore(cleaned, delimiter);
    r = Replaced(r, QStringLiteral("UserId:"), QStringLiteral("    "));
    return r.right(40).trimmed();
}

// The password-reset address as the cleaned text gives it.
QString ResetLinkFromText(const QString& cleaned)
{
    const QString c = Replaced(cleaned, QStringLiteral("PasswordResetLink:"), QStringLiteral("     "));
    const QString h = TextBefore(c, QStringLiteral("     "));
    const QString t = c.right(c.size() - h.size());
    return TextBefore(t, QStringLiteral(",TokenPair")).trimmed();
}

bool ParsesAsJson(const QString& answer, QJsonValue& root)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || doc.isNull())
        return false;
    root = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    return true;
}

QString AsText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

// A user id the stored account can hold.
QString Usable(const QString& id) { return id.size() > 40 ? QString() : id.trimmed(); }

} // namespace

QString BuiltInServiceBase() { return QString::fromLatin1(kBuiltInServiceBase); }

QString BuiltInAccountAddress() { return BuiltInServiceBase() + QString::fromLatin1(kAccountPath); }

QString AccountAddressFor(const QString& configuredUrl)
{
    if (configuredUrl.isEmpty())
        return BuiltInAccountAddress();
    const QString base = BuiltInServiceBase();
    if (configuredUrl.left(base.size()) == base)
        return configuredUrl;
    // Another host (a test or staging service): the operation's path follows the value as it
    // stands. Its certificate is checked like any other.
    return configuredUrl + QString::fromLatin1(kAccountPath);
}

QString ConfiguredServiceUrl()
{
    return ReadIniValue(AppPath() + QStringLiteral("WebService.ini"), QStringLiteral("WebService"), QStringLiteral("URL"));
}

QString AccountServiceAddress() { return AccountAddressFor(ConfiguredServiceUrl()); }

bool IsTestServiceUrl(const QString& configuredUrl)
{
    const QString base = BuiltInServiceBase();
    return !configuredUrl.isEmpty() && configuredUrl.left(base.size()) != base;
}

QString PartnerTestHost(const QString& host)
{
    QString h = host;
    return h.replace(QLatin1String(kPartnerProductionDomain), QLatin1String(kPartnerTestDomain));
}

QString AccountEmailProblem(const QString& email)
{
    static const QRegularExpression rule(QStringLiteral("^[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,6}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (email.isEmpty())
        return QStringLiteral("Please enter a valid email.");
    if (!rule.match(email).hasMatch())
        return QStringLiteral("The email you entered is not a valid email.");
    return QString();
}

QString CreateGUID() { return os::NewGuid(); }

QString InstallIdFromGuid(const QString& guid)
{
    QString id = guid;
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    return id.toLower().trimmed();
}

QByteArray BuildAccountRequest(const AccountRequest& r)
{
    QJsonObject o;
    o.insert(QStringLiteral("productKey"), r.productKey);
    o.insert(QStringLiteral("productName"), r.productName);
    o.insert(QStringLiteral("InstallGuid"), r.installGuid);
    o.insert(QStringLiteral("email"), r.email);
    o.insert(QStringLiteral("password"), r.password);
    if (r.holder) {
        const AccountHolder& h = *r.holder;
        const auto optional = [](const QString& v) { return v.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(v); };
        o.insert(QStringLiteral("firstName"), h.firstName);
        o.insert(QStringLiteral("lastName"), h.lastName);
        o.insert(QStringLiteral("companyName"), optional(h.company));
        o.insert(QStringLiteral("addressLine1"), h.address1);
        o.insert(QStringLiteral("addressLine2"), optional(h.address2));
        o.insert(QStringLiteral("city"), h.city);
        o.insert(QStringLiteral("state"), h.state);
        o.insert(QStringLiteral("zip"), h.zip);
        o.insert(QStringLiteral("phoneNumber"), h.phone);
        o.insert(QStringLiteral("phoneExtension"), optional(h.phoneExt));
        o.insert(QStringLiteral("faxNumber"), optional(h.fax));
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray WithPasswordBlanked(const QByteArray& request)
{
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(request, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QByteArrayLiteral("(request not shown: it is not a JSON object)");
    QJsonObject o = doc.object();
    if (o.contains(QStringLiteral("password")))
        o.insert(QStringLiteral("password"), QString());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void SetServiceTimeLimit(int milliseconds) { TimeLimit() = std::max(1, milliseconds); }
int ServiceTimeLimit() { return TimeLimit(); }

bool AppendExchangeLogLines(const QStringList& lines)
{
    QFile f(AppPath() + QStringLiteral("EfileLog.txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return f.write(bytes) == bytes.size() && f.flush();
}

QString ExchangeLogDate() { return QDateTime::currentDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP")); }

bool AppendExchangeLog(const QString& header, const QString& address, const QByteArray& request, const QString& answer,
                       const QString& subtitle)
{
    QStringList lines{header};
    if (!subtitle.isEmpty())
        lines << subtitle;
    lines << QStringLiteral("Web address = ") + address << QStringLiteral("DATE = ") + ExchangeLogDate() << QString()
          << QStringLiteral("REQUEST = ") + QString::fromUtf8(WithPasswordBlanked(request)) << QString()
          << QStringLiteral("RESPONSE = ") + answer << QString(90, QLatin1Char('=')) << QString() << QString();
    return AppendExchangeLogLines(lines);
}

Exchange PostAccountRequest(const QByteArray& request, const QString& logHeader, const QString& logSubtitle)
{
    Exchange x;
    x.address = AccountServiceAddress();
    http::PostOptions options;
    options.timeoutMs = ServiceTimeLimit();
    const http::PostResult r = http::PostJson(x.address, request, options);
    if (!r.ok) {
        x.errorNumber = r.errorNumber;
        x.errorText = r.errorText;
        return x;
    }
    x.answered = true;
    x.answer = r.body;
    x.logged = AppendExchangeLog(logHeader, x.address, request, x.answer, logSubtitle);
    // The service has answered: a log that cannot be written must not turn its answer into a failure.
    WriteErrorLog(x.logged, QStringLiteral("The e-file exchange log EfileLog.txt could not be written."));
    return x;
}

std::optional<QString> JsonMemberText(const QString& answer, const QString& name)
{
    QJsonValue root;
    if (!ParsesAsJson(answer, root))
        return std::nullopt;
    if (auto v = http::FindJsonMember(root, name))
        return AsText(*v);
    return std::nullopt;
}

bool IsUsableUserId(const QString& userId) { return !userId.isEmpty() && !userId.startsWith(QLatin1String("00000000")); }

RetrieveAnswer ReadRetrieveAnswer(const QString& answer)
{
    RetrieveAnswer a;
    const QString cleaned = StripSpecialChars(answer);
    QJsonValue root;
    const bool json = ParsesAsJson(answer, root);
    const auto member = [&](const QString& name) {
        auto v = http::FindJsonMember(root, name);
        return v ? AsText(*v) : QString();
    };
    const auto resetLink = [&] { return json ? member(QStringLiteral("PasswordResetLink")).trimmed() : ResetLinkFromText(cleaned); };

    if (Has(cleaned, QStringLiteral("AccountAlreadyExists:true"))) {
        a.accountExists = true;
        if (json) {
            QString token = member(QStringLiteral("PartnerToken"));
            if (token.isEmpty())
                token = member(QStringLiteral("TokenPair"));
            a.partnerToken = token.trimmed();
        } else {
            a.partnerToken = cleaned.right(39);
        }
        if (json) {
            a.userId = Usable(member(QStringLiteral("UserId")));
        } else {
            const QString r = Replaced(cleaned, QStringLiteral("CreateOrRetrieveAccountResult:Details:"), QString());
            a.userId = UserIdFromText(r, QStringLiteral(",AccountAlreadyExists"));
        }
        if (IsUsableUserId(a.userId)) {
            a.kind = RetrieveAnswer::Kind::AccountExists;
        } else {
            a.kind = RetrieveAnswer::Kind::InvalidCombination;
            a.resetLink = resetLink();
        }
    } else if (Has(cleaned, QStringLiteral("Invalid password"))) {
        a.kind = RetrieveAnswer::Kind::InvalidCombination;
        a.resetLink = resetLink();
    } else if (Has(cleaned, QStringLiteral("AccountAlreadyExists:false"))) {
        a.kind = RetrieveAnswer::Kind::NoAccount;
    }
    return a;
}

CreateAnswer ReadCreateAnswer(const QString& answer)
{
    CreateAnswer a;
    QString r = StripSpecialChars(answer);
    r.replace(QLatin1Char(','), QLatin1Char(';'));
    r = Replaced(r, QStringLiteral("CreateOrRetrieveAccountResult:Details:"), QString());
    a.created = Has(r, QStringLiteral("AccountCreated:true"));
    r = Replaced(r, QStringLiteral("Successful:"), QStringLiteral("  "));
    a.failureText = TextBefore(r, QStringLiteral("  "));

    QJsonValue root;
    if (ParsesAsJson(answer, root)) {
        auto v = http::FindJsonMember(root, QStringLiteral("UserId"));
        a.userId = v ? Usable(AsText(*v)) : QString();
    } else {
        a.userId = UserIdFromText(r, QStringLiteral(";AccountAlreadyExists"));
    }
    if (!IsUsableUserId(a.userId))
        a.created = false;
    else if (a.userId.mid(8, 1) == QLatin1String("-"))
        a.created = true;
    return a;
}

RetrieveExchange SendRetrieveRequest(const QByteArray& request, const QString& logSubtitle)
{
    RetrieveExchange r;
    const Exchange x = PostAccountRequest(request, QStringLiteral("[RETRIEVE ACCOUNT]"), logSubtitle);
    r.address = x.address;
    if (!x.answered) {
        r.errorNumber = x.errorNumber;
        r.errorText = x.errorText;
        return r;
    }
    // The answer is read as a text of at most 32,766 characters: a longer one is a failed request.
    if (x.answer.size() >= 32767) {
        r.errorNumber = 6;
        r.errorText = QStringLiteral("Overflow");
        return r;
    }
    r.answered = true;
    r.answer = ReadRetrieveAnswer(x.answer);
    return r;
}

QString ConnectionAdvice()
{
    return QStringLiteral("Please check your internet connection or call Customer Service: ") + QString::fromLatin1(kSupportPhone)
           + QStringLiteral(" for assistance.");
}

} // namespace efile
