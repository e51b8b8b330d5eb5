#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "nebulor/effects/CZIRKPlateFilter.h"

// Stereo plate reverberator: input filters, pre-delay, four diffusers and a two-half tank whose
// output is gathered from taps over both halves. Its delay memory (about 1 MB) is made by
// prepareMemory, off the audio thread, once a plate is wanted; until then it puts out silence.
class CZIRKPlateReverb
{
public:
    // No line is longer than this; each holds what its longest length needs at rates up to
    // memoryRate (the lengths follow the rate and a fixed size, the pre-delay at most 1 s).
    static constexpr int lineCapacity = 96000;
    static constexpr double memoryRate = 192000.0;

    CZIRKPlateReverb();

    // Off the audio thread; once made, the memory stays.
    void prepareMemory();
    bool hasMemory() const noexcept { return memoryReady.load (std::memory_order_acquire); }

    void reset();
    void setParameter (int index, float value);
    void processSample (const float* in, float* out);

    // Settings the owner writes directly.
    float sampleRate = 44100.0f;
    float dampingSetting = 18000.0f;
    float firstStageCoefficient = 1.0f;
    float inputCutoffSetting = 18000.0f;
    float preDelaySetting = 4410.0f;
    float decay = 0.5f;
    float outputGain = 1.0f;
    float blendTarget = 1.0f;
    int updateInterval = 44;

    float getSecondStageCoefficient() const { return secondStageCoefficient; }
    int getPreDelayLength() const { return preDelay.length; }
    int getTankDelayLength (int which) const { return tankDelay[which].length; }
    int getDiffuserLength (int which) const { return diffuser[which].length; }

private:
    struct Line
    {
        float* data = nullptr;
        int capacity = 0;
        int position = 0;
        int length = 0;
        int taps[3] {};
        float coefficient = 0.0f;

        void clear();
        void advance() { if (++position >= length) position = 0; }
        float tap (int which) const;
        float allPass (float x, float g);
        float delay (float x);
    };

    void resetTank();
    int clampLength (double samples, const Line& line) const noexcept;

    std::vector<float> memory;
    // The processor's timer and the patch loader may both ask for the memory at once.
    std::mutex memoryLock;
    std::atomic<bool> memoryReady { false };
    Line diffuser[4];
    Line tankAllPass[4]; // left stage 1, left stage 2, right stage 1, right stage 2
    CZIRKPlateFilter inputFilterL, inputFilterR, dampingFilterL, dampingFilterR;
    Line preDelay;
    Line tankDelay[4];   // A, B (left half), C, D (right half)

    float secondStageCoefficient = 0.25f;
    float sizeFactor = 1.0f;
    float smoothedBlend = 0.0f;
    float smoothedDecay = 0.0f;
    float inputCutoff = 18000.0f;
    float dampingCutoff = 18000.0f;
    float feedbackLeft = 0.0f;
    float feedbackRight = 0.0f;
    int updateCounter = 0;
};
