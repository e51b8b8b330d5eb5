#pragma once

#include "nebulor/effects/CDDLModule.h"

class CZIRKSettings;

// A CDDLModule whose delay time is swept by a triangle LFO: flanger, vibrato or chorus.
class CModDelayModule
{
public:
    enum Mode
    {
        flanger = 0,
        vibrato = 1,
        chorus = 2
    };

    explicit CModDelayModule (CZIRKSettings* settings);
    virtual ~CModDelayModule() = default;

    void prepare (int sampleRate, bool flag);
    void startLFO();                   // LFO runs at the set rate from now on
    void updateDelayLine();            // feedback percent (outside vibrato) into the line, update
    void update();                     // restarts the LFO, unipolar from now on
    void applyModType();               // minimum/maximum delay, wet and feedback of the mode

    // Delay in ms for an LFO value v (0..1 once unipolar).
    float delayForLFO (float v) const;

    void processSample (const float* in, float* out);
    // The LFO as numSamples samples would move it, with no audio through the line.
    void advanceLFO (int numSamples);

    void setDepth (float percent) { depth = percent; }
    void setLFORate (float hz) { lfoRate = hz; }
    void setFeedbackPercent (float percent) { feedbackPercent = percent; }
    void setChorusOffset (float ms) { chorusOffset = ms; }
    void setMode (int newMode) { mode = newMode; }
    void setFlangerPolarity (int polarity) { flangerPolarity = polarity; }
    // Negates the LFO before it is made unipolar, so the sweep runs opposite to a plain one.
    void setLFOInverted (bool shouldInvert) noexcept { lfo.inverted = shouldInvert; }
    bool isLFOInverted() const noexcept { return lfo.inverted; }

    float getDepth() const noexcept { return depth; }
    float getLFORate() const noexcept { return lfoRate; }
    float getFeedbackPercent() const noexcept { return feedbackPercent; }
    float getChorusOffset() const noexcept { return chorusOffset; }
    int getMode() const noexcept { return mode; }
    float getMinimumDelayMs() const noexcept { return minimumDelay; }
    float getMaximumDelayMs() const noexcept { return maximumDelay; }
    float getLastDelayedSample() const noexcept { return lastDelayedSample; }
    float getLastLFOValue() const noexcept { return lfo.lastOutput; }
    CDDLModule& getDelayLine() noexcept { return ddl; }

private:
    // Triangle LFO (slot 0 only, no ramp, no retrigger fade): the part of the shared oscillator
    // that the modulated delay runs.
    struct TriangleLFO
    {
        float phase = 0.0f;
        float increment = 0.0f;
        float frequency = 0.0f;
        float lastOutput = 0.0f;
        int sampleRate = 44100;
        bool running = false;
        bool initialised = false;
        bool bipolar = true;
        bool inverted = false;

        void reset();
        void start (float hz, int rate);
        float getNextSample();
        void advance (int numSamples);
    };

    TriangleLFO lfo;
    CDDLModule ddl;
    float minimumDelay = 0.0f;
    float maximumDelay = 0.0f;
    float lastDelayedSample = 0.0f;
    float depth = 0.0f;
    float lfoRate = 1.0f;
    float feedbackPercent = 0.0f;
    float chorusOffset = 0.0f;
    int mode = flanger;
    int flangerPolarity = 0;
    int sampleRate = 44100;
    bool flag = false;
};
