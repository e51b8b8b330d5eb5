#pragma once

#include "zelinde/core/dsp/BandLimitedGenerator.h"
#include "zelinde/core/dsp/PerfectCycleCounter.h"
#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/dsp/ZelDsp.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

class DataBuffer;
class Parameter;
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

    // Processors with AVX work out four impulse trains at once (same values); tests switch
    // this off to run the two-lane form.
    static inline bool wide_lanes = true;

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

    // The waveforms of a run of samples: the control pass queues each sample's shape at its
    // phase and period, with its impulse trains (two sines each) in one list in order; the
    // list is then worked out for the whole run, each independent of the others, and the
    // integrators and blends follow in order.
    struct ShapeRun
    {
        static constexpr int size = 64;
        // Saws and squares alike are sn / (q s) of the sines s of a and sn of count times a,
        // with q the period (saw) or half of it (square).
        struct Impulses
        {
            static constexpr int most = 2 * size;
            double a[most], count[most], q[most];
            bool square[most];
            double* out[most];
            int used = 0;

            void add (double phase, double n, double period, bool is_square, double* result) noexcept
            {
                a[used] = phase;
                count[used] = n;
                q[used] = is_square ? period * 0.5 : period;
                square[used] = is_square;
                out[used] = result;
                ++used;
            }
        };
        bool active[size];
        float w[size], sine_value[size], noise[size];
        double dc[size];
        double saw_b[size], square_b[size];
        Impulses impulses;
    };

protected:
    // Only the shapes that carry weight are computed: each band-limited one costs two sines.
    // Their leaky integrators settle within a few periods once a shape is blended in again.
    static bool needs_square (float w) noexcept { return w <= 1.0f ? w != 0.0f : (w != 2.0f && w <= 2.0f); }
    // Inline: the oscillators call these once per sample.
    void queue_shape (ShapeRun& run, int j, float w, double shift) noexcept
    {
        run.active[j] = true;
        run.w[j] = w;
        if (w <= 1.0f)
            run.sine_value[j] = zel::table_lookup (sine, (float) (shift + cycle.phase));
        else
        {
            run.impulses.add (cycle.half_phase + shift - generator.saw_offset, generator.saw_count, generator.period, false, run.saw_b + j);
            run.dc[j] = generator.dc;
            if (! (w <= 2.0f))
                run.noise[j] = 2.0f * std::min (noise.nextFloat(), 0.9999999f) - 1.0f;
        }
        if (needs_square (w))
            run.impulses.add (cycle.phase + shift - generator.square_offset, generator.square_count, generator.period, true, run.square_b + j);
    }
    static void skip_shape (ShapeRun& run, int j) noexcept { run.active[j] = false; }
    // True when the block's wave stays at 0 (the plain sine).
    bool is_sine_only (const float* wave, int count) const noexcept;

public:
    // Works out the queued impulse trains and empties the list for the next run.
    static void work_out_impulses (ShapeRun& run) noexcept;

protected:
    // Sample j's shape through the integrators of g: the loops pass a local copy of the
    // generator, which stays in registers where the members would go through memory.
    static float shape_at (const ShapeRun& run, int j, BandLimitedGenerator& generator) noexcept
    {
        const float w = run.w[j];
        if (w <= 1.0f)
        {
            if (w == 0.0f)
                return run.sine_value[j];
            return (1.0f - w) * run.sine_value[j] + w * generator.integrate_square (run.square_b[j]);
        }
        const float saw = generator.integrate_saw (run.saw_b[j], run.dc[j]);
        if (w == 2.0f) // the plain saw, the commonest shape: the square has no weight
            return saw;
        if (w <= 2.0f)
            return (2.0f - w) * generator.integrate_square (run.square_b[j]) + (w - 1.0f) * saw;
        return (w - 2.0f) * run.noise[j] + (3.0f - w) * saw;
    }

public:
    // The pitches of a run of samples. Under vibrato the note moves every sample, and each new
    // frequency costs an exp2 and five divisions: the notes are queued first (in order, the
    // glide advancing), then the new frequencies' states are worked out together, four lanes
    // at once where AVX allows, with the same operations as one at a time.
    struct PitchRun
    {
        static constexpr int size = ShapeRun::size;
        bool changed[size];
        bool gliding[size];
        int entry[size];
        int used = 0;
        bool retuned = false; // an outside tuning master sets the pitches
        double f[size], half_increment[size], period[size];
        double saw_count[size], square_count[size], saw_offset[size], square_offset[size], dc[size];
    };

protected:

    // Pitch of the next sample in semitones (the glide advances).
    float next_note (float tune) noexcept
    {
        if (glide_remaining > 0)
            --glide_remaining;
        return target_note + tune + (float) glide_remaining * glide_step;
    }
    // Queues sample j's note; true when its frequency differs from the previous sample's.
    bool queue_pitch (PitchRun& run, int j, float note) noexcept
    {
        run.changed[j] = false;
        if (note == last_note)
            return false;
        last_note = note;
        const double f = run.retuned ? retuned_frequency (note) : frequency_of (note);
        if (f == last_frequency)
            return false;
        last_frequency = f;
        run.changed[j] = true;
        run.entry[j] = run.used;
        run.f[run.used++] = f;
        return true;
    }
    double frequency_of (float note) const noexcept
    {
        // exp2 rather than pow (2, x): a quarter of the time under vibrato, where the note moves
        // every sample; the two differ in the last bit of one result in a thousand.
        const double f = 440.0 * std::exp2 (((double) note - 69.0) / 12.0);
        // Offsets can push a note far past the keyboard: keep the pitch audible and below Nyquist.
        return juce::jlimit (5.0, sample_rate * 0.45, std::isfinite (f) ? f : 5.0);
    }
    // A new run of pitches.
    void begin_pitches (PitchRun& run) const noexcept;
    double retuned_frequency (float note) const noexcept;
    // The counter's and the generator's state for every queued frequency.
    void work_out_pitches (PitchRun& run) const noexcept;
    // Sample j's frequency takes effect (nothing changes when it did not move).
    void apply_pitch (const PitchRun& run, int j) noexcept
    {
        if (run.changed[j])
            set_pitch_state (run, run.entry[j]);
    }
    void set_pitch_state (const PitchRun& run, int e) noexcept;
    static void work_out_pitch (PitchRun& run, int e, double rate) noexcept;

public:
    static float apply_fm (float r, float p, float h, float m) noexcept
    {
        if (p == 0.0f)
            return r;
        return p * (h * m * m * m * r + (1.0f - h) * m * r) + (1.0f - p) * r;
    }
    // apply_fm over a run of samples with no declick fade (the same steps, written so that the
    // compiler takes several samples at once). `power` and `phase` are the run's own values.
    static void apply_fm_run (float* out, const float* raw, const float* power, const float* phase, const float* modulator,
                              int count) noexcept;

protected:
    // The run's values of a parameter: its buffer, or its plain value read sample by sample
    // into `scratch` as value_at reads it.
    static const float* run_values (const float* values, const Parameter* p, int base, int count, float* scratch) noexcept;
    void restart_phase() noexcept;
    int min_glide_samples = 0;
};
