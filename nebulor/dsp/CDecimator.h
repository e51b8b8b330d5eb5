#pragma once

#include <juce_core/juce_core.h>

// The filtering core of rate reduction: a 512-tap FIR 4:1 decimator (driven by CZIRKOversampler)
// and a 6-stage polyphase IIR half-band 2:1 decimator (used directly by the voice filter block).
class CDecimator
{
public:
    static constexpr int numTaps = 512; // a multiple of 16: the wide loop takes 16 taps a step
    static constexpr int numHalfBandStages = 6;
    static constexpr int maxHalfBandCount = 256;

    CDecimator();
    virtual ~CDecimator();

    // Clears both FIR rings, the ring position and all half-band states.
    void reset();

    // Copies 512 taps and clears the FIR history.
    void setFIRCoefficients (const float* taps);
    const float* getFIRCoefficients() const noexcept { return firCoefficients; }

    // Four input samples per channel in, one output per channel out. Null input: nothing written.
    void decimateStereo (const float* left, const float* right, float& outLeft, float& outRight);

    // Halves the rate of count samples per channel (count a multiple of 8, at most 256), writing
    // count / 2 samples to outLeft/outRight, or over the start of left/right when those are null.
    // Other counts are rounded down to a multiple of 8 and capped at 256.
    void processHalfBand (float* left, float* right, int count, float* outLeft = nullptr, float* outRight = nullptr);

    void initHalfBandCoefficients();

    // The 4:1 FIR runs eight lanes wide where the processor has AVX2 (asked once at run time),
    // four lanes wide otherwise, with the same result to the bit. The narrow path can be chosen
    // on any processor, so both stay tested; the wide one without the CPU support is ignored.
    static bool cpuSupportsWideVectors() noexcept;
    void setWideVectors (bool useWide) noexcept { wideVectors = useWide && cpuSupportsWideVectors(); }
    bool usesWideVectors() const noexcept { return wideVectors; }

private:
    struct alignas (16) Lanes
    {
        float v[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    };

    struct HalfBandState
    {
        Lanes evenIn, evenOut, oddIn, oddOut;
    };

    juce::HeapBlock<char> storage;
    float* firCoefficients = nullptr;   // 512, 16-byte aligned
    float* ringLeft = nullptr;          // 1024: every sample twice, 512 apart
    float* ringRight = nullptr;         // 1024
    int ringPosition = 0;
    bool wideVectors = false;

    int halfBandStageCount = numHalfBandStages;
    bool steep = true;
    Lanes halfBandCoefficients[numHalfBandStages];
    HalfBandState halfBandStates[numHalfBandStages];

    JUCE_DECLARE_NON_COPYABLE (CDecimator)
};
