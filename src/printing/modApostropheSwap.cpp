#include "printing/modApostropheSwap.h"
#include "data/DBObj.h"

namespace {

// One statement over every row of the work table: a failure leaves all rows as they were.
bool Swap(const QString& table, const QStringList& columns, bool toApostrophe, QString* error)
{
    const QString from = toApostrophe ? QStringLiteral("'\"'") : QStringLiteral("''''");
    const QString to = toApostrophe ? QStringLiteral("''''") : QStringLiteral("'\"'");
    QStringList sets;
    for (const QString& c : columns)
        sets << QStringLiteral("[%1] = replace([%1], %2, %3)").arg(c, from, to);
    const QString sql = QStringLiteral("UPDATE [%1] SET %2").arg(table, sets.join(QStringLiteral(", ")));
    return gDatabase().Run(sql, {}, toApostrophe ? QStringLiteral("Restore Apostrophes") : QStringLiteral("Escape Apostrophes"),
                           error);
}

} // namespace

const QStringList& SwapColumns1094B()
{
    // The Title prints on the form too.
    static const QStringList c = {"P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_POSTALCODE", "P_CONTACT", "TITLE"};
    return c;
}

const QStringList& SwapColumns1094C()
{
    // The second name and street lines print on the form too, so they are shown like the first.
    static const QStringList c = {"P_NAME", "P_NAME2", "P_ADDRLN1", "P_ADDRLN2", "P_CITY", "P_POSTALCODE", "P_CONTACT",
                                  "GOV_NAME", "GOV_ADDR", "GOV_CITY", "GOV_POSTALCODE", "GOV_CONTACT", "TITLE"};
    return c;
}

bool RestoreApostrophes1094B(QString* error) { return Swap(QStringLiteral("TempPrint1094B"), SwapColumns1094B(), true, error); }
bool EscapeApostrophes1094B(QString* error) { return Swap(QStringLiteral("TempPrint1094B"), SwapColumns1094B(), false, error); }
bool RestoreApostrophes1094C(QString* error) { return Swap(QStringLiteral("TempPrint1094C"), SwapColumns1094C(), true, error); }
bool EscapeApostrophes1094C(QString* error) { return Swap(QStringLiteral("TempPrint1094C"), SwapColumns1094C(), false, error); }
