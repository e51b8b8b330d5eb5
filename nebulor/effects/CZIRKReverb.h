/*
 * Declares a bus effect that holds a room network of combs and all-passes next to a separate plate
 * object. Parameter changes, preparation and audio enter through the overridden hooks, and private
 * helpers take on the network, filter and per-sample work. Two atomic flags carry reset and
 * network-update requests between threads, while parameter values are reached through pointers to
 * atomics.
 */
#pragma once

#include "nebulor/effects/CZIRKBusEffect.h"
#include "nebulor/effects/CZIRKPlateReverb.h"
#include "nebulor/effects/COnePoleLowpass.h"
#include "nebulor/effects/CCombFilter.h"
#include "nebulor/effects/CDelayAPF.h"
#include "nebulor/effects/CDelay.h"
#include "nebulor/dsp/CZIRKBiQuad.h"

class CZIRKSettings;

// The "REVERB": a room network or a plate network behind shared low and high cuts.
class CZIRKReverb : public CZIRKBusEffect
{
public:
    CZIRKReverb (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    void handleParameterChange (const juce::String& parameterID, float newValue) override;
    // The plate's memory, once the reverb is on in plate mode.
    void prepareSelectionMemory() override;
    bool init() override;
    void initCompatibilityParameters() override;
    void prepareToPlay (double rate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages, int numSamples) override;

    // Choice texts, stored in patches.
    static const juce::StringArray& getModeNames();

private:
    void initParameters();

    void reset();
    void updateNetwork();
    void processRoomSample (float inL, float inR, float m, float& yL, float& yR);
    void setHighPass (float frequency);
    void setLowPass (float frequency);
    void prepareNetworkBuffers();

    // A juce::SmoothedValue ramps only once reset has given it a sample rate and ramp length;
    // until then it takes a new target at once.
    juce::SmoothedValue<float> m_gainSmoother, m_dryWetSmoother, m_feedbackSmoother, m_sizeSmoother,
                               m_preDelaySmoother, m_lowCutSmoother, m_highCutSmoother, m_dampingSmoother;
    float m_currentSize = 1.0f;
    float m_currentFeedback = 1.0f;
    float m_currentDamping = 1.0f;
    float m_currentPreDelay = 1.0f;

    CDelay m_preDelay;
    COnePoleLowpass m_inputLowpass;
    CDelayAPF m_allPass1, m_allPass2;
    CCombFilter m_combs[8];
    COnePoleLowpass m_dampingLeft, m_dampingRight;
    CDelayAPF m_outputAllPassLeft, m_outputAllPassRight;
    // Mono, left and right have their own filter objects because a biquad carries the history of
    // the signal it runs on; sharing one would mix the channels.
    CZIRKBiQuad m_highPassMono, m_highPassLeft, m_highPassRight, m_lowPassMono, m_lowPassLeft, m_lowPassRight;
    float m_dampingCoefficient = 0.0f;
    CZIRKPlateReverb m_plate;

    // Work asked for from other threads, done by the audio thread before its next block.
    std::atomic<bool> m_resetRequested { false };
    std::atomic<bool> m_networkUpdateRequested { false };

    // Null until bound to a parameter. The values behind these pointers are atomic but the
    // pointers are not, so they must be set before another thread reads through them.
    std::atomic<float>* m_pOnOff = nullptr;
    std::atomic<float>* m_pMode = nullptr;
    std::atomic<float>* m_pDryWet = nullptr;
    std::atomic<float>* m_pSize = nullptr;
    std::atomic<float>* m_pPreDelay = nullptr;
    std::atomic<float>* m_pFeedback = nullptr;
    std::atomic<float>* m_pLowCut = nullptr;
    std::atomic<float>* m_pHighCut = nullptr;
    std::atomic<float>* m_pGain = nullptr;
    std::atomic<float>* m_pDamping = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKReverb)
};
