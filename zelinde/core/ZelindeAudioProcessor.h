#pragma once

#include "platform/KeyboardHandover.h"
#include "zelinde/core/ClockRecord.h"
#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/params/ENVData.h"
#include "zelinde/core/params/LFOData.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/dsp/PeakFinder.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/files/Status.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/zel_AudioDeviceManager.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <optional>

class ZelindeSynthesiserVoice;
class ScopeRings;
class ENVMirrorLink;
class LFOMirrorLink;
class ZelindeSynthesizer;
class Zelinde_Ui_Refresher;

template <int N, typename T, int D>
struct mapped_value
{
    T value = (T) D;
};

// The processor of the Zelinde monosynth: one stereo output, MIDI in and out. It owns the
// master program slot, the voice and its synthesiser, and answers the host through the
// numbered (legacy) parameter interface in a fixed order.
class ZelindeAudioProcessor : public juce::AudioProcessor,
                              public zel_AudioDeviceManager,
                              public ParameterListener,
                              private juce::AsyncUpdater
{
public:
    // The host-echo timer's tick as the timer runs it, and its current interval.
    void run_host_echo_tick() { host_echo.timerCallback(); }
    int host_echo_interval() const noexcept { return host_echo.getTimerInterval(); }
    static constexpr int host_echo_active_ms = 20;
    static constexpr int host_echo_resting_ms = 100;
    static constexpr int host_echo_idle_ticks = 50;
    ZelindeAudioProcessor();
    ~ZelindeAudioProcessor() override;

    const juce::String getName() const override { return "Zelinde"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    using AudioProcessor::processBlockBypassed;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Numbered host parameters: each automated parameter, followed by its "_MOD" entry when
    // it has a modulation amount.
    using AudioProcessor::getParameterName;
    using AudioProcessor::getParameterText;
    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    int getParameterNumSteps (int index) override;
    float getParameterDefaultValue (int index) override;
    juce::String getParameterLabel (int index) const override;
    void setParameter (int index, float value) override;
    bool isParameterAutomatable (int index) const override;
    bool isMetaParameter (int index) const override;
    // The text of an entry at a normalised value, and the normalised value of a typed text,
    // both in the values the parameter holds.
    juce::String get_entry_text (int index, float normalised) const;
    float get_entry_value_for_text (int index, const juce::String& text) const;
    bool isInputChannelStereoPair (int) const override { return false; }
    bool isOutputChannelStereoPair (int) const override { return true; }

    // zel_AudioDeviceManager
    void sample_rate_or_block_changed() override;
    juce::AudioProcessorEditor* get_editor() override { return getActiveEditor(); }
    ZelindeSynthData* get_synth_data() override { return synth_data.get(); }
    MIDILearnHandler* get_midi_learn_handler() override { return midi_learn.get(); }
    ENVMirrorLink* get_env_mirror_link() noexcept { return env_mirror_link.get(); }
    LFOMirrorLink* get_lfo_mirror_link() noexcept { return lfo_mirror_link.get(); }
    RuntimeInfo* get_runtime_info() noexcept { return &runtime_info; }

    // ParameterListener: changes from inside the instrument reach the host.
    void parameter_value_changed (Parameter* p) override;
    void parameter_value_changed_by_blend (Parameter* p) override;
    void parameter_value_restored (Parameter* p) override;
    void parameter_modulation_changed (Parameter* p) override;

    void clear_queued_midi_messages();
    void register_editor_component (PeakFinder* component);
    void unregister_editor_component();
    // The level meter's feed; skipped for a block in which the editor holds the lock.
    void feed_meter (const float* samples, int count) noexcept;
    // The open oscilloscope (null: none), set and cleared on the message thread under the lock
    // that the audio thread tries before it writes a segment into the rings.
    void set_amp_painter (ScopeRings* painter);
    ScopeRings* get_amp_painter() const noexcept { return amp_painter; }
    bool is_scope_open() const noexcept { return scope_open.load (std::memory_order_relaxed); }
    void feed_scope_voice (const DataBuffer& signals, int count) noexcept;
    void feed_scope_output (const float* left, const float* right, const float* amp_envelope, int count) noexcept;
    // A MIDI program change from the audio thread: loaded on the message thread.
    void request_bank_program (int number) override;

    // The synth data's state lock, for the host's save and restore and the program loads and
    // edits off the audio thread. Changes the host must hear of inside it are told after the
    // lock is left: a host may hold its own locks while it asks for the state.
    class HeldState
    {
    public:
        explicit HeldState (ZelindeAudioProcessor& p);
        ~HeldState();

    private:
        ZelindeAudioProcessor& owner;
        std::optional<ZelindeSynthData::StateLock> lock;
        JUCE_DECLARE_NON_COPYABLE (HeldState)
    };

    // The on-screen keyboard's state (message thread): its notes play from the next block on.
    juce::MidiKeyboardState& get_keyboard_state() noexcept { return keyboard.getDisplayState(); }
    // Blocks processed so far, for the editor's clock to tell whether audio runs.
    juce::uint32 get_block_count() const noexcept { return block_count.load (std::memory_order_relaxed); }
    ZelindeSynthesiserVoice* get_voice() const noexcept { return voice; }
    // The editor's refresh clock: made with the first editor, kept for the processor's life.
    Zelinde_Ui_Refresher* get_refresher();
    ZelindeSynthesizer* get_synthesizer() const noexcept { return synthesizer.get(); }
    const juce::Array<Parameter*>& get_host_parameter_entries() const noexcept { return host_parameters; }

    static constexpr const char* programRootTag = ZelindeSynthData::program_tag;
    static constexpr const char* modded_prefix = "0RIGINAL WAS: ";
    static constexpr const char* load_error_text = "ERROR: Could not load patch!";
    // No program name is made of 31 digits: marks an absent "MODDED_PROGRAM".
    static constexpr const char* no_modded_program = "9081726354453627180918273645546";
    static constexpr const char* scratch_program_name = "FACTORY DEFAULT (SCRATCH)";

    juce::AudioPlayHead::CurrentPositionInfo position;
    ClockRecord clock;
    UiLookAndFeel look_and_feel;

private:
    void handleAsyncUpdate() override;
    void select_program (int index);
    bool load_bank_program (int number);
    int scratch_program_index() const;
    void read_host_programs() noexcept;
    void build_host_parameters();
    void set_fade_target (float target) noexcept;
    void block_road (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void guard_output (juce::AudioBuffer<float>& buffer) noexcept;
    Parameter* entry_parameter (int index) const noexcept;
    // The value a parameter holds after a host sets the normalised value.
    static float held_value (const Parameter& p, float normalised) noexcept;
    static juce::String value_text (float value);
    static juce::String modulation_text (float amount);
    bool is_modulation_entry (int index) const noexcept;

    bool defer_host_notification (int index) noexcept;
    // Tells the host of an entry from the message thread, or leaves it marked while the gate is closed.
    void tell_host_parameter (int index);
    void flush_host_notifications();
    void prepare_engine (double sampleRate, int samplesPerBlock);
    // The host hears of every program change made inside (editor steps, bank picks, MIDI
    // program changes, restores): its program parameter reads the current program.
    void tell_host_program();
    // A restored state's program becomes current: the one it names, or none.
    void select_program_named (const juce::String& name);
    int told_program = -1;
    // Set on the host's thread around a restore, read by the timer on the message thread.
    std::atomic<bool> restoring_state { false };

    // Tells the host on the message thread what changed on other threads.
    // Tells the host what other threads marked and serves program changes that came with
    // MIDI. Both come from blocks (or rarely the host's threads): every 20 ms while blocks come
    // or anything waits, every 100 ms after a second of neither.
    struct HostEcho : juce::Timer
    {
        explicit HostEcho (ZelindeAudioProcessor& p) : owner (p) {}
        void timerCallback() override;
        ZelindeAudioProcessor& owner;
        juce::uint32 last_block_count = 0;
        int idle_ticks = 0;
    } host_echo { *this };
    std::atomic<juce::uint32> block_count { 0 };
    std::unique_ptr<std::atomic<bool>[]> host_pending;
    std::atomic<bool> any_host_pending { false };

    // JUCE tells the host through processor listeners that it walks without their lock, and the
    // host's thread removes its edit controller from them when it closes the instance. So the
    // message thread tells the host only inside this lock and only while the host keeps the
    // instance active: releaseResources (which a host calls before it closes one) and the
    // destructor close the gate, after a notification under way; prepareToPlay opens it. What
    // waits stays marked for the first tick after. Never taken on the audio thread. Recursive:
    // a host may deactivate from inside a notification.
    // Before the first preparation the host may still be setting its controller up, or close an
    // instance it never played: the echo tick then tells nothing. What the message thread
    // itself changes is told at once (an open editor keeps the controller; a host calling on
    // the message thread closes it on that same thread).
    enum class HostActivity { unprepared, active, released };
    juce::CriticalSection host_gate;
    HostActivity host_activity = HostActivity::unprepared; // under host_gate
    bool in_host_echo = false; // message thread
    bool may_tell_host() const noexcept; // under host_gate
    bool may_tell_host_now();

    bool first_broadcast = true;
    std::atomic<juce::int64> last_state_restore_ms { -1 };
    // The host's last readings of the programs: the current one and the count without the scratch sound.
    std::atomic<int> reported_program { 0 }, reported_program_count { 0 };
    juce::CriticalSection component_lock;
    platform::KeyboardHandover keyboard;
    PeakFinder* meter_component = nullptr;
    ScopeRings* amp_painter = nullptr;
    std::atomic<bool> scope_open { false };

    std::shared_ptr<Status> status;
    std::shared_ptr<ENVData> popup_env;
    std::shared_ptr<LFOData> popup_lfo;
    std::shared_ptr<mapped_value<0, bool, 0>> env_copied;
    std::shared_ptr<mapped_value<1, bool, 0>> lfo_copied;

    std::unique_ptr<MIDILearnHandler> midi_learn;
    RuntimeInfo runtime_info;
    DataBuffer data_buffer { 1 };
    std::unique_ptr<ZelindeSynthData> synth_data;
    std::unique_ptr<Zelinde_Ui_Refresher> refresher;
    // The envelope popup's mirrors drive the popup's envelope through it.
    std::unique_ptr<ENVMirrorLink> env_mirror_link;
    std::unique_ptr<LFOMirrorLink> lfo_mirror_link;
    ZelindeSynthesiserVoice* voice = nullptr; // owned by the synthesiser
    std::unique_ptr<ZelindeSynthesizer> synthesizer;
    juce::Array<Parameter*> host_parameters;

    std::atomic<int> pending_program { -2 };
    std::atomic<int> pending_bank_program { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelindeAudioProcessor)
};
