#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "STEREO DELAY": two fed-back delay lines, ping-pong, crossed or straight.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKStereoDelay : public CZIRKEffect
{
public:
    CZIRKStereoDelay (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override;
    void initCompatibilityParameters5() override {}
    void prepareToPlay (double, int) override {}
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) override {}

    // Choice texts, stored in patches.
    static const juce::StringArray& getModeNames();

private:
    void initParameters();

    CZIRKSettings* m_settings = nullptr;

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
