#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"

class CZIRKSettings;

// The "LIMITER / GATE": a limiter or a noise gate per channel.
// Left and right are detected and controlled independently (no stereo link).
class CZIRKCompressorExpander : public CZIRKBusEffect
{
public:
    CZIRKCompressorExpander (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

    // Choice texts, stored in patches.
    static const juce::StringArray& getModeNames();

private:
    void initParameters();
    float timeCoefficient (float seconds) const;

    juce::SmoothedValue<float> m_dryWet, m_threshold, m_makeupGain, m_ratio;
    float m_envelope[2] {};
    float m_previousReduction[2] {};
    float m_inverseRate = 1.0f / 44100.0f;
    float m_inverseE = 0.36787945f;

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pMode = nullptr;
    std::atomic<float>* m_pThreshold = nullptr;
    std::atomic<float>* m_pRatio = nullptr;
    std::atomic<float>* m_pAttack = nullptr;
    std::atomic<float>* m_pRelease = nullptr;
    std::atomic<float>* m_pMakeupGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKCompressorExpander)
};
