/*
 * Declares a chorus whose three delay modules are tuned together from one smoothed rate and one
 * smoothed depth. The values in use are kept beside the smoothers, so the modules need retuning
 * only when the two differ. Outside code can watch the modules but cannot change them through the
 * accessor.
 */
#pragma once

#include "nebulor/effects/CZIRKSyncedEffect.h"
#include "nebulor/effects/CModDelayModule.h"

class CZIRKSettings;

// The "CHORUS": three modulated delays (left, middle, right), free or tempo-synced.
class CZIRKChorus : public CZIRKSyncedEffect
{
public:
    CZIRKChorus (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;
    void advanceSilently (int numSamples) override;

private:
    void initParameters();

public:
    // 0 left, 1 middle, 2 right, read-only, to follow the three sweeps.
    const CModDelayModule& getModule (int index) const noexcept
    {
        // An index out of range still gives a module: -1 returns the left one and 7 the right one.
        return index <= 0 ? m_left : (index == 1 ? m_middle : m_right);
    }

private:
    void reset();
    void updateModules();

    CModDelayModule m_left, m_middle, m_right;
    juce::SmoothedValue<float> m_rate, m_depth, m_dryWet, m_gain;
    // In percent, so 100 leaves the level unchanged.
    float m_currentGain = 100.0f;
    // The rate last handed to the modules, before the small offsets for middle and right.
    float m_rateInUse = 1.0f;
    float m_depthInUse = 1.0f;
    float m_dryWetFraction = 1.0f;

    // Also serves as the sign that all parameters are registered: while it is null, no audio is
    // processed.
    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pRate = nullptr;
    std::atomic<float>* m_pDepth = nullptr;
    std::atomic<float>* m_pSync = nullptr;
    std::atomic<float>* m_pTimeBeats = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKChorus)
};
