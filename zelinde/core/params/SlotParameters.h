/*
 * Gathers the slot-wide controls as plain pointers to Parameter objects, so other code reads a
 * value through the named member and builds its own ordered lists from them. ZelindeSynthData puts
 * them into program, settings and host lists, and hands some to its morph groups. Setup has two
 * steps: the constructor, then build_morph_controls, which must come before anything indexes the
 * morph arrays.
 */
#pragma once

#include "zelinde/core/params/ParameterGroup.h"

// The parameters a program slot owns itself: sound-wide values, editor preferences,
// the popup controls and the morph controls.
class SlotParameters : public ParameterGroup
{
public:
    // Code that walks the sections indexes morph_state, is_morph_modulated and morph_switch_state
    // from 0 to 3, so each needs an entry per section.
    static constexpr int num_morph_sections = 4;

    explicit SlotParameters (SmoothManager* manager);

    Parameter* stereo;
    Parameter* volume;
    Parameter* glide;
    Parameter* delay;
    Parameter* delay_pan;
    Parameter* delay_reflexion;
    Parameter* record_size;
    Parameter* record_release;
    Parameter* record;
    Parameter* effect_bypass;
    Parameter* shape;
    Parameter* distortion;
    Parameter* octave_offset;
    Parameter* arp_note_offset;
    Parameter* sync;
    Parameter* speed;
    Parameter* smooth_motor_time;
    Parameter* velocity_glide_time;
    Parameter* shift;
    Parameter* midi_pickup_offset;
    Parameter* osci_show_osc[3];
    Parameter* osci_show_flt_env[3];
    Parameter* osci_show_flt[3];
    Parameter* osci_show_eq;
    Parameter* osci_show_out;
    Parameter* osci_show_out_env;
    Parameter* osci_show_range;
    Parameter* auto_close_env_popup;
    Parameter* auto_switch_env_popup;
    Parameter* is_osci_open;
    Parameter* arp_ON_always;
    Parameter* arp_OFF_always;
    Parameter* animate_envs;
    Parameter* animate_sliders;
    Parameter* animate_arp;
    Parameter* animate_poly;
    Parameter* show_tooltips;
    Parameter* slider_rotary;
    Parameter* slider_sensi_rotary;
    Parameter* slider_sensi_linear;
    Parameter* rotary_velocity_mode[2];
    Parameter* only_use_rotary_sliders;
    Parameter* ui_full_size;
    Parameter* ui_scale_factor;

    Parameter* midi_lfo_wave;
    Parameter* midi_lfo_speed;
    Parameter* midi_lfo_offset;
    Parameter* midi_lfo_popup;
    Parameter* midi_env_attack;
    Parameter* midi_env_decay;
    Parameter* midi_env_sustain;
    Parameter* midi_env_sustain_time;
    Parameter* midi_env_release;
    Parameter* midi_env_shape;
    Parameter* midi_env_popup;

    // Built after the parameter groups; see build_morph_controls.
    juce::Array<Parameter*> morph_state;
    juce::Array<Parameter*> is_morph_modulated;
    juce::Array<Parameter*> mfo_power;
    juce::Array<Parameter*> morph_switch_state;
    // Null until the morph controls are built, so lists that include it have to be put together
    // afterwards.
    Parameter* morph_motor_time = nullptr;

    void build_morph_controls();
};
