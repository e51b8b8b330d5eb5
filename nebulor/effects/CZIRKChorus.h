#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "CHORUS": three modulated delays (left, middle, right), free or tempo-synced.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKChorus : public CZIRKEffect
{
public:
    CZIRKChorus (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override {}
    void prepareToPlay (double, int) override {}
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) override {}

private:
    void initParameters();

    CZIRKSettings* m_settings = nullptr;

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pRate = nullptr;
    std::atomic<float>* m_pDepth = nullptr;
    std::atomic<float>* m_pSync = nullptr;
    std::atomic<float>* m_pTimeBeats = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKChorus)
};
