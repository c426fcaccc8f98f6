#include "import/ImportRules.h"
#include "data/Conversions.h"
#include "data/FormCodes.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include "data/ValueRules.h"
#include <QRegularExpression>
#include <algorithm>

namespace import_rules {

namespace {

// Blanks (spaces only) off both ends.
QString TrimSpaces(const QString& s)
{
    // For text of blanks alone the first loop runs to the end and the second stops at once, so the
    // result is empty. A tab is not a blank here and stays.
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// All three tables are indexed by month, 0 for January, and must keep the same order. Each entry
// here must begin with "Amt", because AmountTooLargeCode cuts those three letters off to get the
// month.
const char* const kMissing[12] = {"AmtJan", "AmtFeb", "AmtMar", "AmtApr", "AmtMay", "AmtJune",
                                  "AmtJuly", "AmtAug", "AmtSep", "AmtOct", "AmtNov", "AmtDec"};
const char* const kDuplicate[12] = {"JanDup", "FebDup", "MarDup", "AprDup", "MayDup", "JuneDup",
                                    "JulyDup", "AugDup", "SepDup", "OctDup", "NovDup", "DecDup"};
const char* const kMonthNames[12] = {"January", "February", "March", "April", "May", "June",
                                     "July", "August", "September", "October", "November", "December"};

// The code is put in capitals for the comparison only, so a staged "1b" takes an amount just as
// "1B" does.
bool TakesAmount(const QString& code) { return IsOfferCode1Bto1E(code.toUpper()); }

} // namespace

// Strips the blanks and one leading "$", then matches the rest as a whole. A refused value leaves
// plain untouched, so a caller must look at the result before using it.
bool ReadUsAmount(const QString& value, QString* plain)
{
    QString t = TrimSpaces(value);
    if (t.startsWith(QLatin1Char('$')))
        t = TrimSpaces(t.mid(1));
    // Either one to three digits followed by full groups of three, or digits without commas:
    // "1,234.50" passes, "12,34" does not. A sign or a second "$" is refused. Both sides of the
    // point may be empty, so ".5" and "5." pass.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3}(,\\d{3})+|\\d*)(\\.\\d*)?$"));
    // The pattern alone would match the empty text and a lone ".", so at least one digit is asked
    // for as well.
    if (std::none_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }) || !pattern.match(t).hasMatch())
        return false;
    if (plain)
        *plain = t.remove(QLatin1Char(','));
    return true;
}

bool IsTemplateMark(const QString& value)
{
    return value == QLatin1String("T") || value == QLatin1String("t") || TrimSpaces(value).isEmpty();
}

// Reads whole code points, not 16-bit units, so that a format character stored as a surrogate pair
// is recognised by its own category. Tabs and line breaks are control characters and count too.
bool HasControlCharacter(const QString& value)
{
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        char32_t code = c.unicode();
        // The increment inside the call consumes the low half, so the loop goes on after the pair.
        // A lone half keeps its own value and is left to HasBrokenCharacter.
        if (c.isHighSurrogate() && i + 1 < n && value[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, value[++i]);
        const QChar::Category category = QChar::category(code);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

bool HasBrokenCharacter(const QString& value)
{
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = value[i];
        // A complete pair is skipped as one character. Any surrogate that reaches the next test is
        // therefore unpaired: a high half at the end or before something else, or a low half with
        // no high half before it.
        if (c.isHighSurrogate() && i + 1 < n && value[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate() || c == QChar::ReplacementCharacter)
            return true;
    }
    return false;
}


namespace {

// A TIN laid out by its layout only where the layout drops nothing of it: more digits than the
// layout holds, or a character that is no part of it (a letter O among the digits), would be
// dropped unseen and another number stored (or a letter-less look-alike of a valid one); a text
// without digits would become no TIN at all. Left as they stand, the TIN test lists the row as the
// file gives it.
QString LaidOutTin(const QString& value, QString (*layout)(const QString&))
{
    const qsizetype digits = DigitsOnly(value).size();
    if (digits > 9 || digits == 0)
        return value;
    // A point is taken as a separator too, so "234.56.7003" goes on to the layout. Only the digits
    // 0 to 9 are allowed, not those of other scripts.
    const auto ofLayout = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(' ');
    };
    if (!std::all_of(value.begin(), value.end(), ofLayout))
        return value;
    return layout(value);
}

} // namespace

QString NormalisedSsn(const QString& value)
{
    // The applied-for text has to be caught before LaidOutTin, which would hand it back unchanged
    // because it holds no digits.
    if (value.isEmpty() || IsAppliedFor(value))
        return QString();
    return LaidOutTin(value, &FormatSsn);
}

QString NormalisedEin(const QString& value)
{
    if (value.isEmpty())
        return QString();
    return LaidOutTin(value, &FormatEin);
}

QString LaidOut(ValueKind kind, const QString& value)
{
    const ValueReading r = ReadValue(kind, value);
    return r.taken ? r.stored : value;
}

QString RefusedBecause(ValueKind kind, const QString& value)
{
    const ValueReading r = ReadValue(kind, value);
    return r.taken ? QString() : r.reason;
}

QString PaddedZip(const QString& zip) { return LaidOut(ValueKind::Zip, zip); }

QString NormalisedDate(const QString& value) { return LaidOut(ValueKind::BirthDate, value); }

// Taken by the reader is not enough: the text must already equal the reader's layout. "1/2/1980"
// is taken but stored as "01/02/1980", so it fails until NormalisedDate has rewritten it. Blanks
// alone are taken as no date and fail as well.
bool IsValidBirthDate(const QString& dob)
{
    const ValueReading r = ReadValue(ValueKind::BirthDate, dob);
    return r.taken && !r.none && r.stored == dob;
}

// A name by the name reader every route shares; one it refuses is kept whole for the error list.
QString StoredName(const QString& value) { return EnteredValue(ValueKind::Name, ApostropheToQuote(value)); }

QString StoredAddressLine(const QString& value) { return TrimWhiteSpace(ApostropheToQuote(value)); }

QString RecipientKey(const QString& ssn, const QString& firstName, const QString& lastName, const QString& secondName)
{
    const QString tin = SsnKey(StripSymbols(ssn));
    if (!tin.isEmpty())
        return tin;
    // The separator keeps the name parts apart: without it "Ann" "Alee" and "Anna" "Lee" would
    // both end in "ANNALEE" and count as one person. The names go through StoredName first, so
    // spellings that are stored alike also compare alike.
    QString key = QStringLiteral("APPLIED FOR") + QChar(0x1f) + StoredName(firstName).toUpper() + QChar(0x1f)
                  + StoredName(lastName).toUpper();
    const QString second = StoredName(secondName).toUpper();
    // Added only when filled, so a record with an empty second name gets the same key as one whose
    // caller passes none.
    if (!second.isEmpty())
        key += QChar(0x1f) + second;
    return key;
}

QString NormalisedMonthStart(const QString& value)
{
    const PlanStartMonth month = ReadPlanStartMonth(value);
    return month.valid ? month.stored : value;
}

QString NormalisedAmount(const QString& value)
{
    if (value.isEmpty())
        return value;
    // An amount past the limit stays as staged, for the amount check to list: written with its
    // decimals it would no longer fit the staged column.
    const QString formatted = FormatPlain2(value);
    return ReadLine15Amount(formatted).tooLarge ? value : formatted;
}

// Expects the output of NormalisedSsn. "APPLIED FOR" is itself 11 characters long and would pass
// the length test, but normalising has made it empty by then, which earns no finding. A partial
// number such as "123-45-67" has 9 characters and is "Incorrect".
QString TinFinding1095C(const QString& ssn)
{
    if (ssn.isEmpty())
        return QString();
    if (ssn.size() != 11)
        return QStringLiteral("Incorrect");
    return IsValidSsn(ssn) ? QString() : QStringLiteral("Invalid");
}

QString TinFinding1095B(const QString& ssn)
{
    const QString c = TinFinding1095C(ssn);
    return c.isEmpty() ? c : c + QStringLiteral(" TIN");
}

bool IsValidMonthStart(const QString& value) { return ReadPlanStartMonth(value).valid; }

bool IsValidCode(const QString& value, CodeLine line)
{
    // The commit stores the codes in capitals; a code with blanks around it is none of the list's.
    if (TrimSpaces(value).isEmpty())
        return true;
    const QString code = value.toUpper();
    return line == CodeLine::Line14 ? IsOfferOfCoverageCode(code) : IsSafeHarborCode(code);
}

// The two sides count blanks differently: a blank in the all-months cell is no entry, but a blank
// in a month's cell is one. With "1A" for all months and " " in one month the rule is broken.
bool IsEitherOrBroken(const QString& all, const QStringList& months)
{
    if (TrimSpaces(all).isEmpty())
        return false;
    for (const QString& m : months)
        if (!m.isEmpty())
            return true;
    return false;
}

namespace {

// A kept amount beyond what the form's box takes earns its code; the amount stays as staged. A
// text that is no number has been listed for what it is when it was staged.
AmountOutcome Limited(int month, const QString& kept)
{
    if (IsNumeric(kept) && ReadLine15Amount(kept).tooLarge)
        return {kept, AmountTooLargeCode(month)};
    return {kept, QString()};
}

} // namespace

AmountOutcome AllMonthsAmount(const QString& code14All, const QString& amount)
{
    const bool takes = TakesAmount(code14All);
    // The code is returned twice, once as the cell's new text and once as the finding.
    if (takes && amount.isEmpty())
        return {AmountMissingCode(-1), AmountMissingCode(-1)};
    return Limited(-1, takes ? amount : QString());
}

// Works in two steps: the amount is dropped unless the month's own code takes one, then what is
// left is judged against the all-months code. With no all-months code, "1B" without an amount
// gives "AmtJan" for month 0, while "1A" with "50.00" just loses the amount.
AmountOutcome MonthAmount(int month, const QString& code14All, const QString& code14Month, const QString& amount)
{
    const bool takes = TakesAmount(code14Month);
    const QString kept = takes ? amount : QString();
    QString code;
    if (code14All.isEmpty()) {
        if (takes && kept.isEmpty())
            code = AmountMissingCode(month);
    } else if (!code14Month.isEmpty() || !kept.isEmpty()) {
        // An all-months code rules out any code for the single month. With "1A" for all months,
        // "1B" and "95.00" in January give "JanDup", and that code replaces the amount in the
        // cell.
        code = AmountDuplicateCode(month);
    }
    if (!code.isEmpty())
        return {code, code};
    // Reached only without a finding so far, so a missing or duplicate code goes before the limit.
    return Limited(month, kept);
}

// Any negative month means all 12 months; otherwise month must be 0 to 11, as it indexes the table
// unchecked.
QString AmountMissingCode(int month)
{
    if (month < 0)
        return QStringLiteral("AmtAll");
    return QString::fromLatin1(kMissing[month]);
}

// Has no all-months form: a month outside 0 to 11 would read beyond the table.
QString AmountDuplicateCode(int month) { return QString::fromLatin1(kDuplicate[month]); }

QString AmountTooLargeCode(int month)
{
    // Drops "Amt" from the missing code to get the month: month 5 turns "AmtJune" into "June" and
    // gives "AmtMaxJune".
    return QStringLiteral("AmtMax") + (month < 0 ? QStringLiteral("All") : QString::fromLatin1(kMissing[month]).mid(3));
}

// Finds the month by building or looking up each month's codes and comparing, so the tables stay
// the one source of the code texts. An unknown code gives an empty message.
QString AmountMessage(const QString& code)
{
    if (code == QLatin1String("AmtAll"))
        return QStringLiteral("Amount in Part II, Box 15 for All 12 Month is required");
    if (code == AmountTooLargeCode(-1))
        return QStringLiteral("Amount in Part II, Box 15 for All 12 Month is more than 9,999.99");
    for (int m = 0; m < 12; ++m) {
        const QString name = QString::fromLatin1(kMonthNames[m]);
        if (code == AmountTooLargeCode(m))
            return QStringLiteral("Amount in Part II, Box 15 for ") + name + QStringLiteral(" is more than 9,999.99");
        if (code == QLatin1String(kMissing[m]))
            return QStringLiteral("Amount in Part II, Box 15 for ") + name + QStringLiteral(" is required");
        if (code == QLatin1String(kDuplicate[m]))
            return QStringLiteral("Box 14 and 15 for ") + name + QStringLiteral(" should be blank");
    }
    return QString();
}

// One filled cell among all the lines is enough to count as coverage. Cells are not trimmed, so
// one that holds only a blank counts as filled.
QString CoverageFinding(const QStringList& coveredCells, const QString& coverageBox)
{
    bool anyone = false;
    for (const QString& c : coveredCells)
        anyone = anyone || !c.isEmpty();
    if (anyone && coverageBox.isEmpty())
        return QStringLiteral("SelfInsured");
    if (!anyone && !coverageBox.isEmpty())
        return QStringLiteral("CoveredMissed");
    return QString();
}

std::vector<LineFinding> CoveredPersonFindings(const QString& name, const QString& ssn, const QString& dob)
{
    std::vector<LineFinding> out;
    // An SSN that is not a number once its dashes are gone is judged as a short one.
    QString judgedSsn = ssn;
    if (!ssn.isEmpty() && !IsNumeric(StripDashes(ssn)))
        judgedSsn = QStringLiteral("123-45-67");

    // The name tests exclude one another, so a line earns at most one of them. A name with neither
    // SSN nor date of birth gets the SSN code under the name's label; the SSN test below then has
    // nothing to judge, so that code is not given twice.
    if (name.isEmpty() && (!ssn.isEmpty() || !dob.isEmpty()))
        out.push_back({QStringLiteral("InvalidName"), QStringLiteral("Record Invalid Name")});
    // The screens refuse a name their printed column cannot show whole; a file brings it no further.
    if (name.size() > kCoveredNameMost)
        out.push_back({QStringLiteral("LongName"), QStringLiteral("Record Invalid Name")});
    else if (!name.isEmpty() && ssn.isEmpty() && dob.isEmpty())
        out.push_back({QStringLiteral("InvalidSSN"), QStringLiteral("Record Invalid Name")});
    // The SSN box's own rule: an SSN the IRS issues, laid out ddd-dd-dddd.
    if (!judgedSsn.isEmpty() && !IsValidSsn(judgedSsn))
        out.push_back({QStringLiteral("InvalidSSN"), QStringLiteral("Record Invalid SSN")});
    if (!dob.isEmpty() && !IsValidBirthDate(dob))
        out.push_back({QStringLiteral("InvalidDOB"), QStringLiteral("Record Invalid DOB")});
    return out;
}

QString CoveredMonthsFinding(const QString& name, const QString& ssn, const QString& dob, const QString& allMonths,
                             const QStringList& months)
{
    // A line without a person is not in use, and months marked on it earn nothing here.
    if (name.isEmpty() && ssn.isEmpty() && dob.isEmpty())
        return QString();
    bool anyMonth = false;
    for (const QString& m : months)
        anyMonth = anyMonth || !m.isEmpty();
    // Equal means exactly one side is marked, which is right: no all-months mark and some month,
    // or the mark and no month. Otherwise both or neither are marked, and anyMonth tells which.
    if (allMonths.isEmpty() == anyMonth)
        return QString();
    return anyMonth ? QStringLiteral("InvalidMonth") : QStringLiteral("NoMonth");
}

QString CoveredLineMessage(const QString& code, int line)
{
    const QString n = QString::number(line);
    if (code == QLatin1String("InvalidName"))
        return QStringLiteral("Line ") + n + QStringLiteral(" Covered Name is invalid");
    if (code == QLatin1String("InvalidSSN"))
        return QStringLiteral("Line ") + n + QStringLiteral(" Covered SSN is invalid");
    if (code == QLatin1String("LongName"))
        return QStringLiteral("Line ") + n + QStringLiteral(" Covered Name is longer than %1 characters").arg(kCoveredNameMost);
    if (code == QLatin1String("InvalidDOB"))
        return QStringLiteral("Line ") + n + QStringLiteral(" Covered DOB is invalid");
    if (code == QLatin1String("InvalidMonth"))
        return QStringLiteral("Line ") + n
               + QStringLiteral(" cannot have both all 12 months and individuals months selected");
    if (code == QLatin1String("NoMonth"))
        return QStringLiteral("Line ") + n + QStringLiteral(" has neither all 12 months nor any individual month selected");
    return QString();
}

// Only decides; the caller changes the columns. For "A" the company fills the employer part only
// where its name is empty, and the issuer part in any case. For "E" the employer part is emptied
// and the issuer part filled only where its name is empty. B, C, D and F leave the employer part
// alone. Any other code, the empty one included, changes nothing.
IssuerFill IssuerFillFor(const QString& origin, bool employerNameEmpty, bool issuerNameEmpty)
{
    const QString code = origin.toUpper();
    IssuerFill fill;
    if (code == QLatin1String("A")) {
        fill.fillEmployer = employerNameEmpty;
        fill.fillIssuer = true;
    } else if (code == QLatin1String("E")) {
        fill.clearEmployer = true;
        fill.fillIssuer = issuerNameEmpty;
    } else if (code == QLatin1String("B") || code == QLatin1String("C") || code == QLatin1String("D")
               || code == QLatin1String("F")) {
        fill.fillIssuer = true;
    }
    return fill;
}

} // namespace import_rules
