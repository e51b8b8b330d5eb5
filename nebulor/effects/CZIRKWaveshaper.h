#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "WAVESHAPER": one of four transfer curves with filters, run four times oversampled by the bus.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKWaveshaper : public CZIRKEffect
{
public:
    CZIRKWaveshaper (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override;
    void prepareToPlay (double, int) override {}
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) override {}

    // Choice texts, stored in patches.
    static const juce::StringArray& getTypeNames();
    static const juce::StringArray& getEqPositionNames();

private:
    void initParameters();

    CZIRKSettings* m_settings = nullptr;

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pDrive = nullptr;
    std::atomic<float>* m_pType = nullptr;
    std::atomic<float>* m_pLowCut = nullptr;
    std::atomic<float>* m_pHighCut = nullptr;
    std::atomic<float>* m_pPrePostEq = nullptr;
    std::atomic<float>* m_pPreGain = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKWaveshaper)
};
