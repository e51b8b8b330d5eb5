#pragma once

#include "nebulor/effects/CZIRKEffect.h"

class CZIRKSettings;

// The "COMPRESSOR": three-band compressor with two crossovers.
// Only its parameters exist so far: preparing, timing and processing do nothing yet, so the
// buffer passes untouched; parameterChanged only switches the effect on and off.
class CZIRKMultibandCompressor : public CZIRKEffect
{
public:
    CZIRKMultibandCompressor (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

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
    std::atomic<float>* m_pLowCrossover = nullptr;
    std::atomic<float>* m_pHighCrossover = nullptr;
    std::atomic<float>* m_pThresholdLow = nullptr;
    std::atomic<float>* m_pThresholdMid = nullptr;
    std::atomic<float>* m_pThresholdHigh = nullptr;
    std::atomic<float>* m_pAttackLow = nullptr;
    std::atomic<float>* m_pAttackMid = nullptr;
    std::atomic<float>* m_pAttackHigh = nullptr;
    std::atomic<float>* m_pReleaseLow = nullptr;
    std::atomic<float>* m_pReleaseMid = nullptr;
    std::atomic<float>* m_pReleaseHigh = nullptr;
    std::atomic<float>* m_pRatioLow = nullptr;
    std::atomic<float>* m_pRatioMid = nullptr;
    std::atomic<float>* m_pRatioHigh = nullptr;
    std::atomic<float>* m_pGainLow = nullptr;
    std::atomic<float>* m_pGainMid = nullptr;
    std::atomic<float>* m_pGainHigh = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKMultibandCompressor)
};
