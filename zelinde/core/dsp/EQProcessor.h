#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"

#include <juce_core/juce_core.h>

#include <memory>

class DataBuffer;
class EQData;
class ZelindeSynthData;

// Seven octave bands, each a ladder low-pass at its top edge followed by a Butterworth
// high-pass at its bottom edge, mixed back against the dry signal.
class EQProcessor : public RuntimeListener
{
public:
    static constexpr int num_bands = 7;
    // Eight-lane bands where the processor has AVX; off, the four-lane form runs everywhere.
    static inline bool wide_lanes = true;

    EQProcessor (RuntimeNotifyer* n, ZelindeSynthData* synth_data, DataBuffer* buffer);

    void sample_rate_or_block_changed() override;

    void reset_bands() noexcept;
    void process (float* values, int count) noexcept;

    // process() in its phases, for a caller that runs the bands itself (the filter sections'
    // shared pass): take the bands' high-pass coefficients for the block, mix a range of
    // band outputs back into the signal, hand the high-passes' state back.
    void begin_block() noexcept;
    void mix (float* values, int start, int count) noexcept;
    void end_block() noexcept;

    struct HighPass
    {
        juce::SpinLock lock;
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        float z1 = 0.0f, z2 = 0.0f;
        bool changed = false;
    };

    float top[num_bands];
    float bottom[num_bands];
    HighPass high_passes[num_bands];

    // The seven band ladders side by side (one lane per band, padded to eight), so that a
    // sample of all bands is computed in vector steps.
    static constexpr int lanes = 8;
    static constexpr int chunk = 64; // samples whose band inputs and outputs are moved at once
    struct Ladders
    {
        alignas (32) float p[lanes] {}, k[lanes] {}, ratio[lanes] {};
        alignas (32) float y1[lanes] {}, y2[lanes] {}, y3[lanes] {}, y4[lanes] {};
        alignas (32) float x_old[lanes] {}, y1_old[lanes] {}, y2_old[lanes] {}, y3_old[lanes] {};
        alignas (32) float b0[lanes] {}, b1[lanes] {}, b2[lanes] {}, a1[lanes] {}, a2[lanes] {};
        alignas (32) float z1[lanes] {}, z2[lanes] {};
    } ladders;
    bool locked[num_bands] {}; // the bands whose high-pass this block holds
    ZelindeSynthData* synth_data;
    EQData* data;
    DataBuffer* data_buffer;
};
