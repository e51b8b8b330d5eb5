#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"
#include "nebulor/dsp/CZIRKBiQuad.h"

class CZIRKSettings;

// The "EQUALIZER": eight fixed bands per channel and an output gain.
class CZIRKEq : public CZIRKBusEffect
{
public:
    CZIRKEq (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

private:
    void initParameters();

    void reset();
    void updateAllBands();
    void updateBand (int band);
    void processStereoSample (float inL, float inR, float& yL, float& yR);

    static constexpr int numBands = 8;
    juce::SmoothedValue<float> m_gain;
    float m_cellGain = 100.0f; // the output gain of the control cell in progress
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
