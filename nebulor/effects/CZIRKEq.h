#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "EQUALIZER": eight fixed bands per channel and an output gain.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKEq : public CZIRKEffect
{
public:
    CZIRKEq (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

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
    std::atomic<float>* m_pBand1 = nullptr;
    std::atomic<float>* m_pBand2 = nullptr;
    std::atomic<float>* m_pBand3 = nullptr;
    std::atomic<float>* m_pBand4 = nullptr;
    std::atomic<float>* m_pBand5 = nullptr;
    std::atomic<float>* m_pBand6 = nullptr;
    std::atomic<float>* m_pBand7 = nullptr;
    std::atomic<float>* m_pBand8 = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKEq)
};
