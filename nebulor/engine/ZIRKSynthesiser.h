#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "nebulor/engine/CZIRKFilterBlock.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include "nebulor/engine/ZIRKSynthesiserVoice.h"

class CZIRKSettings;
class CZIRKPoly;
class CZIRKSingleNote;
class CZIRKVcf;
class ZIRKEngineHost;
class ZIRKBlockBuffers;

// Turns each block's MIDI into voice starts, stops and controller changes and cuts the block at
// the events so each takes effect at its sample. Keeps its own held-key table (press times, chord
// glide), plays mono, mono legato and poly with its own stealing rule, follows MPE, and only
// lets voices whose number is below the polyphony count take part in anything.
class ZIRKSynthesiser
{
public:
    static constexpr int numChannelSlots = 32;
    static constexpr int maxVoices = 32;
    static constexpr int numKeys = 256;

    ZIRKSynthesiser (ZIRKEngineHost* processor, CZIRKSettings* settings, CZIRKPoly* poly);
    virtual ~ZIRKSynthesiser();

    virtual void noteOn (int midiChannel, int midiNoteNumber, float velocity);
    virtual void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff);
    virtual void allNotesOff (int midiChannel, bool allowTailOff);
    virtual void handlePitchWheel (int midiChannel, int wheelValue);
    virtual void handleController (int midiChannel, int controllerNumber, int controllerValue);
    virtual void handleAftertouch (int midiChannel, int midiNoteNumber, int aftertouchValue);
    virtual void handleChannelPressure (int midiChannel, int channelPressureValue);
    virtual void handleSustainPedal (int midiChannel, bool isDown);
    virtual void handleSostenutoPedal (int midiChannel, bool isDown);
    virtual void handleSoftPedal (int midiChannel, bool isDown);
    virtual void handleProgramChange (int midiChannel, int programNumber);
    virtual void setCurrentPlaybackSampleRate (double sampleRate);
    virtual void renderVoices (ZIRKBlockBuffers& buffers, int startSample, int numSamples);
    virtual ZIRKSynthesiserVoice* findFreeVoice (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber,
                                                 bool stealIfNoneAvailable) const;
    virtual ZIRKSynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber) const;
    virtual ZIRKSynthesiserVoice* findActiveVoiceToSteal (juce::SynthesiserSound* sound, int midiChannel,
                                                          int midiNoteNumber) const;
    virtual void handleMidiEvent (const juce::MidiMessage& message);

    // Block entry of the voice container.
    void renderNextBlock (ZIRKBlockBuffers& buffers, const juce::MidiBuffer& midi, int numSamples);
    // A block rendered in consecutive parts, [startSample, startSample + numSamples) each, with the
    // events of that part: the first part begins the block, the last one ends it.
    void renderBlockPart (ZIRKBlockBuffers& buffers, const juce::MidiBuffer& midi, int startSample, int numSamples,
                          bool first, bool last);
    // Cuts the range at the events and renders each sub-block.
    void processNextBlock (ZIRKBlockBuffers& buffers, const juce::MidiBuffer& midi, int startSample, int numSamples);

    void startVoice (ZIRKSynthesiserVoice* voice, juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber,
                     float velocity);
    void stopVoice (ZIRKSynthesiserVoice* voice, float velocity, bool allowTailOff);
    void resetMidiState();
    // Binds every parameter pointer anew (message thread, before audio runs): some groups are
    // created after the first voices.
    void bindParameters();

    // Voice and sound lists, each under the lock.
    ZIRKSynthesiserVoice* addVoice (ZIRKSynthesiserVoice* newVoice);
    void removeVoice (int index);
    // Takes the voice out of the list without deleting it; the caller owns it.
    ZIRKSynthesiserVoice* releaseVoice (int index);
    void clearVoices();
    int getNumVoices() const noexcept { return voices.size(); }
    ZIRKSynthesiserVoice* getVoice (int index) const { return voices[index]; }
    juce::SynthesiserSound* addSound (const juce::SynthesiserSound::Ptr& newSound);
    void clearSounds();
    int getNumSounds() const noexcept { return sounds.size(); }
    juce::SynthesiserSound* getSound (int index) const noexcept { return sounds[index].get(); }
    ZIRKSynthesiserSound* getSynthSound() const noexcept;

    void setMinimumRenderingSubdivisionSize (int numSamples, bool shouldBeStrict = false) noexcept;
    void setNoteStealingEnabled (bool shouldSteal) noexcept { shouldStealNotes = shouldSteal; }
    bool isNoteStealingEnabled() const noexcept { return shouldStealNotes; }

    double getSampleRate() const noexcept { return sampleRate; }
    const juce::CriticalSection& getLock() const noexcept { return lock; }
    int getMPEMasterChannel() const noexcept { return mpeMasterChannel; }
    int getNumKeysHeld() const noexcept { return numKeysHeld; }
    bool isKeyHeld (int note) const noexcept { return note >= 0 && note < numKeys && keyHeld[(size_t) note] != 0; }
    int64_t getKeyPressTime (int note) const noexcept { return note >= 0 && note < numKeys ? keyPressTime[(size_t) note] : 0; }
    int getTimbre (int channel) const noexcept { return channel >= 0 && channel < numChannelSlots ? timbre[(size_t) channel] : 8192; }
    int getLastPitchWheelValue (int channel) const noexcept
    {
        return channel >= 0 && channel < numChannelSlots ? lastPitchWheelValues[(size_t) channel].load() : 8192;
    }
    bool isVoiceSounding (int voice) const noexcept { return voice >= 0 && voice < maxVoices && voiceSounding[(size_t) voice].load() != 0; }
    bool isMPEActive() const;
    int getPolyphonyCount() const noexcept;

    // Fields read by the container, the engine and the editor.
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numChannelSlots> pitchWheelRamps;
    std::array<juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, numChannelSlots> modWheelRamps;
    std::atomic<int> soundingVoiceCount { 0 };
    std::atomic<int> soundingSourceCount { 0 };
    std::array<std::atomic<uint8_t>, maxVoices> voiceSounding {};
    int mpeMasterChannel = 1;
    std::array<std::atomic<int>, numChannelSlots> lastPitchWheelValues {};
    std::atomic<int> lastPitchWheelValue { 8192 };
    // The last modulation wheel of any channel, for the editor's wheel.
    std::atomic<float> lastModWheelValue { 0.0f };
    std::atomic<int> newestVoice { -1 }, oldestVoice { -1 }, oldestHeldVoice { -1 };
    int numKeysHeld = 0;

protected:
    // Filter routing of one sub-block for filter n = 1..3 (last step of renderVoices).
    void routeFilter (ZIRKBlockBuffers& buffers, int n, int startSample, int numSamples);

    // A stolen voice ends its fast release before the note that took it starts, so the steal
    // cuts nothing off. The new note owns the voice meanwhile.
    struct PendingStart
    {
        ZIRKSynthesiserVoice* voice = nullptr;
        juce::SynthesiserSound* sound = nullptr;
        int channel = 0, note = 0;
        float velocity = 0.0f;
        int samplesLeft = 0;
        bool released = false, tailOff = true;
        float releaseVelocity = 0.0f;
    };
    void deferStart (ZIRKSynthesiserVoice* voice, juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber,
                     float velocity, int samples);
    PendingStart* pendingStartOf (const ZIRKSynthesiserVoice* voice) noexcept;
    void dropPendingStarts() noexcept;
    void renderWithPendingStarts (ZIRKBlockBuffers& buffers, int startSample, int numSamples);
    int fastReleaseSamplesLeft (double level) const noexcept;
    // The synthesiser's record of a voice taking a note (channel, age, sound, key and pedals).
    void assignNote (ZIRKSynthesiserVoice* voice, juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber);
    std::array<PendingStart, 32> pendingStarts {};
    int numPendingStarts = 0;
    // Gathered over the block's sub-blocks and published to voiceSounding at its end, so the
    // editor never reads a voice as silent halfway through a block.
    std::array<uint8_t, maxVoices> soundingThisBlock {};
    void fadeLongFilterTails (ZIRKBlockBuffers& buffers, int slot, uint32_t processed, float* const* work,
                              int startSample, int numSamples);

    bool isInPlay (const ZIRKSynthesiserVoice* voice) const noexcept;
    void fastRelease (ZIRKSynthesiserVoice* voice);
    bool isLegatoMode() const noexcept;
    void updateChordGlide();
    void linkModWheel (int channel);

    // The voice list: owns its voices, in fixed storage, because voices are added and removed
    // on the audio thread and juce::OwnedArray reallocates when it shrinks or grows.
    class VoiceList
    {
    public:
        static constexpr int capacity = 32;
        ~VoiceList() { clear(); }

        int size() const noexcept { return count; }
        bool isEmpty() const noexcept { return count == 0; }
        ZIRKSynthesiserVoice* operator[] (int i) const noexcept { return i >= 0 && i < count ? items[(size_t) i] : nullptr; }
        ZIRKSynthesiserVoice* getFirst() const noexcept { return count > 0 ? items[0] : nullptr; }
        ZIRKSynthesiserVoice* const* begin() const noexcept { return items.data(); }
        ZIRKSynthesiserVoice* const* end() const noexcept { return items.data() + count; }

        // Takes ownership; a full list deletes the voice and returns null.
        ZIRKSynthesiserVoice* add (ZIRKSynthesiserVoice* voice)
        {
            if (count >= capacity)
            {
                jassertfalse;
                delete voice;
                return nullptr;
            }
            items[(size_t) count++] = voice;
            return voice;
        }
        ZIRKSynthesiserVoice* removeAndReturn (int i) noexcept
        {
            if (i < 0 || i >= count)
                return nullptr;
            auto* voice = items[(size_t) i];
            std::move (items.begin() + i + 1, items.begin() + count, items.begin() + i);
            items[(size_t) --count] = nullptr;
            return voice;
        }
        void remove (int i) { delete removeAndReturn (i); }
        void clear()
        {
            while (count > 0)
                remove (count - 1);
        }

    private:
        std::array<ZIRKSynthesiserVoice*, capacity> items {};
        int count = 0;
    };

    mutable juce::CriticalSection lock;
    VoiceList voices;
    juce::ReferenceCountedArray<juce::SynthesiserSound> sounds;
    double sampleRate = 0.0;
    uint32_t lastNoteOnCounter = 0;
    int minimumSubBlockSize = 32;
    bool subBlockSubdivisionIsStrict = false;
    bool shouldStealNotes = true;
    juce::BigInteger sustainPedalsDown;
    std::array<juce::AudioProcessorParameter*, 4> customModulatorParameters {};
    bool customModulatorsLookedUp = false;
    juce::AudioBuffer<float> filterWorkBuffer;
    std::array<uint8_t, numKeys> keyHeld {};
    std::array<int64_t, numKeys> keyPressTime {};
    std::array<uint8_t, numKeys> previousChord {};
    std::array<uint8_t, numKeys> newChord {};
    bool chordGlidePending = false;
    int chordGlideCounter = 0;
    // Notes that start within one control cell of the engine's clock form a chord; its glide is
    // assigned where that cell ends, wherever the host's blocks begin and end.
    std::int64_t chordGlideDue = 0;
    std::int64_t renderedUpTo = 0; // running position the voices have been rendered to
    CZIRKSettings* settings = nullptr;
    CZIRKPoly* poly = nullptr;
    // Stands where the processor was: the narrow part of it the engine uses.
    ZIRKEngineHost* processor = nullptr;
    // A note's own bend, stepped by its ramp and handed to its voices at the next control cell.
    std::array<int, numChannelSlots> perNotePitchValue {};
    std::array<uint8_t, numChannelSlots> perNotePitchPending {};
    bool isPerNotePitchMoving() const noexcept;
    void renderVoiceRun (ZIRKBlockBuffers& buffers, int startSample, int numSamples);
    std::array<uint8_t, 17> timbreLsb {}; // indexed by channel 1..16; 255 = no controller 106 yet
    std::array<int, numChannelSlots> timbre {};

private:
    // What the filter block reads of the voices during one routing call.
    class FilterVoiceAccess : public CZIRKFilterBlock::VoiceAccess
    {
    public:
        explicit FilterVoiceAccess (ZIRKSynthesiser& s) : synth (s) {}
        int getNumVoices() const noexcept override;
        bool takesPart (int voice, int slot, int startSample, int numSamples) noexcept override;
        CZIRKVcf* getFilter (int voice, int slot) noexcept override;
        float* getInput (int voice, int slot, int channel) noexcept override;
        void markInputNotClear (int voice, int slot) noexcept override;
        float getEnvelope (int voice, int mseg, int sample) noexcept override;
        float getModulatedValue (int destination, float raw, int voice, int sample) noexcept override;

        ZIRKSynthesiser& synth;
        ZIRKBlockBuffers* buffers = nullptr;
        uint32_t processedMask = 0; // voices whose input this call collected
    };

    CZIRKSingleNote* noteAt (int index) const noexcept;
    void cacheParameters();
    void cacheCustomModulatorParameters();
    void fillNoteBuffers (int startSample, int numSamples);
    ZIRKSynthesiserVoice* chooseVoiceToSteal (juce::SynthesiserSound* sound, int midiNoteNumber, bool activeOnly) const;

    FilterVoiceAccess filterAccess { *this };

    // Raw parameter values, cached at construction so the audio thread never looks up by id.
    struct Params
    {
        const std::atomic<float>* legatoMode = nullptr;
        const std::atomic<float>* portamento = nullptr;
        std::array<const std::atomic<float>*, 5> msegPerVoice {};
        std::array<const std::atomic<float>*, 5> lfoPerVoice {}, lfoFreq {}, lfoMSEG {};
        std::array<const std::atomic<float>*, 5> msegSynch {}, sustain {}, attackTime {}, decayTime {}, releaseTime {};
        std::array<const std::atomic<float>*, 5> attackSteps {}, decaySteps {}, releaseSteps {};
        std::array<const std::atomic<float>*, 4> oscOnOff {}, oscRouting1 {}, oscRouting2 {};
        const std::atomic<float>* noiseOnOff = nullptr;
        const std::atomic<float>* noiseRouting1 = nullptr;
        const std::atomic<float>* noiseRouting2 = nullptr;
        const std::atomic<float>* samplerOnOff = nullptr;
        const std::atomic<float>* samplerRouting1 = nullptr;
        const std::atomic<float>* samplerRouting2 = nullptr;
        std::array<const std::atomic<float>*, 3> filterOnOff {}, filterRouting1 {}, filterRouting2 {}, filterDryWet {};
    } params;

    JUCE_DECLARE_NON_COPYABLE (ZIRKSynthesiser)
};
