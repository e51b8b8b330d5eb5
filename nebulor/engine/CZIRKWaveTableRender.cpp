#include "CZIRKWaveTable.h"

#include <algorithm>
#include <cstring>

#include <immintrin.h>

// Playing a table: the voices' block reads and their mixes.

namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;

bool validIndex (const std::vector<CZIRKWaveTablePosition>& list, int i) noexcept
{
    return i >= 0 && (size_t) i < list.size();
}

// One unison voice read from a band by linear interpolation, times gain, added into d0 (and d1
// when given). The eight-lane reads below do the same operations in the same order, so they give
// the same sums.
inline float interpolate (const float* table, float phase) noexcept
{
    const float x = 2048.0f * phase;
    const int i = (int) x;
    const float f = x - (float) i;
    const float A = table[i & (N - 1)];
    const float B = table[(i + 1) & (N - 1)];
    return A - f * A + f * B;
}

void addInterpolatedScalar (const float* table, const float* ph, int n, float gain, float* d0, float* d1) noexcept
{
    for (int s = 0; s < n; ++s)
    {
        const float v = interpolate (table, ph[s]) * gain;
        d0[s] += v;
        if (d1 != nullptr)
            d1[s] += v;
    }
}

// The harmonics band `band` would be built with for increment inc at an effect: a band or cache
// entry built for another voice's increment with other harmonics plays other samples, and which
// voice built it last depends on how the host's blocks order the voices' reads.
int effectHarmonicsFor (const CZIRKWaveTableFreq& band, float inc) noexcept
{
    return CZIRKWaveTable::harmonicsBelow (CZIRKWaveTable::effectBandTop (band.rangeBottom, band.rangeTop, inc));
}

bool bandNeedsEffectBuild (const CZIRKWaveTableFreq& band, float amount, int type, float inc) noexcept
{
    if (CZIRKWaveTable::freqNeedsWtfxUpdate (band, amount, type))
        return true;
    return type > 0 && type != CZIRKWaveTableEffects::fmFromNextType
           && CZIRKWaveTable::harmonicsBelow (band.rangeTop) != effectHarmonicsFor (band, inc);
}

// The band that serves increment inc, searched from band b (the one used last).
int chooseBand (const std::vector<CZIRKWaveTableFreq>& bands, int numBands, int b, float inc) noexcept
{
    if (b >= numBands || b < 0)
        b = numBands - 1;
    if (inc <= bands[(size_t) b].rangeBottom)
    {
        while (b > 0)
        {
            const auto& below = bands[(size_t) b - 1];
            if (below.rangeTop < inc || below.stale)
                break;
            --b;
        }
    }
    else if (inc > bands[(size_t) b].rangeTop)
    {
        for (;;)
        {
            if (b >= numBands - 1 || bands[(size_t) b].stale)
                break;
            ++b;
            if (! (bands[(size_t) b].rangeTop <= inc))
                break;
        }
    }
    if (inc <= bands[(size_t) b].rangeBottom || inc > bands[(size_t) b].rangeTop)
        b = numBands - 1;
    return b;
}


// How a voice block's reads make its output: the start position's pair of reads, each faded
// from the start amount's read to the end amount's, blended by the place between the two; the
// same at the end position; the start's mix faded into the end's while moving.
struct VoiceMix
{
    enum
    {
        r0s, r0e, r0ns, r0ne, r1s, r1e, r1ns, r1ne, numReads
    };
    bool fxChanged = false, hasNext0 = false, moves = false, hasNext1 = false;
    bool endLikeStart = false; // the end reads are the start reads: the end pair's fades are the start pair's
    float frac0 = 0.0f, frac1 = 0.0f;
    int rampFirst = 0, rampLength = 1;
    bool store = false; // write the mix, or add it to what the output holds
};

struct MixShares
{
    __m256 keep0, take0, keep1, take1, length;
};

__attribute__ ((target ("avx2"))) inline MixShares mixShares (const VoiceMix& m) noexcept
{
    return { _mm256_set1_ps (1.0f - m.frac0), _mm256_set1_ps (m.frac0), _mm256_set1_ps (1.0f - m.frac1),
             _mm256_set1_ps (m.frac1), _mm256_set1_ps ((float) m.rampLength) };
}

// The fade share of samples s..s+7 from their place in the cycle alone, so a cycle that calls cut
// into pieces ramps as it does in one piece; past the crossfade (first + i) / length >= 1 gives 1.
__attribute__ ((target ("avx2"))) inline __m256 fadeShare (const VoiceMix& m, const MixShares& k, int s) noexcept
{
    const __m256i index = _mm256_add_epi32 (_mm256_set1_epi32 (m.rampFirst + s), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
    const __m256 share = _mm256_div_ps (_mm256_cvtepi32_ps (_mm256_max_epi32 (index, _mm256_setzero_si256())), k.length);
    return _mm256_min_ps (share, _mm256_set1_ps (1.0f));
}

__attribute__ ((target ("avx2"))) inline __m256 fadeTo (__m256 a, __m256 b, __m256 R) noexcept
{
    return _mm256_add_ps (a, _mm256_mul_ps (_mm256_sub_ps (b, a), R));
}

// One channel's eight samples of the mix from the eight reads' values, with the operations of
// fading and blending buffers one after the other, in their order.
__attribute__ ((target ("avx2"))) inline __m256 mixReads (const VoiceMix& m, const MixShares& k, const __m256* v,
                                                          __m256 R) noexcept
{
    __m256 X0 = v[VoiceMix::r0s];
    if (m.fxChanged)
        X0 = fadeTo (X0, v[VoiceMix::r0e], R);
    __m256 Y0 = _mm256_setzero_ps();
    __m256 M1 = X0;
    if (m.hasNext0)
    {
        Y0 = v[VoiceMix::r0ns];
        if (m.fxChanged)
            Y0 = fadeTo (Y0, v[VoiceMix::r0ne], R);
        M1 = _mm256_add_ps (_mm256_mul_ps (X0, k.keep0), _mm256_mul_ps (Y0, k.take0));
    }
    if (! m.moves)
        return M1;
    __m256 X1 = X0, Y1 = Y0;
    if (! m.endLikeStart)
    {
        X1 = v[VoiceMix::r1s];
        if (m.fxChanged)
            X1 = fadeTo (X1, v[VoiceMix::r1e], R);
        if (m.hasNext1)
        {
            Y1 = v[VoiceMix::r1ns];
            if (m.fxChanged)
                Y1 = fadeTo (Y1, v[VoiceMix::r1ne], R);
        }
    }
    const __m256 M3 = m.hasNext1 ? _mm256_add_ps (_mm256_mul_ps (X1, k.keep1), _mm256_mul_ps (Y1, k.take1)) : X1;
    return fadeTo (M1, M3, R);
}

__attribute__ ((target ("avx2"))) inline void writeMix (const VoiceMix& m, float* o, __m256 v, bool full,
                                                        __m256i lanes) noexcept
{
    if (! m.store)
        v = _mm256_add_ps (full ? _mm256_loadu_ps (o) : _mm256_maskload_ps (o, lanes), v);
    if (full)
        _mm256_storeu_ps (o, v);
    else
        _mm256_maskstore_ps (o, lanes, v);
}

__attribute__ ((target ("avx2"))) inline __m256i laneMask (int remaining) noexcept
{
    return _mm256_cmpgt_epi32 (_mm256_set1_epi32 (remaining), _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7));
}

// The mix of reads already in buffers (each read's two channels), in one pass.
__attribute__ ((target ("avx2"))) void mixBuffersAvx2 (const VoiceMix& m, const float* const (&reads)[VoiceMix::numReads][2],
                                                       int n, float* left, float* right) noexcept
{
    const MixShares k = mixShares (m);
    const bool ramps = m.fxChanged || m.moves;
    float* out[2] = { left, right };
    for (int s = 0; s < n; s += 8)
    {
        const bool full = n - s >= 8;
        const __m256i lanes = laneMask (n - s);
        const __m256 R = ramps ? fadeShare (m, k, s) : _mm256_set1_ps (1.0f);
        for (int ch = 0; ch < 2; ++ch)
        {
            __m256 v[VoiceMix::numReads];
            for (int w = 0; w < VoiceMix::numReads; ++w)
                v[w] = reads[w][ch] == nullptr ? _mm256_setzero_ps()
                                               : full ? _mm256_loadu_ps (reads[w][ch] + s)
                                                      : _mm256_maskload_ps (reads[w][ch] + s, lanes);
            writeMix (m, out[ch] + s, mixReads (m, k, v, R), full, lanes);
        }
    }
}

// A voice block's reads and mixes in one pass: each unison voice's place in the cycle is found
// once for all the bands it reads, and the mixes run on the sums while they are in registers.
// The sums are the separate reads' sums, in the same order, so the output is the same to the bit.
struct FusedTables
{
    // Left as they are until filled: a voice block makes one, and only the first numTables
    // tables are read.
    const float* tables[VoiceMix::numReads];
    int numTables = 0;
    int source[VoiceMix::numReads]; // each read's table, numTables for a silent read
    const float* buffered[VoiceMix::numReads][2]; // a read's sums made into a buffer before, or nullptr
};

// Where eight samples of one unison voice fall in the cycle: the index of each one's pair of
// neighbours and its fraction between them. A read of eight samples' neighbours as 64-bit pairs
// is cheaper than two eight-lane gathers on the machines we run on; the last index pairs with
// sample 0, so it takes its neighbours from broadcasts instead.
struct CyclePlace
{
    alignas (32) int at[8];
    __m256 f, atEnd;
    bool anyAtEnd; // rare (one index in N): the other reads skip the broadcasts and blends
};

__attribute__ ((target ("avx2"))) inline void findPlace (CyclePlace& c, const float* ph, bool full, __m256i lanes) noexcept
{
    const __m256i mask = _mm256_set1_epi32 (N - 1);
    const __m256 x = _mm256_mul_ps (_mm256_set1_ps (2048.0f), full ? _mm256_loadu_ps (ph) : _mm256_maskload_ps (ph, lanes));
    const __m256i i = _mm256_cvttps_epi32 (x);
    c.f = _mm256_sub_ps (x, _mm256_cvtepi32_ps (i));
    const __m256i wrapped = _mm256_and_si256 (i, mask);
    _mm256_store_si256 (reinterpret_cast<__m256i*> (c.at), _mm256_min_epi32 (wrapped, _mm256_set1_epi32 (N - 2)));
    // The indices are read back from memory: eight loads cost less than eight lane extractions,
    // which the compiler picks otherwise.
    asm ("" : "+m" (c.at));
    c.atEnd = _mm256_castsi256_ps (_mm256_cmpeq_epi32 (wrapped, mask));
    c.anyAtEnd = _mm256_movemask_ps (c.atEnd) != 0;
}

// The same operations as interpolate(), times the voice's gain; a gain of 1 leaves the value
// as the multiplication would (also a denormal: the sums it goes into read it as zero).
template <bool UnitGain = false>
__attribute__ ((target ("avx2"))) inline __m256 readBand (const float* table, const CyclePlace& c, __m256 g) noexcept
{
    // Two samples' neighbours in one register: the second pair loaded straight into the high half.
    auto pairs = [table, &c] (int j, int k)
    {
        const __m128 first = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (table + c.at[j])));
        return _mm_loadh_pi (first, reinterpret_cast<const __m64*> (table + c.at[k]));
    };
    // lo: A0 B0 A1 B1 | A4 B4 A5 B5, hi: A2 B2 A3 B3 | A6 B6 A7 B7
    const __m256 lo = _mm256_set_m128 (pairs (4, 5), pairs (0, 1));
    const __m256 hi = _mm256_set_m128 (pairs (6, 7), pairs (2, 3));
    __m256 A = _mm256_shuffle_ps (lo, hi, 0x88);
    __m256 B = _mm256_shuffle_ps (lo, hi, 0xDD);
    if (c.anyAtEnd)
    {
        A = _mm256_blendv_ps (A, _mm256_set1_ps (table[N - 1]), c.atEnd);
        B = _mm256_blendv_ps (B, _mm256_set1_ps (table[0]), c.atEnd);
    }
    const __m256 v = _mm256_add_ps (_mm256_sub_ps (A, _mm256_mul_ps (c.f, A)), _mm256_mul_ps (c.f, B));
    if constexpr (UnitGain)
        return v;
    else
        return _mm256_mul_ps (v, g);
}

// A voice alone or the middle one of an odd count goes to both sides at 0.707, the others
// alternate left and right; slot 0 is inverted when asked.
struct UnisonRoute
{
    float gain;
    bool both;
    int side;
};

inline UnisonRoute unisonRoute (int u, int numUnison, bool invert) noexcept
{
    const float sign = (u == 0 && invert) ? -1.0f : 1.0f;
    const bool both = numUnison == 1 || (u == 0 && (numUnison & 1) != 0);
    return { both ? sign * 0.707f : sign, both, (u & 1) == 0 ? 0 : 1 };
}

// All unison voices of one band read in one pass, added into what left and right hold: per
// sample the additions of the voice-by-voice reads, in their order.
__attribute__ ((target ("avx2"))) void addUnisonAvx2 (const float* table, const float* const* phases, int numUnison,
                                                      bool invert, int start, int n, float* left, float* right) noexcept
{
    CyclePlace c;
    for (int s = 0; s < n; s += 8)
    {
        const bool full = n - s >= 8;
        const __m256i lanes = laneMask (n - s);
        __m256 acc[2] = { full ? _mm256_loadu_ps (left + s) : _mm256_maskload_ps (left + s, lanes),
                          full ? _mm256_loadu_ps (right + s) : _mm256_maskload_ps (right + s, lanes) };
        for (int u = 0; u < numUnison; ++u)
        {
            findPlace (c, phases[u] + start + s, full, lanes);
            const auto route = unisonRoute (u, numUnison, invert);
            const __m256 v = readBand (table, c, _mm256_set1_ps (route.gain));
            if (route.both)
            {
                acc[0] = _mm256_add_ps (acc[0], v);
                acc[1] = _mm256_add_ps (acc[1], v);
            }
            else
            {
                acc[route.side] = _mm256_add_ps (acc[route.side], v);
            }
        }
        if (full)
        {
            _mm256_storeu_ps (left + s, acc[0]);
            _mm256_storeu_ps (right + s, acc[1]);
        }
        else
        {
            _mm256_maskstore_ps (left + s, lanes, acc[0]);
            _mm256_maskstore_ps (right + s, lanes, acc[1]);
        }
    }
}

// One unison voice's reads of all T bands added into the sums of its side (Side 2: both sides).
// The sides and the tables are known here, so the sums stay in registers.
template <int T, int Side, bool UnitGain>
__attribute__ ((target ("avx2"))) inline void addVoiceReads (__m256 (&sum)[T][2], const FusedTables& ft,
                                                             const CyclePlace& c, __m256 g) noexcept
{
    for (int t = 0; t < T; ++t)
    {
        const __m256 v = readBand<UnitGain> (ft.tables[t], c, g);
        if constexpr (Side != 1)
            sum[t][0] = _mm256_add_ps (sum[t][0], v);
        if constexpr (Side != 0)
            sum[t][1] = _mm256_add_ps (sum[t][1], v);
    }
}

// Plain: one read and nothing to mix, its sums go to the output as they are. Buffered: some
// reads' sums are in buffers already (ft.buffered).
template <int T, bool Plain = false, bool Buffered = false>
__attribute__ ((target ("avx2"))) void renderFusedAvx2 (const VoiceMix& m, const FusedTables& ft,
                                                        const float* const* phases, int numUnison, bool invert,
                                                        int start, int n, float* left, float* right) noexcept
{
    const MixShares k = mixShares (m);
    const bool ramps = m.fxChanged || m.moves;
    float* out[2] = { left, right };
    CyclePlace c;
    for (int s = 0; s < n; s += 8)
    {
        const bool full = n - s >= 8;
        const __m256i lanes = laneMask (n - s);
        __m256 sum[T][2];
        for (auto& a : sum)
            a[0] = a[1] = _mm256_setzero_ps();
        for (int u = 0; u < numUnison; ++u)
        {
            findPlace (c, phases[u] + start + s, full, lanes);
            const auto route = unisonRoute (u, numUnison, invert);
            const __m256 g = _mm256_set1_ps (route.gain);
            if (route.both)
                addVoiceReads<T, 2, false> (sum, ft, c, g);
            else if (route.gain == 1.0f)
                route.side == 0 ? addVoiceReads<T, 0, true> (sum, ft, c, g) : addVoiceReads<T, 1, true> (sum, ft, c, g);
            else
                route.side == 0 ? addVoiceReads<T, 0, false> (sum, ft, c, g) : addVoiceReads<T, 1, false> (sum, ft, c, g);
        }
        // The mix picks its reads by index: there the sums go to memory, with a silent one last.
        __m256 acc[(size_t) T + 1][2];
        for (int t = 0; t < T; ++t)
            acc[t][0] = sum[t][0], acc[t][1] = sum[t][1];
        acc[T][0] = acc[T][1] = _mm256_setzero_ps();

        if constexpr (Plain)
        {
            writeMix (m, left + s, acc[0][0], full, lanes);
            writeMix (m, right + s, acc[0][1], full, lanes);
            continue;
        }
        const __m256 R = ramps ? fadeShare (m, k, s) : _mm256_set1_ps (1.0f);
        for (int ch = 0; ch < 2; ++ch)
        {
            __m256 v[VoiceMix::numReads];
            for (int w = 0; w < VoiceMix::numReads; ++w)
            {
                if constexpr (Buffered)
                {
                    if (const float* b = ft.buffered[w][ch])
                    {
                        v[w] = full ? _mm256_loadu_ps (b + s) : _mm256_maskload_ps (b + s, lanes);
                        continue;
                    }
                }
                v[w] = acc[ft.source[w]][ch];
            }
            writeMix (m, out[ch] + s, mixReads (m, k, v, R), full, lanes);
        }
    }
}

using FusedRender = void (*) (const VoiceMix&, const FusedTables&, const float* const*, int, bool, int, int, float*,
                              float*) noexcept;
constexpr FusedRender fusedRenders[VoiceMix::numReads + 1] = {
    nullptr, renderFusedAvx2<1>, renderFusedAvx2<2>, renderFusedAvx2<3>, renderFusedAvx2<4>,
    renderFusedAvx2<5>, renderFusedAvx2<6>, renderFusedAvx2<7>, renderFusedAvx2<8>
};
constexpr FusedRender fusedBufferedRenders[VoiceMix::numReads + 1] = {
    nullptr,
    renderFusedAvx2<1, false, true>,
    renderFusedAvx2<2, false, true>,
    renderFusedAvx2<3, false, true>,
    renderFusedAvx2<4, false, true>,
    renderFusedAvx2<5, false, true>,
    renderFusedAvx2<6, false, true>,
    renderFusedAvx2<7, false, true>,
    renderFusedAvx2<8, false, true>
};
} // namespace

void CZIRKWaveTable::prepareBlockBuffers (int samplesPerBlock)
{
    samplesPerBlock = std::max (1, samplesPerBlock);
    ramp.setSize (1, samplesPerBlock, false, false, true);
    for (auto& b : reads)
        b.setSize (2, samplesPerBlock, false, false, true);
}

void CZIRKWaveTable::ensureWorkBuffers (int numSamples)
{
    // Normally sized by prepareBlockBuffers; grows only when a caller passes a longer buffer.
    if (reads[0].getNumSamples() != numSamples)
        prepareBlockBuffers (numSamples);
}

bool CZIRKWaveTable::renderPositionBlock (int cache, int position, const float* const* phases, const float* increments,
                                          int numUnison, int start, int n, juce::AudioBuffer<float>& dest, bool invert,
                                          int wtMode, float amount, int type, bool copyForDisplay, bool& regenerated,
                                          PlayedBand* played, const PlayedBand* sameAs, bool* reused, int chosen)
{
    if (! validIndex (positions, position))
        return false;
    auto* rec = &positions[(size_t) position];
    const int numBands = std::min (rec->numWaveTableFreqs, (int) rec->wavetableFreqs.size());
    if (numBands <= 0)
        return false;

    const float inc = increments[start];
    auto& bands = rec->wavetableFreqs;
    const int b = chosen >= 0 ? chosen : chooseBand (bands, numBands, bandIndexCache[cache], inc);
    bandIndexCache[cache] = b;

    auto* band = &bands[(size_t) b];
    // While another thread reads or changes the table (a state save, the editor) the band plays
    // as it is and is rebuilt at a later block: the audio thread never waits for that lock.
    const bool needsBuild = band->regenerate || band->table.size() < (size_t) N;
    const juce::ScopedTryLock tableLock (lock, needsBuild || bandNeedsEffectBuild (*band, amount, type, inc));
    if (tableLock.isLocked() && needsBuild)
    {
        ++bandRebuilds;
        createWaveTableFreqHeld (position, N, band->rangeBottom, band->rangeTop, band->numHarmonics, true, b, wtMode,
                                 amount, type, inc);
        regenerated = true;
        if (! validIndex (positions, position))
            return false;
        rec = &positions[(size_t) position];
        band = &rec->wavetableFreqs[(size_t) b];
    }
    else if (tableLock.isLocked())
    {
        ++bandRebuilds;
        regenerated = true;
        busy.store (1, std::memory_order_release); // a flag for the editor; the lock orders the rest
        bool fromCache = false;
        if (band->wtfxType != type)
        {
            const juce::ScopedLock sl (lock);
            rec->wtfxTableValid = false;
            rec->clearWtfxCache();
            resetBandRanges (*rec);
        }
        if (type > 0 && band->wtfxType == type && rec->numWtfxFreqs > 0)
        {
            // The newest entry that serves this increment at this very amount with the harmonics
            // a build would give it: it plays what the build would.
            const int harmonics = effectHarmonicsFor (*band, inc);
            auto matches = [&] (const CZIRKWaveTablePosition::WtfxProbe& probe)
            {
                return probe.rangeBottom < inc && inc < probe.rangeTop && probe.wtfxType == type
                       && probe.wtfxValue == amount && harmonicsBelow (probe.rangeTop) == harmonics;
            };
            int found = -1;
            for (int e = rec->numWtfxFreqs - 1; e >= maxBands && found < 0; --e)
                if (matches (rec->probeOf (e)))
                    found = e;
            for (int below = std::min (rec->numWtfxFreqs, (int) maxBands); found < 0 && below > 0;)
            {
                const int e = rec->findWtfxProbe (below, inc, type, amount);
                if (e < 0 || harmonicsBelow (rec->probeOf (e).rangeTop) == harmonics)
                {
                    found = e;
                    break;
                }
                below = e;
            }
            if (found >= 0)
            {
                // A band built here for another amount or voice goes to the cache first: voices of
                // other harmonics on one band, and a cycle's start and end amounts, take turns on it.
                if (band->lentFrom < 0 && band->wtfxType == type && type != CZIRKWaveTableEffects::fmFromNextType
                    && ! band->regenerate && ! band->holdsSilence && band->table.size() == (size_t) N)
                    handBandToWtfxCache (*rec, b, false);
                const auto& entry = rec->wavetableFreqsWtfx[(size_t) found];
                jassert (entry.rangeBottom < inc && inc < entry.rangeTop && entry.wtfxType == type
                         && entry.wtfxValue == amount && harmonicsBelow (entry.rangeTop) == harmonics);
                restoreCachedBand (*rec, b, found);
                if (copyForDisplay)
                {
                    rec->wtfxPendingType = entry.sourcePendingType;
                    rec->wtfxPendingAmount = entry.sourcePendingAmount;
                    if (entry.sourcePendingType <= 0)
                        rec->naiveTableWtfx.assign (entry.sourceTable.begin(), entry.sourceTable.end());
                    rec->wtfxTableChanged = true;
                }
                fromCache = true;
            }
        }
        if (! fromCache)
        {
            if (type != CZIRKWaveTableEffects::fmFromNextType)
                handBandToWtfxCache (*rec, b, type > 0);
            createWaveTableFreqHeld (position, N, band->rangeBottom, band->rangeTop, band->numHarmonics, true, b,
                                     wtMode, amount, type, inc);
            if (type == 0 || type == CZIRKWaveTableEffects::fmFromNextType)
            {
                const juce::ScopedLock sl (lock);
                rec->clearWtfxCache();
                rec->wtfxTableValid = false;
            }
        }
        busy.store (0, std::memory_order_release);
    }

    if (band->table.size() < (size_t) N)
        return false;

    const float* samples = band->samples();
    const int slot = band->getSharedSlot();
    // A slot of another store (a band copied from another engine's table) is told by its samples.
    const bool inSlot = slot >= 0 && slot < builtBands->getNumSlots() && builtBands->samplesOf (slot) == samples;
    const uint32_t generation = inSlot ? builtBands->generationOf (slot) : 0;
    if (played != nullptr)
        *played = { samples, inSlot ? slot : -1, generation, bandRebuilds };
    if (numUnison <= 0 || n <= 0 || band->holdsSilence)
        return true;
    // The same slot at the same build, or the same band memory with no rebuild since the earlier
    // read (a read in between may have rebuilt that memory in place).
    if (sameAs != nullptr && sameAs->samples == samples
        && (inSlot ? sameAs->slot == slot && sameAs->generation == generation
                   : sameAs->slot < 0 && sameAs->rebuilds == bandRebuilds))
    {
        *reused = true;
        return true;
    }
    readsAddedSignal = true;
    const float* table = band->samples();
    float* left = dest.getWritePointer (0, start);
    float* right = dest.getWritePointer (1, start);
    static const bool avx2 = __builtin_cpu_supports ("avx2");
    if (avx2)
    {
        addUnisonAvx2 (table, phases, numUnison, invert, start, n, left, right);
        return true;
    }
    for (int u = 0; u < numUnison; ++u)
    {
        const auto route = unisonRoute (u, numUnison, invert);
        addInterpolatedScalar (table, phases[u] + start, n, route.gain, route.both || route.side == 0 ? left : right,
                               route.both ? right : nullptr);
    }
    return true;
}

bool CZIRKWaveTable::renderVoiceBlock (const float* const* unisonPhases, const float* phaseIncrements, int numUnison,
                                       juce::AudioBuffer<float>& output, int start, int n, bool invert, int wtMode,
                                       int voice, int /*bank*/, bool noteStart, bool takeNewValues, float position,
                                       float wtfxAmount, int wtfxType, int crossfadeLength, int crossfadeElapsed,
                                       CZIRKWaveTable* previousTable, bool& regenerated, bool displayFlag)
{
    if (n <= 0)
        return true;
    voice = juce::jlimit (0, maxVoices - 1, voice);
    ensureWorkBuffers (output.getNumSamples());
    const juce::ScopedValueSetter<bool> audioThread (rendering, true);

    const int count = numPositions.load();
    if (previousTable != nullptr && previousTable != this)
    {
        voiceStartPos[voice] = previousTable->voiceStartPos[voice];
        voiceStartWtfxValue[voice] = previousTable->voiceStartWtfxValue[voice];
        voiceStartWtfxType[voice] = previousTable->voiceStartWtfxType[voice];
        voiceEndPos[voice] = previousTable->voiceEndPos[voice];
        voiceEndWtfxValue[voice] = previousTable->voiceEndWtfxValue[voice];
        voiceEndWtfxType[voice] = previousTable->voiceEndWtfxType[voice];
    }
    else if (noteStart || takeNewValues)
    {
        float endPos = position;
        if (displayFlag)
        {
            const float pos = multiSelect ? (float) selectionStart + (float) (selectionEnd - selectionStart) * position
                                          : (float) selectedPosition;
            endPos = (count - 1 < 1) ? 0.0f : pos / (float) (count - 1);
        }
        endPos = juce::jlimit (0.0f, 1.0f, endPos);
        if (noteStart)
        {
            voiceStartPos[voice] = endPos;
            voiceStartWtfxValue[voice] = wtfxAmount;
            voiceStartWtfxType[voice] = wtfxType;
        }
        else
        {
            voiceStartPos[voice] = voiceEndPos[voice];
            voiceStartWtfxValue[voice] = voiceEndWtfxValue[voice];
            voiceStartWtfxType[voice] = voiceEndWtfxType[voice];
        }
        voiceEndPos[voice] = endPos;
        voiceEndWtfxValue[voice] = wtfxAmount;
        voiceEndWtfxType[voice] = wtfxType;
    }

    if (count <= 0)
    {
        output.clear (start, n);
        return false;
    }

    const float posStart = (float) (count - 1) * juce::jlimit (0.0f, 1.0f, voiceStartPos[voice]);
    const float posEnd = (float) (count - 1) * juce::jlimit (0.0f, 1.0f, voiceEndPos[voice]);
    const float amountStart = voiceStartWtfxValue[voice], amountEnd = voiceEndWtfxValue[voice];
    const int typeStart = voiceStartWtfxType[voice], typeEnd = voiceEndWtfxType[voice];

    const bool fxChanged = amountStart != amountEnd || typeStart != typeEnd;
    const bool moves = std::abs (posEnd - posStart) > 1e-8f;
    const int P0 = std::min ((int) posStart, count - 1);
    const int P1 = std::min ((int) posEnd, count - 1);
    const bool hasNext0 = P0 < count - 1;
    const bool hasNext1 = P1 < count - 1;

    for (int p : { P0, P1, hasNext0 ? P0 + 1 : -1, hasNext1 ? P1 + 1 : -1 })
        if (p >= 0 && positions[(size_t) p].dirty)
            tryUpdatePosition (p, wtMode);

    enum
    {
        r0s = VoiceMix::r0s, r0e = VoiceMix::r0e, r0ns = VoiceMix::r0ns, r0ne = VoiceMix::r0ne,
        r1s = VoiceMix::r1s, r1e = VoiceMix::r1e, r1ns = VoiceMix::r1ns, r1ne = VoiceMix::r1ne
    };
    // The reads in the order they are made; `like` names an earlier read of the same band whose
    // sums a read takes where it plays the same samples, unchanged since.
    struct ReadRequest
    {
        int which, cache, pos;
        float amount;
        int type;
        bool copyForDisplay;
        int like;
    };
    ReadRequest requests[VoiceMix::numReads];
    int numRequests = 0;
    {
        auto ask = [&] (int which, int cache, int pos, float amount, int type, bool copyForDisplay, int like = -1)
        { requests[numRequests++] = { which, cache, pos, amount, type, copyForDisplay, like }; };
        ask (r0s, lowerCache, P0, amountStart, typeStart, ! (moves || fxChanged || hasNext0));
        if (fxChanged)
            ask (r0e, lowerCache, P0, amountEnd, typeEnd, ! (moves || hasNext0));
        if (hasNext0)
        {
            ask (r0ns, upperCache, P0 + 1, amountStart, typeStart, ! (moves || fxChanged));
            if (fxChanged)
                ask (r0ne, upperCache, P0 + 1, amountEnd, typeEnd, ! moves);
        }
        if (moves)
        {
            // Moving within the pair it started in, the end reads ask for the start reads' bands
            // again: where they get the same samples, the sums are the same.
            auto same = [P0, P1] (int startRead) { return P1 == P0 ? startRead : -1; };
            ask (r1s, lowerCache, P1, amountStart, typeStart, ! (fxChanged || hasNext1), same (r0s));
            if (fxChanged)
                ask (r1e, lowerCache, P1, amountEnd, typeEnd, ! hasNext1, same (r0e));
            if (hasNext1)
            {
                ask (r1ns, upperCache, P1 + 1, amountStart, typeStart, ! fxChanged, same (r0ns));
                if (fxChanged)
                    ask (r1ne, upperCache, P1 + 1, amountEnd, typeEnd, true, same (r0ne));
            }
        }
    }

    VoiceMix mix;
    mix.fxChanged = fxChanged;
    mix.hasNext0 = hasNext0;
    mix.moves = moves;
    mix.hasNext1 = hasNext1;
    mix.frac0 = posStart - (float) P0;
    mix.frac1 = posEnd - (float) P1;
    mix.rampLength = std::max (1, crossfadeLength);
    mix.rampFirst = crossfadeElapsed - n;
    // Both mix the reads into whatever the output holds, or, while moving, write it; an output
    // marked clear takes the mix as it is.
    mix.store = moves || output.hasBeenCleared();
    // The end reads are the start reads: the end pair's fades come out as the start pair's.
    auto endLikeStart = [&] (const int* of)
    {
        return moves && hasNext1 == hasNext0 && of[r1s] == of[r0s] && (! fxChanged || of[r1e] == of[r0e])
               && (! hasNext1 || (of[r1ns] == of[r0ns] && (! fxChanged || of[r1ne] == of[r0ne])));
    };

    static const bool avx2 = __builtin_cpu_supports ("avx2");
    PlayedBand played[VoiceMix::numReads] {};
    readsAddedSignal = false;

    if (avx2 && numUnison > 0)
    {
        // Each read chooses its band (and brings it up to date) in the reads' order, as one read
        // after the other does, and the sums of all of them are made in one pass at the end.
        // What a read chose must stay as it was until then: a slot of the built bands changes
        // only with a new build, which a held slot does not get; a band in its own memory may
        // be rebuilt in place, so the reads so far are made into their buffers before a read
        // that may rebuild.
        FusedTables ft;
        int tableOf[VoiceMix::numReads], bufferOf[VoiceMix::numReads], readerOf[VoiceMix::numReads];
        int heldSlot[VoiceMix::numReads];
        std::fill (std::begin (tableOf), std::end (tableOf), -1);
        std::fill (std::begin (bufferOf), std::end (bufferOf), -1);
        std::fill (std::begin (heldSlot), std::end (heldSlot), -1);
        bool ownMemory = false, anyBuffered = false;
        auto letGo = [&]
        {
            for (int t = 0; t < ft.numTables; ++t)
                if (heldSlot[t] >= 0)
                    builtBands->unpin (heldSlot[t]);
            std::fill (std::begin (heldSlot), std::end (heldSlot), -1);
        };
        auto makeIntoBuffers = [&]
        {
            for (int t = 0; t < ft.numTables; ++t)
            {
                auto& buf = reads[readerOf[t]];
                buf.clear (start, n);
                addUnisonAvx2 (ft.tables[t], unisonPhases, numUnison, invert, start, n, buf.getWritePointer (0, start),
                               buf.getWritePointer (1, start));
            }
            for (int w = 0; w < VoiceMix::numReads; ++w)
                if (tableOf[w] >= 0)
                {
                    bufferOf[w] = readerOf[tableOf[w]];
                    tableOf[w] = -1;
                }
            letGo();
            anyBuffered = true;
            ownMemory = false;
            ft.numTables = 0;
        };
        // Whether the read would rebuild its band: what renderPositionBlock decides, from the
        // band it will choose (handed to it, so it is chosen once).
        auto mayRebuild = [&] (const ReadRequest& q, int& chosen)
        {
            if (! validIndex (positions, q.pos))
                return false;
            const auto& rec = positions[(size_t) q.pos];
            const int numBands = std::min (rec.numWaveTableFreqs, (int) rec.wavetableFreqs.size());
            if (numBands <= 0)
                return false;
            chosen = chooseBand (rec.wavetableFreqs, numBands, bandIndexCache[q.cache], phaseIncrements[start]);
            const auto& band = rec.wavetableFreqs[(size_t) chosen];
            return band.regenerate || band.table.size() < (size_t) N
                   || bandNeedsEffectBuild (band, q.amount, q.type, phaseIncrements[start]);
        };

        for (int r = 0; r < numRequests; ++r)
        {
            const auto& q = requests[r];
            int chosen = -1;
            if (ft.numTables > 0 && mayRebuild (q, chosen))
            {
                if (ownMemory)
                    makeIntoBuffers();
                else
                    for (int t = 0; t < ft.numTables; ++t)
                        if (heldSlot[t] < 0)
                        {
                            heldSlot[t] = played[readerOf[t]].slot;
                            builtBands->pin (heldSlot[t]);
                        }
            }
            // With no unison voice to read, this only chooses the band and tells what it plays.
            if (! renderPositionBlock (q.cache, q.pos, unisonPhases, phaseIncrements, 0, start, n, reads[q.which],
                                       invert, wtMode, q.amount, q.type, q.copyForDisplay, regenerated,
                                       &played[q.which], nullptr, nullptr, chosen))
            {
                letGo();
                output.clear (start, n);
                return false;
            }
            const auto& p = played[q.which];
            if (positions[(size_t) q.pos].wavetableFreqs[(size_t) bandIndexCache[q.cache]].holdsSilence)
                continue;
            if (q.like >= 0 && (tableOf[q.like] >= 0 || bufferOf[q.like] >= 0))
            {
                const auto& l = played[q.like];
                if (l.samples == p.samples
                    && (p.slot >= 0 ? l.slot == p.slot && l.generation == p.generation
                                    : l.slot < 0 && l.rebuilds == p.rebuilds))
                {
                    tableOf[q.which] = tableOf[q.like];
                    bufferOf[q.which] = bufferOf[q.like];
                    continue;
                }
            }
            tableOf[q.which] = ft.numTables;
            readerOf[ft.numTables] = q.which;
            ft.tables[ft.numTables++] = p.samples;
            ownMemory = ownMemory || p.slot < 0;
            readsAddedSignal = true;
        }

        if (! readsAddedSignal)
        {
            letGo();
            if (moves)
                output.clear (start, n);
            return true;
        }
        // Reads of the same sums have the same source; a silent read is numTables.
        int sourceOf[VoiceMix::numReads];
        for (int w = 0; w < VoiceMix::numReads; ++w)
        {
            ft.source[w] = tableOf[w] < 0 ? ft.numTables : tableOf[w];
            sourceOf[w] = bufferOf[w] >= 0 ? ft.numTables + 1 + bufferOf[w] : ft.source[w];
            for (int ch = 0; ch < 2; ++ch)
                ft.buffered[w][ch] = bufferOf[w] >= 0 ? reads[bufferOf[w]].getReadPointer (ch, start) : nullptr;
        }
        mix.endLikeStart = endLikeStart (sourceOf);
        float* left = output.getWritePointer (0, start);
        float* right = output.getWritePointer (1, start);
        if (! anyBuffered)
        {
            const bool plain = ! fxChanged && ! hasNext0 && ! moves;
            const FusedRender render = plain ? renderFusedAvx2<1, true> : fusedRenders[ft.numTables];
            render (mix, ft, unisonPhases, numUnison, invert, start, n, left, right);
        }
        else if (ft.numTables == 0)
        {
            mixBuffersAvx2 (mix, ft.buffered, n, left, right);
        }
        else
        {
            fusedBufferedRenders[ft.numTables](mix, ft, unisonPhases, numUnison, invert, start, n, left, right);
        }
        letGo();
        return true;
    }
    // One read after the other, each into its own buffer, as a read may rebuild a band that an
    // earlier one played.
    readsAddedSignal = false;
    bool ok = true;
    int bufferOf[VoiceMix::numReads];
    std::fill (std::begin (bufferOf), std::end (bufferOf), -1);
    for (int r = 0; ok && r < numRequests; ++r)
    {
        const auto& q = requests[r];
        auto& buf = reads[q.which];
        buf.clear (start, n);
        bool reused = false;
        ok = renderPositionBlock (q.cache, q.pos, unisonPhases, phaseIncrements, numUnison, start, n, buf, invert,
                                  wtMode, q.amount, q.type, q.copyForDisplay, regenerated, &played[q.which],
                                  q.like >= 0 ? &played[q.like] : nullptr, &reused);
        bufferOf[q.which] = reused ? bufferOf[q.like] : q.which;
        if (reused && ! avx2)
            for (int ch = 0; ch < 2; ++ch)
                buf.copyFrom (ch, start, reads[q.like], ch, start, n);
    }

    if (! ok)
    {
        output.clear (start, n);
        return false;
    }

    // Every read was silent: the mix below would add silence, or, while moving, write it.
    if (! readsAddedSignal)
    {
        if (moves)
            output.clear (start, n);
        return true;
    }

    if (avx2)
    {
        const float* from[VoiceMix::numReads][2] {};
        for (int w = 0; w < VoiceMix::numReads; ++w)
            if (bufferOf[w] >= 0)
                for (int ch = 0; ch < 2; ++ch)
                    from[w][ch] = reads[bufferOf[w]].getReadPointer (ch, start);
        mix.endLikeStart = endLikeStart (bufferOf);
        mixBuffersAvx2 (mix, from, n, output.getWritePointer (0, start), output.getWritePointer (1, start));
        return true;
    }

    if (! hasNext0 && ! fxChanged && ! moves)
    {
        for (int ch = 0; ch < 2; ++ch)
            output.addFrom (ch, start, reads[r0s], ch, start, n);
        return true;
    }

    float* R = ramp.getWritePointer (0);
    if (fxChanged || moves)
    {
        // Each sample's share from its place in the cycle alone, so a cycle that calls cut into
        // pieces ramps as it does in one piece, also when it outlasts the crossfade.
        const int len = std::max (1, crossfadeLength);
        const int first = crossfadeElapsed - n;
        const int rampEnd = juce::jlimit (0, n, len - first);
        for (int i = 0; i < rampEnd; ++i)
            R[start + i] = (float) std::max (0, first + i) / (float) len;
        juce::FloatVectorOperations::fill (R + start + rampEnd, 1.0f, n - rampEnd);
    }

    // a := a·(1-R) + b·R over the range, per channel.
    auto crossfadeInto = [&] (juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& bBuf)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            float* pa = a.getWritePointer (ch, start);
            const float* pb = bBuf.getReadPointer (ch, start);
            for (int i = 0; i < n; ++i)
                pa[i] = pa[i] + (pb[i] - pa[i]) * R[start + i];
        }
    };
    auto blendInto = [&] (juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& bBuf, float frac)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            float* pa = a.getWritePointer (ch, start);
            const float* pb = bBuf.getReadPointer (ch, start);
            for (int i = 0; i < n; ++i)
                pa[i] = pa[i] * (1.0f - frac) + pb[i] * frac;
        }
    };
    auto copyRange = [&] (juce::AudioBuffer<float>& dst, const juce::AudioBuffer<float>& src)
    {
        for (int ch = 0; ch < 2; ++ch)
            dst.copyFrom (ch, start, src, ch, start, n);
    };

    // The mixes build up in the reads they start from: nothing reads those again.
    auto& M1 = reads[r0s];
    if (fxChanged)
        crossfadeInto (M1, reads[r0e]);
    if (hasNext0)
    {
        auto& M2 = reads[r0ns];
        if (fxChanged)
            crossfadeInto (M2, reads[r0ne]);
        blendInto (M1, M2, posStart - (float) P0);
    }

    if (moves)
    {
        auto& M3 = reads[r1s];
        if (fxChanged)
            crossfadeInto (M3, reads[r1e]);
        if (hasNext1)
        {
            auto& M4 = reads[r1ns];
            if (fxChanged)
                crossfadeInto (M4, reads[r1ne]);
            blendInto (M3, M4, posEnd - (float) P1);
        }
        crossfadeInto (M1, M3);
        copyRange (output, M1);
    }
    else
    {
        for (int ch = 0; ch < 2; ++ch)
            output.addFrom (ch, start, M1, ch, start, n);
    }
    return true;
}
