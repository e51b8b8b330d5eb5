#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"
#include "nebulor/effects/CModDelayModule.h"

class CZIRKSettings;

// The "CHORUS": three modulated delays (left, middle, right), free or tempo-synced.
class CZIRKChorus : public CZIRKBusEffect
{
public:
    CZIRKChorus (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState& tree, CZIRKSettings* settings, int busIndex);

    void handleParameterChange (const juce::String& parameterID, float newValue) override;
    bool init() override;
    void prepareToPlay (double rate, int blockSize) override;
    void updateTiming() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;
    void advanceSilently (int numSamples) override;

private:
    void initParameters();

public:
    // Host tempo for the synced rate; 0 while unknown. Written by the engine, read by updateTiming.
    void setTempoBpm (double bpm) { m_bpm = bpm; }
    // 0 left, 1 middle, 2 right, read-only, to follow the three sweeps.
    const CModDelayModule& getModule (int index) const noexcept
    {
        return index <= 0 ? m_left : (index == 1 ? m_middle : m_right);
    }

private:
    void reset();
    void updateModules();

    CModDelayModule m_left, m_middle, m_right;
    juce::SmoothedValue<float> m_rate, m_depth, m_dryWet, m_gain;
    float m_currentGain = 100.0f;
    float m_rateInUse = 1.0f;
    float m_depthInUse = 1.0f;
    float m_dryWetFraction = 1.0f;
    std::atomic<double> m_bpm { 0.0 };
    std::atomic<bool> m_timingUpdateRequested { false };

    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pRate = nullptr;
    std::atomic<float>* m_pDepth = nullptr;
    std::atomic<float>* m_pSync = nullptr;
    std::atomic<float>* m_pTimeBeats = nullptr;
    std::atomic<float>* m_pGain = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKChorus)
};
