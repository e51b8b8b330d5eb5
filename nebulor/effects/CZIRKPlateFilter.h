#pragma once

// Chamberlin state-variable filter run several times per sample; its output is the low-pass.
// Used for the plate reverb's input and damping filters.
class CZIRKPlateFilter
{
public:
    CZIRKPlateFilter() = default;

    void setSampleRate (float rate);
    void setCutoff (float cutoffHz);
    void clearState();
    // Inline: the plate runs four of these per sample, and its two sides overlap once the
    // compiler sees both.
    float processSample (float x) noexcept
    {
        for (int k = 0; k < iterations; ++k)
        {
            low = low + f * band;
            high = x - low - band;
            band = band + f * high;
            notch = high + low;
        }
        return low;
    }

    float oversampledRate = 176400.0f;
    float cutoff = 1000.0f;
    float damping = 1.0f;
    float inputGain = 1.0f;
    float f = 2.0f * 1000.0f / 44100.0f;
    float low = 0.0f, high = 0.0f, band = 0.0f, notch = 0.0f;
    int iterations = 4;
};
