#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The block-sized signal buffers through which the voice's stages pass their signals.
class DataBuffer
{
public:
    explicit DataBuffer (int block_size);

    // Re-allocates every buffer when the size changes (never on the audio thread).
    void resize (int new_block_size);

    int block_size = 0;
    juce::AudioBuffer<float> eq_levels;      // 7
    juce::AudioBuffer<float> eq_outputs;     // 7
    juce::AudioBuffer<float> lfo_outputs;    // 3
    juce::AudioBuffer<float> mfo_outputs;    // 4
    juce::AudioBuffer<float> filter_outputs; // 6: left of section i at i, right at i + 3
    juce::AudioBuffer<float> voice_mix;      // 2
    juce::AudioBuffer<float> osc_outputs;    // 3
    juce::AudioBuffer<float> cycle_starts;   // 1
    juce::AudioBuffer<float> fm_modulator;   // 1
    juce::AudioBuffer<float> out_envelope;   // 1
    juce::AudioBuffer<float> filter_inputs;  // 9: section i, row r at 3i + r
    juce::AudioBuffer<float> input_levels;   // 9
    juce::AudioBuffer<float> filtered_rows;  // 9
    juce::AudioBuffer<float> filter_envs;    // 3
    juce::AudioBuffer<float> mono_scratch;   // 1
    juce::AudioBuffer<float> voice_level;    // 1
};
