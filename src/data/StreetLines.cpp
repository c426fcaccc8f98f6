/*
 * Builds the SQL that compares a form's street with two stored lines, and runs it for one employee
 * or company. Both sides pass through Squeezed, whose character lists are found by trying the C++
 * text filters on single characters, so SQL and C++ follow the same rules. The two public
 * questions differ only in the row they select and share AskOwnStreet.
 */
#include "data/StreetLines.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "platform/db/Recordset.h"
#include <QStringList>

namespace {

// The symbols StripNameSymbolsKeepDash drops, as an SQL text literal.
const QString& NameSymbolsLiteral()
{
    // Built on first use and kept for the run. The apostrophe is one of the dropped symbols, so it
    // is doubled to stay inside the SQL literal.
    static const QString dropped = [] {
        QString chars;
        for (char16_t c = 0x20; c < 0x7f; ++c)
            if (StripNameSymbolsKeepDash(QString(QChar(c))).isEmpty())
                chars += QChar(c);
        return QLatin1Char('\'') + chars.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }();
    return dropped;
}

// The white space TrimWhiteSpace trims, as an SQL text expression (char(9, 10, ...)).
const QString& WhiteSpaceSql()
{
    static const QString blanks = [] {
        QStringList codes;
        // Surrogate halves are passed over because they are no characters on their own.
        for (char32_t c = 1; c <= 0xFFFF; ++c)
            if ((c < 0xD800 || c > 0xDFFF) && TrimWhiteSpace(QString(QChar(char16_t(c)))).isEmpty())
                codes << QString::number(uint(c));
        return QStringLiteral("char(") + codes.join(QStringLiteral(", ")) + QLatin1Char(')');
    }();
    return blanks;
}

// A street for comparing: without symbols and white space (letter case is left to the comparison).
QString Squeezed(const QString& expression)
{
    // A Null street counts as empty. The three texts go in with one arg call, so a percent sign in
    // one of them is not taken for a placeholder.
    return QStringLiteral("DropChars(coalesce(%1, ''), %2 || %3)").arg(expression, NameSymbolsLiteral(), WhiteSpaceSql());
}

} // namespace

QString TrimmedSql(const QString& expression)
{
    return QStringLiteral("trim(%1, %2)").arg(expression, WhiteSpaceSql());
}

namespace {

bool AskOwnStreet(const QString& rowSql, const std::vector<db::Value>& key, const QString& street)
{
    // The street comes first because its "?" stands in the SELECT list, ahead of the key's in the
    // WHERE clause.
    std::vector<db::Value> params{db::Value(street)};
    params.insert(params.end(), key.begin(), key.end());
    RecordsetPtr snap;
    if (!gDatabase().OpenSnap(snap, QStringLiteral("SELECT CASE WHEN %1 THEN 1 ELSE 0 END FROM %2")
                                        .arg(OwnStreetSql(QStringLiteral("r"), QStringLiteral("?")), rowSql),
                              params))
        return false;
    const bool own = !snap->Eof() && snap->Fields(0).toLongLong() == 1;
    gDatabase().CloseSnap(snap);
    return own;
}

} // namespace

QString OwnStreetSql(const QString& alias, const QString& formStreet)
{
    // No separator is needed between the lines, as blanks are dropped anyway: "12 Main St" and
    // "Apt 4" match "12 Main St. Apt 4", both squeezed to "12MainStApt4".
    const QString joined = QStringLiteral("coalesce(%1.ADDRESS1, '') || coalesce(%1.ADDRESS2, '')").arg(alias);
    return QStringLiteral("%1 = %2 COLLATE NOCASE").arg(Squeezed(joined), Squeezed(formStreet));
}

bool IsEmployeesOwnStreet(long long companyId, long long persId, const QString& street)
{
    return AskOwnStreet(QStringLiteral("PERSON AS r WHERE r.rowid = (SELECT pe.rowid FROM PERSON AS pe "
                                       "WHERE pe.COMPANYID = ? AND pe.PERSID = ? LIMIT 1)"),
                        {db::Value(companyId), db::Value(persId)}, street);
}

bool IsCompanysOwnStreet(long long companyId, const QString& street)
{
    return AskOwnStreet(QStringLiteral("COMPANY AS r WHERE r.COMPANYID = ? LIMIT 1"), {db::Value(companyId)}, street);
}
