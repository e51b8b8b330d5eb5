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

    // The program element is what a program file or the host state holds.
    static Result audition (const juce::XmlElement& program, int note);
    static Take play_held (const juce::XmlElement& program, int note);
    static Take play_phrase (const juce::XmlElement& program, int note);

    // A phrase climbs two octaves from its note, so phrases from these roots play the
    // keyboard from C1 to C7: where filters, resonance and key tracking are loudest.
    static constexpr int keyboard_roots[] = { 24, 48, 72 };
    // The highest peak of the phrases over the keyboard.
    static float keyboard_peak (const juce::XmlElement& program);

    // Largest difference of two signatures in dB: near 0 for renders of the same sound.
    static float signature_distance (const Result& a, const Result& b);
    static bool write_wav (const juce::AudioBuffer<float>& audio, const juce::File& file);
};
