/*
 * Fills a location record in one call, overwriting all six values whatever they held.
 */
#include "data/CLocRecs.h"

void CLocRecs::AddData(long nLCode, const QString& strLoc, const QString& strType, bool bNew, bool bHasAssets,
                       bool bZapIt)
{
    locCode_ = nLCode;
    locLabel_ = strLoc;
    locType_ = strType;
    isNew_ = bNew;
    hasAssets_ = bHasAssets;
    zapIt_ = bZapIt;
}
