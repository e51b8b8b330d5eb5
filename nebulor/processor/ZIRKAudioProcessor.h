#pragma once

#include <array>
#include <atomic>
#include <map>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/processor/ZIRKModDestinationRecord.h"

// The processor of Nebulor2: owns the whole instrument and answers the host.
class ZIRKAudioProcessor : public juce::AudioProcessor
{
public:
    static constexpr int numModDestinationRecords = 220;
    static constexpr int maxBlockSize = CZIRKXperience::maxBlockSize;

    ZIRKAudioProcessor();
    ~ZIRKAudioProcessor() override;

    const juce::String getName() const override { return "Nebulor2"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    bool silenceInProducesSilenceOut() const override { return false; }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int index) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    static constexpr const char* patchRootTag = "ZIRKnebulor2";

    // Audio-thread protocol
    static bool isAudioThread();
    bool canTouchAudioData() const;
    bool isEngineSuspendRequested() const { return m_engine.isSuspendRequested(); }
    bool hasAudioStarted() const { return m_audioStarted.load(); }
    bool isBlockInProgress() const { return m_inBlock.load(); }
    bool isHostBypassing() const { return m_bypassed.load(); }

    // Error state: settable from any thread, never blocks.
    void setErrorState (int code);
    void clearErrorState();
    int getErrorCode() const { return m_errorCode.load(); }
    bool isErrorSet() const { return m_errorFlag.load(); }
    static juce::String getErrorMessage (int code);

    // Editor update request, polled and cleared by the editor's timer.
    void requestUIUpdate (bool updateAll, bool updateMatrix, bool updateParameterControls,
                          int modDestination1, int modDestination2);

    juce::AudioProcessorValueTreeState& getParameterTree() { return m_parameterTree; }
    CZIRKXperience& getEngine() { return m_engine; }
    bool isInitialised() const { return m_initialised.load(); }

    // Modulation-destination bookkeeping, written only while the parameters are built.
    void recordModDestination (int destination, const juce::String& parameterId,
                               const juce::NormalisableRange<float>& range, juce::RangedAudioParameter* parameter);
    const ZIRKModDestinationRecord& getModDestinationRecord (int destination) const;
    const std::multimap<int, juce::String>& getModDestinationToParameterId() const { return m_modDestinationToParameterId; }
    const std::map<juce::String, int>& getParameterIdToModDestination() const { return m_parameterIdToModDestination; }

    // Voice whose per-voice sources drive effect modulation; kept current by the synthesiser.
    std::atomic<int> effectModulationVoice { 0 };

    // Editor update request state (request, update-all, matrix, parameter controls; two destinations).
    std::atomic<bool> m_updateRequested { true };
    std::atomic<bool> m_updateAll { true };
    std::atomic<bool> m_updateMatrix { true };
    std::atomic<bool> m_updateParameterControls { true };
    std::atomic<int> m_updateModDestination1 { -1 };
    std::atomic<int> m_updateModDestination2 { -1 };

    juce::MidiKeyboardState keyboardState;

private:
    std::array<ZIRKModDestinationRecord, numModDestinationRecords> m_modDestinationRecords;
    std::multimap<int, juce::String> m_modDestinationToParameterId;
    std::map<juce::String, int> m_parameterIdToModDestination;

    juce::UndoManager m_undoManager { 3000 };
    juce::AudioProcessorValueTreeState m_parameterTree { *this, &m_undoManager };
    CZIRKXperience m_engine { this };

    std::atomic<bool> m_audioStarted { false };
    std::atomic<bool> m_inBlock { false };
    std::atomic<bool> m_initialised { false };
    std::atomic<int> m_pendingProgram { -1 };
    std::atomic<bool> m_bypassed { false };
    std::atomic<bool> m_errorFlag { false };
    std::atomic<int> m_errorCode { 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKAudioProcessor)
};
