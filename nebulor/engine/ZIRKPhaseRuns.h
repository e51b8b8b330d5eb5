#pragma once

#include <immintrin.h>

// Phases of a run of samples in closed form, for the voice's oscillator slots (in a header of
// its own so that the tests can hold the AVX2 build against the plain one).
namespace zirkphases
{
constexpr int maxRuns = 24; // CZIRKOscillator::maxSlots

// phase j = frac (base + j x step + offset j) for phases, increments and offsets that keep q
// below 2^31, for each of a run's slots in closed form (outs, bases, steps; all n samples long).
// The AVX2 build computes the same operations eight lanes at a time (no fused multiply-add), so
// both give the same phases.
struct ClosedRuns
{
    float* outs[maxRuns];
    float bases[maxRuns], steps[maxRuns];
    int count = 0;
    void add (float* out, float base, float step) noexcept
    {
        outs[count] = out;
        bases[count] = base;
        steps[count++] = step;
    }
};

inline void closedFormPhasesScalar (const ClosedRuns& r, const float* off, int n, int j0) noexcept
{
    for (int k = 0; k < r.count; ++k)
        for (int j = 0; j < n; ++j)
        {
            const float q = r.bases[k] + (float) (j0 + j) * r.steps[k] + off[j];
            r.outs[k][j] = q - (float) (int) q;
        }
}

__attribute__ ((target ("avx2"))) inline __m256 closedFormLanes (__m256 base, __m256 step, __m256 j, __m256 off) noexcept
{
    const __m256 q = _mm256_add_ps (_mm256_add_ps (base, _mm256_mul_ps (j, step)), off);
    return _mm256_sub_ps (q, _mm256_cvtepi32_ps (_mm256_cvttps_epi32 (q)));
}

// Runs are short (a cycle of a high note, or the samples up to the next tick): all slots in one
// call, their offsets and sample numbers loaded once, the last samples written with masks.
__attribute__ ((target ("avx2"))) inline void closedFormPhasesAvx2 (const ClosedRuns& r, const float* off, int n, int j0) noexcept
{
    const __m256i lane = _mm256_setr_epi32 (0, 1, 2, 3, 4, 5, 6, 7);
    __m256i j = _mm256_add_epi32 (_mm256_set1_epi32 (j0), lane);
    int s = 0;
    for (; s + 8 <= n; s += 8)
    {
        const __m256 o = _mm256_loadu_ps (off + s), jf = _mm256_cvtepi32_ps (j);
        for (int k = 0; k < r.count; ++k)
            _mm256_storeu_ps (r.outs[k] + s, closedFormLanes (_mm256_set1_ps (r.bases[k]), _mm256_set1_ps (r.steps[k]), jf, o));
        j = _mm256_add_epi32 (j, _mm256_set1_epi32 (8));
    }
    if (s < n)
    {
        const __m256i mask = _mm256_cmpgt_epi32 (_mm256_set1_epi32 (n - s), lane);
        const __m256 o = _mm256_maskload_ps (off + s, mask), jf = _mm256_cvtepi32_ps (j);
        for (int k = 0; k < r.count; ++k)
            _mm256_maskstore_ps (r.outs[k] + s, mask,
                                 closedFormLanes (_mm256_set1_ps (r.bases[k]), _mm256_set1_ps (r.steps[k]), jf, o));
    }
}
} // namespace zirkphases
