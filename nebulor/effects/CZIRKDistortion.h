#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "DISTORTION": emphasis distortion with fuzz, run four times oversampled by the bus.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKDistortion : public CZIRKEffect
{
public:
    CZIRKDistortion (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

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
    std::atomic<float>* m_pDrive = nullptr;
    std::atomic<float>* m_pFuzz = nullptr;
    std::atomic<float>* m_pLowCut = nullptr;
    std::atomic<float>* m_pPreGain = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKDistortion)
};
