#pragma once

#include <array>
#include <atomic>
#include <cstring>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <juce_audio_basics/juce_audio_basics.h>

#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKARPData.h"
#include "nebulor/engine/ZIRKLockedFFT.h"
#include "nebulor/engine/ZIRKSpareBuffers.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/engine/ZIRKModMatrixSlot.h"
#include "nebulor/engine/ZIRKModulationContext.h"
#include "platform/Random15.h"
#include "platform/anamark/CSingleScale.h"

class ZIRKEngineHost;
class CZIRKParamState;

// Engine-wide state shared by voices, filters, effects, the modulation matrix and the editor:
// audio configuration, controller and transport state, the modulation buffers the matrix
// sources read, the editor- and audio-side modulation data, precomputed tables and tuning.
// Several megabytes; one per processor, never copied.
class CZIRKSettings : public CZIRKWaveTable::Host,
                      public ZIRKMSEGData::TempoSource
{
public:
    static constexpr int maxVoices = 32;
    static constexpr int numMatrixSlots = 16;
    static constexpr int numMatrixDestinations = 220;
    static constexpr int numMatrixSources = 30;
    static constexpr int firstSlotAmountDestination = 183;
    static constexpr int numMSEGs = 5;
    static constexpr int numLFOs = 5;
    static constexpr int numStepSeqs = 3;
    static constexpr int numCustomModulators = 4;
    static constexpr int noiseTableSize = 576000;
    static constexpr int lookupTableSize = 512;
    static constexpr int numTimeDivisions = 19;

    explicit CZIRKSettings (ZIRKEngineHost* owner);
    virtual ~CZIRKSettings();

    // Stands where the processor was: the narrow part of it the engine uses.
    ZIRKEngineHost* processor = nullptr;
    // The voices' rand(): oscillator drift, free-running phases and grain scatter. One per instance,
    // drawn only where the voices render (the audio thread, or while it is parked), so two instances
    // or a voice built elsewhere never share its state.
    platform::Random15 voiceRandom;
    // The random-drift sources' rand(), seeded from the clock; drawn by the audio thread only.
    platform::Random15 driftRandom;
    float envelopeFollowerState = 0.0f;
    std::atomic<int> sampleRate { 44100 };
    float a4Frequency = 440.0f;

    // Modulation buffers, read at channel 0. Per voice: MSEG envelopes, LFOs, note number,
    // velocity. Global: LFOs, step sequencers, custom modulators, input wave and envelope.
    std::array<std::array<juce::AudioBuffer<float>, numMSEGs>, maxVoices> voiceMSEGBuffers;
    std::array<std::array<juce::AudioBuffer<float>, numLFOs>, maxVoices> voiceLFOBuffers;
    std::array<juce::AudioBuffer<float>, maxVoices> voiceNoteBuffers;
    std::array<juce::AudioBuffer<float>, maxVoices> voiceVelocityBuffers;
    std::array<juce::AudioBuffer<float>, numLFOs> globalLFOBuffers;
    std::array<juce::AudioBuffer<float>, numStepSeqs> stepSeqBuffers;
    std::array<juce::AudioBuffer<float>, numCustomModulators> customModulatorBuffers;
    juce::AudioBuffer<float> inputWaveBuffer;
    juce::AudioBuffer<float> inputEnvelopeBuffer;
    // The random-drift sources' values per slot (one channel a slot), one walk step per sample
    // of the block whoever reads them, so their speed owes nothing to how often or in which
    // blocks they are read.
    juce::AudioBuffer<float> driftBuffer;
    int driftSamples = 0;

    float pitchWheelPosition = 1.0f;
    bool pitchWheelCentred = true;
    std::atomic<int> bendRange { 1 };
    // The audio thread changes it; voices built on the load worker read it.
    std::atomic<int> numberOfVoices { 32 };
    std::atomic<int> requestedNumberOfVoices { 2 };
    std::array<int, maxVoices> timbreValue, timbreNote, pressureValue, pressureNote;

    // Transport snapshot, stored by the engine at every block start.
    std::atomic<bool> hostIsPlaying { false };
    std::atomic<double> ppqPosition { 0.0 };
    std::atomic<bool> hostIsLooping { false };
    std::atomic<double> ppqPositionOfLastBarStart { 0.0 };
    std::atomic<double> tempoBpm { 0.0 };

    std::atomic<int> modWheel { 0 };
    // The wheel's value at each sample of the call, written as its ramp moves; a read past what
    // the call has rendered so far takes the current value.
    juce::AudioBuffer<float> modWheelBuffer;
    int modWheelSamples = 0;
    float modWheelAt (int sample) const noexcept;
    std::shared_ptr<CZIRKParamState> paramState;

    std::array<ZIRKMSEGData, numMSEGs> mseg, msegEditor;
    std::array<ZIRKMSEGData, numStepSeqs> stepSeq, stepSeqEditor;
    // What "Copy MSEG" took, for "Paste MSEG" into any envelope; message thread only.
    ZIRKMSEGData msegCopyBuffer;
    ZIRKARPData arpData, arpDataEditor;

    std::atomic<uint64_t> currentModulationContext { 0 };

    // Matrix routing caches, rewritten by updateModMatrixRouting from whichever thread calls it.
    std::array<std::atomic<bool>, numMatrixDestinations> destinationRouted {};
    std::array<std::atomic<bool>, numMatrixSources> sourceUsed {};
    std::array<std::atomic<bool>, numMatrixSlots> slotActive {};
    std::array<std::atomic<int>, numMatrixSlots> slotDestination {};
    // The active slots on each destination, one bit per slot.
    std::array<std::atomic<uint32_t>, numMatrixDestinations> destinationSlots {};
    // Raw source value of the most recent evaluation, per slot, source and voice (editor display).
    float lastSourceValues[numMatrixSlots][numMatrixSources][maxVoices] {};

    std::array<ZIRKModMatrixSlot, numMatrixSlots> modMatrixSlots;
    std::array<float, numMatrixSlots> driftSlowState {}, driftFastState {};
    // Set by the patch reader, cleared by a drag on a knob (message thread), read while rendering.
    std::atomic<bool> legacyModMatrixSkew { false };
    std::atomic<int> wtMode { 0 };

    ZIRKLockedFFT fft;
    // Line memory for the voice filters' combs, filled off the audio thread while a filter slot
    // selects a comb type (ZIRKSelectionMemory) and taken by the combs that run.
    ZIRKSpareBuffers spareCombLines { 48000 };
    std::atomic<int> wavetableIdCounter { 0 };
    // Read and reset off the audio thread; the audio thread reads the note frequencies it
    // publishes, each an atomic, so a tuning loaded while notes play is never torn.
    TUN::CSingleScale tuningScale;
    std::array<std::atomic<double>, 128> noteFrequenciesHz {};
    void publishTuning() noexcept;
    // noiseTableSize entries in -1..1, made once per process and shared by every instance.
    const std::vector<float>& noiseTable;

    // Lookup tables in one block, in this order (index i = 0..511).
    float pitchRatioTable[lookupTableSize] {};
    float sinTable1x[lookupTableSize] {};
    float cosTable1x[lookupTableSize] {};
    float sinTable2x[lookupTableSize] {};
    float cosTable2x[lookupTableSize] {};
    float sinTable4x[lookupTableSize] {};
    float cosTable4x[lookupTableSize] {};
    float decibelGainTable[lookupTableSize] {};
    float inversePitchRatioTable[lookupTableSize] {};
    int lastTableSampleRate = -1;
    float lastTableA4 = -1.0f;
    float powerOfTwoTable[22] {};
    float fractionalPowerOfTwoTable[1000] {};

    // Buffers, controller state and time
    void prepareModulationBuffers (int maxBlockSize);
    void storeTransport (bool isPlaying, double ppq, bool isLooping, double ppqLastBarStart, double bpm) noexcept;
    void updateLookupTables() noexcept;
    void calcEnvelopeFollower (int numSamples) noexcept;
    // Steps the walk of every slot whose source is a random drift over the block (audio thread).
    void renderDriftSources (int numSamples) noexcept;
    double getTimeBeatsFactor (int timeDivision) const override;
    double getHostBpm() const override { return tempoBpm.load(); }
    double getMillisecondsForTimeBeats (int timeDivision) const;
    double getMillisecondsPerBeat() const;
    float getNoteFrequency (int note, float a4) const noexcept;
    float fastPowerOfTwo (float x) const noexcept;
    // Reads an AnaMark tuning file; an unreadable file resets the scale to 12-TET, A4 = 440 Hz.
    bool loadTuningFile (const juce::String& path);
    static int getTimeOfDay (const void* ignored, int64_t* seconds, int64_t* microseconds) noexcept;

    // Wavetable host
    int takeNextWavetableId() noexcept override { return wavetableIdCounter.fetch_add (1); }
    void performFFT (const std::complex<float>* in, std::complex<float>* out, bool inverse) const noexcept override
    {
        fft.perform (in, out, inverse);
    }

    // Modulation matrix. A null context evaluates in the context of the voice being rendered.
    // Unrouted destinations, most of those read per sample, give their plain value without a call.
    float getParameterValueWithMatrixModulation (const std::atomic<float>* value, int destination,
                                                 const ZIRKModulationContext* context,
                                                 bool* modulated = nullptr) noexcept
    {
        if (value != nullptr && (processor == nullptr || ! isModMatrixDestinationRouted (destination)))
            return value->load();
        return evaluateInContext (value, destination, context, modulated);
    }
    void getModMatrixSlotSourceValue (int slot, float& amount, float& sourceValue, int& polarity,
                                      int destination, const ZIRKModulationContext* context) noexcept;
    // Looking ahead: the destination's value for a voice with the LFO sources taking the raw
    // outputs in lfoValues (one per LFO) in place of their buffers. False when a slot on the way
    // reads another source or a NaN value. Leaves the memos and the display values alone.
    bool evaluateWithLFOValues (const std::atomic<float>* value, int destination, int voice,
                                const float* lfoValues, float& result) noexcept;
    // out[j] = the destination's value for the voice at sample from + j, j < n: what n
    // evaluations give, the sources read for the run in one pass. `modulated` as above.
    void evaluateRun (const std::atomic<float>* value, int destination, int voice, int from, int n, float* out,
                      bool* modulated = nullptr) noexcept;
    void updateModMatrixRouting() noexcept;
    void bindModMatrixSlot (int slot);
    void bindAllModMatrixSlots();
    bool isModMatrixDestinationRouted (int destination) const noexcept
    {
        return destination >= 0 && destination < numMatrixDestinations
               && destinationRouted[(size_t) destination].load (std::memory_order_relaxed);
    }
    bool isModMatrixSourceUsed (int source) const noexcept;
    bool isModMatrixRouted (int source, int destination) const noexcept;
    int getModMatrixSlotForDestination (int destination) const noexcept;
    int getFirstFreeModMatrixSlot() const noexcept;

    struct SlotValues
    {
        float value = 0.0f, curve = 0.0f;
        int source = 0, destination = 0, polarity = 1;
        std::array<float, maxVoices> lastSourceValues {};
    };
    SlotValues getModMatrixSlotValues (int slot) const noexcept;
    SlotValues getModMatrixSlotValuesModulated (int slot) noexcept;

    // Editing, on the message thread, through the parameters so host and undo see the changes.
    void clearModMatrixSlot (int slot);
    void clearModMatrix();
    void removeModMatrixDestination (int destination);
    void swapModMatrixSlots (int a, int b);

    static double applyBiasCurve (double x, double bias) noexcept;
    static double fastPow (double base, double exponent) noexcept;

    void setCurrentModulationContext (const ZIRKModulationContext& c) noexcept
    {
        currentModulationContext.store (ZIRKModulationContext::pack (c));
    }
    ZIRKModulationContext getCurrentModulationContext() const noexcept
    {
        return ZIRKModulationContext::unpack (currentModulationContext.load());
    }

private:
    float evaluateInContext (const std::atomic<float>* value, int destination, const ZIRKModulationContext* context,
                             bool* modulated) noexcept;
    static std::vector<float> generateNoiseTable();
    static const std::vector<float>& sharedNoiseTable();
    // pathMask holds the slots whose amounts are being evaluated further up: a slot met again
    // contributes its plain amount, which cuts every cycle of amount-to-amount routings.
    // `remember` lets the evaluation use and update the audio thread's memos (below).
    // `given`, when set, stands for the LFO sources (see evaluateWithLFOValues).
    struct GivenSources
    {
        const float* lfoValues = nullptr;
        bool missed = false;
    };
    float evaluate (const std::atomic<float>* value, int destination, const ZIRKModulationContext& c,
                    bool* modulated, uint32_t pathMask, bool remember, GivenSources* given = nullptr) noexcept;
    void slotSourceValue (int slot, float& amount, float& sourceValue, int& polarity, int destination,
                          const ZIRKModulationContext& c, uint32_t pathMask, bool remember,
                          GivenSources* given = nullptr) noexcept;
    // The combined slots' position t and first amount, applied to the destination's range;
    // `ranged` is false for a destination without a range (its raw value comes back).
    float mapIntoRange (int destination, float raw, float t, float amount0, int polarity0, bool& ranged) const noexcept;
    float readSource (int slot, int source, const ZIRKModulationContext& c, GivenSources* given = nullptr) noexcept;
    bool isModMatrixDestinationModulated (int destination) const noexcept;
    bool isModMatrixSourceModulating (int source) const noexcept;
    void setParameterText (const juce::String& id, const juce::String& text);
    void writeSlot (int n, int destination, int source, float amount, float curve, int polarity);


    // Most sources hold still for many samples (velocity, wheels, pressure, an envelope's
    // sustain), and voices whose LFOs started together, or that read a global one, meet the
    // same source values at the same samples: each slot remembers the curve results of the
    // inputs it met lately, and each destination (by the first slot that moves it) its mappings
    // into the range, in small tables hashed on the input, so the same inputs skip the
    // arithmetic and give the same result. Written only by evaluations on the audio thread.
    struct CurveMemo
    {
        float input = 0.0f, curve = std::numeric_limits<float>::quiet_NaN();
        double output = 0.0;
    };
    struct RangeMemo
    {
        int destination = -1, polarity = 0;
        bool skew = false, ranged = false;
        float raw = 0.0f, t = 0.0f, amount = 0.0f, result = 0.0f;
    };
    static constexpr int memoBits = 5;
    static size_t memoIndex (float key) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &key, sizeof (bits));
        return (size_t) (((bits ^ (bits >> 16)) * 0x9e3779b1u) >> (32 - memoBits));
    }
    std::array<std::array<CurveMemo, (size_t) 1 << memoBits>, numMatrixSlots> curveMemo {};
    std::array<std::array<RangeMemo, (size_t) 1 << memoBits>, numMatrixSlots> rangeMemo {};
    std::array<std::atomic<float>*, numMSEGs> msegPolarity {};
    std::array<std::atomic<float>*, numLFOs> lfoPerVoice {}, lfoPolarity {};

    CZIRKSettings (const CZIRKSettings&) = delete;
    CZIRKSettings& operator= (const CZIRKSettings&) = delete;
};
