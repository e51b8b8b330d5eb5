#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/params/SharedFloat.h"

class ENVData;
class ZelindeSynthData;
class SmoothedParameter;

// Five-phase envelope (attack, decay, sustain hold, release, idle) drawn as curved segments.
// A sustain hold shorter than "hold" restarts the attack.
class ENV : public RuntimeListener
{
public:
    enum State
    {
        idle = 0,
        attack_running = 1,
        decay_running = 2,
        hold_running = 3,
        release_running = 4,
        start_requested = 5
    };

    ENV (RuntimeNotifyer* notifier, ZelindeSynthData* synth_data, ENVData* data, const float* sine,
         const float* cosine, const float* exponential);

    void sample_rate_or_block_changed() override {}

    void process (float* out, int count) noexcept;
    int enter_next_phase (int index, bool forced) noexcept;

    void start() noexcept
    {
        state = start_requested;
        enter_next_phase (0, false);
    }
    void release() noexcept
    {
        state = hold_running;
        enter_next_phase (0, true);
    }
    void reset_to_idle() noexcept;
    bool is_active() const noexcept { return state != idle; }

    float time_of (float v) const noexcept;

    // Processors with AVX work out the levels of a curved segment eight at a time (same
    // values); tests switch this off to run the sample-by-sample form.
    static inline bool wide_lanes = true;

    const float* sine;
    const float* cosine;
    const float* exponential;
    float start_level = 0.0f;
    float level = 0.0f;
    // The level at the end of the last process, for the editor.
    SharedFloat shown_level { 0.0f };
    float target = 0.0f;
    int curve = 2;
    float increment = 0.0f;
    float phase = 0.0f;
    float start_phase = 4.712389f;
    float shape_mix = 0.55f;
    float length = 0.0f;
    int remaining = 0;
    bool hold = false;
    int state = idle;
    ZelindeSynthData* synth_data;
    float last_sustain = 0.0f;
    bool track_target = false;
    bool track_level = false;
    ENVData* data;
    // A preview off the audio thread reads the parameters' own values: the smoothed buffers
    // belong to the audio thread and hold its last block, or nothing before the first one.
    bool use_set_values = false;

private:
    float sustain_at (int index) const noexcept;
    float shape_at (int index) const noexcept;
    void begin_segment (float to, float samples, int curve_form, int next_state, int index) noexcept;
};
