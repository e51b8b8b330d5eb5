/*
 * Declares a stereo distortion whose sample path runs through three filters per channel, with six
 * smoothed controls read from the parameter tree. The filters keep state between blocks, so
 * samples have to arrive in order, and reset clears that state when continuity is lost.
 */
#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"
#include "nebulor/dsp/CZIRKBiQuad.h"

class CZIRKSettings;

// The "DISTORTION": emphasis distortion with fuzz, run four times oversampled by the bus.
class CZIRKDistortion : public CZIRKBusEffect
{
public:
    CZIRKDistortion (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

private:
    void initParameters();

    void reset();
    void setFixedFilters();
    void setHighPass (float frequency);
    void processStereoSample (float inL, float inR, float& yL, float& yR);

    // Index 0 is left and 1 is right. Coefficients are computed for index 0 and copied to 1, so a
    // change to one channel's filter must be carried over to the other.
    CZIRKBiQuad m_preEmphasis[2], m_deEmphasis[2], m_highPass[2];
    juce::SmoothedValue<float> m_dryWet, m_drive, m_fuzz, m_lowCut, m_gain, m_preGain;

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pDrive = nullptr;
    std::atomic<float>* m_pFuzz = nullptr;
    std::atomic<float>* m_pLowCut = nullptr;
    std::atomic<float>* m_pPreGain = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKDistortion)
};
