/*
 * Runs audio in place through a tempo-synced feedback delay line and a loop of up to four bars
 * that can be recorded over. Changes of rate, tempo or setting pass through compute(), which sets
 * targets in samples; process() then glides the current delay and length towards them. Each input
 * sample is soft-summed with the delayed one, and that sum feeds the line, the loop while
 * recording, and the output, where the loop's stored sample joins it. process() first offers a
 * block to process_steady() and falls back to its per-sample loop if that declines, so both must
 * keep the same positions and ramp state.
 */
#include "zelinde/core/dsp/zel_Delay.h"

#include "zelinde/core/dsp/Lanes4.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/params/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>

zel_Delay::zel_Delay (RuntimeNotifyer* n, ZelindeSynthData* sd) : RuntimeListener (n), synth_data (sd)
{
    // The ramp starts at rest at zero, so a first block without recording starts no fade-out. The
    // one-sample buffers are cleared here because grow() preserves what they already hold.
    record_ramp.target = 0.0f;
    record_ramp.current = record_ramp.output = 0.0f;
    line.setSize (2, 1);
    line.clear();
    loop.setSize (2, 1);
    loop.clear();
    sample_rate_or_block_changed();
}

// Only ever enlarges: old samples are kept and the added space is zeroed, so a return to a lower
// rate leaves the buffer larger than needed. Lengths in use therefore come from compute(), not
// from the buffer size.
void zel_Delay::grow (juce::AudioBuffer<float>& buffer, int samples)
{
    if (buffer.getNumSamples() < samples)
        buffer.setSize (2, samples, true, true, false);
}

void zel_Delay::sample_rate_or_block_changed()
{
    // Largest sizes for this rate first, so that no block ever has to grow them.
    const double slowest_bar = 240.0 * sample_rate / slowest_tempo;
    grow (line, (int) std::floor (4.0 * slowest_bar) + 2);
    grow (loop, (int) (4.0 * slowest_bar) + 2);
    delay_index = (int) synth_data->slot->delay_reflexion->get_int_value();
    loop_size_index = (int) synth_data->slot->record_size->get_int_value();
    compute (true, true);
}

// Turns tempo and the two indices into sample counts. A bar is four beats of 60 seconds over the
// tempo, hence 240: at 48000 Hz and tempo 120 it is 96000 samples. A factor of 2 gives a line and
// a delay of 192000 each; a factor of 0.5 keeps the line at 96000 with a delay of 48000.
void zel_Delay::compute (bool delay_part, bool loop_part) noexcept
{
    const double bar = 240.0 * sample_rate / tempo;
    if (delay_part)
    {
        // The line holds at least one bar and as many bars as the delay needs: a line of one
        // bar would turn a 2 or 4 bar delay into a one bar echo.
        const double factor = zel::delay_time_factor (delay_index);
        target_length = juce::jlimit (1, line.getNumSamples(), (int) std::floor (bar * std::max (1.0, factor)));
        target_delay = juce::jlimit (0, target_length, (int) (bar * factor));
        // The read position in process() wraps by adding current_length until it is no longer
        // negative, which would never end with a length of zero.
        if (current_length < 1)
            current_length = 1;
    }
    if (loop_part)
    {
        loop_mode = (int) zel::delay_time_factor (loop_size_index);
        samples_per_bar = std::max (1, (int) bar);
        loop_length = juce::jlimit (1, loop.getNumSamples(), (int) (4.0 * bar));
        // The loop may just have become shorter, and process() uses loop_position as an index
        // before it wraps it.
        if (loop_position >= loop_length)
            loop_position = 0;
    }
}

void zel_Delay::set_timing (double new_tempo, int reflexion_index, int new_loop_size_index, int smooth_ms) noexcept
{
    // The buffers are sized for slowest_tempo, so a slower one is refused, and the indices and
    // smoothing time passed with it are ignored too.
    if (new_tempo < slowest_tempo)
        return;
    if (new_tempo != tempo)
    {
        tempo = new_tempo;
        delay_index = reflexion_index;
        loop_size_index = new_loop_size_index;
        compute (true, true);
    }
    else
    {
        const bool delay_changed = reflexion_index != delay_index, loop_changed = new_loop_size_index != loop_size_index;
        delay_index = reflexion_index;
        loop_size_index = new_loop_size_index;
        if (delay_changed || loop_changed)
            compute (delay_changed, loop_changed);
    }
    // The fade lasts at least 200 ms: a smooth_ms of 50 at 48000 Hz still gives about 9600
    // samples.
    record_fade = (int) ((float) std::max (smooth_ms, 200) * 0.001f * (float) sample_rate);
}

void zel_Delay::reset() noexcept
{
    delay_index = (int) synth_data->slot->delay_reflexion->get_int_value();
    loop_size_index = (int) synth_data->slot->record_size->get_int_value();
    compute (true, true);
    current_delay = target_delay;
    current_length = target_length;
    write_position = 0;
    // Makes the next non-empty block jump to its targets again, so a set_timing() call between
    // reset and that block takes effect without a glide.
    length_pending = true;
}

void zel_Delay::process (float* left, float* right, int count, bool stereo, const float* feedback, const float* pan,
                         const float* release, bool record_on) noexcept
{
    // A pending clear counts as not recording: the level first fades to zero, and only then is the
    // loop wiped.
    const bool recording = record_on && ! clear_pending;
    if (! recording && record_ramp.target != 0.0f)
    {
        record_ramp.steps = record_fade;
        record_ramp.aim (0.0f);
        // Refilled when the fade-out starts, so that the next recording begins with a complete
        // fade-in.
        record_countdown = record_fade;
    }

    if (length_pending && count > 0)
    {
        length_pending = false;
        current_delay = target_delay;
        current_length = target_length;
    }

    // Fetched on each call because getWritePointer also drops JUCE's record that a buffer is
    // already clear; with that record left standing, a later clear() would do nothing.
    float* line_data[2] = { line.getWritePointer (0), line.getWritePointer (1) };
    float* loop_data[2] = { loop.getWritePointer (0), loop.getWritePointer (1) };
    float* io[2] = { left, right };
    const int sides = stereo ? 2 : 1;

    if (process_steady (line_data, loop_data, io, count, stereo, feedback, pan, release, recording))
        return;

    for (int i = 0; i < count; ++i)
    {
        // Up by two, down by one per sample. As the write position advances by one, a growing
        // delay makes the read position run backwards and a shrinking one moves it at double
        // speed. The min stops an odd distance from overshooting: from 10 to 13 goes 12, 13.
        if (current_delay < target_delay)
            current_delay = std::min (target_delay, current_delay + 2);
        else if (current_delay > target_delay)
            current_delay -= 1;
        if (current_length < target_length)
            current_length = std::min (target_length, current_length + 2);
        else if (current_length > target_length)
            current_length -= 1;
        if (write_position >= current_length)
            write_position = 0;

        int read = write_position - current_delay;
        while (read < 0)
            read += current_length;

        float g;
        if (! recording)
        {
            if (record_ramp.counter == 0 || record_ramp.counter == -1)
                g = 0.0f;
            else
            {
                record_ramp.tick();
                g = juce::jlimit (0.0f, 1.0f, record_ramp.output);
            }
        }
        else if (record_countdown < 1)
        {
            // The ramp is pinned at full level so that a later fade-out starts from 1.
            record_ramp.current = record_ramp.output = 1.0f;
            record_ramp.target = 1.0f;
            record_ramp.counter = 0;
            g = 1.0f;
        }
        else
        {
            if (record_countdown == record_fade)
                record_ramp.counter = record_countdown;
            if (record_ramp.target != 1.0f)
            {
                record_ramp.target = 1.0f;
                // The slope starts from the present level, so recording again during a fade-out
                // doesn't jump: from 0.25 over 9600 samples, each step is 0.75 / 9600.
                record_ramp.delta = record_ramp.counter > 0 ? (1.0f - record_ramp.current) / (float) record_ramp.counter : 0.0f;
            }
            --record_countdown;
            record_ramp.tick();
            g = juce::jlimit (0.0f, 1.0f, record_ramp.output);
        }

        pan_gains.update (pan[i]);
        const float gain_sin = pan_gains.gain_sin;
        const float gain_cos = pan_gains.gain_cos;

        for (int s = 0; s < sides; ++s)
        {
            const float x = io[s][i];
            const float f = zel::soft_sum (line_data[s][read], x);
            // Pan acts only on what goes back into the line, so it shapes the repeats and not the
            // direct sound; in mono it has no effect.
            line_data[s][write_position] = stereo ? f * feedback[i] * (s == 0 ? gain_cos : gain_sin) : f * feedback[i];

            float* lp = loop_data[s];
            // Read before the recording below writes to this cell, so a new sample is not heard
            // twice at once.
            const float l = lp[loop_position];
            if (g > 0.0f)
            {
                const float y = f * g;
                const float r = release[i];
                auto add = [lp, y, r, this] (int offset) {
                    int p = loop_position + offset;
                    while (p >= loop_length)
                        p -= loop_length;
                    // Release scales the old content together with the new, and only in cells
                    // being recorded; a loop that is just playing keeps its level.
                    lp[p] = zel::soft_sum (lp[p], y) * r;
                };
                add (0);
                // Copies fill the four-bar loop so that a shorter phrase repeats. With 96000
                // samples per bar in mode 1, a sample at 1000 also goes to 97000, 193000 and
                // 289000.
                if (loop_mode == 1)
                {
                    add (samples_per_bar);
                    add (2 * samples_per_bar);
                    add (3 * samples_per_bar);
                }
                else if (loop_mode < 3)
                    add (2 * samples_per_bar);
            }
            else if (clear_pending && s == sides - 1)
            {
                // Wipes both channels, so it waits for the last side; otherwise the right side
                // would lose its stored sample one step before the left.
                loop.clear();
                clear_pending = false;
            }
            io[s][i] = zel::soft_sum (f, l);
        }

        if (++write_position >= current_length)
            write_position = 0;
        if (++loop_position >= loop_length)
            loop_position = 0;
    }
}

// The usual block: no recording fade under way (not recording, or recording at full level),
// no clear, the delay and the line at their lengths, one pan, a delay that reads nothing this
// block writes and loop cells that no two samples of the block share. Then the samples do
// not depend on each other, and the loop below works four at a time, with the same arithmetic
// as the per-sample one. Returns false, having changed nothing, when the block is not like that.
bool zel_Delay::process_steady (float* const* line_data, float* const* loop_data, float* const* io, int count,
                                bool stereo, const float* feedback, const float* pan, const float* release,
                                bool recording) noexcept
{
    using zel::Lanes4;
    namespace ln = zel::lanes;
    if (count <= 0 || clear_pending)
        return false;
    if (recording ? record_countdown >= 1 : ! (record_ramp.counter == 0 || record_ramp.counter == -1))
        return false;
    if (current_delay != target_delay || current_length != target_length || current_length < 1 || loop_length < 1
        || loop_position >= loop_length || loop_position < 0 || current_delay < 0)
        return false;
    const int length = current_length;
    // A delay as long as the line becomes a lag of 0: the cell about to be overwritten is the
    // oldest one.
    const int lag = current_delay % length;
    // With a lag of 100 and a block of 256, sample 100 would need what sample 0 writes.
    if (lag != 0 && lag < count)
        return false;
    for (int i = 1; i < count; ++i)
        if (pan[i] != pan[0])
            return false;

    // The loop cells a recorded sample adds to, as offsets from its own.
    int offsets[4] = { 0, 0, 0, 0 };
    int num_offsets = 0;
    if (recording)
    {
        const int bars = loop_mode == 1 ? 4 : (loop_mode < 3 ? 2 : 1);
        // Reduced to below loop_length, so that one subtraction is enough to wrap a cell further
        // down.
        for (int k = 0; k < bars; ++k)
            offsets[num_offsets++] = (int) (((long long) (loop_mode == 1 ? k : 2 * k) * samples_per_bar) % loop_length);
        for (int a = 0; a < num_offsets; ++a)
            for (int b = a + 1; b < num_offsets; ++b)
            {
                // Distance is checked both ways round the loop: offsets 0 and 288000 in a loop of
                // 384000 are only 96000 apart across the end.
                const int apart = std::abs (offsets[b] - offsets[a]);
                if (apart < count || loop_length - apart < count)
                    return false;
            }
        // State changes start only here, after the last check that can decline the block.
        record_ramp.current = record_ramp.output = 1.0f;
        record_ramp.target = 1.0f;
        record_ramp.counter = 0;
    }

    pan_gains.update (pan[0]);
    const Lanes4 gains[2] = { Lanes4 (pan_gains.gain_cos), Lanes4 (pan_gains.gain_sin) };
    const int sides = stereo ? 2 : 1;
    int write = write_position >= length ? 0 : write_position;
    int position = loop_position;
    for (int i = 0; i < count;)
    {
        const int read = write - lag < 0 ? write - lag + length : write - lag;
        // A run ends at the nearest wrap of any position, so the inner loop can use plain
        // pointers. Writing at 95900 in a line of 96000, a block of 256 splits into at least runs
        // of 100 and 156.
        int run = std::min ({ count - i, length - write, length - read, loop_length - position });
        int cells[4];
        for (int k = 0; k < num_offsets; ++k)
        {
            cells[k] = position + offsets[k] >= loop_length ? position + offsets[k] - loop_length : position + offsets[k];
            run = std::min (run, loop_length - cells[k]);
        }
        for (int s = 0; s < sides; ++s)
        {
            const float* from = line_data[s] + read;
            float* to = line_data[s] + write;
            float* lp = loop_data[s];
            const float* held = lp + position;
            float* x = io[s] + i;
            const float* fb = feedback + i;
            const float* r = release + i;
            for (int t = 0; t < run; t += 4)
            {
                const int n = std::min (4, run - t);
                // All of a group's cells are read before any is written: a lag of 0 reads the
                // cell a sample writes, before it writes it; the loop cell likewise.
                const Lanes4 f = ln::soft_sum (ln::load_n (from + t, n), ln::load_n (x + t, n));
                const Lanes4 l = ln::load_n (held + t, n);
                const Lanes4 fed = f * ln::load_n (fb + t, n);
                ln::store_n (stereo ? fed * gains[s] : fed, to + t, n);
                if (num_offsets > 0)
                {
                    const Lanes4 rel = ln::load_n (r + t, n);
                    for (int k = 0; k < num_offsets; ++k)
                    {
                        float* c = lp + cells[k] + t;
                        ln::store_n (ln::soft_sum (ln::load_n (c, n), f) * rel, c, n);
                    }
                }
                ln::store_n (ln::soft_sum (f, l), x + t, n);
            }
        }
        i += run;
        write += run;
        if (write >= length)
            write = 0;
        position += run;
        if (position >= loop_length)
            position = 0;
    }
    write_position = write;
    loop_position = position;
    return true;
}
