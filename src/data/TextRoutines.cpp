/*
 * Filters, trims and cuts text, and counts identifiers upward. The character filters all go
 * through keepChars or dropChars with a set. The tokenizer keeps its place in gToken between
 * calls, so a second sequence begun before the first is finished replaces it. The routines for new
 * numbers read the stored ones from the database and step them with IncrementId; they reserve
 * nothing, so the same number comes back until a row with it is stored.
 */
#include "data/TextRoutines.h"
#include "data/DBObj.h"
#include <QSet>
#include <limits>

namespace {

QString dropChars(const QString& text, const QString& set)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!set.contains(c))
            out += c;
    return out;
}

QString keepChars(const QString& text, const QString& set)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (set.contains(c))
            out += c;
    return out;
}

const QString kSymbols = QStringLiteral("$<>?|*:~`!@%^({[)}]+=;#_");
const QString kNameSymbols = QStringLiteral("$<>?|'*:,~`!@%^({[)}]-+=;#&_\\/.");
// The street comparison in StreetLines.cpp reads this set through StripNameSymbolsKeepDash, so a
// change here changes which streets count as equal.
const QString kNameSymbolsKeepDash = QStringLiteral("$<>?|'*:,~`!@%^({[)}]+=;#&_\\/.");

// The tokenizer's one state for the whole program.
struct TokenState {
    // What has not been handed out yet; the delimiter behind the last token is already gone.
    QString rest;
    // Stays in force for later sequences until another one is given.
    QString delimiter;
};
TokenState gToken;

// Only the plain space; a tab or no-break space is not blank for TextLength or NextToken.
bool isBlank(QChar c) { return c == QLatin1Char(' '); }

} // namespace

QString DigitsOnly(const QString& text) { return keepChars(text, QStringLiteral("0123456789")); }
QString DigitsAndDotOnly(const QString& text) { return keepChars(text, QStringLiteral("0123456789.")); }
QString StripSymbols(const QString& text) { return dropChars(text, kSymbols); }
QString StripNameSymbols(const QString& text) { return dropChars(text, kNameSymbols); }
QString StripNameSymbolsKeepDash(const QString& text) { return dropChars(text, kNameSymbolsKeepDash); }
QString StripCommas(const QString& text) { return dropChars(text, QStringLiteral(",")); }
QString StripDashes(const QString& text) { return dropChars(text, QStringLiteral("-")); }

QString ApostropheToQuote(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1Char('\''), QLatin1Char('"'));
}

// A double quote the user typed also comes back as an apostrophe, since the stored text no longer
// tells the two apart.
QString QuoteToApostrophe(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1Char('"'), QLatin1Char('\''));
}

QString SlashToDash(const QString& text)
{
    QString s = text;
    return s.replace(QLatin1Char('/'), QLatin1Char('-'));
}

bool IsZeroWidth(QChar c)
{
    switch (c.unicode()) {
    case 0x00AD: // soft hyphen
    case 0x200B: // zero-width space
    case 0x200C: // zero-width non-joiner
    case 0x200D: // zero-width joiner
    case 0x2060: // word joiner
    case 0xFEFF: // byte-order mark, zero-width no-break space
        return true;
    default:
        return false;
    }
}

bool IsDirectionMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

QString TrimWhiteSpace(const QString& text)
{
    // isSpace covers tabs, line ends and no-break spaces but not the invisible characters, hence
    // the two further tests.
    const auto blank = [](QChar c) { return c.isSpace() || IsZeroWidth(c) || IsDirectionMark(c); };
    qsizetype b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return b == 0 && e == text.size() ? text : text.mid(b, e - b);
}

// The three markers must match exactly: "null" and " NULL " both count 4.
short TextLength(const QString& text)
{
    if (text == QLatin1String("NULL") || text == QLatin1String("''") || text == QLatin1String("##"))
        return 0;
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    return static_cast<short>(e - b);
}

// bComma is never cleared here, so the caller sets it to false beforehand. Just one comma goes,
// and blanks behind it stay: " ,,a" gives ",a".
QString StripLeadingBlanks(const QString& text, bool& bComma)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char('\t') || isBlank(text[i])))
        ++i;
    if (i < text.size() && text[i] == QLatin1Char(',')) {
        ++i;
        bComma = true;
    }
    return text.mid(i);
}

// With n at or past the length the whole text is taken and text ends empty. With n of 0 or less
// nothing is taken, so a loop that runs until text is empty needs a positive n.
QString TakeLeft(QString& text, int n)
{
    if (text.isEmpty() || n <= 0)
        return QString();
    if (n < text.size()) {
        const QString head = text.left(n);
        text.remove(0, n);
        return head;
    }
    QString all = text;
    text.clear();
    return all;
}

// An empty result is either an empty token or the end: "a,,b" gives "a", "" and "b", then ""
// again. Passing an empty text does not start an empty sequence but continues the kept one.
QString NextToken(const QString& text, const QString& delimiter)
{
    if (!text.isEmpty())
        gToken.rest = text;
    if (!delimiter.isEmpty())
        gToken.delimiter = delimiter;
    if (gToken.rest.isEmpty())
        return QString();

    qsizetype b = 0;
    while (b < gToken.rest.size() && isBlank(gToken.rest[b]))
        ++b;
    const QString rest = gToken.rest.mid(b);

    // An empty delimiter would be found at position 0 and use up nothing, so without one the whole
    // rest is the token.
    const qsizetype at = gToken.delimiter.isEmpty() ? -1 : rest.indexOf(gToken.delimiter, 0, Qt::CaseSensitive);
    if (at >= 0) {
        gToken.rest = rest.mid(at + gToken.delimiter.size());
        return rest.left(at);
    }
    // Trailing blanks go only from the last token; one ended by a delimiter keeps them, so " a, b
    // ,c" cut at "," gives "a", "b " and "c".
    qsizetype e = rest.size();
    while (e > 0 && isBlank(rest[e - 1]))
        --e;
    gToken.rest.clear();
    return rest.left(e);
}

QString IncrementChar(QChar c, bool& carry)
{
    carry = false;
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'8')
        return QString(QChar(u + 1));
    if (u == u'9') {
        carry = true;
        return QStringLiteral("0");
    }
    if (u >= u'a' && u <= u'y')
        return QString(QChar(u + 1));
    if (u == u'z') {
        carry = true;
        return QStringLiteral("a");
    }
    if (u >= u'A' && u <= u'Y')
        return QString(QChar(u + 1));
    if (u == u'Z') {
        carry = true;
        return QStringLiteral("A");
    }
    // A character outside the three wheels gives an empty text and no carry.
    return QString();
}

// Works from the right while a wheel turns over: "Az9" becomes "Ba0". When the carry runs out of
// the front a "1" is added, so "99" becomes "100" and "zz" becomes "1aa". An empty id gives "1",
// because carry starts out true.
QString IncrementId(const QString& id)
{
    QString rest = id;
    QString result;
    bool carry = true;
    while (!rest.isEmpty() && carry) {
        const QChar last = rest.back();
        rest.chop(1);
        result.prepend(IncrementChar(last, carry));
    }
    if (rest.isEmpty() && carry)
        result.prepend(QLatin1Char('1'));
    else
        result.prepend(rest);
    return result;
}

bool IdFromText(const QString& text, qint32& id)
{
    bool ok = false;
    // Read as 64 bits first so that the range can be checked before narrowing; "2147483648" is
    // refused rather than wrapped.
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return false;
    id = static_cast<qint32>(value);
    return true;
}

QString NextCompanyId()
{
    QString result = QStringLiteral("1");
    RecordsetPtr snap;
    if (gDatabase().OpenSnap(snap, QStringLiteral("SELECT MAX(COMPANYID) FROM COMPANY;"))) {
        if (!snap->Eof()) {
            // MAX over an empty table still returns a row, holding Null, so the Null test and not
            // Eof tells that there is no company yet.
            const db::Value max = snap->Fields(0).value();
            result = max.isNull() ? QStringLiteral("1") : IncrementId(QString::number(max.toLongLong()));
        }
        gDatabase().CloseSnap(snap);
    }
    if (result == QLatin1String("0"))
        result = QStringLiteral("1");
    return result;
}

namespace {

bool isNumber(const QString& text, qlonglong& value)
{
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    return ok;
}

// The stored form numbers are texts; only the ones that are whole numbers take part in the count.
// A form number that is not one would otherwise stop the count and hand out "1" again.
QString nextClientId(const QString& table, const QString& persId, const QString& companyId)
{
    qlonglong pers = 0, company = 0;
    if (!isNumber(persId, pers) || !isNumber(companyId, company))
        return QStringLiteral("1");

    RecordsetPtr snap;
    // The brackets are needed because the table names begin with a digit. The name comes from the
    // two callers below, while the ids are bound as values.
    const QString sql = QStringLiteral("SELECT ID_Client FROM [%1] WHERE PersID = ? AND COMPFEDID = ?").arg(table);
    if (!gDatabase().OpenSnap(snap, sql, {db::Value(pers), db::Value(company)}))
        return QStringLiteral("1");

    QSet<QString> stored;
    qlonglong max = 0;
    bool any = false;
    while (!snap->Eof()) {
        const QString id = snap->Fields(0).value().toString().trimmed();
        stored.insert(id.toUpper());
        // isNumber alone would also accept a sign, so "-5" and "+5" are kept out of the maximum
        // here. With "007", "12" and "A3" stored, the maximum is 12 and the result "13".
        bool digits = !id.isEmpty();
        for (QChar c : id)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        qlonglong n = 0;
        if (digits && isNumber(id, n) && (!any || n > max)) {
            max = n;
            any = true;
        }
        snap->MoveNext();
    }
    gDatabase().CloseSnap(snap);

    QString next = any ? IncrementId(QString::number(max)) : QStringLiteral("1");
    // Matters for numbers too long for 64 bits, which are stored but not counted: with
    // 9223372036854775807 and 9223372036854775808 both present, the result moves on to
    // 9223372036854775809.
    while (stored.contains(next.toUpper()))
        next = IncrementId(next);
    return next;
}

} // namespace

QString NextClientId1095B(const QString& persId, const QString& companyId)
{
    return nextClientId(QStringLiteral("1095B"), persId, companyId);
}

QString NextClientId1095C(const QString& persId, const QString& companyId)
{
    return nextClientId(QStringLiteral("1095C"), persId, companyId);
}

QString ColumnLetters(short n)
{
    if (n < 1 || n > 148)
        return QString();
    QString s;
    int v = n;
    while (v > 0) {
        // The letters have no zero, so 1 is taken off before each division: 148 gives remainder 17
        // (R) and leaves 5, which gives E, hence "ER"; 26 gives "Z" and leaves 0.
        const int d = (v - 1) % 26;
        s.prepend(QChar(u'A' + d));
        v = (v - 1) / 26;
    }
    return s;
}

// The match is exact, so "1b" or a code with a blank behind it is false.
bool IsOfferCode1Bto1E(const QString& code)
{
    return code == QLatin1String("1B") || code == QLatin1String("1C") || code == QLatin1String("1D")
        || code == QLatin1String("1E");
}
