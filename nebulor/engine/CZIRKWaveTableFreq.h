#pragma once

#include <vector>

// One band-limited copy of a position's cycle, serving phase increments in
// (rangeBottom, rangeTop]. Tables are filled lazily: `regenerate` asks the renderer to
// synthesise the table before its first read.
class CZIRKWaveTableFreq
{
public:
    static constexpr int defaultLength = 2048;

    bool stale = false;
    float rangeTop = 0.0f;
    float rangeBottom = 0.0f;
    float origRangeTop = 0.0f;
    float origRangeBottom = 0.0f;
    int tableLength = defaultLength;
    int numHarmonics = 0;
    float wtfxValue = 0.0f;
    int wtfxType = 0;
    std::vector<float> table;
    bool regenerate = false;
    bool isWtfxCacheEntry = false;
    std::vector<float> sourceTable;
    // Above 0: the source is the position's cycle through that effect type at that amount,
    // not filled in (see CZIRKWaveTablePosition::wtfxPendingType).
    int sourcePendingType = 0;
    float sourcePendingAmount = 0.0f;
    // A cache hit exchanges tables instead of copying one: the list band then holds the entry's
    // table (lentFrom = entry index) and the entry the band's old memory (lentTo = band index),
    // until the band changes and gives it back.
    int lentFrom = -1;
    int lentTo = -1;
    // The table is all zeros, built from a silent cycle by an effect that keeps silence: a
    // rebuild of it at another amount gives zeros again, and reading it adds nothing. Set by
    // the build only; anything else that changes the table clears it.
    bool holdsSilence = false;

    // Copies every field into existing storage, so a reused slot does not reallocate; the copy
    // lends nothing.
    void assignFrom (const CZIRKWaveTableFreq& other);
};
