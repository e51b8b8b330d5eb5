/*
 * Lowers sample rates in two independent ways: a 4:1 FIR over a 512-sample stereo history, and a
 * 2:1 pair of all-pass chains that works on whole blocks. The constructor carves the taps and both
 * rings out of one zeroed allocation, so the FIR yields 0 until setFIRCoefficients has supplied
 * taps, while the half-band coefficients are ready at once. Both filters carry history from call
 * to call, so one object serves one continuous stereo stream. reset() clears the history of both
 * and keeps the taps; setFIRCoefficients clears that of the FIR alone.
 */
#include "nebulor/dsp/CDecimator.h"

#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define ZIRK_DECIMATOR_SSE 1
#else
 #define ZIRK_DECIMATOR_SSE 0
#endif

#if ZIRK_DECIMATOR_SSE && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
 #include <immintrin.h>
 // The wide path rests on the GNU target attribute and __builtin_cpu_supports, so other x86
 // compilers take the four-lane loop. The attribute also lets the file build without AVX2 being
 // enabled for all of it.
 #define ZIRK_DECIMATOR_AVX2 1
#else
 #define ZIRK_DECIMATOR_AVX2 0
#endif

namespace
{
    // Rounds p up to a multiple of 16: an address ending in 0x08 becomes 0x17 after the addition
    // and 0x10 after the mask. It moves by at most 15 bytes, so the allocation needs that much
    // spare room.
    float* alignTo16 (char* p) noexcept
    {
        const auto address = reinterpret_cast<std::uintptr_t> (p);
        return reinterpret_cast<float*> ((address + 15u) & ~static_cast<std::uintptr_t> (15u));
    }

#if ZIRK_DECIMATOR_AVX2
    bool cpuHasAVX2() noexcept
    {
        // A local static, so the processor is asked on the first call and later calls return the
        // stored answer.
        static const bool has = __builtin_cpu_supports ("avx2");
        return has;
    }

    // Adds the four halves as (0 + 1) + (2 + 3), then the lanes the same way. Float addition is
    // not associative, so another grouping could change the last bits and break the match with the
    // narrow loop. Like its caller, it may run only where AVX2 is present.
    __attribute__ ((target ("avx2"))) float foldLikeSSE (const __m256* acc) noexcept
    {
        const __m128 v = _mm_add_ps (_mm_add_ps (_mm256_castps256_ps128 (acc[0]), _mm256_extractf128_ps (acc[0], 1)),
                                     _mm_add_ps (_mm256_castps256_ps128 (acc[1]), _mm256_extractf128_ps (acc[1], 1)));
        alignas (16) float lanes[4];
        _mm_store_ps (lanes, v);
        return (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }

    // The SSE loop's sums, eight lanes at a time: lane l of the two accumulators holds the same
    // taps, added in the same order, as lane l % 4 of the SSE accumulator l / 4, and the halves
    // are folded as the SSE loop folds its four. No fused multiply-add, so the result is the
    // SSE one to the bit, with half the loads and arithmetic instructions.
    __attribute__ ((target ("avx2"))) void firStereoAVX2 (const float* taps, const float* windowLeft,
                                                           const float* windowRight, int numTaps,
                                                           float& outLeft, float& outRight) noexcept
    {
        __m256 accLeft[2] = { _mm256_setzero_ps(), _mm256_setzero_ps() };
        __m256 accRight[2] = { _mm256_setzero_ps(), _mm256_setzero_ps() };
        for (int k = 0; k < numTaps; k += 16)
        {
            for (int j = 0; j < 2; ++j)
            {
                // Unaligned loads, because alignTo16 promises 16 bytes and not the 32 an aligned
                // 256-bit load demands.
                const __m256 c = _mm256_loadu_ps (taps + k + 8 * j);
                accLeft[j] = _mm256_add_ps (accLeft[j], _mm256_mul_ps (c, _mm256_loadu_ps (windowLeft + k + 8 * j)));
                accRight[j] = _mm256_add_ps (accRight[j], _mm256_mul_ps (c, _mm256_loadu_ps (windowRight + k + 8 * j)));
            }
        }
        outLeft = foldLikeSSE (accLeft);
        outRight = foldLikeSSE (accRight);
    }
#endif
}

bool CDecimator::cpuSupportsWideVectors() noexcept
{
#if ZIRK_DECIMATOR_AVX2
    return cpuHasAVX2();
#else
    return false;
#endif
}

CDecimator::CDecimator()
{
    // 512 taps and two rings of 1024 make 2560 floats, or 10240 bytes; the 16 extra bytes cover
    // what alignTo16 skips.
    constexpr size_t numFloats = (size_t) numTaps + 2u * (size_t) (2 * numTaps);
    storage.calloc (numFloats * sizeof (float) + 16u);

    firCoefficients = alignTo16 (storage.get());
    // 512 floats are 2048 bytes, so both rings inherit the 16-byte alignment. All three pointers
    // lead into storage, which alone owns the memory.
    ringLeft = firCoefficients + numTaps;
    ringRight = ringLeft + 2 * numTaps;

    initHalfBandCoefficients();
    // Has to follow the pointer set-up, since it clears the rings through those pointers.
    reset();
    wideVectors = cpuSupportsWideVectors();
}

CDecimator::~CDecimator() = default;

void CDecimator::reset()
{
    std::memset (ringLeft, 0, sizeof (float) * (size_t) (2 * numTaps));
    std::memset (ringRight, 0, sizeof (float) * (size_t) (2 * numTaps));
    ringPosition = 0;

    for (auto& state : halfBandStates)
        state = HalfBandState();
}

// The history is cleared even when taps is null, in which case the old taps stay in force.
// Otherwise taps must hold 512 readable floats. Half-band states are not touched.
void CDecimator::setFIRCoefficients (const float* taps)
{
    if (taps != nullptr)
        std::memcpy (firCoefficients, taps, sizeof (float) * (size_t) numTaps);

    std::memset (ringLeft, 0, sizeof (float) * (size_t) (2 * numTaps));
    std::memset (ringRight, 0, sizeof (float) * (size_t) (2 * numTaps));
    ringPosition = 0;
}

// Both outputs are written once per call, on the first of the four passes; the other three samples
// only enter the rings and count towards later outputs.
void CDecimator::decimateStereo (const float* left, const float* right, float& outLeft, float& outRight)
{
    if (left == nullptr || right == nullptr)
        return;

    for (int s = 0; s < 4; ++s)
    {
        // Stored twice, 512 apart, so the 512-sample window below never wraps.
        ringLeft[(numTaps - 1) - ringPosition] = left[s];
        // Position 0 writes slots 511 and 1023, position 1 writes 510 and 1022: the rings fill
        // downwards until the position wraps.
        ringLeft[(2 * numTaps - 1) - ringPosition] = left[s];
        ringRight[(numTaps - 1) - ringPosition] = right[s];
        ringRight[(2 * numTaps - 1) - ringPosition] = right[s];

        if (s == 0)
        {
            // Polyphase saving: only the first sample of each group of four yields an output.
            const float* windowLeft = ringLeft + (numTaps - ringPosition);
            // ringPosition is a multiple of 4 here: it starts at 0, each call adds 4, and 512
            // divides by 4. The window start therefore runs from 512 down to 4, and the last slot
            // read is at most 1023.
            const float* windowRight = ringRight + (numTaps - ringPosition);

#if ZIRK_DECIMATOR_AVX2
            if (wideVectors)
            {
                firStereoAVX2 (firCoefficients, windowLeft, windowRight, numTaps, outLeft, outRight);
            }
            else
#endif
            {
#if ZIRK_DECIMATOR_SSE
            // Four independent sums per channel keep the adds from waiting on each other.
            __m128 accLeft[4] = { _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps() };
            __m128 accRight[4] = { _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps() };
            for (int k = 0; k < numTaps; k += 16)
            {
                for (int j = 0; j < 4; ++j)
                {
                    // An aligned load, which faults off a 16-byte boundary; the rounding in the
                    // constructor is what permits it.
                    const __m128 c = _mm_load_ps (firCoefficients + k + 4 * j);
                    accLeft[j] = _mm_add_ps (accLeft[j], _mm_mul_ps (c, _mm_loadu_ps (windowLeft + k + 4 * j)));
                    accRight[j] = _mm_add_ps (accRight[j], _mm_mul_ps (c, _mm_loadu_ps (windowRight + k + 4 * j)));
                }
            }
            alignas (16) float lanesLeft[4];
            alignas (16) float lanesRight[4];
            // foldLikeSSE copies this grouping, so change both together or the two paths stop
            // matching.
            _mm_store_ps (lanesLeft, _mm_add_ps (_mm_add_ps (accLeft[0], accLeft[1]), _mm_add_ps (accLeft[2], accLeft[3])));
            _mm_store_ps (lanesRight, _mm_add_ps (_mm_add_ps (accRight[0], accRight[1]), _mm_add_ps (accRight[2], accRight[3])));
            outLeft = (lanesLeft[0] + lanesLeft[1]) + (lanesLeft[2] + lanesLeft[3]);
            outRight = (lanesRight[0] + lanesRight[1]) + (lanesRight[2] + lanesRight[3]);
#else
            // The portable loop keeps one set of four sums and so adds the taps in another order
            // than the vector loops; its last bits may differ from theirs.
            float accLeft[4] = {}, accRight[4] = {};
            for (int k = 0; k < numTaps; k += 4)
                for (int lane = 0; lane < 4; ++lane)
                {
                    accLeft[lane] += firCoefficients[k + lane] * windowLeft[k + lane];
                    accRight[lane] += firCoefficients[k + lane] * windowRight[k + lane];
                }
            outLeft = (accLeft[0] + accLeft[1]) + (accLeft[2] + accLeft[3]);
            outRight = (accRight[0] + accRight[1]) + (accRight[2] + accRight[3]);
#endif
            }
        }

        if (++ringPosition >= numTaps)
            ringPosition = 0;
    }
}

// Calling this again restores the same values and leaves the filter states alone.
void CDecimator::initHalfBandCoefficients()
{
    // 6 stages per path, steep family.
    static constexpr float pathA[numHalfBandStages] = { 0.0366815031f, 0.274631768f, 0.561098993f,
                                                        0.769741833f, 0.89226079f, 0.962094545f };
    static constexpr float pathB[numHalfBandStages] = { 0.136547625f, 0.423138618f, 0.677540064f,
                                                        0.839889646f, 0.931541979f, 0.987816393f };
    halfBandStageCount = numHalfBandStages;
    steep = true;

    for (int s = 0; s < numHalfBandStages; ++s)
    {
        auto& c = halfBandCoefficients[s].v;
        c[0] = pathA[s];
        c[1] = pathB[s];
        c[2] = pathA[s];
        c[3] = pathB[s];
    }
}

// Each input pair gives one output. The even and odd samples run through separate chains of
// first-order all-pass sections, and one path of each is added. Since every section passes a
// constant unchanged, a steady input of 1 settles at 0.5 * (1 + 1) = 1.
void CDecimator::processHalfBand (float* left, float* right, int count, float* outLeft, float* outRight)
{
    if (left == nullptr || right == nullptr)
        return;

    // 13 becomes 8 and 300 becomes 256; 7 or a negative count becomes 0, which writes nothing. The
    // cap also keeps the copies below inside their arrays.
    count = juce::jlimit (0, maxHalfBandCount, count) & ~7;
    if (count == 0)
        return;

    float* destLeft = outLeft != nullptr ? outLeft : left;
    float* destRight = outRight != nullptr ? outRight : right;

    // Copied first: with null outputs the results overwrite the input from index 0.
    alignas (16) float localLeft[maxHalfBandCount];
    alignas (16) float localRight[maxHalfBandCount];
    std::memcpy (localLeft, left, sizeof (float) * (size_t) count);
    std::memcpy (localRight, right, sizeof (float) * (size_t) count);

    for (int k = 0; k < count / 2; ++k)
    {
        // Lanes (L, L, R, R) against coefficients (A, B, A, B): both paths of both channels at once.
        const float evenL = localLeft[2 * k], oddL = localLeft[2 * k + 1];
        const float evenR = localRight[2 * k], oddR = localRight[2 * k + 1];

#if ZIRK_DECIMATOR_SSE
        // _mm_set_ps takes the highest lane first, so the left sample lands in lanes 0 and 1.
        __m128 even = _mm_set_ps (evenR, evenR, evenL, evenL);
        __m128 odd = _mm_set_ps (oddR, oddR, oddL, oddL);
        for (int s = 0; s < halfBandStageCount; ++s)
        {
            auto& st = halfBandStates[s];
            const __m128 a = _mm_load_ps (halfBandCoefficients[s].v);

            // One all-pass step: out = a * (in - previous out) + previous in. The stored values
            // must be read before the two stores below replace them; the result is the next
            // stage's input.
            const __m128 evenOut = _mm_add_ps (_mm_mul_ps (a, _mm_sub_ps (even, _mm_load_ps (st.evenOut.v))), _mm_load_ps (st.evenIn.v));
            _mm_store_ps (st.evenIn.v, even);
            _mm_store_ps (st.evenOut.v, evenOut);
            even = evenOut;

            const __m128 oddOut = _mm_add_ps (_mm_mul_ps (a, _mm_sub_ps (odd, _mm_load_ps (st.oddOut.v))), _mm_load_ps (st.oddIn.v));
            _mm_store_ps (st.oddIn.v, odd);
            _mm_store_ps (st.oddOut.v, oddOut);
            odd = oddOut;
        }
        alignas (16) float e[4];
        alignas (16) float o[4];
        _mm_store_ps (e, even);
        _mm_store_ps (o, odd);
#else
        float e[4] = { evenL, evenL, evenR, evenR };
        float o[4] = { oddL, oddL, oddR, oddR };
        for (int s = 0; s < halfBandStageCount; ++s)
        {
            auto& st = halfBandStates[s];
            const float* a = halfBandCoefficients[s].v;
            for (int lane = 0; lane < 4; ++lane)
            {
                const float eo = a[lane] * (e[lane] - st.evenOut.v[lane]) + st.evenIn.v[lane];
                st.evenIn.v[lane] = e[lane];
                st.evenOut.v[lane] = eo;
                e[lane] = eo;

                const float oo = a[lane] * (o[lane] - st.oddOut.v[lane]) + st.oddIn.v[lane];
                st.oddIn.v[lane] = o[lane];
                st.oddOut.v[lane] = oo;
                o[lane] = oo;
            }
        }
#endif
        // Path B of the even sample plus path A of the odd sample.
        destLeft[k] = 0.5f * (e[1] + o[0]);
        // The right channel sits two lanes above the left, so lanes 3 and 2 are the same paths as
        // 1 and 0.
        destRight[k] = 0.5f * (e[3] + o[2]);
    }
}
