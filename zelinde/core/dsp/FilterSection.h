#pragma once

#include "zelinde/core/dsp/ENV.h"
#include "zelinde/core/dsp/LadderPair.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <memory>

class DataBuffer;
class EQSection;
class FilterData;
class ZelindeSynthData;

// One of the three filter sections: per-input levels and envelopes, a modulation signal of
// envelope and LFO, the ladder rows with drive, output level, distortion and pan. Section 3
// also sums the sections into the voice mix.
class FilterSection
{
public:
    FilterSection (RuntimeNotifyer* n, ZelindeSynthData* synth_data, int index, const float* sine,
                   const float* cosine, const float* exponential);

    void process (int count) noexcept;
    void release_envelopes() noexcept;
    void retrigger_envelopes() noexcept;
    void envelopes_to_idle() noexcept;
    // Clears every ladder's state (rows and their fade copies), keeping coefficients and types.
    void clear_filter_states() noexcept;

    std::unique_ptr<LadderPair> rows[3];
    ENV filter_env;
    std::unique_ptr<ENV> input_envs[3];
    int index;
    ZelindeSynthData* synth_data;
    FilterData* data;
    DataBuffer* data_buffer;
    zel::PanGains pan_gains;
    AnalogFilter coefficients; // the section's cutoff and resonance, shared by its rows

    // Where the processor has AVX: the chained ladder types on eight lanes, and the three
    // sections' rows in one shared pass. Off, the four-lane form runs section by section.
    static inline bool wide_lanes = true;

    // The three sections of a voice in order, then the equalizer (where given), as their
    // process calls would give. In the shared pass the equalizer's bands run a chunk behind
    // the last section.
    static void process_sections (FilterSection* const* sections, EQSection* eq, int count) noexcept;

private:
    void process_front (int count) noexcept;
    void write_inputs (int start, int count) noexcept;
    void filter_rows (int count) noexcept;
    void process_back (int count) noexcept;
    void modulate_output (int count) noexcept;
    void process_back (int start, int count) noexcept; // after modulate_output for the block
    bool rows_fade_together() const noexcept;
    int block_type = 8; // the type read at the start of the block, which all phases use
    // No crossfade, and rows of one type: the section's rows can run in the shared pass.
    bool joins_shared_pass() const noexcept;
    void filter_rows_in_lanes (int count, int type) noexcept;
    static void filter_rows_together (FilterSection* const* sections, EQSection* eq, int count) noexcept;
};
