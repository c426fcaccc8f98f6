/*
 * Builds version texts and looks them up in two fixed tables, one for the help engine and one for
 * the browser. FileVersionText makes a text from four numbers, the name functions match such a
 * text whole against a row, and the minimum functions find a row by its code. MeetsMinimum then
 * compares a version text with a minimum. Nothing here keeps state, and a failed lookup gives
 * "unknown" or no value instead of an error.
 */
#include "help/HelpVersions.h"
#include <array>
#include <cstdint>

namespace help {

namespace {

// A row holds two spellings of one release: minimum is handed out for comparing, version is
// matched to find the name. The first engine row has "4.72.7290" for the one and "4.72.7290.00"
// for the other.
struct Release {
    long code;            // 0: a row for the name only
    const char* minimum;
    const char* version;
    const char* name;
};

const std::array<Release, 11> kEngine{{
    {16, "4.72.7290", "4.72.7290.00", "1.0"},
    {17, "4.72.7323", "4.72.7323.00", "1.1"},
    {18, "4.72.7325", "4.72.7325.00", "1.1a"},
    {19, "4.72.8164.0", "4.72.8164.00", "1.1b"},
    {20, "4.73.8252", "4.73.8252.00", "1.2"},
    {21, "4.73.8412", "4.73.8412.00", "1.21"},
    {22, "4.73.8474", "4.73.8474.00", "1.21a"},
    {23, "4.73.8561", "4.73.8561.00", "1.22"},
    {24, "4.74.8566", "4.74.8566.00", "1.3 Beta"},
    {25, "4.74.8637", "4.74.8637.00", "1.3 Platform Preview Beta"},
    {26, "4.74.8702", "4.74.8702.00", "1.3"},
}};

const std::array<Release, 20> kBrowser{{
    {256, "4.70.1155", "4.70.1155.0000", "3.0"},
    {257, "4.70.1158", "4.70.1158.0000", "3.0 OSR2"},
    {258, "4.70.1215", "4.70.1215.0000", "3.02"},
    {259, "4.70.1300", "4.70.1300.0000", "3.02"},
    {260, "4.71.1008.3", "4.71.1008.3000", "4.0 PP2"},
    {261, "4.71.1712.5", "4.71.1712.5000", "4.0"},
    {262, "4.72.2106.7", "4.72.2106.7000", "4.01"},
    {263, "4.72.3110.03", "4.72.3110.0300", "4.0 SP1"},
    {264, "4.72.3612.1707", "4.72.3612.1707", "4.0 SP2"},
    {265, "5.00.0518.5", "5.00.0518.5000", "5.0 beta 1"},
    {266, "5.00.0910.1308", "5.00.0910.1308", "5.0 beta 2"},
    {267, "5.00.2014.213", "5.00.2014.2130", "5.0"},
    {268, "5.00.2314.1000", "5.00.2314.1000", "5.0a"},
    {269, "5.00.2614.3500", "5.00.2614.3500", "5.0b"},
    {270, "5.0.2717.2000", "5.00.2717.2000", "5.0c (Icon Security Issue Update)"},
    {271, "5.00.2721.1400", "5.00.2721.1400", "5.0d (ImportExport Favorites Issue Update)"},
    {272, "5.00.2919.800", "5.00.2919.800", "5.x (RC1, build 5.00.2072)"},
    {273, "5.00.2919.3800", "5.00.2919.3800", "5.x (RC2, build 5.00.2128)"},
    {0, "5.00.2919.6307", "5.00.2919.6307", "5.01"},
    {0, "5.50.3825.1300", "5.50.3825.1300", "5.5 Platform Preview"},
}};

template <size_t N>
QString NameOf(const std::array<Release, N>& table, const QString& version)
{
    for (const Release& r : table) {
        if (version.compare(QLatin1String(r.version), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(r.name);
    }
    return QStringLiteral("unknown");
}

template <size_t N>
std::optional<QString> MinimumOf(const std::array<Release, N>& table, long code)
{
    for (const Release& r : table) {
        // Code 0 marks several rows, so it is no key: without the first test, asking the browser
        // table for 0 would return "5.00.2919.6307".
        if (r.code != 0 && r.code == code)
            return QString::fromLatin1(r.minimum);
    }
    return std::nullopt;
}

// Pads but never cuts: with two digits, 5 gives "05", -5 gives "-05" and 8252 stays "8252".
QString Padded(int value, int digits)
{
    // A negative part keeps its sign in front of the zeros, as the number format writes it.
    const QString digitsText = QString::number(value < 0 ? -value : value).rightJustified(digits, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digitsText : digitsText;
}

} // namespace

QString FileVersionText(int major, int minor, int build, int revision)
{
    // Numbers beyond 16 bits wrap: a build of 40000 becomes -25536, fails the test below and takes
    // the short form.
    const int ma = std::int16_t(major), mi = std::int16_t(minor), bu = std::int16_t(build), re = std::int16_t(revision);
    if (bu > 0)
        return QString::number(ma) + QLatin1Char('.') + Padded(mi, 2) + QLatin1Char('.') + Padded(bu, 2)
               + QLatin1Char('.') + Padded(re, 2);
    return QString::number(ma) + QLatin1Char('.') + Padded(mi, 2) + QLatin1Char('.') + Padded(re, 4);
}

QString HelpEngineReleaseName(const QString& versionText) { return NameOf(kEngine, versionText); }
QString BrowserReleaseName(const QString& versionText) { return NameOf(kBrowser, versionText); }
std::optional<QString> HelpEngineMinimum(long code) { return MinimumOf(kEngine, code); }
std::optional<QString> BrowserMinimum(long code) { return MinimumOf(kBrowser, code); }

bool MeetsMinimum(const QString& versionText, const QString& minimumText)
{
    // The order is that of characters, not of numbers. When one text begins the other, the longer
    // sorts later, so "4.72.7290.00" meets "4.72.7290".
    return versionText.compare(minimumText, Qt::CaseInsensitive) >= 0;
}

} // namespace help
