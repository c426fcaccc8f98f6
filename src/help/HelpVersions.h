// Version texts and release names of the help engine and of the browser control behind it, and
// the test against a minimum release chosen by code.
#pragma once
#include <QString>
#include <optional>

namespace help {

// major.minor(2 digits).build(2).revision(2) when build > 0, else major.minor(2).revision(4);
// each part read as a signed 16-bit number, padded with leading zeros.
QString FileVersionText(int major, int minor, int build, int revision);

// The release name of a version text (matched whole, letter case ignored), or "unknown".
QString HelpEngineReleaseName(const QString& versionText);
QString BrowserReleaseName(const QString& versionText);

// The minimum version text of a release code (16-26 for the engine, 256-273 for the browser), or
// nothing for a code the tables do not hold.
std::optional<QString> HelpEngineMinimum(long code);
std::optional<QString> BrowserMinimum(long code);

// Whether the version sorts at or after the minimum as text, letter case ignored.
bool MeetsMinimum(const QString& versionText, const QString& minimumText);

} // namespace help
