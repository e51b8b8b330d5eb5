/*
 * Turns keys, pedals and arpeggiator steps into notes of a single voice and renders each block in
 * segments cut where a step fires. begin_block() sets tempo and position, renderNextBlock() does
 * the cutting, and render_segment() runs smoothers, LFOs, oscillators, filters with EQ and last
 * the effects, which hand their signals on through the shared DataBuffer. Keys and steps both go
 * through start_internal(), which decides whether oscillators and envelopes start. A current_note
 * of -1 means no note; with the silence count, the output envelope and an open scope it decides
 * whether the chain runs.
 */
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"

#include "zelinde/core/params/ArpSequencerData.h"
#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/params/ENVData.h"
#include "zelinde/core/dsp/HeldNoteTracker.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/params/MorphGroup.h"
#include "zelinde/core/params/SmoothManager.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <cmath>

ZelindeSynthesiserVoice::ZelindeSynthesiserVoice (ZelindeAudioProcessor* p, ZelindeSynthData* sd, RuntimeNotifyer* n,
                                                  RuntimeInfo* ri, DataBuffer* db)
    : processor (p), synth_data (sd), runtime_info (ri), data_buffer (db)
{
    auto& t = *sd->tables;
    arp = std::make_unique<ArpSequencer> (n, ri, sd->arp.get());
    eq = std::make_unique<EQSection> (n, sd, db);
    // The effects get a pointer to this fade, so it is set up before they are built. While the
    // chain sleeps, render_segment() ticks it instead.
    fade.counter = -1;
    fade.current = fade.output = fade.target = 0.0f;
    fx = std::make_unique<FXProcessor> (n, sd, &fade, db, p, ri);
    master_osc = std::make_unique<MasterOSC> (n, sd, db);
    // second_oscs[0] is given index 1, which selects oscs[1] and channel 1 of the shared buffers;
    // index 0 belongs to the master oscillator.
    for (int i = 0; i < 2; ++i)
        second_oscs[i] = std::make_unique<SecondOSC> (n, sd, db, i + 1);
    for (int i = 0; i < 3; ++i)
        lfos[i] = std::make_unique<LFO> (n, t.sine.data(), db, sd->lfos[i].get(), ri);
    for (int i = 0; i < 4; ++i)
        mfos[i] = std::make_unique<LFO> (n, t.sine.data(), db, sd->mfos[i].get(), ri);
    for (int i = 0; i < 3; ++i)
    {
        filters[i] = std::make_unique<FilterSection> (n, sd, i, t.sine.data(), t.cosine.data(), t.exponential.data());
        filters[i]->data_buffer = db;
    }
    build_morph_links();
}

void ZelindeSynthesiserVoice::build_morph_links()
{
    for (int g = 0; g < 4; ++g)
    {
        auto* group = synth_data->get_morph_group (g);
        if (group == nullptr || group->left_source == nullptr || group->right_source == nullptr)
            continue;
        const auto& own = group->float_parameters;
        const auto& left = group->left_source->float_parameters;
        const auto& right = group->right_source->float_parameters;
        // Parameters are matched by place: the k-th of the group blends between the k-th of its
        // two sources, so the three lists must keep the same order. The shortest list ends the
        // matching, and a parameter without a smoother gets no link.
        for (int k = 0; k < own.size() && k < left.size() && k < right.size(); ++k)
            if (auto* s = zel::smoother_of (own[k]))
                morph_links[g].push_back ({ s, left[k], right[k] });
    }
}

// With its modulation on, a morph group's position follows its morph LFO per sample; after
// switching off it glides back to the group's amount, then the plain values take over again.
void ZelindeSynthesiserVoice::run_morph_group (int g, int count, bool modulated) noexcept
{
    auto* group = synth_data->get_morph_group (g);
    if (modulated)
        morph_fading[g] = true;
    if (! morph_fading[g] || group == nullptr)
        return;
    const int smooth_ms = synth_data->slot->smooth_motor_time->get_int_value();
    const float* position = data_buffer->mfo_outputs.getReadPointer (g);
    bool moving = false;
    for (auto& link : morph_links[g])
    {
        link.smoother->process_morph (false, modulated, smooth_ms, position, group->factor, link.left, link.right, count);
        // Every link is processed before its state joins the flag. Moving the call behind the
        // short-circuit would leave links unprocessed once one was found moving.
        moving = moving || link.smoother->is_morph_position_moving (group->factor);
    }
    if (! modulated && ! moving)
        morph_fading[g] = false;
}

ZelindeSynthesiserVoice::~ZelindeSynthesiserVoice() = default;

//==============================================================================
bool ZelindeSynthesiserVoice::is_arp_running() const noexcept
{
    // With both of the always switches on, OFF wins here.
    auto& s = *synth_data->slot;
    return (synth_data->arp->is_on->is_on() || s.arp_ON_always->is_on()) && ! s.arp_OFF_always->is_on();
}

// Differs from is_arp_running() in one case only: with both always switches on, ON wins and the
// arpeggiator counts as engaged.
bool ZelindeSynthesiserVoice::is_arp_engaged() const noexcept
{
    auto& s = *synth_data->slot;
    return (synth_data->arp->is_on->is_on() && ! s.arp_OFF_always->is_on()) || s.arp_ON_always->is_on();
}

// Needs the arpeggiator's own switch. With only arp_ON_always on, the arpeggiator is engaged but
// not held.
bool ZelindeSynthesiserVoice::is_arp_held() const noexcept
{
    auto& s = *synth_data->slot;
    return synth_data->arp->is_on->is_on() && (! s.arp_OFF_always->is_on() || s.arp_ON_always->is_on());
}

int ZelindeSynthesiserVoice::current_arp_step() const noexcept
{
    const int fired = arp->fired_step.load (std::memory_order_relaxed);
    // The remainder keeps the sign of the sum, so negative results are lifted by 16: fired step 14
    // with offset 3 gives 1, and step 0 with offset -1 gives 15.
    const int step = (fired + synth_data->arp->step_offset->get_int_value()) % 16;
    return step < 0 ? step + 16 : step;
}

bool ZelindeSynthesiserVoice::any_step_on() const noexcept
{
    for (auto* s : synth_data->arp->steps)
        if (s->is_on())
            return true;
    return false;
}

void ZelindeSynthesiserVoice::retrigger_filter_envelopes() noexcept
{
    for (auto& f : filters)
        f->retrigger_envelopes();
}

void ZelindeSynthesiserVoice::release_filter_envelopes() noexcept
{
    for (auto& f : filters)
        f->release_envelopes();
}

void ZelindeSynthesiserVoice::release_all_envelopes() noexcept
{
    eq->release();
    fx->output_env.release();
    release_filter_envelopes();
}

void ZelindeSynthesiserVoice::set_oscillator_notes (float note, int offset) noexcept
{
    master_osc->set_note (note, offset);
    for (auto& o : second_oscs)
        o->set_note (note, offset);
}

//==============================================================================
void ZelindeSynthesiserVoice::startNote (int note, float velocity, juce::SynthesiserSound*, int)
{
    // startNote() receives no sample offset, so the key's place comes from key_position, which
    // must be set before the synthesiser calls.
    start_internal (note, velocity, key_position, true, true, false);
}

void ZelindeSynthesiserVoice::pitchWheelMoved (int value)
{
    // The centre 8192 gives 0, the lowest value 0 gives -2 semitones and the highest, 16383, just
    // under +2.
    pitch_bend = value > 8192 ? (float) (value - 8192) / 4096.0f : -(float) (8192 - value) / 4096.0f;
    const float tune = is_arp_running() ? (float) synth_data->arp->tune[current_arp_step()]->get_int_value() : 0.0f;
    set_oscillator_notes ((float) current_note + tune + pitch_bend, 0);
}

// from_key tells a key, pressed or returned to, from an arpeggiator step. trigger asks for the
// envelopes to restart, and the rules below can only take it away. is_return marks the fall back
// to a key still held after another was let go. With the arpeggiator engaged and no sequencer, a
// key may do no more than arm the first step and return early.
void ZelindeSynthesiserVoice::start_internal (int note, float in_velocity, int offset, bool from_key, bool trigger,
                                              bool is_return)
{
    auto& a = *synth_data->arp;
    // Releases put off by the pedals belonged to the note before and must not end this one.
    sostenuto_pending = sustain_pending = false;
    soft_copy = soft;

    const float v = synth_data->main_env->velosivity->value;
    // The sensitivity setting lifts the level towards 1: v = 0 keeps the velocity, v = 1 ignores
    // it, and v = 0.5 turns a velocity of 0.4 into 0.7.
    note_level = (1.0f - v) * in_velocity + v;

    const int held = note_tracker != nullptr ? note_tracker->num_held() : 0;
    const bool connect = a.connect->is_on();
    const bool is_seq = a.is_sequencer->is_on();

    bool start_osc, arp_mode;
    // With one key held the oscillators may start for key and step alike. With several held, the
    // step starts them and the key does not. With none held, only a sequencer step that still has
    // a note does.
    if (is_arp_engaged())
    {
        arp_mode = true;
        if (held == 1)
            start_osc = true;
        else if (is_seq && current_note != -1 && ! from_key)
            start_osc = true;
        else if (held < 1)
            start_osc = false;
        else
            start_osc = ! from_key;
    }
    else
    {
        start_osc = from_key;
        arp_mode = false;
    }

    if (is_seq && from_key)
        arp->start_position = 0;

    // With connect on, a step that follows a sounding step, or a further key while others are
    // held, goes on without restarting the envelopes. In arpeggiator mode a key leaves the restart
    // to its step in any case.
    if (connect && arp_note_playing && arp_mode)
        trigger = false;
    else if (connect && held > 1)
    {
        if (! arp_mode || from_key)
            trigger = false;
    }
    else if (arp_mode && from_key)
        trigger = false;

    const float tune = arp_mode ? (float) a.tune[current_arp_step()]->get_int_value() : 0.0f;

    if (is_seq)
    {
        if (held == 1 && from_key)
            arp->start_position = 0;
    }
    else if (held > 0 && from_key && arp_mode)
    {
        // With connect on, a second key or a return to a held one falls through and changes the
        // note under the running pattern. Any other key starts the clock and returns;
        // renderNextBlock() makes it the current note when the step fires.
        if ((is_return && connect) || (held > 1 && connect))
            trigger = false;
        else
        {
            // The first step is the clock's like every other: it sounds on the key's own sample,
            // not at the start of the block that holds the key.
            arp->start_at (runtime_info->effective_position + offset);
            key_note = note;
            key_velocity = in_velocity;
            first_key_step = true;
            // Were this left true, a connected pattern would take the key's first step for a
            // continuation and drop its trigger.
            arp_note_playing = false;
            return;
        }
    }

    current_note = note;
    // Outside arpeggiator mode the filter envelopes restart here, on the key; in arpeggiator mode
    // the block below restarts them with the step.
    if (from_key && note_tracker != nullptr && note_tracker->sounding_index_of (note) >= 0 && trigger && ! arp_mode)
        retrigger_filter_envelopes();

    if (start_osc)
    {
        if (trigger)
        {
            eq->retrigger();
            // A triggered note starts the silent stretch afresh, which keeps free_if_silent() from
            // ending the voice on an old count.
            fx->silence_count = 0;
            fx->output_env.start();
        }
        set_oscillator_notes ((float) current_note + tune + pitch_bend, offset);
        if (trigger && arp_mode && (is_seq || held > 0))
            retrigger_filter_envelopes();
        if (synth_data->oscs[0]->sync->is_on() && trigger)
        {
            // The second oscillators only restart their phase, because their reset() would also
            // cancel a glide that set_oscillator_notes() may just have begun.
            master_osc->reset();
            for (auto& o : second_oscs)
                o->restart_at_cycle_start();
        }
    }
}

void ZelindeSynthesiserVoice::handle_note_off (const juce::MidiMessage& message, int position)
{
    if (note_tracker == nullptr || note_tracker->num_held() == 0)
        return;
    note_tracker->remove_note (message);
    if (note_tracker->num_held() == 0)
        first_key_step = false; // a key let go before its first step sounds no step
    // The newest key still held takes over with its own velocity and trigger off, so the envelopes
    // are not restarted by letting a key go. With no key left the envelopes are released.
    if (auto* newest = note_tracker->last_held_note())
        start_internal (newest->getNoteNumber(), newest->getFloatVelocity(), position, true, false, true);
    else
        release_all_envelopes();

    // A held sequencer keeps its note after the last key is up, so its steps still have a pitch to
    // play.
    if (synth_data->arp->is_sequencer->is_on() && is_arp_held())
        return;
    if (note_tracker->num_held() == 0)
        current_note = -1;
}

// Runs when a step's note ends. It releases the envelopes for a sequencer, or for a connected
// pattern with no key left; a plain arpeggio is not released here.
void ZelindeSynthesiserVoice::release_arp_step() noexcept
{
    const bool no_key = note_tracker == nullptr || note_tracker->num_held() == 0;
    if (is_arp_held() && ((no_key && synth_data->arp->connect->is_on()) || synth_data->arp->is_sequencer->is_on()))
        release_all_envelopes();
}

void ZelindeSynthesiserVoice::release_pedal_envelopes() noexcept
{
    // The two pedals hold different envelopes: sostenuto those of the EQ and filters, sustain that
    // of the output. The pending flags record which release was put off, so with sustain alone the
    // filters release while the output holds.
    sostenuto_pending = sostenuto;
    sustain_pending = sustain;
    if (! sostenuto)
    {
        eq->release();
        release_filter_envelopes();
    }
    if (! sustain)
        fx->output_env.release();
}

void ZelindeSynthesiserVoice::free_if_silent() noexcept
{
    // An open oscilloscope keeps the voice running, so its traces move with no note held.
    if (processor != nullptr && processor->is_scope_open())
    {
        fx->silence_count = 0;
        return;
    }
    // Silence counts only after the output envelope has ended, so the count starts over for as
    // long as it is active.
    if (fx->output_env.is_active())
    {
        fx->silence_count = 0;
        return;
    }
    // A running pattern with at least one step on keeps the voice through its rests.
    if (is_arp_running() && any_step_on())
        return;
    // The wait is longer than the delay, so that a last echo is not cut off.
    if (fx->silence_count > fx->delay_length() + 10)
    {
        current_note = -1;
        // The synthesiser's own record of the note is cleared only if it has one, since a pattern
        // can sound without it.
        if (getCurrentlyPlayingNote() >= 0)
            clearCurrentNote();
    }
}

void ZelindeSynthesiserVoice::reset_all() noexcept
{
    arp->reset();
    for (auto& f : filters)
        f->envelopes_to_idle();
    eq->reset();
    fx->reset();
}

bool ZelindeSynthesiserVoice::recover_non_finite_mix (int count) noexcept
{
    auto& mix = data_buffer->voice_mix;
    // A sum is non-finite when any of its terms is (or when it overflows, which is as bad).
    float sum = 0.0f;
    for (int ch = 0; ch < mix.getNumChannels(); ++ch)
    {
        const float* v = mix.getReadPointer (ch);
        for (int i = 0; i < count; ++i)
            sum += v[i];
    }
    if (std::isfinite (sum))
        return false;
    // Filters and bands feed on their own past output, so a non-finite value would live on in
    // their states. Clearing the mix alone would silence this segment but not the next.
    for (auto& f : filters)
        f->clear_filter_states();
    eq->clear_bands();
    mix.clear (0, count);
    return true;
}

float ZelindeSynthesiserVoice::get_arp_step_light (int step) const noexcept
{
    // The small offset keeps the current step faintly lit at level 0, while the other steps are
    // dark.
    return step == current_arp_step() ? fx->output_env.shown_level * 0.99f + 0.01f : 0.0f;
}

float ZelindeSynthesiserVoice::get_mfo_value (int index) const noexcept
{
    return index >= 0 && index < 4 ? mfos[index]->last_output.load() : 0.0f;
}

//==============================================================================
void ZelindeSynthesiserVoice::begin_block() noexcept
{
    const auto& position = processor->position;
    runtime_info->tempo.store (synth_data->slot->sync->is_on() ? position.bpm : (double) synth_data->slot->speed->value,
                              std::memory_order_relaxed);
    runtime_info->host_position = position.timeInSamples;
    // While the host stands still its position is not taken over; renderNextBlock() moves the
    // effective one on instead, so the arpeggiator's clock keeps running.
    if (position.isPlaying)
        runtime_info->effective_position = position.timeInSamples;
}

void ZelindeSynthesiserVoice::renderNextBlock (juce::AudioBuffer<float>& output, int start, int n)
{
    const auto& position = processor->position;
    int t = start;
    int r = n;
    auto& a = *synth_data->arp;
    while (r > 0)
    {
        // With 512 samples and a step 200 samples in, the first turn renders 200 samples and
        // starts the note, and the second searches on from offset 200 with 312 left.
        const int d = arp->samples_to_next_step (t - start, r);
        r -= d;
        const bool boundary = arp->boundary >= 0;
        // The samples before the step belong to the step before: the new step's note starts
        // on its own sample, whatever the block size.
        if (d > 0)
            render_segment (output, -1, t, d);
        t += d;
        if (! boundary)
            continue;

        const int s = current_arp_step();
        last_step = s;
        const bool key_step = first_key_step;
        // The key armed by start_internal() takes over only here, so the samples rendered above
        // still belonged to the note before it.
        if (first_key_step)
        {
            current_note = key_note;
            first_key_step = false;
        }
        // The last step's note ends here unless connect is on and the new step sounds as well. In
        // that case arp_note_playing stays true, which tells start_internal() not to restart the
        // envelopes.
        if (arp_note_playing)
            if (! (a.connect->is_on() && is_arp_running() && a.steps[s]->is_on()))
            {
                release_arp_step();
                arp_note_playing = false;
            }
        // A step that is off starts nothing, and current_step stays at the step that sounded last.
        if (is_arp_running() && a.steps[s]->is_on())
        {
            current_step = s;
            // The key's first step sounds at the key's own level; each later one passes the
            // level through the velocity sensitivity again.
            start_internal (current_note, key_step ? key_velocity : note_level, start + r, false, true, false);
            arp_note_playing = true;
        }
        // A fired step never fires again at the same sample, so d = 0 only repeats once.
    }

    free_if_silent();
    // Moved on only after the whole block, because the step search counts its offsets from the
    // block's start.
    if (! position.isPlaying)
        runtime_info->effective_position += n;
}

void ZelindeSynthesiserVoice::run_smoothers (int count) noexcept
{
    const int smooth_ms = synth_data->slot->smooth_motor_time->get_int_value();
    for (auto* s : synth_data->smooth_manager->smoothed_parameters)
        s->process_plain (smooth_ms, count);
}

void ZelindeSynthesiserVoice::render_segment (juce::AudioBuffer<float>& output, int step, int t, int d) noexcept
{
    // With -1 last_step stays as it is; renderNextBlock() passes that and sets last_step itself.
    if (step != -1)
        last_step = step;
    auto& db = *data_buffer;
    d = juce::jmin (d, db.block_size);

    // The output fade alone does not wake the chain: over silence it just runs its course.
    const bool scope = processor != nullptr && processor->is_scope_open();
    // The silence count and the output envelope keep the chain awake for echoes and releases after
    // the note is gone.
    const bool live = scope || current_note != -1 || fx->silence_count < fx->delay_length() + 10 || fx->output_env.is_active();

    // The groups that blend this segment overwrite their smoothers' plain ramps.
    bool modulated_groups[4];
    // The switches are read once, so that the ownership set here and the LFO choice further down
    // agree for the whole segment.
    for (int i = 0; i < 4; ++i)
        modulated_groups[i] = synth_data->slot->is_morph_modulated[i]->is_on();
    // Ownership is built anew before run_smoothers(), so a group that has finished fading hands
    // its parameters back to the plain ramps.
    for (int i = 0; i < 4; ++i)
        for (auto& link : morph_links[i])
            link.smoother->morph_owned = false;
    for (int i = 0; i < 4; ++i)
        if ((modulated_groups[i] || morph_fading[i]) && synth_data->get_morph_group (i) != nullptr)
            for (auto& link : morph_links[i])
                link.smoother->morph_owned = true;
    run_smoothers (d);
    // LFOs set alike give the same values: each takes the block of the first one like it.
    const LFO* worked_out[7];
    // Seven slots are enough for the four morph LFOs and the three others, each of which runs at
    // most once in a segment.
    const float* their_values[7];
    int worked = 0;
    auto run_lfo = [&] (LFO& lfo, float* out) {
        for (int k = 0; k < worked; ++k)
            if (lfo.moves_as (*worked_out[k], t, d, true))
                return lfo.follow (*worked_out[k], their_values[k], out, d);
        lfo.process (out, t, d, true);
        // Only an LFO that was worked out joins the list; one that follows adds nothing new to
        // compare with.
        worked_out[worked] = &lfo;
        their_values[worked++] = out;
    };
    for (int i = 0; i < 4; ++i)
    {
        // A morph LFO that moves nothing only advances the value the editor shows.
        const bool modulated = modulated_groups[i];
        if (modulated || morph_fading[i])
            run_lfo (*mfos[i], db.mfo_outputs.getWritePointer (i));
        else
            mfos[i]->process_last (db.mfo_outputs.getWritePointer (i), t, d, true);
        // Needs the LFO values written just above, and has to finish before oscillators and
        // filters read the blended parameters.
        run_morph_group (i, d, modulated);
    }

    if (live)
    {
        for (int i = 0; i < 3; ++i)
        {
            // The LFO's values stay as they are until the filter sections below take them.
            run_lfo (*lfos[i], db.lfo_outputs.getWritePointer (i));
            // Oscillator i comes after LFO i, whose channel modulates the tuning of the second
            // oscillators. The master oscillator goes first because the other two wait for its
            // cycle starts.
            if (i == 0)
                master_osc->process (d);
            else
                second_oscs[i - 1]->process (0, d);
            filters[i]->filter_env.process (db.filter_envs.getWritePointer (i), d);
        }
        FilterSection* const sections[] = { filters[0].get(), filters[1].get(), filters[2].get() };
        FilterSection::process_sections (sections, eq.get(), d);
        // Checked before the scope and the effects take the mix, so that a non-finite value does
        // not get into the delay.
        recover_non_finite_mix (d);
        // Comes before the output is fed, because ScopeRings::write_voice() sets the start index
        // that the output rings use as well.
        if (scope)
            processor->feed_scope_voice (db, d);

        auto* level = db.voice_level.getWritePointer (0);
        auto& slot = *synth_data->slot;
        if (! slot.arp_OFF_always->is_on() && (synth_data->arp->is_on->is_on() || slot.arp_ON_always->is_on()))
        {
            // current_step is the last step that started, so the level does not jump on a rest. A
            // note level of 0.8 and a step velocity of 0.5 give 0.4, worked out per sample because
            // the velocity may have a value for each.
            auto* velocity = synth_data->arp->velocity[current_step];
            const float* v = zel::values_of (velocity);
            for (int k = 0; k < d; ++k)
                level[k] = note_level * zel::value_at (v, velocity, k);
        }
        else
            juce::FloatVectorOperations::fill (level, note_level, d);

        fx->process (output, t, d);
        if (scope)
            processor->feed_scope_output (output.getReadPointer (0, t),
                                          output.getNumChannels() > 1 ? output.getReadPointer (1, t) : nullptr,
                                          db.out_envelope.getReadPointer (0), d);
        // Arms the reset below for the next time the chain falls idle.
        idle_reset_done = false;
    }
    else
        for (int k = 0; k < d && fade.counter > 0; ++k)
            fade.tick();
    // Runs once on falling idle, so the next note finds phases, glides and filter envelopes at
    // rest; later idle segments skip it.
    if (! live && ! idle_reset_done)
    {
        master_osc->reset();
        for (auto& o : second_oscs)
            o->reset();
        for (auto& l : lfos)
            l->last_output = 0.0f;
        for (auto& l : mfos)
            l->last_output = 0.0f;
        for (auto& f : filters)
            f->envelopes_to_idle();
        idle_reset_done = true;
    }

    // Done in idle segments too, so after the reset the parameters see 0 and not the last value of
    // the LFO.
    for (int i = 0; i < 3; ++i)
        synth_data->oscs[i]->work_value = lfos[i]->last_output;
}
