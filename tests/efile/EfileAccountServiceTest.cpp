// The account exchange without a window: the answer clean-up, the service address, the request,
// the exchange log and the reading of the service's answers.
#include "efile/modEfileText.h"
#include "efile/modWebService.h"
#include "support/FakeEfileService.h"
#include "support/ProgramFolder.h"
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using testing_support::FakeEfileService;

QT_BEGIN_NAMESPACE
// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

QString Body(const FakeEfileService::Answer& a) { return QString::fromUtf8(a.body); }

TEST(StripSpecialChars, RemovesTheTwentyOneCharactersAndNothingElse)
{
    EXPECT_EQ(StripSpecialChars(QString()), QString());
    EXPECT_EQ(StripSpecialChars(QStringLiteral("\"$<>|*`!@%^({[)}]+#_\\")), QString());
    const QString kept = QStringLiteral("Ab 9:,.;/-=&?'~\r\n  x");
    EXPECT_EQ(StripSpecialChars(kept), kept);
    EXPECT_EQ(StripSpecialChars(QStringLiteral("{\"UserId\":\"ab_c\",\"Link\":\"http:\\/\\/h\\/r?x=1\"}")),
              QStringLiteral("UserId:abc,Link:http://h/r?x=1"));
}

TEST(StripSpecialChars, HandlesTextsBeyondSixteenBitLengths)
{
    const QString big = QString(40000, QLatin1Char('a')) + QStringLiteral("{}") + QString(40000, QLatin1Char('b'));
    const QString out = StripSpecialChars(big);
    EXPECT_EQ(out.size(), 80000);
    EXPECT_EQ(out.left(3), QStringLiteral("aaa"));
    EXPECT_EQ(out.right(3), QStringLiteral("bbb"));
}

TEST(AccountAddress, FollowsTheConfiguredUrl)
{
    const QString path = QString::fromLatin1(efile::kAccountPath);
    const QString base = efile::BuiltInServiceBase();
    ASSERT_TRUE(base.startsWith(QLatin1String("https://")));
    EXPECT_EQ(efile::BuiltInAccountAddress(), base + path);
    struct Case {
        QString configured;
        QString address;
    };
    const Case cases[] = {
        {QString(), base + path},
        {base, base},                                    // the built-in host: the value as it stands
        {base + QStringLiteral("/other"), base + QStringLiteral("/other")},
        {QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("http://127.0.0.1:8080") + path},
        {QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("http://127.0.0.1:8080/") + path},
        {base.toUpper(), base.toUpper() + path},        // the base compares with its letter case
    };
    for (const Case& c : cases)
        EXPECT_EQ(efile::AccountAddressFor(c.configured), c.address) << c.configured.toStdString();
}

TEST(AccountAddress, ReadsWebServiceIniOfTheProgramFolder)
{
    testing_support::ProgramFolder folder(false);
    EXPECT_EQ(efile::AccountServiceAddress(), efile::BuiltInAccountAddress());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("WebService.ini")))) << "created empty when missing";
    QFile f(folder.file(QStringLiteral("WebService.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[WebService]\r\nURL=http://127.0.0.1:9\r\n");
    f.close();
    EXPECT_EQ(efile::AccountServiceAddress(), QStringLiteral("http://127.0.0.1:9") + QString::fromLatin1(efile::kAccountPath));
}

TEST(AccountRequest, RetrieveFormHasFiveMembersAndKeepsEveryCharacter)
{
    efile::AccountRequest r;
    r.productKey = QStringLiteral("KEY");
    r.productName = QStringLiteral("ACA");
    r.installGuid = QStringLiteral("0f0e");
    r.email = QStringLiteral("ann@example.com");
    r.password = QStringLiteral("a\"b\\c!1x/\t");
    const QByteArray text = efile::BuildAccountRequest(r);
    EXPECT_FALSE(text.contains('\n'));
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(text, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    EXPECT_EQ(o.size(), 5);
    EXPECT_EQ(o.value(QStringLiteral("password")).toString(), r.password);
    EXPECT_EQ(o.value(QStringLiteral("InstallGuid")).toString(), QStringLiteral("0f0e"));
    EXPECT_EQ(o.value(QStringLiteral("productKey")).toString(), QStringLiteral("KEY"));
}

TEST(AccountRequest, CreateFormSendsEmptyOptionalsAsNull)
{
    efile::AccountRequest r;
    r.email = QStringLiteral("ann@example.com");
    r.holder = efile::AccountHolder{QStringLiteral("Ann \"Jo\""), QStringLiteral("O'Neil"), QString(), QStringLiteral("1 Main St"),
                                    QString(), QStringLiteral("Albany"), QStringLiteral("NY"), QStringLiteral("12207"),
                                    QStringLiteral("(518) 555-0100"), QString(), QString()};
    const QJsonObject o = QJsonDocument::fromJson(efile::BuildAccountRequest(r)).object();
    EXPECT_EQ(o.size(), 16);
    for (const char* key : {"companyName", "addressLine2", "phoneExtension", "faxNumber"})
        EXPECT_TRUE(o.value(QLatin1String(key)).isNull()) << key;
    EXPECT_EQ(o.value(QStringLiteral("firstName")).toString(), QStringLiteral("Ann \"Jo\""));
    EXPECT_EQ(o.value(QStringLiteral("lastName")).toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(o.value(QStringLiteral("phoneNumber")).toString(), QStringLiteral("(518) 555-0100"));
}

TEST(AccountRequest, TheLoggedCopyHasNoPassword)
{
    efile::AccountRequest r;
    r.email = QStringLiteral("ann@example.com");
    r.password = QStringLiteral("Secret#1");
    const QByteArray logged = efile::WithPasswordBlanked(efile::BuildAccountRequest(r));
    EXPECT_FALSE(logged.contains("Secret#1"));
    EXPECT_EQ(QJsonDocument::fromJson(logged).object().value(QStringLiteral("email")).toString(), r.email);
    EXPECT_FALSE(efile::WithPasswordBlanked("password=Secret#1").contains("Secret#1"));
}

TEST(AccountGuid, InstallIdIsTheGuidInLowerCaseWithoutBraces)
{
    const QString guid = efile::CreateGUID();
    ASSERT_EQ(guid.size(), 38);
    EXPECT_TRUE(guid.startsWith(QLatin1Char('{')) && guid.endsWith(QLatin1Char('}')));
    EXPECT_EQ(guid, guid.toUpper());
    const QString id = efile::InstallIdFromGuid(guid);
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, guid.mid(1, 36).toLower());
    EXPECT_NE(efile::CreateGUID(), guid);
}

TEST(RetrieveAnswer, FlagsAndUserIdFromTheServicesAnswers)
{
    using Kind = efile::RetrieveAnswer::Kind;
    const QString id = FakeEfileService::SampleUserId();
    struct Case {
        const char* name;
        QString answer;
        Kind kind;
        QString userId;
        QString resetLink;
    };
    const Case cases[] = {
        {"account exists (JSON)", Body(FakeEfileService::AccountExists(id)), Kind::AccountExists, id, QString()},
        {"zero user id", Body(FakeEfileService::AccountExists(FakeEfileService::ZeroUserId())), Kind::InvalidCombination,
         FakeEfileService::ZeroUserId(), QString()},
        {"invalid password, reset link with symbols",
         Body(FakeEfileService::InvalidPassword(QStringLiteral("https://h.example/reset_pw?a=%41&b=1"))),
         Kind::InvalidCombination, QString(), QStringLiteral("https://h.example/reset_pw?a=%41&b=1")},
        {"no account", Body(FakeEfileService::NoAccount()), Kind::NoAccount, QString(), QString()},
        {"server error page", Body(FakeEfileService::ServerError()), Kind::Unrecognised, QString(), QString()},
        // Answers that are not JSON are read from their cleaned text.
        {"text, account exists",
         QStringLiteral("CreateOrRetrieveAccountResult:Details:UserId:") + id + QStringLiteral(",AccountAlreadyExists:true,X:1"),
         Kind::AccountExists, id, QString()},
        {"text, lower-case markers", QStringLiteral("userid:") + id + QStringLiteral(",accountalreadyexists:true"),
         Kind::AccountExists, id, QString()},
        {"text, both markers: the account wins",
         QStringLiteral("UserId:") + id + QStringLiteral(",AccountAlreadyExists:true,Invalid password"), Kind::AccountExists, id,
         QString()},
        {"text, invalid password",
         QStringLiteral("Details:Invalid password,PasswordResetLink:http://h/r?x=1,TokenPair:null,Successful:false"),
         Kind::InvalidCombination, QString(), QStringLiteral("http://h/r?x=1")},
        {"text, no account", QStringLiteral("AccountAlreadyExists:false"), Kind::NoAccount, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const efile::RetrieveAnswer a = efile::ReadRetrieveAnswer(c.answer);
        EXPECT_EQ(a.kind, c.kind);
        if (c.kind == Kind::AccountExists) {
            EXPECT_EQ(a.userId, c.userId);
        }
        EXPECT_EQ(a.resetLink, c.resetLink);
    }
}

TEST(RetrieveAnswer, PartnerTokenFromItsMemberOrTheLastThirtyNineCharacters)
{
    const QString id = FakeEfileService::SampleUserId();
    // A JSON answer: the member, whatever its characters.
    efile::RetrieveAnswer a = efile::ReadRetrieveAnswer(Body(FakeEfileService::AccountExists(id, QStringLiteral("tn=a_b%c@d"))));
    EXPECT_TRUE(a.accountExists);
    EXPECT_EQ(a.partnerToken, QStringLiteral("tn=a_b%c@d"));
    // A text answer: the last 39 characters of the cleaned text, or all of a shorter one.
    const QString token = QStringLiteral("tn=") + id;
    a = efile::ReadRetrieveAnswer(QStringLiteral("UserId:") + id + QStringLiteral(",AccountAlreadyExists:true,TokenPair:") + token);
    EXPECT_EQ(a.partnerToken, token);
    a = efile::ReadRetrieveAnswer(QStringLiteral("AccountAlreadyExists:true"));
    EXPECT_EQ(a.partnerToken, QStringLiteral("AccountAlreadyExists:true"));
    EXPECT_TRUE(a.accountExists);
    // No account: no token.
    a = efile::ReadRetrieveAnswer(Body(FakeEfileService::InvalidPassword(QStringLiteral("http://h/r"))));
    EXPECT_FALSE(a.accountExists);
    EXPECT_TRUE(a.partnerToken.isEmpty());
}

TEST(RetrieveExchange, AnAnswerOfThirtyTwoThousandCharactersIsLoggedThenFails)
{
    testing_support::ProgramFolder folder(false);
    FakeEfileService service;
    service.WriteIni(folder.path());
    const QByteArray big = "{\"AccountAlreadyExists\":true,\"pad\":\"" + QByteArray(32767, 'x') + "\"}";
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::Reply(200, big));
    const efile::RetrieveExchange x = efile::SendRetrieveRequest("{}", QStringLiteral("Second line"));
    EXPECT_FALSE(x.answered);
    EXPECT_EQ(x.errorNumber, 6);
    EXPECT_EQ(x.errorText, QStringLiteral("Overflow"));
    QFile log(folder.file(QStringLiteral("EfileLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().startsWith("[RETRIEVE ACCOUNT]\r\nSecond line\r\nWeb address = "));
}

TEST(CreateAnswer, FlagsUserIdAndFailureText)
{
    const QString id = FakeEfileService::SampleUserId();
    struct Case {
        const char* name;
        QString answer;
        bool created;
        QString userId;
        QString failureText;   // checked when not created
    };
    const Case cases[] = {
        {"created", Body(FakeEfileService::AccountCreated(id)), true, id, QString()},
        {"created with a zero user id", Body(FakeEfileService::AccountCreated(FakeEfileService::ZeroUserId())), false,
         FakeEfileService::ZeroUserId(), QStringLiteral("UserId:00000000-0000-0000-0000-000000000000;AccountAlreadyExists:false;AccountCreated:true;")},
        {"refused", Body(FakeEfileService::CreateFailed(QStringLiteral("The email is already in use."))), false, QString(),
         QStringLiteral("The email is already in use.;")},
        {"text: no created mark, but a service id", QStringLiteral("UserId:") + id + QStringLiteral(",AccountAlreadyExists:false,Successful:true"), true, id,
         QString()},
        {"text: created mark, id without its dash", QStringLiteral("UserId:12345678X,AccountAlreadyExists:false,AccountCreated:true"), true,
         QStringLiteral("12345678X"), QString()},
        {"text: nothing known", QStringLiteral("Service unavailable"), false, QStringLiteral("Service unavailable"),
         QStringLiteral("Service unavailable")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const efile::CreateAnswer a = efile::ReadCreateAnswer(c.answer);
        EXPECT_EQ(a.created, c.created);
        EXPECT_EQ(a.userId, c.userId);
        if (!c.created) {
            EXPECT_EQ(a.failureText, c.failureText);
        }
    }
}

TEST(AccountExchange, PostsLogsWithoutThePasswordAndReportsFailures)
{
    testing_support::ProgramFolder folder(false);
    FakeEfileService service;
    service.WriteIni(folder.path());
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::NoAccount());
    efile::AccountRequest r;
    r.email = QStringLiteral("ann@example.com");
    r.password = QStringLiteral("Pa\\ss\"w0rd!");
    const QByteArray request = efile::BuildAccountRequest(r);

    const efile::Exchange x = efile::PostAccountRequest(request);
    ASSERT_TRUE(x.answered) << x.errorText.toStdString();
    EXPECT_TRUE(x.logged);
    EXPECT_EQ(x.address, service.BaseAddress() + QString::fromLatin1(efile::kAccountPath));
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].Json().value(QStringLiteral("password")).toString(), r.password);

    QFile log(folder.file(QStringLiteral("EfileLog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("Pa\\ss"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("w0rd"))) << text.toStdString();
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 10);
    EXPECT_EQ(lines[0], QStringLiteral("[CREATE ACCOUNT]"));
    EXPECT_EQ(lines[1], QStringLiteral("Web address = ") + x.address);
    EXPECT_TRUE(lines[2].startsWith(QLatin1String("DATE = ")));
    EXPECT_TRUE(lines[4].startsWith(QLatin1String("REQUEST = {")));
    EXPECT_EQ(lines[6], QStringLiteral("RESPONSE = ") + x.answer);
    EXPECT_EQ(lines[7], QString(90, QLatin1Char('=')));

    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::NoAnswer());
    efile::SetServiceTimeLimit(100);
    const efile::Exchange late = efile::PostAccountRequest(request);
    efile::SetServiceTimeLimit(60000);
    EXPECT_FALSE(late.answered);
    EXPECT_EQ(late.errorText, QStringLiteral("The operation timed out"));
}

TEST(AccountExchange, AnUnwritableLogDoesNotLoseTheAnswer)
{
    testing_support::ProgramFolder folder(false);
    FakeEfileService service;
    service.WriteIni(folder.path());
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::AccountCreated(FakeEfileService::SampleUserId()));
    // A folder in the log's place: the log cannot be opened.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("EfileLog.txt")));
    const efile::Exchange x = efile::PostAccountRequest("{}");
    EXPECT_TRUE(x.answered);
    EXPECT_FALSE(x.logged);
    EXPECT_TRUE(efile::ReadCreateAnswer(x.answer).created);
}

} // namespace
