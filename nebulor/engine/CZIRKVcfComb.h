#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

#include "nebulor/dsp/CZIRKDelay.h"
#include "nebulor/engine/ZIRKSpareBuffers.h"

// Feedback comb of the COMB FILTER and SCREAMFILTER types, run at four times the rate: one
// delay line per channel whose period follows the filter cutoff, with smoothed drive, gain,
// dry/wet and feedback level.
class CZIRKVcfComb
{
public:
    CZIRKVcfComb() = default;
    ~CZIRKVcfComb();

    // baseRate: the engine's rate; the comb itself runs at four times that. Line memory (one
    // line per channel, see lineLength) comes from `spareLines` at the first block that runs the comb, so
    // voices whose filters never select a comb type hold none; the pool is filled off the audio
    // thread (for every voice and slot once the engine is prepared), and a comb that finds it
    // empty stays silent until it has its lines.
    void prepare (double baseRate, ZIRKSpareBuffers* spareLines);
    bool hasLines() const noexcept { return linesReady; }
    void requestReset() noexcept { resetFlag = true; }
    bool isResetRequested() const noexcept { return resetFlag; }

    void setParameter (const char* id, float value, bool jump, int skip) noexcept;
    void processBlock (float* const* buffer, int count) noexcept;
    void processSample (float xL, float xR, float& yL, float& yR) noexcept;

    // Feedback factor for a level value: 0.001^(1 - level / 101).
    static float feedbackForLevel (float level) noexcept;
    // Samples a line holds at an engine rate: the longest period (20 ms, at 50 Hz and below) at
    // four times the rate, and room for the interpolation. A longer line plays the same.
    static int lineLength (double baseRate) noexcept;

private:
    juce::LinearSmoothedValue<float> frequency, dryWet, gain, drive, level;
    CZIRKDelay lines[2];
    double baseRate = 44100.0;
    float lastPeriod = -1.0f;
    // pow() per sample dominates the comb's cost; the smoothed values mostly sit still.
    float lastDrive = 0.0f, driveFactor = 1.0f;
    float lastLevel = -1.0f, levelFeedback = 0.0f;
    bool resetFlag = true;
    bool takeLines() noexcept;
    ZIRKSpareBuffers* linePool = nullptr;
    std::vector<float> memory[2];
    // Lines taken from the pool, given back to its count when the comb goes.
    int pooledLines = 0;
    bool linesReady = false;
};
