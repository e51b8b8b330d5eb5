#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "REVERB": a room network or a plate network behind shared low and high cuts.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKReverb : public CZIRKEffect
{
public:
    CZIRKReverb (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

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
    std::atomic<float>* m_pSize = nullptr;
    std::atomic<float>* m_pPreDelay = nullptr;
    std::atomic<float>* m_pFeedback = nullptr;
    std::atomic<float>* m_pLowCut = nullptr;
    std::atomic<float>* m_pHighCut = nullptr;
    std::atomic<float>* m_pGain = nullptr;
    std::atomic<float>* m_pDamping = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKReverb)
};
