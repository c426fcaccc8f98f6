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

namespace efile {

// The upload program's exit code when the workbook went out and no answer came: the service may
// have taken it, so the run marks nothing and tells the user to check before sending it again.
inline constexpr int kUploadOutcomeUnknownExit = 3;

struct UploadAnswer {
    enum class Kind {
        Uploaded,   // the service took the upload
        Refused,    // the service said it did not
        Unusable,   // the answer says neither
    };
    Kind kind = Kind::Unusable;
    QString partnerAddress;   // of an upload the service took only, trimmed
    QString message;          // the service's words on a refusal; why an unusable answer cannot be used
};

inline UploadAnswer ReadUploadAnswer(int status, const QString& body)
{
    UploadAnswer a;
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

} // namespace efile
