/*
 * Converts one stored value to text, number, boolean, date or QVariant, and compares two of them.
 * kind_ decides which member holds the content: i_, d_, or s_ for both texts and dates. Dates are
 * kept as ISO text, so every reading of a date other than isoText and comparison parses it again
 * through toDateTime. Numbers in text are read by Val, and whole-number results from doubles,
 * texts and dates share one rounding rule.
 */
#include "Value.h"
#include <cmath>
#include <limits>

namespace db {

// An invalid date sets nothing, so the members keep their defaults.
Value::Value(const QDate& v)
{
    if (v.isValid()) {
        kind_ = Kind::Date;
        s_ = v.toString(QStringLiteral("yyyy-MM-dd"));
    }
}

// The time is always written, midnight included, and milliseconds are dropped. Without an AP
// marker Qt's hh runs from 00 to 23.
Value::Value(const QDateTime& v)
{
    if (v.isValid()) {
        kind_ = Kind::Date;
        s_ = v.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
}

// The runtime printed doubles with up to 15 significant digits and no trailing zeros.
static QString doubleText(double d)
{
    if (std::isnan(d) || std::isinf(d))
        return QString::number(d);
    // Whole numbers go through an integer to get plain digits; the bound keeps the cast in range.
    // 1e15 itself falls through and comes out as 1E+15.
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(static_cast<long long>(d));
    // Fifteen digits hide binary residue: 0.1 + 0.2 prints as 0.3.
    QString s = QString::number(d, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // 1.5e-07 -> 1.5E-07, as the runtime wrote exponents.
        s[e] = QLatin1Char('E');
    }
    return s;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Casting a double outside the range
// of long long is undefined, so magnitudes from 9.2e18 up are pinned to the limits first.
static long long roundToEven(double d)
{
    if (std::isnan(d))
        return 0;
    const double r = std::nearbyint(d);   // the default rounding mode rounds half to even
    if (r >= 9.2e18)
        return std::numeric_limits<long long>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(r);
}

// Days since 30 Dec 1899, the runtime's date serial.
static double dateSerial(const QDateTime& dt)
{
    static const QDate base(1899, 12, 30);
    const double days = static_cast<double>(base.daysTo(dt.date()));
    const double secs = dt.time().msecsSinceStartOfDay() / 1000.0;
    // The fraction is the time of day and grows away from zero on both sides of the base date:
    // noon on 1 Jan 1900 is 2.5, and 6:00 on 29 Dec 1899 is -1.25.
    return days + (days < 0 ? -secs : secs) / 86400.0;
}

QString Value::toString() const
{
    switch (kind_) {
    case Kind::Null: return QString();
    case Kind::Integer: return QString::number(i_);
    case Kind::Double: return doubleText(d_);
    case Kind::Text: return s_;
    case Kind::Date: {
        // Text that does not parse as a date is returned as stored. Midnight counts as no time:
        // 2024-01-05 00:00:00 gives 1/5/2024, while 14:30 on that day adds 2:30:00 PM.
        const QDateTime dt = toDateTime();
        if (!dt.isValid())
            return s_;
        QString out = dt.date().toString(QStringLiteral("M/d/yyyy"));
        if (dt.time() != QTime(0, 0))
            out += QLatin1Char(' ') + dt.time().toString(QStringLiteral("h:mm:ss AP"));
        return out;
    }
    }
    return QString();
}

// Differs from toString for dates only, which keep their stored, sortable form.
QString Value::isoText() const
{
    return kind_ == Kind::Date ? s_ : toString();
}

// Collects the longest numeric start of the text and converts that, so "1 2.5.7" gives 12.5, and
// text without a leading number gives 0.
double Value::Val(const QString& text)
{
    // Blanks, tabs and line feeds are skipped anywhere; the number ends at the first other
    // character that cannot continue it.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s += c;
    // Prefixed numbers are read digit by digit up to the first one outside the base: &H1F gives 1
    // * 16 + 15 = 31, &O17 gives 15, and a bare prefix gives 0.
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) || s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const bool hex = s[1].toUpper() == QLatin1Char('H');
        qsizetype i = 2;
        long long v = 0;
        while (i < s.size()) {
            const int digit = hex ? QString(s[i]).toInt(nullptr, 16) : s[i].digitValue();
            const bool ok = hex ? s[i].isDigit() || (s[i].toUpper() >= QLatin1Char('A') && s[i].toUpper() <= QLatin1Char('F'))
                                : (s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('7'));
            if (!ok)
                break;
            v = v * (hex ? 16 : 8) + digit;
            ++i;
        }
        return static_cast<double>(v);
    }
    QString num;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        num += s[i++];
    bool digits = false, dot = false;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !dot) {
            num += c;
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    // A lone sign or point has no digits and counts as 0.
    if (!digits)
        return 0;
    if (i < s.size() && (s[i].toUpper() == QLatin1Char('E') || s[i].toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            exp += s[j++];
            expDigits = true;
        }
        // An exponent without digits is dropped, so "5E+" still reads as 5.
        if (expDigits)
            num += exp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // A number too large for a double makes the conversion report failure and gives 0.
    return ok ? v : 0;
}

// Dates round as serials, so a time after noon counts towards the next day: 2.75 gives 3.
long long Value::toLongLong() const
{
    switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Integer: return i_;
    case Kind::Double: return roundToEven(d_);
    case Kind::Text: return roundToEven(Val(s_));
    case Kind::Date: return roundToEven(toDouble());
    }
    return 0;
}

double Value::toDouble() const
{
    switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Integer: return static_cast<double>(i_);
    case Kind::Double: return d_;
    case Kind::Text: return Val(s_);
    case Kind::Date: {
        const QDateTime dt = toDateTime();
        return dt.isValid() ? dateSerial(dt) : 0;
    }
    }
    return 0;
}

bool Value::toBool() const
{
    switch (kind_) {
    case Kind::Null: return false;
    case Kind::Integer: return i_ != 0;
    case Kind::Double: return d_ != 0;
    // A date is true whatever its serial, even 30 Dec 1899, whose serial is 0.
    case Kind::Date: return true;
    case Kind::Text: {
        const QString t = s_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0)
            return true;
        // "False", "No" and empty text need no test of their own: Val finds no digits in them and
        // gives 0.
        return Val(t) != 0;
    }
    }
    return false;
}

QDateTime Value::toDateTime() const
{
    // Numbers are read as date serials, whole days plus a fraction of a day: 2.25 is 6:00 on 1 Jan
    // 1900.
    if (kind_ == Kind::Integer || kind_ == Kind::Double) {
        const double serial = toDouble();
        const double days = std::floor(serial);
        const QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
        const int ms = static_cast<int>(std::llround((serial - days) * 86400.0) * 1000);
        return QDateTime(d, QTime(0, 0).addMSecs(ms));
    }
    if (kind_ != Kind::Text && kind_ != Kind::Date)
        return QDateTime();
    const QString t = s_.trimmed();
    // The first format that matches the whole text wins. Slashed dates are read month first, so
    // 3/4/2024 is 4 March.
    static const char* const formats[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd HH:mm:ss.zzz",
        "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy",
    };
    for (const char* f : formats) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
        if (dt.isValid())
            return dt;
    }
    // The date-only ISO form, which the QDate constructor stores, is read here as midnight.
    const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return QDateTime(d, QTime(0, 0));
    return QDateTime();
}

QVariant Value::toVariant() const
{
    switch (kind_) {
    case Kind::Null: return QVariant();
    case Kind::Integer: return QVariant(i_);
    case Kind::Double: return QVariant(d_);
    case Kind::Text: return QVariant(s_);
    case Kind::Date: {
        const QDateTime dt = toDateTime();
        // A date that cannot be parsed still reaches the caller, as its stored text.
        return dt.isValid() ? QVariant(dt) : QVariant(s_);
    }
    }
    return QVariant();
}

bool Value::operator==(const Value& o) const
{
    const bool numA = kind_ == Kind::Integer || kind_ == Kind::Double;
    const bool numB = o.kind_ == Kind::Integer || o.kind_ == Kind::Double;
    if (numA && numB) {
        // Two integers are compared directly because doubles cannot tell neighbouring integers
        // apart beyond 2^53.
        if (kind_ == Kind::Integer && o.kind_ == Kind::Integer)
            return i_ == o.i_;
        return toDouble() == o.toDouble();
    }
    const bool txtA = kind_ == Kind::Text || kind_ == Kind::Date;
    const bool txtB = o.kind_ == Kind::Text || o.kind_ == Kind::Date;
    // The stored texts are compared as they stand, so letter case counts and a date without a time
    // differs from the same day stored with 00:00:00.
    if (txtA && txtB)
        return s_ == o.s_;
    // Null equals Null here, unlike in SQL. A number never equals a text, not even 5 and "5".
    return kind_ == Kind::Null && o.kind_ == Kind::Null;
}

} // namespace db
