/*
 * Keeps two fixed code lists, each built on first use and handed out by reference, and tests codes
 * against them.
 */
#include "data/FormCodes.h"

const QStringList& OfferOfCoverageCodes()
{
    static const QStringList codes = {"", "1A", "1B", "1C", "1D", "1E", "1F", "1G", "1H", "1I"};
    return codes;
}

const QStringList& SafeHarborCodes()
{
    static const QStringList codes = {"", "2A", "2B", "2C", "2D", "2E", "2F", "2G", "2H", "2I"};
    return codes;
}

// Trimming serves only the test for blanks: "1A" passes, "1a" and " 1A" do not.
bool IsOfferOfCoverageCode(const QString& code) { return code.trimmed().isEmpty() || OfferOfCoverageCodes().contains(code); }

bool IsSafeHarborCode(const QString& code) { return code.trimmed().isEmpty() || SafeHarborCodes().contains(code); }
