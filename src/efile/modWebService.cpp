/*
 * Posts account requests to the e-file service, logs the answers that come back, sorts them into a
 * few outcomes and words the messages for the user. The address comes from WebService.ini, and
 * that file is checked before anything is posted. SendRetrieveRequest posts and reads in one call;
 * a create request is posted with PostAccountRequest and its answer passed to ReadCreateAnswer.
 * Both readers start from Unusable and leave it only when the members they need are present. The
 * time limit is shared by the whole process, so a change applies to exchanges that start after it.
 */
#include "efile/modWebService.h"
#include "data/Services.h"
#include "platform/http/JsonMembers.h"
#include "platform/ui/Dialogs.h"
#include "platform/os/System.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

QString gPartnerToken;

namespace efile {

namespace {

// The one place the service's built-in host is named.
constexpr const char* kBuiltInServiceBase = "https://efile.quorvane.com";

// Getter and setter both reach the limit through this reference, so there is one value, in
// milliseconds, set up on first use.
int& TimeLimit()
{
    static int ms = 60000;
    return ms;
}

// The members of an account answer the program reads, by their path from the answer's outer object.
constexpr char16_t kDetails[] = u"CreateOrRetrieveAccountResult.Details";
// Read in two ways: ReadRetrieveAnswer needs only its presence as true or false, and a missing
// member still leaves the Message to decide.
constexpr char16_t kAccountExists[] = u"CreateOrRetrieveAccountResult.Details.AccountAlreadyExists";
constexpr char16_t kAccountCreated[] = u"CreateOrRetrieveAccountResult.Details.AccountCreated";
constexpr char16_t kUserId[] = u"CreateOrRetrieveAccountResult.Details.UserId";
constexpr char16_t kPartnerToken[] = u"CreateOrRetrieveAccountResult.Details.TokenPair.PartnerToken";
constexpr char16_t kMessage[] = u"CreateOrRetrieveAccountResult.Details.Message";
constexpr char16_t kResetLink[] = u"CreateOrRetrieveAccountResult.Details.PasswordResetLink";
constexpr char16_t kSuccessful[] = u"CreateOrRetrieveAccountResult.Successful";

// The outer object of an answer the service gave with status 200; none for any other answer.
std::optional<QJsonObject> AnswerObject(const QString& answer, int status)
{
    // The body of any other status is not parsed at all, so an error page that happens to be JSON
    // cannot pass for an answer. Both readers then report Unusable.
    if (status != 200)
        return std::nullopt;
    return http::JsonObjectOf(answer);
}

} // namespace

QString BuiltInServiceBase() { return QString::fromLatin1(kBuiltInServiceBase); }

QString BuiltInAccountAddress() { return BuiltInServiceBase() + QString::fromLatin1(kAccountPath); }

QString AccountAddressFor(const QString& configuredUrl)
{
    // Decided before the prefix test, because an empty value does not begin with the base and
    // would otherwise end up as the bare path without a host.
    if (configuredUrl.isEmpty())
        return BuiltInAccountAddress();
    const QString base = BuiltInServiceBase();
    // The comparison is exact, letter case included. A value that passes is taken as a complete
    // address: the base alone comes back without the operation's path. IsTestServiceUrl uses the
    // same comparison, and the two must stay alike, or a service could be addressed as one kind
    // and treated as the other.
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

// Scans the file itself because an empty URL means the built-in service: a damaged settings file
// would otherwise be indistinguishable from one that leaves the address to the program. The text
// returned is both the verdict and the message, empty meaning no problem.
QString ServiceSettingProblem()
{
    const QString path = AppPath() + QStringLiteral("WebService.ini");
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QString();   // the reader creates it empty, or says why it cannot read it
    QString content = QString::fromUtf8(file.readAll());
    file.close();
    if (content.trimmed().isEmpty())
        return QString();
    // The lines as the reader reads them: a line with "[" opens a section, "URL=" is the key.
    content.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // section remembers that [WebService] was seen anywhere, inSection whether the current line
    // belongs to it, and key that a URL line was found inside it.
    bool section = false, inSection = false, key = false;
    for (const QString& line : content.split(QLatin1Char('\n'))) {
        const QString lower = line.toLower();
        if (lower.contains(QLatin1Char('['))) {
            // The whole line must equal the name, so a blank after the bracket makes it another
            // section. Any line holding a "[" ends the section before it, even when the bracket
            // stands in the middle.
            inSection = lower == QLatin1String("[webservice]");
            section = section || inSection;
            continue;
        }
        // A URL line under another section does not count. "URL=" with nothing after it does count
        // as present, while "URL =" with a blank before the sign does not.
        key = key || (inSection && lower.startsWith(QLatin1String("url=")));
    }
    const QString shown = QDir::toNativeSeparators(path);
    // Asked before the key, since without the section no key can have been found either and the
    // second message would name the wrong cause.
    if (!section)
        return QStringLiteral("The e-file settings file %1 has no [WebService] section, so the address of the e-file service "
                              "cannot be read from it.  Nothing has been sent.")
            .arg(shown);
    if (!key)
        return QStringLiteral("The e-file settings file %1 has no URL line in its [WebService] section, so the address of the "
                              "e-file service cannot be read from it.  Nothing has been sent.")
            .arg(shown);
    return QString();
}

QString AccountServiceAddress() { return AccountAddressFor(ConfiguredServiceUrl()); }

bool IsTestServiceUrl(const QString& configuredUrl)
{
    const QString base = BuiltInServiceBase();
    return !configuredUrl.isEmpty() && configuredUrl.left(base.size()) != base;
}

// Works on a copy because replace changes the string in place. A host in the test domain does not
// contain the production domain, so a second call leaves it as it is; so does a host of some other
// domain.
QString PartnerTestHost(const QString& host)
{
    QString h = host;
    return h.replace(QLatin1String(kPartnerProductionDomain), QLatin1String(kPartnerTestDomain));
}

QString AccountEmailProblem(const QString& email)
{
    // The anchors make the whole text count, and nothing is trimmed, so a leading blank fails.
    // After the last dot, "museum" with its 6 letters passes, while a single letter or 7 letters
    // fail.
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
    // QJsonObject keeps its members sorted by name, so the order of the inserts below does not
    // show in the request.
    QJsonObject o;
    o.insert(QStringLiteral("productKey"), r.productKey);
    o.insert(QStringLiteral("productName"), r.productName);
    o.insert(QStringLiteral("InstallGuid"), r.installGuid);
    o.insert(QStringLiteral("email"), r.email);
    o.insert(QStringLiteral("password"), r.password);
    // Without a holder these eleven members are left out altogether, not sent empty; that is the
    // difference between a retrieve and a create request.
    if (r.holder) {
        const AccountHolder& h = *r.holder;
        // Used for company, second address line, extension and fax. The other holder values go out
        // as empty strings when they are empty, not as null.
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
    // The request is parsed instead of searched as text, so a password with quotes or backslashes
    // in it is replaced whole.
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(request, &error);
    // The text itself is not echoed in the notice: a password in it could not be located, and it
    // would end up in the log.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QByteArrayLiteral("(request not shown: it is not a JSON object)");
    QJsonObject o = doc.object();
    // insert replaces the member that is there; the test keeps a request without a password from
    // gaining an empty one in the log.
    if (o.contains(QStringLiteral("password")))
        o.insert(QStringLiteral("password"), QString());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Zero and negative values become 1 millisecond, so the limit is always positive.
void SetServiceTimeLimit(int milliseconds) { TimeLimit() = std::max(1, milliseconds); }
int ServiceTimeLimit() { return TimeLimit(); }

bool AppendExchangeLogLines(const QStringList& lines)
{
    QFile f(AppPath() + QStringLiteral("EfileLog.txt"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // The lines are gathered first and handed over in one write, which leaves a single length to
    // compare.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    // QFile buffers what it is given, so a full write count alone does not show that the data left
    // the buffer; a failure such as a full disk may appear only at the flush.
    return f.write(bytes) == bytes.size() && f.flush();
}

QString ExchangeLogDate() { return QDateTime::currentDateTime().toString(QStringLiteral("M/d/yyyy h:mm:ss AP")); }

bool AppendExchangeLog(const QString& header, const QString& address, const QByteArray& request, const QString& answer,
                       const QString& subtitle)
{
    // An entry has ten lines, or eleven with a subtitle, plus whatever line breaks the answer
    // brings. The password is blanked here and not by the callers, so they pass the request
    // exactly as it was posted.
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
    // On this path nothing is sent or logged: address stays empty, errorNumber 0 and sent false,
    // and errorText carries the sentence to show.
    if (const QString problem = ServiceSettingProblem(); !problem.isEmpty()) {
        x.errorText = problem;
        return x;
    }
    x.address = AccountServiceAddress();
    http::PostOptions options;
    options.timeoutMs = ServiceTimeLimit();
    const http::PostResult r = http::PostJson(x.address, request, options);
    // Two failures meet here. When nothing came back, the exchange log gets no entry; when an
    // answer arrived but could not be read, an entry is written with the reason in place of the
    // answer. In both, answered stays false, so callers must look at unreadable and sent to tell
    // them apart.
    if (!r.ok) {
        x.errorNumber = r.errorNumber;
        x.errorText = r.errorText;
        x.sent = r.requestSent;
        x.unreadable = r.answerArrived;
        // An answer came that cannot be shown as received: the log says why.
        if (x.unreadable)
            x.logged = AppendExchangeLog(logHeader, x.address, request,
                                         QStringLiteral("(the answer could not be read: ") + r.errorText + QLatin1Char(')'),
                                         logSubtitle);
        return x;
    }
    // Set for every HTTP status: a 500 also counts as answered, and the readers turn it down later
    // by its status.
    x.answered = true;
    x.status = r.status;
    x.answer = r.body;
    x.logged = AppendExchangeLog(logHeader, x.address, request, x.answer, logSubtitle);
    // The service has answered: a log that cannot be written must not turn its answer into a failure.
    WriteErrorLog(x.logged, QStringLiteral("The e-file exchange log EfileLog.txt could not be written."));
    return x;
}

bool IsServiceUserId(const QString& userId)
{
    // The anchored pattern must cover the entire text, so an id with braces or blanks around it
    // fails. An id starting 00000000- has the right shape but is still turned down; one starting
    // 00000001- passes.
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}")));
    return shape.match(userId).hasMatch() && !userId.startsWith(QLatin1String("00000000"));
}

RetrieveAnswer ReadRetrieveAnswer(const QString& answer, int status)
{
    // The kind starts as Unusable, so each early return below reports just that, with the other
    // members empty.
    RetrieveAnswer a;
    const std::optional<QJsonObject> root = AnswerObject(answer, status);
    if (!root || !http::JsonObjectAt(*root, kDetails))
        return a;
    // Three cases are kept apart: the member is missing, it is true or false, or it has another
    // type. Only the last ends the reading here.
    const std::optional<QJsonValue> exists = http::JsonMemberAt(*root, kAccountExists);
    if (exists && !exists->isBool())
        return a;
    const std::optional<QString> message = http::JsonOptionalTextAt(*root, kMessage);
    const std::optional<QString> resetLink = http::JsonOptionalTextAt(*root, kResetLink);
    if (!message || !resetLink)
        return a;

    // Looked at before the Message, so an existing account is not overruled by its wording. If the
    // id or token is missing, the answer is unusable; it does not fall through to the branches
    // below.
    if (exists && exists->toBool()) {
        // The account exists: usable only with an id the service issues and a partner token.
        const std::optional<QString> userId = http::JsonTextAt(*root, kUserId);
        const std::optional<QString> token = http::JsonTextAt(*root, kPartnerToken);
        if (!userId || !IsServiceUserId(*userId) || !token || token->trimmed().isEmpty())
            return a;
        a.kind = RetrieveAnswer::Kind::AccountExists;
        a.userId = *userId;
        a.partnerToken = token->trimmed();
    } else if (message->contains(QStringLiteral("Invalid password"), Qt::CaseInsensitive)) {
        // Comes before the plain false, so AccountAlreadyExists false, or missing, together with
        // "Invalid password" means a wrong combination and not that there is no account.
        a.kind = RetrieveAnswer::Kind::InvalidCombination;
        a.resetLink = resetLink->trimmed();
    } else if (exists) {
        // Here the member is present and false. If it is missing and the Message says nothing of a
        // password, the kind stays Unusable, so the user is not told that no account exists.
        a.kind = RetrieveAnswer::Kind::NoAccount;
    }
    return a;
}

CreateAnswer ReadCreateAnswer(const QString& answer, int status)
{
    CreateAnswer a;
    const std::optional<QJsonObject> root = AnswerObject(answer, status);
    if (!root)
        return a;
    // A refusal: the service's words in place of the details, and a false Successful.
    const std::optional<QString> words = http::JsonTextAt(*root, kDetails);
    // Details as text and Details as an object exclude each other, so once text is found the
    // answer is a refusal or unusable, and no account is looked for.
    if (words) {
        if (http::JsonBoolAt(*root, kSuccessful) == false && !words->trimmed().isEmpty()) {
            a.kind = CreateAnswer::Kind::Refused;
            a.failureText = words->trimmed();
        }
        return a;
    }
    // The account: a true or false AccountCreated and an id the service issues (an id of that shape
    // means the account is there, whatever AccountCreated says).
    const std::optional<QString> userId = http::JsonTextAt(*root, kUserId);
    // The test asks whether AccountCreated is there as a boolean, not whether it is true: false
    // with a valid id still gives Created.
    if (!http::JsonBoolAt(*root, kAccountCreated) || !userId || !IsServiceUserId(*userId))
        return a;
    a.kind = CreateAnswer::Kind::Created;
    a.userId = *userId;
    return a;
}

QString AnswerUnusableMessage(SentRequest what)
{
    const QString tryAgain = QStringLiteral("\r\n\r\nPlease try again later or call Customer Service: ")
                             + QString::fromLatin1(kSupportPhone) + QStringLiteral(" for assistance.");
    // This function and OutcomeUnknownMessage call each other. The look-ups are answered here and
    // the other two are passed on, while OutcomeUnknownMessage sends back only the look-ups. A new
    // SentRequest value must be settled on one side only, or the calls would never end.
    switch (what) {
    case SentRequest::LogIn:
        return QStringLiteral("The answer of the e-file service could not be used.  You have not been logged in.") + tryAgain;
    case SentRequest::AccountCheck:
        return QStringLiteral("The answer of the e-file service could not be used, so it is not known whether this email "
                              "has an account.")
               + tryAgain;
    case SentRequest::NewAccount:
    case SentRequest::Upload:
        break;
    }
    return OutcomeUnknownMessage(what, Unanswered::AnswerNotRead);
}

void SayAnswerUnusable(SentRequest what, const QString& title) { ui::MsgBox(AnswerUnusableMessage(what), ui::vbCritical, title); }

QString ServiceReason(const QString& words)
{
    // ServiceWords comes first, so the breaks added below do not count towards its shortening.
    const QString line = ServiceWords(words);
    QString shown;
    shown.reserve(line.size() + line.size() / kMaxUnbrokenRun);
    // Counted in characters as the reader sees them, so that no break falls inside one.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    // from is where the current character starts; run counts the characters since the last blank
    // or break.
    qsizetype from = 0;
    qsizetype run = 0;
    // The finder gives -1 once the end is passed, which ends the loop; an empty line never enters
    // it and gives an empty text.
    for (qsizetype to = characters.toNextBoundary(); to > 0; to = characters.toNextBoundary()) {
        const QStringView character = QStringView(line).mid(from, to - from);
        if (character.size() == 1 && character.front() == u' ') {
            run = 0;
        } else if (++run > kMaxUnbrokenRun) {
            // The break goes before the 31st character, which then counts as the first of the next
            // run. An unbroken word of 65 characters gets breaks after the 30th and the 60th; one
            // of exactly 30 gets none.
            shown += QChar(0x200B);
            run = 1;
        }
        shown += character;
        from = to;
    }
    return shown;
}

RetrieveExchange SendRetrieveRequest(const QByteArray& request, const QString& logSubtitle)
{
    RetrieveExchange r;
    const Exchange x = PostAccountRequest(request, QStringLiteral("[RETRIEVE ACCOUNT]"), logSubtitle);
    r.address = x.address;
    // An unreadable answer goes past this return and counts as answered, unlike in Exchange, so
    // the log-in screens speak of the answer and not of the connection.
    if (!x.answered && !x.unreadable) {
        r.errorNumber = x.errorNumber;
        r.errorText = x.errorText;
        r.sent = x.sent;
        return r;
    }
    r.answered = true;
    // An answer of 32,767 characters or more is no answer of the service's shape.
    if (x.unreadable || x.answer.size() >= 32767)
        return r;   // RetrieveAnswer::Kind::Unusable
    // An error status needs no test here: ReadRetrieveAnswer gives Unusable for it.
    r.answer = ReadRetrieveAnswer(x.answer, x.status);
    return r;
}

QString ConnectionAdvice()
{
    return QStringLiteral("Please check your internet connection or call Customer Service: ") + QString::fromLatin1(kSupportPhone)
           + QStringLiteral(" for assistance.");
}

QString OutcomeUnknownMessage(SentRequest what, Unanswered how, int status)
{
    if (how == Unanswered::AnswerNotRead && (what == SentRequest::LogIn || what == SentRequest::AccountCheck))
        return AnswerUnusableMessage(what);
    // What went out, what is not known, and what to check before it is sent again; in the order
    // of SentRequest.
    struct Words {
        // Starts in lower case because it usually stands inside a sentence; the messages that open
        // with it raise its first letter.
        const char* sent;
        const char* unknown;
        const char* check;
        const char* again;
    };
    // The row is picked by the enum's number with no range check, so a value added to SentRequest
    // needs its row at the same position.
    static const Words words[] = {
        {"your log-in was sent", "whether it was received.  You have not been logged in", "your internet connection",
         "log in again"},
        {"your request was sent", "whether your account was created", "whether it exists (log in with this email and password)",
         "create it again"},
        {"your data was sent", "whether your forms were received.  They have not been marked as e-filed",
         "whether they arrived (Check Status of E-filed Forms)", "e-file them again"},
        {"your request was sent", "whether this email has an account", "your internet connection", "try again"},
    };
    const Words& w = words[static_cast<int>(what)];
    QString sent = QString::fromLatin1(w.sent);
    if (how == Unanswered::ErrorStatus) {
        sent[0] = sent[0].toUpper();
        // The numbers name arguments, not places in the text, so %6 may stand before %2. The
        // arguments go in together, as strings, hence QString::number. An upload with status 503
        // reads "Your data was sent, but the e-file service answered with an error (status 503),
        // so it is not known whether your forms were received".
        return QStringLiteral("%1, but the e-file service answered with an error (status %6), so it is not known %2.\r\n\r\n"
                              "Please check %3 or call Customer Service: %4 before you %5.")
            .arg(sent, QString::fromLatin1(w.unknown), QString::fromLatin1(w.check), QString::fromLatin1(kSupportPhone),
                 QString::fromLatin1(w.again), QString::number(status));
    }
    if (how == Unanswered::AnswerNotRead) {
        sent[0] = sent[0].toUpper();
        return QStringLiteral("%1, but the answer of the e-file service could not be read, so it is not known %2.\r\n\r\n"
                              "Please check %3 or call Customer Service: %4 before you %5.")
            .arg(sent, QString::fromLatin1(w.unknown), QString::fromLatin1(w.check), QString::fromLatin1(kSupportPhone),
                 QString::fromLatin1(w.again));
    }
    // What is left is NoAnswer, where the status is not used.
    return QStringLiteral("The e-file service did not answer after %1, so it is not known %2.\r\n\r\n"
                          "Please check %3 or call Customer Service: %4 before you %5.")
        .arg(sent, QString::fromLatin1(w.unknown), QString::fromLatin1(w.check), QString::fromLatin1(kSupportPhone),
             QString::fromLatin1(w.again));
}

QString UploadNotTakenMessage(const LoggedAnswer& answer)
{
    const QString notMarked = QStringLiteral("Your forms have not been marked as e-filed.");
    const QString call = QStringLiteral("call Customer Service: ") + QString::fromLatin1(kSupportPhone) + QStringLiteral(" for assistance.");
    switch (answer.kind) {
    case LoggedAnswer::Kind::Refused: {
        QString text = QStringLiteral("The e-file service did not accept your data.  ") + notMarked;
        const QString words = ServiceReason(answer.message);
        // A refusal whose words come out empty leaves this paragraph out, so no heading stands
        // without text.
        if (!words.isEmpty())
            text += QStringLiteral("\r\n\r\nThe e-file service says: ") + words;
        return text + QStringLiteral("\r\n\r\nPlease correct your forms and e-file them again, or ") + call;
    }
    case LoggedAnswer::Kind::Status:
        // A server's or gateway's error may come after the service took the forms.
        if (!StatusRefusesUpload(answer.status))
            return OutcomeUnknownMessage(SentRequest::Upload, Unanswered::ErrorStatus, answer.status);
        // Reached only for a status that StatusRefusesUpload accepts as a refusal, which is why
        // the message can say outright that the data was not taken.
        return QStringLiteral("The e-file service answered with status %1 and did not take your data.  ").arg(answer.status)
               + notMarked + QStringLiteral("\r\n\r\nPlease try again later or ") + call;
    case LoggedAnswer::Kind::Unusable:
        // The answer came: the service received the forms, and what it did with them is not known.
        return OutcomeUnknownMessage(SentRequest::Upload, Unanswered::AnswerNotRead);
    case LoggedAnswer::Kind::None:
    case LoggedAnswer::Kind::Uploaded:
        break;
    }
    // None and Uploaded end here. The empty text is no message to show: the caller has to tell
    // these two apart by the kind.
    return QString();
}

} // namespace efile
