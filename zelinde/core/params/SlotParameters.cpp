/*
 * Creates the synth-wide settings that belong to no single oscillator or effect group, plus the
 * controls of the morph sections. The constructor makes the single parameters and the small
 * display arrays; build_morph_controls makes the per-section arrays in a second step and must run
 * before they are indexed. Everything ends up in the base group's lists, so the members here are
 * borrowed pointers, and get_all() returns them in the order of these calls.
 */
#include "zelinde/core/params/SlotParameters.h"

#include "zelinde/core/params/ParameterArrays.h"

// Stored names are written out in full, so renaming a member does not change them. The short names
// follow their own wording and can differ, as with effect_bypass and "FX__mix". Moving a line
// changes that parameter's position in get_all().
SlotParameters::SlotParameters (SmoothManager* manager) : ParameterGroup (manager)
{
    stereo = add_bool ("SD_2_stereo", "AUDIO__stereo", true);
    volume = add_float ("SD_2_volume", "MAIN__volume", 0.0f, 1.0f, 0.9f, 1000, true);
    glide = add_float ("SD_2_glide", "GLOB__note_glide", 0.0f, 1.0f, 0.05f, 1000, true);
    delay = add_float ("SD_2_delay", "FX__delay", 0.0f, 1.0f, 0.0f, 1000, true);
    // A two-sided range gets 2000 steps, which keeps the same 0.001 per step as 1000 steps over
    // 0..1.
    delay_pan = add_float ("SD_2_delay_pan", "FX__delay_pan", -1.0f, 1.0f, 0.0f, 2000, true);
    delay_reflexion = add_int ("SD_2_delay_reflexion", "FX__delay_refexion", 0, 19, 11);
    record_size = add_int ("SD_2_record_size", "FX__record_size", 17, 19, 17);
    record_release = add_float ("SD_2_record_release", "FX__record_release", 0.0f, 1.0f, 1.0f, 1000, true);
    record = add_bool ("SD_2_record", "FX__record", false);
    // A continuous amount that starts at 1, not a switch, whatever the stored name suggests.
    effect_bypass = add_float ("SD_2_effect_bypass", "FX__mix", 0.0f, 1.0f, 1.0f, 1000, true);
    shape = add_float ("SD_2_shape", "EQ__resonance", 0.0f, 1.0f, 0.05f, 1000, true);
    distortion = add_float ("SD_2_distortion", "FX__destroy", 0.0f, 1.0f, 0.6f, 1000, true);
    octave_offset = add_int ("SD_2_octave_offset", "GLOB__octave", -2, 2, 0);
    arp_note_offset = add_int ("SD_2_arp_note_offset", "GLOB__note_offset", 0, 12, 0);
    sync = add_bool ("SD_2_sync", "GLOB__speed_sync", true);
    // 9800 steps over a span of 980 make 0.1 per step. The last argument is false, so no smoother
    // is made for it.
    speed = add_float ("SD_2_speed", "GLOB__speed", 20.0f, 1000.0f, 128.0f, 9800, false);
    // The minimum of 1 keeps this time above zero, while velocity_glide_time below may be 0.
    smooth_motor_time = add_int ("SD_2_smooth_motor_time", "GLOB__smooth_motor_time", 1, 1000, 50);
    velocity_glide_time = add_int ("SD_2_velocity_glide_time", "GLOB__velocity_glide", 0, 999, 30);
    shift = add_bool ("SD_2_shift", "GLOB__shift", false);
    midi_pickup_offset = add_float ("SD_2_midi_pickup_offset", "MIDI__cc_pick_up", 0.0f, 1.0f, 1.0f, 1000, false);
    for (int i = 0; i < 3; ++i)
    {
        // Both names count from 1, so index 0 is "SD_2_osci_show_osc_1". The morph arrays differ:
        // their stored names count from 0.
        const juce::String n (i + 1);
        osci_show_osc[i] = add_bool ("SD_2_osci_show_osc_" + n, "CONF__osci_show_osc_" + n, true);
    }
    for (int i = 0; i < 3; ++i)
    {
        const juce::String n (i + 1);
        // These start off, while the oscillator and filter switches in the loops around them start
        // on.
        osci_show_flt_env[i] = add_bool ("SD_2_osci_show_flt_env_" + n, "CONF__osci_show_flt_env_" + n, false);
    }
    for (int i = 0; i < 3; ++i)
    {
        const juce::String n (i + 1);
        osci_show_flt[i] = add_bool ("SD_2_osci_show_flt_" + n, "CONF__osci_show_flt_" + n, true);
    }
    osci_show_eq = add_bool ("SD_2_osci_show_eq", "CONF__osci_show_eq", false);
    osci_show_out = add_bool ("SD_2_osci_show_out", "CONF__osci_show_out", true);
    osci_show_out_env = add_bool ("SD_2_osci_show_out_env", "CONF__osci_show_out_env", false);
    // Coarser than the other 0..1 floats: 100 steps make 0.01 each.
    osci_show_range = add_float ("SD_2_osci_show_range", "CONF__osci_show_range", 0.0f, 1.0f, 0.05f, 100, false);
    auto_close_env_popup = add_bool ("SD_2_auto_close_env_popup", "POP__auto_close_env_popup", true);
    auto_switch_env_popup = add_bool ("SD_2_auto_switch_env_popup", "POP__auto_switch_env_popup", true);
    is_osci_open = add_bool ("SD_2_is_osci_open", "CONF__is_osci_open", false);
    // Two separate switches, both off at first; setting one does not change the other here.
    arp_ON_always = add_bool ("SD_2_arp_ON_always", "GLOB__arp_ON_always", false);
    arp_OFF_always = add_bool ("SD_2_arp_OFF_always", "GLOB__arp_OFF_always", false);
    animate_envs = add_bool ("SD_2_animate_envs", "CONF__animate_envs", true);
    animate_sliders = add_bool ("SD_2_animate_sliders", "CONF__animate_sliders", true);
    animate_arp = add_bool ("SD_2_animate_arp", "CONF__animate_arp", true);
    animate_poly = add_bool ("SD_2_animate_poly", "CONF__animate_poly", true);
    show_tooltips = add_bool ("SD_2_show_tooltips", "CONF__show_tooltips", true);
    slider_rotary = add_bool ("SD_2_slider_rotary", "CONF__slider_type", false);
    slider_sensi_rotary = add_int ("SD_2_slider_sensi_rotary", "CONF__rotary_sensitivity", 100, 2000, 300);
    slider_sensi_linear = add_int ("SD_2_slider_sensi_linear", "CONF__linear_sensitivity", 200, 5000, 2000);
    rotary_velocity_mode[0] = add_bool ("SD_2_rotary_velocity_mode", "CONF__rotary_velocity_mode", false);
    // Off: JUCE's velocity drag moves a short fader by a few per cent for a drag over its length.
    rotary_velocity_mode[1] = add_bool ("SD_2_rotary_velocity_mode", "CONF__rotary_velocity_mode", false);
    only_use_rotary_sliders = add_bool ("SD_2_only_use_rotary_sliders", "CONF__only_rotary_sliders", false);
    ui_full_size = add_bool ("SD_2_ui_full_size", "CONF__ui_full_size", true);
    ui_scale_factor = add_float ("SD_2_ui_scale_factor", "CONF__ui_scale_factor", 0.6f, 10.0f, 0.7f, 1000, false);

    // From here on the stored group is "MIDI" with id 0, and none of the floats gets a smoother.
    midi_lfo_wave = add_float ("MIDI_0_lfo_wave", "POPUP__lfo_wave", 0.0f, 1.0f, 0.0f, 1000, false);
    midi_lfo_speed = add_int ("MIDI_0_lfo_speed", "POPUP__lfo_speed", 0, 17, 4);
    midi_lfo_offset = add_float ("MIDI_0_lfo_offset", "POPUP__lfo_offset", 0.0f, 1.0f, 0.0f, 1000, false);
    midi_lfo_popup = add_int ("MIDI_0_lfo_popup", "POPUP__open_LFO", 0, 10, 0);
    midi_env_attack = add_float ("MIDI_0_env_attack", "POPUP__env_attack", 0.0f, 1.0f, 0.0f, 1000, false);
    midi_env_decay = add_float ("MIDI_0_env_decay", "POPUP__env_decay", 0.0f, 1.0f, 0.0f, 1000, false);
    midi_env_sustain = add_float ("MIDI_0_env_sustain", "POPUP__env_sustain", 0.0f, 1.0f, 0.0f, 1000, false);
    midi_env_sustain_time = add_float ("MIDI_0_env_sustain_time", "POPUP__env_sustain_time", 0.0f, 1.0f, 0.0f, 1000, false);
    midi_env_release = add_float ("MIDI_0_env_release", "POPUP__env_release", 0.0f, 1.0f, 0.0f, 1000, false);
    midi_env_shape = add_float ("MIDI_0_env_shape", "POPUP__env_shape", -1.0f, 1.0f, 0.0f, 2000, false);
    midi_env_popup = add_int ("MIDI_0_env_popup", "POPUP__open_ENV", 0, 19, 0);
}

// Call it once, after construction. A second call would add another full set under the same names
// to the group, and the members would point to the new set while the old one stayed in get_all().
void SlotParameters::build_morph_controls()
{
    // Temporary owners: adopt empties each one, so nothing is deleted when they go out of scope.
    juce::OwnedArray<Parameter> state, modulated, power, toggles;
    // with_id is left at false, so the short names carry no id: section 0 is stored as
    // "SD_2_morph_state_0" and shown as "SD_morph_1".
    make_parameter_array (state, num_morph_sections, 0.0f, 1.0f, 0.0f, 1000, { "SD", 2, "morph_state", "SD", "morph" });
    make_bool_parameter_array (modulated, num_morph_sections, false,
                               { "SD", 2, "is_morph_modulated", "MFO", "is_morph_mod" });
    make_parameter_array (power, num_morph_sections, 0.0f, 1.0f, 0.0f, 1000,
                          { "SD", 2, "mfo_power", "SD", "morph_mod_power" });
    make_bool_parameter_array (toggles, num_morph_sections, false, { "SD", 2, "morph_switch_state", "SD", "morph_tgl" });
    // The arrays are adopted whole, so get_all() lists the states of all sections first, then the
    // modulation switches, powers and toggles. The same index in the four arrays means the same
    // section.
    morph_state = adopt (state);
    is_morph_modulated = adopt (modulated);
    mfo_power = adopt (power);
    morph_switch_state = adopt (toggles);
    // One parameter rather than an array, so it has no section index; it comes last in get_all().
    morph_motor_time = add_int ("SD_2_morph_motor_time", "CONF__morph_motor", 20, 20000, 1000);
}
