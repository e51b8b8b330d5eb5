#pragma once

#include <vector>

#include "nebulor/engine/ZIRKRetiredTables.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>

#include "nebulor/engine/CZIRKFilterBlock.h"
#include "nebulor/engine/CZIRKMSEGEnvelope.h"
#include "nebulor/engine/CZIRKOscillator.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/ZIRKSamplerSound.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"

class CZIRKParamState;
class CZIRKSettings;
class CZIRKSingleNote;
class CZIRKXperience;
class ZIRKEngineHost;
class ZIRKBlockBuffers;
class ZIRKSynthesiser;

// The voice container: everything that exists once per engine on the voice side. The four
// oscillator banks, the five global LFOs, the three step sequencers, the voice filter block,
// the synthesiser with its voices, the custom-modulator smoothers and the arpeggiator. Voices
// occupy slots 0..p-1 (p = applied polyphony) and their voice number equals their slot.
class CZIRKPoly
{
public:
    static constexpr int numOscillatorBanks = 4;
    static constexpr int maxVoices = 32;
    static constexpr int numLFOs = 5;
    static constexpr int numStepSeqs = 3;
    static constexpr int numCustomModulators = 4;
    static constexpr int numGrainDisplaySlots = 50;
    static constexpr float sourceGain = 0.27f;

    // A sorted set of note numbers with fixed storage: adding and removing never allocates.
    struct NoteSet
    {
        static constexpr int capacity = 128;
        int notes[capacity] {};
        int count = 0;

        int size() const noexcept { return count; }
        bool isEmpty() const noexcept { return count == 0; }
        int operator[] (int i) const noexcept { return notes[i]; }
        int indexOf (int note) const noexcept;
        bool contains (int note) const noexcept { return indexOf (note) >= 0; }
        void add (int note) noexcept;          // keeps the order, no duplicates
        void addUnsorted (int note) noexcept;  // appends as is (a step that sounds nothing keeps -1)
        void remove (int note) noexcept;
        void clear() noexcept { count = 0; }
    };

    CZIRKPoly (CZIRKSettings* settings, ZIRKEngineHost* processor, CZIRKXperience* engine);
    virtual ~CZIRKPoly();

    // Audio thread: one block through the arpeggiator and the synthesiser; the nine source
    // sums leave scaled by sourceGain.
    void processBuffer (ZIRKBlockBuffers& pool, juce::MidiBuffer& midi);
    void prepareToPlay();
    // Makes the voice count equal the applied polyphony. Removing voices off the audio thread
    // needs the engine parked (or audio never started), else error 22 and the voices stay.
    // Off the audio thread: builds and prepares the voices that a polyphony of count will
    // bring into play, so the audio thread need not allocate them.
    void prepareVoices (int count);
    void updatePolyphony();
    // Binds the parameter pointers of every voice built so far and of the synthesiser again.
    void bindParameters();
    // Off the audio thread, polled: deletes voices the audio thread took out of play and builds
    // the ones a polyphony raise on the audio thread found missing.
    void maintainVoices();
    // Audio thread, leaving the host's bypass: the keys held before it count as released.
    void resumeAfterBypass();
    // Audio thread: a raise found no built voice, and the missing ones are there now.
    bool areMissingVoicesReady() const noexcept;
    void initLFO (int lfo);
    void retriggerLFOs();
    void stopAllNotes (bool allowTailOff);
    void updateVoiceOscillators();
    bool isAnyVoiceEnvelopeActive() const noexcept;

    // Arpeggiator (audio thread).
    void processArpeggiator (ZIRKBlockBuffers& pool, juce::MidiBuffer& midi);
    // One part of a block, n samples, whose events all sit at its first sample.
    void processArpeggiatorPart (juce::MidiBuffer& midi, int n, bool cellStart);
    // The parts of [from, to) of the block, taking the block's events from `event` on.
    void arpeggiateRange (ZIRKBlockBuffers& pool, const juce::MidiBuffer& midi, juce::MidiBufferIterator& event,
                          int from, int to, juce::MidiBuffer& out);
    // A block whose arpeggiator speed the matrix moves: arpeggiator and voices cell by cell.
    void renderArpeggiatedCells (ZIRKBlockBuffers& pool, juce::MidiBuffer& midi, int n);
    // The matrix's speed at this sample of the block, for the ramp from the next cell start on.
    void takeArpSpeedTarget (int sample);
    void resetArpeggiator (juce::MidiBuffer& midi);

    CZIRKOscillatorBank& getOscillatorBank (int bank) { return banks[juce::jlimit (0, numOscillatorBanks - 1, bank)]; }
    ZIRKSynthesiser& getSynthesiser() noexcept { return *synthesiser; }
    ZIRKSynthesiserSound* getSynthSound() const noexcept;
    // The first current / pending sampler sound, counted so it outlives a replacement meanwhile.
    ZIRKSamplerSound::Ptr getSamplerSound() const;
    ZIRKSamplerSound::Ptr getSamplerSoundChanged() const;
    void clearSamplerSoundChanged();
    CZIRKSingleNote* getVoice (int voice) const noexcept
    {
        return voice >= 0 && voice < maxVoices ? voices[voice] : nullptr;
    }
    int getCreatedVoiceCount() const noexcept { return createdVoiceCount.load(); }

    // Stands where the processor was: the narrow part of it the engine uses.
    ZIRKEngineHost* processor = nullptr;
    // The engine that owns this container.
    CZIRKXperience* engine = nullptr;
    CZIRKSettings* settings = nullptr;

    CZIRKMSEGEnvelope stepSeqEnvelopes[numStepSeqs];
    CZIRKOscillator lfos[numLFOs];
    CZIRKFilterBlock filterBlock;
    CZIRKOscillatorBank banks[numOscillatorBanks];
    // Tables the voices and banks let go of on the audio thread, destroyed by the processor's timer.
    ZIRKRetiredTables retiredTables;
    // The engine's clock: samples rendered before the current block.
    int64_t renderedSamples = 0;
    // The pitch wheel's position (1 = centre) at each sample of the block, as its ramp moved:
    // voices read it at the sample of their control update, not at the end of the call.
    std::vector<float> pitchWheelAtSample = std::vector<float> (32768, 1.0f);

    // Displays and counters written by the voices and the synthesiser, read by the editor.
    int voicesRenderedInBlock = 0;
    std::atomic<double> grainDisplay[numGrainDisplaySlots] {};
    std::atomic<int> grainDisplayCount { 0 };
    std::atomic<float> wtPosDisplay[numOscillatorBanks * maxVoices] {};  // bank * 32 + voice
    std::atomic<float> wtfxDisplay[numOscillatorBanks * maxVoices] {};
    std::atomic<float> phaseOffsetDisplay[numOscillatorBanks * maxVoices] {};
    std::atomic<float> lfoDisplay[numLFOs * maxVoices] {};               // lfo * 32 + voice
    std::atomic<float> globalLfoDisplay[numLFOs] {};

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> customModulators[numCustomModulators];
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> arpSpeed;
    float arpCellSpeed = 0.0f; // ms, as taken at the current control cell's start
    static constexpr int arpSpeedDestination = 105;
    float arpPendingTarget = 0.0f; // ms; the ramp heads there from the next control cell's start
    bool arpTargetPending = false;

    // Keyboard hold: while set, note-offs are taken out of the incoming MIDI.
    std::atomic<bool> hold { false };

    NoteSet heldNotes;
    CZIRKSingleNote* voices[maxVoices] {};
    // Voices out of play, built off the audio thread (at init and when the polyphony parameter
    // changes there), so a polyphony change on the audio thread only moves voices in and out of
    // the synthesiser's list. The audio thread takes and returns them with atomic exchanges.
    std::array<std::atomic<CZIRKSingleNote*>, maxVoices> spareVoices {};
    // Voices out of play that found their spare slot taken; deleted off the audio thread.
    std::array<std::atomic<CZIRKSingleNote*>, maxVoices> retiredVoices {};
    std::atomic<int> missingVoices { 0 };
    void deleteRetiredVoices();
    bool wasPlaying = false;
    double arpLastBpm = 0.0;
    // Raised by any thread, consumed by the next block.
    std::atomic<bool> arpResetRequested { false };
    bool arpGateOpen = false;
    std::atomic<double> arpDisplayPosition { 0.0 };
    std::atomic<int> createdVoiceCount { 0 };
    NoteSet arpSoundingNotes;
    int arpNoteIndex = 0;
    int arpStep = 0;
    int arpDirection = 1;
    double arpSamplePosition = 0.0;

    std::unique_ptr<ZIRKSynthesiser> synthesiser;

private:
    CZIRKParamState* params() const noexcept;
    float value (const std::atomic<float>* p, float fallback = 0.0f) const noexcept
    {
        return p != nullptr ? p->load() : fallback;
    }
    void resetGlobalLFOs();
    void applyHold (juce::MidiBuffer& midi);
    double currentTempo() const noexcept;
    int mpeNoteChannel() const noexcept;

    juce::MidiBuffer scratchMidi;
    juce::MidiBuffer arpPartMidi, arpBlockMidi, arpCellMidi;

    JUCE_DECLARE_NON_COPYABLE (CZIRKPoly)
};
