#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

class ZIRKAudioProcessor;

// The fixed audition every factory preset is levelled and checked with: a held four-note
// chord, its release, then a short rising phrase, at 48 kHz in blocks of 512.
namespace factory
{
constexpr double auditionRate = 48000.0;
constexpr int auditionBlock = 512;

juce::AudioBuffer<float> renderAudition (ZIRKAudioProcessor& processor);

float peakOf (const juce::AudioBuffer<float>& audio);
bool allFinite (const juce::AudioBuffer<float>& audio);

// Mean level in dB of 24 log-spaced bands (60 Hz .. 16 kHz), for the chord and the phrase
// halves, relative to the loudest band: a fingerprint of the timbre.
using Fingerprint = std::array<float, 48>;
Fingerprint fingerprintOf (const juce::AudioBuffer<float>& audio);
// Mean absolute difference in dB between two fingerprints.
float spectralDistance (const Fingerprint& a, const Fingerprint& b);
} // namespace factory
