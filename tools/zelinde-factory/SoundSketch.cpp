/*
 * Translates a sound designer's terms into named parameters of one program slot. The chained
 * methods build names such as "FLT_0_cutoff" and pass them to set() or mod(), which look the
 * parameter up and clamp what they write; env_time() and cutoff_of() convert times and frequencies
 * beforehand. Everything is written to the slot at once, so where two calls touch the same
 * parameter, the later one wins.
 */
#include "SoundSketch.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <cmath>

namespace
{
juce::String name_of (const char* group, int id, const juce::String& word)
{
    return juce::String (group) + "_" + juce::String (id) + "_" + word;
}
} // namespace

// The constant 53.5982 is e^4 - 1, which makes 5000 ms come out as log (e^4) / 4 = 1. In between,
// short times get most of the range: 100 ms gives about 0.18. Times outside 1 ms to 5 s are
// clamped to the ends.
float SoundSketch::env_time (float ms)
{
    // Inverse of the envelope's time law: 1 ms at 0 to 5 s at 1.
    return juce::jlimit (0.0f, 1.0f, std::log (1.0f + juce::jmax (0.0f, ms - 1.0f) / 4999.0f * 53.5982f) / 4.0f);
}

// The same curve as env_time(), from 35 Hz at 0 to 22 kHz at 1; 1000 Hz gives about 0.30.
float SoundSketch::cutoff_of (float hz)
{
    return juce::jlimit (0.0f, 1.0f, std::log (1.0f + juce::jmax (0.0f, hz - 35.0f) / 21965.0f * 53.5982f) / 4.0f);
}

// An unknown name stops a debug build at the assertion and is ignored in a release build. Values
// outside the parameter's own range are clamped, not rejected.
void SoundSketch::set (const juce::String& name, float value)
{
    auto* p = data.find_parameter (name);
    jassert (p != nullptr);
    if (p != nullptr)
        p->set_value_silent (juce::jlimit (p->info->min_value, p->info->max_value, value));
}

// Sets the parameter's modulation depth and leaves its value alone. A parameter that can't be
// modulated is treated like an unknown name.
void SoundSketch::mod (const juce::String& name, float amount)
{
    auto* p = data.find_parameter (name);
    jassert (p != nullptr && p->is_modulatable());
    if (p != nullptr && p->is_modulatable())
        p->modulation = juce::jlimit (-1.0f, 1.0f, amount);
}

// An unknown name reads as 0 in a release build, which can't be told from a real 0.
float SoundSketch::get (const juce::String& name) const
{
    auto* p = data.find_parameter (name);
    jassert (p != nullptr);
    return p != nullptr ? p->value.load() : 0.0f;
}

SoundSketch& SoundSketch::osc (int i, float wave, float level, float tune)
{
    set (name_of ("OSC", i, "wave"), wave);
    set (name_of ("FLT", 0, "input_sustain_" + juce::String (i)), level);
    // The first oscillator's tune argument is ignored. For the others it is written on every call,
    // so leaving it out resets the tuning to 0.
    if (i > 0)
        set (name_of ("OSC", i, "octave"), tune);
    return *this;
}

SoundSketch& SoundSketch::hard_sync (int i, bool on)
{
    set (name_of ("OSC", i, "sync"), on ? 1.0f : 0.0f);
    return *this;
}

SoundSketch& SoundSketch::fm (float power, float multiple, float swing, float phase, int oscillators)
{
    // The argument is a bit mask: 1 selects oscillator 0, and 5 selects 0 and 2. Oscillators left
    // out keep their power, while the three settings below are written once, under OSC_0.
    for (int i = 0; i < 3; ++i)
        if ((oscillators >> i) & 1)
            set (name_of ("OSC", i, "fm_power"), power);
    set ("OSC_0_fm_multi", multiple);
    set ("OSC_0_fm_swing", swing);
    set ("OSC_0_fm_phase", phase);
    return *this;
}

SoundSketch& SoundSketch::amp (float attack_ms, float decay_ms, float sustain, float release_ms, float shape)
{
    // Envelope ids are shared out by number: 0 to 2 belong to the filters, 3 is the amplitude, 100
    // to 108 the filter inputs and 200 to 206 the equaliser bands.
    return env (3, attack_ms, decay_ms, sustain, release_ms, shape);
}

SoundSketch& SoundSketch::env (int id, float attack_ms, float decay_ms, float sustain, float release_ms, float shape)
{
    set (name_of ("ENV", id, "attack"), env_time (attack_ms));
    set (name_of ("ENV", id, "decay"), decay_ms <= 0.0f ? 0.0f : env_time (decay_ms));
    set (name_of ("ENV", id, "sustain"), sustain);
    set (name_of ("ENV", id, "release"), env_time (release_ms));
    set (name_of ("ENV", id, "shape"), shape);
    return *this;
}

SoundSketch& SoundSketch::filter (int f, int type, float hz, float resonance, float output, float pan)
{
    set (name_of ("FLT", f, "filter_type"), (float) type);
    set (name_of ("FLT", f, "cutoff"), cutoff_of (hz));
    set (name_of ("FLT", f, "resonance"), resonance);
    set (name_of ("FLT", f, "output"), output);
    set (name_of ("FLT", f, "pan"), pan);
    return *this;
}

SoundSketch& SoundSketch::sweep (int f, float amount, float attack_ms, float decay_ms, float sustain, float release_ms)
{
    // No shape is passed on, so this resets the envelope's shape to 0; a call to env() with
    // another shape has to come afterwards.
    env (f, attack_ms, decay_ms, sustain, release_ms);
    set (name_of ("FLT", f, "modulate_cutoff"), 1.0f);
    mod (name_of ("FLT", f, "cutoff"), amount);
    // Selects the envelope alone. wobble() writes the same depth and mix, so to use both on one
    // filter, call sweep() first and then wobble() with a mix between -1 and 1.
    set (name_of ("FLT", f, "adsr_lfo_mix"), -1.0f);
    return *this;
}

SoundSketch& SoundSketch::wobble (int f, int speed, float amount, float mix, float wave)
{
    set (name_of ("LFO", f, "speed"), (float) speed);
    set (name_of ("LFO", f, "wave"), wave);
    set (name_of ("FLT", f, "modulate_cutoff"), 1.0f);
    mod (name_of ("FLT", f, "cutoff"), amount);
    set (name_of ("FLT", f, "adsr_lfo_mix"), mix);
    return *this;
}

SoundSketch& SoundSketch::drive (int f, float amount)
{
    set (name_of ("FLT", f, "distortion"), amount);
    return *this;
}

SoundSketch& SoundSketch::input (int f, int r, float level)
{
    set (name_of ("FLT", f, "input_sustain_" + juce::String (r)), level);
    return *this;
}

SoundSketch& SoundSketch::input_env (int f, int r, float attack_ms, float decay_ms, float sustain, float release_ms)
{
    set (name_of ("FLT", f, "input_hold_" + juce::String (r)), 0.0f);
    // Three rows per filter: row 2 of filter 1 has envelope 100 + 3 + 2 = 105. The row's level
    // stays as input() or osc() set it.
    return env (100 + 3 * f + r, attack_ms, decay_ms, sustain, release_ms);
}

SoundSketch& SoundSketch::eq (std::array<float, 7> bands, float mix)
{
    for (int b = 0; b < 7; ++b)
        set ("EQ_2_velocity_" + juce::String (b), bands[(size_t) b]);
    set ("EQ_2_mix", mix);
    // Also clears SD_2_shape, so a value meant to stay there must be set after this call.
    set ("SD_2_shape", 0.0f);
    return *this;
}

SoundSketch& SoundSketch::eq_env (int band, float attack_ms, float decay_ms, float sustain, float release_ms)
{
    set ("EQ_2_hold_" + juce::String (band), 0.0f);
    return env (200 + band, attack_ms, decay_ms, sustain, release_ms);
}

SoundSketch& SoundSketch::chorus (float amount)
{
    set ("CHR_2_modulation", amount);
    return *this;
}

SoundSketch& SoundSketch::delay (float feedback, int time, float pan)
{
    set ("SD_2_delay", feedback);
    set ("SD_2_delay_reflexion", (float) time);
    set ("SD_2_delay_pan", pan);
    return *this;
}

SoundSketch& SoundSketch::reverb (float wet, float room, float width)
{
    set ("VERB_2_dry-wet", wet);
    set ("VERB_2_room", room);
    set ("VERB_2_width", width);
    return *this;
}

SoundSketch& SoundSketch::saturate (float amount)
{
    set ("SD_2_distortion", amount);
    return *this;
}

SoundSketch& SoundSketch::glide (float amount)
{
    set ("SD_2_glide", amount);
    return *this;
}

SoundSketch& SoundSketch::pattern (std::initializer_list<int> tunes, std::initializer_list<float> velocities, bool sequencer)
{
    jassert (tunes.size() == 16 && (velocities.size() == 0 || velocities.size() == 16));
    int s = 0;
    for (int t : tunes)
    {
        const juce::String i (s++);
        // A rest is written as a step switched off with tune 0, so the marker -100 never reaches
        // the tune parameter.
        set ("ARP_2_step_" + i, t == rest ? 0.0f : 1.0f);
        set ("ARP_2_tune_" + i, t == rest ? 0.0f : (float) t);
    }
    s = 0;
    for (float v : velocities)
        set ("ARP_2_velocity_" + juce::String (s++), v);
    // Runs on from where the given velocities stopped. With none given, it fills all sixteen
    // steps, accenting 0, 4, 8 and 12 at 1.0 and leaving the others at 0.8.
    for (; s < 16; ++s)
        set ("ARP_2_velocity_" + juce::String (s), s % 4 == 0 ? 1.0f : 0.8f);
    set ("ARP_2_is_seq", sequencer ? 1.0f : 0.0f);
    set ("ARP_2_is_on", 1.0f);
    return *this;
}

// Changes only how the pattern runs; pattern() is what switches it on.
SoundSketch& SoundSketch::pattern_feel (int shuffle, bool legato, int speed)
{
    set ("ARP_2_shuffle", (float) shuffle);
    set ("ARP_2_connect", legato ? 1.0f : 0.0f);
    set ("ARP_2_speed_multi", (float) speed);
    return *this;
}
