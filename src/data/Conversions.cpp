#include "data/Conversions.h"
#include "platform/db/Value.h"
#include <QRegularExpression>
#include <cmath>

namespace {

// A number as written: its sign, all its digits and where the decimal point falls among them.
// Rounding is done on these digits, so 1.005 rounds to 1.01 as the user reads it, not as a binary
// double would have it.
struct Decimal {
    bool negative = false;
    QString digits;   // every digit of the mantissa, without separators
    int point = 0;    // digits before the decimal point (may be negative or beyond the digits)
};

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool parseDecimal(const QString& text, Decimal& out)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    Decimal d;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        d.negative = s[i++] == QLatin1Char('-');
    int intDigits = 0;
    while (i < n && (isDigit(s[i]) || (s[i] == QLatin1Char(',') && intDigits > 0))) {
        if (s[i] != QLatin1Char(',')) {
            d.digits += s[i];
            ++intDigits;
        }
        ++i;
    }
    int fracDigits = 0;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(s[i])) {
            d.digits += s[i++];
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return false;
    int exponent = 0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        ++i;
        bool negExp = false;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            negExp = s[i++] == QLatin1Char('-');
        int expDigits = 0;
        while (i < n && isDigit(s[i])) {
            if (++expDigits > 3)
                return false;   // far beyond what a double holds
            exponent = exponent * 10 + s[i++].digitValue();
        }
        if (expDigits == 0)
            return false;
        if (negExp)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    d.point = intDigits + exponent;
    // Values beyond a double's range are not numbers to the runtime either.
    QString plain = d.digits;
    plain.insert(0, QLatin1String("0."));
    const double mantissa = plain.toDouble();
    if (!std::isfinite(mantissa * std::pow(10.0, d.point)))
        return false;
    out = d;
    return true;
}

// The whole and fractional digits rounded half away from zero to `places` decimals. The whole part
// carries no leading zeros (empty when zero).
void roundDecimal(const Decimal& d, int places, QString& whole, QString& fraction, bool& isZero)
{
    QString digits = d.digits;
    int point = d.point;
    if (point < 0) {
        digits.prepend(QString(-point, QLatin1Char('0')));
        point = 0;
    }
    if (digits.size() < point + places)
        digits.append(QString(point + places - digits.size(), QLatin1Char('0')));
    const bool roundUp = digits.size() > point + places && digits[point + places] >= QLatin1Char('5');
    QString kept = digits.left(point + places);
    if (roundUp) {
        qsizetype k = kept.size() - 1;
        for (; k >= 0; --k) {
            if (kept[k] == QLatin1Char('9')) {
                kept[k] = QLatin1Char('0');
            } else {
                kept[k] = QChar(kept[k].unicode() + 1);
                break;
            }
        }
        if (k < 0) {
            kept.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    whole = kept.left(point);
    fraction = kept.mid(point);
    qsizetype lead = 0;
    while (lead < whole.size() && whole[lead] == QLatin1Char('0'))
        ++lead;
    whole = whole.mid(lead);
    isZero = whole.isEmpty() && !fraction.contains(QRegularExpression(QStringLiteral("[1-9]")));
}

QString withThousands(const QString& whole)
{
    QString out;
    const qsizetype n = whole.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += whole[i];
    }
    return out;
}

} // namespace

double Val(const QString& text)
{
    return db::Value::Val(text);
}

bool IsNumeric(const QString& text)
{
    Decimal d;
    return parseDecimal(text, d);
}

QString FormatThousands2(const QString& text)
{
    Decimal d;
    if (!parseDecimal(text, d))
        return text;
    QString whole, fraction;
    bool zero = false;
    roundDecimal(d, 2, whole, fraction, zero);
    const QString body = withThousands(whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') + fraction;
    return (d.negative && !zero ? QStringLiteral("-") : QString()) + body;
}

QString FormatTwoDigits(const QString& text)
{
    Decimal d;
    if (!parseDecimal(text, d))
        return text;
    QString whole, fraction;
    bool zero = false;
    roundDecimal(d, 0, whole, fraction, zero);
    const QString body = whole.size() >= 2 ? whole : QString(2 - whole.size(), QLatin1Char('0')) + whole;
    return (d.negative && !zero ? QStringLiteral("-") : QString()) + body;
}

QString FormatPlain2(const QString& text)
{
    Decimal d;
    if (!parseDecimal(text, d))
        return text;
    QString whole, fraction;
    bool zero = false;
    roundDecimal(d, 2, whole, fraction, zero);
    return (d.negative && !zero ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction;
}

QDate ReadDateMDY(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    const QDate date(m.captured(4).toInt(), m.captured(1).toInt(), m.captured(3).toInt());
    return date.isValid() ? date : QDate();
}

bool IsExactDateMDY(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    return pattern.match(text).hasMatch() && ReadDateMDY(text).isValid();
}

QString FormatDateMDY(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

bool IsBirthDate(const QString& text)
{
    const QDate date = ReadDateMDY(text);
    return date.isValid() && date.year() >= kFirstBirthYear && date.year() <= kLastBirthYear;
}

Line15Amount ReadLine15Amount(const QString& text)
{
    Line15Amount out;
    QString t = text;
    t.remove(QLatin1Char(','));
    // A minus sign is judged first: "-1234" is refused for its sign, not for its length.
    {
        QString read = t.trimmed();
        const qsizetype doubled = read.indexOf(QStringLiteral(".."));
        if (doubled >= 0)
            read.truncate(doubled);
        if (read.startsWith(QLatin1Char('-')) || Val(read) < 0) {
            out.negative = true;
            return out;
        }
    }
    // At most four digits before the point: 9,999.99 is the largest amount line 15 takes. The test
    // reads the text as typed, so that "1234..5" is refused rather than cut to 1234.
    const qsizetype length = t.size();
    const bool pointLate = (length > 5 && t.at(5) == QLatin1Char('.')) || (length > 6 && t.at(6) == QLatin1Char('.'));
    if ((!t.contains(QLatin1Char('.')) && length > 4) || pointLate) {
        out.tooLarge = true;
        return out;
    }
    // A doubled point ends the amount; blanks before it go.
    qsizetype from = 0;
    while (from < t.size() && t.at(from) == QLatin1Char(' '))
        ++from;
    QString cut = t.mid(from);
    const qsizetype doubled = cut.indexOf(QStringLiteral(".."));
    if (doubled >= 0)
        cut.truncate(doubled);
    cut = cut.trimmed();
    if (cut.isEmpty())
        return out;
    out.shown = FormatThousands2(IsNumeric(cut) ? cut : QString::number(Val(cut), 'g', 15));
    out.plain = out.shown;
    out.plain.remove(QLatin1Char(','));
    // Rounded to cents an amount may pass the limit ("9999.995" is 10,000.00).
    QString whole = out.plain.left(out.plain.indexOf(QLatin1Char('.')));
    whole.remove(QLatin1Char('-'));
    if (whole.size() > 4) {
        out = Line15Amount{};
        out.tooLarge = true;
    }
    return out;
}

QString Line15AmountMessage(const Line15Amount& amount)
{
    if (amount.negative)
        return kLine15AmountNegative;
    return amount.tooLarge ? kLine15AmountTooLarge : QString();
}

PlanStartMonth ReadPlanStartMonth(const QString& text)
{
    PlanStartMonth out;
    if (text.isEmpty()) {
        out.valid = true;
        return out;
    }
    // Digits alone: no sign, no thousands separator, no exponent, no decimals but zeros.
    static const QRegularExpression whole(QStringLiteral("^\\s*0*([0-9]{1,2})(\\.0*)?\\s*$"));
    const QRegularExpressionMatch m = whole.match(text);
    if (!m.hasMatch() || m.capturedLength() != text.size())
        return out;
    const int month = m.captured(1).toInt();
    if (month > 12)
        return out;
    out.valid = true;
    out.stored = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
    return out;
}
