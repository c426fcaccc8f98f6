/*
 * Counts the tax forms a condition picks, with those printed and e-filed among them, and words the
 * counts for the user. CountFormsOut makes one query per table, Count1095FormsOut runs it for both
 * 1095 tables with the same condition and parameters, and WentOutSentence turns the results into
 * text without touching the database.
 */
#include "app/WentOut.h"
#include "app/FormCopy.h"
#include "data/DBObj.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SchemaObjects.h"
#include <QStringList>

namespace app {

FormsOut CountFormsOut(const QString& table, const QString& kind, const QString& where, const std::vector<db::Value>& params)
{
    FormsOut out;
    out.kind = kind;
    db::Database* d = gDatabase().GetDBHandle();
    // The kind is set already, so the early return gives a named entry with zero counts, which
    // WentOutSentence passes over.
    if (!d || !d->TableExists(table))
        return out;
    // A table without the PRINTED column gets the constant 0, so the query still runs and counts
    // none as printed.
    const QString printed = db::HasColumn(*d, table, QStringLiteral("PRINTED")) ? QStringLiteral("IFNULL(f.PRINTED, 0) <> 0")
                                                                                 : QStringLiteral("0");
    // SUM over no rows is NULL, which IFNULL turns into 0. The condition goes in as SQL text, so
    // its values belong in params.
    const QString sql = QStringLiteral("SELECT COUNT(*), IFNULL(SUM(CASE WHEN %1 THEN 1 ELSE 0 END), 0), "
                                       "IFNULL(SUM(CASE WHEN %2 THEN 1 ELSE 0 END), 0) FROM [%3] AS f WHERE %4")
                            .arg(printed, FormEfiled(table, QStringLiteral("f")), table, where);
    auto rs = d->OpenRecordset(sql, params, db::dbOpenSnapshot);
    if (!rs->Eof()) {
        out.forms = rs->Fields(0).value().toLongLong();
        out.printed = rs->Fields(1).value().toLongLong();
        out.efiled = rs->Fields(2).value().toLongLong();
    }
    return out;
}

std::vector<FormsOut> Count1095FormsOut(const QString& where, const std::vector<db::Value>& params)
{
    return {CountFormsOut(QStringLiteral("1095C"), QStringLiteral("1095-C"), where, params),
            CountFormsOut(QStringLiteral("1095B"), QStringLiteral("1095-B"), where, params)};
}

QString WentOutSentence(const std::vector<FormsOut>& forms, const QString& owner)
{
    QStringList sentences;
    for (const FormsOut& f : forms) {
        if (f.printed == 0 && f.efiled == 0)
            continue;
        QString s;
        if (f.forms == 1) {
            s = owner + QLatin1Char(' ') + f.kind + QStringLiteral(" was ")
                + (f.printed && f.efiled ? QStringLiteral("printed and e-filed") : f.printed ? QStringLiteral("printed") : QStringLiteral("e-filed"));
            s[0] = s[0].toUpper();
        } else {
            const auto were = [](long long n) { return n == 1 ? QStringLiteral("was") : QStringLiteral("were"); };
            // The sentence opens with the printed count, or the e-filed one when none was printed:
            // 0 printed and 3 e-filed of 5 gives "3 of ... forms were e-filed".
            const long long first = f.printed ? f.printed : f.efiled;
            s = QStringLiteral("%1 of %2 %3 forms %4 %5").arg(first).arg(owner, f.kind, were(first),
                                                              f.printed ? QStringLiteral("printed") : QStringLiteral("e-filed"));
            if (f.printed && f.efiled)
                s += QStringLiteral(" and %1 %2 e-filed").arg(f.efiled).arg(were(f.efiled));
        }
        sentences << s + QLatin1Char('.');
    }
    return sentences.join(QLatin1Char(' '));
}

} // namespace app
