/*
 * Takes the finished voice mix to the output buffer, one block at a time. The mix is first scaled
 * in place by envelope and averaged velocity, and then serves twice: as input to the chorus, and
 * as the dry signal joined in again after the reverb. Chorus, delay and reverb results travel
 * through the output pointers, so the stages depend on their order. Velocity average, silence
 * count and fade carry over from block to block, and reset() clears the first and marks the chain
 * as idle.
 */
#include "zelinde/core/dsp/FXProcessor.h"

#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/dsp/Lanes4.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/params/ReverbData.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/zel_Reverb.h"

#include <algorithm>
#include <cmath>

FXProcessor::FXProcessor (RuntimeNotifyer* n, ZelindeSynthData* sd, LinearRamp* f, DataBuffer* b, ZelindeAudioProcessor* p,
                          RuntimeInfo* ri)
    : delay (n, sd), reverb_left (n, false), reverb_right (n, true), chorus (n, sd),
      output_env (n, sd, sd->main_env.get(), sd->tables->sine.data(), sd->tables->cosine.data(),
                  sd->tables->exponential.data()),
      fade (f), synth_data (sd), data_buffer (b), processor (p), runtime_info (ri)
{
    // One second of samples and three spare, so a glide of 1000 ms fits and the ring holds the
    // shortest window of 3 at any rate. It must be sized before set_velocity_window, which clamps
    // to it.
    velocity_ring.setSize (1, (int) output_env.sample_rate + 3);
    velocity_ring.clear();
    set_velocity_window (synth_data->slot->velocity_glide_time->get_int_value());
}

void FXProcessor::set_velocity_window (int ms) noexcept
{
    // The ring is sized for the longest window when preparing; never grown here.
    const int wanted = std::max (3, (int) ((float) ms * 0.001f * (float) output_env.sample_rate));
    const int w = std::min (wanted, std::max (3, velocity_ring.getNumSamples()));
    // Called for each block, so an unchanged window must leave the ring and its sum as they are.
    if (w == velocity_window)
        return;
    // Keep the running average level across a change of window.
    const float mean = velocity_sum / (float) velocity_window;
    velocity_window = w;
    velocity_position = 0;
    // The sum has to match what the ring holds, since process() subtracts the slots again one by
    // one. A sum of 240 over 480 samples is a mean of 0.5; a window of 960 is then filled with 0.5
    // and its sum becomes 480.
    juce::FloatVectorOperations::fill (velocity_ring.getWritePointer (0), mean, w);
    velocity_sum = mean * (float) w;
}

void FXProcessor::reset() noexcept
{
    // Grows the ring when the sample rate has risen. This can allocate, which process() avoids.
    if (velocity_ring.getNumSamples() < (int) output_env.sample_rate + 3)
        velocity_ring.setSize (1, (int) output_env.sample_rate + 3);
    delay.reset();
    reverb_left.clear();
    reverb_right.clear();
    chorus.clear();
    output_env.reset_to_idle();
    silence_count = idle_silence;
    velocity_ring.clear();
    // Zero to match the cleared ring: after a reset the gain builds up over one window, not at
    // once.
    velocity_sum = 0.0f;
    velocity_position = 0;
}

// s offsets only the output; the working buffers and parameter values are indexed from 0 to n - 1.
void FXProcessor::process (juce::AudioBuffer<float>& output, int s, int n) noexcept
{
    if (n <= 0)
        return;
    auto& db = *data_buffer;
    auto& slot = *synth_data->slot;
    const bool stereo = slot.stereo->is_on();
    const bool two_out = output.getNumChannels() > 1;

    set_velocity_window (slot.velocity_glide_time->get_int_value());
    auto* env = db.out_envelope.getWritePointer (0);
    output_env.process (env, n);

    auto* wl = db.voice_mix.getWritePointer (0);
    auto* wr = db.voice_mix.getWritePointer (1);
    const auto* velocity = db.voice_level.getReadPointer (0);
    auto* ring = velocity_ring.getWritePointer (0);
    // The running sum in a local: the stores of the loop could alias the member, which would
    // keep it in memory on every step.
    float sum = velocity_sum;
    int position = velocity_position;
    const int window = velocity_window;
    for (int i = 0; i < n; ++i)
    {
        // The slot at position holds the oldest sample of the window, so it leaves the sum before
        // the new one overwrites it.
        sum -= ring[position];
        ring[position] = velocity[i];
        sum += velocity[i];
        // Wraps at the window, not at the ring's full size; slots beyond the window are unused.
        if (++position >= window)
            position = 0;
        const float g = sum / (float) window * env[i];
        wl[i] *= g;
        if (stereo)
            wr[i] *= g;
    }
    velocity_sum = sum;
    velocity_position = position;

    float* out_l = output.getWritePointer (0, s);
    // With a single output channel the right side still needs a place to be worked out, and is
    // folded into the left at the volume stage.
    float* out_r = two_out ? output.getWritePointer (1, s) : db.mono_scratch.getWritePointer (0);

    chorus.process (wl, wr, out_l, out_r, n, stereo);

    const double tempo = runtime_info->tempo.load (std::memory_order_relaxed);
    delay.set_timing (tempo, slot.delay_reflexion->get_int_value(), slot.record_size->get_int_value(),
                      slot.smooth_motor_time->get_int_value());
    delay.process (out_l, out_r, n, stereo, zel::values_of (slot.delay), zel::values_of (slot.delay_pan),
                   zel::values_of (slot.record_release), slot.record->is_on());

    // A null pointer from values_of means that the parameter has no values per sample; its single
    // value is used instead.
    auto& rv = *synth_data->reverb;
    const float* room = zel::values_of (rv.room);
    const float* wet = zel::values_of (rv.dry_wet);
    const float* width = zel::values_of (rv.width);
    const float* pan = zel::values_of (rv.pan);
    const float* bypass = zel::values_of (slot.effect_bypass);
    const float* volume = zel::values_of (slot.volume);
    // In runs the reverbs can take at once: first the per-sample settings, then the lines,
    // then the mix.
    const int run_limit = std::min (reverb_left.block_limit, reverb_right.block_limit);
    for (int start = 0; start < n; start += run_limit)
    {
        // The arrays below have this fixed size, so run_limit must not exceed it.
        constexpr int most = zel_Reverb::max_block;
        const int len = std::min (run_limit, n - start);
        float feedback_l[most], wet1_l[most], wet2_l[most], dry_l[most], feedback_r[most], wet1_r[most], wet2_r[most], dry_r[most];
        float reverb_l[most], reverb_r[most];
        for (int t = 0; t < len; ++t)
        {
            const int i = start + t;
            const float r = zel::value_at (room, rv.room, i), d = 1.0f - zel::value_at (wet, rv.dry_wet, i),
                        w = zel::value_at (width, rv.width, i);
            // The left reverb's own fields remember the last settings, so set() runs only on
            // samples where one of them moved.
            if (r != reverb_left.room || d != reverb_left.dry || w != reverb_left.width)
            {
                reverb_left.set (r, d, w);
                if (stereo)
                    reverb_right.set (r, d, w);
            }
            // Kept per sample because the reverb takes a whole run at once, while the settings may
            // change inside it.
            feedback_l[t] = reverb_left.feedback;
            wet1_l[t] = reverb_left.wet1;
            wet2_l[t] = reverb_left.wet2;
            dry_l[t] = reverb_left.dry;
            feedback_r[t] = reverb_right.feedback;
            wet1_r[t] = reverb_right.wet1;
            wet2_r[t] = reverb_right.wet2;
            dry_r[t] = reverb_right.dry;
        }
        // The result goes to a separate array, as the mix below still needs out_l as the signal
        // before the reverb.
        reverb_left.process_block (out_l + start, feedback_l, reverb_l, len);
        if (stereo)
            reverb_right.process_block (out_r + start, feedback_r, reverb_r, len);

        // Four samples at a time, in the per-sample loop's order of operations, while the
        // reverb's pan holds still over the run (a moving one is left to that loop).
        int done = 0;
        bool pan_holds = ! stereo || pan == nullptr;
        if (! pan_holds)
        {
            pan_holds = true;
            for (int t = 1; t < len && pan_holds; ++t)
                pan_holds = pan[start + t] == pan[start];
        }
        // Takes whole groups of four and leaves the rest to the loop below: of 10 samples, 8 are
        // done here and 2 there.
        if (pan_holds && len >= 4)
        {
            using zel::Lanes4;
            namespace ln = zel::lanes;
            // One update serves the whole run, since pan_holds has shown that the value does not
            // move in it.
            if (stereo)
                reverb_pan.update (zel::value_at (pan, rv.pan, start));
            const Lanes4 one (1.0f), gs (reverb_pan.gain_sin), gc (reverb_pan.gain_cos);
            for (; done + 4 <= len; done += 4)
            {
                const int i = start + done;
                const Lanes4 m = bypass != nullptr ? Lanes4::load_unaligned (bypass + i) : Lanes4 (slot.effect_bypass->value.load());
                const Lanes4 xl = Lanes4::load_unaligned (out_l + i);
                const Lanes4 a = Lanes4::load_unaligned (reverb_l + done);
                const Lanes4 rl = a * Lanes4::load_unaligned (wet2_l + done) + a * Lanes4::load_unaligned (wet1_l + done)
                                  + xl * Lanes4::load_unaligned (dry_l + done);
                if (stereo)
                {
                    ln::soft_sum (((one - gs) * xl + gs * rl) * m, (one - m) * Lanes4::load_unaligned (wl + i)).store_unaligned (out_l + i);
                    const Lanes4 xr = Lanes4::load_unaligned (out_r + i);
                    const Lanes4 b = Lanes4::load_unaligned (reverb_r + done);
                    const Lanes4 rr = b * Lanes4::load_unaligned (wet2_r + done) + b * Lanes4::load_unaligned (wet1_r + done)
                                      + xr * Lanes4::load_unaligned (dry_r + done);
                    ln::soft_sum (((one - gc) * xr + gc * rr) * m, (one - m) * Lanes4::load_unaligned (wr + i)).store_unaligned (out_r + i);
                }
                else
                    ln::soft_sum (m * xl + rl, (one - m) * Lanes4::load_unaligned (wl + i)).store_unaligned (out_l + i);
            }
        }
        // Starts at 0 when the pan moves or the run is shorter than four samples, otherwise at the
        // remainder.
        for (int t = done; t < len; ++t)
        {
            const int i = start + t;
            const float m = zel::value_at (bypass, slot.effect_bypass, i);
            const float xl = out_l[i];
            const float a = reverb_l[t];
            const float rl = a * wet2_l[t] + a * wet1_l[t] + xl * dry_l[t];
            if (stereo)
            {
                reverb_pan.update (zel::value_at (pan, rv.pan, i));
                const float gs = reverb_pan.gain_sin;
                const float gc = reverb_pan.gain_cos;
                // gs blends from the signal before the reverb to the one after it, then m blends
                // from the dry voice to the effects: 1 is effects only. With gs = 0.5, xl = 0.4,
                // rl = 0.8, m = 0.5 and wl = 0.2, soft_sum gets 0.3 and 0.1.
                out_l[i] = zel::soft_sum (((1.0f - gs) * xl + gs * rl) * m, (1.0f - m) * wl[i]);
                const float xr = out_r[i];
                const float b = reverb_r[t];
                const float rr = b * wet2_r[t] + b * wet1_r[t] + xr * dry_r[t];
                out_r[i] = zel::soft_sum (((1.0f - gc) * xr + gc * rr) * m, (1.0f - m) * wr[i]);
            }
            else
                out_l[i] = zel::soft_sum (m * xl + rl, (1.0f - m) * wl[i]);
        }
    }

    for (int i = 0; i < n; ++i)
    {
        // Measured before volume and fade, so turning the volume down does not count as silence
        // while the effects still sound.
        const bool silent = std::abs (out_l[i]) <= 0.001f && (! stereo || std::abs (out_r[i]) <= 0.001f);
        // The cap keeps the count from overflowing; one louder sample starts it again from 0.
        silence_count = silent ? std::min (silence_count + 1, idle_silence) : 0;
        if (fade->counter > 0)
            fade->tick();
        const float fv = juce::jlimit (0.0f, 1.0f, fade->output);
        // The factor 2 puts unity gain at a volume of 0.5 with the fade fully open.
        const float k = zel::value_at (volume, slot.volume, i) * fv * 2.0f;
        if (! two_out && stereo)
            out_l[i] = zel::soft_sum (k * out_l[i], k * out_r[i]);
        else
        {
            out_l[i] *= k;
            out_r[i] *= k;
        }
    }

    // Fed after the volume but before the clip, so the meter gets levels that the clip then bends.
    processor->feed_meter (out_l, n);

    for (int i = 0; i < n; ++i)
        out_l[i] = zel::soft_clip_09 (out_l[i]);
    // In mono the right output is a copy of the clipped left one, replacing whatever the stages
    // above left there.
    if (stereo && two_out)
        for (int i = 0; i < n; ++i)
            out_r[i] = zel::soft_clip_09 (out_r[i]);
    else if (two_out)
        juce::FloatVectorOperations::copy (out_r, out_l, n);
}
