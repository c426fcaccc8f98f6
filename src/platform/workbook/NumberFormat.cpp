#include "platform/workbook/NumberFormat.h"
#include <QDate>
#include <QStringList>
#include <cmath>
#include <vector>

namespace wb {

namespace {

// A non-negative number as its 15 significant decimal digits: value = 0.digits x 10^(point).
// Spreadsheets keep 15 digits, so rounding on this text (not on the binary value) gives what they show.
struct Decimal {
    QString integer;   // without leading zeros; empty for 0
    QString fraction;  // every fraction digit of the 15 kept
};

Decimal ToDecimal(double v)
{
    Decimal d;
    if (v == 0)
        return d;
    const QString e = QString::number(v, 'e', 14);  // d.dddddddddddddde+XX
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(ePos);
    digits.remove(QLatin1Char('.'));
    const int exp = e.mid(ePos + 1).toInt();
    if (exp >= 0) {
        if (exp + 1 >= digits.size()) {
            d.integer = digits + QString(exp + 1 - digits.size(), QLatin1Char('0'));
        } else {
            d.integer = digits.left(exp + 1);
            d.fraction = digits.mid(exp + 1);
        }
    } else {
        d.fraction = QString(-exp - 1, QLatin1Char('0')) + digits;
    }
    while (d.integer.startsWith(QLatin1Char('0')))
        d.integer.remove(0, 1);
    return d;
}

// Adds one to the last digit of a digit text; returns true when a carry leaves the text.
bool Increment(QString& digits)
{
    for (int i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == QLatin1Char('9')) {
            digits[i] = QLatin1Char('0');
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
    }
    return true;
}

// Rounds half away from zero to the given number of fraction digits (fraction then has exactly that many).
Decimal Round(Decimal d, int decimals)
{
    if (d.fraction.size() > decimals) {
        const bool up = d.fraction[decimals] >= QLatin1Char('5');
        d.fraction.truncate(decimals);
        if (up && Increment(d.fraction)) {
            if (d.integer.isEmpty())
                d.integer = QStringLiteral("1");
            else if (Increment(d.integer))
                d.integer.prepend(QLatin1Char('1'));
        }
    }
    while (d.fraction.size() < decimals)
        d.fraction.append(QLatin1Char('0'));
    return d;
}

QString Scientific(double value)
{
    QString e = QString::number(std::fabs(value), 'e', 14);
    const int ePos = e.indexOf(QLatin1Char('e'));
    QString mantissa = e.left(ePos);
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    const int exp = e.mid(ePos + 1).toInt();
    QString expText = QString::number(std::abs(exp));
    if (expText.size() < 2)
        expText.prepend(QLatin1Char('0'));
    return (value < 0 ? QStringLiteral("-") : QString()) + mantissa + (exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + expText;
}

// The sections of a format code, split at semicolons outside quotes, escapes and brackets.
QStringList Sections(const QString& code)
{
    QStringList out;
    QString current;
    bool quoted = false;
    bool bracket = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            current += c;
            if (c == QLatin1Char('"'))
                quoted = false;
        } else if (bracket) {
            current += c;
            if (c == QLatin1Char(']'))
                bracket = false;
        } else if (c == QLatin1Char('\\') && i + 1 < code.size()) {
            current += c;
            current += code[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            current += c;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
            current += c;
        } else if (c == QLatin1Char(';')) {
            out << current;
            current.clear();
        } else {
            current += c;
        }
    }
    out << current;
    return out;
}

// A section with its literals, escapes and brackets taken out, in lower case, for judging its kind.
QString Bare(const QString& section)
{
    QString out;
    bool quoted = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (quoted) {
            if (c == QLatin1Char('"'))
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
        } else if ((c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) && i + 1 < section.size()) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = section.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                break;
            const QString inner = section.mid(i + 1, end - i - 1).toLower();
            // Elapsed hours, minutes and seconds are time parts; colours, conditions and locales are not.
            if (!inner.isEmpty() && (inner[0] == QLatin1Char('h') || inner[0] == QLatin1Char('m') || inner[0] == QLatin1Char('s')) &&
                inner.count(inner[0]) == inner.size())
                out += inner;
            i = end;
        } else {
            out += c.toLower();
        }
    }
    return out;
}

// One piece of a numeric section.
struct Token {
    enum Kind { Digit, Point, Literal } kind;
    QChar placeholder;  // '0', '#' or '?'
    QString text;       // a literal's text
};

struct NumberSection {
    std::vector<Token> tokens;
    bool grouping = false;
    int percent = 0;
    int scale = 0;        // trailing commas: each divides by 1000
    bool supported = true;
};

NumberSection ParseNumberSection(const QString& s)
{
    NumberSection ns;
    auto literal = [&](const QString& text) {
        if (!ns.tokens.empty() && ns.tokens.back().kind == Token::Literal)
            ns.tokens.back().text += text;
        else
            ns.tokens.push_back({Token::Literal, QChar(), text});
    };
    bool seenPoint = false;
    bool seenDigit = false;
    int pendingCommas = 0;  // commas after the last digit placeholder of the integer part
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('?')) {
            if (pendingCommas > 0 && !seenPoint)
                ns.grouping = true;
            pendingCommas = 0;
            ns.tokens.push_back({Token::Digit, c, QString()});
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            ns.scale += pendingCommas;
            pendingCommas = 0;
            seenPoint = true;
            ns.tokens.push_back({Token::Point, QChar(), QString()});
        } else if (c == QLatin1Char(',')) {
            if (seenDigit && !seenPoint)
                ++pendingCommas;
            else if (!seenDigit)
                literal(QStringLiteral(","));
        } else if (c == QLatin1Char('%')) {
            ++ns.percent;
            literal(QStringLiteral("%"));
        } else if (c == QLatin1Char('"')) {
            const int end = s.indexOf(QLatin1Char('"'), i + 1);
            literal(s.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            literal(QString(s[++i]));
        } else if (c == QLatin1Char('_') && i + 1 < s.size()) {
            ++i;
            literal(QStringLiteral(" "));
        } else if (c == QLatin1Char('*') && i + 1 < s.size()) {
            ++i;  // fill character: a cell of its own width shows none
        } else if (c == QLatin1Char('[')) {
            const int end = s.indexOf(QLatin1Char(']'), i);
            const QString inner = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
            if (inner.startsWith(QLatin1Char('$'))) {
                const int dash = inner.indexOf(QLatin1Char('-'));
                literal(inner.mid(1, dash < 0 ? -1 : dash - 1));
            }
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('E') || c == QLatin1Char('e') || c == QLatin1Char('/')) {
            ns.supported = false;  // scientific and fraction codes: shown as General
        } else if (c == QLatin1Char('@')) {
        } else {
            literal(QString(c));
        }
    }
    if (!seenPoint)
        ns.scale += pendingCommas;
    return ns;
}

QString Group(const QString& digits)
{
    QString out;
    int n = 0;
    for (int i = digits.size() - 1; i >= 0; --i) {
        const bool digit = digits[i].isDigit();
        if (digit && n > 0 && n % 3 == 0)
            out.prepend(QLatin1Char(','));
        out.prepend(digits[i]);
        if (digit)
            ++n;
    }
    return out;
}

QString RenderNumber(double magnitude, const NumberSection& ns)
{
    double v = magnitude * std::pow(100.0, ns.percent) / std::pow(1000.0, ns.scale);
    int intPlaces = 0;
    int fracPlaces = 0;
    bool afterPoint = false;
    for (const Token& t : ns.tokens) {
        if (t.kind == Token::Point)
            afterPoint = true;
        else if (t.kind == Token::Digit)
            ++(afterPoint ? fracPlaces : intPlaces);
    }
    const Decimal d = Round(ToDecimal(v), fracPlaces);
    const QString digits = d.integer;

    // The integer placeholders take the digits from the right; the first one takes any surplus.
    QString intText;
    std::vector<QString> intOut;
    int index = 0;
    const int missing = intPlaces - int(digits.size());
    for (const Token& t : ns.tokens) {
        if (t.kind != Token::Digit || index >= intPlaces)
            continue;
        QString piece;
        if (missing >= 0) {
            const int pos = index - missing;
            if (pos >= 0)
                piece = digits[pos];
            else
                piece = t.placeholder == QLatin1Char('0') ? QStringLiteral("0") : t.placeholder == QLatin1Char('?') ? QStringLiteral(" ") : QString();
        } else {
            piece = index == 0 ? digits.left(-missing + 1) : QString(digits[index - missing]);
        }
        intOut.push_back(piece);
        ++index;
    }
    // Trailing '#' and '?' of the fraction drop or blank out zeros.
    std::vector<QString> fracOut(static_cast<size_t>(fracPlaces), QString());
    {
        std::vector<QChar> ph;
        for (const Token& t : ns.tokens)
            if (t.kind == Token::Digit)
                ph.push_back(t.placeholder);
        bool trimming = true;
        for (int i = fracPlaces - 1; i >= 0; --i) {
            const QChar p = ph[size_t(intPlaces + i)];
            const QChar digit = d.fraction[i];
            if (trimming && digit == QLatin1Char('0') && p != QLatin1Char('0')) {
                fracOut[size_t(i)] = p == QLatin1Char('?') ? QStringLiteral(" ") : QString();
            } else {
                trimming = false;
                fracOut[size_t(i)] = QString(digit);
            }
        }
    }
    if (ns.grouping) {
        for (const QString& p : intOut)
            intText += p;
        intText = Group(intText);
    }

    QString out;
    int intIndex = 0;
    int fracIndex = 0;
    afterPoint = false;
    for (const Token& t : ns.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            afterPoint = true;
            out += QLatin1Char('.');
            break;
        case Token::Digit:
            if (afterPoint) {
                out += fracOut[size_t(fracIndex++)];
            } else {
                if (ns.grouping) {
                    if (intIndex == 0)
                        out += intText;
                } else {
                    out += intOut[size_t(intIndex)];
                }
                ++intIndex;
            }
            break;
        }
    }
    return out;
}

QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QString BuiltInFormatCode(int id)
{
    switch (id) {
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 5: return QStringLiteral("$#,##0_);($#,##0)");
    case 6: return QStringLiteral("$#,##0_);[Red]($#,##0)");
    case 7: return QStringLiteral("$#,##0.00_);($#,##0.00)");
    case 8: return QStringLiteral("$#,##0.00_);[Red]($#,##0.00)");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 11: return QStringLiteral("0.00E+00");
    case 12: return QStringLiteral("# ?/?");
    case 13: return QStringLiteral("# ?\?/?\?");
    case 14: return QStringLiteral("m/d/yyyy");
    case 15: return QStringLiteral("d-mmm-yy");
    case 16: return QStringLiteral("d-mmm");
    case 17: return QStringLiteral("mmm-yy");
    case 18: return QStringLiteral("h:mm AM/PM");
    case 19: return QStringLiteral("h:mm:ss AM/PM");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yyyy h:mm");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    case 45: return QStringLiteral("mm:ss");
    case 46: return QStringLiteral("[h]:mm:ss");
    case 47: return QStringLiteral("mmss.0");
    case 48: return QStringLiteral("##0.0E+0");
    case 49: return QStringLiteral("@");
    default:
        // The East Asian built-in dates.
        if ((id >= 27 && id <= 36) || (id >= 50 && id <= 58))
            return QStringLiteral("m/d/yyyy");
        return QString();
    }
}

FormatKind ClassifyFormat(const QString& code)
{
    const QString first = Sections(code).value(0);
    const QString bare = Bare(first);
    if (bare.trimmed().isEmpty() || bare.trimmed() == QLatin1String("general"))
        return bare.contains(QLatin1Char('@')) ? FormatKind::Text : FormatKind::General;
    if (bare.trimmed() == QLatin1String("@"))
        return FormatKind::Text;
    const bool date = bare.contains(QLatin1Char('y')) || bare.contains(QLatin1Char('d'));
    const bool time = bare.contains(QLatin1Char('h')) || bare.contains(QLatin1Char('s')) || bare.contains(QLatin1String("am/pm")) ||
                      bare.contains(QLatin1String("a/p"));
    const bool month = bare.contains(QLatin1Char('m'));
    if (date && time)
        return FormatKind::DateTime;
    if (date || (month && !time))
        return FormatKind::Date;
    if (time)
        return FormatKind::Time;
    return FormatKind::Number;
}

QString FormatGeneral(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("#NUM!");
    if (value == 0)
        return QStringLiteral("0");
    const double a = std::fabs(value);
    if (a >= 1e15 || a < 1e-9)
        return Scientific(value);
    Decimal d = ToDecimal(a);
    while (d.fraction.endsWith(QLatin1Char('0')))
        d.fraction.chop(1);
    QString out = d.integer.isEmpty() ? QStringLiteral("0") : d.integer;
    if (!d.fraction.isEmpty())
        out += QLatin1Char('.') + d.fraction;
    return (value < 0 ? QStringLiteral("-") : QString()) + out;
}

QString FormatSerial(double serial, FormatKind kind, bool date1904)
{
    const double maxSerial = date1904 ? 2957003.0 : 2958465.0;  // 12/31/9999
    if (std::isnan(serial) || serial < 0 || serial >= maxSerial + 1)
        return FormatGeneral(serial);
    long long days = static_cast<long long>(std::floor(serial));
    long long seconds = std::llround((serial - double(days)) * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    QString date;
    if (date1904) {
        const QDate d = QDate(1904, 1, 1).addDays(days);
        date = Two(d.month()) + QLatin1Char('/') + Two(d.day()) + QLatin1Char('/') + QString::number(d.year());
    } else if (days == 0) {
        date = QStringLiteral("01/00/1900");  // the day before 1/1/1900, as spreadsheets show serial 0
    } else if (days == 60) {
        date = QStringLiteral("02/29/1900");  // the leap day the 1900 system counts
    } else {
        const QDate d = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);
        date = Two(d.month()) + QLatin1Char('/') + Two(d.day()) + QLatin1Char('/') + QString::number(d.year());
    }
    const QString time = Two(int(seconds / 3600)) + QLatin1Char(':') + Two(int(seconds / 60 % 60)) + QLatin1Char(':') + Two(int(seconds % 60));
    switch (kind) {
    case FormatKind::DateTime:
        return date + QLatin1Char(' ') + time;
    case FormatKind::Time:
        return time;
    default:
        return date;
    }
}

// The sections of a Number code, each read once: the one for positive numbers, then those for
// negative numbers and zero when the code has them.
struct NumberFormat::Parsed {
    struct Section {
        bool general = false;  // a section that says General
        NumberSection ns;
    };
    std::vector<Section> sections;
};

NumberFormat::NumberFormat(const QString& code) : kind_(ClassifyFormat(code))
{
    if (kind_ != FormatKind::Number)
        return;
    parsed_ = std::make_unique<Parsed>();
    const QStringList sections = Sections(code);
    for (int i = 0; i < sections.size() && i < 3; ++i) {
        Parsed::Section s;
        s.general = Bare(sections[i]).trimmed() == QLatin1String("general");
        if (!s.general)
            s.ns = ParseNumberSection(sections[i]);
        parsed_->sections.push_back(std::move(s));
    }
}

NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

QString NumberFormat::Format(double value, bool date1904) const
{
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("#NUM!");
    switch (kind_) {
    case FormatKind::General:
    case FormatKind::Text:
        return FormatGeneral(value);
    case FormatKind::Date:
    case FormatKind::DateTime:
    case FormatKind::Time:
        return FormatSerial(value, kind_, date1904);
    case FormatKind::Number:
        break;
    }
    const auto& sections = parsed_->sections;
    const Parsed::Section* section = &sections[0];
    bool sign = value < 0;
    if (value < 0 && sections.size() >= 2) {
        section = &sections[1];
        sign = false;  // the negative section shows its own sign, if any
    } else if (value == 0 && sections.size() >= 3) {
        section = &sections[2];
    }
    if (section->general)
        return (sign ? QStringLiteral("-") : QString()) + FormatGeneral(std::fabs(value));
    if (!section->ns.supported)
        return FormatGeneral(value);
    const QString shown = RenderNumber(std::fabs(value), section->ns);
    return (sign ? QStringLiteral("-") : QString()) + shown;
}

} // namespace wb
