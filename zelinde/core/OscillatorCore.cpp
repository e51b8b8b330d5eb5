/*
 * Provides the building blocks from which derived oscillators make a sample. set_note prepares a
 * glide that next_note walks through, update_frequency turns the resulting pitch into the state of
 * cycle and generator, and waveform reads that state to produce the shape. apply_fm and
 * restart_phase then handle modulation and clean restarts.
 */
#include "zelinde/core/OscillatorCore.h"

#include "zelinde/core/DataBuffer.h"
#include "zelinde/core/FMOscData.h"
#include "zelinde/core/OSCData.h"
#include "zelinde/core/ParameterBuffers.h"
#include "zelinde/core/ZelDsp.h"
#include "zelinde/core/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>

OscillatorCore::OscillatorCore (RuntimeNotifyer* n, ZelindeSynthData* sd, DataBuffer* b, OSCData* o)
    : RuntimeListener (n), cycle (n), sine (sd->tables->sine.data()), noise (juce::Random::getSystemRandom().nextInt64()),
      data_buffer (b), synth_data (sd), own (o), fm (sd->fm_osc.get())
{
}

void OscillatorCore::set_note (float x, int offset) noexcept
{
    x += (float) synth_data->slot->octave_offset->get_int_value() * 12.0f;
    const float* glide = zel::values_of (synth_data->slot->glide);
    // Keeps the offset inside the glide buffer, even for a block size of zero.
    const int index = juce::jlimit (0, juce::jmax (0, data_buffer->block_size - 1), offset);
    const float g = zel::value_at (glide, synth_data->slot->glide, index);
    // A repeated note with no glide under way falls through to the direct jump.
    if (g != 0.0f && (x != target_note || glide_remaining > 0))
    {
        int samples = (int) (sample_rate * 0.5 * (double) g);
        samples = std::max (samples, min_glide_samples);
        x = juce::jlimit (1.0f, 127.0f, x);
        if (samples > 0)
        {
            // The current pitch is the target plus remaining times step, so a new glide starts
            // where the old one stands. From 60 to 72 over 12000 samples the step is -0.001, and
            // the first sample is 60.001. The old target and count must be read before they are
            // replaced.
            glide_step = (target_note - x + (float) glide_remaining * glide_step) / (float) samples;
            glide_remaining = samples;
            target_note = x;
            return;
        }
    }
    glide_step = 0.0f;
    glide_remaining = 0;
    target_note = x;
}

float OscillatorCore::next_note (float tune) noexcept
{
    // Counting down first makes the last glide sample land exactly on the target.
    if (glide_remaining > 0)
        --glide_remaining;
    return target_note + tune + (float) glide_remaining * glide_step;
}

bool OscillatorCore::update_frequency (float note) noexcept
{
    if (note == last_note)
        return false;
    last_note = note;
    double f;
    if (synth_data->tuning != nullptr && synth_data->tuning->tuning_source == TuningMaster::source_master)
        f = synth_data->tuning->note_to_frequency (note);
    else
        f = 440.0 * std::pow (2.0, ((double) note - 69.0) / 12.0);
    // Offsets can push a note far past the keyboard: keep the pitch audible and below Nyquist.
    f = juce::jlimit (5.0, sample_rate * 0.45, std::isfinite (f) ? f : 5.0);
    // Different notes can be limited to the same frequency, and then nothing needs updating.
    if (f == last_frequency)
        return false;
    last_frequency = f;
    cycle.set_frequency (f);
    generator.set_period (cycle.period);
    return true;
}

// w runs through sine at 0, square at 1, saw at 2 and noise at 3, blending neighbours: 2.25 is a
// quarter noise and three quarters saw.
float OscillatorCore::waveform (float w, double shift) noexcept
{
    // Only the shapes that carry weight are computed: each band-limited one costs two sines.
    // Their leaky integrators settle within a few periods once a shape is blended in again.
    if (w <= 1.0f)
    {
        const float sin_value = zel::table_lookup (sine, (float) (shift + cycle.phase));
        if (w == 0.0f)
            return sin_value;
        return (1.0f - w) * sin_value + w * generator.square (cycle.phase, shift);
    }
    const float saw = generator.saw (cycle.half_phase, shift);
    if (w == 2.0f) // the plain saw, the commonest shape: the square has no weight
        return saw;
    if (w <= 2.0f)
        return (2.0f - w) * generator.square (cycle.phase, shift) + (w - 1.0f) * saw;
    const float n = 2.0f * std::min (noise.nextFloat(), 0.9999999f) - 1.0f;
    return (w - 2.0f) * n + (3.0f - w) * saw;
}

float OscillatorCore::apply_fm (float r, float p, float h, float m) noexcept
{
    if (p == 0.0f)
        return r;
    // p sets the depth, and h moves from m * r towards m cubed * r.
    return p * (h * m * m * m * r + (1.0f - h) * m * r) + (1.0f - p) * r;
}

void OscillatorCore::restart_phase() noexcept
{
    cycle.phase = cycle.half_phase = 0.0;
    cycle.cycle_start = true;
    generator.reset();
    // Remembers the last output so that a fade can hide the jump; it lasts 1 ms but at least 10
    // samples, so 48 at 48000 Hz.
    fade_from = last_output;
    fade_length = (float) std::max (10, (int) (sample_rate * 0.001));
    fade_remaining = (int) fade_length;
}
