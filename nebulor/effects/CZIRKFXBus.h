#pragma once

#include <array>

#include <juce_audio_processors/juce_audio_processors.h>

#include "nebulor/effects/CZIRKAtomizer.h"
#include "nebulor/effects/CZIRKBitcrush.h"
#include "nebulor/effects/CZIRKChorus.h"
#include "nebulor/effects/CZIRKCombFilterEffect.h"
#include "nebulor/effects/CZIRKCompressorExpander.h"
#include "nebulor/effects/CZIRKDistortion.h"
#include "nebulor/effects/CZIRKEq.h"
#include "nebulor/effects/CZIRKFlanger.h"
#include "nebulor/effects/CZIRKFormantFilter.h"
#include "nebulor/effects/CZIRKMultibandCompressor.h"
#include "nebulor/effects/CZIRKPhaser.h"
#include "nebulor/effects/CZIRKReverb.h"
#include "nebulor/effects/CZIRKStereoDelay.h"
#include "nebulor/effects/CZIRKWaveshaper.h"
#include "nebulor/dsp/CZIRKBiQuad.h"
#include "nebulor/dsp/CZIRKOversampler.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"

class ZIRKEffectHost;
class CZIRKSettings;

// One effect bus: owns one instance of each of the 14 effects and the order in which they
// run (fxSequence), which is part of the stored state. Per block it sums the sources routed
// to it, splits off a mono low band (mono cut), runs the chain at the host rate or, around
// stretches of adjacent active oversampled effects, at four times the host rate, and adds the
// mono band back. Its output stays in its buffer of the block pool for the engine to route.
class CZIRKFXBus
{
public:
    static constexpr int numEffects = 14;
    static constexpr int numOversamplers = 3;
    static constexpr int maxBlockSize = 32768;
    static constexpr int oversamplingFactor = 4;

    // Effect numbers: index into the entries and the default order.
    enum EffectNumber
    {
        equalizer = 0, chorus, phaser, flanger, atomizer, distortion, bitcrush, combFilter,
        formantFilter, compressor, limiterGate, stereoDelay, reverb, waveshaper
    };

    // Its effects build their parameters in the host's tree; without a host (the order alone) none.
    CZIRKFXBus (ZIRKEffectHost* host, CZIRKSettings* settings, int busIndex);
    ~CZIRKFXBus() = default;

    // Parameter stages, each over every effect in number order.
    bool init();
    void initCompatibilityParameters();
    void initCompatibilityParameters5();

    // Gives every effect its effective rate (host rate, times 4 when oversampled) and block size.
    void prepareToPlay (int samplesPerBlock);
    void updateTiming();
    // Host tempo for the effects with synced times or rates (audio thread).
    void setTempoBpm (double bpm);

    // Audio thread: one block into pool.getBusBuffer (busIndex), which the engine cleared.
    void processBuffer (ZIRKBlockBuffers& pool, juce::MidiBuffer& midiMessages);

    // What the last processBuffer did: the number of oversampled runs and the oversampler
    // that down-sampled each of the first runs.
    int getLastBlockRunCount() const noexcept { return lastBlockRunCount; }
    int getLastBlockRunOversampler (int run) const noexcept;
    bool wasMonoCutActiveLastBlock() const noexcept { return monoCutWasActive; }

    // A bus whose input and output have stayed silent for longer than its longest delay memory
    // sleeps: it writes silence without running the chain until a block brings a sample again.
    bool isIdle() const noexcept { return idle; }
    // Off for comparisons against the chain running every block.
    void setIdleSkipEnabled (bool shouldSkip) noexcept { idleSkipEnabled = shouldSkip; idle = idle && shouldSkip; }
    static constexpr float silenceThreshold = 1.0e-9f;

    int getBusIndex() const { return busIndex; }
    CZIRKEffect* getEffect (int effectNumber) const;
    bool isEffectOversampled (int effectNumber) const;

    // The order. Writers (message thread, state loader) take sequenceLock; the audio thread
    // only ever tries it, so a swap in the editor never blocks the chain.
    int findPositionInSequence (int effectNumber) const;
    void swapPositionsInSequence (int positionA, int positionB);
    void resetFXSequence();
    void readFXSequence (const juce::ValueTree& busTree);
    void writeFXSequence (juce::ValueTree& busTree) const;
    juce::Array<int> getFXSequence() const;

    // Audio thread: the effect numbers of the 14 chain positions (positions past the end of the
    // list read effect 0). Returns false, leaving order as it was, while a writer holds the list.
    bool tryCopySequenceForBlock (std::array<int, numEffects>& order) const;

private:
    void fillDefaultSequence();
    void sumRoutedSources (ZIRKBlockBuffers& pool, juce::AudioBuffer<float>& busBuffer, int n);
    // Splits off the mono low band where the frequency (read per control cell) is above 0;
    // true when some of the block was split.
    bool splitMonoBand (juce::AudioBuffer<float>& busBuffer, int n, std::int64_t blockStart);
    float readMonoFrequency (int sampleIndex) const;
    void setMonoCutCoefficients (float frequency);
    void runChain (juce::AudioBuffer<float>& busBuffer, juce::MidiBuffer& midiMessages, int n);
    bool isActiveOversampled (int effectNumber) const;
    int64_t idleHoldSamples() const;
    bool allFadesSteady() const;

    CZIRKFXBus (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex);

    struct EffectEntry
    {
        bool oversampled = false;
        CZIRKEffect* effect = nullptr;
    };

    // Stands where the processor was.
    ZIRKEffectHost* processor = nullptr;
    CZIRKSettings* settings = nullptr;
    int busIndex = 0;

    CZIRKEq eq;
    CZIRKChorus chorusEffect;
    CZIRKPhaser phaserEffect;
    CZIRKFlanger flangerEffect;
    CZIRKAtomizer atomizerEffect;
    CZIRKDistortion distortionEffect;
    CZIRKBitcrush bitcrushEffect;
    CZIRKCombFilterEffect combFilterEffect;
    CZIRKFormantFilter formantFilterEffect;
    CZIRKMultibandCompressor compressorEffect;
    CZIRKCompressorExpander limiterGateEffect;
    CZIRKStereoDelay stereoDelayEffect;
    CZIRKReverb reverbEffect;
    CZIRKWaveshaper waveshaperEffect;

    std::array<EffectEntry, numEffects> effectEntries;

    CZIRKBiQuad monoCutFilterLeft, monoCutFilterRight;
    // Whether the control cell in progress splits off the mono band.
    bool monoCutWasActive = true;
    juce::AudioBuffer<float> monoBuffer;

    CZIRKOversampler oversamplers[numOversamplers];
    juce::AudioBuffer<float> oversampledBuffer;

    // The order the chain runs this block; kept from the last block while a writer holds the list.
    std::array<int, numEffects> blockOrder {};

    static constexpr int maxLoggedRuns = 8;
    int lastBlockRunCount = 0;
    std::array<int, maxLoggedRuns> lastBlockRunOversampler {};

    bool idleSkipEnabled = true;
    bool idle = false;
    // Consecutive samples with silent input and silent output.
    int64_t quietSamples = 0;

    mutable juce::SpinLock sequenceLock;
    juce::Array<int> fxSequence;

    JUCE_DECLARE_NON_COPYABLE (CZIRKFXBus)
};
