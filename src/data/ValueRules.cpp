#include "data/ValueRules.h"
#include "data/AddressRoutines.h"
#include "data/Conversions.h"
#include "data/CountryList.h"
#include "data/FormCodes.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

bool WholeMatch(const QRegularExpression& pattern, const QString& text)
{
    const QRegularExpressionMatch m = pattern.match(text);
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == text.size();
}

bool AsciiDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

bool HasControl(const QString& text)
{
    for (const QChar c : text) {
        const auto cat = c.category();
        if (cat == QChar::Other_Control || cat == QChar::Other_Format)
            return true;
    }
    return false;
}

ValueReading Taken(const QString& stored, const QString& shown = QString())
{
    ValueReading r;
    r.taken = true;
    r.stored = stored;
    r.shown = shown.isNull() ? stored : shown;
    return r;
}

ValueReading Refused(const QString& reason, ValueRefusal refusal = ValueRefusal::NotOfKind)
{
    ValueReading r;
    r.reason = reason;
    r.refusal = refusal;
    return r;
}

// Letters of the Latin alphabet without accents. A code compared without regard to case would
// also match look-alikes outside it (the Kelvin sign K, U+212A, lower-cases to "k").
bool AsciiLetters(const QString& text)
{
    for (const QChar c : text)
        if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    return !text.isEmpty();
}

ValueReading ReadState(const QString& t)
{
    if (AsciiLetters(t) && IsStateCode(t))
        return Taken(t.toUpper());
    return Refused(QStringLiteral("\"%1\" is not a state code of the program's list (two letters such as OH)").arg(t));
}

ValueReading ReadZip(const QString& t)
{
    // The four digits after the five may follow a dash, a blank or nothing ("02134 1234" is
    // written so on many envelopes).
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{5})(?:[- ]?([0-9]{4}))?$"));
    // A ZIP code that lost its leading zero in a number cell, or was typed without it.
    if (t.size() == 4 && AsciiDigits(t))
        return Taken(QLatin1Char('0') + t);
    const QRegularExpressionMatch m = pattern.match(t);
    if (WholeMatch(pattern, t)) {
        const QString plus4 = m.captured(2);
        return Taken(plus4.isEmpty() ? m.captured(1) : m.captured(1) + QLatin1Char('-') + plus4);
    }
    return Refused(QStringLiteral("\"%1\" is not a ZIP code of 5 or 9 digits").arg(t));
}

ValueReading ReadAddressLine(const QString& t, const QString& what, int most)
{
    if (HasControl(t))
        return Refused(QStringLiteral("The %1 holds a character that is not printed").arg(what));
    if (most > 0 && t.size() > most)
        // The text itself is left out: the box shows it, and an import's error list keeps a short note.
        return Refused(QStringLiteral("The %1 is %2 characters long; the e-file takes at most %3")
                           .arg(what)
                           .arg(t.size())
                           .arg(most),
                       ValueRefusal::AboveRange);
    return Taken(t);
}

ValueReading ReadPhone(const QString& t)
{
    static const QRegularExpression marks(QStringLiteral("^\\+?[0-9 ().-]*$"));
    QString digits = DigitsOnly(t);
    if (!WholeMatch(marks, t)) {
        // An extension after the number is named whole ("x123", "ext. 45").
        static const QRegularExpression extension(QStringLiteral("^(.*[0-9)])\\s*((?:x|ext\\.?|extension|#)\\s*[0-9]+)$"),
                                                  QRegularExpression::CaseInsensitiveOption);
        if (const QRegularExpressionMatch m = extension.match(t); m.hasMatch() && WholeMatch(marks, m.captured(1)))
            return Refused(QStringLiteral("\"%1\" holds the extension \"%2\": ten digits alone are stored, an "
                                          "extension is not kept")
                               .arg(t, m.captured(2)));
        // Name what does not belong: a word, a sign.
        QString other;
        for (qsizetype i = 0; i < t.size(); ++i) {
            const QChar c = t.at(i);
            const bool leadingPlus = i == 0 && c == QLatin1Char('+');
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !QStringLiteral(" ().-").contains(c) && !leadingPlus)
                other += c;
        }
        return Refused(QStringLiteral("\"%1\" holds \"%2\" beside the number: a telephone number is written with "
                                      "its ten digits and ( ) - . or blanks alone")
                           .arg(t, other.trimmed()));
    }
    if (t.contains(QLatin1Char('+')) && !t.startsWith(QLatin1String("+1")))
        return Refused(QStringLiteral("\"%1\" is not a United States telephone number of ten digits (only the country "
                                      "code +1 is taken)")
                           .arg(t));
    // North American area codes never begin with 1, so eleven digits that begin with 1 are the
    // country code before the ten.
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('1')))
        digits = digits.mid(1);
    else if (t.startsWith(QLatin1Char('+')))
        return Refused(QStringLiteral("\"%1\" is not a United States telephone number of ten digits (only the country "
                                      "code +1 is taken)")
                           .arg(t));
    if (digits.size() != 10)
        return Refused(QStringLiteral("\"%1\" has %2 digits: a telephone number has ten digits, the area code first")
                           .arg(t, QString::number(digits.size())));
    return Taken(FormatPhone(digits));
}

ValueReading ReadEin(const QString& t)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{2}-?[0-9]{7}$"));
    if (!WholeMatch(pattern, t))
        return Refused(QStringLiteral("\"%1\" is not an EIN of nine digits").arg(t));
    const QString ein = FormatEin(DigitsOnly(t));
    if (!IsValidEinPrefix(ein))
        return Refused(QStringLiteral("\"%1\" begins with a prefix the IRS does not give").arg(t), ValueRefusal::NotIssued);
    return Taken(ein);
}

ValueReading ReadSsn(const QString& t)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{3}-?[0-9]{2}-?[0-9]{4}$"));
    if (!WholeMatch(pattern, t) || (t.count(QLatin1Char('-')) != 0 && t.count(QLatin1Char('-')) != 2))
        return Refused(QStringLiteral("\"%1\" is not an SSN of nine digits").arg(t));
    const QString ssn = FormatSsn(DigitsOnly(t));
    if (!IsValidSsn(ssn))
        return Refused(QStringLiteral("\"%1\" is not an SSN the IRS issues").arg(t), ValueRefusal::NotIssued);
    return Taken(ssn);
}

ValueReading ReadBirthDate(const QString& t)
{
    static const QRegularExpression withTime(QStringLiteral("^(\\S+)\\s+([0-9]{1,2}:[0-9]{2}.*)$"));
    if (const QRegularExpressionMatch m = withTime.match(t); m.hasMatch() && ReadDateMDY(m.captured(1)).isValid())
        return Refused(QStringLiteral("\"%1\" holds a time of day (%2) after its date").arg(t, m.captured(2)));
    const QDate date = ReadDateMDY(t);
    if (!date.isValid()) {
        // Written month first but no day of the calendar ("02/29/1981", "13/01/1980").
        static const QRegularExpression shape(QStringLiteral("^[0-9]{1,2}([/-])[0-9]{1,2}\\1[0-9]{4}$"));
        if (WholeMatch(shape, t))
            return Refused(QStringLiteral("\"%1\" is not a real date (mm/dd/yyyy)").arg(t));
        return Refused(QStringLiteral("\"%1\" is not a date written month first (mm/dd/yyyy)").arg(t));
    }
    if (date.year() < kFirstBirthYear || date.year() > kLastBirthYear)
        return Refused(QStringLiteral("\"%1\" is not a date of birth from %2 to %3").arg(t, QString::number(kFirstBirthYear), QString::number(kLastBirthYear)),
                       date.year() < kFirstBirthYear ? ValueRefusal::BelowRange : ValueRefusal::AboveRange);
    return Taken(FormatDateMDY(date));
}

ValueReading ReadMonth(const QString& t)
{
    const PlanStartMonth m = ReadPlanStartMonth(t);
    if (!m.valid)
        return Refused(QStringLiteral("\"%1\" is not a plan start month from 00 to 12").arg(t));
    return Taken(m.stored);
}

ValueReading ReadCode(const QString& t, bool line14)
{
    const QString code = t.toUpper();
    if (line14 ? IsOfferOfCoverageCode(code) : IsSafeHarborCode(code))
        return Taken(code);
    return Refused(QStringLiteral("\"%1\" is not a code of line %2 (%3)")
                       .arg(t, line14 ? QStringLiteral("14") : QStringLiteral("16"),
                            line14 ? QStringLiteral("1A to 1I") : QStringLiteral("2A to 2I")));
}

ValueReading ReadAmount(const QString& t)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(-)?\\s*\\$?\\s*(-)?([0-9]{1,3}(,[0-9]{3})+|[0-9]*)(\\.[0-9]*)?$"));
    const QRegularExpressionMatch m = pattern.match(t);
    const QString whole = m.captured(3);
    const QString fraction = m.captured(5);
    if (!WholeMatch(pattern, t) || (whole.isEmpty() && fraction.size() < 2))
        return Refused(QStringLiteral("\"%1\" is not an amount").arg(t));
    if (!m.captured(1).isEmpty() || !m.captured(2).isEmpty())
        return Refused(QStringLiteral("\"%1\" is less than zero").arg(t), ValueRefusal::BelowRange);
    // Leading zeros add nothing to an amount ("00150.00" is 150.00): they are not counted
    // against the four digits the box takes.
    QString digits = StripCommas(whole);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    const Line15Amount read = ReadLine15Amount(digits + fraction);
    if (read.tooLarge)
        return Refused(QStringLiteral("\"%1\" is more than 9,999.99").arg(t), ValueRefusal::AboveRange);
    return Taken(read.plain, read.shown);
}

// The one rule of a name on every route (typed and left, imported, copied from the employee
// record, rolled over): the symbols no name holds ($ # @ ! ( ) ...) are dropped, hyphens, periods,
// commas and apostrophes (stored as double quotes) stay as written; "&", "/" and "\\" are refused,
// for they join two names into one.
ValueReading ReadName(const QString& text)
{
    // The entry step runs again once the symbols are out: what they stood between may now read
    // differently ("0–12(]35" is the number "0–1235", whose dash is a dash), so that the name
    // stored, entered again, is the same name.
    const QString t = EnteredText(StripSymbols(text));
    if (HasControl(t))
        return Refused(QStringLiteral("\"%1\" holds a character that is not printed (a tab, a line break or another "
                                      "control character)")
                           .arg(t));
    if (t.contains(QLatin1Char('&')) || t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('\\')))
        return Refused(QStringLiteral("\"%1\" is not a name as the program stores it: a name takes letters (accented "
                                      "ones too), digits, blanks, hyphens, periods and apostrophes, but no \"&\", \"/\" or \"\\\"")
                           .arg(t));
    return Taken(t);
}

ValueReading ReadSuffix(const QString& t)
{
    QString suffix = t;
    suffix.remove(QLatin1Char('.'));
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{1,3}$"));
    if (!WholeMatch(pattern, suffix))
        return Refused(QStringLiteral("\"%1\" is not a suffix of up to 3 letters or digits (Jr, Sr, III)").arg(t));
    return Taken(suffix);
}

ValueReading ReadCountryCode(const QString& t)
{
    // The one alias read without doubt: the United Kingdom's everyday code for its list code GB.
    const QString code = t.compare(QLatin1String("UK"), Qt::CaseInsensitive) == 0 ? QStringLiteral("GB") : t;
    if (const CountryRow* row = FindCountryByCode(code))
        return Taken(QString::fromLatin1(row->code), CountryListName(*row));
    return Refused(QStringLiteral("\"%1\" is not a country code of the program's list").arg(t));
}

ValueReading ReadProvince(const QString& t)
{
    if (HasControl(t))
        return Refused(QStringLiteral("The province holds a character that is not printed"));
    // The e-file's column of the state or province holds two characters.
    if (t.size() > 2)
        return Refused(QStringLiteral("\"%1\" is %2 characters long, and the e-file takes at most 2")
                           .arg(t, QString::number(t.size())));
    return Taken(t);
}

// A dash of a word processor: the hyphen and non-breaking hyphen, the figure, en and em dashes,
// the horizontal bar, the minus sign and the small hyphen-minus.
bool IsLookAlikeDash(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x2010 && u <= 0x2015) || u == 0x2212 || u == 0xFE58 || u == 0xFE63;
}

bool IsLookAlikeApostrophe(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x2018 || u == 0x2019 || u == 0x201B || u == 0x02BC || u == 0x2032;
}

// The full-width forms U+FF01 to U+FF5E stand for the ASCII characters "!" to "~".
QChar FromFullWidth(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0xFF01 && u <= 0xFF5E)
        return QChar(char16_t(u - 0xFF01 + 0x21));
    return c;
}

bool HasLayout(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Zip:
    case ValueKind::Phone:
    case ValueKind::Ein:
    case ValueKind::Ssn:
    case ValueKind::BirthDate:
    case ValueKind::Line15Amount:
        return true;
    default:
        return false;
    }
}

// Digits and the signs of the layouts of numbers alone (an SSN, a ZIP code, a telephone, a date),
// a word processor's dashes included.
bool IsNumberWithLayout(const QString& text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (!IsLookAlikeDash(c) && !QStringLiteral(" -/().+").contains(c))
            return false;
    }
    return digit;
}

// The line and paragraph separators (U+2028, U+2029): a line break of a word processor.
bool IsLineSeparator(QChar c)
{
    const auto cat = c.category();
    return cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

// What goes from the ends of a text: white space of every kind, the characters that take no room
// and the direction marks, as TrimWhiteSpace trims them.
bool TrimmedAtEnds(QChar c) { return c.isSpace() || IsZeroWidth(c) || IsDirectionMark(c); }

// Whether the entry step changes a character of the text, where it stands inside. Of the ASCII
// range it changes none (blanks and line ends at the ends aside): the fast path.
bool EntryChanges(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return false;
    if (u < 0x100)
        return u == 0x00A0 || u == 0x00AD;
    return IsZeroWidth(c) || (u >= 0xFF01 && u <= 0xFF5E) || IsLookAlikeApostrophe(c) || IsLookAlikeDash(c)
        || c.category() == QChar::Separator_Space || IsLineSeparator(c);
}

// A text the entry step leaves as it is: nothing to trim at its ends, nothing to read inside.
bool NothingToEnter(const QString& text)
{
    if (text.isEmpty())
        return true;
    if (TrimmedAtEnds(text.front()) || TrimmedAtEnds(text.back()))
        return false;
    for (const QChar c : text)
        if (EntryChanges(c))
            return false;
    return true;
}

QString Entered(const QString& text, bool layout)
{
    if (NothingToEnter(text))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (IsZeroWidth(c))
            continue;
        QChar read = FromFullWidth(c);
        if (IsLookAlikeApostrophe(read))
            read = QLatin1Char('\'');
        else if (layout && IsLookAlikeDash(read))
            read = QLatin1Char('-');
        else if (read.category() == QChar::Separator_Space || IsLineSeparator(read))
            read = QLatin1Char(' ');
        out += read;
    }
    qsizetype b = 0, e = out.size();
    while (b < e && TrimmedAtEnds(out[b]))
        ++b;
    while (e > b && TrimmedAtEnds(out[e - 1]))
        --e;
    out = out.mid(b, e - b);
    if (!layout && IsNumberWithLayout(out))
        for (QChar& c : out)
            if (IsLookAlikeDash(c))
                c = QLatin1Char('-');
    return out;
}

// Why a text holding a direction mark is refused: the text as it reads without the marks, and
// where the first one stands (after the characters before it), for the user to find an invisible
// character. Empty for a text without one. The mark is shown nowhere: quoted, it would turn the
// message's own words around.
QString DirectionMarkReason(const QString& t)
{
    const auto at = std::find_if(t.cbegin(), t.cend(), IsDirectionMark);
    if (at == t.cend())
        return QString();
    QString visible = t;
    visible.removeIf(IsDirectionMark);
    QString before = t.left(at - t.cbegin());
    before.removeIf(IsDirectionMark);
    // The mark and where it stands come first: an import's error list keeps the first words alone.
    return QStringLiteral("\"%1\" holds a writing-direction mark (after \"%2\"), a character that cannot be printed "
                          "or e-filed")
        .arg(visible, before);
}

} // namespace

QString EnteredText(const QString& text) { return Entered(text, false); }

bool EntersAsItIs(const char* utf8, qsizetype size)
{
    // The UTF-8 bytes of ASCII are its characters, judged as NothingToEnter judges them.
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(utf8[i]) >= 0x80 || EntryChanges(QLatin1Char(utf8[i])))
            return false;
    return size == 0 || (!TrimmedAtEnds(QLatin1Char(utf8[0])) && !TrimmedAtEnds(QLatin1Char(utf8[size - 1])));
}

QString EnteredText(const QString& text, ValueKind kind) { return Entered(text, HasLayout(kind)); }

bool HoldsUnprintedCharacter(const QString& text)
{
    const QString t = EnteredText(text);
    return HasControl(t) || std::any_of(t.cbegin(), t.cend(), IsDirectionMark);
}

QChar EnteredKey(QChar key)
{
    const QChar read = FromFullWidth(key);
    return IsLookAlikeDash(read) ? QLatin1Char('-') : read;
}

ValueReading ReadValue(ValueKind kind, const QString& text)
{
    const QString t = EnteredText(text, kind);
    if (t.isEmpty()) {
        ValueReading none = Taken(QString(), QString());
        none.none = true;
        return none;
    }
    // A direction mark the entry step left (one inside the text) is named for what it is, in a
    // value of any kind: the text around it may be shown turned round, and no print or e-file
    // carries it.
    if (const QString why = DirectionMarkReason(t); !why.isEmpty())
        return Refused(why);
    switch (kind) {
    case ValueKind::State: return ReadState(t);
    case ValueKind::Zip: return ReadZip(t);
    case ValueKind::Street: return ReadAddressLine(t, QStringLiteral("street"), 0);
    case ValueKind::City: return ReadAddressLine(t, QStringLiteral("city"), 0);
    case ValueKind::StreetLine: return ReadAddressLine(t, QStringLiteral("street line"), kStreetLineMost);
    case ValueKind::Phone: return ReadPhone(t);
    case ValueKind::Ein: return ReadEin(t);
    case ValueKind::Ssn: return ReadSsn(t);
    case ValueKind::BirthDate: return ReadBirthDate(t);
    case ValueKind::PlanStartMonth: return ReadMonth(t);
    case ValueKind::Line14Code: return ReadCode(t, true);
    case ValueKind::Line16Code: return ReadCode(t, false);
    case ValueKind::Line15Amount: return ReadAmount(t);
    case ValueKind::Name: return ReadName(t);
    case ValueKind::Suffix: return ReadSuffix(t);
    case ValueKind::Country: return ReadCountryCode(t);
    case ValueKind::Province: return ReadProvince(t);
    }
    return Refused(QStringLiteral("Unknown kind of value"));
}

bool IsNameKey(int keyAscii)
{
    if (keyAscii < 33 || keyAscii > 126)
        return true;
    const QChar c{char16_t(keyAscii)};
    return c.isLetterOrNumber() || c == QLatin1Char('\'') || c == QLatin1Char('-') || c == QLatin1Char('.')
        || c == QLatin1Char(',');
}

QString ValueKindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::State: return QStringLiteral("state");
    case ValueKind::Zip: return QStringLiteral("ZIP code");
    case ValueKind::Street: return QStringLiteral("street");
    case ValueKind::City: return QStringLiteral("city");
    case ValueKind::Phone: return QStringLiteral("telephone number");
    case ValueKind::Ein: return QStringLiteral("EIN");
    case ValueKind::Ssn: return QStringLiteral("SSN");
    case ValueKind::BirthDate: return QStringLiteral("date of birth");
    case ValueKind::PlanStartMonth: return QStringLiteral("plan start month");
    case ValueKind::Line14Code: return QStringLiteral("line 14 code");
    case ValueKind::Line16Code: return QStringLiteral("line 16 code");
    case ValueKind::Line15Amount: return QStringLiteral("line 15 amount");
    case ValueKind::Name: return QStringLiteral("name");
    case ValueKind::Suffix: return QStringLiteral("suffix");
    case ValueKind::Country: return QStringLiteral("country");
    case ValueKind::Province: return QStringLiteral("province");

    case ValueKind::StreetLine: return QStringLiteral("street line");
    }
    return QString();
}

const std::vector<ValueKind>& AllValueKinds()
{
    static const std::vector<ValueKind> kinds = {
        ValueKind::State, ValueKind::Zip,       ValueKind::Street,         ValueKind::City,
        ValueKind::Phone, ValueKind::Ein,       ValueKind::Ssn,            ValueKind::BirthDate,
        ValueKind::PlanStartMonth, ValueKind::Line14Code, ValueKind::Line16Code, ValueKind::Line15Amount,
        ValueKind::Name, ValueKind::Suffix, ValueKind::Country, ValueKind::Province, ValueKind::StreetLine};
    return kinds;
}

QString EnteredValue(ValueKind kind, const QString& text)
{
    const ValueReading r = ReadValue(kind, text);
    return r.taken ? r.stored : EnteredText(text, kind);
}

namespace {

// The territories of the United States whose addresses the IRS takes with the territory as the
// state: their codes are both country codes of the list and state codes of the state list.
bool IsUsTerritory(const QString& code)
{
    static const QStringList territories = {QStringLiteral("PR"), QStringLiteral("GU"), QStringLiteral("VI"),
                                            QStringLiteral("AS"), QStringLiteral("MP")};
    return territories.contains(code);
}

CountryReading TakenCountry(const CountryRow& row)
{
    CountryReading out;
    out.taken = true;
    out.code = QString::fromLatin1(row.code);
    out.name = CountryListName(row);
    if (IsUsTerritory(out.code))
        out.territoryState = out.code;
    return out;
}

} // namespace

QString CountryReading::StateOf(const QString& given) const
{
    const QString state = TrimWhiteSpace(given);
    if (!territoryState.isEmpty() && (state.isEmpty() || state == QLatin1String("ST")))
        return territoryState;
    return state;
}

QString CountryReading::ZipOf(const QString& given, const QString& postalCode) const
{
    const QString zip = TrimWhiteSpace(given);
    if (!territoryState.isEmpty() && (zip.isEmpty() || zip == QLatin1String("ZIP")))
        return TrimWhiteSpace(postalCode);
    return zip;
}

QString CountryReading::StateRefusal(const QString& given) const
{
    if (territoryState.isEmpty())
        return QString();
    const QString state = StateOf(given).toUpper();
    if (state == territoryState)
        return QString();
    return QStringLiteral("The state of an address in %1 is %2, not %3.").arg(name, territoryState, TrimWhiteSpace(given));
}

bool IsTerritoryCode(const QString& code) { return IsUsTerritory(TrimWhiteSpace(code).toUpper()); }

CountryReading ReadCountry(const QString& code, const QString& name)
{
    CountryReading out;
    const QString givenCode = TrimWhiteSpace(code);
    const QString givenName = TrimWhiteSpace(name);
    // A code the entry step leaves nothing of (blanks, direction marks alone) is no code: the
    // country is then read off the name, as for an empty code.
    const ValueReading r = ReadValue(ValueKind::Country, givenCode);
    if (!r.none) {
        const CountryRow* row = r.taken ? FindCountryByCode(r.stored) : nullptr;
        if (row)
            return TakenCountry(*row);
        out.code = givenCode;
        out.name = givenName;
        out.reason = r.taken ? QStringLiteral("\"%1\" is not a country code of the program's list").arg(givenCode) : r.reason;
        return out;
    }
    if (givenName.isEmpty())
        return TakenCountry(UnitedStatesRow());
    if (const CountryRow* row = FindCountryByName(givenName))
        return TakenCountry(*row);
    out.name = givenName;
    out.reason = DirectionMarkReason(givenName);
    if (out.reason.isEmpty())
        out.reason = QStringLiteral("\"%1\" is not a country of the program's list, and no country code is given").arg(givenName);
    return out;
}

CountryReading ReadCountryText(const QString& text)
{
    const QString t = TrimWhiteSpace(text);
    if (t.isEmpty())
        return ReadCountry(QString(), QString());
    // A code first ("ca", "UK"), then a name: no name of the list is two letters long.
    const ValueReading code = ReadValue(ValueKind::Country, t);
    if (code.taken && !code.none)
        return ReadCountry(code.stored, QString());
    if (code.none)
        return ReadCountry(QString(), QString());
    if (const CountryRow* row = FindCountryByName(t))
        return TakenCountry(*row);
    CountryReading out;
    out.code = t;
    const QString marked = DirectionMarkReason(t);
    out.reason = !marked.isEmpty() ? marked
                 : t.size() == 2   ? code.reason
                                   : QStringLiteral("\"%1\" is not a country of the program's list").arg(t);
    return out;
}

bool IsAbroad(const QString& code, const QString& name) { return ReadCountry(code, name).abroad(); }

QString ForeignPostalColumn(const QString& countryName, const QString& postalCode)
{
    return (TrimWhiteSpace(countryName) + QLatin1Char(' ') + TrimWhiteSpace(postalCode)).trimmed();
}

QString PostalCodeOfColumn(const QString& column, const QString& countryName)
{
    const QString text = TrimWhiteSpace(column);
    const auto significant = [](QChar c) { return c.isLetterOrNumber(); };
    qsizetype at = 0;
    bool matched = false;
    for (const QChar n : countryName) {
        if (!significant(n))
            continue;
        while (at < text.size() && !significant(text[at]))
            ++at;
        if (at >= text.size() || text[at].toUpper() != n.toUpper())
            return text;
        ++at;
        matched = true;
    }
    // The name must end where a word ends: "CANADA" is not the start of "CANADA1".
    if (!matched || (at < text.size() && significant(text[at])))
        return text;
    QString rest = text.mid(at);
    while (!rest.isEmpty() && (rest[0] == QLatin1Char(',') || rest[0].isSpace() || rest[0] == QLatin1Char('.')
                               || rest[0] == QLatin1Char(')') || rest[0] == QLatin1Char('\'') || rest[0] == QLatin1Char('"')))
        rest.remove(0, 1);
    return rest;
}

FormStateAndPostal FormAddressOf(const CountryReading& country, const QString& state, const QString& zip,
                                 const QString& province, const QString& postalCode)
{
    if (country.abroad())
        return {province, ForeignPostalColumn(country.name, postalCode)};
    if (!country.territoryState.isEmpty())
        return {country.StateOf(state), country.ZipOf(zip, postalCode)};
    return {state, zip};
}

bool IsAppliedFor(const QString& value)
{
    // Blanks between the two words count as one, as a user types or a file spaces them.
    const QString entered = EnteredText(value);
    return entered.size() >= 11 && entered.simplified().compare(QLatin1String("APPLIED FOR"), Qt::CaseInsensitive) == 0;
}
