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
// when given). Both forms do the same operations in the same order, so they give the same sums.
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

// Each sample's two neighbours are read as one 64-bit pair at indices computed eight at a time
// (cheaper than two eight-lane gathers on the machines we run on); the last index pairs with
// sample 0, so it takes its neighbours from broadcasts instead.
__attribute__ ((target ("avx2"))) void addInterpolatedAvx2 (const float* table, const float* ph, int n, float gain,
                                                            float* d0, float* d1) noexcept
{
    const __m256 scale = _mm256_set1_ps (2048.0f);
    const __m256i mask = _mm256_set1_epi32 (N - 1);
    const __m256i lastPair = _mm256_set1_epi32 (N - 2);
    const __m256 g = _mm256_set1_ps (gain);
    const __m256 firstSample = _mm256_set1_ps (table[0]);
    const __m256 lastSample = _mm256_set1_ps (table[N - 1]);
    alignas (32) int at[8];
    auto pair = [table, &at] (int k) { return _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (table + at[k]))); };
    int s = 0;
    for (; s + 8 <= n; s += 8)
    {
        const __m256 x = _mm256_mul_ps (scale, _mm256_loadu_ps (ph + s));
        const __m256i i = _mm256_cvttps_epi32 (x);
        const __m256 f = _mm256_sub_ps (x, _mm256_cvtepi32_ps (i));
        const __m256i wrapped = _mm256_and_si256 (i, mask);
        _mm256_store_si256 (reinterpret_cast<__m256i*> (at), _mm256_min_epi32 (wrapped, lastPair));
        // lo: A0 B0 A1 B1 | A4 B4 A5 B5, hi: A2 B2 A3 B3 | A6 B6 A7 B7
        const __m256 lo = _mm256_set_m128 (_mm_movelh_ps (pair (4), pair (5)), _mm_movelh_ps (pair (0), pair (1)));
        const __m256 hi = _mm256_set_m128 (_mm_movelh_ps (pair (6), pair (7)), _mm_movelh_ps (pair (2), pair (3)));
        const __m256 atEnd = _mm256_castsi256_ps (_mm256_cmpeq_epi32 (wrapped, mask));
        const __m256 A = _mm256_blendv_ps (_mm256_shuffle_ps (lo, hi, 0x88), lastSample, atEnd);
        const __m256 B = _mm256_blendv_ps (_mm256_shuffle_ps (lo, hi, 0xDD), firstSample, atEnd);
        const __m256 v = _mm256_mul_ps (_mm256_add_ps (_mm256_sub_ps (A, _mm256_mul_ps (f, A)), _mm256_mul_ps (f, B)), g);
        _mm256_storeu_ps (d0 + s, _mm256_add_ps (_mm256_loadu_ps (d0 + s), v));
        if (d1 != nullptr)
            _mm256_storeu_ps (d1 + s, _mm256_add_ps (_mm256_loadu_ps (d1 + s), v));
    }
    // Only when there is a tail: the scalar loop behind it slows the vector loop down otherwise.
    if (s < n)
        addInterpolatedScalar (table, ph + s, n - s, gain, d0 + s, d1 != nullptr ? d1 + s : nullptr);
}

void addInterpolated (const float* table, const float* ph, int n, float gain, float* d0, float* d1) noexcept
{
    static const bool avx2 = __builtin_cpu_supports ("avx2");
    if (avx2)
        addInterpolatedAvx2 (table, ph, n, gain, d0, d1);
    else
        addInterpolatedScalar (table, ph, n, gain, d0, d1);
}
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
                                          PlayedBand* played, const PlayedBand* sameAs, bool* reused)
{
    if (! validIndex (positions, position))
        return false;
    auto* rec = &positions[(size_t) position];
    const int numBands = std::min (rec->numWaveTableFreqs, (int) rec->wavetableFreqs.size());
    if (numBands <= 0)
        return false;

    // Band choice, starting from the band used last.
    int b = bandIndexCache[cache];
    if (b >= numBands || b < 0)
        b = numBands - 1;
    const float inc = increments[start];
    auto& bands = rec->wavetableFreqs;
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
    bandIndexCache[cache] = b;

    auto* band = &bands[(size_t) b];
    // While another thread reads or changes the table (a state save, the editor) the band plays
    // as it is and is rebuilt at a later block: the audio thread never waits for that lock.
    const bool needsBuild = band->regenerate || band->table.size() < (size_t) N;
    const juce::ScopedTryLock tableLock (lock, needsBuild || freqNeedsWtfxUpdate (*band, amount, type));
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
        busy = 1;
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
            // The newest entry that serves this increment at about this amount.
            auto matches = [&] (const CZIRKWaveTablePosition::WtfxProbe& probe)
            {
                return probe.rangeBottom < inc && inc < probe.rangeTop && probe.wtfxType == type
                       && std::abs (probe.wtfxValue - amount) < 0.05f;
            };
            int found = -1;
            for (int e = rec->numWtfxFreqs - 1; e >= maxBands && found < 0; --e)
                if (matches (rec->probeOf (e)))
                    found = e;
            if (found < 0)
                found = rec->findWtfxProbe (rec->numWtfxFreqs, inc, type, amount);
            if (found >= 0)
            {
                const auto& entry = rec->wavetableFreqsWtfx[(size_t) found];
                jassert (entry.rangeBottom < inc && inc < entry.rangeTop && entry.wtfxType == type
                         && std::abs (entry.wtfxValue - amount) < 0.05f);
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
        busy = 0;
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
    // A voice alone or the middle one of an odd count goes to both sides at 0.707, the others
    // alternate left and right; slot 0 is inverted when asked.
    readsAddedSignal = true;
    const float* table = band->samples();
    float* left = dest.getWritePointer (0, start);
    float* right = dest.getWritePointer (1, start);
    for (int u = 0; u < numUnison; ++u)
    {
        const float sign = (u == 0 && invert) ? -1.0f : 1.0f;
        if (numUnison == 1 || (u == 0 && (numUnison & 1) != 0))
            addInterpolated (table, phases[u] + start, n, sign * 0.707f, left, right);
        else
            addInterpolated (table, phases[u] + start, n, sign, (u & 1) == 0 ? left : right, nullptr);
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
        r0s, r0e, r0ns, r0ne, r1s, r1e, r1ns, r1ne
    };
    bool ok = true;
    readsAddedSignal = false;
    // The band each read played; a read that plays what an earlier one did, unchanged since,
    // takes a copy of its sums in place of the same interpolation again.
    PlayedBand played[8] {};
    auto read = [&] (int which, int cache, int pos, float amount, int type, bool copyForDisplay, int like = -1)
    {
        auto& buf = reads[which];
        buf.clear (start, n);
        bool reused = false;
        ok = ok && renderPositionBlock (cache, pos, unisonPhases, phaseIncrements, numUnison, start, n, buf, invert,
                                        wtMode, amount, type, copyForDisplay, regenerated, &played[which],
                                        like >= 0 ? &played[like] : nullptr, &reused);
        if (reused)
            for (int ch = 0; ch < 2; ++ch)
                buf.copyFrom (ch, start, reads[like], ch, start, n);
    };

    read (r0s, lowerCache, P0, amountStart, typeStart, ! (moves || fxChanged || hasNext0));
    if (fxChanged)
        read (r0e, lowerCache, P0, amountEnd, typeEnd, ! (moves || hasNext0));
    if (hasNext0)
    {
        read (r0ns, upperCache, P0 + 1, amountStart, typeStart, ! (moves || fxChanged));
        if (fxChanged)
            read (r0ne, upperCache, P0 + 1, amountEnd, typeEnd, ! moves);
    }
    if (moves)
    {
        // Moving within the pair it started in, the end reads ask for the start reads' bands
        // again: where they get the same samples, the sums are the same.
        const bool samePair = P1 == P0;
        read (r1s, lowerCache, P1, amountStart, typeStart, ! (fxChanged || hasNext1), samePair ? (int) r0s : -1);
        if (fxChanged)
            read (r1e, lowerCache, P1, amountEnd, typeEnd, ! hasNext1, samePair ? (int) r0e : -1);
        if (hasNext1)
        {
            read (r1ns, upperCache, P1 + 1, amountStart, typeStart, ! fxChanged, samePair ? (int) r0ns : -1);
            if (fxChanged)
                read (r1ne, upperCache, P1 + 1, amountEnd, typeEnd, true, samePair ? (int) r0ne : -1);
        }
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
