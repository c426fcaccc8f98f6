// The e-file web service as the account screens reach it: the service address, the account
// request, one exchange with its entry in the exchange log, and the reading of the answers.
//
//   efile::AccountRequest req{kProductKey, kProductName, installId, email, password};
//   const efile::Exchange x = efile::PostAccountRequest(efile::BuildAccountRequest(req));
//   if (!x.answered) show x.sent ? efile::OutcomeUnknownMessage(..., x.unreadable ? ...) : x.errorText;
//   else { efile::RetrieveAnswer a = efile::ReadRetrieveAnswer(x.answer, x.status); ... }
//
// The requests are JSON objects built by the JSON library, so every value arrives exactly as typed
// (quotes and backslashes included). The answers are read by the JSON library too, each member at
// its path from the answer's outer object (docs/efile-service-answers.md lists them): an answer
// with another HTTP status than 200, a text that is not a JSON object, a member missing or of
// another type, or a user id of another shape than the service's is unusable; the screens then say
// so with SayAnswerUnusable and keep nothing of it. The service's own words (a refusal's reason)
// are shown through ServiceReason.
#pragma once
#include "efile/upload/UploadAnswer.h"
#include "platform/http/JsonPost.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// The partner token of the last account request answered with an existing account; the partner
// pages the program opens carry it after an "&".
extern QString gPartnerToken;

namespace efile {

// The product the requests name (the stored account keeps 14 and 3 characters of them).
inline constexpr const char* kProductKey = "FLR-2015-ACA01";
inline constexpr const char* kProductName = "ACA";
// The support number the connection advice gives.
inline constexpr const char* kSupportPhone = "1-800-555-0142";

// The partner web site's host as the installation knows it, and the domains of its production and
// test sites (a test service's partner site is the same host in the test domain).
inline constexpr const char* kPartnerSiteHost = "partners.quorvane.com";
inline constexpr const char* kPartnerProductionDomain = "quorvane.com";
inline constexpr const char* kPartnerTestDomain = "quorvanetest.com";

// The operation's path below the service host.
inline constexpr const char* kAccountPath = "/WebService/TaxFormImportService.svc/json/CreateOrRetrieveAccount";

// The built-in address of the account operation, and its scheme and host ("https://host").
QString BuiltInAccountAddress();
QString BuiltInServiceBase();
// The account operation's address for a configured URL: the built-in address when it is empty;
// the value unchanged when it begins with the built-in base; otherwise the value followed by the
// operation's path.
QString AccountAddressFor(const QString& configuredUrl);
// The same for the URL of [WebService] in WebService.ini of the program folder.
QString AccountServiceAddress();
// The URL of [WebService] in WebService.ini of the program folder (the file is created empty when
// it is missing).
QString ConfiguredServiceUrl();
// What keeps the service's address from being read from WebService.ini of the program folder, in
// a sentence that names the file: a file with settings but no [WebService] section, or a section
// without its URL line. Empty when the address can be read (a missing or empty file is the
// built-in address). Nothing is sent while it is not empty.
QString ServiceSettingProblem();
// Whether a configured URL names a service other than the built-in one (a test service): not
// empty and not beginning with the built-in base.
bool IsTestServiceUrl(const QString& configuredUrl);
// A partner host with its production domain replaced by the test domain.
QString PartnerTestHost(const QString& host);

// The e-mail rule of the account screens: the message for an address that is empty, or not of the
// form name@domain.tld with 2 to 6 letters after the last dot (letter case ignored); empty when the
// address passes.
QString AccountEmailProblem(const QString& email);

// A new install identifier: a GUID in upper case with braces ("{8F3C...}").
QString CreateGUID();
// The install identifier as the requests carry it: lower case, no braces, trimmed.
QString InstallIdFromGuid(const QString& guid);

// The account holder's data of the create form; empty optional values are sent as null.
struct AccountHolder {
    QString firstName, lastName, company, address1, address2, city, state, zip, phone, phoneExt, fax;
};
struct AccountRequest {
    QString productKey, productName, installGuid, email, password;
    std::optional<AccountHolder> holder;   // none: the retrieve form
};
// The request as one line of JSON.
QByteArray BuildAccountRequest(const AccountRequest& request);
// A copy of a JSON request with its password member blanked (for the exchange log); a text that
// is not a JSON object is returned with nothing but a notice.
QByteArray WithPasswordBlanked(const QByteArray& request);

// The time limit of one exchange with the service (60 seconds unless changed; tests shorten it).
void SetServiceTimeLimit(int milliseconds);
int ServiceTimeLimit();

// The outcome of one exchange.
struct Exchange {
    bool answered = false;  // an answer arrived (whatever its HTTP status)
    QString address;        // where the request went
    int status = 0;         // the answer's HTTP status
    QString answer;         // the answer as received
    int errorNumber = 0;    // without an answer: the failure's number and description
    QString errorText;
    bool sent = false;      // without an answer: the request had gone out, so its outcome is not known
    // Without an answer: one came, but it could not be read (not HTTP, larger than the limit, cut
    // off, in a coding that cannot be undone); the log-in and the wizard's first step treat it as an
    // answer that cannot be used.
    bool unreadable = false;
    bool logged = false;    // the entry reached EfileLog.txt
};
// Posts a request to the account operation and appends the exchange to EfileLog.txt under the
// header (and the subtitle line, when given), the password blanked. A log that cannot be written
// is reported in the error log only; the answer is read all the same.
Exchange PostAccountRequest(const QByteArray& request, const QString& logHeader = QStringLiteral("[CREATE ACCOUNT]"),
                            const QString& logSubtitle = QString());

// Appends lines, each ended by CR LF, to EfileLog.txt in the program folder (created when
// missing); false when it cannot be written.
bool AppendExchangeLogLines(const QStringList& lines);
// The current date and time as the exchange log's entries give it ("12/12/2026 4:05:09 PM").
QString ExchangeLogDate();

// Appends one entry (header, subtitle when given, address, date, request with its password blanked,
// answer, a rule) to EfileLog.txt in the program folder; false when it cannot be written.
bool AppendExchangeLog(const QString& header, const QString& address, const QByteArray& request, const QString& answer,
                       const QString& subtitle = QString());

// Whether a user id has the shape of the ids the service issues: 36 characters, hexadecimal digits
// grouped 8-4-4-4-12 by dashes, its first eight not all zeros.
bool IsServiceUserId(const QString& userId);

// What a retrieve answer says (the members at CreateOrRetrieveAccountResult.Details).
struct RetrieveAnswer {
    enum class Kind {
        AccountExists,       // AccountAlreadyExists true, a service user id and a partner token
        InvalidCombination,  // a Message holding "Invalid password": resetLink (may be empty)
        NoAccount,           // AccountAlreadyExists false: no account for the e-mail address
        Unusable,            // anything else
    };
    Kind kind = Kind::Unusable;
    QString userId;
    QString resetLink;
    QString partnerToken;
};
RetrieveAnswer ReadRetrieveAnswer(const QString& answer, int status);

// The account request of the log-in screens ("[RETRIEVE ACCOUNT]"), sent and read. An answer of
// 32,767 characters or more, or one that could not be read, is an answer that cannot be used: the
// service did answer, so the user is not sent to check the connection.
struct RetrieveExchange {
    bool answered = false;
    int errorNumber = 0;
    QString errorText;
    bool sent = false;       // without an answer: the request had gone out
    QString address;
    RetrieveAnswer answer;   // when answered
};
RetrieveExchange SendRetrieveRequest(const QByteArray& request, const QString& logSubtitle = QString());

// What a create answer says.
struct CreateAnswer {
    enum class Kind {
        Created,    // AccountCreated true or false with a service user id at Details.UserId
        Refused,    // the service's words in place of the Details, with Successful false
        Unusable,   // anything else
    };
    Kind kind = Kind::Unusable;
    QString userId;        // when created
    QString failureText;   // when refused
};
CreateAnswer ReadCreateAnswer(const QString& answer, int status);

// "Please check your internet connection or call Customer Service: <phone> for assistance."
QString ConnectionAdvice();

// What the user had sent when an exchange ended without an answer that could be used.
enum class SentRequest {
    LogIn,          // the log-in (also the password notice's request)
    NewAccount,     // the account wizard's request to create the account
    Upload,         // the forms of an e-file run or of the direct upload
    AccountCheck,   // the account wizard's first step: whether the e-mail address has an account
};
// What came back after the request had gone out.
enum class Unanswered {
    NoAnswer,        // nothing: the connection ended, or the time limit passed
    AnswerNotRead,   // an answer that could not be read or used
    ErrorStatus,     // a server's or gateway's error status (5xx), which may come after the service acted
};
// The one message for an exchange whose request had gone out and that ended without an answer
// that could be used: the service may or may not have acted on it, so the user checks before
// sending it again. It names what came back. A look-up (LogIn, AccountCheck) whose answer could not
// be used gives AnswerUnusableMessage: it changed nothing at the service.
// With ErrorStatus it names the status the service or a gateway answered with.
QString OutcomeUnknownMessage(SentRequest what, Unanswered how = Unanswered::NoAnswer, int status = 0);

// The one message for an answer of the service that cannot be used, and the box that shows it
// (critical icon, the caller's title). After a look-up it says what did not happen and to try again
// later; after a new account or an upload, whose outcome it leaves unknown, it is
// OutcomeUnknownMessage(what, Unanswered::AnswerNotRead). Never "nothing has been changed": the
// request has gone out.
QString AnswerUnusableMessage(SentRequest what);
void SayAnswerUnusable(SentRequest what, const QString& title);

// The service's words as a message box shows them: ServiceWords (one line, shortened at a
// character boundary), with an invisible break (a zero-width space) inside every run of more than
// kMaxUnbrokenRun characters without a blank, so that no word makes the box wider than the screen.
inline constexpr qsizetype kMaxUnbrokenRun = 30;
QString ServiceReason(const QString& words);

// What the e-file run says when the service answered and did not take the forms, from lines 8
// and 9 of the upload log: a refusal with the service's own words, an answer of another HTTP
// status with that status, an answer that cannot be read or used with the message that the outcome
// is not known. Empty when no answer came (or the log does not say), so that the caller gives its
// no-connection message.
QString UploadNotTakenMessage(const LoggedAnswer& answer);

} // namespace efile
