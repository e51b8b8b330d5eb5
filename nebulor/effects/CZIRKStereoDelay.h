#pragma once

#include "nebulor/effects/CZIRKSyncedEffect.h"
#include "nebulor/effects/CDelayLineAPF.h"
#include "nebulor/dsp/CZIRKBiQuad.h"

class CZIRKSettings;

// The "STEREO DELAY": two fed-back delay lines, ping-pong, crossed or straight.
class CZIRKStereoDelay : public CZIRKSyncedEffect
{
public:
    CZIRKStereoDelay (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    void handleParameterChange (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override;
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

    // Choice texts, stored in patches.
    static const juce::StringArray& getModeNames();

private:
    void initParameters();

public:
    static double getTimeBeatsFactor (int timeDivision);
    // Length in ms of a tempo-synced time division (a tempo below 3 bpm counts as 120);
    // false while the host tempo is still unknown (0).
    static bool syncedTimeMs (double bpm, int timeDivision, double& timeMs);
    // Rate in Hz of an LFO synced to one time division, its period held to 0.1 .. 100000 ms.
    static bool syncedRateHz (double bpm, int timeDivision, double& rateHz);

private:
    void reset();
    void setHighPass (float frequency);
    void setLowPass (float frequency);
    double modeRatio() const;

    CDelayLineAPF m_line1, m_line2;
    juce::SmoothedValue<float> m_delayTime, m_dryWet, m_gain, m_feedback, m_lowCut, m_highCut;
    CZIRKBiQuad m_highPassL, m_highPassR, m_lowPassL, m_lowPassR;
    float m_currentDryWet = 1.0f;
    // The output gain of the control cell in progress, as its first sample had it.
    float m_cellGain = 100.0f;
    float m_currentFeedback = 1.0f;
    float m_currentDelayTime = 1.0f;

    // Work asked for from other threads, done by the audio thread before its next block.
    std::atomic<bool> m_resetRequested { false };

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pMode = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pTime = nullptr;
    std::atomic<float>* m_pTimeBeats = nullptr;
    std::atomic<float>* m_pFeedback = nullptr;
    std::atomic<float>* m_pSync = nullptr;
    std::atomic<float>* m_pLowCut = nullptr;
    std::atomic<float>* m_pHighCut = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKStereoDelay)
};
