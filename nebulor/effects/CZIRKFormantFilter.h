#pragma once

#include "nebulor/effects/CZIRKEffect.h"
#include "nebulor/engine/ZIRKModulationContext.h"

class CZIRKSettings;

// The "FORMANT FILTER": two vowel filters crossfaded into each other.
class CZIRKFormantFilter : public CZIRKEffect
{
public:
    CZIRKFormantFilter (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

    void handleParameterChange (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override {}
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

    // Choice texts, stored in patches.
    static const juce::StringArray& getVowelNames();

private:
    void initParameters();

    CZIRKSettings* m_settings = nullptr;
    ZIRKModulationContext m_modContext; // of the sample being processed

    void reset();
    void processStereoSample (float inL, float inR, float& outL, float& outR);

    juce::SmoothedValue<float> m_vowelMix, m_dryWet, m_gain;
    // Left/first, right/first, left/second, right/second vowel; entry 0 is the newest output.
    double m_memory[4][10] {};

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pVowelOne = nullptr;
    std::atomic<float>* m_pVowelTwo = nullptr;
    std::atomic<float>* m_pVowelMix = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKFormantFilter)
};
