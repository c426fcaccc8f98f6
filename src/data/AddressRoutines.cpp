#include "data/AddressRoutines.h"
#include "data/ValueRules.h"
#include "data/TextRoutines.h"
#include "data/TinRoutines.h"
#include <QRegularExpression>

const QStringList& StateCodes()
{
    static const QStringList codes = {
        "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID", "IL", "IN",
        "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NV", "NH",
        "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT",
        "VT", "VA", "WA", "WV", "WI", "WY",
        "AS", "FM", "GU", "MH", "MP", "PR", "PW", "VI",
        "AA", "AE", "AP"};
    return codes;
}

bool IsStateCode(const QString& state)
{
    return state.size() == 2 && StateCodes().contains(state, Qt::CaseInsensitive);
}

namespace {

// The whole text matches: '$' would also match before a final line feed.
bool WholeMatch(const QRegularExpression& pattern, const QString& text)
{
    const QRegularExpressionMatch m = pattern.match(text);
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == text.size();
}

} // namespace

bool IsZipCode(const QString& zip)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{5}(-?\\d{4})?$"), QRegularExpression::DontCaptureOption);
    // \d would also take digits of other scripts.
    for (const QChar c : zip)
        if (c.isDigit() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    return WholeMatch(pattern, zip);
}

bool IsPhoneNumber(const QString& phone)
{
    static const QRegularExpression layout(QStringLiteral("^\\([0-9]{3}\\) [0-9]{3}-[0-9]{4}$"));
    return phone.size() == 14 && WholeMatch(layout, phone);
}

QString PhoneLaidOut(const QString& text)
{
    // The value table's reading: ten digits in any layout, a leading country code 1 read as such;
    // "518-555-0100 x2" is not ten digits laid out otherwise and stays as it is.
    const ValueReading r = ReadValue(ValueKind::Phone, text);
    return r.taken && !r.none ? r.stored : text;
}
