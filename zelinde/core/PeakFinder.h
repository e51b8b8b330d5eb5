#pragma once

// Collects the largest absolute sample per run of 2048 samples; the published peak only rises,
// the reader lowers it.
class PeakFinder
{
public:
    static constexpr int run_length = 2048;

    void process (const float* values, int count) noexcept;

    float running_peak = 0.0f;
    float peak = 0.0f;
    int sample_count = 0;

private:
    void take (float x) noexcept
    {
        const float a = x < 0.0f ? -x : x;
        if (a > running_peak)
            running_peak = a;
        if (++sample_count >= run_length)
        {
            if (running_peak > peak)
                peak = running_peak;
            running_peak = 0.0f;
            sample_count = 0;
        }
    }
};
