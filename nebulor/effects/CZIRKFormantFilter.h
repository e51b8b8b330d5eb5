#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "FORMANT FILTER": two vowel filters crossfaded into each other.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKFormantFilter : public CZIRKEffect
{
public:
    CZIRKFormantFilter (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override {}
    void prepareToPlay (double, int) override {}
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) override {}

    // Choice texts, stored in patches.
    static const juce::StringArray& getVowelNames();

private:
    void initParameters();

    CZIRKSettings* m_settings = nullptr;

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pVowelOne = nullptr;
    std::atomic<float>* m_pVowelTwo = nullptr;
    std::atomic<float>* m_pVowelMix = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKFormantFilter)
};
