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

// GoogleTest finds PrintTo by argument-dependent lookup, so the overload must stand in the
// namespace QString belongs to. These macros open that namespace when Qt was built inside one and
// expand to nothing otherwise.
QT_BEGIN_NAMESPACE
// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// The second check feeds exactly the characters that are removed and expects nothing back. The
// kept text holds the neighbours most easily taken with them, such as quotes, slashes, line breaks
// and double blanks.
TEST(StripSpecialChars, RemovesTheTwentyOneCharactersAndNothingElse)
{
    EXPECT_EQ(StripSpecialChars(QString()), QString());
    EXPECT_EQ(StripSpecialChars(QStringLiteral("\"$<>|*`!@%^({[)}]+#_\\")), QString());
    const QString kept = QStringLiteral("Ab 9:,.;/-=&?'~\r\n  x");
    EXPECT_EQ(StripSpecialChars(kept), kept);
    // A JSON answer loses its braces, quotes and backslashes and becomes a flat list of name:value
    // pairs. The values suffer too: "ab_c" comes out as "abc", so the result cannot give back an
    // exact id or link.
    EXPECT_EQ(StripSpecialChars(QStringLiteral("{\"UserId\":\"ab_c\",\"Link\":\"http:\\/\\/h\\/r?x=1\"}")),
              QStringLiteral("UserId:abc,Link:http://h/r?x=1"));
}

// The input has 40,000 + 2 + 40,000 characters and the output 80,000. Each half already passes
// 32,767 and the whole passes 65,535, so a position or length kept in 16 bits would wrap. The two
// ends show that neither half was cut or moved.
TEST(StripSpecialChars, HandlesTextsBeyondSixteenBitLengths)
{
    const QString big = QString(40000, QLatin1Char('a')) + QStringLiteral("{}") + QString(40000, QLatin1Char('b'));
    const QString out = StripSpecialChars(big);
    EXPECT_EQ(out.size(), 80000);
    EXPECT_EQ(out.left(3), QStringLiteral("aaa"));
    EXPECT_EQ(out.right(3), QStringLiteral("bbb"));
}

// The path is appended unless the configured value begins with the built-in base, in which case
// the value is taken whole, even with another path behind it. The base in capitals does not count
// as the built-in base and so gets the path. For another host the path is added as it is, with no
// slash added or dropped after "8080/".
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
    // With no settings file the built-in address is used, and this same call leaves the empty file
    // behind that the next check looks for.
    EXPECT_EQ(efile::AccountServiceAddress(), efile::BuiltInAccountAddress());
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("WebService.ini")))) << "created empty when missing";
    QFile f(folder.file(QStringLiteral("WebService.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[WebService]\r\nURL=http://127.0.0.1:9\r\n");
    f.close();
    // The file was changed after the first call had already returned the built-in address, so this
    // passes only if the settings are read again for each call and not remembered.
    EXPECT_EQ(efile::AccountServiceAddress(), QStringLiteral("http://127.0.0.1:9") + QString::fromLatin1(efile::kAccountPath));
}

// A settings file that does not say where the service is is named with what it lacks, and nothing
// is sent; a missing or empty file is the built-in address, as before.
TEST(AccountAddress, ASettingsFileWithoutItsSectionOrItsUrlLineIsNamedAndNothingIsSent)
{
    testing_support::ProgramFolder folder(false);
    FakeEfileService service;
    service.SetAnswer(FakeEfileService::kAccount, FakeEfileService::NoAccount());
    const QString ini = folder.file(QStringLiteral("WebService.ini"));
    // QDir and ProgramFolder may give forward slashes; the message is expected to show the path in
    // the form the platform uses.
    const QString path = QDir::toNativeSeparators(ini);
    const QString noSection = QStringLiteral("The e-file settings file ") + path
                              + QStringLiteral(" has no [WebService] section, so the address of the e-file service cannot be read "
                                               "from it.  Nothing has been sent.");
    const QString noUrl = QStringLiteral("The e-file settings file ") + path
                          + QStringLiteral(" has no URL line in its [WebService] section, so the address of the e-file service "
                                           "cannot be read from it.  Nothing has been sent.");
    // The URL points at the running fake service, so a request sent in spite of a faulty file
    // would arrive there and be counted.
    const QByteArray url = "URL=" + service.BaseAddress().toUtf8();
    struct Case {
        const char* name;
        QByteArray content;   // empty: no file
        bool exists;
        QString problem;
    };
    // The URL counts only under its own section: placed before a section, or under [Proxy] or
    // [Other], it is reported as lacking. A file of blanks and line breaks is treated as empty,
    // and the last case shows that the section name is matched without regard to case.
    const Case cases[] = {
        {"no file", "", false, QString()},
        {"an empty file", "\r\n  \r\n", true, QString()},
        {"the URL without its section", url + "\r\n", true, noSection},
        {"another section only", "[Proxy]\r\n" + url + "\r\n", true, noSection},
        {"the section without its URL", "[WebService]\r\nHost=127.0.0.1\r\n", true, noUrl},
        {"the URL under another section", "[WebService]\r\n[Other]\r\n" + url + "\r\n", true, noUrl},
        {"the section and its URL", "[Proxy]\r\nx=1\r\n[webservice]\r\n" + url + "\r\n", true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first so that "no file" really has none and no case inherits the text of the one
        // before.
        QFile::remove(ini);
        if (c.exists) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        EXPECT_EQ(efile::ServiceSettingProblem(), c.problem);
        if (c.problem.isEmpty())
            continue;
        // The service's own count is compared before and after, which proves that nothing was sent
        // independently of what the exchange says about itself in its sent flag.
        const size_t before = service.Requests().size();
        const efile::Exchange x = efile::PostAccountRequest("{}");
        EXPECT_FALSE(x.answered);
        EXPECT_FALSE(x.sent);
        EXPECT_EQ(x.errorText, c.problem);
        EXPECT_EQ(service.Requests().size(), before);
    }
}

// Without a holder the request takes its short form of five members. The password mixes a quote, a
// backslash, a slash and a tab, which JSON may or must escape, so it is compared after parsing and
// not in the raw text.
TEST(AccountRequest, RetrieveFormHasFiveMembersAndKeepsEveryCharacter)
{
    efile::AccountRequest r;
    r.productKey = QStringLiteral("KEY");
    r.productName = QStringLiteral("ACA");
    r.installGuid = QStringLiteral("0f0e");
    r.email = QStringLiteral("ann@example.com");
    r.password = QStringLiteral("a\"b\\c!1x/\t");
    const QByteArray text = efile::BuildAccountRequest(r);
    // The exchange log is checked by line position, with the request on one line, so a raw line
    // break here would shift the response that follows it.
    EXPECT_FALSE(text.contains('\n'));
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(text, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    EXPECT_EQ(o.size(), 5);
    EXPECT_EQ(o.value(QStringLiteral("password")).toString(), r.password);
    EXPECT_EQ(o.value(QStringLiteral("InstallGuid")).toString(), QStringLiteral("0f0e"));
    EXPECT_EQ(o.value(QStringLiteral("productKey")).toString(), QStringLiteral("KEY"));
}

// Setting the holder is what turns the request into the create form: the five members of the
// retrieve form plus eleven of the holder make sixteen. Empty optional members are still sent, as
// null, and are part of that count.
TEST(AccountRequest, CreateFormSendsEmptyOptionalsAsNull)
{
    efile::AccountRequest r;
    r.email = QStringLiteral("ann@example.com");
    // The members are filled by position and each takes a text, so reordering the fields of
    // AccountHolder would still compile here and send values under the wrong names.
    r.holder = efile::AccountHolder{QStringLiteral("Ann \"Jo\""), QStringLiteral("O'Neil"), QString(), QStringLiteral("1 Main St"),
                                    QString(), QStringLiteral("Albany"), QStringLiteral("NY"), QStringLiteral("12207"),
                                    QStringLiteral("(518) 555-0100"), QString(), QString()};
    const QJsonObject o = QJsonDocument::fromJson(efile::BuildAccountRequest(r)).object();
    EXPECT_EQ(o.size(), 16);
    // For a key that is absent, value() gives an undefined value whose isNull() is false. The
    // check therefore proves that the key is present and null, not merely left out.
    for (const char* key : {"companyName", "addressLine2", "phoneExtension", "faxNumber"})
        EXPECT_TRUE(o.value(QLatin1String(key)).isNull()) << key;
    EXPECT_EQ(o.value(QStringLiteral("firstName")).toString(), QStringLiteral("Ann \"Jo\""));
    EXPECT_EQ(o.value(QStringLiteral("lastName")).toString(), QStringLiteral("O'Neil"));
    EXPECT_EQ(o.value(QStringLiteral("phoneNumber")).toString(), QStringLiteral("(518) 555-0100"));
}

// Blanking must leave parseable JSON with the other members unharmed, since the e-mail is read
// back from the result.
TEST(AccountRequest, TheLoggedCopyHasNoPassword)
{
    efile::AccountRequest r;
    r.email = QStringLiteral("ann@example.com");
    r.password = QStringLiteral("Secret#1");
    const QByteArray logged = efile::WithPasswordBlanked(efile::BuildAccountRequest(r));
    EXPECT_FALSE(logged.contains("Secret#1"));
    EXPECT_EQ(QJsonDocument::fromJson(logged).object().value(QStringLiteral("email")).toString(), r.email);
    // Text that is not JSON must not pass through unchanged either, or the password would reach
    // the log by that way.
    EXPECT_FALSE(efile::WithPasswordBlanked("password=Secret#1").contains("Secret#1"));
}

// The 38 characters are 36 of the GUID itself and two braces. The install id is those 36 from
// position 1 on, in lower case, and it is this form that travels as InstallGuid.
TEST(AccountGuid, InstallIdIsTheGuidInLowerCaseWithoutBraces)
{
    const QString guid = efile::CreateGUID();
    ASSERT_EQ(guid.size(), 38);
    EXPECT_TRUE(guid.startsWith(QLatin1Char('{')) && guid.endsWith(QLatin1Char('}')));
    EXPECT_EQ(guid, guid.toUpper());
    const QString id = efile::InstallIdFromGuid(guid);
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, guid.mid(1, 36).toLower());
    // Two calls must differ, because requests are told apart by their install id.
    EXPECT_NE(efile::CreateGUID(), guid);
}

// Answers that cannot be used, whatever the request: each is read as unusable by both readers.
struct BadAnswer {
    const char* name;
    int status;
    QByteArray body;
};
std::vector<BadAnswer> BadAccountAnswers()
{
    const QByteArray id = FakeEfileService::SampleUserId().toUtf8();
    // Carries both flags and a token, so that together with a good user id it would satisfy either
    // reader. An answer built from it is then unusable for the one reason its name gives.
    const QByteArray exists = "\"AccountAlreadyExists\":true,\"AccountCreated\":true,\"TokenPair\":{\"PartnerToken\":\"t\"}";
    // Puts the members inside the details object of an otherwise proper answer and keeps the body
    // alone, since the status is given separately in each entry.
    const auto details = [](const QByteArray& members) { return FakeEfileService::Account("{" + members + "}").body; };
    // The first entry has a perfectly good body, so its status of 500 must be enough to refuse it.
    // The others come with 200 and must be refused for their shape: wrong place, wrong letter
    // case, wrong type or an id that is not acceptable.
    return {
        {"HTTP 500 with a good body", 500, FakeEfileService::AccountExists(QString::fromUtf8(id)).body},
        {"HTTP 500 error page", 500, FakeEfileService::ServerError().body},
        {"not JSON", 200, "CreateOrRetrieveAccountResult:Details:UserId:" + id + ",AccountAlreadyExists:true,AccountCreated:true"},
        {"empty object", 200, "{}"},
        {"a list", 200, "[{\"AccountAlreadyExists\":true}]"},
        {"no details", 200, "{\"CreateOrRetrieveAccountResult\":{\"Successful\":true}}"},
        {"members outside the details", 200, "{\"UserId\":\"" + id + "\"," + exists + "}"},
        {"members in a list inside the details", 200, details("\"Items\":[{\"UserId\":\"" + id + "\"," + exists + "}]")},
        {"member names in another case", 200, details("\"userid\":\"" + id + "\",\"accountalreadyexists\":true,\"accountcreated\":true,"
                                                      "\"tokenpair\":{\"partnertoken\":\"t\"}")},
        {"flags as texts", 200, details("\"UserId\":\"" + id + "\",\"AccountAlreadyExists\":\"true\",\"AccountCreated\":\"true\","
                                        "\"TokenPair\":{\"PartnerToken\":\"t\"}")},
        {"user id missing", 200, details(exists)},
        {"user id null", 200, details("\"UserId\":null," + exists)},
        {"user id a number", 200, details("\"UserId\":12345678," + exists)},
        {"user id all zeros", 200, details("\"UserId\":\"" + FakeEfileService::ZeroUserId().toUtf8() + "\"," + exists)},
        {"user id of 5,000 characters", 200, details("\"UserId\":\"" + id + QByteArray(5000 - id.size(), 'a') + "\"," + exists)},
        {"user id without its dashes", 200, details("\"UserId\":\"12345678X\"," + exists)},
    };
}

TEST(RetrieveAnswer, KindUserIdTokenAndLinkFromTheMembersAtTheirPaths)
{
    using Kind = efile::RetrieveAnswer::Kind;
    const QString id = FakeEfileService::SampleUserId();
    // The link holds an underscore and percent signs, which StripSpecialChars would remove, and an
    // escaped letter. It has to come out exactly as sent, without %41 being turned into A.
    const QString link = QStringLiteral("https://h.example/reset_pw?a=%41&b=1");
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        Kind kind;
        QString userId;
        QString token;
        QString resetLink;
    };
    // An existing account needs the flag, an acceptable id and a partner token; without the token
    // the answer is unusable. An invalid password is recognised from the message, and its link may
    // be null but not of another type. Where both are present the account wins, and the expected
    // link is then empty.
    std::vector<Case> cases = {
        {"account exists", 200, FakeEfileService::AccountExists(id, QStringLiteral("tn=a_b%c@d")).body, Kind::AccountExists, id,
         QStringLiteral("tn=a_b%c@d"), QString()},
        {"invalid password, reset link with symbols", 200, FakeEfileService::InvalidPassword(link).body, Kind::InvalidCombination,
         QString(), QString(), link},
        {"invalid password without a link", 200,
         FakeEfileService::Account("{\"UserId\":null,\"Message\":\"Invalid password entered\",\"PasswordResetLink\":null}").body,
         Kind::InvalidCombination, QString(), QString(), QString()},
        {"account exists and invalid password: the account wins", 200,
         FakeEfileService::Account("{\"UserId\":\"" + id.toUtf8() + "\",\"AccountAlreadyExists\":true,\"Message\":\"Invalid password\","
                                   "\"TokenPair\":{\"PartnerToken\":\"t\"}}").body,
         Kind::AccountExists, id, QStringLiteral("t"), QString()},
        {"no account", 200, FakeEfileService::NoAccount().body, Kind::NoAccount, QString(), QString(), QString()},
        // Retrieve answers that say neither.
        {"partner token missing", 200, FakeEfileService::Account("{\"UserId\":\"" + id.toUtf8() + "\",\"AccountAlreadyExists\":true}").body,
         Kind::Unusable, QString(), QString(), QString()},
        {"message not a text", 200, FakeEfileService::Account("{\"Message\":7,\"AccountAlreadyExists\":false}").body, Kind::Unusable,
         QString(), QString(), QString()},
        {"reset link not a text", 200, FakeEfileService::Account("{\"Message\":\"Invalid password\",\"PasswordResetLink\":true}").body,
         Kind::Unusable, QString(), QString(), QString()},
        {"no flag, no message", 200, FakeEfileService::Account("{\"Successful\":true}").body, Kind::Unusable, QString(), QString(),
         QString()},
    };
    // The shared bad answers are added with empty id, token and link, so the reader may not hand
    // out values it picked up before finding the answer unusable.
    for (const BadAnswer& bad : BadAccountAnswers())
        cases.push_back({bad.name, bad.status, bad.body, Kind::Unusable, QString(), QString(), QString()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const efile::RetrieveAnswer a = efile::ReadRetrieveAnswer(QString::fromUtf8(c.body), c.status);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.userId, c.userId);
        EXPECT_EQ(a.partnerToken, c.token);
        EXPECT_EQ(a.resetLink, c.resetLink);
    }
}

// Both letter cases are accepted. The length must be right and the text must match from end to
// end, with nothing before or after it.
TEST(ServiceUserId, OnlyTheShapeTheServiceIssues)
{
    EXPECT_TRUE(efile::IsServiceUserId(FakeEfileService::SampleUserId()));
    EXPECT_TRUE(efile::IsServiceUserId(FakeEfileService::SampleUserId().toUpper()));
    // Several of these are near misses. The id ending in g has the right length but a character
    // that is not hexadecimal, and the one without dashes was padded to 36 characters so that its
    // length gives nothing away. The trailing newline is there because $ in a regular expression
    // also matches just before a final newline.
    for (const QString& id : {QString(), FakeEfileService::ZeroUserId(), QStringLiteral("00000000-1111-2222-3333-444444444444"),
                              FakeEfileService::SampleUserId() + QLatin1Char('0'), QStringLiteral(" ") + FakeEfileService::SampleUserId(),
                              FakeEfileService::SampleUserId() + QLatin1Char('\n'),
                              QStringLiteral("5a1c9e42-7b3d-4f18-9c2e-0d6b8a4f1e7g"), QStringLiteral("5a1c9e427b3d4f189c2e0d6b8a4f1e73abcd"),
                              QStringLiteral("12345678X")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(efile::IsServiceUserId(id));
    }
}

// Answers that came but cannot be read, or are too long to be of the service's shape, are logged
// and cannot be used: the service did answer.
TEST(RetrieveExchange, AnAnswerTooLongOrUnreadableIsLoggedAndCannotBeUsed)
{
    // The last two announce a size without the body to go with it: 1073741824 bytes, and a chunk
    // size of 7FFFFFFF11 in hexadecimal, which is 549,755,813,649 bytes. The client has to stop at
    // the announcement instead of reserving that much or waiting for it.
    const std::pair<const char*, FakeEfileService::Answer> cases[] = {
        {"32,767 characters", FakeEfileService::Reply(200, "{\"AccountAlreadyExists\":true,\"pad\":\"" + QByteArray(32767, 'x') + "\"}")},
        {"announcing 1 GiB", FakeEfileService::Hold("HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n")},
        {"a chunk of about 550 GB", FakeEfileService::Hold("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7FFFFFFF11\r\n")},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        // A new folder for each case gives each its own log, which the check on how the text
        // starts depends on.
        testing_support::ProgramFolder folder(false);
        FakeEfileService service;
        // Must come before the request, since the address is taken from the settings file in this
        // folder.
        service.WriteIni(folder.path());
        service.SetAnswer(FakeEfileService::kAccount, answer);
        const efile::RetrieveExchange x = efile::SendRetrieveRequest("{}", QStringLiteral("Second line"));
        // Answered and unusable are separate results: the wizard goes on silently when no answer
        // came but shows a message when one came that it cannot use.
        EXPECT_TRUE(x.answered);
        EXPECT_EQ(x.answer.kind, efile::RetrieveAnswer::Kind::Unusable);
        EXPECT_EQ(service.RequestCount(), 1u);
        QFile log(folder.file(QStringLiteral("EfileLog.txt")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_TRUE(text.startsWith("[RETRIEVE ACCOUNT]\r\nSecond line\r\nWeb address = "));
        EXPECT_TRUE(text.contains("RESPONSE = ")) << text.left(300).constData();
    }
}

// Created needs a created flag of the right type and an acceptable id; the flag may even be false
// when the answer says the account already exists. Refused needs words in place of the details
// object together with a false Successful. Anything else is unusable.
TEST(CreateAnswer, KindUserIdAndFailureTextFromTheMembersAtTheirPaths)
{
    using Kind = efile::CreateAnswer::Kind;
    const QString id = FakeEfileService::SampleUserId();
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        Kind kind;
        QString userId;
        QString failureText;
    };
    // The refusal is taken apart piece by piece: the same words with Successful true, without
    // Successful, and a blank text with nothing to show the user are each unusable.
    std::vector<Case> cases = {
        {"created", 200, FakeEfileService::AccountCreated(id).body, Kind::Created, id, QString()},
        {"not marked created, but a service id", 200,
         FakeEfileService::Account("{\"UserId\":\"" + id.toUtf8() + "\",\"AccountAlreadyExists\":true,\"AccountCreated\":false}").body,
         Kind::Created, id, QString()},
        {"refused", 200, FakeEfileService::CreateFailed(QStringLiteral("The email is already in use.")).body, Kind::Refused, QString(),
         QStringLiteral("The email is already in use.")},
        // Create answers that say neither.
        {"words with a true Successful", 200,
         "{\"CreateOrRetrieveAccountResult\":{\"Details\":\"The email is already in use.\",\"Successful\":true}}", Kind::Unusable,
         QString(), QString()},
        {"words without Successful", 200, "{\"CreateOrRetrieveAccountResult\":{\"Details\":\"The email is already in use.\"}}",
         Kind::Unusable, QString(), QString()},
        {"empty words", 200, FakeEfileService::CreateFailed(QStringLiteral(" ")).body, Kind::Unusable, QString(), QString()},
        {"no created flag", 200, FakeEfileService::Account("{\"UserId\":\"" + id.toUtf8() + "\"}").body, Kind::Unusable, QString(),
         QString()},
    };
    // The list used for the retrieve reader is run here too, so an entry added to it must be
    // unusable for both kinds of request.
    for (const BadAnswer& bad : BadAccountAnswers())
        cases.push_back({bad.name, bad.status, bad.body, Kind::Unusable, QString(), QString()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const efile::CreateAnswer a = efile::ReadCreateAnswer(QString::fromUtf8(c.body), c.status);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.userId, c.userId);
        EXPECT_EQ(a.failureText, c.failureText);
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
    // In JSON this password is written Pa\\ss\"w0rd!, with its quote escaped. Blanking that
    // stopped at the first quote it met would leave w0rd! in the log, which is what the later
    // check for that piece catches.
    r.password = QStringLiteral("Pa\\ss\"w0rd!");
    const QByteArray request = efile::BuildAccountRequest(r);

    const efile::Exchange x = efile::PostAccountRequest(request);
    ASSERT_TRUE(x.answered) << x.errorText.toStdString();
    EXPECT_TRUE(x.logged);
    EXPECT_EQ(x.address, service.BaseAddress() + QString::fromLatin1(efile::kAccountPath));
    ASSERT_EQ(service.Requests().size(), 1u);
    // The service must receive the real password; blanking applies to the logged copy alone.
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
    // The limit is kept outside the exchange and outlasts this test, so it is shortened for a
    // single call and set back to 60000 directly after it, before anything is checked.
    efile::SetServiceTimeLimit(100);
    const efile::Exchange late = efile::PostAccountRequest(request);
    efile::SetServiceTimeLimit(60000);
    EXPECT_FALSE(late.answered);
    EXPECT_EQ(late.errorText, QStringLiteral("The operation timed out"));
    EXPECT_TRUE(late.sent) << "the request had gone out: what became of it is not known";
    // The client gives up by its own clock, so the fake service may note the request a little
    // later. Waiting first keeps the count below from being taken too early.
    EXPECT_TRUE(service.WaitForRequests(2));
    EXPECT_EQ(service.RequestCount(), 2u);
}

// Logging and answering are reported separately. A failed log entry shows in the logged flag,
// while the answer stays complete enough for ReadCreateAnswer to find the new account in it.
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
    EXPECT_EQ(efile::ReadCreateAnswer(x.answer, x.status).kind, efile::CreateAnswer::Kind::Created);
}

} // namespace
