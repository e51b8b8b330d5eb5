#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

#include "nebulor/editor/shell/ZIRKJobLiveness.h"
#include "platform/ViewRest.h"
#include "nebulor/engine/ZIRKSamplerSound.h"

class CZIRKOscillatorBank;
class CZIRKWaveTable;
class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKConcertinaPanel;
namespace ZIRKWavetableFile
{
struct ReadResult;
}

// The WT EDITOR page and the controller of the wavetable and sample editor: it knows which
// oscillator bank is edited, keeps the editor's own tables (the generator base the transforms
// start from, the clipboard, a loaded table waiting for its bank) and carries every change of
// a bank's wavetable through an editable copy that the audio thread takes over at a block start.
class ZIRKWaveTableEditorComponent : public juce::Component,
                                     public juce::MultiTimer,
                                     public juce::TextEditor::Listener,
                                     public juce::Button::Listener,
                                     public juce::Slider::Listener
{
public:
    using WaveTablePtr = std::shared_ptr<CZIRKWaveTable>;
    enum TimerIds
    {
        refreshTimer = 0,
        loadTimer = 1,
        recordTimer = 2
    };

    ZIRKWaveTableEditorComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKWaveTableEditorComponent() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback (int timerID) override;
    // The headers' controls carry out their commands here (ZIRKWaveTableEditorCommands.cpp).
    void textEditorTextChanged (juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;

    // One change of a bank's wavetable as the audio thread expects it: the bank's
    // background-edit count is up while the change runs on the bank's editable copy, which is
    // then handed back. forceCopy starts from a fresh copy of the newest table (a change not
    // yet taken over included). Any thread.
    static void changeWavetable (CZIRKOscillatorBank& bank, bool forceCopy, bool copyGenerated,
                                 const std::function<void (CZIRKWaveTable&)>& change);
    // The same on the edited bank.
    void changeEditedWavetable (const std::function<void (CZIRKWaveTable&)>& change, bool forceCopy = false);

    WaveTablePtr getGeneratorBaseWavetable() const;
    WaveTablePtr getCopyPasteWavetable() const;
    void setCopyPasteWavetable (WaveTablePtr table);
    ZIRKSamplerSound::Ptr getCurSamplerSound() const;
    int getWtPos() const;
    int getEditedBank() const noexcept { return editedBank; }
    CZIRKOscillatorBank* getEditedOscillatorBank() const;

    void snapshotGeneratorBaseWavetable();
    void resetEditSliders();
    void updateAll (bool force);
    void updateSelectionView();
    void selectOscBank (int bank);
    void startAutoUpdate();
    void stopAutoUpdate();
    bool isAutoUpdating() const noexcept { return autoUpdating; }
    void resetEditorState();

    void setDrawMode (int mode);
    void setGridMode (int mode);
    void setBinMode (int mode);
    void setBinEditMode (int mode);

    // The wavetable file reader's hand-over: a table for the edited bank, or the failure.
    // Timer 1 collects either; the reader runs on a worker thread.
    void setLoadedWavetable (WaveTablePtr table);
    void setLoadFailed();
    void startLoadCollection();

    // Work for the refresh, which also wakes the editor's resting views: it may come from a load
    // or a job with no pointer near the window.
    void requestRefresh();
    bool isRefreshPending() const noexcept { return refreshPending; }
    // The selection read-out: first + 1 "-" last + 1 "/" count, for example "3-5/16".
    static juce::String formatPositionLabel (int first, int last, int count);
    juce::String getPositionLabelText() const { return positionLabelText; }

    ZIRKConcertinaPanel& getConcertina() noexcept { return *concertina; }
    juce::Component& getEditorView() noexcept { return *editorView; }
    juce::Component& getSampleEditor() noexcept { return *sampleEditor; }
    juce::Slider* getActiveTransformKnob() const noexcept { return activeTransformKnob; }
    void setActiveTransformKnob (juce::Slider* knob) noexcept { activeTransformKnob = knob; }

    std::atomic<int> freqDomainJobCount { 0 };
    bool snap = false;
    bool stretch = false;

    // ---- recording, position operations, clipboard, position strip
    // Detached jobs take a token and touch the editor only inside a ZIRKJobLiveness::Scope.
    ZIRKJobLiveness& getJobLiveness() noexcept { return jobLiveness; }

    // Position operations on the edited bank's table; the selection is the multi-selected block,
    // else the current position. Insertions stop silently at 256 positions.
    void selectAll();
    void resetSelection();
    void addPosition();
    void addPositionBehindSelection();
    void clearWavetable();
    void deleteSelection (bool evenOnly);
    void thinOutSelection();
    void duplicateSelection();
    void reverseSelection();
    void stretchAndInterpolateSelection();
    void copySelection();
    void insertClipboard (bool atSelection, bool replaceAll);
    void replaceSelectionWithClipboard();
    void cutSelection();
    void replaceTableWithSelection();

    // A freehand stroke (x a sample index 0..2047, y a value) written into the selected positions
    // from the generator base on a worker thread; dropped while another wavetable job runs.
    void startDrawnStroke (std::vector<juce::Point<float>> points);
    // The worker's body; empties the list.
    void applyDrawnStroke (std::vector<juce::Point<float>>& points);

    // Record mode: every table the audio thread takes over gets a snapshot of the recorded
    // position appended.
    void startWTRecording();
    void stopWTRecording();
    bool isWTRecording() const noexcept { return recording; }
    int getRecordingBank() const noexcept { return recordingBank; }
    void setRecordButton (juce::DrawableButton* button) noexcept { recordButton = button; }
    void recordTimerTick();
    // ---- end recording

    // ---- wavetable and sample files, sample loading, resampling, random table and sample
    // Wavetable files. The writer and the reader run on worker threads; the reader's table
    // reaches the edited bank through timer 1.
    void saveWavetableFileAsync (const juce::File& file, WaveTablePtr table);
    static bool writeWavetableFile (const juce::File& file, const CZIRKWaveTable& table);
    // A path from outside (a drop): checks that the file is there before anything starts.
    void loadWavetableFile (const juce::String& path);
    void loadWavetableFileAsync (const juce::File& file);
    // The reader itself, on the calling thread; publishes its result for timer 1.
    void loadWavetableFileThread (const juce::File& file);
    // Wavetable file reads and writes still running.
    int getRunningFileJobs() const noexcept { return runningFileJobs.load(); }
    // A sample file as a new sampler sound with the file's root key and loop, or null when it
    // cannot be read or is 600 seconds or longer (which says so). Message thread.
    ZIRKSamplerSound::Ptr loadSampleFile (const juce::String& path);

    // Stretches length samples into n cycles from position first on (fixed > 0: fixed samples
    // a cycle), adding positions up to 256. Nothing happens past 256 positions.
    void resampleIntoPositions (CZIRKWaveTable& table, int first, int n, const float* samples, int length, int fixed);
    // The sample's selection (all of it without one) cut into cycles at level crossings near the
    // expected cycle length; into target, or without one into a new table for the edited bank.
    void resampleSelectionToPositions (int channel, WaveTablePtr target);
    // Each .wav / .aif file as one cycle from position on, overwriting or appending.
    void importFilesAsCycles (const juce::StringArray& paths, int position);
    // Moves the sample's loop inwards to the first sign changes from either end.
    void findZeroLoop();
    // The fundamental of samples start..end in Hz, 0 when there is none.
    float estimateFrequency (int start, int end);
    // A playable patch from the sample's selection: its cycles in OSC A (and OSC B from the right
    // channel) swept by LFO 5 or MSEG 5 over the selection's length.
    void createPatchFromSample (bool stereo, bool freeRunningLfo);

    // The random patch's bank table: a random "analog" or "digital" file from the wavetable
    // folders, or (neither flag) a table grown by random apply and generate passes. Message
    // thread; the engine is parked meanwhile.
    void randomizeWavetable (int bank, bool analog, bool digital);
    // A random .wav / .aiff from the sample folders becomes the pending sampler sound.
    void loadRandomSample();
    // ---- end wavetable and sample files

    // ---- frequency-domain editor, apply and generate, call-out editors
    // New spectra for positions of a wavetable, built on the message thread and owned by the
    // worker job that turns them into cycles.
    struct FreqDomainBinRecord
    {
        int position = 0;
        std::vector<std::complex<float>> bins;
    };
    using FreqDomainBinList = std::vector<FreqDomainBinRecord>;

    // One heavy edit of the edited bank's table (mode 0..48) computed from the generator base,
    // the clipboard and the bank's tables, admitted one at a time process-wide; a set table is
    // edited in place instead (synchronous callers). Runs on the caller's thread; an edit that
    // replaced the bank's table meanwhile is kept and this one runs again on top of it.
    void applyOrGenerate (int mode, double x, int start, int end, float c, float d, WaveTablePtr table, bool fromEditor);
    // Message thread: the same on a detached worker; false when no thread could be started.
    bool startApplyOrGenerate (int mode, double x, int start, int end, float c, float d, WaveTablePtr table,
                               bool fromEditor);
    static void fitToZeroCrossings (float* w, int start, int last, bool rotateOnly);
    static void normalizePositions (int first, int last, CZIRKWaveTable& target, CZIRKWaveTable& source,
                                    bool perPosition, int wtMode);
    // New spectra for positions of the edited bank, turned into cycles on a detached worker
    // (one such job at a time; clip: clip to +-1, else scale to peak 1).
    bool startFreqDomainJob (FreqDomainBinList list, bool clip);
    void applyFreqDomainJob (FreqDomainBinList& list, bool clip, int bank);
    // Jobs started from here that have not ended yet (tests wait for them).
    int getPendingEditJobs() const noexcept { return pendingEditJobs.load(); }
    // Called with the attempt number (from 0) right before an edit of a bank's table is handed
    // back, on the thread doing it; tests hold a job there. Set it before any job starts.
    std::function<void (int attempt)> beforeEditHandOver;
    // ---- end frequency-domain editor

    // ---- editor view, header, commands
    // The upper editing area and its parts; null until the view is built.
    // (the class keys declare these classes at namespace scope)
    class ZIRKWaveTableEditorView* getWaveTableEditorView() const noexcept { return waveTableEditorView; }
    class ZIRKWaveTableEditorViewHeader* getEditorHeader() const noexcept;
    class ZIRKOscilloscope* getEditorOscilloscope() const noexcept;
    class ZIRKFreqDomainViewport* getFreqDomainViewport() const noexcept;
    class ZIRKPositionViewport* getPositionViewport() const noexcept;
    // The position strip's zoom from the header's zoom (also after a table was loaded or resampled).
    void applyPositionStripZoom();
    // The zooms of the frequency-domain view and the position strip from the header's zoom,
    // the sampler view's from the sample header's scale.
    void applyEditorZooms();
    // The edited bank's table the editor shows: the one waiting for the audio thread, else the
    // one the voices fade to, else the one they play.
    WaveTablePtr getNewestEditedWavetable() const;
    // The editor oscilloscope's sample selection (start, end in 0..2047); empty when they are equal.
    juce::Range<int> getEditorSampleSelection() const;
    // The wavetable file after (or before) the one named tableName among the files below folder
    // (*.wav, *.aiff, recursively, in path order ignoring case); a table from elsewhere counts as
    // the first file. None when the folder holds no such file.
    static juce::File findNeighbourWavetableFile (const juce::File& folder, const juce::String& tableName, bool next);
    static juce::File findNeighbourWavetableFile (const juce::Array<juce::File>& folders, const juce::String& tableName,
                                                  bool next);
    // ---- end editor view

    // ---- sampler viewport, sample editor, oscilloscope drawing
    // The sample editor's view and header; null without a processor.
    class ZIRKSamplerViewport* getSamplerViewport() const;
    class ZIRKSamplerEditorComponentHeader* getSampleEditorHeader() const;
    // ---- end sampler viewport

private:
    void collectLoadedWavetable();
    bool storeMode (int& stored, int value, const char* key);

    int editedBank = 0;
    WaveTablePtr generatorBaseWavetable;
    WaveTablePtr copyPasteWavetable;
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::unique_ptr<juce::Component> sampleEditor;
    std::unique_ptr<juce::Component> editorView;
    juce::Slider* activeTransformKnob = nullptr;
    WaveTablePtr loadedWavetable;
    std::atomic<bool> loadFailed { false };
    bool refreshPending = false;
    // The refresh's clock rests with the editor (edits come with the pointer); loads and
    // recordings keep their own timers.
    struct RefreshClock : juce::Timer
    {
        explicit RefreshClock (ZIRKWaveTableEditorComponent& c) : owner (c) {}
        void timerCallback() override { owner.timerCallback (refreshTimer); }
        ZIRKWaveTableEditorComponent& owner;
    } refreshClock { *this };
    platform::ViewRest::LateRegistration refreshRest;
    bool recording = false;
    bool recordBlink = false;
    int recordingBank = -1;
    std::unique_ptr<ZIRKConcertinaPanel> concertina;
    bool autoUpdating = false;
    juce::String positionLabelText;

    // ---- recording, position operations, clipboard, position strip (members)
    void setRecordIconColour (juce::Colour from, juce::Colour to);
    juce::DrawableButton* recordButton = nullptr;
    ZIRKJobLiveness jobLiveness;
    // ---- end recording (members)

    // ---- wavetable and sample files, sample loading, resampling, random table and sample (members)
    void publishLoadedWavetable (ZIRKWavetableFile::ReadResult& result);
    void showSaveFailed (const juce::File& file);
    std::atomic<int> runningFileJobs { 0 };
    // ---- end wavetable and sample files (members)

    // ---- frequency-domain editor, apply and generate, call-out editors (members)
    // Starts a detached job that runs only while the editor lives.
    bool startEditJob (std::function<void()> job);
    // An edit of a bank's editable table (target) that may read the table the voices play (base).
    using BankEdit = std::function<void (CZIRKWaveTable& target, CZIRKWaveTable& base)>;
    // Runs the edit and hands the table back; when another edit replaced the table meanwhile,
    // runs it again on the newer one. After `attempts` such runs the message thread takes over.
    // A load or an undo since the counts were taken drops the edit: it went with them.
    void runBankEdit (int bankIndex, int loads, int undos, std::shared_ptr<const BankEdit> edit, int attempt,
                      int attempts);
    static constexpr int maxWorkerEditRuns = 4;
    std::atomic<int> pendingEditJobs { 0 };
    // ---- end frequency-domain editor (members)

    // ---- editor view, header, commands (members)
    std::unique_ptr<juce::Component> makeEditorView();
    void refreshEditorViews (bool force);
    // Shows a name in a name field, unless the field holds typing it has not reported yet.
    static void showNameInField (juce::TextEditor& field, juce::String& reported, const juce::String& name, bool notify);
    // What each name field held when it last reported or was last written by a refresh.
    juce::String wtNameReported, wavNameReported;
    void resetHeaderKnobs();
    void resetHeaderState();
    void startEditorViewTimers();
    void stopEditorViewTimers();
    void layoutEditorViewControls();
    bool headerButtonClicked (juce::Button* button);
    bool sampleHeaderButtonClicked (juce::Button* button);
    void startEditorJob (int mode, double x, juce::Range<int> samples);
    void applyOption();
    void generateOption();
    void chooseWavetableFile (bool save);
    bool loadNeighbourWavetableFile (bool next);
    void chooseSampleFile();
    void normalizeSampleSelection();
    // The dialog launched last (shared: its deleter is set where the class is complete).
    std::shared_ptr<class ZIRKFileChooser> editorFileChooser;
    void maximizeOrRestore (bool sampler);
    ZIRKWaveTableEditorView* waveTableEditorView = nullptr;
    // ---- end editor view (members)

    // ---- sampler viewport, sample editor, oscilloscope drawing (members)
    void connectSampleEditor();
    void refreshSampleEditor();
    // ---- end sampler viewport (members)

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKWaveTableEditorComponent)
};
