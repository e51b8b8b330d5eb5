#pragma once

#include "nebulor/effects/CZIRKEffect.h"
#include "nebulor/engine/ZIRKModulationContext.h"

class CZIRKSettings;

// The "LIMITER / GATE": a limiter or a noise gate per channel.
// Left and right are detected and controlled independently (no stereo link).
class CZIRKCompressorExpander : public CZIRKEffect
{
public:
    CZIRKCompressorExpander (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

    void handleParameterChange (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override {}
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override {}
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

    CZIRKSettings* m_settings = nullptr;
    ZIRKModulationContext m_modContext; // of the sample being processed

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
