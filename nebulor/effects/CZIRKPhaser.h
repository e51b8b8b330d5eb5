/*
 * Declares an audio effect that runs the signal through a bank of second-order filter sections,
 * with smoothed settings and an LFO as its lasting state. There is one LFO and one set of
 * smoothers for the whole object, while the sections keep their own history, eight in all. The
 * parameter pointers start null, so code that can run ahead of their registration has to test
 * them.
 */
#pragma once

#include "nebulor/effects/CZIRKSyncedEffect.h"
#include "platform/Random15.h"

class CZIRKSettings;

// The "PHASER": four swept allpass stages per channel with feedback.
class CZIRKPhaser : public CZIRKSyncedEffect
{
public:
    CZIRKPhaser (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;
    void advanceSilently (int numSamples) override;

private:
    void initParameters();
    void applyRequestedChanges();
    void setStageCoefficients (float frequency);

public:

    // The effects' modulation LFO: waves 0..6 of the LFO wave list, unipolar (0..1), slot 0 only,
    // no ramp and no retrigger fade. Shared with the flanger.
    struct ModulationLFO
    {
        void reset();
        void setParameters (int rate, int wave);
        void start (float frequency);   // keeps the phase
        float getNextSample();
        // As numSamples calls of getNextSample, without the values.
        void advance (int numSamples);

        int sampleRate = 44100;
        int waveform = 2;
        float frequency = 1.0f;
        double phase = 0.0;
        double increment = 0.0;
        bool running = false;
        bool initialised = false;
        double holdCounter = -1.0;
        float heldValue = 0.0f;
        platform::Random15 random;
    };

private:
    struct Stage
    {
        // c0 to c2 weight the input and c3, c4 the output fed back. With all five at their zero
        // defaults a section is silent, so coefficients must be set before audio passes.
        float c0 = 0.0f, c1 = 0.0f, c2 = 0.0f, c3 = 0.0f, c4 = 0.0f;
        // The history carried from one call to the next. It belongs to a single signal: sharing a
        // section between channels would mix their pasts.
        float p = 0.0f, q = 0.0f;
        float process (float in)
        {
            // Only p is needed here, because it already sums everything owed from the two previous
            // samples. With c0 = 0.5, c1 = 0.25 and the rest zero, the input 1, 0 gives 0.5, 0.25.
            float out = c0 * in + p;
            // Cutting a tiny result to zero before it is fed back stops a fading tail from
            // circulating as ever smaller numbers.
            if (std::abs (out) <= 1.0e-8f)
                out = 0.0f;
            // p must take q before the next line replaces it: q still holds the previous sample's
            // share, which is what makes the second delay.
            p = c1 * in - c3 * out + q;
            q = c2 * in - c4 * out;
            return out;
        }
    };

    double syncedFrequencyTarget (bool& valid) const;

    static constexpr int stagesPerChannel = 4;
    static constexpr int updateInterval = 32;
    juce::SmoothedValue<float> m_width, m_feedback, m_minFrequency, m_lfoFrequency, m_dryWet, m_gain;
    ModulationLFO m_lfo;
    Stage m_stages[2 * stagesPerChannel];
    float m_memory[2] {};
    float m_inverseRate = 1.0f / 44100.0f;
    unsigned int m_updateCounter = 0;

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pWidth = nullptr;
    std::atomic<float>* m_pFeedback = nullptr;
    std::atomic<float>* m_pMinFrequency = nullptr;
    std::atomic<float>* m_pLfoFrequency = nullptr;
    std::atomic<float>* m_pLfoWave = nullptr;
    std::atomic<float>* m_pSync = nullptr;
    std::atomic<float>* m_pTimeBeats = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKPhaser)
};
