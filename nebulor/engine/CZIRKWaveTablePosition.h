#pragma once

#include "CZIRKWaveTableFreq.h"

#include <array>
#include <complex>
#include <vector>

// One position of a wavetable: the cycle as drawn plus everything derived from it.
// Copied by value; the effect cache keeps its storage beyond `numWtfxFreqs` so that refilling
// it on the audio thread reuses memory.
class CZIRKWaveTablePosition
{
public:
    static constexpr int cycleLength = 2048;
    static constexpr int maxBands = 128;

    CZIRKWaveTablePosition();

    int numWaveTableFreqs = 0;
    int numWtfxFreqs = 0;
    int wtPos = -1;
    std::vector<float> naiveTable;
    std::vector<float> naiveTableWtfx;
    std::vector<float> naiveTableWtfxDisplay;
    bool wtfxTableChanged = false;
    bool wtfxTableValid = false;
    // Above 0: naiveTableWtfx is not filled yet and stands for naiveTable through that effect
    // type at wtfxPendingAmount. Only the display reads it, so rebuilds leave the copy to it.
    int wtfxPendingType = 0;
    float wtfxPendingAmount = 0.0f;
    std::vector<std::complex<float>> naiveTableFD;
    int maxHarmonics = 0;
    bool isInitial = true;
    std::vector<CZIRKWaveTableFreq> wavetableFreqs;
    std::vector<CZIRKWaveTableFreq> wavetableFreqsWtfx;
    bool dirty = false;

    // Empties the effect cache logically; its records stay allocated for reuse.
    // Lent tables stay with the list bands that hold them. The entries' samples are not read
    // again before they are refilled, so the built-band slots they hold are let go.
    void clearWtfxCache() noexcept
    {
        numWtfxFreqs = 0;
        for (auto& band : wavetableFreqs)
            band.lentFrom = -1;
        for (auto& entry : wavetableFreqsWtfx)
        {
            entry.lentTo = -1;
            entry.unshare();
        }
    }
    // The slot for the next cache entry (reused or appended).
    CZIRKWaveTableFreq& nextWtfxCacheSlot();

    // What a cache lookup compares of each entry, side by side: the renderer scans up to
    // maxBands entries for nearly every band it reads while an effect amount moves.
    struct WtfxProbe
    {
        float rangeBottom = 0.0f, rangeTop = 0.0f, wtfxValue = 0.0f;
        int wtfxType = 0;
    };
    // Field by field, so that eight entries are compared at once.
    struct WtfxProbes
    {
        alignas (32) float rangeBottom[maxBands] {};
        alignas (32) float rangeTop[maxBands] {};
        alignas (32) float wtfxValue[maxBands] {};
        alignas (32) int wtfxType[maxBands] {};
        // The lowest and highest amount of each eight entries (written or not): a lookup skips
        // the eight when its amount is not near that range. Infinite when one of them is NaN.
        static constexpr int numGroups = maxBands / 8;
        float groupLow[numGroups] {};
        float groupHigh[numGroups] {};
    };
    WtfxProbes wtfxProbes;
    // After a cache entry's ranges, amount or type were written.
    void noteWtfxEntry (const CZIRKWaveTableFreq& entry) noexcept
    {
        const auto i = &entry - wavetableFreqsWtfx.data();
        if (i >= 0 && i < (std::ptrdiff_t) maxBands)
        {
            wtfxProbes.rangeBottom[i] = entry.rangeBottom;
            wtfxProbes.rangeTop[i] = entry.rangeTop;
            wtfxProbes.wtfxValue[i] = entry.wtfxValue;
            wtfxProbes.wtfxType[i] = entry.wtfxType;
            noteWtfxGroup ((int) i / 8);
        }
    }
    void noteWtfxGroup (int group) noexcept;
    WtfxProbe probeOf (int e) const noexcept
    {
        if (e < maxBands)
            return { wtfxProbes.rangeBottom[e], wtfxProbes.rangeTop[e], wtfxProbes.wtfxValue[e], wtfxProbes.wtfxType[e] };
        const auto& entry = wavetableFreqsWtfx[(size_t) e];
        return { entry.rangeBottom, entry.rangeTop, entry.wtfxValue, entry.wtfxType };
    }
    // The newest of the first `count` (at most maxBands) entries that serves increment `inc`
    // at exactly `amount` of effect `type`, or -1.
    int findWtfxProbe (int count, float inc, int type, float amount) const noexcept;
    // A copy holding only the valid cache entries.
    void copyGeneratedFrom (const CZIRKWaveTablePosition& other);
};
