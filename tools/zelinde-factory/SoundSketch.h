#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <initializer_list>

class ZelindeSynthData;

// Sets the sections of a program slot in a sound designer's units (milliseconds, hertz,
// semitones) rather than in the parameters' own 0..1 ranges.
class SoundSketch
{
public:
    explicit SoundSketch (ZelindeSynthData& slot) : data (slot) {}

    static float env_time (float ms);   // envelope parameter whose segment lasts ms
    static float cutoff_of (float hz);  // filter cutoff parameter for a frequency

    void set (const juce::String& name, float value);
    void mod (const juce::String& name, float amount);
    float get (const juce::String& name) const;

    // Oscillator i: wave 0 sine, 1 square, 2 saw, 2..3 saw into noise; its level into filter 1;
    // tune in semitones (oscillators 2 and 3).
    SoundSketch& osc (int i, float wave, float level, float tune = 0.0f);
    SoundSketch& hard_sync (int i, bool on = true);
    // The amplitude modulator of the FM section on the given oscillators.
    SoundSketch& fm (float power, float multiple, float swing = 0.0f, float phase = 0.0f, int oscillators = 1);
    SoundSketch& amp (float attack_ms, float decay_ms, float sustain, float release_ms, float shape = 0.0f);
    SoundSketch& env (int id, float attack_ms, float decay_ms, float sustain, float release_ms, float shape = 0.0f);

    // Filter f (0..2): type 1 low-pass, 2 high-pass, 3 band-pass, 5 through.
    SoundSketch& filter (int f, int type, float hz, float resonance, float output = 0.5f, float pan = 0.0f);
    // The filter's envelope opening the cutoff by amount (0..1 of the rest of the range).
    SoundSketch& sweep (int f, float amount, float attack_ms, float decay_ms, float sustain, float release_ms);
    // The filter's LFO on its cutoff; mix -1 envelope only .. 1 LFO only; speed index 0 (16 bars) .. 16 (1/64).
    SoundSketch& wobble (int f, int speed, float amount, float mix = 1.0f, float wave = 0.0f);
    SoundSketch& drive (int f, float amount);
    // Input r of filter f: filter 2 takes filter 1's row r, filter 3 filter 2's rows; a negative level
    // takes the plain oscillator instead.
    SoundSketch& input (int f, int r, float level);
    SoundSketch& input_env (int f, int r, float attack_ms, float decay_ms, float sustain, float release_ms);

    // Seven octave bands from 20 Hz up, mixed against the dry signal.
    SoundSketch& eq (std::array<float, 7> bands, float mix = 1.0f);
    SoundSketch& eq_env (int band, float attack_ms, float decay_ms, float sustain, float release_ms);

    SoundSketch& chorus (float amount);
    // Delay feedback and time as a note-length index: 7 1/24, 8 1/16, 9 1/12, 10 1/8, 11 1/4, 12 3/8, 13 1/2 bar.
    SoundSketch& delay (float feedback, int time, float pan = 0.0f);
    SoundSketch& reverb (float wet, float room, float width = 0.5f);
    SoundSketch& saturate (float amount);
    SoundSketch& glide (float amount);

    // Sixteen steps; tune rest marks a silent step.
    static constexpr int rest = -100;
    SoundSketch& pattern (std::initializer_list<int> tunes, std::initializer_list<float> velocities = {},
                          bool sequencer = false);
    SoundSketch& pattern_feel (int shuffle, bool legato, int speed = 0);

private:
    ZelindeSynthData& data;
};
