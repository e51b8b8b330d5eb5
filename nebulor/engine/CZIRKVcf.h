#pragma once

#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "CVAOnePoleFilter.h"
#include "CZIRKVcfComb.h"
#include "CZIRKFilterKernels.h"
#include "FilterCoefficients.h"
#include "FilterTypeSetup.h"
#include "nebulor/dsp/CZIRKOversampler.h"

class CZIRKSettings;
class CZIRKFilterBlock;

// One filter slot of one voice: coefficient records, the lane state saved between chunks, the
// comb delay lines, the Korg-35 one-pole stages and the smoothers. The filter block loads this
// into a SIMD lane for each chunk and stores it back afterwards.
class CZIRKVcf
{
public:
    static constexpr int numStages = 3;

    CZIRKVcf (CZIRKSettings* settings, int voiceNumber, int filterIndex);
    virtual ~CZIRKVcf() = default;

    // Sample rate and A4 tuning come from the engine settings.
    void prepareToPlay (double sampleRate, double a4);
    void initFilter();
    void resetSmoothers() noexcept;

    // continuesCell: the lane goes on with the gain/feedback/drive ramp the last chunk left
    // (the same control cell); otherwise it ramps from the last values to these over N samples.
    void loadLane (FilterGroupState* group, int lane, float gain, float drive, float feedback,
                   const FilterTypeSetup& setup, int N, bool continuesCell = false) noexcept;
    void storeLane() noexcept;
    void updateKorgCoefficients() noexcept;

    // Clears the saved registers, write positions and feedback state of every stage and the
    // comb lines: used when this voice's filter has run away.
    void clearLaneState() noexcept;
    // Also restarts the coefficient glide, so a value that ran away is not glided from.
    void recoverFromRunaway() noexcept;

    FilterCoefficients& getCoefficients (int stage) noexcept { return coefficients[stage]; }
    bool isFirstChunk() const noexcept { return firstChunk; }
    void clearFirstChunk() noexcept { firstChunk = false; }
    double getSampleRate() const noexcept { return sampleRate; }
    double getA4() const noexcept { return a4; }
    int getVoiceNumber() const noexcept { return voiceNumber; }
    int getFilterIndex() const noexcept { return filterIndex; }

    // At rest: the output stayed silent over the last whole control cell; such a filter with no
    // input is not run (by the filter block, or by the routing for a whole call). A note start
    // ends the rest.
    bool isResting() const noexcept { return restingCell; }
    // For a filter restarted after its output was faded out: it is silent from here on.
    void startResting() noexcept { restingCell = true; cellLoud = false; }
    // Whether it ran in that control cell (running position / 32): then it runs to the cell's end.
    bool ranInCell (std::int64_t cell) const noexcept { return runCell == cell; }

    // The dry/wet mix the voice routing holds for one control cell, and that cell (-1: none).
    std::int64_t mixCell = -1;
    float cellMix = 1.0f;

private:
    friend class CZIRKFilterBlock;

    struct SavedStage
    {
        float R[2][5] {};
        int writePos[2] {};
    };

    void clearStage (int stage) noexcept;
    void prepareLadder();

    CZIRKSettings* settings = nullptr;
    int voiceNumber = 0;
    int filterIndex = 0;
    double sampleRate = 44100.0;
    double a4 = 440.0;

    FilterCoefficients coefficients[numStages];
    float previousGain = 0.0f, previousFeedback = 0.0f, previousDrive = 0.0f;
    float shaperRegister = 0.0f, feedbackLineL = 0.0f, feedbackLineR = 0.0f;
    alignas (16) float delayLines[numStages * 2][CZIRKFilterKernels::combLineStorage] {};
    SavedStage saved[numStages];
    FilterGroupState* lastGroup = nullptr;
    int lastLane = 0;
    int lastStageFamilies[numStages] {};

    CVAOnePoleFilter onePoles[6]; // left hp1, hp2, lp; right hp1, hp2, lp
    double korgCutoff = 0.0, korgK = 0.0, korgSaturation = 1.0;
    int korgSaturationOn = 0;
    double korgAlpha0 = 1.0;

    bool firstChunk = true;
    juce::LinearSmoothedValue<float> cutoffSmoother, resonanceSmoother, scaleSmoother;
    CZIRKVcfComb comb;
    CZIRKOversampler oversampler;
    juce::dsp::LadderFilter<float> ladder;

    float lastKorgCutoff = -1.0f, lastKorgK = -1.0f;
    bool chunkRamp = true;

    // The control cell (running position / 32) whose controls this filter holds, -1 for none,
    // and where its gain/feedback/drive ramp stands: a call that begins inside the cell goes on
    // from there, so where calls are cut changes nothing.
    std::int64_t plannedCell = -1;
    bool restingCell = false;
    bool cellLoud = false;
    // The cell this filter last ran in: once run in a cell it runs to the cell's end, as it
    // does when one call holds the whole cell.
    std::int64_t runCell = -1;
    float cellChain[3] {}, cellChainInc[3] {};
};
