#pragma once

#include "ZIRKBuiltBands.h"

#include <cstdint>
#include <vector>

// One band-limited copy of a position's cycle, serving phase increments in
// (rangeBottom, rangeTop]. Tables are filled lazily: `regenerate` asks the renderer to
// synthesise the table before its first read.
class CZIRKWaveTableFreq
{
public:
    static constexpr int defaultLength = 2048;

    CZIRKWaveTableFreq() = default;
    // A copy owns its samples: it never holds a slot of the built bands.
    CZIRKWaveTableFreq (const CZIRKWaveTableFreq& other);
    CZIRKWaveTableFreq& operator= (const CZIRKWaveTableFreq& other);
    CZIRKWaveTableFreq (CZIRKWaveTableFreq&& other) noexcept;
    CZIRKWaveTableFreq& operator= (CZIRKWaveTableFreq&& other) noexcept;
    ~CZIRKWaveTableFreq() { unshare(); }

    bool stale = false;
    float rangeTop = 0.0f;
    float rangeBottom = 0.0f;
    float origRangeTop = 0.0f;
    float origRangeBottom = 0.0f;
    int tableLength = defaultLength;
    int numHarmonics = 0;
    float wtfxValue = 0.0f;
    int wtfxType = 0;
    // The band's memory. Its size says whether the band can be read; while the band plays a
    // slot of the built bands, the samples are there (see samples()) and this keeps only the
    // memory a copy would take, so what fits where stays as without sharing.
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

    // The samples to play: a held slot of the built bands, or the band's own table.
    const float* samples() const noexcept { return sharedSlot >= 0 ? sharedStore->samplesOf (sharedSlot) : table.data(); }
    bool isShared() const noexcept { return sharedSlot >= 0; }
    int getSharedSlot() const noexcept { return sharedSlot; }
    // False once the held slot went to another build, which holding it should prevent.
    bool isShareIntact() const noexcept
    {
        return sharedSlot < 0 || sharedStore->generationOf (sharedSlot) == sharedGeneration;
    }
    // Plays `slot` of `store` from now on (the table must already have the band's size).
    void share (ZIRKBuiltBands& store, int slot) noexcept
    {
        store.pin (slot);
        unshare();
        sharedStore = &store;
        sharedSlot = slot;
        sharedGeneration = store.generationOf (slot);
    }
    // Lets go of the held slot; the table's own samples count again.
    void unshare() noexcept
    {
        if (sharedSlot >= 0)
            sharedStore->unpin (sharedSlot);
        sharedStore = nullptr;
        sharedSlot = -1;
    }
    // The held slot's samples copied into the table, which then stands alone.
    void materialise() noexcept;
    // Exchanges the samples (memory and held slot) with another band.
    void swapSamples (CZIRKWaveTableFreq& other) noexcept;

    // Copies every field into existing storage, so a reused slot does not reallocate; the copy
    // lends nothing.
    void assignFrom (const CZIRKWaveTableFreq& other);

private:
    void copyFieldsFrom (const CZIRKWaveTableFreq& other);
    // Everything but the samples and the slot held.
    void copyScalarsFrom (const CZIRKWaveTableFreq& other) noexcept;

    ZIRKBuiltBands* sharedStore = nullptr;
    int sharedSlot = -1;
    uint32_t sharedGeneration = 0;
};
