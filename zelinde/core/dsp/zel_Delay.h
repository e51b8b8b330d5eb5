#pragma once

#include "zelinde/core/dsp/LinearRamp.h"
#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

class ZelindeSynthData;

// Tempo-synced feedback delay of up to four bars and the four-bar loop recorder. The lines
// only grow, and only off the audio thread: they are sized at the slowest tempo accepted.
class zel_Delay : public RuntimeListener
{
public:
    static constexpr double slowest_tempo = 20.0;

    zel_Delay (RuntimeNotifyer* n, ZelindeSynthData* synth_data);

    void sample_rate_or_block_changed() override;

    void set_timing (double new_tempo, int reflexion_index, int new_loop_size_index, int smooth_ms) noexcept;
    void process (float* left, float* right, int count, bool stereo, const float* feedback, const float* pan,
                  const float* release, bool record) noexcept;
    void request_clear() noexcept { clear_pending = true; }
    void reset() noexcept;

    ZelindeSynthData* synth_data;
    double tempo = slowest_tempo;
    int write_position = 0;
    int delay_index = -1;
    int target_delay = 0;
    int current_delay = 0;
    int target_length = 1;
    int current_length = 1;
    // A line that has not played since its reset starts at the length of the tempo it first
    // plays at, instead of gliding there from the length it was reset with.
    bool length_pending = true;
    juce::AudioBuffer<float> line;
    int loop_position = 0;
    int loop_size_index = -1;
    int samples_per_bar = 1;
    int loop_length = 1;
    int loop_mode = 1;
    juce::AudioBuffer<float> loop;
    std::atomic<bool> clear_pending { false };
    LinearRamp record_ramp;
    int record_fade = 1;
    int record_countdown = -1;
    zel::PanGains pan_gains;

private:
    bool process_steady (float* const* line_data, float* const* loop_data, float* const* io, int count, bool stereo,
                         const float* feedback, const float* pan, const float* release, bool recording) noexcept;
    void compute (bool delay_part, bool loop_part) noexcept;
    void grow (juce::AudioBuffer<float>& buffer, int samples);
};
