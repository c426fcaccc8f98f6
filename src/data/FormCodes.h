// The codes of Form 1095-C Part II, one list each for the code boxes of the screen, its save, both
// imports and the e-file data.
#pragma once
#include <QString>
#include <QStringList>

// Line 14, the offer of coverage: an empty entry, then "1A" to "1I", in the order of the box's list.
const QStringList& OfferOfCoverageCodes();
// Line 16, the section 4980H safe harbor: an empty entry, then "2A" to "2I".
const QStringList& SafeHarborCodes();

// A code of the line as the form holds it: none (empty, or blanks alone), or exactly one of the
// line's codes, in capitals, without blanks around it.
bool IsOfferOfCoverageCode(const QString& code);
bool IsSafeHarborCode(const QString& code);
