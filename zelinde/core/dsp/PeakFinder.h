#pragma once

#include "zelinde/core/params/Parameter.h"

// Collects the largest absolute sample per run of 2048 samples; the published peak only rises,
// the reader (another thread) lowers it, so it is a shared float.
class PeakFinder
{
public:
    virtual ~PeakFinder() = default;

    static constexpr int run_length = 2048;

    void process (const float* values, int count) noexcept;

    float running_peak = 0.0f;
    SharedFloat peak { 0.0f };
    int sample_count = 0;

private:
    void take (float x) noexcept
    {
        const float a = x < 0.0f ? -x : x;
        if (a > running_peak)
            running_peak = a;
        if (++sample_count >= run_length)
        {
            if (running_peak > peak.load())
                peak.store (running_peak);
            running_peak = 0.0f;
            sample_count = 0;
        }
    }
};
