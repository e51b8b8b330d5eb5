#pragma once

#include "zelinde/core/BandLimitedGenerator.h"
#include "zelinde/core/PerfectCycleCounter.h"
#include "zelinde/core/RuntimeListener.h"

#include <juce_core/juce_core.h>

class DataBuffer;
class ZelindeSynthData;
class OSCData;
class FMOscData;

// What the master and the second oscillators share: glide, pitch with retuning, the
// morphable waveform (sine, square, saw, noise), FM and the declick fade.
class OscillatorCore : public RuntimeListener
{
public:
    OscillatorCore (RuntimeNotifyer* n, ZelindeSynthData* synth_data, DataBuffer* buffer, OSCData* own);

    void sample_rate_or_block_changed() override {}

    // New target note; `offset` picks the sample of this block's glide buffer.
    void set_note (float note, int offset) noexcept;

    int glide_remaining = 0;
    float glide_step = 0.0f;
    float fade_length = 10.0f;
    int fade_remaining = 0;
    float last_output = 0.0f;
    float fade_from = 0.0f;
    float target_note = 60.0f;
    float last_note = -1000.0f;
    double last_frequency = 0.0;
    bool waiting_for_sync = false;
    PerfectCycleCounter cycle;
    BandLimitedGenerator generator;
    const float* sine;
    juce::Random noise;

    DataBuffer* data_buffer;
    ZelindeSynthData* synth_data;
    OSCData* own;
    FMOscData* fm;

protected:
    // Pitch of the next sample in semitones (the glide advances).
    float next_note (float tune) noexcept;
    // Recomputes the frequency-dependent state; true when the frequency changed.
    bool update_frequency (float note) noexcept;
    float waveform (float w, double shift) noexcept;
    static float apply_fm (float r, float power, float fm_phase, float m) noexcept;
    void restart_phase() noexcept;
    int min_glide_samples = 0;
};
