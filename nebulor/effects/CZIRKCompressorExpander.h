#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "LIMITER / GATE": a limiter or a noise gate per channel.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKCompressorExpander : public CZIRKEffect
{
public:
    CZIRKCompressorExpander (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override {}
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
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pMode = nullptr;
    std::atomic<float>* m_pThreshold = nullptr;
    std::atomic<float>* m_pRatio = nullptr;
    std::atomic<float>* m_pAttack = nullptr;
    std::atomic<float>* m_pRelease = nullptr;
    std::atomic<float>* m_pMakeupGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKCompressorExpander)
};
