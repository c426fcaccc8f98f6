// What the e-file service's answer to an upload says, read from the members of the upload result
// by their path. The upload program and the e-file screen's direct upload both read it here.
//
//   const efile::UploadAnswer a = efile::ReadUploadAnswer(r.status, r.body);
//   if (a.kind == efile::UploadAnswer::Kind::Uploaded) ... a.partnerAddress ...
//
// The answer is read only at these paths of its outer object:
//   UploadDataResult.Successful         true or false (a JSON true or false, nothing else)
//   UploadDataResult.PartnerWebAddress  a text or null, or missing (no partner page)
//   UploadDataResult.Message            a text or null, or missing (the service's words on a refusal)
// An answer with another HTTP status than 200, a text that is not a JSON object, a result without
// a true or false Successful, or a member above of another type cannot be used. A Successful found
// anywhere else (in the details of a record, say) says nothing about the upload.
#pragma once
#include "platform/http/JsonMembers.h"
#include <QString>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace efile {

// The upload program's exit code when the workbook went out and no answer came, or none that
// could be read or used: the service may have taken it, so the run marks nothing and tells the
// user to check before sending it again.
inline constexpr int kUploadOutcomeUnknownExit = 3;

// The upload program's exchange with the service ends after 120 seconds, or after the number of
// milliseconds this environment variable holds where that is less (the tests' short limit; a
// longer one, or a text that is no number, is not taken).
inline constexpr const char* kUploadTimeLimitVariable = "FILARION_UPLOAD_TIME_LIMIT_MS";
inline constexpr int kUploadTimeLimitMs = 120000;

// Whether an answer of this HTTP status (not 200), come after the workbook was written, says the
// service did not take it: a redirect (never followed) or a client error (4xx), which turn the
// request away before the service acts on it. Any other status, every 5xx (503 included) above
// all, may come after the service stored the upload and leaves the outcome unknown (the upload
// program's head comment says why).
inline bool StatusRefusesUpload(int status) { return status >= 300 && status <= 499; }

struct UploadAnswer {
    enum class Kind {
        Uploaded,   // the service took the upload
        Refused,    // the service said it did not
        Unusable,   // the answer says neither
    };
    Kind kind = Kind::Unusable;
    int status = 0;           // the answer's HTTP status
    QString partnerAddress;   // of an upload the service took only, trimmed
    QString message;          // the service's words on a refusal; why an unusable answer cannot be used
};

inline UploadAnswer ReadUploadAnswer(int status, const QString& body)
{
    UploadAnswer a;
    a.status = status;
    if (status != 200) {
        a.message = QStringLiteral("The service answered with status %1.").arg(status);
        return a;
    }
    const std::optional<QJsonObject> root = http::JsonObjectOf(body);
    if (!root) {
        a.message = QStringLiteral("The service's answer is not a JSON object.");
        return a;
    }
    const std::optional<bool> successful = http::JsonBoolAt(*root, u"UploadDataResult.Successful");
    if (!successful) {
        a.message = QStringLiteral("The service's answer has no UploadDataResult.Successful of true or false.");
        return a;
    }
    // A text, null or nothing; any other value makes the answer unusable.
    const std::optional<QString> address = http::JsonOptionalTextAt(*root, u"UploadDataResult.PartnerWebAddress");
    const std::optional<QString> said = http::JsonOptionalTextAt(*root, u"UploadDataResult.Message");
    if (!address || !said) {
        a.message = QStringLiteral("The service's answer has a PartnerWebAddress or Message that is not a text.");
        return a;
    }
    if (*successful) {
        a.kind = UploadAnswer::Kind::Uploaded;
        a.partnerAddress = address->trimmed();
    } else {
        a.kind = UploadAnswer::Kind::Refused;
        a.message = said->trimmed();
    }
    return a;
}

// The service's words as one line of a log and of a message: line breaks, tabs and other control
// characters become blanks, a lone half of a surrogate pair becomes U+FFFD, blanks at either end
// go, and a text longer than kMaxServiceWords + 3 UTF-16 units is cut to at most its first
// kMaxServiceWords and ends in "..." (so the words read back from a log come out as they went in).
// The cut falls between two characters as the reader sees them: never inside a surrogate pair, nor
// between a letter and its accents or inside an emoji sequence.
inline constexpr qsizetype kMaxServiceWords = 500;
inline QString ServiceWords(const QString& text)
{
    QString words = text;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QChar& c = words[i];
        if (c.isHighSurrogate() && i + 1 < words.size() && words[i + 1].isLowSurrogate())
            ++i;   // a whole pair
        else if (c.isSurrogate())
            c = QChar(QChar::ReplacementCharacter);
        else if (c.isSpace() || c.category() == QChar::Other_Control)
            c = QChar(u' ');
    }
    words = words.trimmed();
    if (words.size() > kMaxServiceWords + 3) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, words);
        characters.setPosition(kMaxServiceWords);
        const qsizetype cut = characters.isAtBoundary() ? kMaxServiceWords : std::max<qsizetype>(0, characters.toPreviousBoundary());
        words = words.left(cut).trimmed() + QStringLiteral("...");
    }
    return words;
}

// Lines 8 and 9 of the upload log: what the service answered, so that the run can say why the
// forms were not taken.
//
//   Answer = none | uploaded | refused | unusable | status <HTTP status>
//   Message = <the service's words on a refusal; why an answer cannot be read or used; why none came>
//
// "none" when not a byte of an answer came (the service was not reached, or the workbook went out
// and no answer followed); "unusable" for an answer that came but could not be read (not HTTP,
// too large, cut off, in a coding that cannot be undone) or, with status 200, says neither that
// the upload was taken nor that it was refused; "status <n>" for an answer of another status than
// 200 (a redirect, a server error).
inline constexpr const char* kAnswerLine = "Answer = ";
inline constexpr const char* kMessageLine = "Message = ";

struct LoggedAnswer {
    enum class Kind { None, Uploaded, Refused, Unusable, Status };
    Kind kind = Kind::None;
    int status = 0;     // of Status
    QString message;    // of Refused, Unusable and None (why no answer came), one line
};

inline LoggedAnswer LoggedAnswerOf(const UploadAnswer& a)
{
    LoggedAnswer l;
    switch (a.kind) {
    case UploadAnswer::Kind::Uploaded:
        l.kind = LoggedAnswer::Kind::Uploaded;
        break;
    case UploadAnswer::Kind::Refused:
        l.kind = LoggedAnswer::Kind::Refused;
        l.message = ServiceWords(a.message);
        break;
    case UploadAnswer::Kind::Unusable:
        l.kind = a.status == 200 ? LoggedAnswer::Kind::Unusable : LoggedAnswer::Kind::Status;
        l.status = a.status;
        if (a.status == 200)
            l.message = ServiceWords(a.message);
        break;
    }
    return l;
}

// The two lines, without line ends.
inline QString AnswerLineText(const LoggedAnswer& l)
{
    QString kind;
    switch (l.kind) {
    case LoggedAnswer::Kind::None: kind = QStringLiteral("none"); break;
    case LoggedAnswer::Kind::Uploaded: kind = QStringLiteral("uploaded"); break;
    case LoggedAnswer::Kind::Refused: kind = QStringLiteral("refused"); break;
    case LoggedAnswer::Kind::Unusable: kind = QStringLiteral("unusable"); break;
    case LoggedAnswer::Kind::Status: kind = QStringLiteral("status %1").arg(l.status); break;
    }
    return QLatin1String(kAnswerLine) + kind;
}
inline QString MessageLineText(const LoggedAnswer& l) { return QLatin1String(kMessageLine) + ServiceWords(l.message); }

// The two lines as the log holds them (each without its line end); None for lines that are not of
// this shape (an older program, a log cut short).
inline LoggedAnswer ReadLoggedAnswer(const QString& answerLine, const QString& messageLine)
{
    LoggedAnswer l;
    if (!answerLine.startsWith(QLatin1String(kAnswerLine)))
        return l;
    const QString kind = answerLine.mid(qsizetype(qstrlen(kAnswerLine))).trimmed();
    const QString message = messageLine.startsWith(QLatin1String(kMessageLine))
                                ? ServiceWords(messageLine.mid(qsizetype(qstrlen(kMessageLine))))
                                : QString();
    if (kind == QLatin1String("none")) {
        l.message = message;
    } else if (kind == QLatin1String("uploaded")) {
        l.kind = LoggedAnswer::Kind::Uploaded;
    } else if (kind == QLatin1String("refused")) {
        l.kind = LoggedAnswer::Kind::Refused;
        l.message = message;
    } else if (kind == QLatin1String("unusable")) {
        l.kind = LoggedAnswer::Kind::Unusable;
        l.message = message;
    } else if (kind.startsWith(QLatin1String("status "))) {
        bool number = false;
        const int status = kind.mid(7).toInt(&number);
        if (number && status >= 100 && status <= 999 && status != 200) {
            l.kind = LoggedAnswer::Kind::Status;
            l.status = status;
        }
    }
    return l;
}

} // namespace efile
