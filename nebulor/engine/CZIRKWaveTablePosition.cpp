/*
 * Keeps the effect cache of one position and finds entries in it. Lookups do not touch the cached
 * bands: they scan wtfxProbes, which mirrors the first maxBands entries and is right only if
 * noteWtfxEntry runs after an entry is filled. That call also refreshes the amount range of the
 * entry's group of eight, which lets the AVX2 search skip whole groups.
 */
#include "CZIRKWaveTablePosition.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <immintrin.h>

namespace
{
using Probes = CZIRKWaveTablePosition::WtfxProbes;

bool probeMatches (const Probes& p, int e, float inc, int type, float amount) noexcept
{
    // Both bounds are strict, so an increment equal to rangeTop finds nothing here, and a NaN
    // amount matches no entry.
    return p.rangeBottom[e] < inc && inc < p.rangeTop[e] && p.wtfxType[e] == type && p.wtfxValue[e] == amount;
}

int findProbeScalar (const Probes& p, int count, float inc, int type, float amount) noexcept
{
    for (int e = count - 1; e >= 0; --e)
        if (probeMatches (p, e, inc, type, amount))
            return e;
    return -1;
}

// Eight entries at a time from the newest group down; the first group with a match holds the
// newest one. The same comparisons as the scalar form, so both find the same entry.
__attribute__ ((target ("avx2"))) int findProbeAvx2 (const Probes& p, int count, float inc, int type, float amount) noexcept
{
    const __m256 vInc = _mm256_set1_ps (inc);
    const __m256 vAmount = _mm256_set1_ps (amount);
    const __m256i vType = _mm256_set1_epi32 (type);
    // Rounds down to the start of the last group: 13 entries give base 8, then 0. With no entries
    // base is -8 and the loop does not run.
    for (int base = (count - 1) & ~7; base >= 0; base -= 8)
    {
        // No amount of the eight is the one asked for when it lies outside their range (NaN
        // compares false and is never skipped).
        if (p.groupLow[base / 8] > amount || amount > p.groupHigh[base / 8])
            continue;
        const __m256 below = _mm256_cmp_ps (_mm256_load_ps (p.rangeBottom + base), vInc, _CMP_LT_OQ);
        const __m256 above = _mm256_cmp_ps (vInc, _mm256_load_ps (p.rangeTop + base), _CMP_LT_OQ);
        const __m256 sameType = _mm256_castsi256_ps (
            _mm256_cmpeq_epi32 (_mm256_load_si256 (reinterpret_cast<const __m256i*> (p.wtfxType + base)), vType));
        const __m256 same = _mm256_cmp_ps (_mm256_load_ps (p.wtfxValue + base), vAmount, _CMP_EQ_OQ);
        auto bits = (unsigned) _mm256_movemask_ps (_mm256_and_ps (_mm256_and_ps (below, above), _mm256_and_ps (sameType, same)));
        const int valid = count - base;
        // Lanes past count may hold leftovers of a cleared cache. With count 13 and base 8, valid
        // is 5 and the mask 0x1F drops lanes 5 to 7.
        if (valid < 8)
            bits &= (1u << valid) - 1u;
        if (bits != 0)
            return base + 31 - __builtin_clz (bits);
    }
    return -1;
}
} // namespace

void CZIRKWaveTablePosition::noteWtfxGroup (int group) noexcept
{
    if (group < 0 || group >= WtfxProbes::numGroups)
        return;
    const float* v = wtfxProbes.wtfxValue + 8 * group;
    float low = v[0], high = v[0];
    bool nan = false;
    for (int j = 0; j < 8; ++j)
    {
        nan = nan || std::isnan (v[j]);
        low = std::min (low, v[j]);
        high = std::max (high, v[j]);
    }
    // Comparisons with NaN are false, so the minimum and maximum would depend on where it stands.
    // Infinite bounds keep the group's other entries findable.
    if (nan)
    {
        low = -std::numeric_limits<float>::infinity();
        high = std::numeric_limits<float>::infinity();
    }
    wtfxProbes.groupLow[group] = low;
    wtfxProbes.groupHigh[group] = high;
}

int CZIRKWaveTablePosition::findWtfxProbe (int count, float inc, int type, float amount) const noexcept
{
    static const bool avx2 = __builtin_cpu_supports ("avx2");
    // The probe arrays end at maxBands; the renderer checks later entries through probeOf. It also
    // passes a found index back as count to get the next older match.
    count = std::min (count, (int) maxBands);
    return avx2 ? findProbeAvx2 (wtfxProbes, count, inc, type, amount) : findProbeScalar (wtfxProbes, count, inc, type, amount);
}

CZIRKWaveTablePosition::CZIRKWaveTablePosition()
    : naiveTable ((size_t) cycleLength, 0.0f),
      naiveTableWtfx ((size_t) cycleLength, 0.0f),
      naiveTableWtfxDisplay ((size_t) cycleLength, 0.0f),
      naiveTableFD ((size_t) cycleLength, std::complex<float> {})
{
    wavetableFreqsWtfx.reserve ((size_t) maxBands);
}

CZIRKWaveTableFreq& CZIRKWaveTablePosition::nextWtfxCacheSlot()
{
    // A reused record still has its old fields and is counted before the caller fills it.
    if ((size_t) numWtfxFreqs < wavetableFreqsWtfx.size())
        return wavetableFreqsWtfx[(size_t) numWtfxFreqs++];
    // Beyond the reserved capacity this moves the records, and references to earlier entries no
    // longer hold.
    wavetableFreqsWtfx.emplace_back();
    numWtfxFreqs = (int) wavetableFreqsWtfx.size();
    return wavetableFreqsWtfx.back();
}

void CZIRKWaveTablePosition::copyGeneratedFrom (const CZIRKWaveTablePosition& other)
{
    dirty = other.dirty;
    numWaveTableFreqs = other.numWaveTableFreqs;
    numWtfxFreqs = other.numWtfxFreqs;
    wavetableFreqs = other.wavetableFreqs;
    // The count is clamped to the records that exist: 3 valid entries out of 10 records copy 3.
    // Indices stay the same, so the probes can be copied as they are.
    wavetableFreqsWtfx.assign (other.wavetableFreqsWtfx.begin(),
                               other.wavetableFreqsWtfx.begin()
                                   + (std::ptrdiff_t) std::min ((size_t) std::max (other.numWtfxFreqs, 0),
                                                                other.wavetableFreqsWtfx.size()));
    wtfxProbes = other.wtfxProbes;
}
