#include "CZIRKWaveTableFreq.h"

void CZIRKWaveTableFreq::assignFrom (const CZIRKWaveTableFreq& other)
{
    if (&other == this)
        return;
    stale = other.stale;
    rangeTop = other.rangeTop;
    rangeBottom = other.rangeBottom;
    origRangeTop = other.origRangeTop;
    origRangeBottom = other.origRangeBottom;
    tableLength = other.tableLength;
    numHarmonics = other.numHarmonics;
    wtfxValue = other.wtfxValue;
    wtfxType = other.wtfxType;
    table.assign (other.table.begin(), other.table.end());
    regenerate = other.regenerate;
    isWtfxCacheEntry = other.isWtfxCacheEntry;
    sourceTable.assign (other.sourceTable.begin(), other.sourceTable.end());
    sourcePendingType = other.sourcePendingType;
    sourcePendingAmount = other.sourcePendingAmount;
    holdsSilence = other.holdsSilence;
    lentFrom = lentTo = -1;
}
