/*
 * Declares a stereo distortion whose filters can sit on either side of the transfer curve. Its
 * parameters are created in a compatibility stage and not in init, so the pointers stay null until
 * then and processBlock does nothing. prepareToPlay loads smoothers and filters, after which
 * processStereoSample does the work for one sample pair.
 */
#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"
#include "nebulor/dsp/CZIRKBiQuad.h"
#include "nebulor/effects/ZIRKRepeatedPow.h"

class CZIRKSettings;

// The "WAVESHAPER": one of four transfer curves with filters, run four times oversampled by the bus.
class CZIRKWaveshaper : public CZIRKBusEffect
{
public:
    CZIRKWaveshaper (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void initCompatibilityParameters5() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

    // Choice texts, stored in patches.
    static const juce::StringArray& getTypeNames();
    static const juce::StringArray& getEqPositionNames();

private:
    void initParameters();

    void reset();
    void setHighPass (float frequency);
    void setLowPass (float frequency);
    void processStereoSample (float inL, float inR, float& yL, float& yR);

    // Index 0 is left and 1 is right; cutoffs are computed for index 0 and handed to index 1.
    CZIRKBiQuad m_highPass[2], m_lowPass[2];
    juce::SmoothedValue<float> m_dryWet, m_drive, m_highCut, m_lowCut, m_gain, m_preGain;
    ZIRKRepeatedPow<float> m_drivePow { 10.0f };

    // Stands for the whole set: the code tests this pointer alone before reading through the
    // others.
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
