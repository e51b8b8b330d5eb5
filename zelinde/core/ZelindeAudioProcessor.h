#pragma once

#include "zelinde/core/ClockRecord.h"
#include "zelinde/core/ENVData.h"
#include "zelinde/core/LFOData.h"
#include "zelinde/core/MIDILearnHandler.h"
#include "zelinde/core/ZelindeSynthData.h"
#include "zelinde/core/zel_AudioDeviceManager.h"
#include "zelinde/ui/UiLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// The processor of the Zelinde monosynth: one stereo output, MIDI in and out. It owns the
// master program slot with its files; the voice engine is not part of it yet.
class ZelindeAudioProcessor : public juce::AudioProcessor, public zel_AudioDeviceManager, private juce::AsyncUpdater
{
public:
    ZelindeAudioProcessor();
    ~ZelindeAudioProcessor() override;

    const juce::String getName() const override { return "Zelinde"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // zel_AudioDeviceManager
    void sample_rate_or_block_changed() override { zel_AudioDeviceManager::sample_rate_or_block_changed(); }
    juce::AudioProcessorEditor* get_editor() override { return getActiveEditor(); }
    ZelindeSynthData* get_synth_data() override { return synth_data.get(); }
    MIDILearnHandler* get_midi_learn_handler() override { return midi_learn.get(); }

    static constexpr const char* programRootTag = ZelindeSynthData::program_tag;
    static constexpr const char* modded_prefix = "0RIGINAL WAS: ";
    static constexpr const char* load_error_text = "ERROR: Could not load patch!";

    ClockRecord clock;
    UiLookAndFeel look_and_feel;

private:
    void handleAsyncUpdate() override;
    void select_program (int index);

    // The envelope and LFO groups the editor's popups share; they belong to no program.
    std::shared_ptr<ENVData> popup_env;
    std::shared_ptr<LFOData> popup_lfo;
    std::unique_ptr<MIDILearnHandler> midi_learn;
    std::unique_ptr<ZelindeSynthData> synth_data;
    juce::int64 last_restore_ms = 0;
    bool restored_once = false;
    std::atomic<int> pending_program { -2 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelindeAudioProcessor)
};
