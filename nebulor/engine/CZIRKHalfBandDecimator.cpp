/*
 * Halves the sample rate of stereo audio: even and odd input samples run through two separate
 * chains of six first-order all-pass stages, and half the sum of the two chain ends is one output
 * sample. processLanes takes the AVX route where the processor has it and otherwise hands its
 * lanes to process one by one. The scalar, SSE and AVX routes load and store the same history in
 * evenPath and oddPath, so consecutive chunks of a stream may take different routes. Chunks have
 * to arrive in stream order and with even counts, since a dropped odd sample never reaches the
 * history.
 */
#include "CZIRKHalfBandDecimator.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace
{
// Steep six-stage set: path A filters the odd samples, path B the even ones.
constexpr float pathA[CZIRKHalfBandDecimator::numStages] = { 0.0366815031f, 0.274631768f, 0.561098993f, 0.769741833f, 0.89226079f, 0.962094545f };
constexpr float pathB[CZIRKHalfBandDecimator::numStages] = { 0.136547625f, 0.423138618f, 0.677540064f, 0.839889646f, 0.931541979f, 0.987816393f };
} // namespace

void CZIRKHalfBandDecimator::reset() noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < numStages; ++s)
            evenPath[ch][s] = oddPath[ch][s] = AllPass {};
}

// The compare is exact, so a tail that has decayed to a tiny value still counts as history, and so
// does a NaN.
bool CZIRKHalfBandDecimator::isAtRest() const noexcept
{
    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < numStages; ++s)
            if (evenPath[ch][s].in != 0.0f || evenPath[ch][s].out != 0.0f || oddPath[ch][s].in != 0.0f
                || oddPath[ch][s].out != 0.0f)
                return false;
    return true;
}

float CZIRKHalfBandDecimator::processPath (AllPass* path, const float* coefficients, float x) noexcept
{
    for (int s = 0; s < numStages; ++s)
    {
        // First-order all-pass: y[k] = c (x[k] - y[k-1]) + x[k-1], with k counting this path's
        // samples at half the input rate. From rest with c = 0.5, the inputs 1, 0 give 0.5 and
        // then 0.5 * (0 - 0.5) + 1 = 0.75.
        const float y = coefficients[s] * (x - path[s].out) + path[s].in;
        path[s].in = x;
        path[s].out = y;
        x = y;
    }
    return x;
}

void CZIRKHalfBandDecimator::process (const float* left, const float* right, int count, float* outLeft, float* outRight) noexcept
{
#if defined(__SSE2__)
    // The vector route needs all four buffers. With one missing, the loop below runs the other
    // channel alone and leaves the skipped channel's history as it was.
    if (left != nullptr && right != nullptr && outLeft != nullptr && outRight != nullptr)
    {
        processStereo (left, right, count, outLeft, outRight);
        return;
    }
#endif
    const float* in[2] = { left, right };
    float* out[2] = { outLeft, outRight };
    for (int ch = 0; ch < 2; ++ch)
    {
        if (in[ch] == nullptr || out[ch] == nullptr)
            continue;
        for (int k = 0; k < count / 2; ++k)
        {
            const float even = processPath (evenPath[ch], pathB, in[ch][2 * k]);
            const float odd = processPath (oddPath[ch], pathA, in[ch][2 * k + 1]);
            // All-pass stages pass a constant at unity gain, so a steady 1, 1, 1, 1 settles at 0.5
            // * (1 + 1) = 1, while 1, -1, 1, -1 feeds the paths a steady 1 and -1 and settles at
            // 0.
            out[ch][k] = 0.5f * (even + odd);
        }
    }
}

#if defined(__SSE2__)
// The four paths (left even, left odd, right even, right odd) side by side in one vector: the
// same operations in the same order as processPath, so the same results.
void CZIRKHalfBandDecimator::processStereo (const float* left, const float* right, int count, float* outLeft,
                                            float* outRight) noexcept
{
    // This order fixes the vector elements; the coefficients, the input gather and the write-back
    // below all depend on it.
    AllPass* paths[4] = { evenPath[0], oddPath[0], evenPath[1], oddPath[1] };
    __m128 c[numStages], in[numStages], out[numStages];
    for (int s = 0; s < numStages; ++s)
    {
        c[s] = _mm_setr_ps (pathB[s], pathA[s], pathB[s], pathA[s]);
        in[s] = _mm_setr_ps (paths[0][s].in, paths[1][s].in, paths[2][s].in, paths[3][s].in);
        out[s] = _mm_setr_ps (paths[0][s].out, paths[1][s].out, paths[2][s].out, paths[3][s].out);
    }
    const __m128 half = _mm_set1_ps (0.5f);
    for (int k = 0; k < count / 2; ++k)
    {
        __m128 x = _mm_setr_ps (left[2 * k], left[2 * k + 1], right[2 * k], right[2 * k + 1]);
        for (int s = 0; s < numStages; ++s)
        {
            const __m128 y = _mm_add_ps (_mm_mul_ps (c[s], _mm_sub_ps (x, out[s])), in[s]);
            in[s] = x;
            out[s] = y;
            x = y;
        }
        // even + odd of each side in lanes 0 and 2
        const __m128 sum = _mm_mul_ps (half, _mm_add_ps (x, _mm_shuffle_ps (x, x, _MM_SHUFFLE (2, 3, 0, 1))));
        // The shuffle swapped neighbours, so x = {1, 2, 3, 4} gives halved sums {1.5, 1.5, 3.5,
        // 3.5}; movehl brings element 2 down for the right side.
        outLeft[k] = _mm_cvtss_f32 (sum);
        outRight[k] = _mm_cvtss_f32 (_mm_movehl_ps (sum, sum));
    }
    // The history lived in registers during the loop; without this write-back the next chunk would
    // continue from stale state.
    alignas (16) float inLanes[4], outLanes[4];
    for (int s = 0; s < numStages; ++s)
    {
        _mm_store_ps (inLanes, in[s]);
        _mm_store_ps (outLanes, out[s]);
        for (int p = 0; p < 4; ++p)
        {
            paths[p][s].in = inLanes[p];
            paths[p][s].out = outLanes[p];
        }
    }
}
#endif

#if defined(__SSE2__)
// Two lanes side by side in one AVX vector (each 128-bit half as in processStereo): the same
// operations in the same order, so the same results, at twice the width.
__attribute__ ((target ("avx"))) void CZIRKHalfBandDecimator::processLanePair (
    CZIRKHalfBandDecimator* first, CZIRKHalfBandDecimator* second, int lane, const float* laneLeft,
    const float* laneRight, int count, float* firstLeft, float* firstRight, float* secondLeft, float* secondRight) noexcept
{
    // With an odd lane left over, the upper half still needs a state to load from and store to;
    // spare takes it and is thrown away.
    CZIRKHalfBandDecimator spare;
    CZIRKHalfBandDecimator* pair[2] = { first, second != nullptr ? second : &spare };
    __m256 c[numStages], in[numStages], out[numStages];
    for (int s = 0; s < numStages; ++s)
    {
        c[s] = _mm256_setr_ps (pathB[s], pathA[s], pathB[s], pathA[s], pathB[s], pathA[s], pathB[s], pathA[s]);
        const auto& a = *pair[0];
        const auto& b = *pair[1];
        in[s] = _mm256_setr_ps (a.evenPath[0][s].in, a.oddPath[0][s].in, a.evenPath[1][s].in, a.oddPath[1][s].in,
                                b.evenPath[0][s].in, b.oddPath[0][s].in, b.evenPath[1][s].in, b.oddPath[1][s].in);
        out[s] = _mm256_setr_ps (a.evenPath[0][s].out, a.oddPath[0][s].out, a.evenPath[1][s].out, a.oddPath[1][s].out,
                                 b.evenPath[0][s].out, b.oddPath[0][s].out, b.evenPath[1][s].out, b.oddPath[1][s].out);
    }
    const __m256 half = _mm256_set1_ps (0.5f);
    // Without a second decimator the upper half recomputes the same lane, so no lane beyond the
    // requested ones is read.
    const int other = second != nullptr ? lane + 1 : lane;
    alignas (32) float sums[8];
    for (int k = 0; k < count / 2; ++k)
    {
        // Samples 2k and 2k + 1 of a lane lie at 8k + lane and 8k + 4 + lane: for k = 3 and lane 2
        // that is 26 and 30, samples 6 and 7.
        const float* L = laneLeft + 8 * k;
        const float* R = laneRight + 8 * k;
        __m256 x = _mm256_setr_ps (L[lane], L[4 + lane], R[lane], R[4 + lane], L[other], L[4 + other], R[other], R[4 + other]);
        for (int s = 0; s < numStages; ++s)
        {
            const __m256 y = _mm256_add_ps (_mm256_mul_ps (c[s], _mm256_sub_ps (x, out[s])), in[s]);
            in[s] = x;
            out[s] = y;
            x = y;
        }
        // The AVX shuffle works within each 128-bit half, so the neighbour swap never mixes the
        // two decimators; the results land in elements 0, 2, 4 and 6.
        _mm256_store_ps (sums, _mm256_mul_ps (half, _mm256_add_ps (x, _mm256_shuffle_ps (x, x, _MM_SHUFFLE (2, 3, 0, 1)))));
        firstLeft[k] = sums[0];
        firstRight[k] = sums[2];
        if (second != nullptr)
        {
            secondLeft[k] = sums[4];
            secondRight[k] = sums[6];
        }
    }
    alignas (32) float inLanes[8], outLanes[8];
    for (int s = 0; s < numStages; ++s)
    {
        _mm256_store_ps (inLanes, in[s]);
        _mm256_store_ps (outLanes, out[s]);
        // The two decimators must be different objects, or the second store would overwrite the
        // first.
        for (int d = 0; d < 2; ++d)
        {
            AllPass* paths[4] = { pair[d]->evenPath[0], pair[d]->oddPath[0], pair[d]->evenPath[1], pair[d]->oddPath[1] };
            for (int p = 0; p < 4; ++p)
            {
                paths[p][s].in = inLanes[4 * d + p];
                paths[p][s].out = outLanes[4 * d + p];
            }
        }
    }
}
#endif

void CZIRKHalfBandDecimator::processLanes (CZIRKHalfBandDecimator* const* decimators, int lanes, const float* laneLeft,
                                           const float* laneRight, int count, float* const* outLeft,
                                           float* const* outRight) noexcept
{
    lanes = lanes < 0 ? 0 : (lanes > 4 ? 4 : lanes);
#if defined(__SSE2__)
    // Asked once and kept; processLanePair holds AVX instructions and may run only where this is
    // true.
    static const bool avx = __builtin_cpu_supports ("avx");
    if (avx)
    {
        for (int l = 0; l < lanes; l += 2)
        {
            // Three lanes run as the pair 0 and 1, then lane 2 without a partner.
            const bool two = l + 1 < lanes;
            processLanePair (decimators[l], two ? decimators[l + 1] : nullptr, l, laneLeft, laneRight, count, outLeft[l],
                             outRight[l], two ? outLeft[l + 1] : nullptr, two ? outRight[l + 1] : nullptr);
        }
        return;
    }
#endif
    // One lane at a time, gathered from the interleaved lanes.
    float left[2 * 1024], right[2 * 1024];
    for (int l = 0; l < lanes; ++l)
        for (int start = 0; start < count; start += 2048)
        {
            // The block size is even, so no even/odd pair is split and start / 2 is the exact
            // output offset: 5000 samples go as 2048, 2048 and 904, written from 0, 1024 and 2048.
            const int n = count - start < 2048 ? count - start : 2048;
            for (int j = 0; j < n; ++j)
            {
                left[j] = laneLeft[4 * (start + j) + l];
                right[j] = laneRight[4 * (start + j) + l];
            }
            decimators[l]->process (left, right, n, outLeft[l] + start / 2, outRight[l] + start / 2);
        }
}
