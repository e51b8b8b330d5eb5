#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

class ZIRKAudioProcessor;

// The fixed audition every factory preset is levelled and checked with: a held four-note
// chord, its release, then a short rising phrase, at 48 kHz in blocks of 512.
namespace factory
{
constexpr double auditionRate = 48000.0;
constexpr int auditionBlock = 512;

juce::AudioBuffer<float> renderAudition (ZIRKAudioProcessor& processor);

// The whole keyboard at full velocity: for each octave from C1 (note 24) to C7 (note 96) an
// eight-note chord, held until the amplitude envelope has settled and released, then a rising
// phrase. Each octave's chord and phrase are one segment of the result.
struct Segment
{
    int start = 0, length = 0;
    juce::String what;
};
juce::AudioBuffer<float> renderKeyboard (ZIRKAudioProcessor& processor, std::vector<Segment>& segments);

// The largest |mean| of any channel over any segment: the DC a player hears as offset.
float worstMeanOf (const juce::AudioBuffer<float>& audio, const std::vector<Segment>& segments, juce::String* where = nullptr);

// What every factory preset keeps to over the keyboard: peaks below -1 dBFS, |mean| below 0.005.
constexpr float keyboardPeakLimit = 0.891f, keyboardMeanLimit = 0.005f;

float peakOf (const juce::AudioBuffer<float>& audio);
bool allFinite (const juce::AudioBuffer<float>& audio);

// Mean level in dB of 24 log-spaced bands (60 Hz .. 16 kHz), for the chord and the phrase
// halves, relative to the loudest band: a fingerprint of the timbre.
using Fingerprint = std::array<float, 48>;
Fingerprint fingerprintOf (const juce::AudioBuffer<float>& audio);
// Mean absolute difference in dB between two fingerprints.
float spectralDistance (const Fingerprint& a, const Fingerprint& b);
} // namespace factory
