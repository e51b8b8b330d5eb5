#pragma once

#include "vornax/engine/Acid303Event.h"
#include "vornax/engine/Acid303Sequencer.h"
#include "vornax/engine/Acid303Voice.h"
#include "vornax/engine/NeuralAmp.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <memory>

// The processor of the Vornax bass-line synthesizer: the bass voice played from MIDI or from
// the 16-step sequencer on the internal clock, the host transport or MIDI clock.
class Vornax : public juce::AudioProcessor, public juce::AudioProcessorValueTreeState::Listener
{
public:
    enum Command
    {
        commandNone = 0,
        commandStart = 1,
        commandStop = 2,
        commandGenerate = 3,
        commandClear = 4
    };

    static constexpr int numParameters = 40;
    static constexpr int eventQueueSize = 64;

    Vornax();
    ~Vornax() override;

    const juce::String getName() const override { return "Vornax"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Maps one knob (its denormalised value) onto the engine; index as in the parameter table.
    void applyParameter (int index, float value);
    void setModificationsEnabled (bool enabled);

    static constexpr const char* stateRootTag = "APVTS";
    static constexpr const char* patternTag = "AcidSeq303";

    Acid303Voice voice;
    NeuralAmp overdrive;
    juce::dsp::DryWetMixer<float> dryWetMixer;
    Acid303Sequencer sequencer;

private:
    // The model count fixes the range of overdriveModelIndex for the life of the instance.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout (int overdriveModelCount);

    void queueEvent (const Acid303Event& e) noexcept;
    void applyQueuedEvent (const Acid303Event& e, int position);
    void endDroppedNotes (int lastPosition);
    void handleStepRecording (const juce::MidiMessage& m);
    void playDirectly (const juce::MidiMessage& m);
    void runInternalClock (int numSamples);
    void runHostClock (int numSamples, double hostTempo, double ppqPosition);
    void applyPendingEngineChanges();
    void markEngineChange (int bit) noexcept { pendingEngineChanges.fetch_or (1u << bit); }
    void sanitiseStoredParameters (juce::XmlElement& xml) const;

    std::array<Acid303Event, eventQueueSize> eventQueue {};
    int eventCount = 0;
    std::array<uint8_t, 16> droppedNoteOffs {};
    int droppedNoteOffCount = 0;
    bool hostWasPlaying = false;
    int lastSequencerNote = -1;
    int lastRecordedNote = -1;
    bool recordPedalArmed = true;
    bool wasStepRecording = false;
    // The editor's decoded bitmaps, shared by every instance of the process; taken when the first
    // editor opens and kept, so a window opened again does not decode them anew.
    std::shared_ptr<void> editorImages;

public:
    // The user's data folder and the folder searched for overdrive models; they and the amp
    // must exist before the parameter tree is built.
    juce::File dataFolder;
    juce::File modelFolder;

    juce::AudioProcessorValueTreeState parameters;
    std::atomic<int> pendingCommand { commandNone };

private:
    std::atomic<float>* waveformValue = nullptr;
    std::atomic<float>* tuningValue = nullptr;
    std::atomic<float>* cutoffValue = nullptr;
    std::atomic<float>* resonanceValue = nullptr;
    std::atomic<float>* envmodValue = nullptr;
    std::atomic<float>* decayValue = nullptr;
    std::atomic<float>* accentValue = nullptr;
    std::atomic<float>* volumeValue = nullptr;
    std::atomic<float>* normalDecayValue = nullptr;
    std::atomic<float>* accentDecayValue = nullptr;
    std::atomic<float>* feedbackFilterValue = nullptr;
    std::atomic<float>* softAttackValue = nullptr;
    std::atomic<float>* slideTimeValue = nullptr;
    std::atomic<float>* sqrDriverValue = nullptr;
    std::atomic<float>* switchModStateValue = nullptr;
    std::atomic<float>* lfoWaveformValue = nullptr;
    std::atomic<float>* lfoRateValue = nullptr;
    std::atomic<float>* lfoDepthValue = nullptr;
    std::atomic<float>* lfoDestinationValue = nullptr;
    std::atomic<float>* overdriveModelIndexValue = nullptr;
    std::atomic<float>* overdriveLevelValue = nullptr;
    std::atomic<float>* overdriveDryWetValue = nullptr;
    std::atomic<float>* switchOverdriveStateValue = nullptr;
    std::atomic<float>* filterTypeValue = nullptr;
    std::atomic<float>* filterDriveValue = nullptr;
    std::atomic<float>* bassCompValue = nullptr;
    std::atomic<float>* seqGenerativeFillValue = nullptr;
    std::atomic<float>* seqGenerativeAccentProbabilityValue = nullptr;
    std::atomic<float>* seqGenerativeSlideProbabilityValue = nullptr;
    std::atomic<float>* seqGenerativeTieProbabilityValue = nullptr;
    std::atomic<float>* numberOfTonesValue = nullptr;
    std::atomic<float>* lowerNoteValue = nullptr;
    std::atomic<float>* rangeNoteValue = nullptr;
    std::atomic<float>* seqSyncModeValue = nullptr;
    std::atomic<float>* seqStartModeValue = nullptr;
    std::atomic<float>* seqLengthValue = nullptr;
    std::atomic<float>* seqTempoValue = nullptr;
    std::atomic<float>* seqPlayStateValue = nullptr;
    std::atomic<float>* seqGenerateValue = nullptr;
    std::atomic<float>* seqClearValue = nullptr;

    std::array<std::atomic<float>*, 25> engineValues {}; // by engine index

    double decayMinMs = 200.0;
    double decayMaxMs = 2000.0;

    // Knob changes from any thread are applied by the audio thread at the start of a block.
    static constexpr int modificationsBit = 25;
    static constexpr int filterModelBit = 26;
    std::atomic<uint32_t> pendingEngineChanges { 0 };

    juce::MidiBuffer outputMidi;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Vornax)
};
