/*
 * Turns the text a control shows into SQL literals, and amounts into shown text. NumberOrText and
 * DateLiteral fall back on TextLiteral for input they do not recognise. FixedTwo instead hands
 * such input back unquoted, so its ok result has to be looked at before the text goes into a
 * statement.
 */
#include "data/SqlHelp.h"
#include "data/TextRoutines.h"
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace SqlHelp {

bool EndsWithEquals(const QString& text)
{
    if (TextLength(text) == 0)
        return false;
    int i = static_cast<int>(text.size()) - 1;
    while (i >= 0 && text.at(i) == QLatin1Char(' '))
        --i;
    return i >= 0 && text.at(i) == QLatin1Char('=');
}

QString TextLiteral(const QString& v)
{
    return QLatin1Char('\'') + ApostropheToQuote(v) + QLatin1Char('\'');
}

bool IsNumber(const QString& v)
{
    // Accepts "5.", ".5" and "1e3", but neither a thousands separator nor an empty text.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
    return number.match(v).hasMatch();
}

QString NumberOrText(const QString& v)
{
    if (IsNumber(v) || v.trimmed().isEmpty())
        return v;
    return TextLiteral(v);
}

QString FixedTwo(const QString& v, bool* ok)
{
    QString t = v.trimmed();
    bool negative = false;
    // The minus comes off first so that a "$" behind it is found: "-$1,234.5" is cut to "1234.5",
    // gets its minus back and ends as "-1234.50".
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t = t.mid(1).trimmed();
    }
    if (t.startsWith(QLatin1Char('$')))
        t = t.mid(1);
    t.remove(QLatin1Char(','));
    if (negative)
        t.prepend(QLatin1Char('-'));
    if (!IsNumber(t)) {
        if (ok)
            *ok = false;
        return v;
    }
    if (ok)
        *ok = true;
    double d = t.toDouble();
    // Half away from zero, as the original's Format rounds.
    d = std::round(d * 100.0) / 100.0;
    if (d == 0)
        d = 0; // no "-0.00"
    return QString::number(d, 'f', 2);
}

QString DateLiteral(const QString& v)
{
    const QString t = v.trimmed();
    static const QStringList dateTimeFormats = {
        QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy H:mm"),
        QStringLiteral("M/d/yyyy h:mm:ss AP"), QStringLiteral("M/d/yyyy h:mm AP"),
        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
    };
    static const QStringList dateFormats = {
        QStringLiteral("M/d/yyyy"), QStringLiteral("M-d-yyyy"), QStringLiteral("yyyy-MM-dd"),
    };
    // The whole text must match a format, so a date with a time fails here and goes on to the
    // date-time formats.
    for (const QString& f : dateFormats) {
        const QDate d = QDate::fromString(t, f);
        if (d.isValid())
            return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    }
    const QLocale c = QLocale::c();
    for (const QString& f : dateTimeFormats) {
        const QDateTime dt = c.toDateTime(t, f);
        if (dt.isValid()) {
            // Midnight counts as no time given: "3/5/2024 0:00" becomes '2024-03-05'.
            if (dt.time() == QTime(0, 0))
                return QLatin1Char('\'') + dt.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
            return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
        }
    }
    return TextLiteral(v);
}

QString FormatCurrency(double v)
{
    // Rounding comes before the sign test, so -0.004 gives "$0.00" while -1234.5 gives
    // "-$1,234.50".
    double r = std::round(std::fabs(v) * 100.0) / 100.0;
    QLocale en(QLocale::English, QLocale::UnitedStates);
    const QString digits = en.toString(r, 'f', 2);
    return (v < 0 && r != 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

} // namespace SqlHelp
