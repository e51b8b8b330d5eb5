#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class CZIRKSettings;

// Delay with feedback and wet mix: stores x + feedback y, outputs x + wet y.
class CDDLModule
{
public:
    explicit CDDLModule (CZIRKSettings* settings);
    virtual ~CDDLModule() = default;

    // Two seconds of buffer at sampleRate, cleared, fractions and read index from the percents/ms.
    void prepare (int sampleRate, bool flag);
    void resizeBuffer (int numSamples);
    void update();                              // fractions, delay and read index without clearing

    void setDelayMs (float ms) { delayMs = ms; }
    void setFeedbackPercent (float percent) { feedbackPercent = percent; }
    void setWetPercent (float percent) { wetPercent = percent; }
    float getDelayMs() const noexcept { return delayMs; }
    float getFeedbackPercent() const noexcept { return feedbackPercent; }
    float getWetPercent() const noexcept { return wetPercent; }
    float getDelayInSamples() const noexcept { return delayInSamples; }
    float getLastDelayedSample() const noexcept { return lastDelayedSample; }
    int getSampleRate() const noexcept { return sampleRate; }

    void processSample (const float* in, float* out);

private:
    float delayInSamples = 0.0f;
    float feedback = 0.0f;
    float wet = 0.0f;
    float lastDelayedSample = 0.0f;
    juce::AudioBuffer<float> buffer;
    int readIndex = 0;
    int writeIndex = 0;
    float delayMs = 0.0f;
    float feedbackPercent = 0.0f;
    float wetPercent = 0.0f;
    CZIRKSettings* settings = nullptr;
    bool flag = false;
    int sampleRate = 44100;
};
