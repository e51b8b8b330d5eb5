#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"

class CZIRKSettings;

// The "FORMANT FILTER": two vowel filters crossfaded into each other.
class CZIRKFormantFilter : public CZIRKBusEffect
{
public:
    CZIRKFormantFilter (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

    // Choice texts, stored in patches.
    static const juce::StringArray& getVowelNames();

private:
    void initParameters();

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
