#pragma once

#include "CZIRKWaveTable.h"

class ZIRKRetiredTables;

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <memory>

// Holds the wavetable of one oscillator bank and carries edited copies to the audio thread:
// the editor hands a copy over with setWavetable, the audio thread takes it at a block start
// with a try-lock (startSoftChange), voices crossfade, and it becomes current at a block end
// once no voice still fades (commitSoftChange). A one-second timer records one undo step.
class CZIRKOscillatorBank : public juce::Timer
{
public:
    using WaveTablePtr = std::shared_ptr<CZIRKWaveTable>;
    static constexpr int maxVoices = CZIRKWaveTable::maxVoices;

    // undoManager may be null (no undo steps are recorded then); while another thread holds
    // undoLock, the step waits for a later tick.
    CZIRKOscillatorBank (CZIRKWaveTable::Host& host, juce::UndoManager* undoManager, int bankIndex,
                         const juce::CriticalSection* undoLock = nullptr);
    ~CZIRKOscillatorBank() override;

    // Editor side (may block briefly on the bank lock)
    void setWavetable (WaveTablePtr table);
    void replaceWavetable (WaveTablePtr table);
    WaveTablePtr getEditableWavetable (bool forceClone, bool copyGenerated);
    // setWavetable only while the table is still the pending one: false when another edit has
    // replaced it since it was taken (or a load emptied the slot), which is then left alone.
    bool handBackEditedWavetable (const WaveTablePtr& table);
    void beginBackgroundEdit() noexcept { ++runningEditCount; }
    void endBackgroundEdit() noexcept { --runningEditCount; }
    int getRunningEditCount() const noexcept { return runningEditCount.load(); }
    void startPositionRecording (int position);
    void stopPositionRecording();
    bool isRecording() const noexcept { return recordingActive.load(); }
    int getRecordedPosition() const noexcept { return recordedPosition.load(); }
    void setDisplayFlag (bool flag);
    bool getDisplayFlag() const noexcept { return displayFlag.load(); }
    void invalidateAllFreqTables();
    // Off the audio thread: band memory for the bank's tables while its wavetable effect is on
    // (topped up again on every timer tick while it stays on).
    void prepareEffectMemory (bool effectOn);
    // Where the audio thread hands the tables it lets go of (null: dropped where they are).
    void setRetiredTables (ZIRKRetiredTables* queue) noexcept { retiredTables = queue; }

    bool takeFreqDomainViewChanged() noexcept { return freqDomainViewChanged.exchange (false); }
    bool takeOscilloscopeChanged() noexcept { return oscilloscopeChanged.exchange (false); }
    bool takeOscilloscopeContentChanged() noexcept { return oscilloscopeContentChanged.exchange (false); }
    bool takeSoftChangeCommitted() noexcept { return softChangeCommitted.exchange (false); }
    bool takePositionViewChanged() noexcept { return positionViewChanged.exchange (false); }
    void raiseOscilloscopeChanged() noexcept { oscilloscopeChanged = true; }
    void raiseViewFlags() noexcept;

    // Readers (any thread)
    WaveTablePtr getWavetable() const { return load (currentWavetable); }
    WaveTablePtr getSoftChangedWavetable() const { return load (softChangedWavetable); }
    WaveTablePtr getChangedWavetable() const { return load (changedWavetable); }
    int getBankIndex() const noexcept { return bankIndex; }
    // Sizes the render buffers of every table the bank holds, and of tables handed over later.
    void prepareBlockBuffers (int samples);

    void setVoiceFadeFlag (int voice) noexcept;
    void clearVoiceFadeFlag (int voice) noexcept;
    void clearVoiceFadeFlags() noexcept;
    bool isAnyVoiceFading() const noexcept;

    // The voices' and the processor's part of the fade
    bool isSoftFadeActive() const noexcept { return softFadeActive.load(); }
    void setSoftFadeActive (bool active) noexcept { softFadeActive = active; }
    void armSoftFade() noexcept { softFadeArmed = true; }
    bool isSoftFadeArmed() const noexcept { return softFadeArmed.load(); }
    void setSoftFadeTargetId (int id) noexcept { softFadeTargetId = id; }
    int getSoftFadeTargetId() const noexcept { return softFadeTargetId.load(); }

    // Audio side: never blocks
    void startSoftChange();
    // False only when the bank lock was busy (retried next block). The engine tells whether
    // any voice still runs an MSEG envelope.
    bool commitSoftChange (bool anyVoiceEnvelopeActive);

    // Undo
    void timerCallback() override;
    bool undoWavetableChange();
    bool canUndoWavetableChange() const;
    // Undos carried out so far: an edit still running when one lands was undone with it.
    int getUndoCount() const noexcept { return undoCount.load(); }

private:
    WaveTablePtr load (const WaveTablePtr& slot) const;
    void store (WaveTablePtr& slot, WaveTablePtr value);
    void raiseAllNotifications() noexcept;
    void prepareHandedOver (CZIRKWaveTable& table);

    // Serialises this bank's slot accesses; held only for a reference count change or a
    // pointer test, so the audio thread never waits on a sleeping thread. One per bank: the
    // banks of other voices and instances never contend for it.
    mutable juce::SpinLock slotLock;

    juce::CriticalSection bankLock;
    std::atomic<int> runningEditCount { 0 };
    std::array<std::atomic<bool>, maxVoices> voiceFadeFlags {};
    std::atomic<bool> softFadeActive { false };
    std::atomic<bool> softFadeArmed { false };
    std::atomic<int> softFadeTargetId { -1 };
    WaveTablePtr currentWavetable;
    WaveTablePtr softChangedWavetable;
    WaveTablePtr changedWavetable;
    WaveTablePtr undoPreviousWavetable;
    WaveTablePtr undoCopyWavetable;
    juce::UndoManager* undoManager;
    const juce::CriticalSection* undoLock;
    CZIRKWaveTable::Host& host;
    int bankIndex;
    std::atomic<bool> freqDomainViewChanged { false };
    std::atomic<bool> oscilloscopeChanged { false };
    std::atomic<bool> oscilloscopeContentChanged { false };
    std::atomic<bool> softChangeCommitted { false };
    std::atomic<bool> positionViewChanged { false };
    std::atomic<bool> recordingActive { false };
    std::atomic<int> recordedPosition { -1 };
    std::atomic<bool> displayFlag { false };
    std::atomic<bool> undoPending { false };
    std::atomic<int> undoCount { 0 };
    std::atomic<int> preparedBlockSize { 16 };
    std::atomic<bool> effectMemoryWanted { false };
    ZIRKRetiredTables* retiredTables = nullptr;

    JUCE_DECLARE_NON_COPYABLE (CZIRKOscillatorBank)
};
