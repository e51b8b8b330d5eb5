#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>

// Plays a program as a player first hears it: one held note and a fast phrase at full
// velocity, each on a fresh processor at 44.1 kHz and 120 bpm. The designer levels its
// programs with it and the factory test checks them with it.
class ProgramAudition
{
public:
    static constexpr double rate = 44100.0;
    static constexpr int block = 256;
    static constexpr int signature_size = 56;

    struct Take
    {
        juce::AudioBuffer<float> audio;
        float peak = 0.0f;
        float rms = 0.0f;
        bool finite = true;
    };

    struct Result
    {
        Take held, phrase;
        // Share of the held note's power that is noise: 0 for a pitched sound, 1 for pure noise.
        float noisiness = 0.0f;
        // Band levels of the held note, then the loudness over time of both takes, in dB.
        std::array<float, signature_size> signature {};

        float peak() const { return juce::jmax (held.peak, phrase.peak); }
        bool finite() const { return held.finite && phrase.finite; }
    };

    // The program element is what a program file or the host state holds. Measuring the
    // noisiness takes a second render of the held note; without it, it stays 0.
    static Result audition (const juce::XmlElement& program, int note, bool measure_noisiness = true);
    static Take play_held (const juce::XmlElement& program, int note);
    static Take play_phrase (const juce::XmlElement& program, int note);

    // The keyboard from C1 to C7, where filters, resonance and key tracking make a sound
    // loudest: a phrase climbs two octaves from each of these roots, and held notes walk
    // up every half octave in the low register, where pads and leads peak, then by octaves.
    static constexpr int keyboard_roots[] = { 24, 36, 48, 72 };
    static constexpr int held_walk_notes[] = { 24, 30, 36, 42, 48, 54, 60, 72, 84, 96 };
    // Each note of the walk is held for 1.5 s with 0.2 s between the notes, on one processor.
    static Take play_held_walk (const juce::XmlElement& program);
    // The highest peak of the walk and of the phrases over the keyboard.
    static float keyboard_peak (const juce::XmlElement& program);

    // Largest difference of two signatures in dB: near 0 for renders of the same sound.
    static float signature_distance (const Result& a, const Result& b);
    static bool write_wav (const juce::AudioBuffer<float>& audio, const juce::File& file);
};
