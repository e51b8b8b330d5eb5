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

class ZIRKAudioProcessor;
class CZIRKSettings;

// One effect bus: owns one instance of each of the 14 effects and the order in which they
// run (fxSequence), which is part of the stored state. Routing, mono cut, oversampling and
// the per-block chain are not built yet; the bus holds the effects and their order.
class CZIRKFXBus
{
public:
    static constexpr int numEffects = 14;

    // Effect numbers: index into the entries and the default order.
    enum EffectNumber
    {
        equalizer = 0, chorus, phaser, flanger, atomizer, distortion, bitcrush, combFilter,
        formantFilter, compressor, limiterGate, stereoDelay, reverb, waveshaper
    };

    CZIRKFXBus (ZIRKAudioProcessor* processor, CZIRKSettings* settings, int busIndex);
    ~CZIRKFXBus() = default;

    // Parameter stages, each over every effect in number order.
    bool init();
    void initCompatibilityParameters();
    void initCompatibilityParameters5();

    // Gives every effect its effective rate (host rate, times 4 when oversampled) and block size.
    void prepareToPlay (int samplesPerBlock);
    void updateTiming();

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

    struct EffectEntry
    {
        bool oversampled = false;
        CZIRKEffect* effect = nullptr;
    };

    ZIRKAudioProcessor* processor = nullptr;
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

    mutable juce::SpinLock sequenceLock;
    juce::Array<int> fxSequence;

    JUCE_DECLARE_NON_COPYABLE (CZIRKFXBus)
};
