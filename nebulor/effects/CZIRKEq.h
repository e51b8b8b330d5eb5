#pragma once

#include "nebulor/effects/CZIRKEffect.h"
#include "nebulor/effects/CZIRKBiQuad.h"
#include "nebulor/engine/ZIRKModulationContext.h"

class CZIRKSettings;

// The "EQUALIZER": eight fixed bands per channel and an output gain.
class CZIRKEq : public CZIRKEffect
{
public:
    CZIRKEq (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);

    void handleParameterChange (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override {}
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

private:
    void initParameters();

    CZIRKSettings* m_settings = nullptr;
    ZIRKModulationContext m_modContext; // of the sample being processed

    void reset();
    void updateAllBands();
    void updateBand (int band);
    void processStereoSample (float inL, float inR, float& yL, float& yR);

    static constexpr int numBands = 8;
    juce::SmoothedValue<float> m_gain;
    CZIRKBiQuad m_left[numBands], m_right[numBands];
    // Gains the coefficients were computed for; the audio thread recomputes a band when its
    // live gain moves, so coefficients are only ever written on the thread that uses them.
    float m_bandGains[numBands] {};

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
