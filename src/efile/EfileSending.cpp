// The record of the forms an e-file run sends.
#include "efile/EfileSending.h"
#include "data/DBObj.h"
#include "data/Services.h"
#include "data/TextRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include <QDateTime>
#include <functional>

namespace {

const QString kTable = QStringLiteral("EfileSending");

QString FormTable(const QString& formLink) { return formLink == QLatin1String("1095B") ? QStringLiteral("1095B") : QStringLiteral("1095C"); }

bool IsFormLink(const QString& link) { return link == QLatin1String("1095B") || link == QLatin1String("1095C"); }

// What stopped a change, in words for the user.
QString Reason(const db::Error& e)
{
    if (e.number() == db::errDiskFull)
        return QStringLiteral("the disk is full");
    if (e.number() == db::errReadOnly)
        return QStringLiteral("the database can only be read");
    return e.text();
}

void Log(const QString& what, const QString& why) { WriteErrorLog(false, what + QStringLiteral(": ") + why); }

// One statement over each form, in one unit of work.
bool EachForm(const QString& formLink, const std::vector<FormKey>& forms, const QString& step,
              const std::function<void(db::Database&, const FormKey&)>& change, QString* why)
{
    db::Database* d = gDatabase().GetDBHandle();
    QString reason;
    if (!d || !IsFormLink(formLink)) {
        reason = QStringLiteral("no database is open");
    } else {
        try {
            EnsureEfileSendingTable(*d);
            db::Transaction work(d);
            for (const FormKey& k : forms)
                change(*d, k);
            if (work.Commit())
                return true;
            reason = work.Error();
        } catch (const db::Error& e) {
            reason = Reason(e);
            Log(step, e.what());
        } catch (const std::exception& e) {
            reason = QString::fromUtf8(e.what());
        }
    }
    Log(step, reason);
    if (why)
        *why = reason;
    return false;
}

} // namespace

db::TableLayout EfileSendingLayout()
{
    db::TableLayout t;
    t.name = kTable;
    t.text(QStringLiteral("FormLink"), 5, true, false)
        .longInt(QStringLiteral("COMPANYID"), QString(), true)
        .longInt(QStringLiteral("PERSID"), QString(), true)
        .text(QStringLiteral("ID_CLIENT"), 10, true)
        .text(QStringLiteral("State"), 1, true, false, QStringLiteral("'S'"))
        .date(QStringLiteral("SentAt"));
    t.index(QStringLiteral("FormKey"), {QStringLiteral("FormLink"), QStringLiteral("COMPANYID"), QStringLiteral("PERSID"),
                                        QStringLiteral("ID_CLIENT")},
            false, true);
    return t;
}

void EnsureEfileSendingTable(db::Database& d)
{
    if (!d.TableExists(kTable))
        d.CreateTable(EfileSendingLayout());
}

void UpgradeEfileSendingTable()
{
    db::Database* d = gDatabase().GetDBHandle();
    if (!d)
        return;
    try {
        EnsureEfileSendingTable(*d);
    } catch (const std::exception& e) {
        Log(QStringLiteral("UpgradeEfileSendingTable"), QString::fromUtf8(e.what()));
    }
}

void ForgetSendingOf(db::Database& d, const QString& formLink, const FormKey& form)
{
    d.Execute(QStringLiteral("DELETE FROM EfileSending WHERE FormLink = ? AND COMPANYID = ? AND PERSID = ? AND ID_CLIENT = ?"),
              {formLink, db::Value(form.companyId), db::Value(form.persId), form.idClient});
}

bool RecordSending(const QString& formLink, const std::vector<FormKey>& forms, QString* why)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return EachForm(formLink, forms, QStringLiteral("RecordSending"),
                    [&](db::Database& d, const FormKey& k) {
                        ForgetSendingOf(d, formLink, k);
                        d.Execute(QStringLiteral("INSERT INTO EfileSending (FormLink, COMPANYID, PERSID, ID_CLIENT, State, SentAt) "
                                                 "VALUES (?, ?, ?, ?, 'S', ?)"),
                                  {formLink, db::Value(k.companyId), db::Value(k.persId), k.idClient, now});
                    },
                    why);
}

bool SetOutcomeUnknown(const QString& formLink, const std::vector<FormKey>& forms)
{
    return EachForm(formLink, forms, QStringLiteral("SetOutcomeUnknown"),
                    [&](db::Database& d, const FormKey& k) {
                        d.Execute(QStringLiteral("UPDATE EfileSending SET State = 'U' "
                                                 "WHERE FormLink = ? AND COMPANYID = ? AND PERSID = ? AND ID_CLIENT = ?"),
                                  {formLink, db::Value(k.companyId), db::Value(k.persId), k.idClient});
                    },
                    nullptr);
}

bool ForgetSending(const QString& formLink, const std::vector<FormKey>& forms)
{
    return EachForm(formLink, forms, QStringLiteral("ForgetSending"),
                    [&](db::Database& d, const FormKey& k) { ForgetSendingOf(d, formLink, k); }, nullptr);
}

std::vector<FormKey> FormsOfUnknownOutcome(const QString& formLink, const std::vector<long long>& companies,
                                           const std::vector<RecipientKey>& recipients)
{
    std::vector<FormKey> found;
    db::Database* d = gDatabase().GetDBHandle();
    if (!d || !IsFormLink(formLink) || companies.empty() || !d->TableExists(kTable))
        return found;
    // The forms the copy would take again: finished, uncorrected, not e-filed.
    const QString sql = QStringLiteral("SELECT s.COMPANYID, s.PERSID, s.ID_CLIENT FROM EfileSending AS s "
                                       "WHERE s.FormLink = ? AND s.COMPANYID = ? AND EXISTS (SELECT 1 FROM [%1] AS a "
                                       "WHERE a.COMPFEDID = s.COMPANYID AND a.PERSID = s.PERSID AND a.ID_CLIENT = s.ID_CLIENT "
                                       "AND a.CORRECTED = '' AND a.EFILE = 'N' AND a.FINISHED <> 0) ORDER BY s.rowid")
                            .arg(FormTable(formLink));
    for (long long company : companies) {
        auto rs = d->OpenRecordset(sql, {formLink, db::Value(company)}, db::dbOpenSnapshot);
        for (; !rs->Eof(); rs->MoveNext()) {
            const FormKey k{rs->Fields(0).value().toLongLong(), rs->Fields(1).value().toLongLong(),
                            rs->Fields(2).value().toString()};
            bool chosen = recipients.empty();
            for (const RecipientKey& r : recipients)
                chosen = chosen || (r.persId == k.persId && r.idClient == k.idClient);
            if (chosen)
                found.push_back(k);
        }
    }
    return found;
}

QStringList SentFormNames(const QString& formLink, const std::vector<FormKey>& forms, int most)
{
    QStringList lines;
    db::Database* d = gDatabase().GetDBHandle();
    // The employee as the screens' lists name him, else as the form does.
    const QString sql = QStringLiteral("SELECT COALESCE(p.FNAME, f.R_FNAME), COALESCE(p.LNAME, f.R_LNAME), "
                                       "(SELECT NAME FROM COMPANY WHERE COMPANYID = f.COMPFEDID) "
                                       "FROM [%1] AS f LEFT JOIN PERSON AS p ON p.PERSID = f.PERSID AND p.COMPANYID = f.COMPFEDID "
                                       "WHERE f.COMPFEDID = ? AND f.PERSID = ? AND f.ID_CLIENT = ?")
                            .arg(FormTable(formLink));
    const auto text = [](const db::Value& v) { return v.isNull() ? QString() : QuoteToApostrophe(v.toString().trimmed()); };
    for (const FormKey& k : forms) {
        if (lines.size() == most) {
            lines << QStringLiteral("and %1 more").arg(forms.size() - size_t(most));
            break;
        }
        QString employee, company;
        if (d) {
            auto rs = d->OpenRecordset(sql, {db::Value(k.companyId), db::Value(k.persId), k.idClient}, db::dbOpenSnapshot);
            if (!rs->Eof()) {
                employee = (text(rs->Fields(0).value()) + QLatin1Char(' ') + text(rs->Fields(1).value())).trimmed();
                company = text(rs->Fields(2).value());
            }
        }
        if (employee.isEmpty())
            employee = QStringLiteral("employee %1").arg(k.persId);
        if (company.isEmpty())
            company = QStringLiteral("company %1").arg(k.companyId);
        lines << employee + QStringLiteral(" (") + company + QLatin1Char(')');
    }
    return lines;
}
