/*
 * Copies, moves and exchanges bands so that a pinned built-band slot is let go once for each pin.
 * A copy reads the source through samples() and ends with samples of its own. A move or a swap
 * hands the pin over without pinning again, so the slot's samples are not copied.
 */
#include "CZIRKWaveTableFreq.h"

#include <algorithm>
#include <utility>

CZIRKWaveTableFreq::CZIRKWaveTableFreq (const CZIRKWaveTableFreq& other)
{
    copyFieldsFrom (other);
}

CZIRKWaveTableFreq& CZIRKWaveTableFreq::operator= (const CZIRKWaveTableFreq& other)
{
    if (&other != this)
        copyFieldsFrom (other);
    return *this;
}

CZIRKWaveTableFreq::CZIRKWaveTableFreq (CZIRKWaveTableFreq&& other) noexcept
{
    *this = std::move (other);
}

CZIRKWaveTableFreq& CZIRKWaveTableFreq::operator= (CZIRKWaveTableFreq&& other) noexcept
{
    if (&other == this)
        return *this;
    unshare();
    copyScalarsFrom (other);
    table = std::move (other.table);
    sourceTable = std::move (other.sourceTable);
    // The hold moves with the samples.
    sharedStore = other.sharedStore;
    sharedSlot = other.sharedSlot;
    sharedGeneration = other.sharedGeneration;
    // Cleared by hand, not through unshare(): the pin now belongs to this band, and the destructor
    // of other would give it back a second time.
    other.sharedStore = nullptr;
    other.sharedSlot = -1;
    return *this;
}

void CZIRKWaveTableFreq::copyScalarsFrom (const CZIRKWaveTableFreq& other) noexcept
{
    stale = other.stale;
    rangeTop = other.rangeTop;
    rangeBottom = other.rangeBottom;
    origRangeTop = other.origRangeTop;
    origRangeBottom = other.origRangeBottom;
    tableLength = other.tableLength;
    numHarmonics = other.numHarmonics;
    wtfxValue = other.wtfxValue;
    wtfxType = other.wtfxType;
    regenerate = other.regenerate;
    isWtfxCacheEntry = other.isWtfxCacheEntry;
    sourcePendingType = other.sourcePendingType;
    sourcePendingAmount = other.sourcePendingAmount;
    lentFrom = other.lentFrom;
    lentTo = other.lentTo;
    holdsSilence = other.holdsSilence;
}

void CZIRKWaveTableFreq::copyFieldsFrom (const CZIRKWaveTableFreq& other)
{
    unshare();
    copyScalarsFrom (other);
    // The samples may lie in a slot, but their count is the size of the source's own table.
    const float* s = other.samples();
    table.assign (s, s + other.table.size());
    sourceTable.assign (other.sourceTable.begin(), other.sourceTable.end());
}

void CZIRKWaveTableFreq::assignFrom (const CZIRKWaveTableFreq& other)
{
    if (&other == this)
        return;
    copyFieldsFrom (other);
    // copyFieldsFrom has just brought over the source's lending indices, so this must come after
    // it.
    lentFrom = lentTo = -1;
}

void CZIRKWaveTableFreq::materialise() noexcept
{
    if (sharedSlot < 0)
        return;
    // Fetched before unshare(), after which samples() would point at the table itself.
    const float* s = samples();
    std::copy (s, s + table.size(), table.begin());
    unshare();
}

void CZIRKWaveTableFreq::swapSamples (CZIRKWaveTableFreq& other) noexcept
{
    // Ranges, effect settings, lending indices and holdsSilence stay behind, so the caller has to
    // bring those into line.
    table.swap (other.table);
    std::swap (sharedStore, other.sharedStore);
    std::swap (sharedSlot, other.sharedSlot);
    std::swap (sharedGeneration, other.sharedGeneration);
}
