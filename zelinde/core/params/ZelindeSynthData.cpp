/*
 * Holds the complete state of a synth slot and moves it between memory, program files, the session
 * file and the host. The master instance owns two further instances per morph section, a left and
 * a right source, and each morph group blends between the matching groups of its pair. Loading a
 * program fills the parameters first, then the copies, and only then applies the morph switches
 * and amounts. Two locks are shared by these paths: morph_lock guards changes to the groups, and
 * StateLock, taken on the master even from a copy, guards longer program operations.
 */
#include "zelinde/core/params/ZelindeSynthData.h"

#include "zelinde/core/MessageThread.h"

#include "platform/NumberText.h"
#include "platform/SafeFileWriter.h"
#include "platform/SafeXml.h"
#include "platform/UserFolders.h"
#include "zelinde/core/files/FactoryInstaller.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/SharedSingleton.h"
#include "zelinde/core/params/SmoothManager.h"
#include "zelinde/core/files/Status.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/core/dsp/ENV.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"

#include "ZelindeFactoryData.h"

namespace
{
// install_factory_content only asks whether this file exists; the text inside is written but not
// compared, so a different text alone does not cause a new unpacking.
const char* const version_file_name = "version.cfg";
const char* const version_text = "1.1";

// Names typed by the user become file names: they must stay inside their folder.
bool is_safe_file_name (const juce::String& name)
{
    // A separator would let a name reach another folder, and the two dot names are folders
    // themselves. So "a/b", ".." and a name of blanks only are refused, while "Pad 2" passes.
    return name.isNotEmpty() && ! name.containsAnyOf ("/\\") && name != "." && name != ".."
           && name.trim().isNotEmpty();
}

// Lists every file first and matches the pattern afterwards, so an extension in capitals is found
// on file systems that tell case apart too. The names come back without extension.
juce::StringArray list_files_matching (const juce::File& folder, const juce::String& pattern)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*"))
        if (platform::matchesWildcardIgnoringCase (f.getFileName(), pattern))
            names.add (f.getFileNameWithoutExtension());
    // Natural order puts "Pad 2" before "Pad 10". For programs the position in this order becomes
    // the program index, so a different sort would change what a stored index points to.
    names.sortNatural();
    return names;
}
} // namespace

// Builds the master and the morph copies alike; only the branches on master_id differ. The master
// creates its copies from within setup_morph_groups, with the ids 0 and 1, so master_id must be
// neither of these or construction would never end.
ZelindeSynthData::ZelindeSynthData (int slot_id, UiLookAndFeel* lf, zel_AudioDeviceManager* p,
                                    RuntimeNotifyer* notifier, ClockRecord* clock_record, ZelindeSynthData* m)
    : master (m), look_and_feel (lf), processor (p), runtime_notifier (notifier), clock (clock_record), id (slot_id)
{
    if (id == master_id)
    {
        // Not deleted in the destructor: SmoothManager is a juce::DeletedAtShutdown object, which
        // JUCE destroys at shutdown. It has to outlive the SmoothedParameters registered with it,
        // because each takes itself off the manager's list when it is destroyed.
        smooth_manager = new SmoothManager (notifier);
        tables = std::make_unique<LookupTables>();
        tuning = std::make_unique<TuningMaster>();
    }

    // The parameter groups receive smooth_manager in their constructors, so the master's manager
    // has to exist by now.
    slot = std::make_unique<SlotParameters> (smooth_manager);
    main_env = std::make_unique<ENVData> (smooth_manager, 3);
    eq = std::make_unique<EQData> (smooth_manager);
    arp = std::make_unique<ArpSequencerData> (smooth_manager);
    reverb = std::make_unique<ReverbData> (smooth_manager);
    chorus = std::make_unique<ChorusData> (smooth_manager);

    // Fills the morph arrays that setup_morph_groups and build_program_list index below; calling
    // it later would leave them reading empty arrays.
    slot->build_morph_controls();
    for (auto& g : morph_groups)
        g = std::make_unique<MorphGroup>();
    // One empty list per bank, so that a bank index is already valid before the folders have been
    // scanned.
    for (int b = 0; b < num_banks; ++b)
        program_names.add ({});

    fm_osc = std::make_unique<FMOscData> (smooth_manager);
    for (int i = 0; i < 3; ++i)
        oscs[i] = std::make_unique<OSCData> (smooth_manager, i);
    for (int i = 0; i < 3; ++i)
        lfos[i] = std::make_unique<LFOData> (smooth_manager, i, "LFO");
    for (int i = 0; i < 4; ++i)
        mfos[i] = std::make_unique<LFOData> (smooth_manager, i, "MFO");
    for (int i = 0; i < 3; ++i)
        filters[i] = std::make_unique<FilterData> (smooth_manager, i);

    // Needs all the oscillators, LFOs and filters built above, because it takes pointers to their
    // parameters. For the master it also creates and loads the copies.
    setup_morph_groups (id, master);
    build_program_list();

    if (id == master_id)
    {
        // Starts from a copy of program_parameters, so it must follow build_program_list.
        build_master_lists();
        for (auto* s : slot->morph_switch_state)
            s->register_listener (this);
        // Comes last because the scanned lists are also handed to the morph copies, which exist
        // only once setup_morph_groups has run.
        refresh_banks_and_programs();
    }
}

ZelindeSynthData::~ZelindeSynthData()
{
    // The listener entries go first, so that no parameter can call back into an object that is
    // being taken apart.
    if (id == master_id)
    {
        for (auto* s : slot->morph_state)
            s->listeners.removeFirstMatchingValue (this);
        for (auto* s : slot->morph_switch_state)
            s->listeners.removeFirstMatchingValue (this);
    }
    // All timers stop before the first group is destroyed. The groups then go before the copies
    // and parameters, since they hold plain pointers to both.
    for (auto& g : morph_groups)
        g->stopTimer();
    for (auto& g : morph_groups)
        g.reset();
    // The loop variable is a reference to the array's pointer, so the entry itself becomes null
    // and not just a local copy of it.
    for (auto*& c : left_copies)
    {
        delete c;
        c = nullptr;
    }
    for (auto*& c : right_copies)
    {
        delete c;
        c = nullptr;
    }
    chorus.reset();
    eq.reset();
    arp.reset();
    reverb.reset();
    main_env.reset();
    for (auto& f : filters)
        f.reset();
    for (auto& l : mfos)
        l.reset();
    for (auto& l : lfos)
        l.reset();
    for (auto& o : oscs)
        o.reset();
    fm_osc.reset();
    tables.reset();
    default_program.reset();
    slot.reset();
}

//==============================================================================
void ZelindeSynthData::setup_morph_groups (int slot_id, ZelindeSynthData* m)
{
    // Master and copies run the same sequence of add calls, so entry i of a group's float, int or
    // bool list is the same control in each instance. set_morph_source_to_user pairs entries by
    // index alone: a parameter added for one kind of instance only, or in another order, would
    // send values to the wrong controls.
    left_source_names.clear();
    right_source_names.clear();
    for (int i = 0; i < num_morph_sections; ++i)
    {
        // Gives each section an entry from the start, so that later calls to set replace a name in
        // place and do not append one.
        left_source_names.add ("UNDEFINED");
        right_source_names.add ("UNDEFINED");
    }

    const bool listen = slot_id == master_id;
    // A copy puts its pan controls into the master's list, nine for each instance: two for each of
    // the three filters and three for the effects. That is how a single set_stereo call on the
    // master reaches the copies too.
    auto& pans = (m != nullptr ? m : this)->stereo_pans;

    auto& osc = *morph_groups[0];
    osc.add_float (oscs[0]->wave, listen);
    osc.add_float (fm_osc->master_shift, listen);
    osc.add_float (oscs[0]->fm_power, listen);
    // Starts at 1 because the first oscillator's wave and FM power were added above, with
    // master_shift between them; its octave is not part of the group.
    for (int i = 1; i < 3; ++i)
    {
        osc.add_float (oscs[i]->wave, listen);
        osc.add_float (oscs[i]->octave, listen);
        osc.add_float (oscs[i]->fm_power, listen);
    }
    osc.add_float (fm_osc->fm_multi, listen);
    osc.add_float (fm_osc->fm_swing, listen);
    osc.add_float (fm_osc->fm_phase, listen);
    for (int i = 0; i < 3; ++i)
    {
        osc.add_bool (oscs[i]->is_lfo_mod, listen);
        osc.add_bool (oscs[i]->sync, listen);
    }

    // Filter f and LFO f belong to the same section, so the LFO's wave, phase and speed morph
    // together with the filter.
    auto& flt = *morph_groups[1];
    for (int f = 0; f < 3; ++f)
    {
        auto& filter = *filters[f];
        flt.add_float (filter.adsr_lfo_mix, listen);
        flt.add_float (filter.distortion, listen);
        flt.add_float (filter.cutoff, listen);
        flt.add_float (filter.resonance, listen);
        flt.add_float (filter.output, listen);
        flt.add_float (filter.pan, listen);
        for (int n = 0; n < 3; ++n)
        {
            // The envelope appends its parameters to an array while the group takes them singly,
            // hence the temporary list. Its order carries over into the group.
            juce::Array<Parameter*> env;
            filter.input_envs[n]->append_morph_parameters (env);
            for (auto* p : env)
                flt.add_float (p, listen);
            flt.add_float (filter.input_sustains[n], listen);
        }
        flt.add_float (lfos[f]->wave, listen);
        flt.add_float (lfos[f]->phase, listen);
        juce::Array<Parameter*> env;
        filter.env_data->append_morph_parameters (env);
        for (auto* p : env)
            flt.add_float (p, listen);

        flt.add_int (filter.filter_type, listen);
        flt.add_int (lfos[f]->speed, listen);

        flt.add_bool (filter.modulate_distortion, listen);
        flt.add_bool (filter.modulate_cutoff, listen);
        flt.add_bool (filter.modulate_resonance, listen);
        flt.add_bool (filter.modulate_pan, listen);
        flt.add_bool (filter.modulate_output, listen);
        for (auto* h : filter.input_holds)
            flt.add_bool (h, listen);

        pans.add (filter.pan);
        pans.add (filter.modulate_pan);
    }

    // The third section joins output, main envelope, equaliser and effects, so its members come
    // from several parameter groups, including the slot's own.
    auto& fx = *morph_groups[2];
    fx.add_float (slot->volume, listen);
    {
        juce::Array<Parameter*> env;
        main_env->append_morph_parameters (env);
        for (auto* p : env)
            fx.add_float (p, listen);
    }
    for (int b = 0; b < EQData::num_bands; ++b)
    {
        fx.add_float (eq->velocities[b], listen);
        juce::Array<Parameter*> env;
        eq->envs[b]->append_morph_parameters (env);
        for (auto* p : env)
            fx.add_float (p, listen);
    }
    for (auto* p : { eq->mix, slot->distortion, slot->shape, slot->effect_bypass, reverb->room, reverb->dry_wet,
                     reverb->width, reverb->pan, slot->delay, slot->delay_pan, chorus->modulation, chorus->pan })
        fx.add_float (p, listen);
    fx.add_int (slot->delay_reflexion, listen);
    for (auto* h : eq->holds)
        fx.add_bool (h, listen);
    pans.add (reverb->pan);
    pans.add (slot->delay_pan);
    pans.add (chorus->pan);

    auto& seq = *morph_groups[3];
    for (auto* v : arp->velocity)
        seq.add_float (v, listen);
    seq.add_float (slot->glide, listen);
    for (auto* t : arp->tune)
        seq.add_int (t, listen);
    for (auto* p : { arp->shuffle, arp->step_offset, arp->fine_offset, slot->velocity_glide_time })
        seq.add_int (p, listen);
    for (auto* s : arp->steps)
        seq.add_bool (s, listen);
    seq.add_bool (arp->connect, listen);

    // Copies stop here. Without this return each copy would create copies of its own, without end.
    if (slot_id != master_id)
        return;

    for (int n = 0; n < num_morph_sections; ++n)
    {
        // A copy gets no look and feel, processor, notifier or clock, only a pointer back to its
        // master. It starts with the factory program, so a section has values to blend from before
        // any source is chosen.
        left_copies[n] = new ZelindeSynthData (0, nullptr, nullptr, nullptr, nullptr, this);
        left_copies[n]->load_default();
        right_copies[n] = new ZelindeSynthData (1, nullptr, nullptr, nullptr, nullptr, this);
        right_copies[n]->load_default();
    }
    for (int n = 0; n < num_morph_sections; ++n)
    {
        // Each copy holds a full program, but section n uses only group n of its own pair. The
        // sections can therefore take their sources from different programs.
        morph_groups[n]->set_sources (left_copies[n]->morph_groups[n].get(), right_copies[n]->morph_groups[n].get(),
                                      slot->morph_state[n]->value, slot->morph_switch_state[n]->is_on());
        // Registered only after set_sources, so that a change of the amount cannot reach a group
        // that has no sources yet.
        slot->morph_state[n]->register_listener (this);
    }
}

// Collects what belongs to a program. Saving, loading, MIDI assignments and feedback all walk this
// list, so a parameter left out of it is neither stored with a program nor restored. The morph
// amounts and switches are part of it; the contents of the morph sources are written separately in
// write_to.
void ZelindeSynthData::build_program_list()
{
    auto& list = program_parameters;
    list.clear();
    for (auto& o : oscs)
        o->append_program_parameters (list);
    fm_osc->append_program_parameters (list);
    for (auto& l : lfos)
        l->append_program_parameters (list);
    for (int n = 0; n < 4; ++n)
    {
        mfos[n]->append_program_parameters (list);
        list.add (slot->is_morph_modulated[n]);
    }
    for (auto& f : filters)
        f->append_program_parameters (list);
    for (int n = 0; n < num_morph_sections; ++n)
        list.addArray ({ slot->morph_state[n], slot->morph_switch_state[n] });
    list.addArray ({ slot->shape, slot->distortion, slot->delay_reflexion, slot->delay, slot->delay_pan,
                     slot->record_size, slot->record_release });
    list.addArray ({ reverb->room, reverb->width, reverb->dry_wet, reverb->pan, chorus->modulation, chorus->pan,
                     slot->effect_bypass });
    main_env->append_program_parameters (list);
    eq->append_program_parameters (list);
    list.addArray ({ slot->volume, slot->glide, slot->velocity_glide_time });
    arp->append_program_parameters (list);
    list.addArray ({ slot->sync, slot->speed, slot->octave_offset, slot->arp_note_offset });
}

// Derives the master's other lists: global_settings for what the session file keeps,
// all_parameters for both together, and host_parameters for the program's controls plus chosen
// settings.
void ZelindeSynthData::build_master_lists()
{
    auto& s = *slot;
    global_settings.clear();
    global_settings.add (s.stereo);
    for (auto* p : s.osci_show_osc)
        global_settings.add (p);
    for (auto* p : s.osci_show_flt_env)
        global_settings.add (p);
    for (auto* p : s.osci_show_flt)
        global_settings.add (p);
    global_settings.addArray ({ s.osci_show_eq, s.osci_show_out, s.osci_show_out_env, s.osci_show_range,
                                s.auto_close_env_popup, s.auto_switch_env_popup, s.animate_envs, s.animate_sliders,
                                s.animate_arp, s.animate_poly, s.show_tooltips, s.slider_rotary,
                                s.slider_sensi_rotary, s.rotary_velocity_mode[0], s.rotary_velocity_mode[1],
                                s.only_use_rotary_sliders, s.slider_sensi_linear, s.ui_full_size,
                                s.ui_scale_factor, s.midi_pickup_offset, s.smooth_motor_time,
                                s.morph_motor_time });
    // This one belongs to the look and feel and not to a parameter group, so get_every_parameter
    // and find_parameter do not reach it through the groups.
    if (look_and_feel != nullptr)
        global_settings.add (&look_and_feel->show_values_always);
    global_settings.addArray ({ s.record, s.midi_lfo_wave, s.midi_lfo_speed, s.midi_lfo_offset, s.midi_lfo_popup,
                                s.midi_env_attack, s.midi_env_decay, s.midi_env_sustain, s.midi_env_sustain_time,
                                s.midi_env_release, s.midi_env_shape, s.midi_env_popup, s.shift });

    all_parameters = program_parameters;
    all_parameters.addArray (global_settings);

    // The host list starts as the program list, with two controls placed by hand. An entry's
    // position is its index, so an insertion in the middle moves each later parameter by one.
    host_parameters = program_parameters;
    host_parameters.removeFirstMatchingValue (fm_osc->master_shift);
    // The old entry has been removed by now, so indexOf counts in the shortened list and
    // master_shift lands directly in front of the first oscillator's is_lfo_mod.
    host_parameters.insert (host_parameters.indexOf (oscs[0]->is_lfo_mod), fm_osc->master_shift);
    host_parameters.addArray ({ s.midi_pickup_offset, s.smooth_motor_time, s.morph_motor_time, s.record,
                                s.midi_lfo_popup, s.midi_lfo_wave, s.midi_lfo_speed, s.midi_lfo_offset,
                                s.midi_env_popup, s.midi_env_attack, s.midi_env_decay, s.midi_env_sustain,
                                s.midi_env_sustain_time, s.midi_env_release, s.midi_env_shape });
    host_parameters.insert (host_parameters.indexOf (s.record_size), s.shift);
}

// Collects from the groups and not from the prepared lists, so it also works for a copy, which has
// no master lists. The envelopes of the equaliser and the filters are groups of their own and are
// added separately. A new array is built on each call.
juce::Array<Parameter*> ZelindeSynthData::get_every_parameter() const
{
    juce::Array<Parameter*> result;
    auto add = [&result] (const ParameterGroup& g) { result.addArray (g.get_all()); };
    add (*slot);
    add (*main_env);
    add (*eq);
    for (auto& e : eq->envs)
        add (*e);
    add (*arp);
    add (*reverb);
    add (*chorus);
    add (*fm_osc);
    for (auto& o : oscs)
        add (*o);
    for (auto& l : lfos)
        add (*l);
    for (auto& l : mfos)
        add (*l);
    for (auto& f : filters)
    {
        add (*f);
        add (*f->env_data);
        for (auto& e : f->input_envs)
            add (*e);
    }
    return result;
}

// Compares names exactly, case included, and returns the first match or null. Each call gathers
// all parameters again, so repeated lookups cost a full pass.
Parameter* ZelindeSynthData::find_parameter (const juce::String& name) const
{
    for (auto* p : get_every_parameter())
        if (p->get_name() == name)
            return p;
    return nullptr;
}

void ZelindeSynthData::set_stereo (bool on)
{
    // Only the enabled flags change; the pan values stay as they are and apply again once stereo
    // is back on. On the master the list also covers the morph copies.
    for (auto* p : stereo_pans)
        p->get_runtime_info()->enabled = on;
    slot->stereo->set_value (on ? 1.0f : 0.0f);
}

//==============================================================================
void ZelindeSynthData::parameter_value_changed (Parameter* p)
{
    // Morph switches are dealt with here in full. Any other parameter goes on to the ramp path
    // below, where only the morph amounts have an effect.
    if (const int n = slot->morph_switch_state.indexOf (p); n >= 0)
    {
        // When the lock is not available the section has been marked as pending, and
        // apply_pending_morph catches up later.
        if (! enter_morph_lock (pending_morph_switches, n))
            return;
        morph_groups[n]->set_switch (p->value != 0.0f);
        morph_lock.exit();
        return;
    }
    // A value set directly ends a ramp still under way, which would otherwise overwrite it. The
    // ramp's own steps have to use parameter_value_changed_by_ramp, or each step would stop the
    // ramp that made it.
    p->get_runtime_info()->stop_value_ramp();
    parameter_value_changed_by_ramp (p);
}

// Passes a morph amount on to its group and leaves a running ramp alone. Parameters that are not
// morph amounts are ignored.
void ZelindeSynthData::parameter_value_changed_by_ramp (Parameter* p)
{
    if (const int n = slot->morph_state.indexOf (p); n >= 0)
    {
        if (! enter_morph_lock (pending_morph_factors, n))
            return;
        morph_groups[n]->set_morph_factor (p->value);
        morph_lock.exit();
    }
}

// On true the caller holds morph_lock and must exit it; on false nothing is held and the section's
// bit is set in `pending`.
bool ZelindeSynthData::enter_morph_lock (std::atomic<int>& pending, int section) noexcept
{
    // The message thread waits for the lock; any other thread (the host's automation on the
    // audio thread) only tries it and, when the program reader holds it, leaves the section
    // for the next block.
    if (zel::is_message_thread())
    {
        morph_lock.enter();
        return true;
    }
    if (morph_lock.tryEnter())
        return true;
    // Section 2 sets bit 1 << 2, which is 4. Repeated requests merge into one bit, which loses
    // nothing, because the value is read from the parameter when the request is carried out.
    pending.fetch_or (1 << section);
    return false;
}

// Carries out what enter_morph_lock had to put off. The two relaxed loads make the usual case,
// nothing pending, cheap; a bit they just miss is seen on the next call.
void ZelindeSynthData::apply_pending_morph() noexcept
{
    if (pending_morph_switches.load (std::memory_order_relaxed) == 0
        && pending_morph_factors.load (std::memory_order_relaxed) == 0)
        return;
    // Still does not wait: if the lock is taken the bits stay set for a later call.
    if (! morph_lock.tryEnter())
        return;
    // The bits are taken only once the lock is held, so a failed attempt cannot lose them. One set
    // after this exchange remains for the next call.
    const int switches = pending_morph_switches.exchange (0);
    const int factors = pending_morph_factors.exchange (0);
    // With switches at 5, binary 101, sections 0 and 2 are updated. Both steps use the parameters'
    // present values and not those at the time of the request.
    for (int n = 0; n < num_morph_sections; ++n)
    {
        if ((switches & (1 << n)) != 0)
            morph_groups[n]->set_switch (slot->morph_switch_state[n]->is_on());
        if ((factors & (1 << n)) != 0)
            morph_groups[n]->set_morph_factor (slot->morph_state[n]->value);
    }
    morph_lock.exit();
}

void ZelindeSynthData::refresh_morph_groups()
{
    for (auto& g : morph_groups)
        g->refresh();
}

void ZelindeSynthData::refresh_morph_switch (int section)
{
    if (section < 0 || section >= num_morph_sections)
        return;
    // Waits for the lock, unlike the route through enter_morph_lock on threads other than the
    // message thread.
    const juce::ScopedLock sl (morph_lock);
    morph_groups[section]->set_switch (slot->morph_switch_state[section]->is_on());
}

// With stop_ramp the parameter takes the value too and its ramp ends. Without it only the group
// moves, and the parameter keeps its own value and ramp. A section out of range is ignored.
void ZelindeSynthData::set_morph_amount (int section, float value, bool stop_ramp)
{
    if (section < 0 || section >= num_morph_sections)
        return;
    // juce::CriticalSection is re-entrant, so a listener that comes back into this class on the
    // same thread can take the lock again.
    const juce::ScopedLock sl (morph_lock);
    auto* amount = slot->morph_state[section];
    if (stop_ramp)
    {
        amount->get_runtime_info()->stop_value_ramp();
        amount->set_value (value);
    }
    morph_groups[section]->set_morph_factor (value);
}

bool ZelindeSynthData::is_morph_switch_on (int section) const
{
    return section >= 0 && section < num_morph_sections && slot->morph_switch_state[section]->is_on();
}

juce::String ZelindeSynthData::get_morph_source_name (int n) const
{
    // Held because loading a source replaces these names; the caller gets a string of its own.
    const StateLock held (*this);
    // Indices 0 to 3 name the right sources and 4 to 7 the left ones, so 6 gives
    // left_source_names[2]. Anything else gives an empty string.
    if (n >= 0 && n < 4)
        return right_source_names[n];
    if (n >= 4 && n < 8)
        return left_source_names[n - 4];
    return {};
}

bool ZelindeSynthData::load_morph_program_left (int section, int bank, int program)
{
    return load_morph_program (section, bank, program, false);
}

bool ZelindeSynthData::load_morph_program_right (int section, int bank, int program)
{
    return load_morph_program (section, bank, program, true);
}

// Loads a program file into one source copy, leaving the master's own bank and program selection
// alone. Only the master has copies, so any other instance returns false.
bool ZelindeSynthData::load_morph_program (int section, int bank, int program, bool right_side)
{
    if (section < 0 || section >= num_morph_sections || id != master_id)
        return false;
    const StateLock held (*this);
    auto* copy = right_side ? right_copies[section] : left_copies[section];
    // The bank comes first: changing it clears the program selection, and the program index is
    // checked against the new bank's list.
    copy->set_current_bank (bank);
    copy->set_current_program (program);
    // Noted before the file is read, so that it describes the arpeggiator as it was before the
    // load.
    copy->arp_was_running_at_load = copy->arp->is_on->is_on() || copy->slot->arp_ON_always->is_on();
    ++copy->program_load_counter;
    if (copy->current_program == -1)
        return false;
    // A failed read returns before the source name changes, so the name shown still belongs to the
    // values in the copy.
    if (! copy->load_from_file (copy->get_current_bank_name(), copy->get_current_program_name()))
        return false;

    // The groups take up the copy's new values first; then the section's switch is applied again
    // on top of them.
    refresh_morph_groups();
    refresh_morph_switch (section);
    (right_side ? right_source_names : left_source_names).set (section, copy->get_current_program_name());
    return true;
}

// Makes the present settings of one section its left or right source, without a file. With refresh
// false the groups are not brought up to date here, which lets a caller change several sources and
// refresh once.
void ZelindeSynthData::set_morph_source_to_user (int section, bool right_side, bool refresh)
{
    if (section < 0 || section >= num_morph_sections || id != master_id)
        return;
    const StateLock held (*this);
    auto* copy = right_side ? right_copies[section] : left_copies[section];
    (right_side ? right_source_names : left_source_names).set (section, "USER");

    // Only this section's group is copied; the rest of the source's program stays as it was.
    // Entries are paired by index, which works because both groups were filled in the same order.
    const auto& from = *morph_groups[section];
    const auto& to = *copy->morph_groups[section];
    for (int i = 0; i < from.float_parameters.size(); ++i)
    {
        auto* src = from.float_parameters[i];
        auto* dst = to.float_parameters[i];
        dst->set_value_notify_slot2 (src->value);
        if (src->is_modulatable())
        {
            // The amount is limited to -1 to 1 after snapping, so 1.2 arrives as 1. It is stored
            // only when it differs from what the copy already has.
            const float m = juce::jlimit (-1.0f, 1.0f, Parameter::snap_to_zero (src->modulation));
            if (m != dst->modulation)
                dst->modulation = m;
        }
    }
    for (int i = 0; i < from.bool_parameters.size(); ++i)
        to.bool_parameters[i]->set_value_notify_slot2 (from.bool_parameters.getUnchecked (i)->value);
    for (int i = 0; i < from.int_parameters.size(); ++i)
        to.int_parameters[i]->set_value_notify_slot2 (from.int_parameters.getUnchecked (i)->value);

    if (refresh)
        refresh_morph_groups();
}

//==============================================================================
ZelindeSynthData::StateLock::StateLock (const ZelindeSynthData& data)
    : owner (data.master != nullptr ? *data.master : data)
{
    // A copy locks its master's state_lock, so one lock covers the whole family. The depth changes
    // only while the lock is held, and just the outermost level records the thread.
    owner.state_lock.enter();
    if (owner.state_depth++ == 0)
        owner.state_holder.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
}

ZelindeSynthData::StateLock::~StateLock()
{
    // The holder is cleared before the lock is released. Done afterwards, it could wipe out the id
    // that the next thread has just stored.
    if (--owner.state_depth == 0)
        owner.state_holder.store (nullptr, std::memory_order_relaxed);
    owner.state_lock.exit();
}

// Tells whether the calling thread itself holds the state lock. Relaxed order is enough, since a
// thread can only find its own id here if it stored it itself.
bool ZelindeSynthData::is_state_locked_here() const noexcept
{
    const auto& owner = master != nullptr ? *master : *this;
    return owner.state_holder.load (std::memory_order_relaxed) == juce::Thread::getCurrentThreadId();
}

// Never waits: if another thread holds the state lock it returns false and leaves both outputs
// untouched.
bool ZelindeSynthData::try_read_host_programs (int& index, int& count) const noexcept
{
    const auto& owner = master != nullptr ? *master : *this;
    if (! owner.state_lock.tryEnter())
        return false;
    count = get_total_program_count();
    // Without a selected program the index is one past the last, so 120 programs give 120 for
    // both. Both numbers are tested because load_default sets current_program to -1 without
    // touching global_program_index.
    index = current_program >= 0 && global_program_index >= 0 ? global_program_index : count;
    owner.state_lock.exit();
    return true;
}

// Accepts the older tag as well, so files that carry it still load; save_to_file writes
// program_tag only.
bool ZelindeSynthData::is_program_tag (const juce::XmlElement& element)
{
    return element.getTagName().equalsIgnoreCase (program_tag) || element.getTagName().equalsIgnoreCase (old_program_tag);
}

// Keeps the value and modulation amount of each program parameter as they were at the last
// complete write or read. The master calls it at the end of both.
void ZelindeSynthData::copy_program_values()
{
    for (auto* p : program_parameters)
    {
        p->info->program_value = p->value;
        p->info->program_modulation = p->modulation;
    }
}

void ZelindeSynthData::send_all_feedback()
{
    for (auto* p : program_parameters)
        p->midi_control->send_feedback();
}

void ZelindeSynthData::write_to (juce::XmlElement& element)
{
    // The two "always" settings override the arpeggiator switch before it is stored, so writing
    // can change the live state. If both are on, OFF wins because it comes second.
    if (slot->arp_ON_always->is_on())
        arp->is_on->set_value (1.0f);
    if (slot->arp_OFF_always->is_on())
        arp->is_on->set_value (0.0f);

    for (auto* p : program_parameters)
        write_parameter (element, *p);

    // A copy writes only its own parameters. The master goes on to nest its copies, so the tree is
    // one level deep.
    if (id != master_id)
        return;

    for (int i = 0; i < num_morph_sections; ++i)
    {
        // Section 2 gives the attribute "left_morph_source_2" and the child element
        // "LeftMorphData_2"; read_from builds the same names. The parent element owns the children
        // created here.
        const juce::String n (i);
        element.setAttribute ("left_morph_source_" + n, left_source_names[i]);
        left_copies[i]->write_to (*element.createNewChildElement ("LeftMorphData_" + n));
        element.setAttribute ("right_morph_source_" + n, right_source_names[i]);
        right_copies[i]->write_to (*element.createNewChildElement ("RightMorphData_" + n));
    }
    copy_program_values();
    set_last_program (current_program >= 0 ? get_current_program_name() : juce::String(), get_current_bank_name());
}

// Fills the slot from a program element. Null is accepted and changes nothing, which the copies
// rely on when a program has no data for them.
void ZelindeSynthData::read_from (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;

    for (auto* p : program_parameters)
        read_parameter (*element, *p);

    if (id != master_id)
        return;

    // Looks only at direct children and ignores case. A null result goes straight to the copy's
    // read_from, so the copy keeps its values.
    auto child_named = [element] (const juce::String& name) -> const juce::XmlElement* {
        for (auto* c : element->getChildIterator())
            if (c->getTagName().equalsIgnoreCase (name))
                return c;
        return nullptr;
    };

    for (int i = 0; i < num_morph_sections; ++i)
    {
        const juce::String n (i);
        // A program without this attribute shows its source as the factory default.
        left_source_names.set (i, element->getStringAttribute ("left_morph_source_" + n, "FACTORY DEFAULT"));
        left_copies[i]->read_from (child_named ("LeftMorphData_" + n));
        right_source_names.set (i, element->getStringAttribute ("right_morph_source_" + n, "FACTORY DEFAULT"));
        right_copies[i]->read_from (child_named ("RightMorphData_" + n));
    }
    program_read = true;

    // Runs after all copies have been read, because the groups blend from them. For each section
    // the switch goes first, then the amount, with any old ramp stopped so that it cannot pull the
    // loaded value away.
    for (int k = 0; k < num_morph_sections; ++k)
    {
        refresh_morph_switch (k);
        const juce::ScopedLock sl (morph_lock);
        auto* amount = slot->morph_state[k];
        amount->get_runtime_info()->stop_value_ramp();
        amount->set_value (amount->value);
        morph_groups[k]->set_morph_factor (amount->value);
    }

    // Taken after the morph has been applied, so the remembered values are those in force at the
    // end of the load.
    copy_program_values();
    set_last_program (current_program >= 0 ? get_current_program_name() : juce::String(), get_current_bank_name());
    send_all_feedback();
}

bool ZelindeSynthData::save_to_file (const juce::String& bank_name, const juce::String& program_name)
{
    juce::XmlElement element (program_tag);
    write_to (element);
    return write_xml_file (element, get_program_file (bank_name, program_name));
}

// Returns false for a file that gives no XML or has a different root tag. Both checks come before
// read_from, so in these cases the slot's parameters stay as they were.
bool ZelindeSynthData::load_from_file (const juce::String& bank_name, const juce::String& program_name)
{
    auto xml = parse_xml_file (get_program_file (bank_name, program_name));
    if (xml == nullptr || ! is_program_tag (*xml))
        return false;
    read_from (xml.get());
    return true;
}

juce::XmlElement* ZelindeSynthData::get_default_program()
{
    // Parsed on the first call and kept, so later calls cost nothing. A document with the wrong
    // tag is dropped and null returned. The slot owns the element; callers must not delete it.
    if (default_program == nullptr)
    {
        const juce::String text = juce::String::fromUTF8 (ZelindeFactoryData::FACTORTY_DEFAULT_mlprog,
                                                          ZelindeFactoryData::FACTORTY_DEFAULT_mlprogSize);
        default_program = platform::SafeXml::parse (text);
        if (default_program != nullptr && ! is_program_tag (*default_program))
            default_program.reset();
    }
    return default_program.get();
}

// Puts the slot back to the factory program. The master also takes each parameter's factory
// default from the same element, while the copies only take the values.
void ZelindeSynthData::load_default()
{
    auto* element = get_default_program();
    read_from (element);
    if (id == master_id && element != nullptr)
        for (auto* p : program_parameters)
            read_parameter_factory_default (*element, *p);
    // Set after read_from, which passes the still selected program's name to set_last_program and
    // would replace this text.
    program_display_name = "FACTORY DEFAULT (SCRATCH)";
    current_program = -1;
}

//==============================================================================
void ZelindeSynthData::fill_bank_names (juce::StringArray& list)
{
    // Gives the 26 banks A to Z. Scanning looks up a name for each index below num_banks, so the
    // two have to match.
    for (char c = 'A'; c <= 'Z'; ++c)
        list.add (juce::String::charToString ((juce::juce_wchar) c));
}

// Reads all bank folders again. The selected position is kept as a number, so a caller that added
// or renamed a file has to look the program up again by name.
void ZelindeSynthData::refresh_banks_and_programs()
{
    bank_names.clear();
    fill_bank_names (bank_names);
    program_names.clearQuick();
    for (int b = 0; b < num_banks; ++b)
        program_names.add ({});
    // Writes straight into the lists through getReference, which needs the empty entry per bank
    // added just above.
    for (int b = 0; b < num_banks; ++b)
        collect_bank_programs (b, program_names.getReference (b));
    update_global_program_index();
    copy_bank_lists_to_morph_copies();
}

void ZelindeSynthData::collect_bank_programs (int bank_index, juce::StringArray& list)
{
    list = list_files_matching (get_bank_folder (bank_names[bank_index]), "*.mlprog");
}

// A copy checks bank and program indices against its own lists, so without this it would refuse
// programs the master can see.
void ZelindeSynthData::copy_bank_lists_to_morph_copies()
{
    for (int n = 0; n < num_morph_sections; ++n)
        for (auto* copy : { left_copies[n], right_copies[n] })
            if (copy != nullptr)
            {
                copy->bank_names = bank_names;
                copy->program_names = program_names;
            }
}

void ZelindeSynthData::update_global_program_index()
{
    if (current_program == -1)
    {
        global_program_index = -1;
        return;
    }
    // Adds the sizes of all banks before the current one: with 3 and 5 programs in the first two,
    // program 4 of bank 2 becomes 4 + 3 + 5 = 12.
    int index = current_program;
    for (int b = 0; b < current_bank && b < program_names.size(); ++b)
        index += program_names[b].size();
    global_program_index = index;
}

void ZelindeSynthData::set_current_bank (int bank_index)
{
    // Only real banks: the index is used to reach the bank's folder and list.
    if (bank_index == current_bank || bank_index < 0 || bank_index >= bank_names.size())
        return;
    current_bank = bank_index;
    // A position in the old bank means nothing in the new one, so the selection is cleared.
    // Choosing the bank already current returns earlier and keeps it.
    current_program = -1;
    global_program_index = -1;
}

void ZelindeSynthData::set_current_program (int index)
{
    // -1 is allowed and means no program. Any other index must lie within the current bank's list,
    // or the selection stays as it is.
    if (index == current_program || index < -1 || index >= get_bank_programs (current_bank).size())
        return;
    current_program = index;
    update_global_program_index();
}

int ZelindeSynthData::get_total_program_count() const
{
    int total = 0;
    for (const auto& list : program_names)
        total += list.size();
    return total;
}

// The reverse of update_global_program_index. It only selects; loading is left to the caller. -1
// goes back to the first bank with no program, and other values out of range are ignored.
void ZelindeSynthData::select_program_by_global_index (int index)
{
    if (index == -1)
    {
        current_bank = 0;
        current_program = -1;
        global_program_index = -1;
        return;
    }
    if (index < 0 || index >= get_total_program_count())
        return;

    int start = 0;
    for (int b = 0; b < program_names.size(); ++b)
    {
        const int end = start + program_names[b].size();
        // With banks of 3 and 5 programs, index 4 fails 4 < 3, then passes 4 < 8, giving bank 1
        // and program 4 - 3 = 1. An empty bank has end equal to start and is passed over.
        if (index < end)
        {
            current_bank = b;
            current_program = index - start;
            global_program_index = index;
            return;
        }
        start = end;
    }
}

// Walks the banks in the same way without changing the selection. An index below zero or past the
// last program gives error_program_name.
juce::String ZelindeSynthData::get_program_name_by_global_index (int index) const
{
    if (index < 0)
        return error_program_name;
    int start = 0;
    for (const auto& list : program_names)
    {
        if (index < start + list.size())
            return list[index - start];
        start += list.size();
    }
    return error_program_name;
}

juce::StringArray ZelindeSynthData::get_bank_programs (int bank_index) const
{
    // Returns a copy of the list, empty for a bank out of range, so callers can use its size as a
    // bound without checking the bank first.
    return juce::isPositiveAndBelow (bank_index, program_names.size()) ? program_names[bank_index] : juce::StringArray();
}

juce::String ZelindeSynthData::get_current_program_name() const
{
    const auto list = get_bank_programs (current_bank);
    return juce::isPositiveAndBelow (current_program, list.size()) ? list[current_program] : error_program_name;
}

juce::String ZelindeSynthData::get_current_bank_name() const
{
    return bank_names[current_bank];
}

bool ZelindeSynthData::load_program()
{
    arp_was_running_at_load = arp->is_on->is_on() || slot->arp_ON_always->is_on();
    // Counts attempts: it goes up even if nothing is selected or the file cannot be read.
    ++program_load_counter;
    if (current_program == -1)
        return false;
    return load_from_file (get_current_bank_name(), get_current_program_name());
}

bool ZelindeSynthData::load_next_program()
{
    const int n = get_current_bank_programs().size();
    // Stays within the current bank and wraps: with 3 programs, 2 is followed by 0. With nothing
    // selected, -1 + 1 gives the first program. An empty bank returns false.
    if (current_program + 1 < n)
        ++current_program;
    else if (n > 0)
        current_program = 0;
    else
        return false;
    update_global_program_index();
    return load_program();
}

bool ZelindeSynthData::load_prev_program()
{
    const int n = get_current_bank_programs().size();
    // Steps back within the bank; from 0, or with nothing selected, it continues at the last
    // program, so 3 programs give index 2.
    if (current_program - 1 >= 0)
        --current_program;
    else if (n - 1 > 0)
        current_program = n - 1;
    else
        return false;
    update_global_program_index();
    return load_program();
}

// Overwrites the selected program's file with the present state; with no selection there is no
// file to replace.
bool ZelindeSynthData::replace_program()
{
    if (current_program == -1)
        return false;
    const auto name = get_current_program_name();
    const bool ok = save_to_file (get_current_bank_name(), name);
    if (ok)
        set_last_program (name, get_current_bank_name());
    return ok;
}

bool ZelindeSynthData::create_program (const juce::String& name)
{
    if (! is_safe_file_name (name))
        return false;
    auto unique = name;
    // An existing program is not overwritten: the name gets a number when it is taken.
    make_unique_program_name (get_current_bank_name(), unique);
    if (! save_to_file (get_current_bank_name(), unique))
        return false;
    refresh_banks_and_programs();
    // The new file can land anywhere in the sorted list, so its index is looked up by name after
    // the scan.
    current_program = get_current_bank_programs().indexOf (unique);
    update_global_program_index();
    set_last_program (name, get_current_bank_name());
    return true;
}

// Moves the file within the current bank and does not write it again, so edits not yet saved stay
// only in memory.
bool ZelindeSynthData::rename_program (const juce::String& new_name)
{
    if (current_program == -1 || ! is_safe_file_name (new_name))
        return false;
    const auto old_file = get_program_file (get_current_bank_name(), get_current_program_name());
    auto unique = new_name;
    make_unique_program_name (get_current_bank_name(), unique);
    if (old_file == juce::File() || ! old_file.existsAsFile())
        return false;
    if (! old_file.moveFileTo (get_bank_folder (get_current_bank_name()).getChildFile (unique + ".mlprog")))
        return false;
    refresh_banks_and_programs();
    current_program = get_current_bank_programs().indexOf (unique);
    update_global_program_index();
    set_last_program (new_name, get_current_bank_name());
    return true;
}

bool ZelindeSynthData::remove_program()
{
    return false;
}

void ZelindeSynthData::make_unique_program_name (const juce::String& bank_name, juce::String& name) const
{
    const auto base = name;
    // If "Pad" and "Pad - 1" exist, the result is "Pad - 2". Each try starts from the base name,
    // so the suffixes do not pile up.
    for (int i = 1; get_program_file (bank_name, name).exists(); ++i)
        name = base + " - " + juce::String (i);
}

void ZelindeSynthData::set_last_program (const juce::String& program_name, const juce::String& bank_name)
{
    last_bank_name = bank_name;
    last_program_name = program_name;
    // An empty name, passed when no program is selected, keeps the text on display. The window is
    // only told to update later, so this call does not wait for any drawing.
    if (program_name.isNotEmpty())
        program_display_name = program_name;
    if (look_and_feel != nullptr && look_and_feel->main_window != nullptr)
        look_and_feel->main_window->triggerAsyncUpdate();
}

//==============================================================================
juce::File ZelindeSynthData::get_theme_file (const juce::String& name) const
{
    return get_themes_folder().getChildFile (name + ".mcol");
}

void ZelindeSynthData::make_unique_theme_name (juce::String& name) const
{
    const auto base = name;
    for (int i = 1; get_theme_file (name).exists(); ++i)
        name = base + " - " + juce::String (i);
}

bool ZelindeSynthData::save_theme (const juce::String& name)
{
    if (look_and_feel == nullptr || ! is_safe_file_name (name))
        return false;
    auto unique = name;
    // A taken name gets a number, so an existing theme stays. The current theme's name changes
    // only once the file has been written.
    make_unique_theme_name (unique);
    juce::XmlElement element (theme_tag);
    UiLookAndFeel::write_colours (look_and_feel->colours, element);
    const bool ok = write_xml_file (element, get_theme_file (unique));
    if (ok)
        current_theme_name = unique;
    return ok;
}

// Unlike save_theme it writes under exactly the given name, replacing a theme already there, and
// leaves a current theme name that is already set unchanged.
bool ZelindeSynthData::save_theme_as_missing_original (const juce::String& name)
{
    if (current_theme_name.isEmpty())
        current_theme_name = "SAVED AS - MISSING ORIGINAL";
    if (look_and_feel == nullptr || ! is_safe_file_name (name))
        return false;
    juce::XmlElement element (theme_tag);
    UiLookAndFeel::write_colours (look_and_feel->colours, element);
    return write_xml_file (element, get_theme_file (name));
}

bool ZelindeSynthData::load_theme (const juce::String& name)
{
    if (look_and_feel == nullptr || ! is_safe_file_name (name))
        return false;
    auto xml = parse_xml_file (get_theme_file (name));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (theme_tag))
        return false;
    // Read into a copy: a theme that hides the texts (all colours transparent, say) is
    // refused and the editor keeps the colours it shows.
    auto colours = look_and_feel->colours;
    UiLookAndFeel::read_colours (colours, *xml);
    if (! UiLookAndFeel::texts_are_visible (colours))
        return false;
    // Only the colour sets and the MIDI learn colour are taken over; the other members of
    // `colours` keep their present state.
    look_and_feel->colours.colour_sets = colours.colour_sets;
    look_and_feel->colours.midi_learn_colour = colours.midi_learn_colour;
    current_theme_name = name;
    return true;
}

juce::StringArray ZelindeSynthData::refresh_theme_list()
{
    theme_names = list_files_matching (get_themes_folder(), "*.mcol");
    return theme_names;
}

bool ZelindeSynthData::remove_theme()
{
    return false;
}

//==============================================================================
void ZelindeSynthData::read_midi_map()
{
    // The parser also gets the address of keep_midi_map_file. While that flag is set,
    // write_midi_map leaves the file on disk alone.
    auto xml = parse_xml_file (get_data_root().getChildFile ("patch.midi"), &keep_midi_map_file);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (midi_map_tag))
        return;
    for (auto* p : program_parameters)
        read_midi_assignment (*xml, *p, processor);
    for (auto* p : global_settings)
        read_midi_assignment (*xml, *p, processor);
}

// Stores the assignments of program parameters and global settings in one element, from the same
// two lists that read_midi_map walks.
void ZelindeSynthData::write_midi_map()
{
    const auto root = get_data_root();
    if (! root.createDirectory() || keep_midi_map_file)
        return;
    juce::XmlElement element (midi_map_tag);
    for (auto* p : program_parameters)
        write_midi_assignment (element, *p);
    for (auto* p : global_settings)
        write_midi_assignment (element, *p);
    write_xml_file (element, root.getChildFile ("patch.midi"));
}

bool ZelindeSynthData::install_factory_content()
{
    const auto root = get_data_root();
    const auto version = root.getChildFile (version_file_name);
    if (version.exists())
        return true;

    // The marker is written only after both archives are fully unpacked, so that an
    // installation that failed half way is tried again at the next start.
    const bool ok = FactoryInstaller::extract (ZelindeFactoryData::factory_programs_zip,
                                               (size_t) ZelindeFactoryData::factory_programs_zipSize, root)
                    && FactoryInstaller::extract (ZelindeFactoryData::factory_themes_zip,
                                                  (size_t) ZelindeFactoryData::factory_themes_zipSize, root)
                    && platform::SafeFileWriter::writeText (version, version_text);
    // Done even after a failure, because part of the programs may have been unpacked already.
    refresh_banks_and_programs();
    return ok;
}

void ZelindeSynthData::load_settings()
{
    // Comes first so that a first start already has its programs listed when the stored bank and
    // program are selected below.
    install_factory_content();

    auto xml = parse_xml_file (get_data_root().getChildFile ("session.mcfg"), &keep_settings_file);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (settings_tag))
        return;

    // Read saturated and limited: a huge stored number would otherwise wrap into days of
    // ignored program changes.
    restore_time_ms = juce::jlimit (0, (int) max_restore_time_ms,
                                    platform::NumberText::intAttribute (*xml, "RESTORE_TIME_IN_MS", 1500));
    for (auto* p : global_settings)
        if (look_and_feel == nullptr || p != &look_and_feel->show_values_always)
            read_parameter (*xml, *p);
    // Reading the setting changes just the one parameter; this call carries it over to the pan
    // controls.
    set_stereo (slot->stereo->is_on());
    // The record switch is among the global settings and would come back as it was saved, so it is
    // turned off at each load that gets this far.
    slot->record->set_value (0.0f);

    if (is_standalone)
    {
        // Bank before program, since a change of bank clears the program. Both setters check the
        // range, so a stored position that no longer exists is ignored.
        set_current_bank (platform::NumberText::intAttribute (*xml, "BANK", 0));
        set_current_program (platform::NumberText::intAttribute (*xml, "PROG", -1));
    }
    current_theme_name = xml->getStringAttribute ("LAST_THEME");
    if (look_and_feel != nullptr)
    {
        // Stored colours that hide the texts would give an editor no one can read: keep the
        // built-in ones then.
        auto colours = look_and_feel->colours;
        UiLookAndFeel::read_colours (colours, *xml);
        if (UiLookAndFeel::texts_are_visible (colours))
        {
            look_and_feel->colours.colour_sets = colours.colour_sets;
            look_and_feel->colours.midi_learn_colour = colours.midi_learn_colour;
        }
    }
}

void ZelindeSynthData::save_settings()
{
    const auto root = get_data_root();
    // With keep_settings_file set, which parse_xml_file is given access to in load_settings, the
    // session file on disk is not overwritten.
    if (! root.createDirectory() || keep_settings_file)
        return;

    juce::XmlElement element (settings_tag);
    element.setAttribute ("RESTORE_TIME_IN_MS", restore_time_ms);
    for (auto* p : global_settings)
        write_parameter (element, *p);
    // Bank and program are stored only when running standalone, the same condition under which
    // load_settings reads them.
    if (is_standalone)
    {
        element.setAttribute ("BANK", current_bank);
        element.setAttribute ("PROG", current_program);
    }
    element.setAttribute ("LAST_THEME", current_theme_name);
    element.setAttribute ("LAST_SAMPLE", make_get_shared_singleton<Status>()->text);
    if (look_and_feel != nullptr)
        UiLookAndFeel::write_colours (look_and_feel->colours, element);
    write_xml_file (element, root.getChildFile ("session.mcfg"));
}

//==============================================================================
void ZelindeSynthData::render_env_preview (ENVData* env_data, juce::Array<float>& values)
{
    // Only the master has lookup tables, so a copy borrows them from its master.
    auto* owner = master != nullptr ? master : this;
    if (env_data == nullptr || owner->tables == nullptr)
        return;
    auto& t = *owner->tables;
    // A local envelope is run sample by sample, apart from any that is sounding. The results are
    // appended to `values`, which is not cleared here.
    ENV env (runtime_notifier, this, env_data, t.sine.data(), t.cosine.data(), t.exponential.data());
    env.use_set_values = true;
    env.start();
    // An envelope that is idle right after its start would add nothing.
    if (env.state == ENV::idle)
        return;

    // The length of the hold, about one second: at 44100 Hz the release begins after 44099 samples
    // of holding.
    int countdown = (int) env.sample_rate;
    // Attack, decay and release are at most 5 s each: a minute bounds any setting.
    const int limit = (int) env.sample_rate * 60;
    float level = 0.0f;
    while (env.state != ENV::idle && values.size() < limit)
    {
        env.process (&level, 1);
        values.add (level);
        // The state is tested first, so the countdown runs only during the hold, and the attack
        // and decay take nothing from it.
        if (env.state == ENV::hold_running && --countdown < 2)
            env.release();
    }
}
