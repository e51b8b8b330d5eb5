/*
 * Connects a synthesiser to a plugin host or a standalone shell: it renders audio blocks,
 * publishes numbered parameters, and saves, restores and switches programs. Blocks enter through
 * processBlock or processBlockBypassed, which differ only in the fade target, and meet in
 * block_road. Parameter changes made inside arrive as listener callbacks and are either told to
 * the host at once or marked for the HostEcho timer, which also carries out program requests left
 * by other threads. Three locks divide the work: host_gate covers telling the host, the synth
 * data's state lock covers programs, and component_lock covers the editor's meter and scope. The
 * constructor and destructor follow a strict order because many parts hold raw pointers to one
 * another.
 */
#include "zelinde/core/ZelindeAudioProcessor.h"

#include "zelinde/core/params/ENVMirrorLink.h"

#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/SafeXml.h"
#include "zelinde/core/params/HostEntryParameter.h"
#include "zelinde/core/params/HostNameTable.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/MessageThread.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/dsp/ScopeRings.h"
#include "zelinde/core/SharedSingleton.h"
#include "zelinde/core/files/ZelindeCrashLog.h"
#include "zelinde/core/dsp/ZelindeSynthesiserSound.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/core/dsp/ZelindeSynthesizer.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <cmath>

// The numbered parameter calls overridden below are deprecated in JUCE, so the warning is silenced
// up to the matching END macro.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

ZelindeAudioProcessor::ZelindeAudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      zel_AudioDeviceManager (new RuntimeNotifyer())
{
    ZelindeCrashLog::install();

    status = make_get_shared_singleton<Status>();
    popup_env = make_get_shared_singleton<ENVData> (nullptr, 999);
    popup_lfo = make_get_shared_singleton<LFOData> (nullptr, 999, "CBFO");
    env_copied = make_get_shared_singleton<mapped_value<0, bool, 0>>();
    lfo_copied = make_get_shared_singleton<mapped_value<1, bool, 0>>();

    // Asks for the message manager without creating one, so that constructing the processor where
    // none exists does not bring one into being. The timer start at the end follows the same rule.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        juce::LookAndFeel::setDefaultLookAndFeel (&look_and_feel);
    midi_learn = std::make_unique<MIDILearnHandler> (&look_and_feel, this);

    synth_data = std::make_unique<ZelindeSynthData> (ZelindeSynthData::master_id, &look_and_feel, this,
                                                     runtime_notifier, &clock, nullptr);
    // A raw pointer into an object this class owns: the destructor nulls it before synth_data is
    // reset.
    look_and_feel.synth_data = synth_data.get();
    env_mirror_link = std::make_unique<ENVMirrorLink> (*synth_data->slot);
    lfo_mirror_link = std::make_unique<LFOMirrorLink> (*synth_data->slot);
    synth_data->is_standalone = wrapperType == wrapperType_Standalone;

    // The voice takes synth_data's pointer and the synthesiser takes the voice's, which fixes the
    // order of these three constructions.
    voice = new ZelindeSynthesiserVoice (this, synth_data.get(), runtime_notifier, &runtime_info, &data_buffer);
    synth_data->voice = voice;
    synthesizer = std::make_unique<ZelindeSynthesizer> (synth_data.get(), voice, new ZelindeSynthesiserSound(),
                                                        midi_learn.get());

    // The standalone ends by loading a program. A plugin ends on the default sound and loads no
    // program here; a saved sound arrives later through setStateInformation.
    if (synth_data->is_standalone)
    {
        synth_data->load_default();
        synth_data->load_settings();
        synth_data->read_midi_map();
        synth_data->load_program();
    }
    else
    {
        synth_data->load_settings();
        synth_data->read_midi_map();
        synth_data->load_default();
    }

    // The processor adds itself to the parameters' listeners in here, after the loads above, so
    // those loads do not call it back through these registrations.
    build_host_parameters();
    read_host_programs();
    // The host reads the first program itself. Told again from the timer, it would be told while
    // it is still setting up its edit controller on its own thread.
    told_program = reported_program.load();
    if (juce::MessageManager::existsAndIsCurrentThread())
        zel::note_message_thread();
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        host_echo.startTimer (host_echo_active_ms);
}

ZelindeAudioProcessor::~ZelindeAudioProcessor()
{
    {
        // The gate closes before anything is torn down. Taking the lock also waits for a
        // notification that another thread is still sending.
        const juce::ScopedLock gate (host_gate);
        host_activity = HostActivity::released;
    }
    host_echo.stopTimer();
    cancelPendingUpdate();
    for (auto* p : synth_data->get_all_parameters())
        p->midi_control->send_clear_feedback();
    // Null slots stand for modulation entries and have no listener lists of their own. The
    // parameters must let go of this processor while synth_data still exists.
    for (auto* p : host_parameters)
        if (p != nullptr)
        {
            p->listeners.removeAllInstancesOf (this);
            p->always_listeners.removeAllInstancesOf (this);
        }
    synth_data->write_midi_map();
    synth_data->save_settings();

    // Another instance may have installed its own look and feel since, so the default is cleared
    // only while it still points at this one.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &look_and_feel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    {
        // The synthesiser owns the voice, so the raw pointer is dropped together with it, under
        // the synthesiser's lock.
        const juce::ScopedLock sl (synthesizer->get_lock());
        synthesizer->clearVoices();
        voice = nullptr;
    }
    // Users go before what they use: the synthesiser holds pointers to synth_data and midi_learn,
    // and both mirror links were built on synth_data's slot.
    synthesizer.reset();
    look_and_feel.synth_data = nullptr;
    env_mirror_link.reset();
    lfo_mirror_link.reset();
    synth_data.reset();
    refresher.reset();
    midi_learn.reset();
    lfo_copied.reset();
    env_copied.reset();
    popup_lfo.reset();
    popup_env.reset();
    status.reset();
}

//==============================================================================
void ZelindeAudioProcessor::build_host_parameters()
{
    // The table decides the order of the host's entries. Each row claims the first unclaimed
    // parameter with its id, and the claimed one is removed so that a repeated id goes to the next
    // parameter of that name. A parameter without a row is left out of the host's list.
    juce::Array<Parameter*> remaining (synth_data->get_host_parameters());
    juce::Array<Parameter*> ordered;
    juce::Array<const HostNameTable::Entry*> names;
    for (int i = 0; i < HostNameTable::size(); ++i)
    {
        const auto& entry = HostNameTable::begin()[i];
        names.add (&entry);
        for (int k = 0; k < remaining.size(); ++k)
            if (remaining[k]->get_name() == entry.id)
            {
                ordered.add (remaining[k]);
                remaining.remove (k);
                break;
            }
    }
    synth_data->set_host_parameters (ordered);

    // Hands out the host names in a second pass, consuming rows the same way, so that parameters
    // sharing an id take their rows in table order.
    for (auto* p : ordered)
        for (int k = 0; k < names.size(); ++k)
            if (p->get_name() == names[k]->id)
            {
                p->info->short_name = juce::String (names[k]->host_name).trim();
                names.remove (k);
                break;
            }

    for (auto* p : ordered)
    {
        // The index is the position before adding, and a null right after it marks the modulation
        // entry. With A modulatable, B not and C modulatable, the slots are A, null, B, C, null:
        // the host indexes are 0, 2 and 3, and the modulation entries sit at 1 and 4. Saved host
        // automation depends on these numbers staying put.
        p->info->host_index = host_parameters.size();
        host_parameters.add (p);
        if (! p->always_listeners.contains (this))
        {
            p->listeners.add (this);
            p->always_listeners.add (this);
        }
        p->listeners.minimiseStorageOverheads();
        p->always_listeners.minimiseStorageOverheads();
        if (p->is_modulatable())
            host_parameters.add (nullptr);
    }

    // Without parameter objects the VST3 wrapper numbers its MIDI controller parameters right
    // after the entries, where they collide with the ids it hashes from the entries' indexes.
    for (int i = 0; i < host_parameters.size(); ++i)
        addParameter (new HostEntryParameter (*this, i));
    // One mark for each entry, all starting false. Until this array exists defer_host_notification
    // declines, so a change goes straight to tell_host_parameter.
    host_pending = std::make_unique<std::atomic<bool>[]> ((size_t) juce::jmax (1, host_parameters.size()));
}

float ZelindeAudioProcessor::held_value (const Parameter& p, float normalised) noexcept
{
    const auto& info = *p.info;
    // Out-of-range input is clamped first, then spread linearly: 0.25 on a range of -10 to 10
    // gives -5.
    const float x = info.min_value + juce::jlimit (0.0f, 1.0f, normalised) * (info.max_value - info.min_value);
    // Anything but exact zero counts as on, so on a range of 0 to 1 a host value of 0.01 already
    // switches to 1.
    if (info.type == ParameterInfo::bool_type)
        return x != 0.0f ? 1.0f : 0.0f;
    // On a range of 0 to 10, the number 7 travels as 0.7 and may come back as 6.9999995; the nudge
    // makes it 7.0009995, which truncates to 7. A true 7.9 still gives 7. The nudge takes the sign
    // of x, so -3 survives the trip as well.
    if (info.type == ParameterInfo::int_type)
        // Whole numbers truncate; the nudge keeps value -> normalised -> value on its number.
        return juce::jlimit (info.min_value, info.max_value, std::trunc (x + std::copysign (1e-3f, x)) + 0.0f); // never -0
    float v = Parameter::snap_to_zero (x);
    // Values within zero_snap of either end land exactly on it, so that rounding in the host's
    // normalised value cannot keep a parameter from reaching its limits.
    if (v > info.max_value - Parameter::zero_snap)
        v = info.max_value;
    if (v < info.min_value + Parameter::zero_snap)
        v = info.min_value;
    return juce::jlimit (info.min_value, info.max_value, v);
}

// Rounds to two decimals: 0.12345 becomes 12.345, then 12, then 0.12.
juce::String ZelindeAudioProcessor::value_text (float value) { return juce::String ((float) std::round (value * 100.0f) / 100.0f); }

juce::String ZelindeAudioProcessor::modulation_text (float amount)
{
    // Shows the amount as a percentage with one decimal: 0.1234 becomes 123.4, then 123, then
    // 12.3.
    return juce::String ((float) std::round (amount * 100.0f * 10.0f) / 10.0f);
}

juce::String ZelindeAudioProcessor::get_entry_text (int index, float normalised) const
{
    auto* p = entry_parameter (index);
    if (p == nullptr)
        return {};
    // A modulation entry maps 0 to 1 onto -1 to 1, so 0.75 is an amount of 0.5 and reads as 50
    // percent. Plain entries go through held_value, so the text shows what would be stored and not
    // the raw position.
    if (is_modulation_entry (index))
        return modulation_text (juce::jlimit (-1.0f, 1.0f, 2.0f * normalised - 1.0f));
    return value_text (held_value (*p, normalised));
}

float ZelindeAudioProcessor::get_entry_value_for_text (int index, const juce::String& text) const
{
    auto* p = entry_parameter (index);
    if (p == nullptr)
        return 0.0f;
    const float typed = platform::NumberText::toFloat (text, 0.0f);
    // The reverse of get_entry_text: a typed 50 becomes 0.5, then 1.5 times 0.5, which is 0.75.
    // Typed values beyond 100 percent either way are clamped.
    if (is_modulation_entry (index))
        return (juce::jlimit (-1.0f, 1.0f, typed / 100.0f) + 1.0f) * 0.5f;
    // A parameter whose minimum equals its maximum has no width to divide by and answers 0.
    const float range = p->info->max_value - p->info->min_value;
    return range != 0.0f ? (juce::jlimit (p->info->min_value, p->info->max_value, typed) - p->info->min_value) / range : 0.0f;
}

Parameter* ZelindeAudioProcessor::entry_parameter (int index) const noexcept
{
    if (! juce::isPositiveAndBelow (index, host_parameters.size()))
        return nullptr;
    // A filled slot is the parameter itself, while a null slot belongs to the parameter just
    // before it. Callers tell the two cases apart with is_modulation_entry, and get null for an
    // index outside the list.
    if (auto* p = host_parameters[index])
        return p;
    return index > 0 ? host_parameters[index - 1] : nullptr;
}

bool ZelindeAudioProcessor::is_modulation_entry (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, host_parameters.size()) && host_parameters[index] == nullptr;
}

int ZelindeAudioProcessor::getNumParameters() { return host_parameters.size(); }

const juce::String ZelindeAudioProcessor::getParameterName (int index)
{
    auto* p = entry_parameter (index);
    if (p == nullptr)
        return {};
    return is_modulation_entry (index) ? p->info->short_name + "_MOD" : p->info->short_name;
}

float ZelindeAudioProcessor::getParameter (int index)
{
    auto* p = entry_parameter (index);
    if (p == nullptr)
        return 0.0f;
    // An amount of 0 sits in the middle, at 0.5; -1 reads as 0 and 1 reads as 1.
    if (is_modulation_entry (index))
        return (p->modulation + 1.0f) * 0.5f;
    const float range = p->info->max_value - p->info->min_value;
    return range != 0.0f ? (p->value - p->info->min_value) / range : 0.0f;
}

const juce::String ZelindeAudioProcessor::getParameterText (int index)
{
    auto* p = entry_parameter (index);
    if (p == nullptr)
        return {};
    if (is_modulation_entry (index))
        return modulation_text (p->modulation);
    return value_text (p->value);
}

int ZelindeAudioProcessor::getParameterNumSteps (int index)
{
    auto* p = entry_parameter (index);
    if (p == nullptr)
        return AudioProcessor::getDefaultNumParameterSteps();
    return is_modulation_entry (index) ? 2000 : p->info->num_steps;
}

float ZelindeAudioProcessor::getParameterDefaultValue (int index)
{
    auto* p = entry_parameter (index);
    if (p == nullptr)
        return 0.0f;
    if (is_modulation_entry (index))
        return (float) (int) ((p->info->init_modulation + 1.0f) * 0.5f);
    const float range = p->info->max_value - p->info->min_value;
    return range != 0.0f ? (float) (int) ((p->info->init_value - p->info->min_value) / range) : 0.0f;
}

juce::String ZelindeAudioProcessor::getParameterLabel (int index) const { return is_modulation_entry (index) ? "%" : ""; }

void ZelindeAudioProcessor::setParameter (int index, float v)
{
    auto* p = entry_parameter (index);
    if (p == nullptr)
        return;
    // A host change is not echoed back to the host.
    p->ignored_listener = this;
    // The inverse of getParameter: 0.25 sets an amount of -0.5. Whole-number parameters go through
    // held_value so that a value the host read and sends back lands on the same number; other
    // types pass the linear value to set_value.
    if (is_modulation_entry (index))
        p->set_modulation_amount (2.0f * v - 1.0f);
    else if (p->info->type == ParameterInfo::int_type)
        p->set_value (held_value (*p, v));
    else
        p->set_value (p->info->min_value + v * (p->info->max_value - p->info->min_value));
    p->ignored_listener = nullptr;
}

bool ZelindeAudioProcessor::isParameterAutomatable (int index) const
{
    // A modulation entry is automatable even when its parameter's name contains CFG or RMT,
    // because that test applies only to the parameter's own entry.
    auto* p = entry_parameter (index);
    if (p == nullptr || is_modulation_entry (index))
        return true;
    return ! (p->info->short_name.contains ("CFG") || p->info->short_name.contains ("RMT"));
}

bool ZelindeAudioProcessor::isMetaParameter (int index) const
{
    auto* p = entry_parameter (index);
    // Both tests must hold, so a name that carries more text after the marker counts only if it
    // also ends in "a". A modulation entry gives the same answer as its parameter.
    return p != nullptr && p->info->short_name.endsWith ("a") && p->info->short_name.contains ("*meta");
}

bool ZelindeAudioProcessor::defer_host_notification (int index) noexcept
{
    // False means the caller may tell the host now; true means the entry has been marked and the
    // caller must not.
    if (host_pending == nullptr || (zel::is_message_thread() && ! synth_data->is_state_locked_here()))
        return false;
    // JUCE's listener lock is also held by the message thread: the audio thread and the
    // host's threads only mark the entry, and the timer tells the host. So does the message
    // thread while it holds the state lock, which the host's thread may be waiting for.
    host_pending[(size_t) index].store (true, std::memory_order_relaxed);
    // Stored after the entry's own mark and with release order, so that a flush which sees this
    // flag also sees the mark that came with it.
    any_host_pending.store (true, std::memory_order_release);
    return true;
}

void ZelindeAudioProcessor::HostEcho::timerCallback()
{
    zel::note_message_thread();
    // While this is set, may_tell_host refuses in the unprepared state, so a tick before the first
    // prepareToPlay leaves the marks where they are.
    const juce::ScopedValueSetter<bool> echoing (owner.in_host_echo, true);
    // Marks that wait for the host to activate the instance keep no fast pace.
    const bool waiting = (owner.any_host_pending.load() && owner.may_tell_host_now())
                      || owner.pending_program.load() != -2 || owner.pending_bank_program.load() >= 0;
    // These calls clear the very marks that the waiting flag was computed from, which is why it is
    // read before them. Requested programs load before the last call, so a change they make can be
    // told in the same tick.
    owner.flush_host_notifications();
    owner.handleAsyncUpdate();
    owner.tell_host_program();

    // Comparing counts shows whether blocks arrived since the last busy tick. The interval is
    // changed only when it differs, and the test below uses equality so that the slow timer is
    // started once: after 50 idle ticks of 20 ms, or one second, and not again on each tick that
    // follows.
    const auto blocks = owner.block_count.load (std::memory_order_relaxed);
    if (waiting || blocks != last_block_count)
    {
        last_block_count = blocks;
        idle_ticks = 0;
        if (getTimerInterval() != host_echo_active_ms)
            startTimer (host_echo_active_ms);
    }
    else if (++idle_ticks == host_echo_idle_ticks)
    {
        startTimer (host_echo_resting_ms);
    }
}

void ZelindeAudioProcessor::tell_host_program()
{
    if (restoring_state)
        return;
    // Refreshes the reported program first. If another thread holds the state the old reading
    // stands, nothing looks changed, and a later tick tries again.
    read_host_programs();
    const int current = reported_program.load();
    if (current == told_program)
        return;
    const juce::ScopedLock gate (host_gate);
    if (! may_tell_host())
        return; // told by the first tick with the gate open
    // Recorded before the call, so a host that calls back from inside the notification finds
    // nothing new to be told. With the gate closed this line is not reached, and the change stays
    // due.
    told_program = current;
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

bool ZelindeAudioProcessor::may_tell_host() const noexcept
{
    return host_activity == HostActivity::active || (host_activity == HostActivity::unprepared && ! in_host_echo);
}

bool ZelindeAudioProcessor::may_tell_host_now()
{
    const juce::ScopedLock gate (host_gate);
    return may_tell_host();
}

void ZelindeAudioProcessor::tell_host_parameter (int index)
{
    const juce::ScopedLock gate (host_gate);
    if (may_tell_host())
    {
        // The value is read at the moment of sending, so the host gets the current one even if
        // several changes came before it.
        sendParamChangeMessageToListeners (index, getParameter (index));
        return;
    }
    if (host_pending == nullptr)
        return;
    host_pending[(size_t) index].store (true, std::memory_order_relaxed);
    any_host_pending.store (true, std::memory_order_release);
}

void ZelindeAudioProcessor::flush_host_notifications()
{
    // A cheap test without the lock, as most ticks have nothing to tell.
    if (! any_host_pending.load (std::memory_order_acquire))
        return;
    const juce::ScopedLock gate (host_gate);
    // The gate is tested before the exchange: the other way round, a closed gate would clear the
    // flag and the marked entries would not be looked at again until some new change.
    if (! may_tell_host() || ! any_host_pending.exchange (false, std::memory_order_acquire))
        return;
    for (int i = 0; i < host_parameters.size(); ++i)
    {
        // A host that deactivates from inside a notification hears of the rest after it prepares.
        if (! may_tell_host())
        {
            any_host_pending.store (true, std::memory_order_release);
            return;
        }
        // The mark is cleared before the value is read. A change that arrives during the send
        // marks the entry and the flag again, and so is told on a later flush instead of being
        // lost.
        if (host_pending[(size_t) i].exchange (false, std::memory_order_relaxed))
            sendParamChangeMessageToListeners (i, getParameter (i));
    }
}

void ZelindeAudioProcessor::parameter_value_changed (Parameter* p)
{
    const int index = p->info->host_index;
    // A negative index means the parameter has no entry the host could be told about.
    if (index < 0 || defer_host_notification (index))
        return;
    tell_host_parameter (index);
}

void ZelindeAudioProcessor::parameter_value_changed_by_blend (Parameter* p) { parameter_value_changed (p); }

void ZelindeAudioProcessor::parameter_value_restored (Parameter* p)
{
    // A restore may have changed both the value and the modulation amount, so both entries are
    // reported.
    parameter_value_changed (p);
    if (p->is_modulatable())
        parameter_modulation_changed (p);
}

void ZelindeAudioProcessor::parameter_modulation_changed (Parameter* p)
{
    const int index = p->info->host_index + 1;
    // Tests host_index itself and not the sum: for an unlisted parameter at -1 the sum would be 0,
    // and the host would hear of a change in the first entry.
    if (p->info->host_index < 0 || ! p->is_modulatable() || defer_host_notification (index))
        return;
    tell_host_parameter (index);
}

//==============================================================================
void ZelindeAudioProcessor::sample_rate_or_block_changed()
{
    if (first_broadcast || runtime_notifier->sample_rate != getSampleRate() || runtime_notifier->block_size != getBlockSize())
    {
        first_broadcast = false;
        // The notifier's own values are passed in, so prepare_engine finds them equal and does not
        // set them again, which keeps this callback from setting off another announcement.
        prepare_engine (runtime_notifier->sample_rate, runtime_notifier->block_size);
    }
    zel_AudioDeviceManager::sample_rate_or_block_changed();
}

void ZelindeAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // The engine is prepared before the gate opens, and the gate's lock is held only for the
    // assignment below.
    prepare_engine (sampleRate, samplesPerBlock);
    // The host keeps the instance active from here on: the next tick tells what waited.
    const juce::ScopedLock gate (host_gate);
    host_activity = HostActivity::active;
}

void ZelindeAudioProcessor::prepare_engine (double sampleRate, int samplesPerBlock)
{
    position.timeInSamples = 0;
    if (sampleRate > 0.0)
    {
        // Ends any ramp under way at its target. The new length is 30 ms, 1440 samples at 48000
        // Hz, and is kept at 1 or more because set_fade_target divides by it.
        voice->fade.counter = 0;
        voice->fade.current = voice->fade.output = voice->fade.target;
        voice->fade_length = juce::jmax (1, (int) ((float) sampleRate * 0.03f));
        synthesizer->setCurrentPlaybackSampleRate (sampleRate);
        if (runtime_notifier->sample_rate != sampleRate)
            runtime_notifier->set_sample_rate (sampleRate);
    }
    if (samplesPerBlock > 0)
    {
        // Rate and size are announced only on a real change, but the work buffers are resized on
        // every valid call.
        if (runtime_notifier->block_size != samplesPerBlock)
            runtime_notifier->set_block_size (samplesPerBlock);
        data_buffer.resize (samplesPerBlock);
    }
    // Loading the tuning library touches the file system: done here, not in a block.
    synth_data->tuning->create_client();
    voice->reset_all();
}

void ZelindeAudioProcessor::set_fade_target (float t) noexcept
{
    auto& f = voice->fade;
    // processBlock asks for the same target on every block; without this return the ramp would
    // start over each time.
    if (f.target == t)
        return;
    f.target = t;
    f.counter = voice->fade_length;
    // The ramp starts from the present level and not from the old target, so turning round halfway
    // makes no jump. From 0.25 to 1 over 1440 samples the step is 0.75 / 1440, about 0.00052.
    f.delta = (t - f.current) / (float) voice->fade_length;
}

void ZelindeAudioProcessor::releaseResources()
{
    {
        const juce::ScopedLock gate (host_gate);
        host_activity = HostActivity::released;
    }
    position.timeInSamples = 0;
    // The next prepare_engine call completes this fade to 0 at once, so the first processBlock
    // after it ramps up from 0.
    set_fade_target (0.0f);
    voice->release_pedal_envelopes();
}

void ZelindeAudioProcessor::reset()
{
    position.timeInSamples = 0;
    set_fade_target (0.0f);
}

void ZelindeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    set_fade_target (1.0f);
    block_road (buffer, midi);
}

void ZelindeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    // A bypassed block still runs the whole road, so MIDI and the play position keep being
    // followed while the fade heads to 0.
    set_fade_target (0.0f);
    block_road (buffer, midi);
}

void ZelindeAudioProcessor::block_road (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    block_count.fetch_add (1, std::memory_order_relaxed);
    if (buffer.getNumChannels() == 0)
        return;
    note_audio_thread();
    const int n = buffer.getNumSamples();
    // A block longer than prepared would run past the work buffers: render it in pieces.
    if (n > data_buffer.block_size)
    {
        juce::MidiBuffer part;
        for (int start = 0; start < n; start += data_buffer.block_size)
        {
            // With 512 prepared and 1200 asked for, the pieces are 512, 512 and 176. Events are
            // shifted by the piece's start, so one at sample 600 arrives at 88 in the second
            // piece. Each piece fits the buffers, so the nested call does not split again.
            const int len = juce::jmin (data_buffer.block_size, n - start);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, len);
            part.clear();
            part.addEvents (midi, start, len, -start);
            block_road (view, part);
        }
        return;
    }

    // A host that changed rate or block size without preparing again is caught up here.
    if ((getSampleRate() > 0.0 && getSampleRate() != zel_AudioDeviceManager::sample_rate)
        || (getBlockSize() > 0 && getBlockSize() != zel_AudioDeviceManager::block_size))
        prepare_engine (getSampleRate(), getBlockSize());

    if (synth_data->tuning != nullptr)
        synth_data->tuning->poll_tuning_master();

    buffer.clear();
    // Both are kept before the host's info overwrites the position: one to carry on the loop
    // count, the other to notice the moment playback stops.
    const auto previous_position = position.timeInSamples;
    const bool was_playing = position.isPlaying;

    auto* head = getPlayHead();
    // Without a play head nothing is rendered, and the output stays at the silence written above.
    if (head != nullptr)
    {
        juce::AudioPlayHead::CurrentPositionInfo info;
        if (head->getCurrentPosition (info))
        {
            position = info;
            // While the host loops, the position counts on and does not jump back. With blocks of
            // 512 and a start at 48000, the next block uses 48512 whatever the host reports. A
            // previous position of 0 means the count has not begun, so the host's value is taken.
            if (position.isLooping && previous_position != 0)
                position.timeInSamples = previous_position;
        }
        // Adds the on-screen keyboard's notes to the buffer, which must happen before the
        // synthesiser reads it.
        keyboard.processNextMidiBuffer (midi, 0, n, true);
        if (was_playing && ! position.isPlaying && is_scope_open())
        {
            // The audio thread only tries the lock: if the message thread holds it, the scope is
            // not cleared for this stop, and the block is not delayed.
            const juce::ScopedTryLock sl (component_lock);
            if (sl.isLocked() && amp_painter != nullptr)
                amp_painter->clear_after_stop();
        }
        synthesizer->process_next_block (buffer, midi, n);
        guard_output (buffer);
        take_controller_feedback (midi, n);
    }

    if (position.isLooping)
        position.timeInSamples = position.isPlaying ? position.timeInSamples + n : 0;
}

// The host never receives NaN or infinity: a block that holds any is silenced, and the voice
// with its effects starts afresh so that the fault does not carry into the next block.
void ZelindeAudioProcessor::guard_output (juce::AudioBuffer<float>& buffer) noexcept
{
    // One NaN or infinity makes the whole sum non-finite, and infinities of opposite sign add up
    // to NaN, so a single test at the end covers every sample of every channel.
    float sum = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const float* v = buffer.getReadPointer (ch);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            sum += v[i];
    }
    if (std::isfinite (sum))
        return;
    buffer.clear();
    for (auto& f : voice->filters)
        f->clear_filter_states();
    voice->eq->clear_bands();
    voice->fx->reset();
}

//==============================================================================
bool ZelindeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::mono() || out == juce::AudioChannelSet::stereo();
}

juce::AudioProcessorEditor* ZelindeAudioProcessor::createEditor() { return new Zelinde_Ui_Mainwindow (get_refresher()); }

Zelinde_Ui_Refresher* ZelindeAudioProcessor::get_refresher()
{
    // Built on first use because it needs the finished voice and synth data. The caller gets a
    // plain pointer and must not delete it.
    if (refresher == nullptr)
        refresher = std::make_unique<Zelinde_Ui_Refresher> (this, &look_and_feel, midi_learn.get(), synth_data.get(), voice);
    return refresher.get();
}

void ZelindeAudioProcessor::clear_queued_midi_messages() { synthesizer->request_clear_notes(); }

void ZelindeAudioProcessor::register_editor_component (PeakFinder* component)
{
    const juce::ScopedLock sl (component_lock);
    meter_component = component;
}

void ZelindeAudioProcessor::unregister_editor_component()
{
    // Waits for a feed_meter call under way. Once this returns, the audio thread no longer reaches
    // the component, so the editor may destroy it.
    const juce::ScopedLock sl (component_lock);
    meter_component = nullptr;
}

void ZelindeAudioProcessor::feed_meter (const float* samples, int count) noexcept
{
    const juce::ScopedTryLock sl (component_lock);
    if (sl.isLocked() && meter_component != nullptr)
        meter_component->process (samples, count);
}

void ZelindeAudioProcessor::set_amp_painter (ScopeRings* painter)
{
    const juce::ScopedLock sl (component_lock);
    amp_painter = painter;
    // A copy of the pointer's state that can be read without the lock. It may lag for a moment, so
    // the feeds still check the pointer under the lock before they write.
    scope_open.store (painter != nullptr, std::memory_order_relaxed);
}

void ZelindeAudioProcessor::feed_scope_voice (const DataBuffer& signals, int count) noexcept
{
    const juce::ScopedTryLock sl (component_lock);
    if (sl.isLocked() && amp_painter != nullptr)
        amp_painter->write_voice (signals, count);
}

void ZelindeAudioProcessor::feed_scope_output (const float* left, const float* right, const float* amp_envelope,
                                               int count) noexcept
{
    const juce::ScopedTryLock sl (component_lock);
    if (sl.isLocked() && amp_painter != nullptr)
        amp_painter->write_output (left, right, amp_envelope, count);
}

// The banks' programs, then one entry for the scratch sound, so that the host always sees
// which program plays and every bank program is a change it can ask for (a VST3 host only
// asks for a program that differs from the current one).
int ZelindeAudioProcessor::scratch_program_index() const { return synth_data->get_total_program_count(); }

int ZelindeAudioProcessor::getNumPrograms()
{
    read_host_programs();
    // The extra one is the scratch entry: with 128 bank programs the host sees 129, and index 128
    // is the scratch sound.
    return reported_program_count.load() + 1;
}

int ZelindeAudioProcessor::getCurrentProgram()
{
    read_host_programs();
    return reported_program.load();
}

void ZelindeAudioProcessor::read_host_programs() noexcept
{
    // Hosts ask on any thread while the message thread may be changing program, saving a new
    // one or renaming one. While another thread holds the state, the last answers stand: its
    // change is not complete yet.
    int index = 0, count = 0;
    if (synth_data->try_read_host_programs (index, count))
    {
        reported_program_count.store (count);
        reported_program.store (index);
    }
}

void ZelindeAudioProcessor::setCurrentProgram (int index)
{
    // A host may select a program right after restoring a state, which would replace the restored
    // sound, so such requests are dropped for a while. With restore_time_ms at 500, a request
    // after 300 ms is ignored and one after 500 ms is carried out. A negative time means no
    // restore has happened yet; the standalone is exempt.
    if (! synth_data->is_standalone && last_state_restore_ms >= 0
        && platform::Clock::nowMs() - last_state_restore_ms < (juce::int64) synth_data->restore_time_ms)
        return;

    // Program loads read files: a request from another thread is carried out on the message
    // thread by the timer (posting a message from the audio thread would lock and allocate).
    if (! zel::is_message_thread())
    {
        // There is a single slot, so of several requests between two ticks only the last is
        // carried out.
        pending_program = index;
        return;
    }
    select_program (index);
}

void ZelindeAudioProcessor::request_bank_program (int number) { pending_bank_program = number; }

void ZelindeAudioProcessor::handleAsyncUpdate()
{
    // The exchange takes a request exactly once, and one that arrives during the load waits for
    // the next tick. Empty is -2 here, which leaves -1 free to pass through as an index; the bank
    // slot can use -1, as only numbers from 0 up are loaded.
    const int index = pending_program.exchange (-2);
    if (index != -2)
        select_program (index);

    const int number = pending_bank_program.exchange (-1);
    if (number >= 0 && load_bank_program (number))
        tell_host_program();
}

bool ZelindeAudioProcessor::load_bank_program (int number)
{
    const HeldState held (*this);
    // Choosing the program that is already current does not reload it, so edits to the sound are
    // kept.
    if (number == synth_data->get_current_program())
        return false;
    synth_data->set_current_program (number);
    // Reads the number back to see whether the synth data accepted it. If not, nothing is loaded
    // and the caller has nothing to tell.
    if (synth_data->get_current_program() != number)
        return false;
    synth_data->load_program();
    return true;
}

void ZelindeAudioProcessor::select_program (int index)
{
    {
        const HeldState held (*this);
        // Compared under the state lock, since the scratch index is the program count and moves
        // when programs are added or removed.
        if (index == scratch_program_index())
        {
            synth_data->select_program_by_global_index (-1);
            synth_data->load_default();
        }
        else
        {
            synth_data->select_program_by_global_index (index);
            synth_data->load_program();
        }
    }
    tell_host_program();
}

ZelindeAudioProcessor::HeldState::HeldState (ZelindeAudioProcessor& p) : owner (p)
{
    // Held in an optional so that the destructor can release it partway through; a plain lock
    // member would stay locked until after the destructor's body.
    lock.emplace (*p.synth_data);
}

ZelindeAudioProcessor::HeldState::~HeldState()
{
    lock.reset();
    // With nested holders on one thread the state is still locked after an inner one leaves, so
    // only the outermost tells the host. On other threads the timer does it.
    if (zel::is_message_thread() && ! owner.synth_data->is_state_locked_here())
    {
        owner.flush_host_notifications();
        owner.tell_host_program();
    }
}

const juce::String ZelindeAudioProcessor::getProgramName (int index)
{
    const ZelindeSynthData::StateLock held (*synth_data);
    if (index == scratch_program_index())
        return scratch_program_name;
    return synth_data->get_program_name_by_global_index (index);
}

void ZelindeAudioProcessor::changeProgramName (int index, const juce::String& newName)
{
    {
        const HeldState held (*this);
        if (index == scratch_program_index())
            return;
        // rename_program takes no index and so is preceded by a selection, which stays in place
        // afterwards.
        synth_data->select_program_by_global_index (index);
        synth_data->rename_program (newName);
    }
    if (auto* editor = getActiveEditor())
        editor->repaint();
}

void ZelindeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement program (programRootTag);
    {
        const HeldState held (*this);
        // Strips the display prefix, so "0RIGINAL WAS: Bass" is saved as "Bass" and repeated
        // saving and restoring does not pile prefixes up. If nothing follows the prefix, the shown
        // name is written as it is.
        const auto& shown = synth_data->program_display_name;
        const auto candidate = shown.contains (modded_prefix) ? shown.fromFirstOccurrenceOf (modded_prefix, false, false)
                                                              : juce::String();
        program.setAttribute ("MODDED_PROGRAM", candidate.isNotEmpty() ? candidate : shown);
        synth_data->write_to (program);
    }
    // Packing needs only the local XML, so it runs after the state lock has been released.
    copyXmlToBinary (program, destData);
}

void ZelindeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    std::unique_ptr<juce::XmlElement> xml;
    // copyXmlToBinary puts an eight-byte header before the text, so a chunk of eight bytes or
    // fewer has no content. Parsing happens before the state lock is taken.
    if (data != nullptr && sizeInBytes > 8)
        xml = platform::SafeXml::parseStateChunk (data, sizeInBytes);

    // Stamped even when the chunk turns out unreadable, so setCurrentProgram's quiet period
    // follows a failed restore too.
    last_state_restore_ms = platform::Clock::nowMs();
    // The host's own restore brings its program parameter up to date; the timer tells it otherwise.
    struct Restoring
    {
        explicit Restoring (std::atomic<bool>& f) : flag (f) { flag.store (true); }
        ~Restoring() { flag.store (false); }
        std::atomic<bool>& flag;
    } restoring (restoring_state);
    // Declared after the restoring flag and therefore destroyed before it: when this destructor
    // tries to tell the program, the flag is still up and tell_host_program returns. Swapping the
    // two declarations would undo that.
    const HeldState held (*this);
    if (xml == nullptr)
    {
        // An unreadable chunk changes only the shown name; the current sound stays.
        synth_data->program_display_name = load_error_text;
        return;
    }
    if (! ZelindeSynthData::is_program_tag (*xml))
        return;

    const auto modded = xml->getStringAttribute ("MODDED_PROGRAM", no_modded_program);
    // Makes the named program current without loading its sound, which comes from the chunk in the
    // next step. A chunk without the attribute carries the marker, which leaves no program current
    // and the display name without the prefix.
    select_program_named (modded);
    synth_data->read_from (xml.get());
    if (modded != no_modded_program)
        synth_data->program_display_name = modded_prefix + modded;
}

void ZelindeAudioProcessor::select_program_named (const juce::String& name)
{
    // The current bank first, then the banks in order. A name that no bank holds (the scratch
    // sound, a program deleted or renamed since) leaves no program current: SAVE would
    // otherwise write this sound over another program's file.
    const int in_bank = synth_data->get_bank_programs (synth_data->get_current_bank()).indexOf (name);
    if (in_bank >= 0)
    {
        synth_data->set_current_program (in_bank);
        return;
    }
    // Bank programs are searched by global index and the first match wins, so a name used in
    // several banks resolves to the earliest one unless the current bank holds it.
    const int count = synth_data->get_total_program_count();
    for (int i = 0; i < count; ++i)
        if (synth_data->get_program_name_by_global_index (i) == name)
        {
            synth_data->select_program_by_global_index (i);
            return;
        }
    synth_data->set_current_program (-1);
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Called by JUCE's plugin wrapper, which takes ownership of the new processor.
    return new ZelindeAudioProcessor();
}
