/*
 * Declares a stereo bus effect that holds one delay object per channel and smooths five controls
 * towards values read from the parameter tree. A sample pair enters processStereoSample together
 * and leaves through its two reference arguments.
 */
#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"
#include "nebulor/dsp/CZIRKDelay.h"
#include "nebulor/effects/ZIRKRepeatedPow.h"

class CZIRKSettings;

// The "COMB FILTER": a feedback comb tuned in Hz, run four times oversampled by the bus.
class CZIRKCombFilterEffect : public CZIRKBusEffect
{
public:
    CZIRKCombFilterEffect (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

private:
    void initParameters();

    void processStereoSample (float xL, float xR, float& yL, float& yR);

    juce::SmoothedValue<float> m_frequency, m_dryWet, m_gain, m_drive, m_level;
    ZIRKRepeatedPow<float> m_feedbackPow { 0.001f };
    ZIRKRepeatedPow<double> m_drivePow { 10.0 };
    CZIRKDelay m_left, m_right;

    // These stay null until the parameters are created, so none may be dereferenced before that.
    // They point at live values, while the smoothers above hold the ramped copies.
    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pFrequency = nullptr;
    std::atomic<float>* m_pDrive = nullptr;
    std::atomic<float>* m_pLevel = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKCombFilterEffect)
};
