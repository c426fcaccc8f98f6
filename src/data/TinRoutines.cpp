#include "data/TinRoutines.h"
#include "data/DBObj.h"
#include "data/TextRoutines.h"
#include "data/ValueRules.h"
#include "platform/ui/Dialogs.h"
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace {

struct Separator {
    int length;
    const char* text;
};

// The one build rule of the formatters: digits are appended one by one; a separator follows as
// soon as the output reaches its length; at the full length the remaining digits are dropped.
QString build(const QString& input, const char* start, std::initializer_list<Separator> seps, int fullLength)
{
    QString digits = DigitsOnly(input);
    QString out = QString::fromLatin1(start);
    while (!digits.isEmpty()) {
        out += TakeLeft(digits, 1);
        for (const Separator& s : seps)
            if (out.size() == s.length)
                out += QString::fromLatin1(s.text);
        if (fullLength > 0 && out.size() == fullLength)
            break;
    }
    return out;
}

} // namespace

QString FormatSsn(const QString& text) { return build(text, "", {{3, "-"}, {6, "-"}}, 11); }
QString FormatEin(const QString& text) { return build(text, "", {{2, "-"}}, 10); }
QString FormatPhone(const QString& text) { return build(text, "(", {{4, ") "}, {9, "-"}}, 14); }
QString FormatZip(const QString& text) { return build(text, "", {{5, "-"}}, 0); }

QString FormatDateText(const QString& text)
{
    // A complete date keeps the text it was built as: a valid month, day and year is already in
    // the form mm/dd/yyyy, and one that is not (13/45/2015) is left for the screen's own check to
    // refuse rather than turned into some other date.
    return build(text, "", {{2, "/"}, {5, "/"}}, 10);
}

TypedText SpliceFormatted(const QString& text, int selStart, int selLength, QChar typed, QString (*format)(const QString&))
{
    const int length = int(text.size());
    const int start = std::clamp(selStart, 0, length);
    const int selected = std::clamp(selLength, 0, length - start);
    const QString rest = text.mid(start + selected);
    TypedText out;
    out.text = format(text.left(start) + typed + rest);
    // Formatting may drop characters of the rest (a lone dash, pasted text): the caret then stops
    // at the start rather than before it.
    out.caret = std::clamp(int(out.text.size()) - int(rest.size()), 0, int(out.text.size()));
    return out;
}

TypedText TypeIntoEin(const QString& text, int selStart, int selLength, QChar typed)
{
    return SpliceFormatted(text, selStart, selLength, typed, &FormatEin);
}

TypedText TypeIntoSsn(const QString& text, int selStart, int selLength, QChar typed)
{
    return SpliceFormatted(text, selStart, selLength, typed, &FormatSsn);
}

TypedText TypeIntoDate(const QString& text, int selStart, int selLength, QChar typed)
{
    // A slash typed after a month or a day of one digit ends it: "1/2/1980" is January 2, laid
    // out 01/02/1980 as every route reads it, never the digits 121980 run together.
    const int length = int(text.size());
    const int start = std::clamp(selStart, 0, length);
    const int selected = std::clamp(selLength, 0, length - start);
    if (typed == QLatin1Char('/') && start + selected == length) {
        QStringList parts = text.left(start).split(QLatin1Char('/'));
        if (parts.size() <= 2 && parts.last().size() == 1 && parts.last().at(0).isDigit()) {
            parts.last().prepend(QLatin1Char('0'));
            TypedText out;
            out.text = FormatDateText(parts.join(QLatin1Char('/')));
            out.caret = int(out.text.size());
            return out;
        }
    }
    return SpliceFormatted(text, selStart, selLength, typed, &FormatDateText);
}

bool IsFormattedBoxKey(QChar typed, QChar separator)
{
    return (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) || typed == separator;
}

TypedText TypeIntoPhone(const QString& text, int selStart, int selLength, QChar typed)
{
    // Laid out as typed while the text is a telephone number in the making: ten digits at most,
    // with the signs of the layout. An eleventh digit, a "+" or a word goes in as typed, so that
    // the value table reads the whole text when the box is left ("16145550100" as (614) 555-0100)
    // or refuses it ("614-555-0100 x123"), instead of the first ten digits being kept.
    static const QRegularExpression layoutSigns(QStringLiteral("^[0-9() -]*$"));
    const int length = int(text.size());
    const int start = std::clamp(selStart, 0, length);
    const int selected = std::clamp(selLength, 0, length - start);
    const QString joined = text.left(start) + typed + text.mid(start + selected);
    if (layoutSigns.match(joined).hasMatch() && DigitsOnly(joined).size() <= 10)
        return SpliceFormatted(text, selStart, selLength, typed, &FormatPhone);
    TypedText out;
    out.text = joined;
    out.caret = start + 1;
    return out;
}

bool IsPhoneBoxKey(QChar typed)
{
    return (typed >= QLatin1Char('0') && typed <= QLatin1Char('9')) || QStringLiteral("() -").contains(typed);
}

bool IsValidSsn(const QString& ssn)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?!219-09-9999|078-05-1120|123-45-6789|111-11-1111")
        + QStringLiteral("|222-22-2222|333-33-3333|444-44-4444|555-55-5555|666-66-6666")
        + QStringLiteral("|777-77-7777|888-88-8888|999-99-9999)")
        + QStringLiteral("(?!666|000)\\d{3}-(?!00)\\d{2}-(?!0{4})\\d{4}$"));
    if (!pattern.isValid())
        return true;
    const QRegularExpressionMatch m = pattern.match(ssn);
    // '$' would also match before a final line feed; the whole input has to be the SSN.
    return m.hasMatch() && m.capturedLength() == ssn.size();
}

bool IsValidEinPrefix(const QString& ein)
{
    const QString prefix = ein.left(2).trimmed();
    RecordsetPtr snap;
    bool result = false;
    try {
        if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT * FROM EIN_Validation WHERE Prefixes = ?;"),
                                 {db::Value(prefix)})) {
            result = !snap->Eof();
            gDatabase().CloseSnap(snap);
        }
    } catch (const std::exception&) {
    }
    return result;
}

bool IsValidEin(const QString& ein)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{2}-\\d{7}$"));
    const bool formed = ein.size() == 10 && pattern.match(ein).hasMatch();
    // The prefix is looked up even for a malformed EIN, as the boxes' own checks do.
    const bool listed = IsValidEinPrefix(ein);
    return formed && listed;
}

void ShowInvalidSsnMessage()
{
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("Please enter a valid SSN.") + crlf + crlf
        + QStringLiteral("- SSN could not be: ") + crlf
        + QStringLiteral("  * First 3-digit: 666.") + crlf
        + QStringLiteral("  * 000-XX-XXXX,  XXX-00-XXXX,  XXX-XX-0000.") + crlf
        + QStringLiteral("  * 123-45-6789,  219-09-9999,  078-05-1120.") + crlf
        + QStringLiteral("  * 111-11-1111,  222-22-2222,  333-33-3333, etc.") + crlf;
    ui::MsgBox(text, ui::vbCritical + ui::vbOKOnly, QStringLiteral("Invalid SSN"));
}

void ShowInvalidEinMessage()
{
    ui::MsgBox(QStringLiteral("Please enter a valid EIN."), ui::vbCritical + ui::vbOKOnly, QStringLiteral("Invalid EIN"));
}

namespace {

// Whether nine ASCII digits are a number the SSN rule of the value table takes as issued (IsValidSsn
// of its display form): not area 000 or 666, group 00 or serial 0000, nor one of the numbers that
// were never anyone's (123-45-6789, 078-05-1120, 219-09-9999, one digit nine times).
template <class Char>
bool IssuedSsnDigits(const Char* d)
{
    const auto is = [d](const char* number) {
        for (int i = 0; i < 9; ++i)
            if (d[i] != Char(number[i]))
                return false;
        return true;
    };
    if ((d[0] == Char('0') && d[1] == Char('0') && d[2] == Char('0')) || (d[0] == Char('6') && d[1] == Char('6') && d[2] == Char('6')))
        return false;
    if (d[3] == Char('0') && d[4] == Char('0'))
        return false;
    if (d[5] == Char('0') && d[6] == Char('0') && d[7] == Char('0') && d[8] == Char('0'))
        return false;
    if (is("219099999") || is("078051120") || is("123456789"))
        return false;
    for (int i = 1; i < 9; ++i)
        if (d[i] != d[0])
            return true;
    return false;   // 111-11-1111 ... 999-99-9999
}

// The nine digits of a text laid out plainly: ddd-dd-dddd or ddddddddd in ASCII, nothing around.
template <class Char>
bool PlainSsnDigits(const Char* text, qsizetype size, Char* digits)
{
    const auto digit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    if (size == 9) {
        for (int i = 0; i < 9; ++i) {
            if (!digit(text[i]))
                return false;
            digits[i] = text[i];
        }
        return true;
    }
    if (size != 11 || text[3] != Char('-') || text[6] != Char('-'))
        return false;
    for (int i = 0, o = 0; i < 11; ++i) {
        if (i == 3 || i == 6)
            continue;
        if (!digit(text[i]))
            return false;
        digits[o++] = text[i];
    }
    return true;
}

// The nine digits of an SSN written in one of the layouts stored SSNs come in: ddd-dd-dddd,
// ddddddddd, ddd.dd.dddd, or with blanks between the groups (one separator of any of these at
// each place, blanks around it too); empty for any other text.
QString NineSsnDigits(const QString& text)
{
    QString digits;
    digits.reserve(9);
    qsizetype i = 0;
    const qsizetype n = text.size();
    const int groups[] = {3, 2, 4};
    for (int g = 0; g < 3; ++g) {
        if (g > 0) {
            int marks = 0;
            while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('.'))) {
                if (text.at(i) != QLatin1Char(' ') && ++marks > 1)
                    return QString();
                ++i;
            }
        }
        for (int d = 0; d < groups[g]; ++d, ++i) {
            if (i >= n || text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
                return QString();
            digits += text.at(i);
        }
    }
    return i == n ? digits : QString();
}

// A stretch of texts in the order of the column's index: from lo (included, or beyond it where
// lo is the empty text) up to hi (excluded; none where hi is Null).
struct Stretch {
    QString lo, hi;
};

// The text just beyond every text that begins with prefix: its last character one higher.
QString Beyond(QString prefix)
{
    prefix.back() = QChar(char16_t(prefix.back().unicode() + 1));
    return prefix;
}

// The stretches of the index that hold every text whose SsnKey is the nine digits d (and few
// others). Such a text, read from its start, follows one of the plain layouts (ddd-dd-dddd,
// ddddddddd, ddd-dddddd, ddddd-dddd) as far as it goes; where it leaves them, the character that
// does so is one the entry step or the SSN layouts read (a blank, a dot, a control character: all
// below "0"; or a character beyond ASCII: from U+007F on), never another digit, letter or sign of
// ASCII, which would make it another key. So for every beginning of the layouts, the texts that
// continue it with a character below "0" other than the layouts' own dash, and those that continue
// it beyond ASCII. From the fifth digit on the few texts that begin alike (the same area and group)
// are taken whole: SsnKey reads them, at less than the stretches further down would cost.
void SsnStretches(const QString& prefix, int digitsIn, const QString& d, std::vector<Stretch>& out)
{
    if (digitsIn >= 5) {
        out.push_back({prefix, Beyond(prefix)});
        return;
    }
    // What the layouts go on with: the next digit, and after the third and fifth digit a dash.
    const QChar next = d.at(digitsIn);
    const bool dash = (digitsIn == 3 || digitsIn == 5) && !prefix.endsWith(QLatin1Char('-'));
    if (dash) {
        out.push_back({prefix, prefix + QLatin1Char('-')});
        out.push_back({prefix + QLatin1Char('.'), prefix + QLatin1Char('0')});
        SsnStretches(prefix + QLatin1Char('-'), digitsIn, d, out);
    } else {
        out.push_back({prefix, prefix + QLatin1Char('0')});
    }
    SsnStretches(prefix + next, digitsIn + 1, d, out);
    out.push_back({prefix + QChar(char16_t(0x7F)), prefix.isEmpty() ? QString() : Beyond(prefix)});
}

} // namespace

QString SsnKey(const QString& ssn)
{
    ushort plain[9];
    if (PlainSsnDigits(ssn.utf16(), ssn.size(), plain))
        return IssuedSsnDigits(plain) ? QString(reinterpret_cast<const QChar*>(plain), 9) : QString();
    const QString entered = EnteredText(ssn, ValueKind::Ssn).trimmed();
    if (entered.isEmpty())
        return QString();
    if (const QString digits = NineSsnDigits(entered); !digits.isEmpty()) {
        // A number the SSN rule refuses as never issued (000-00-0000, 666-..., 123-45-6789) names
        // no one: the program never takes it at entry, so two of them are two unknown people.
        return IssuedSsnDigits(digits.utf16()) ? digits : QString();
    }
    if (IsAppliedFor(entered))
        return QString();
    return entered.toUpper();
}

int PlainSsnKey(const char* utf8, qsizetype size, char* digits)
{
    if (!PlainSsnDigits(utf8, size, digits))
        return -1;
    return IssuedSsnDigits(digits) ? 9 : 0;
}

BoundSql SameSsn(const QString& column, const QString& ssn)
{
    const QString key = SsnKey(ssn);
    if (key.isEmpty())
        return {QStringLiteral("0"), {}};
    if (key.size() != 9 || !std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return {QStringLiteral("SsnKey(%1) = ?").arg(column), {db::Value(key)}};
    std::vector<Stretch> stretches;
    SsnStretches(QString(), 0, key, stretches);
    QStringList any;
    BoundSql out;
    for (const Stretch& s : stretches) {
        const QString from = s.lo.isEmpty() ? QStringLiteral("%1 > ?") : QStringLiteral("%1 >= ?");
        out.params.emplace_back(s.lo);
        if (s.hi.isNull()) {
            any << from.arg(column);
        } else {
            any << QStringLiteral("(%1 AND %2 < ?)").arg(from.arg(column), column);
            out.params.emplace_back(s.hi);
        }
    }
    out.sql = QStringLiteral("((%1) AND SsnKey(%2) = ?)").arg(any.join(QStringLiteral(" OR ")), column);
    out.params.emplace_back(key);
    return out;
}

BoundSql SsnOrText(const QString& column, const QString& ssn)
{
    if (SsnKey(ssn).isEmpty())
        return {QStringLiteral("%1 = ?").arg(column), {db::Value(ssn)}};
    return SameSsn(column, ssn);
}

QString SsnOrTextSql(const QString& column, const QString& ssn)
{
    // Where the TIN names somebody, a row's key equal to his names him too.
    return SsnKey(ssn).isEmpty() ? QStringLiteral("%1 = ?").arg(column) : QStringLiteral("SsnKey(%1) = SsnKey(?)").arg(column);
}

BoundSql DeletePayeeOfSsn(const QString& ssn)
{
    BoundSql same = SameSsn(QStringLiteral("SSN"), ssn);
    same.sql = QStringLiteral("DELETE FROM RECIPIENT WHERE ") + same.sql;
    return same;
}
