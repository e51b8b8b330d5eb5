#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKEngineHost.h"
#include "platform/KeyboardHandover.h"
#include "platform/ViewRest.h"
#include "nebulor/engine/ZIRKParameterChangeQueue.h"
#include "nebulor/presets/ZIRKPresetData.h"
#include "nebulor/effects/ZIRKEffectHost.h"
#include "nebulor/presets/ZIRKPresetLibraryHost.h"
#include "nebulor/processor/MidiMappingEntry.h"
#include "nebulor/processor/ZIRKEditorRequests.h"
#include "nebulor/processor/ZIRKLoadWorker.h"
#include "nebulor/processor/ZIRKParameterTree.h"
#include "nebulor/processor/ZIRKVUMeterSource.h"

class ZIRKSelectionMemory;
class ZIRKLookAndFeel;

// The processor of Nebulor2: owns the whole instrument and answers the host.
class ZIRKAudioProcessor : public juce::AudioProcessor,
                           public ZIRKPresetLibraryHost,
                           public ZIRKEngineHost,
                           public ZIRKEffectHost,
                           private juce::Timer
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

    int getNumPrograms() override;
    int getCurrentProgram() override { return m_currentPresetIndex.load(); }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override { getStateInformation (destData); }
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override { setStateInformation (data, sizeInBytes); }

    static constexpr const char* patchRootTag = "ZIRKnebulor2";
    static constexpr const char* currentPatchVersion = "ZIRKNebulorParamsV2.20000";
    static constexpr const char* initialKeyboardLayout = "ysxdcvgbhnjmq2w3er5t6z7";
    static constexpr int defaultPluginWidth = 1420;
    static constexpr int defaultPluginHeight = 820;
    static constexpr int numMidiControllers = 128;
    static constexpr int numSkins = 4;
    static constexpr juce::uint32 programChangeBlockMs = 400;

    // Patch XML and loading
    std::unique_ptr<juce::XmlElement> createPatchXML();
    void writeChunkData (juce::ValueTree& root);
    // Six significant digits in the general form ("0.5", "1e-05", "1.23457e+06").
    static juce::String formatPatchNumber (double value);
    bool loadPatchXMLDocument (const juce::XmlElement* element, int headerOnly, const ZIRKPresetElement& source,
                               int index, ZIRKPresetElement& target);
    void loadPatchTree (const juce::XmlElement& xml, int headerOnly, const ZIRKPresetElement& source, int index,
                        bool isV21OrLater, bool synchronous, ZIRKPresetElement& target);
    static void applyPatchTree (juce::ValueTree tree, bool isV21OrLater, ZIRKPresetElement element, int index,
                                ZIRKAudioProcessor* processor, bool onBackgroundThread, bool initOnly);
    static void copyHeaderInto (const juce::ValueTree& root, ZIRKPresetElement& element);
    void initializeToDefaults();

    // Preset files and programs. savePatchXML reports (and returns) a failed write; the old file stays.
    bool savePatchXML (const juce::File& file);
    void loadPreset (int index);
    void loadPatchFromFile (const juce::File& file);
    int getCompletedLoadCount() const noexcept { return m_completedLoadCount.load(); }
    // Raised as every patch load begins: a wavetable job that sees it change drops its result.
    int getPatchLoadCount() const noexcept { return m_patchLoadCount.load(); }
    int getPendingProgram() const noexcept { return m_pendingProgram.load(); }
    // The editor's modulation wheel: taken by the audio thread at the next block start, so the
    // message thread never holds the synthesiser's lock against it.
    void setPendingModWheel (int value) noexcept { m_pendingModWheel.store (juce::jlimit (0, 127, value)); }
    bool isBackgroundLoadBusy() const noexcept { return m_loadWorker.isBusy(); }
    // The loader sleeps until woken once no block came for a second.
    bool isBackgroundLoaderResting() const noexcept { return m_loadWorker.isResting(); }
    ZIRKPresetData& getPresetData() noexcept { return m_presetData; }

    // Load bookkeeping
    void incrementLoadCounter() noexcept { ++m_loadCounter; }
    void decrementLoadCounter() noexcept;
    bool isLoadInProgress() const noexcept { return m_loadCounter.load() > 1; }

    // Preset library host
    juce::String getPresetRootFolderSetting() const override;
    void reportPresetError (int errorCode) override { setErrorState (errorCode); }
    bool isInitCompleted() const override { return m_initialised.load(); }
    void writeSettingsToFileAsync() override;
    bool readSettingsFromFile();
    bool requestUIPresetBrowserUpdate() override;

    // Settings file
    bool writeSettingsToFile();
    void initSettings();
    static juce::String getSettingsFilePath (bool checkFallback, bool& usedFallback);
    std::unique_ptr<juce::XmlElement> createSettingsXML();

    // MIDI mapping and learn
    void setMidiLearnParameter (int parameterIndex, const juce::String& componentId);
    void assignMidiLearnToController (int controller);
    void forgetMidiMapping (const juce::String& id);
    void clearMidiMapping();
    void loadDefaultMidiMapping();
    int getMidiMappingController (int parameterIndex) const;
    int getMidiMappingParameterIndex (int controller) const;
    juce::String getMidiMappingParameterId (int controller) const;
    int getMidiLearnParameterIndex() const noexcept { return m_midiLearnParameterIndex.load(); }
    // Audio thread: one controller message (learn or apply).
    void handleMidiController (int controller, int value) noexcept override;
    // Message thread: finishes what a learn on the audio thread left (id text, settings write).
    void completePendingMidiLearn();
    void setMidiControlledComponent (const juce::String& componentId, float value);
    bool isMidiControlTargetPending() const noexcept { return m_midiControlPending.load(); }
    juce::String getMidiControlTargetId() const;
    float getMidiControlTargetValue() const noexcept { return m_midiControlValue.load(); }
    void clearMidiControlTarget() noexcept { m_midiControlPending.store (false); }
    bool isEditorShowing() const noexcept override { return m_editorShowing.load(); }
    void setEditorShowing (bool showing) noexcept { m_editorShowing.store (showing); }

    // Services for the editor
    void setParameterValue (const juce::String& id, float normalisedValue);
    void setParameterText (const juce::String& id, const juce::String& text, bool silent);
    juce::String getParameterIDForModDestination (int destination) const;
    int getModDestinationIndex (const juce::String& id) const;
    void setModDestinationRecord (int number, float start, float end, float skew, const juce::String& id,
                                  juce::RangedAudioParameter* parameter);
    void setMidiKeyboardCharLayout (const juce::String& layout);
    juce::String getMidiKeyboardCharLayout() const;
    void setMidiKeyboardBaseOctave (int octave) { m_keyboardBaseOctave = octave; }
    int getMidiKeyboardBaseOctave() const { return m_keyboardBaseOctave; }
    void toggleNoteHold();
    bool isNoteHold() const noexcept { return m_noteHold.load(); }
    bool isMPEActive() const override;
    void setMPEMode (int mode) { m_mpeMode.store (juce::jlimit (0, 2, mode)); }
    int getMPEMode() const { return m_mpeMode.load(); }
    void setBendRange (int range);
    int getBendRange() { return m_engine.getSettings().bendRange; }
    // The user's per-voice (MPE) pitch-bend range in semitones.
    int getPitchBendRange() const noexcept override { return m_engine.getSettings().bendRange; }
    void setUserTuningFile (const juce::String& path);
    juce::String getUserTuningFile() const;
    void setUIFontSize (int size);
    int getUIFontSize() const { return m_uiFontSize; }
    void setWTmode (int mode);
    int getWTmode() { return m_engine.getSettings().wtMode; }
    float getPluginScaleWidth() const;
    float getPluginScaleHeight() const;
    void togglePerspectiveDisplay (int bank);
    bool getPerspectiveDisplay (int bank) const { return m_perspectiveDisplay[(size_t) juce::jlimit (0, 3, bank)]; }
    int getWTEditorDrawMode() const { return m_wtEditorDrawMode; }
    int getWTEditorGridMode() const { return m_wtEditorGridMode; }
    int getWTEditorBinMode() const { return m_wtEditorBinMode; }
    int getWTEditorBinEditMode() const { return m_wtEditorBinEditMode; }
    enum class WTEditorMode { draw, grid, bin, binEdit };
    // The wavetable editor's stored modes, set by its display setters.
    int& wtEditorMode (WTEditorMode mode)
    {
        switch (mode)
        {
            case WTEditorMode::grid: return m_wtEditorGridMode;
            case WTEditorMode::bin: return m_wtEditorBinMode;
            case WTEditorMode::binEdit: return m_wtEditorBinEditMode;
            case WTEditorMode::draw: break;
        }
        return m_wtEditorDrawMode;
    }
    int getModWheelPermaLink() const override { return m_modWheelPermaLink.load(); }
    void setModWheelPermaLink (int link) { m_modWheelPermaLink.store (link); }
    ZIRKVUMeterSource& getLevelMeterSource() { return m_levelMeterSource; }
    int getSkinIndex() const { return m_skinIndex; }
    void setSkinIndex (int skin) { m_skinIndex = juce::jlimit (0, numSkins - 1, skin); }
    // The four editor themes, built on the message thread the first time one is asked for and kept
    // for the processor's life. The theme at the skin index; never null (the index is clamped).
    ZIRKLookAndFeel* getCurrentZIRKLookAndFeel();
    ZIRKLookAndFeel* getTheme (int index);
    int getNumThemes() const noexcept { return numSkins; }
    // Empties the cached knob images of every theme (after a resize of the editor).
    void clearLookAndFeelCaches();
    // The id of the control armed for MIDI learn; empty when no learn is pending.
    juce::String getMidiLearnParameterId() const;
    int getPluginWidth() const { return m_pluginWidth; }
    int getPluginHeight() const { return m_pluginHeight; }
    void setPluginSize (int width, int height) { m_pluginWidth = width; m_pluginHeight = height; }
    bool isOpenGLDisabled() const { return m_openGLDisabled; }
    void setOpenGLDisabled (bool disabled) { m_openGLDisabled = disabled; }
    juce::String getWavetableRootFolder() const { return m_wavetableRootFolder; }
    juce::String getWavRootFolder() const { return m_wavRootFolder; }
    void setRootFolders (const juce::String& presets, const juce::String& tables, const juce::String& noises);
    int getPresetBrowserSortColumn() const { return m_presetBrowserSortColumn; }
    bool getPresetBrowserSortForward() const { return m_presetBrowserSortForward; }
    void setPresetBrowserSort (int column, bool forward)
    {
        m_presetBrowserSortColumn = column;
        m_presetBrowserSortForward = forward;
    }

    // Editor requests
    bool isUIUpdateRequested() const noexcept { return m_editorRequests.isUIUpdateRaised(); }
    ZIRKEditorRequests::UIUpdate getUIUpdateRequest() const noexcept { return m_editorRequests.getUIUpdate(); }
    void clearUIUpdateRequest() noexcept { m_editorRequests.clearUIUpdate(); }
    void requestUIFullRefresh();
    void requestUIPresetUpdate() noexcept { m_editorRequests.raise (ZIRKEditorRequests::presetDisplayRefresh); }
    void requestUIPresetTreeRefresh() noexcept;
    void requestUIPresetReload() noexcept;
    void requestUILoadFailedAlert() noexcept { m_editorRequests.raise (ZIRKEditorRequests::loadFailedAlert); }
    void setUIInitialised() noexcept { m_editorInitialised.exchange (true); }
    bool isPresetTreeRefreshRequested() const noexcept { return m_editorRequests.isRaised (ZIRKEditorRequests::presetTreeRefresh); }
    void clearPresetTreeRefreshRequest() noexcept { m_editorRequests.clear (ZIRKEditorRequests::presetTreeRefresh); }
    bool isPresetDisplayRefreshRequested() const noexcept { return m_editorRequests.isRaised (ZIRKEditorRequests::presetDisplayRefresh); }
    void clearPresetDisplayRefreshRequest() noexcept { m_editorRequests.clear (ZIRKEditorRequests::presetDisplayRefresh); }
    bool isPresetListReloadRequested() const noexcept { return m_editorRequests.isRaised (ZIRKEditorRequests::presetListReload); }
    void clearPresetListReloadRequest() noexcept { m_editorRequests.clear (ZIRKEditorRequests::presetListReload); }
    bool isEditorReloadRequested() const noexcept { return m_editorRequests.isRaised (ZIRKEditorRequests::editorReload); }
    void clearEditorReloadRequest() noexcept { m_editorRequests.clear (ZIRKEditorRequests::editorReload); }
    bool isLoadFailedAlertRequested() const noexcept { return m_editorRequests.isRaised (ZIRKEditorRequests::loadFailedAlert); }
    void clearLoadFailedAlertRequest() noexcept { m_editorRequests.clear (ZIRKEditorRequests::loadFailedAlert); }
    bool isUIInitialised() const noexcept { return m_editorInitialised.load(); }
    void clearUIInitialised() noexcept { m_editorInitialised.store (false); }

    juce::String getVersionString() const;
    // Shown in the header's message line while no error is pending.
    juce::String getIdleText() const;
    void setIdleText (const juce::String& text);
    juce::UndoManager& getUndoManager() noexcept override { return m_undoManager; }
    // The undo history is not thread-safe. A load or save on another thread holds this lock while
    // the parameter tree records into the history; the message thread only tries it.
    const juce::CriticalSection& getUndoLock() const noexcept override { return m_undoLock; }
    // Message thread: a new undo step for an edit. It waits for the timer's next tick while a load
    // or save on another thread holds the history, as do the new histories those leave behind.
    void beginUndoTransaction();

    // Audio-thread protocol
    static bool isAudioThread();
    // The thread that renders this instance's blocks.
    bool isOwnAudioThread() const noexcept override;
    bool canTouchAudioData() const override;
    bool isEngineSuspendRequested() const { return m_engine.isSuspendRequested(); }
    bool hasAudioStarted() const { return m_audioStarted.load(); }
    bool isBlockInProgress() const { return m_inBlock.load(); }
    bool isHostBypassing() const { return m_bypassed.load(); }
    // The thread that suspended the engine, before it rewrites it: waits (sleeping `sleepMs`
    // between at most `checks` further looks) until the audio thread parked or no block is in
    // the engine and none can enter. A fade-out in progress plays to its end first unless
    // blocks stopped coming (`blocksStopped`: the host said so). False: the engine was not
    // taken (still suspended).
    bool holdEngine (int checks, int sleepMs, bool blocksStopped = false);

    // Any thread, for every parameter listener: on the audio thread, and while blocks do not
    // run (before the first, or with the engine parked), the change is applied at once; on any
    // other thread it is queued and the audio thread applies it at its next block start.
    void applyParameterChange (CZIRKEffect& target, const juce::String& parameterID, float value) override;
    // True on the thread that restores a patch into the parameters: what listeners would do
    // there waits until the parameter's notification has returned.
    bool isCollectingParameterChanges() const noexcept { return m_collectingThread.load() == juce::Thread::getCurrentThreadId(); }
    int getNumQueuedParameterChanges() const noexcept { return m_parameterChanges.getNumQueued(); }

    // Error state: settable from any thread, never blocks.
    void setErrorState (int code) override;
    void clearErrorState();
    int getErrorCode() const { return m_errorCode.load(); }
    bool isErrorSet() const { return m_errorFlag.load(); }
    static juce::String getErrorMessage (int code);

    // Editor update request, polled and cleared by the editor's timer.
    void requestUIUpdate (bool updateAll, bool updateMatrix, bool updateParameterControls,
                          int modDestination1, int modDestination2) override;
    void requestEffectStateRedraw() override { requestUIUpdate (true, false, false, -1, -1); }
    int getEffectModulationVoice() const noexcept override { return effectModulationVoice.load(); }
    bool isOnAudioThread() const override { return isAudioThread(); }

    juce::AudioProcessorValueTreeState& getParameterTree() override { return m_parameterTree; }
    bool isParameterTreeFlushing() { return m_parameterTree.isFlushing(); }
    CZIRKXperience& getEngine() { return m_engine; }
    const juce::Array<juce::AudioProcessorParameter*>& getHostParameters() const override { return getParameters(); }
    int getProgramChangeListIndex (int bank, int programNumber) override
    {
        return m_presetData.getProgramChangeListIndex (bank, programNumber);
    }
    bool isInitialised() const override { return m_initialised.load(); }

    // Modulation-destination bookkeeping, written only while the parameters are built.
    void recordModDestination (int destination, const juce::String& parameterId,
                               const juce::NormalisableRange<float>& range, juce::RangedAudioParameter* parameter) override;
    const ZIRKModDestinationRecord& getModDestinationRecord (int destination) const override;
    const std::multimap<int, juce::String>& getModDestinationToParameterId() const { return m_modDestinationToParameterId; }
    const std::map<juce::String, int>& getParameterIdToModDestination() const { return m_parameterIdToModDestination; }

    // Voice whose per-voice sources drive effect modulation; kept current by the synthesiser.
    std::atomic<int> effectModulationVoice { 0 };

    // The on-screen keyboard: its state for the editor (message thread), handed to the blocks
    // without a lock.
    platform::KeyboardHandover keyboardHandover;
    juce::MidiKeyboardState& keyboardState = keyboardHandover.getDisplayState();

    // The open editor's views rest through this (message thread).
    platform::ViewRest& getViewRest() noexcept { return m_viewRest; }

private:
    friend class ZIRKSettingsFile;
    // Built before the engine and the preset data, which may raise requests from their start.
    ZIRKEditorRequests m_editorRequests;
    platform::ViewRest m_viewRest;

    void timerCallback() override;
    void loadPresetNow (int index);
    // Loads go to the loader thread only while a host plays the instance live; otherwise (before
    // the first block, offline, or while the host keeps it inactive) the caller applies them.
    bool isLiveLoad() const noexcept;
    // Runs a preset or file load where it belongs.
    void dispatchLoad (std::function<void()> apply);
    // A save holds what was asked for before it: a program not yet taken, a load queued or in
    // progress, one held back while the host kept the instance inactive.
    void finishPendingLoads();
    // Offline, the block after a program change or load already plays it: the audio thread
    // waits (allowed when the host does not render in real time) or loads here.
    void completeLoadsBeforeOfflineBlock();
    // Audio thread: takes a program the host asked for and loads it or hands it to the loader.
    // Until it is with the loader it is neither pending nor queued: a save waits for the
    // hand-over to end.
    void takePendingProgram();
    void runDeferredLoad();
    bool tryHoldEngine (bool blocksStopped);
    // The block inside the engine; processBlock enters and leaves around it.
    void renderBlockInEngine (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    // Renders the block in parts that start at the controllers a MIDI learn maps to parameters.
    void renderInParts (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool isPlaying, double ppqPosition,
                        bool isLooping, double ppqPositionOfLastBarStart, double bpm);
    bool movesParameter (const juce::MidiMessageMetadata& m) const noexcept;
    void applyMidiMappingEntry (int controller, int parameterIndex);
    // Audio thread, at a block start: false (the block stays silent) while another thread is
    // still applying a change it began before blocks ran.
    bool takeQueuedParameterChanges();
    // Audio thread: a change that arrives while a load runs waits for the next block played.
    void holdParameterChange (CZIRKEffect& target, const juce::String& parameterID);
    // A fresh undo transaction (and history, when asked), made on the message thread.
    void startNewUndoHistory (bool clearHistory);
    // Message thread: does what was asked of the history unless another thread holds it.
    void serveUndoRequests();
    void applyHeldParameterChanges();
    // A patch restored into the parameters notifies each of them under JUCE's listener lock of
    // that parameter, which the audio thread takes for every point of host automation: the
    // engine's work for the change is collected meanwhile and done after the notification.
    void collectParameterChange (CZIRKEffect& target, const juce::String& parameterID);
    void applyCollectedParameterChanges();

    std::atomic<int> m_midiLearnParameterIndex { -1 };
    juce::String m_midiLearnId;
    std::array<ZIRKModDestinationRecord, numModDestinationRecords> m_modDestinationRecords;
    std::multimap<int, juce::String> m_modDestinationToParameterId;
    std::map<juce::String, int> m_parameterIdToModDestination;

    juce::UndoManager m_undoManager { 3000 };
    juce::CriticalSection m_undoLock;
    ZIRKParameterTree m_parameterTree { *this, &m_undoManager };
    CZIRKXperience m_engine { this, this };
    std::unique_ptr<ZIRKSelectionMemory> m_selectionMemory;
    ZIRKPresetData m_presetData { this };
    std::atomic<int> m_currentPresetIndex { 0 };
    juce::String m_presetRootFolder, m_wavetableRootFolder, m_wavRootFolder, m_tuningFile;
    bool m_openGLDisabled = false;
    int m_pluginWidth = 0, m_pluginHeight = 0;
    std::array<bool, 4> m_perspectiveDisplay {};
    int m_wtEditorDrawMode = 0, m_wtEditorGridMode = 0, m_wtEditorBinMode = 0, m_wtEditorBinEditMode = 0;
    int m_defaultPluginWidth = defaultPluginWidth, m_defaultPluginHeight = defaultPluginHeight;
    double m_defaultAspectRatio = (double) defaultPluginWidth / (double) defaultPluginHeight;

    std::atomic<bool> m_audioStarted { false };
    std::atomic<bool> m_inBlock { false };
    std::atomic<int> m_completedLoadCount { 0 };
    std::atomic<int> m_patchLoadCount { 0 };
    int m_skinIndex = 3;
    int m_uiFontSize = 0;
    std::vector<std::unique_ptr<ZIRKLookAndFeel>> m_themes;
    int m_presetBrowserSortColumn = -1;
    bool m_presetBrowserSortForward = true;
    std::atomic<bool> m_initialised { false };
    std::atomic<bool> m_editorShowing { false };
    std::atomic<bool> m_midiControlPending { false };
    std::atomic<int> m_midiControlController { -1 };
    std::atomic<float> m_midiControlValue { 0.0f };
    juce::String m_midiControlId;
    std::atomic<bool> m_noteHold { false };
    std::atomic<int> m_pendingProgram { -1 };
    std::atomic<int> m_programHandovers { 0 };
    std::atomic<int> m_pendingModWheel { -1 };
    std::atomic<juce::uint32> m_lastStateLoadTime { 0 };
    std::atomic<bool> m_editorInitialised { false };
    // Set from the settings file on other threads, read by the audio thread.
    std::atomic<int> m_mpeMode { 0 };
    std::atomic<int> m_modWheelPermaLink { 0 };
    juce::String m_keyboardLayout { initialKeyboardLayout };
    int m_keyboardBaseOctave = 4;
    std::atomic<bool> m_bypassed { false };
    // Blocks stay silent until the load worker has prepared the engine for the host's size.
    std::atomic<bool> m_preparePending { false };
    std::atomic<bool> m_errorFlag { false };
    std::atomic<int> m_errorCode { 0 };
    std::array<MidiMappingEntry, numMidiControllers> m_midiMapping;
    juce::MidiBuffer m_partMidi; // one part's events, sized at construction
    // Controllers learned on the audio thread whose id text the message thread still has to set.
    std::array<std::atomic<bool>, numMidiControllers> m_learnTextPending {};
    std::atomic<bool> m_learnCompletionPending { false };
    ZIRKVUMeterSource m_levelMeterSource;
    std::atomic<int> m_loadCounter { 0 };
    juce::Label m_anchor;
    juce::String m_idleText { " n/a " };

    // The element each bank's table was loaded from: written back as long as the table is
    // unchanged, so a restored patch saves exactly as it was stored.
    struct LoadedBankElement
    {
        std::weak_ptr<CZIRKWaveTable> table;
        int changeCounter = -1;
        juce::ValueTree element;
    };
    std::array<LoadedBankElement, CZIRKPoly::numOscillatorBanks> m_loadedBankElements;
    juce::CriticalSection m_loadedBankLock;

    // Texts that other threads read are swapped under this lock (never taken on the audio thread).
    mutable juce::CriticalSection m_textLock;
    // Keeps settings reads and writes apart from each other.
    juce::CriticalSection m_settingsLock;
    ZIRKLoadWorker m_loadWorker;

    // JUCE notifies the host of a parameter change through processor listeners that it walks
    // without their lock, and the host's thread removes its edit controller from them when it
    // closes the instance. A load on the loader thread therefore notifies only until the host
    // makes the instance inactive: releaseResources (which a host calls before it closes one)
    // waits here for a load applying, and a load that finds the instance inactive is left for
    // the host's next call (prepareToPlay, a save) to apply on the host's thread. (Before the
    // first preparation no load reaches the loader: nothing plays live.)
    std::mutex m_hostNotifyLock;
    bool m_hostActive = true;
    std::function<void()> m_deferredLoad;
    std::atomic<bool> m_hostActiveFlag { true };
    // The host's rate and block size as our prepareToPlay was given them: JUCE writes its own
    // copies on the host's thread before calling it, unguarded.
    std::atomic<double> m_hostSampleRate { 0.0 };
    std::atomic<int> m_hostBlockSize { 0 };

    const juce::uint64 m_instanceId;
    std::atomic<juce::Thread::ThreadID> m_audioThreadId { nullptr };
    ZIRKParameterChangeQueue m_parameterChanges;
    // Changes being applied on another thread right now.
    std::atomic<int> m_directParameterChanges { 0 };
    // Changes the audio thread is applying outside a block (the host's parameter queue).
    std::atomic<int> m_audioThreadChanges { 0 };
    std::atomic<bool> m_undoHistoryShared { false };
    // Changes noted by parameter index (the latest target of each), taken in the order first
    // noted with the value the parameter holds by then. One thread writes each.
    struct NotedChanges
    {
        void setSize (size_t numParameters) { targets.assign (numParameters, nullptr); order.assign (numParameters, 0); }
        bool isSized() const noexcept { return ! targets.empty(); }
        void note (const juce::AudioProcessorValueTreeState& tree, CZIRKEffect& target, const juce::String& parameterID) noexcept;
        template <typename Apply>
        void takeAll (const juce::Array<juce::AudioProcessorParameter*>& parameters, Apply&& apply);

        std::vector<CZIRKEffect*> targets;
        std::vector<int> order;
        int count = 0;
    };
    // Held on the audio thread while a load runs (sized once all parameters exist).
    NotedChanges m_heldChanges;
    // Collected on the thread that restores a patch, while m_collectingThread names it.
    std::atomic<juce::Thread::ThreadID> m_collectingThread { nullptr };
    NotedChanges m_collectedChanges;
    // Changes that found the queue full, by parameter index (sized once all parameters exist).
    std::unique_ptr<std::atomic<CZIRKEffect*>[]> m_overflowTargets;
    int m_numOverflowSlots = 0;
    std::atomic<bool> m_overflowPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKAudioProcessor)
};
