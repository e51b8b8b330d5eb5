#pragma once

#include <juce_dsp/juce_dsp.h>

#include "nebulor/dsp/CDecimator.h"

class CZIRKSettings;

// Moves stereo audio to four times the host rate (sample-and-hold) and back (512-tap linear-phase
// FIR low-pass, then every fourth sample). Up-sampling has no state; down-sampling keeps its
// decimator history between blocks, so each independent down-sampling path needs its own object.
class CZIRKOversampler
{
public:
    static constexpr int tapCount = CDecimator::numTaps;

    // Round trip latency in host-rate samples (sample-and-hold plus FIR group delay): an impulse
    // comes back as two equal peaks 64 and 65 samples later.
    static constexpr double latencyInHostSamples = 64.5;

    explicit CZIRKOversampler (CZIRKSettings* settings);
    virtual ~CZIRKOversampler() = default;

    // Factor 1, FIR table into the decimator, history and staging cleared. Returns true.
    bool reset();
    // Factor 4 and decimator history cleared; owners call this at every preparation.
    void setFactor4();
    int getFactor() const noexcept { return factor; }

    // Channels 0 and 1: each of the n source samples is written to `factor` destination positions.
    void upsampleBlock (juce::dsp::AudioBlock<float> source, juce::dsp::AudioBlock<float> destination, int n);
    // n source samples in, n / factor samples out to channels 0 and 1. An all-zero source after a
    // history of zeros writes zeros without filtering (the filter would give the same); after
    // sound it goes through the filter, so the delayed tail plays out whatever the block size.
    void downsampleBlock (juce::dsp::AudioBlock<float> source, juce::dsp::AudioBlock<float> destination, int n);

    // The constant low-pass table (512 taps, designed for the four-times rate).
    static const float* getFIRTable() noexcept;

    CDecimator& getDecimator() noexcept { return decimator; }

private:
    CDecimator decimator;
    float stagingLeft[4] = {};
    float stagingRight[4] = {};
    CZIRKSettings* settings = nullptr;
    int factor = 0;
    // Zeros fed last into the decimator's history, up to the taps' count (then it is all zeros).
    int quietInputs = tapCount;

    JUCE_DECLARE_NON_COPYABLE (CZIRKOversampler)
};
