/*
 * Holds the flanger's state in two groups: parameter pointers that other threads may write
 * through, and the smoothers, delay line and LFO that follow them block by block.
 */
#pragma once

#include "nebulor/effects/CZIRKSyncedEffect.h"
#include "nebulor/effects/CZIRKPhaser.h"

class CZIRKSettings;

// The "FLANGER": a short LFO-swept delay with feedback, free or tempo-synced.
class CZIRKFlanger : public CZIRKSyncedEffect
{
public:
    CZIRKFlanger (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;
    void advanceSilently (int numSamples) override;

private:
    void initParameters();
    // Called at the start of both processBlock and advanceSilently, so requests are also served
    // during silence.
    void applyRequestedChanges();

    juce::SmoothedValue<float> m_delay, m_width, m_feedback, m_lfoFrequency, m_dryWet, m_gain;
    // One circular channel per side; both share m_writeIndex, which stays in 0 to m_lineLength -
    // 1.
    juce::AudioBuffer<float> m_line;
    int m_lineLength = 0;
    int m_writeIndex = 0;
    CZIRKPhaser::ModulationLFO m_lfo;

    // Null until initParameters runs. The code tests only this pointer and takes it to answer for
    // the others.
    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pDelay = nullptr;
    std::atomic<float>* m_pWidth = nullptr;
    std::atomic<float>* m_pFeedback = nullptr;
    std::atomic<float>* m_pLfoFrequency = nullptr;
    std::atomic<float>* m_pLfoWave = nullptr;
    std::atomic<float>* m_pSync = nullptr;
    std::atomic<float>* m_pTimeBeats = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKFlanger)
};
