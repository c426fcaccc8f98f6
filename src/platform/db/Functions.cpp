// The runtime functions the system's statements call, registered on every connection with the
// semantics the statements were written for.
#include "Engine.h"
#include <cmath>

namespace db::engine {

namespace {

// Hands a Value back to SQLite in the storage class that fits its kind. SQLite has no date type,
// so a Date leaves as ISO text on the same path as Text.
void resultValue(sqlite3_context* ctx, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null: sqlite3_result_null(ctx); break;
    case Value::Kind::Integer: sqlite3_result_int64(ctx, v.toLongLong()); break;
    case Value::Kind::Double: sqlite3_result_double(ctx, v.toDouble()); break;
    case Value::Kind::Text:
    case Value::Kind::Date: {
        const QByteArray t = v.isoText().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes; t is destroyed at the end
        // of this block, before the statement reads the result.
        sqlite3_result_text(ctx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

// An empty or null QString goes out as empty text, not as Null. fnMid and fnNz rely on this when
// they pass QString() for "".
void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray t = s.toUtf8();
    sqlite3_result_text(ctx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// sqlite3_result_error takes just a message, so the error number travels in front of the text, as
// in "#3464 ...". Callers return at once after it and set no other result.
void fail(sqlite3_context* ctx, int number, const QString& text)
{
    const QByteArray t = (QLatin1Char('#') + QString::number(number) + QLatin1Char(' ') + text).toUtf8();
    sqlite3_result_error(ctx, t.constData(), static_cast<int>(t.size()));
}

// A number read from text the way the runtime coerces a text operand: the whole text must be a
// number (blanks around it allowed).
bool strictNumber(const QString& s, double* out)
{
    bool ok = false;
    const double d = s.trimmed().toDouble(&ok);
    if (ok)
        *out = d;
    return ok;
}

// A value as a number, or false for a text that is no number.
bool numberOf(const Value& v, double* out)
{
    switch (v.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Double: *out = v.toDouble(); return true;
    case Value::Kind::Text: return strictNumber(v.toString(), out);
    // Null and Date end here as well as any other kind, so a caller that must tell Null from a
    // wrong type tests isNull first.
    default: return false;
    }
}

Value arg(sqlite3_value** argv, int i) { return fromSqlite(argv[i]); }

// Gives a whole double as an integer where it fits, so 3.0 becomes 3. The limit lies just below
// 2^63, about 9.22e18, past which the cast would be undefined; larger values stay doubles.
Value wholeNumber(double d)
{
    if (std::fabs(d) < 9e18)
        return Value(static_cast<long long>(d));
    return Value(d);
}

// Int: the largest whole number not above the value (Int(-2.5) = -3).
void fnInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    // An integer is already its own floor. Returning it here also keeps its exact digits, since a
    // double holds whole numbers exactly only up to 2^53.
    if (v.kind() == Value::Kind::Integer)
        return resultValue(ctx, v);
    double d = 0;
    if (!numberOf(v, &d))
        return fail(ctx, errTypeMismatch, ErrorText(errTypeMismatch));
    resultValue(ctx, wholeNumber(std::floor(d)));
}

// Fix: the whole part, towards zero.
void fnFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!numberOf(v, &d))
        return fail(ctx, errTypeMismatch, ErrorText(errTypeMismatch));
    // trunc drops the fraction on either side of zero, so Fix(-2.5) is -2 where Int gives -3.
    resultValue(ctx, wholeNumber(std::trunc(d)));
}

// Text is read by Value::Val rather than by strictNumber, so unlike Int and Fix this function
// raises no type mismatch of its own for text that is not wholly a number.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    const double d = v.kind() == Value::Kind::Text ? Value::Val(v.toString()) : v.toDouble();
    // A whole result within the 64-bit range is returned as an integer, so Val("12") gives 12 and
    // not 12.0; the rest go out as doubles.
    if (d == std::floor(d) && std::fabs(d) < 9e18)
        return sqlite3_result_int64(ctx, static_cast<long long>(d));
    sqlite3_result_double(ctx, d);
}

// Reads a position or length for Mid, Left and Right. On Null or a non-number it sets the SQL
// error itself, so the caller must simply return when it gets false. Fractions go through Value's
// toLongLong, the same half-to-even rounding fnConvert uses, so 2.5 counts as 2.
bool lengthArg(sqlite3_context* ctx, sqlite3_value** argv, int i, long long* out)
{
    const Value v = arg(argv, i);
    double d = 0;
    if (v.isNull() || !numberOf(v, &d)) {
        fail(ctx, errTypeMismatch, ErrorText(errTypeMismatch));
        return false;
    }
    *out = Value(d).toLongLong();
    return true;
}

// Mid(s, start[, length]): 1-based; a start past the end gives "".
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    // A length of -1 stands for "to the end of the text" and is what QString::mid expects for
    // that.
    long long start = 0, len = -1;
    if (!lengthArg(ctx, argv, 1, &start))
        return;
    if (argc > 2 && !lengthArg(ctx, argv, 2, &len))
        return;
    // Positions count from 1, so a start of 0 is an error. The length is checked just when it was
    // given; otherwise its default of -1 would be refused here.
    if (start < 1 || (argc > 2 && len < 0))
        return fail(ctx, errInvalidArgument, QStringLiteral("Invalid procedure call or argument."));
    const QString s = v.toString();
    if (start > s.size())
        return resultText(ctx, QString());
    // Turns the 1-based start into Qt's 0-based index: Mid("abcd", 2, 2) becomes mid(1, 2) and
    // gives "bc". A length that runs past the end is cut at the end.
    resultText(ctx, s.mid(static_cast<qsizetype>(start - 1), argc > 2 ? static_cast<qsizetype>(len) : -1));
}

// Null text gives Null before the count is even looked at. A count of 0 gives "", one longer than
// the text gives the whole text, and a negative one is an error.
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    long long n = 0;
    if (!lengthArg(ctx, argv, 1, &n))
        return;
    if (n < 0)
        return fail(ctx, errInvalidArgument, QStringLiteral("Invalid procedure call or argument."));
    resultText(ctx, v.toString().left(static_cast<qsizetype>(n)));
}

// Follows the same rules as fnLeft for Null, zero, oversized and negative counts, but takes the
// characters from the end: Right("abcd", 2) is "cd".
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    long long n = 0;
    if (!lengthArg(ctx, argv, 1, &n))
        return;
    if (n < 0)
        return fail(ctx, errInvalidArgument, QStringLiteral("Invalid procedure call or argument."));
    resultText(ctx, v.toString().right(static_cast<qsizetype>(n)));
}

// Measures the value's text form, so a number is counted by its written digits. The count is in
// UTF-16 units, and a character outside the basic plane counts as two.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, v.toString().size());
}

// Strips the plain space character and nothing else; tabs and line breaks stay, which
// QString::trimmed would remove too.
QString trimSpaces(const QString& s, bool left, bool right)
{
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s[b] == QLatin1Char(' '))
            ++b;
    // The end stops at b, so a text of nothing but spaces leaves e equal to b and gives "" instead
    // of a negative length.
    if (right)
        while (e > b && s[e - 1] == QLatin1Char(' '))
            --e;
    return s.mid(b, e - b);
}

// The flags choose the ends to strip. As template arguments they give Trim, LTrim and RTrim each a
// plain function pointer for the table in registerFunctions while sharing one body.
template <bool L, bool R>
void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    resultText(ctx, trimSpaces(v.toString(), L, R));
}

// toUpper covers all of Unicode, where SQLite's own upper by default changes ASCII letters alone.
// The result can be longer than the input, as "ß" becomes "SS".
void fnUCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    resultText(ctx, v.toString().toUpper());
}

void fnLCase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    resultText(ctx, v.toString().toLower());
}

// DropChars(text, chars): the text without any of the characters of chars; Null stays Null.
void fnDropChars(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    const Value set = arg(argv, 1);
    // A Null set of characters drops nothing, so the text comes back whole.
    const QString chars = set.isNull() ? QString() : set.toString();
    QString out = v.toString();
    // The match is by exact character, upper and lower case apart: DropChars("a-b c", "- ") gives
    // "abc".
    out.removeIf([&chars](QChar c) { return chars.contains(c); });
    resultText(ctx, out);
}

// The condition test shared by IIf and the yes/no formats. Null counts as false instead of
// spreading through the result.
bool truth(const Value& v)
{
    if (v.isNull())
        return false;
    if (v.kind() == Value::Kind::Text) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        double d = 0;
        // Text other than "True" is true just when it reads as a non-zero number: "-1" is true,
        // while "0", "False" and "abc" are false.
        return strictNumber(t, &d) && d != 0;
    }
    return v.toBool();
}

// SQLite works out all three arguments before the call, so an error in the branch that is not
// chosen still fails the statement. The chosen value is passed on with its type unchanged.
void fnIIf(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_value(ctx, truth(arg(argv, 0)) ? argv[1] : argv[2]);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1)
        return sqlite3_result_value(ctx, argv[1]);
    // With no replacement given, Null becomes empty text and not 0; a statement that goes on to
    // calculate should pass 0 as the second argument.
    resultText(ctx, QString());
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    resultText(ctx, v.toString());
}

// The place of the sign is kept for values that are not negative: Str(5) is " 5" and Str(-5) is
// "-5". Zero gets the blank as well.
void fnStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    double d = 0;
    if (!numberOf(v, &d))
        return fail(ctx, errTypeMismatch, ErrorText(errTypeMismatch));
    const QString t = Value(d).toString();
    resultText(ctx, d < 0 ? t : QLatin1Char(' ') + t);
}

template <int Kind>   // 0 CInt, 1 CLng, 2 CDbl
void fnConvert(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    // Null is an error here, unlike in CStr, Int or Fix, which hand it on.
    if (v.isNull())
        return fail(ctx, errTypeMismatch, QStringLiteral("Invalid use of Null"));
    double d = 0;
    // The words are tried after the number test has failed. "True" converts to -1, the value of
    // true in the runtime these statements come from, and "False" to 0.
    if (!numberOf(v, &d)) {
        if (v.kind() == Value::Kind::Text && v.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            d = -1;
        else if (v.kind() == Value::Kind::Text && v.toString().trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            d = 0;
        else
            return fail(ctx, errTypeMismatch, ErrorText(errTypeMismatch));
    }
    // CDbl leaves before the rounding and the range test, which concern the whole-number kinds.
    if (Kind == 2)
        return sqlite3_result_double(ctx, d);
    const long long n = Value(d).toLongLong();   // rounds half to even, as the runtime did
    // The 16-bit range of CInt and the 32-bit range of CLng are tested after rounding:
    // CInt(32767.4) gives 32767, while CInt(32767.6) rounds to 32768 and overflows.
    if ((Kind == 0 && (n < -32768 || n > 32767)) || (Kind == 1 && (n < -2147483648LL || n > 2147483647LL)))
        return fail(ctx, 3349, QStringLiteral("Numeric field overflow."));
    sqlite3_result_int64(ctx, n);
}

// ---- Format ----------------------------------------------------------------------------------

bool isDateFormat(const QString& fmt)
{
    // Decides from the format alone whether fnFormat treats the value as a date. A single unquoted
    // 0 or # makes it a number format whatever letters it holds: "m/d/yyyy" is a date format, "0
    // d" is not.
    bool quoted = false;
    bool hasDigitPlaceholder = false, hasDatePart = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == QLatin1Char('\\')) {
            // Steps over the escaped character too, so the "d" in "\d" does not count as a date
            // part.
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            hasDigitPlaceholder = true;
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') || l == QLatin1Char('h')
            || l == QLatin1Char('n') || l == QLatin1Char('s') || l == QLatin1Char('q') || l == QLatin1Char('w'))
            hasDatePart = true;
    }
    return hasDatePart && !hasDigitPlaceholder;
}

// Walks the format once, turning each run of a date letter into its part and copying other
// characters. The date must be valid, as the month and weekday tables are indexed from it without
// a check; fnFormat sees to that. Names are English whatever the locale.
QString formatDate(const QDateTime& dt, const QString& fmt)
{
    static const char* const months[] = {"January", "February", "March", "April", "May", "June", "July",
                                         "August", "September", "October", "November", "December"};
    static const char* const days[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    const QDate d = dt.date();
    const QTime t = dt.time();
    // A marker anywhere in the format changes how the hour is written, even one that stands before
    // it, so this must be known before the walk starts.
    const bool twelveHour = fmt.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) || fmt.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false;   // "m" right after an hour means minutes
    qsizetype i = 0;
    // Counts how many times the letter repeats from i on, in either case; the length of the run
    // picks the form, as with "d", "dd" and "ddd".
    auto run = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < fmt.size() && fmt[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < fmt.size()) {
        const QChar c = fmt[i];
        const QChar l = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = fmt.indexOf(QLatin1Char('"'), i + 1);
            // A quote without a partner takes the rest of the format as literal text.
            out += fmt.mid(i + 1, (end < 0 ? fmt.size() : end) - i - 1);
            i = end < 0 ? fmt.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < fmt.size()) {
            out += fmt[i + 1];
            i += 2;
            continue;
        }
        // Tested before the single letters, or the "M" in the marker would be replaced by the
        // month. The case of its first letter decides between "AM" and "am".
        if (fmt.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const QString ap = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += fmt[i].isLower() ? ap.toLower() : ap;
            i += 5;
            continue;
        }
        if (fmt.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            const QString ap = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += fmt[i].isLower() ? ap.toLower() : ap;
            i += 3;
            continue;
        }
        if (l == QLatin1Char('y')) {
            const qsizetype n = run(l);
            // Three or more letters give the four-digit year and two the last two digits; a lone
            // "y" is the day of the year, 32 for February 1.
            if (n >= 3)
                out += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            else if (n == 2)
                out += QString::number(d.year() % 100).rightJustified(2, QLatin1Char('0'));
            else
                out += QString::number(d.dayOfYear());
            i += n;
            continue;
        }
        // The weekday table starts with Monday because QDate::dayOfWeek returns 1 for it. Five or
        // more letters give the whole short date.
        if (l == QLatin1Char('d')) {
            const qsizetype n = run(l);
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += QString::number(d.day()).rightJustified(2, QLatin1Char('0'));
            else if (n == 3)
                out += QString::fromLatin1(days[d.dayOfWeek() - 1]).left(3);
            else if (n == 4)
                out += QString::fromLatin1(days[d.dayOfWeek() - 1]);
            else
                out += d.toString(QStringLiteral("M/d/yyyy"));
            i += n;
            continue;
        }
        if (l == QLatin1Char('m')) {
            const qsizetype n = run(l);
            // With "h:mm" at 9:05 the hour sets the flag, the colon keeps it, and "mm" prints 05.
            // In "mm/dd" no hour came before, so it prints the month. Three or more letters are a
            // month name in either place.
            if (afterHour && n <= 2) {
                out += n == 2 ? QString::number(t.minute()).rightJustified(2, QLatin1Char('0')) : QString::number(t.minute());
            } else if (n == 1) {
                out += QString::number(d.month());
            } else if (n == 2) {
                out += QString::number(d.month()).rightJustified(2, QLatin1Char('0'));
            } else if (n == 3) {
                out += QString::fromLatin1(months[d.month() - 1]).left(3);
            } else {
                out += QString::fromLatin1(months[d.month() - 1]);
            }
            // One hour claims one minute part, so the last "m" in "h:mm m" is the month again.
            afterHour = false;
            i += n;
            continue;
        }
        if (l == QLatin1Char('h')) {
            const qsizetype n = run(l);
            int h = t.hour();
            if (twelveHour) {
                // On the 12-hour clock 13 becomes 1, while both 0 and 12 leave a remainder of 0
                // and are shown as 12.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += n >= 2 ? QString::number(h).rightJustified(2, QLatin1Char('0')) : QString::number(h);
            afterHour = true;
            i += n;
            continue;
        }
        if (l == QLatin1Char('n') || l == QLatin1Char('s')) {
            const qsizetype n = run(l);
            const int v = l == QLatin1Char('n') ? t.minute() : t.second();
            out += n >= 2 ? QString::number(v).rightJustified(2, QLatin1Char('0')) : QString::number(v);
            i += n;
            continue;
        }
        if (l == QLatin1Char('q')) {
            // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
            out += QString::number((d.month() - 1) / 3 + 1);
            ++i;
            continue;
        }
        // A colon or blank may stand between the hour and its minutes; another plain character
        // ends the link, so "h-mm" prints the month.
        if (c != QLatin1Char(':') && c != QLatin1Char(' '))
            afterHour = false;
        out += c;
        ++i;
    }
    return out;
}

// One section of a number format: literal text around the digit placeholders.
QString formatNumberSection(double d, const QString& fmt)
{
    // Split into prefix literal, placeholder block and suffix literal.
    QString prefix, suffix;
    QString block;
    bool inBlock = false, blockDone = false, percent = false;
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt[i];
        const bool ph = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
        QString literal;
        if (c == QLatin1Char('"')) {
            const qsizetype end = fmt.indexOf(QLatin1Char('"'), i + 1);
            literal = fmt.mid(i + 1, (end < 0 ? fmt.size() : end) - i - 1);
            // Leaves i on the closing quote, since the loop's own ++i moves past it; formatDate
            // has no such step and adds the one itself.
            i = end < 0 ? fmt.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < fmt.size()) {
            literal = fmt[++i];
        } else if (ph && !blockDone) {
            block += c;
            inBlock = true;
            continue;
        } else {
            // The sign is kept as literal text and also asks for the value times 100. A quoted or
            // escaped % takes the branches above and is plain text.
            if (c == QLatin1Char('%'))
                percent = true;
            literal = c;
        }
        // The first literal after the placeholders closes the block, and later placeholder
        // characters are copied as they are: "0-0" shows 5 as "5-0".
        if (inBlock)
            blockDone = true;
        (blockDone ? suffix : prefix) += literal;
    }
    // Must come before the rounding so that the decimals apply to the percentage: 0.1234 under
    // "0.0%" becomes 12.34 and then "12.3%".
    if (percent)
        d *= 100;
    const qsizetype dot = block.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? block : block.left(dot);
    const QString decPart = dot < 0 ? QString() : block.mid(dot + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    // Each 0 demands a digit and each # merely allows one: "0.0##" shows at least one decimal and
    // at most three.
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const int minDec = static_cast<int>(decPart.count(QLatin1Char('0')));
    const int maxDec = minDec + static_cast<int>(decPart.count(QLatin1Char('#')));
    // Round half away from zero, as the runtime's Format does.
    const double scale = std::pow(10.0, maxDec);
    // Works on the absolute value, so the sign is lost here and formatNumber puts it back. For
    // 0.125 under "0.00": 12.5 rounds to 13, giving 0.13.
    const double rounded = std::round(std::fabs(d) * scale) / scale;
    QString digits = QString::number(rounded, 'f', maxDec);
    QString ip = digits, dp;
    const qsizetype p = digits.indexOf(QLatin1Char('.'));
    if (p >= 0) {
        ip = digits.left(p);
        dp = digits.mid(p + 1);
    }
    // Drops the zeros that just # places would show: 1.5 under "0.0##" starts as "500" and ends as
    // "5".
    while (dp.size() > minDec && dp.endsWith(QLatin1Char('0')))
        dp.chop(1);
    // Without a 0 before the point, a zero whole part is left out: 0.5 under "#.00" is ".50".
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (grouping && ip.size() > 3) {
        // Goes from right to left so that an inserted comma does not shift the places still to
        // come: 1234567 becomes 1234,567 and then 1,234,567. Padding zeros are already there and
        // are grouped as well.
        for (qsizetype k = ip.size() - 3; k > 0; k -= 3)
            ip.insert(k, QLatin1Char(','));
    }
    QString body = ip;
    // The point disappears with the last decimal, so 5 under "0.##" is "5"; a format whose block
    // ends in a point, such as "0.", keeps it.
    if (!dp.isEmpty() || (dot >= 0 && minDec > 0))
        body += QLatin1Char('.') + dp;
    else if (dot >= 0 && block.endsWith(QLatin1Char('.')))
        body += QLatin1Char('.');
    return prefix + body + suffix;
}

// Sections separated by semicolons serve positive, negative and zero values in that order; a
// missing or empty one falls back to the first. The negative section receives the value without
// its sign and has to show it itself, as the currency format does with parentheses.
QString formatNumber(double d, const QString& fmt)
{
    const QStringList sections = fmt.split(QLatin1Char(';'));
    if (d < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatNumberSection(-d, sections[1]);
    // Tests the value before rounding, so 0.001 still uses the first section even if it shows as
    // 0.00.
    if (d == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatNumberSection(0, sections[2]);
    const QString body = formatNumberSection(d, sections[0]);
    // A negative value shown through the first section keeps its sign, unless it rounds to zero.
    if (d < 0) {
        bool anyDigit = false;
        for (QChar c : body)
            if (c.isDigit() && c != QLatin1Char('0'))
                anyDigit = true;
        // The minus goes in front of the prefix, so -5 under "$0.00" is "-$5.00"; -0.001 under
        // "0.00" has no digit but 0 and stays "0.00".
        if (anyDigit)
            return QLatin1Char('-') + body;
    }
    return body;
}

// Replaces a named format by the pattern the other functions understand, ignoring case and outer
// blanks. Any other text is returned exactly as given, because its blanks and letter case can be
// part of the output.
QString namedFormat(const QString& name)
{
    const QString n = name.trimmed().toLower();
    // No pattern describes this format, so a marker is returned that fnFormat tests for before it
    // looks at patterns.
    if (n == QLatin1String("general number"))
        return QStringLiteral("@general");
    if (n == QLatin1String("currency"))
        return QStringLiteral("$#,##0.00;($#,##0.00)");
    if (n == QLatin1String("fixed"))
        return QStringLiteral("0.00");
    if (n == QLatin1String("standard"))
        return QStringLiteral("#,##0.00");
    if (n == QLatin1String("percent"))
        return QStringLiteral("0.00%");
    if (n == QLatin1String("short date"))
        return QStringLiteral("m/d/yyyy");
    if (n == QLatin1String("medium date"))
        return QStringLiteral("dd-mmm-yy");
    if (n == QLatin1String("long date"))
        return QStringLiteral("dddd, mmmm d, yyyy");
    if (n == QLatin1String("short time"))
        return QStringLiteral("hh:nn");
    if (n == QLatin1String("long time"))
        return QStringLiteral("h:nn:ss AM/PM");
    return name;
}

// The tests run from special to general: Null, no format, the yes/no pairs, named formats, dates,
// then numbers. A value that does not suit the format comes back as plain text instead of raising
// an error.
void fnFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Value v = arg(argv, 0);
    if (v.isNull())
        return sqlite3_result_null(ctx);
    const QString rawFmt = argc > 1 ? arg(argv, 1).toString() : QString();
    if (rawFmt.isEmpty())
        return resultText(ctx, v.toString());
    const QString lower = rawFmt.trimmed().toLower();
    if (lower == QLatin1String("yes/no") || lower == QLatin1String("true/false") || lower == QLatin1String("on/off")) {
        const bool b = truth(v);
        // Split from the caller's own spelling and not the lowered copy, so "YES/no" gives "YES"
        // for true.
        const QStringList parts = rawFmt.trimmed().split(QLatin1Char('/'));
        return resultText(ctx, b ? parts[0] : parts[1]);
    }
    const QString fmt = namedFormat(rawFmt);
    if (fmt == QLatin1String("@general")) {
        double d = 0;
        return resultText(ctx, numberOf(v, &d) ? Value(d).toString() : v.toString());
    }
    if (isDateFormat(fmt)) {
        QDateTime dt;
        double d = 0;
        if (v.kind() == Value::Kind::Text)
            dt = v.toDateTime();
        else if (numberOf(v, &d))
            dt = Value(d).toDateTime();
        // Besides giving unreadable dates back unchanged, this keeps an invalid date from
        // formatDate, whose table lookups need a real month and weekday.
        if (!dt.isValid())
            return resultText(ctx, v.toString());
        return resultText(ctx, formatDate(dt, fmt));
    }
    double d = 0;
    if (!numberOf(v, &d))
        return resultText(ctx, v.toString());
    resultText(ctx, formatNumber(d, fmt));
}

// One row for each pair of name and argument count; SQLite picks the function by both.
struct Fn {
    const char* name;
    int args;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

} // namespace

// Must run on a connection before a statement using these names is prepared there. Mid, Nz and
// Format have a row for each count they accept, and their code reads argc to tell the forms apart.
void registerFunctions(sqlite3* h)
{
    static const Fn fns[] = {
        {"Int", 1, fnInt},       {"Fix", 1, fnFix},         {"Val", 1, fnVal},
        {"Mid", 2, fnMid},       {"Mid", 3, fnMid},         {"Left", 2, fnLeft},
        {"Right", 2, fnRight},   {"Len", 1, fnLen},         {"Trim", 1, fnTrim<true, true>},
        {"LTrim", 1, fnTrim<true, false>},                  {"RTrim", 1, fnTrim<false, true>},
        {"UCase", 1, fnUCase},   {"LCase", 1, fnLCase},     {"IIf", 3, fnIIf},
        {"Nz", 1, fnNz},         {"Nz", 2, fnNz},           {"Format", 1, fnFormat},
        {"Format", 2, fnFormat}, {"CStr", 1, fnCStr},       {"Str", 1, fnStr},
        {"CInt", 1, fnConvert<0>}, {"CLng", 1, fnConvert<1>}, {"CDbl", 1, fnConvert<2>},
        {"DropChars", 2, fnDropChars},
    };
    // SQLITE_DETERMINISTIC promises the same result for the same arguments, which lets SQLite
    // reuse results. A function added to the table must keep that promise and not depend on the
    // clock or changing state.
    for (const Fn& f : fns)
        sqlite3_create_function_v2(h, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr, nullptr, nullptr);
}

} // namespace db::engine
