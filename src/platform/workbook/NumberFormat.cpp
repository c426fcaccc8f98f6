#include "platform/workbook/NumberFormat.h"
#include <QDate>
#include <QStringList>
#include <algorithm>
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
    enum Kind { Digit, Point, Literal, General } kind;  // General: the number as General shows it
    QChar placeholder;  // '0', '#' or '?'
    QString text;       // a literal's text
};

struct NumberSection {
    std::vector<Token> tokens;
    std::vector<QChar> placeholders;  // the digit placeholders in order: the integer's, then the fraction's
    int intPlaces = 0;
    int fracPlaces = 0;
    bool grouping = false;
    int percent = 0;
    int scale = 0;        // trailing commas: each divides by 1000
    bool supported = true;
};

// The literal text that starts at s[i] in any section: a quoted text, an escaped character, the
// space of a "_x", the nothing of a fill "*x", or the currency symbol of a "[$sym-locale]" (any
// other bracket shows nothing). Hands the text to literal, leaves i on the construct's last
// character and answers true; false, with i unchanged, where no such construct starts.
template <typename Literal>
bool TakeLiteral(const QString& s, int& i, Literal&& literal)
{
    const QChar c = s[i];
    if (c == QLatin1Char('"')) {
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
    } else {
        return false;
    }
    return true;
}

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
            ns.placeholders.push_back(c);
            ++(seenPoint ? ns.fracPlaces : ns.intPlaces);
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
        } else if (TakeLiteral(s, i, literal)) {
        } else if ((c == QLatin1Char('G') || c == QLatin1Char('g')) && s.mid(i, 7).compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
            ns.tokens.push_back({Token::General, QChar(), QString()});
            i += 6;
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

// The integer's text with a comma after each digit that has a multiple of three digits after it.
QString Group(const QString& digits)
{
    int left = int(std::count_if(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }));
    QString out;
    out.reserve(digits.size() + left / 3);
    for (const QChar c : digits) {
        out += c;
        if (c.isDigit() && --left > 0 && left % 3 == 0)
            out += QLatin1Char(',');
    }
    return out;
}

// A number's magnitude through a section's tokens. Each token's text is appended in place, and
// the work stops once the text is past the longest shown.
QString RenderNumber(double magnitude, const NumberSection& ns)
{
    const double v = magnitude == 0 ? 0.0 : magnitude * std::pow(100.0, ns.percent) / std::pow(1000.0, ns.scale);
    if (!std::isfinite(v))
        return FormatGeneral(magnitude);  // percent signs beyond any number's range
    const int intPlaces = ns.intPlaces;
    const Decimal d = Round(ToDecimal(v), ns.fracPlaces);
    const QString& digits = d.integer;

    // The integer placeholders take the digits from the right; the first one takes any surplus.
    const int missing = intPlaces - int(digits.size());
    const auto appendInteger = [&](QString& out, int index, QChar placeholder) {
        if (missing < 0) {
            if (index == 0)
                out += QStringView(digits).left(-missing + 1);
            else
                out += digits[index - missing];
        } else if (index - missing >= 0) {
            out += digits[index - missing];
        } else if (placeholder == QLatin1Char('0')) {
            out += QLatin1Char('0');
        } else if (placeholder == QLatin1Char('?')) {
            out += QLatin1Char(' ');
        }
    };
    // Trailing '#' and '?' of the fraction drop or blank out zeros: the digits from kept on.
    int kept = ns.fracPlaces;
    while (kept > 0 && d.fraction[kept - 1] == QLatin1Char('0') && ns.placeholders[size_t(intPlaces + kept - 1)] != QLatin1Char('0'))
        --kept;
    QString grouped;
    if (ns.grouping) {
        grouped.reserve(std::max<qsizetype>(intPlaces, digits.size()));
        for (int i = 0; i < intPlaces; ++i)
            appendInteger(grouped, i, ns.placeholders[size_t(i)]);
        grouped = Group(grouped);
    }

    QString out;
    out.reserve(std::min<qsizetype>(kMaxShownLength + 1, qsizetype(ns.tokens.size()) + digits.size() + grouped.size()));
    int intIndex = 0;
    int fracIndex = 0;
    bool afterPoint = false;
    for (const Token& t : ns.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Point:
            afterPoint = true;
            out += QLatin1Char('.');
            break;
        case Token::General:
            out += FormatGeneral(v);
            break;
        case Token::Digit:
            if (afterPoint) {
                const int i = fracIndex++;
                if (i < kept)
                    out += d.fraction[i];
                else if (t.placeholder == QLatin1Char('?'))
                    out += QLatin1Char(' ');
            } else {
                if (!ns.grouping)
                    appendInteger(out, intIndex, t.placeholder);
                else if (intIndex == 0)
                    out += grouped;
                ++intIndex;
            }
            break;
        }
        if (out.size() > kMaxShownLength)
            break;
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

namespace {

enum class Op { None, Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

// A piece of a text section: a literal, or the place of the cell's text ('@').
struct TextPiece {
    bool placeholder = false;
    QString literal;
};

struct Condition {
    Op op = Op::None;
    double limit = 0;
    bool Holds(double v) const
    {
        switch (op) {
        case Op::None: return true;
        case Op::Less: return v < limit;
        case Op::LessEqual: return v <= limit;
        case Op::Greater: return v > limit;
        case Op::GreaterEqual: return v >= limit;
        case Op::Equal: return v == limit;
        case Op::NotEqual: return v != limit;
        }
        return true;
    }
};

} // namespace

// A format code read once: the sections for numbers, each with its condition and its kind, and
// the section for text.
//
// Which number section a value takes, as spreadsheets choose it: the first when its condition
// holds, else the second when it has no condition or its condition holds, else the third. A code
// without conditions has them by default: with two sections, ">= 0" then the rest; with three,
// "> 0", "< 0", then zero. A value for which no section is left shows as General.
//
// A section other than the first shows its value without the minus sign (its own literals say
// what it is). The first shows the sign in front of it too, unless its condition itself says the
// value is negative ("[<0]", "[<=0]" beside nothing, zero or the positive numbers in the second)
// or it shows no number at all (literals alone).
struct NumberFormat::Parsed {
    struct Section {
        enum Kind { Empty, General, Number, Date, DateTime, Time } kind = Number;
        NumberSection ns;
    };
    std::vector<Section> sections;  // at most three
    Condition first, second;        // the conditions that choose among them, defaults filled in
    bool firstDropsSign = false;

    // The text section: literal runs and the places of the text.
    std::vector<TextPiece> text;
    bool textAsIs = true;

    int Choose(double v) const
    {
        if (first.Holds(v))
            return 0;
        if (second.Holds(v))
            return 1;
        return 2;
    }
};

namespace {

// The condition of a section ("[<=99999]", "[>100]", "[=1]", "[<>0]"): the first bracket that
// starts with a comparison. Colours, locales and elapsed times are no conditions.
Condition ConditionOf(const QString& section)
{
    Condition c;
    bool quoted = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar ch = section[i];
        if (quoted) {
            quoted = ch != QLatin1Char('"');
            continue;
        }
        if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char('\\') || ch == QLatin1Char('_') || ch == QLatin1Char('*')) {
            ++i;
        } else if (ch == QLatin1Char('[')) {
            const int end = section.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                break;
            const QString inner = section.mid(i + 1, end - i - 1).trimmed();
            static const struct {
                const char* text;
                Op op;
            } ops[] = {{"<=", Op::LessEqual}, {">=", Op::GreaterEqual}, {"<>", Op::NotEqual},
                       {"<", Op::Less},       {">", Op::Greater},       {"=", Op::Equal}};
            for (const auto& o : ops) {
                if (!inner.startsWith(QLatin1String(o.text)))
                    continue;
                bool ok = false;
                const double limit = inner.mid(int(qstrlen(o.text))).trimmed().toDouble(&ok);
                if (ok && std::isfinite(limit)) {
                    c.op = o.op;
                    c.limit = limit;
                    return c;
                }
                break;
            }
            i = end;
        }
    }
    return c;
}

// Whether a section holds the text placeholder '@' outside quotes and escapes.
bool HasTextPlaceholder(const QString& section)
{
    bool quoted = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (quoted)
            quoted = c != QLatin1Char('"');
        else if (c == QLatin1Char('"'))
            quoted = true;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('@'))
            return true;
    }
    return false;
}

// The pieces of a text section.
std::vector<TextPiece> ParseTextSection(const QString& s)
{
    std::vector<TextPiece> out;
    auto literal = [&](const QString& text) {
        if (out.empty() || out.back().placeholder)
            out.push_back({false, QString()});
        out.back().literal += text;
    };
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('@')) {
            out.push_back({true, QString()});
        } else if (TakeLiteral(s, i, literal)) {
        } else {
            literal(QString(c));
        }
    }
    return out;
}

} // namespace

NumberFormat::NumberFormat(const QString& code)
{
    if (code.size() > kMaxCodeLength)
        return;  // beyond any spreadsheet program's codes: General
    // General: no code, "General", or either with colours and locales only.
    const QString bare = Bare(code).trimmed();
    if ((bare.isEmpty() || bare == QLatin1String("general")) && !code.contains(QLatin1Char(';')) && !code.contains(QLatin1Char('"')) &&
        !code.contains(QLatin1Char('\\')) && !code.contains(QLatin1Char('_')))
        return;
    parsed_ = std::make_unique<Parsed>();
    QStringList all = Sections(code);
    if (all.size() > 4)
        all = all.mid(0, 4);
    // The fourth section is for text; so is the last of fewer when it holds '@'.
    QString textSection;
    bool hasText = false;
    if (all.size() == 4 || HasTextPlaceholder(all.last())) {
        textSection = all.takeLast();
        hasText = true;
    }
    Condition conditions[2];
    for (const QString& text : all) {
        Parsed::Section s;
        if (parsed_->sections.size() < 2)
            conditions[parsed_->sections.size()] = ConditionOf(text);
        const QString b = Bare(text).trimmed();
        if (text.isEmpty()) {
            s.kind = Parsed::Section::Empty;
        } else if (b == QLatin1String("@")) {
            s.kind = Parsed::Section::General;  // text's placeholder among the numbers' sections
        } else {
            switch (ClassifyFormat(text)) {
            case FormatKind::Date: s.kind = Parsed::Section::Date; break;
            case FormatKind::DateTime: s.kind = Parsed::Section::DateTime; break;
            case FormatKind::Time: s.kind = Parsed::Section::Time; break;
            default: s.ns = ParseNumberSection(text); break;
            }
        }
        parsed_->sections.push_back(std::move(s));
    }
    auto& p = *parsed_;
    const int n = int(p.sections.size());
    p.first = conditions[0];
    p.second = conditions[1];
    if (n >= 2 && p.first.op == Op::None)
        p.first = {Op::Greater, 0};
    if (n >= 3 && p.second.op == Op::None)
        p.second = {Op::Less, 0};
    if (n < 3 && p.first.op == Op::Greater && p.first.limit == 0 && p.second.op == Op::None)
        p.first.op = Op::GreaterEqual;  // with no section for zero, the first takes it
    const Op o2 = p.second.op;
    p.firstDropsSign = p.first.limit == 0 && p.second.limit == 0 &&
                       ((p.first.op == Op::Less && (o2 == Op::None || o2 == Op::Greater || o2 == Op::GreaterEqual || o2 == Op::Equal)) ||
                        (p.first.op == Op::LessEqual && (o2 == Op::None || o2 == Op::Greater)));
    if (hasText) {
        p.text = ParseTextSection(textSection);
        p.textAsIs = p.text.size() == 1 && p.text[0].placeholder;
    }
}

NumberFormat::~NumberFormat() = default;
NumberFormat::NumberFormat(NumberFormat&&) noexcept = default;
NumberFormat& NumberFormat::operator=(NumberFormat&&) noexcept = default;

QString NumberFormat::Format(double value, bool date1904) const
{
    if (std::isnan(value) || std::isinf(value))
        return QStringLiteral("#NUM!");
    if (!parsed_ || parsed_->sections.empty())
        return FormatGeneral(value);
    const int index = parsed_->Choose(value);
    if (index >= int(parsed_->sections.size()))
        return FormatGeneral(std::fabs(value));  // no section for the value
    const Parsed::Section& section = parsed_->sections[size_t(index)];
    const bool sign = value < 0 && index == 0 && !parsed_->firstDropsSign;
    const QString minus = sign ? QStringLiteral("-") : QString();
    switch (section.kind) {
    case Parsed::Section::Empty:
        return QString();
    case Parsed::Section::General:
        return minus + FormatGeneral(std::fabs(value));
    case Parsed::Section::Date:
        return FormatSerial(sign ? value : std::fabs(value), FormatKind::Date, date1904);
    case Parsed::Section::DateTime:
        return FormatSerial(sign ? value : std::fabs(value), FormatKind::DateTime, date1904);
    case Parsed::Section::Time:
        return FormatSerial(sign ? value : std::fabs(value), FormatKind::Time, date1904);
    case Parsed::Section::Number:
        break;
    }
    if (!section.ns.supported)
        return FormatGeneral(value);
    // A section of literals alone shows no number, and so no sign either.
    const bool showsNumber = std::any_of(section.ns.tokens.begin(), section.ns.tokens.end(),
                                         [](const Token& t) { return t.kind == Token::Digit || t.kind == Token::General; });
    QString out = (showsNumber ? minus : QString()) + RenderNumber(std::fabs(value), section.ns);
    out.truncate(kMaxShownLength);
    return out;
}

bool NumberFormat::ShowsTextAsIs() const { return !parsed_ || parsed_->textAsIs; }

QString NumberFormat::FormatText(const QString& text) const
{
    if (ShowsTextAsIs())
        return text;
    QString out;
    for (const TextPiece& piece : parsed_->text) {
        const QString& add = piece.placeholder ? text : piece.literal;
        if (out.size() + add.size() > kMaxShownLength) {
            out += QStringView(add).left(kMaxShownLength - out.size());
            break;
        }
        out += add;
    }
    return out;
}

} // namespace wb
