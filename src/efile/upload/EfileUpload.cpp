// EfileUpload: sends an upload workbook of the e-file run to the e-file web service.
//
//   EfileUpload <workbook path> <user id> <product code> <service address>
//
// It checks the workbook with the program's own reader, posts it to the service's "UploadData"
// operation and writes its log on standard output: nine lines, always in the same order, so that
// the e-file run can read the result from line 6, the partner page from line 7 and, when the
// upload was not taken, what the service answered from lines 8 and 9:
//
//   1 Program = EfileUpload <version>
//   2 Date = <date and time>
//   3 Workbook = <workbook path>
//   4 User ID = <user id>
//   5 Service address = <service address>
//   6 Result = 1 (uploaded) or Result = 0 (not uploaded)
//   7 PartnerWebAddress = <address of the partner page, from the answer of an upload the service
//     took; empty without one and after any other outcome>
//   8 Answer = none | uploaded | refused | unusable | status <HTTP status>
//   9 Message = <the service's words on a refused upload; why an answer cannot be read or used;
//     why no answer came>
//
// What happened, in words (the reason of a failure), goes to standard error, one line.
// docs/efile-upload-program.md describes the request and the answer. The log never holds a password
// or a token: the program is given neither. The exit code is 0 after an upload, 1 after a refused
// upload or one that never reached the service (no connection, a proxy setting that cannot be
// read, a proxy that refused the tunnel, asks for a log-in, refused the one given or gave no answer
// in time, a hand-shake refused), 2 for a wrong command line
// and 3 (efile::kUploadOutcomeUnknownExit) when the workbook went out and no answer came (the
// connection reset, a TLS alert after the request), or one that could not be read or used, so
// that whether the service took it is not known. It is 3 too when the workbook went out and the
// log could not be written whole (its output on a full disk): the run learns the outcome from the
// log alone, so for the run it is not known, whatever the service said.
//
// Which answers are refusals: only those that say the service did not act on the workbook. That
// is the service's own refusal (status 200, UploadDataResult.Successful false), a redirect (never
// followed) and a client error (4xx), each turning the request away before the service acts on
// it. Every other answer after the workbook went out leaves the outcome unknown: a 200 that says
// neither, and every server or gateway error, 500, 502, 503, 504, 520, 524 and the other 5xx,
// with a body or without. A 500 may come after the service stored the upload and then failed; a
// 502, 504, 520 or 524 is a gateway that lost or gave up waiting for the service behind it, which
// may have acted all the same. A 503 counts with them: nothing in it shows that the workbook was
// not read (a gateway gives it, Retry-After and all, when the service behind it failed in the
// middle of a request), and the service documents no refusal of that shape. Telling the user to
// check before sending again costs less than the same forms filed twice.
//
// The workbook is sent once: a connection that ends without an answer is never followed by a
// second request.
#include "efile/upload/UploadAnswer.h"
#include "platform/http/JsonPost.h"
#include "platform/os/System.h"
#include "platform/workbook/Workbook.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kMaxAnswerBytes = 1 << 20;
constexpr qint64 kMaxWorkbookBytes = 64LL * 1024 * 1024;
constexpr int kFirstRecordRow = 12;
const char* const kOperation = "/json/UploadData";

// The exchange's time limit: kUploadTimeLimitMs, or a shorter one the environment asks for.
int UploadTimeLimit()
{
    bool number = false;
    const int asked = qEnvironmentVariableIntValue(efile::kUploadTimeLimitVariable, &number);
    return number && asked > 0 && asked < efile::kUploadTimeLimitMs ? asked : efile::kUploadTimeLimitMs;
}

// Why a line of the log could not be written; empty while every line went out whole.
QString& LogFailure()
{
    static QString why;
    return why;
}

void WriteLine(const QString& line, std::FILE* to = stdout)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    errno = 0;
    const bool whole = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to) == size_t(bytes.size());
    const bool flushed = std::fflush(to) == 0;
    if (to == stdout && (!whole || !flushed || std::ferror(to)) && LogFailure().isEmpty())
        LogFailure() = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
}

// The log's last check: a log in a file is on the disk before the program says it is whole (a
// file system may refuse its blocks only then). A pipe or a terminal has nothing to sync.
void SyncLog()
{
    struct stat st {};
    if (!LogFailure().isEmpty() || ::fstat(STDOUT_FILENO, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (::fsync(STDOUT_FILENO) != 0 && errno != EINVAL && errno != EROFS)
        LogFailure() = QString::fromLocal8Bit(std::strerror(errno));
}

struct Outcome {
    bool uploaded = false;
    QString partnerAddress;
    QString message;
    bool unknown = false;   // sent, and no answer came that says what became of it
    bool sent = false;      // the workbook went out (some or all of it)
    efile::LoggedAnswer answer;   // what the service answered, for lines 8 and 9
};

// No upload, for the reason given; the log's line 9 says it too.
Outcome Refused(const QString& message)
{
    Outcome o;
    o.message = message;
    o.answer.message = message;
    return o;
}

// The workbook went out and what became of it is not known.
Outcome Unknown(const QString& message, const efile::LoggedAnswer& answer)
{
    Outcome o;
    o.message = message + QStringLiteral("  Whether it received the workbook is not known.");
    o.unknown = true;
    o.answer = answer;
    return o;
}

// The upload workbook as the e-file run writes it: the form in row 2, the number of records in
// row 4, one record a row from row 12 with the form in its first column.
std::optional<QString> WorkbookProblem(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("The workbook %1 does not exist.").arg(path);
    if (info.size() > kMaxWorkbookBytes)
        return QStringLiteral("The workbook %1 is larger than %2 bytes.").arg(path, QString::number(kMaxWorkbookBytes));
    wb::Status status;
    auto book = wb::Workbook::Open(path, &status);
    if (!book)
        return status.message;
    const QStringList sheets = book->SheetNames();
    if (sheets.isEmpty())
        return QStringLiteral("The workbook %1 has no sheet.").arg(path);
    auto sheet = book->ReadSheet(sheets.first(), &status);
    if (!sheet)
        return status.message;
    const QString form = sheet->Cell(2, 2);
    if (sheet->Cell(2, 1) != QLatin1String("Form") || (form != QLatin1String("1095-C") && form != QLatin1String("1095-B")))
        return QStringLiteral("The workbook %1 is not an upload workbook of Form 1095-C or 1095-B.").arg(path);
    bool number = false;
    const int records = sheet->Cell(4, 2).toInt(&number);
    if (sheet->Cell(4, 1) != QLatin1String("Records") || !number || records < 1)
        return QStringLiteral("The workbook %1 holds no records.").arg(path);
    for (int row = kFirstRecordRow; row < kFirstRecordRow + records; ++row)
        if (sheet->Cell(row, 1) != form)
            return QStringLiteral("The workbook %1 is damaged: row %2 is not a record of Form %3.").arg(path, QString::number(row), form);
    return std::nullopt;
}

// Only an answer that says, at UploadDataResult.Successful, that the service took the upload is
// an upload; the partner page of any other answer is not given to the run. An answer of status 200
// that says neither leaves the outcome unknown: the service received the workbook.
Outcome ReadAnswer(const http::PostResult& r)
{
    const efile::UploadAnswer a = efile::ReadUploadAnswer(r.status, r.body);
    Outcome o;
    switch (a.kind) {
    case efile::UploadAnswer::Kind::Uploaded:
        o.uploaded = true;
        o.partnerAddress = a.partnerAddress;
        o.message = QStringLiteral("The workbook was uploaded.");
        break;
    case efile::UploadAnswer::Kind::Refused:
        o = Refused(a.message.isEmpty() ? QStringLiteral("The service refused the upload.")
                                        : QStringLiteral("The service refused the upload. ") + efile::ServiceWords(a.message));
        break;
    case efile::UploadAnswer::Kind::Unusable:
        if (a.status == 200)
            return Unknown(QStringLiteral("The service's answer could not be used: ") + a.message, efile::LoggedAnswerOf(a));
        // A server's or gateway's error may come after the service acted on the workbook.
        if (!efile::StatusRefusesUpload(a.status))
            return Unknown(QStringLiteral("The service, or a gateway before it, answered with status %1 after the workbook was sent.")
                               .arg(a.status),
                           efile::LoggedAnswerOf(a));
        o = Refused(QStringLiteral("The service's answer could not be used: ") + a.message);
        break;
    }
    o.answer = efile::LoggedAnswerOf(a);
    return o;
}

Outcome Answered(const http::PostResult& r);

Outcome Upload(const QStringList& args)
{
    if (args.size() != 4)
        return Refused(QStringLiteral("Usage: EfileUpload <workbook path> <user id> <product code> <service address>"));
    const QString& workbook = args[0];
    const QString& userId = args[1];
    const QString& service = args[3];
    if (userId.trimmed().isEmpty())
        return Refused(QStringLiteral("No user id was given."));
    if (args[2].trimmed().isEmpty())
        return Refused(QStringLiteral("No product code was given."));
    const QUrl url(service, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Refused(QStringLiteral("The service address %1 is not a web address.").arg(service));
    if (auto problem = WorkbookProblem(workbook))
        return Refused(*problem);

    QFile file(workbook);
    if (!file.open(QIODevice::ReadOnly))
        return Refused(QStringLiteral("The workbook %1 could not be read.").arg(workbook));
    QJsonObject request;
    request.insert(QStringLiteral("userId"), userId);
    request.insert(QStringLiteral("data"), QString::fromLatin1(file.readAll().toBase64()));
    file.close();

    QString address = service;
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    address += QLatin1String(kOperation);
    http::PostOptions options;
    options.timeoutMs = UploadTimeLimit();
    options.maxAnswerBytes = kMaxAnswerBytes;
    const http::PostResult r = http::PostJson(address, QJsonDocument(request).toJson(QJsonDocument::Compact), options);
    Outcome o = Answered(r);
    o.sent = r.ok || r.requestSent;
    return o;
}

Outcome Answered(const http::PostResult& r)
{
    if (r.ok)
        return ReadAnswer(r);
    // One pass: the failure's words may hold a "%" (a proxy's "%40", say).
    const QString failure = QStringLiteral("%1 (%2).").arg(r.errorText, QString::number(r.errorNumber));
    // Not reached, or the connection refused: the service took nothing.
    if (!r.requestSent)
        return Refused(QStringLiteral("The service could not be reached: ") + failure);
    efile::LoggedAnswer answer;
    if (!r.answerArrived) {
        answer.message = QStringLiteral("No answer came: ") + failure;
        return Unknown(QStringLiteral("The service did not answer after the workbook was sent: ") + failure, answer);
    }
    answer.kind = efile::LoggedAnswer::Kind::Unusable;
    answer.message = QStringLiteral("The answer could not be read: ") + failure;
    return Unknown(QStringLiteral("The service's answer could not be read after the workbook was sent: ") + failure, answer);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    os::UseProgramLocale();
    QStringList args = app.arguments();
    args.removeFirst();
    const auto arg = [&](int i) { return i < args.size() ? args[i] : QString(); };

    WriteLine(QStringLiteral("Program = EfileUpload ") + os::FileVersion());
    WriteLine(QStringLiteral("Date = ") + QDateTime::currentDateTime().toString(Qt::ISODate));
    WriteLine(QStringLiteral("Workbook = ") + arg(0));
    WriteLine(QStringLiteral("User ID = ") + arg(1));
    WriteLine(QStringLiteral("Service address = ") + arg(3));

    const Outcome o = Upload(args);
    WriteLine(QStringLiteral("Result = ") + (o.uploaded ? QLatin1Char('1') : QLatin1Char('0')));
    WriteLine(QStringLiteral("PartnerWebAddress = ") + o.partnerAddress);
    WriteLine(efile::AnswerLineText(o.answer));
    WriteLine(efile::MessageLineText(o.answer));
    SyncLog();
    WriteLine(o.message, stderr);
    if (args.size() != 4)
        return 2;
    if (o.sent && !LogFailure().isEmpty()) {
        WriteLine(QStringLiteral("The log could not be written (%1): what became of the workbook cannot be told.").arg(LogFailure()),
                  stderr);
        return efile::kUploadOutcomeUnknownExit;
    }
    if (o.unknown)
        return efile::kUploadOutcomeUnknownExit;
    return o.uploaded ? 0 : 1;
}
