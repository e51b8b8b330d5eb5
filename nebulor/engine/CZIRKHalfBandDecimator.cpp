#include "CZIRKHalfBandDecimator.h"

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

float CZIRKHalfBandDecimator::processPath (AllPass* path, const float* coefficients, float x) noexcept
{
    for (int s = 0; s < numStages; ++s)
    {
        const float y = coefficients[s] * (x - path[s].out) + path[s].in;
        path[s].in = x;
        path[s].out = y;
        x = y;
    }
    return x;
}

void CZIRKHalfBandDecimator::process (const float* left, const float* right, int count, float* outLeft, float* outRight) noexcept
{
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
            out[ch][k] = 0.5f * (even + odd);
        }
    }
}
