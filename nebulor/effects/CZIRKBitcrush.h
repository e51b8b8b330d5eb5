/*
 * Declares a bus effect whose audio path joins a high-pass filter, a level quantizer and a
 * sample-and-hold stage. Four of its controls glide through smoothers, while bit rate and gain are
 * read directly. Filter history and hold state persist between blocks, and reset returns them to
 * their start.
 */
#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"
#include "nebulor/dsp/CZIRKBiQuad.h"
#include "nebulor/effects/ZIRKRepeatedPow.h"

class CZIRKSettings;

// The "BITCRUSH": bit-depth and sample-rate reduction, run four times oversampled by the bus.
class CZIRKBitcrush : public CZIRKBusEffect
{
public:
    CZIRKBitcrush (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

private:
    void initParameters();

    void reset();
    void setHighPass (float frequency);

    juce::SmoothedValue<float> m_dryWet, m_lowCut, m_bitDepth, m_jitter;
    // Constructed with 2, as the number of levels doubles with each bit.
    ZIRKRepeatedPow<float> m_levelsPow { 2.0f };
    juce::Random m_random;
    // One filter per channel, because each keeps its own history; the coefficients are the same in
    // both.
    CZIRKBiQuad m_highPassL, m_highPassR;
    // Zero marks the sample on which new values are captured and a new hold length is chosen.
    int m_holdCounter = 0;
    int m_holdLength = 0;
    float m_heldL = 0.0f;
    float m_heldR = 0.0f;

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pLowCut = nullptr;
    std::atomic<float>* m_pBitDepth = nullptr;
    std::atomic<float>* m_pBitRate = nullptr;
    std::atomic<float>* m_pJitter = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKBitcrush)
};
