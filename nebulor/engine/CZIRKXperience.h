#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>

#include "nebulor/effects/CZIRKEffect.h"
#include "nebulor/effects/CZIRKFXBus.h"
#include "nebulor/engine/CZIRKParamState.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKRingBuffer.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/ZIRKBlockBuffers.h"

class ZIRKEffectHost;
class ZIRKEngineHost;

// The synth engine: builds every parameter through its parameter builders (it is the creating
// effect with bus number 0) and renders each block: transport, suspension, idle detection,
// polyphony, MIDI controller mapping, the voices, the three busses, the master mix and ramp,
// the fades and the end-of-block take-over of edited data.
class CZIRKXperience : public CZIRKEffect
{
public:
    static constexpr int maxBlockSize = 32768;
    static constexpr int numFXBusses = 3;

    // `host` is what the engine asks of its owner; `processor` (the same object) is handed on
    // only to the effect base and the busses.
    CZIRKXperience (ZIRKEngineHost* host, ZIRKEffectHost* processor);
    ~CZIRKXperience() override;

    // Runs the parameter builders in the host's parameter order; always true.
    bool init() override;
    // Limits the block size to 32768 (error 21 when it had to) and sizes the engine for it.
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    // A block longer than the prepared size plays as consecutive blocks of that size (transport
    // and MIDI times moved along), so the memory prepared for it suffices.
    bool processAudioBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numOutputChannels,
                            bool isPlaying, double ppqPosition, bool isLooping,
                            double ppqPositionOfLastBarStart, double bpm);

    bool suspendProcessing();
    // Also lets go of the engine if this suspension held it.
    bool resumeProcessing();
    // The suspending thread may rewrite the engine: the audio thread parked, or no block runs
    // and none can start until resumeProcessing.
    bool isProcessingSuspended() const { return m_bSuspendAcknowledged.load() || m_engineOwner.load() == engineHeld; }

    // Who is inside the engine: a block, or the thread that suspended processing. The audio
    // thread never waits for it; a block that finds the engine held stays silent.
    bool enterBlock() noexcept;
    // The thread that renders this instance's blocks now.
    bool isOnAudioThread() const noexcept;
    void leaveBlock() noexcept { m_engineOwner.store (engineFree); }
    // Audio thread, first thing inside the engine: true when the block must stay silent for a
    // suspension. A fade-out in progress plays to its end first when `fadeAudible`.
    bool parkForSuspension (bool fadeAudible) noexcept;
    // The suspending thread, when no block is inside: no block enters until resumeProcessing.
    bool tryHoldEngine() noexcept;
    void releaseEngine() noexcept;
    // Counts every block that tried to enter: a thread waiting for the engine sees whether blocks still come.
    unsigned getBlocksEntered() const noexcept { return m_blocksEntered.load(); }
    bool isSuspendRequested() const { return m_bSuspendRequested.load(); }
    // The thread that asked for the suspension (a load): it alone may rewrite the engine meanwhile.
    bool isSuspendedByThisThread() const { return m_bSuspendRequested.load() && m_suspendOwner.load() == juce::Thread::getCurrentThreadId(); }

    // Audio thread: take handed-over wavetables at the block start, commit editor data at its end.
    void swapChangedWavetables();
    void applyPendingDataChanges();
    // After a modulation drag (message thread): voices, LFOs, arpeggiator and matrix routing.
    void reinitModulators();
    // One MIDI event of the block, before rendering: MIDI learn and controller mapping.
    void handleMidiEvent (const juce::uint8* data, int numBytes, int samplePosition);

    // While set, parameter changes skip their per-change rebuilds (a bulk reset does them once).
    void setBulkChange (bool active) noexcept { m_bBulkChange.store (active); }
    bool isBulkChange() const noexcept { return m_bBulkChange.load(); }
    // While set, parameter changes come from a restored state or preset whose MSEG data is
    // already in place: synced MSEG times are not converted again.
    void setRestoringPatch (bool active) noexcept { m_bRestoringPatch.store (active); }

    // The oscilloscope FIFO: 640 samples after init, 110250 once prepared.
    CZIRKRingBuffer* getOscilloscopeBuffer() const noexcept { return m_pScopeBuffer.load(); }

    // CZIRKEffect operations the engine does not use as an effect.
    void handleParameterChange (const juce::String& parameterID, float newValue) override;
    // Builds the voices a polyphony change asks for before the audio thread takes it.
    void prepareParameterChange (const juce::String& parameterID, float newValue) override;
    // Audio thread, at a block start: MSEG changes whose data was busy in the editor.
    void retryDeferredMSEGChanges();
    void initCompatibilityParameters() override {}
    void initCompatibilityParameters5() override {}
    void updateTiming() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&, int) override {}

    CZIRKSettings& getSettings() { return m_settings; }
    const CZIRKSettings& getSettings() const { return m_settings; }
    CZIRKParamState* getParamState() const { return m_settings.paramState.get(); }
    CZIRKPoly& getPoly() { return m_poly; }
    CZIRKFXBus& getFXBus (int busIndex) { return m_fxBus[juce::jlimit (0, numFXBusses - 1, busIndex)]; }
    ZIRKBlockBuffers& getBlockBuffers() { return m_blockBuffers; }
    // Block step after the busses: adds the sources and busses routed to "Master" into the
    // pool's master buffer (numSamples samples, gain 1).
    void mixToMaster (int numSamples);

    int getSampleRate() const { return engineSampleRate.load(); }
    int getSamplesPerBlock() const { return engineSamplesPerBlock.load(); }

    std::atomic<int> engineSampleRate { 44100 };
    std::atomic<int> engineSamplesPerBlock { 0 };
    std::atomic<int> m_iFadeOutSamplesLeft { 0 };
    std::atomic<int> m_iFadeInSamplesLeft { 0 };
    std::atomic<int> m_iFadeLength { 2000 };
    // Program-change bank 0..3 (A..D) that the synthesiser's program change reads.
    std::atomic<int> m_iProgramChangeBank { 0 };

    // Idle detection: the last block was silent, and for how long (whole milliseconds, rounded up).
    bool isOutputSilent() const noexcept { return m_bOutputSilent.load(); }
    int getSilentMs() const noexcept;

    // Master gain ramp (audio thread; handleParameterChange sets the target).
    float getMasterGainBlock() const noexcept { return m_fMasterGainBlock; }
    float getMasterGainTarget() const noexcept { return m_fMasterGainTarget; }
    int getMasterGainStepsLeft() const noexcept { return m_iMasterGainStepsLeft; }
    int getMasterGainRampLength() const noexcept { return m_iMasterGainRampLength; }

private:
    bool processChunk (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int numOutputChannels,
                       bool isPlaying, double ppqPosition, bool isLooping, double ppqPositionOfLastBarStart,
                       double bpm);

    juce::MidiBuffer m_chunkMidi;
    CZIRKSettings m_settings;
    // Stands where the processor was: the narrow part of it the engine uses.
    ZIRKEngineHost* m_pProcessor = nullptr;
    CZIRKPoly m_poly;
    CZIRKFXBus m_fxBus[numFXBusses];
    // Source sums, bus outputs and master of the block being rendered.
    ZIRKBlockBuffers m_blockBuffers;

    std::atomic<bool> m_bSuspendRequested { false };
    std::atomic<bool> m_bSuspendAcknowledged { false };
    std::atomic<juce::Thread::ThreadID> m_suspendOwner { nullptr };
    enum EngineOwner { engineFree, engineInBlock, engineHeld };
    // Sequentially consistent: a block's entry and a holder's claim exclude each other.
    std::atomic<int> m_engineOwner { engineFree };
    std::atomic<unsigned> m_blocksEntered { 0 };
    std::atomic<bool> m_bPrepareBusy { false };
    std::atomic<bool> m_bBulkChange { false };
    std::atomic<bool> m_bRestoringPatch { false };
    std::atomic<bool> m_bOutputSilent { false };
    // Counted in samples: a time counted per block in whole milliseconds grows with the number of
    // blocks, and one-sample blocks went idle after 2000 samples instead of two seconds.
    std::atomic<std::int64_t> m_iSilentSamples { 0 };
    juce::CriticalSection m_engineLock;

    float m_fMasterGainBlock = 1.0f;
    // The running ramp: its start value and length (the step is m_fMasterGainStep).
    float m_fMasterGainRampFrom = 1.0f;
    int m_iMasterGainRampSteps = 0;
    float m_fMasterGainCurrent = 1.0f;
    float m_fMasterGainTarget = 1.0f;
    int m_iMasterGainStepsLeft = 0;
    float m_fMasterGainStep = 0.0f;
    int m_iMasterGainRampLength = 882;

    void applyTempoChange();
    // Synced MSEG copies (audio side, editor side) still to follow a tempo change, one bit each.
    void retimeMSEGs();
    unsigned int m_msegRetimesPending = 0;
    void updateModulatorFlags();
    void advanceMasterGain (int numSamples) noexcept;
    float masterGainAfter (int steps) const noexcept;
    void setMasterGain (float gain, bool ramp) noexcept;
    bool isIdle (const juce::MidiBuffer& midi) noexcept;
    // The matrix-change notice: request, update-all, matrix, parameter controls; two destinations.
    void postMatrixNotice (bool updateAll, bool updateMatrix, bool updateControls, int d0, int d1);
    void dispatchParameter (const juce::String& id, float value, bool suspendRequested, bool bulk);
    // Both FIFOs live as long as the engine, so a writer holding the old pointer stays safe.
    std::unique_ptr<CZIRKRingBuffer> m_initialScopeBuffer, m_preparedScopeBuffer;
    std::atomic<CZIRKRingBuffer*> m_pScopeBuffer { nullptr };
    std::int64_t m_iInitialSampleRate = 44100;

    // MSEG changes on the audio thread that found either copy's data held by the editor; tried
    // again at the next block (audio thread only). One entry per parameter, the latest value.
    struct DeferredMSEGChange
    {
        const juce::String* id = nullptr;
        float value = 0.0f;
    };
    static constexpr int maxDeferredMSEGChanges = 64;
    std::array<DeferredMSEGChange, maxDeferredMSEGChanges> m_deferredMSEGChanges {};
    int m_numDeferredMSEGChanges = 0;
    void deferMSEGChange (const juce::String& id, float value);

    JUCE_DECLARE_NON_COPYABLE (CZIRKXperience)
};
