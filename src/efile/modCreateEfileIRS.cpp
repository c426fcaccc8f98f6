// The e-file copy's dispatch by form code, each call one unit of work.
#include "efile/modCreateEfileIRS.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "efile/TransferSql.h"
#include "efile/modCreateEfile1095B.h"
#include "efile/modCreateEfile1095C.h"

namespace {

void Log(const QString& what, const QString& error)
{
    WriteErrorLog(false, what + QStringLiteral(": ") + error);
}

} // namespace

IRSRecordResult CreateIRSRecord(const IRSRecordInput& in)
{
    IRSRecordResult result;
    const bool c = in.formLink == QLatin1String("1095C");
    const bool b = in.formLink == QLatin1String("1095B");
    if (!c && !b)
        return result;
    const QString formTable = c ? QStringLiteral("1095C") : QStringLiteral("1095B");

    try {
        db::Transaction work(gDatabase().GetDBHandle());
        // The forms this call copies, read inside the same unit as the copy.
        std::vector<FormKey> keys;
        for (const RecipientKey* one : efile::CallKeys(in)) {
            std::vector<db::Value> params;
            const QString where = efile::EligibleForms(QStringLiteral("a"), in, one, params);
            if (!efile::SelectFormKeys(formTable, where, params, keys, result.error))
                break;
        }
        const bool copied = result.error.isEmpty()
                            && (c ? CreateIRS1095CRecord(in, result.error) && CreateIRS1095C2Record(in, result.error)
                                  : CreateIRS1095BRecord(in, result.error) && CreateIRS1095B2Record(in, result.error));
        if (copied && !work.Commit())
            result.error = work.Error();
        if (copied && result.error.isEmpty()) {
            result.copied = std::move(keys);
            result.status = result.copied.empty() ? IRSRecordStatus::NoForms : IRSRecordStatus::Copied;
            return result;
        }
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }
    result.status = IRSRecordStatus::Failed;
    result.copied.clear();
    Log(QStringLiteral("CreateIRSRecord %1, company %2").arg(in.formLink).arg(in.companyId), result.error);
    return result;
}

bool FinishIRSRecords(const QString& formLink, const std::function<void(const QString&)>& showMessage,
                      QString* error)
{
    const bool c = formLink == QLatin1String("1095C");
    const bool b = formLink == QLatin1String("1095B");
    QString why;
    bool ok = true;
    if (c || b) {
        try {
            db::Transaction work(gDatabase().GetDBHandle());
            ok = c ? PrepareIRS1095CData(why, showMessage) : PrepareIRS1095BData(why, showMessage);
            if (ok && !work.Commit()) {
                ok = false;
                why = work.Error();
            }
        } catch (const std::exception& e) {
            ok = false;
            why = QString::fromUtf8(e.what());
        }
        if (!ok) {
            Log(QStringLiteral("FinishIRSRecords ") + formLink, why);
            if (error)
                *error = why;
        }
    }
    if (showMessage)
        showMessage(QString());
    return ok;
}
