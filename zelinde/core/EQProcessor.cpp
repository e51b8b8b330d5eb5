/*
 * Filters a mono block through parallel bands and writes the result back over the input. Each band
 * scales the input by its eq_levels curve, runs it through a four-stage ladder and a second-order
 * high-pass, and leaves its signal in eq_outputs. A second pass folds those signals together,
 * mixes them with the dry input and applies drive and a final clip. A rate change rewrites the
 * high-pass coefficients under each band's lock, and process copies them into the lane arrays
 * under the same lock.
 */
#include "zelinde/core/EQProcessor.h"

#include "zelinde/core/DataBuffer.h"
#include "zelinde/core/EQData.h"
#include "zelinde/core/ParameterBuffers.h"
#include "zelinde/core/ZelDsp.h"
#include "zelinde/core/ZelindeSynthData.h"

#include <cmath>

namespace
{
// Branch-free forms of the soft sum and the soft clip, so that the band loop vectorises.
inline float lane_soft_sum (float a, float b) noexcept
{
    // Two positive inputs give 1 - (1 - a)(1 - b), so values up to 1 cannot add to more than 1:
    // 0.5 and 0.5 give 0.75. Inputs of opposite sign are simply added.
    const float ab = a * b;
    const float both_positive = (a > 0.0f && b > 0.0f) ? ab : 0.0f;
    const float both_negative = (a < 0.0f && b < 0.0f) ? ab : 0.0f;
    return a + b - both_positive + both_negative;
}

// Magnitudes up to 1 pass unchanged; larger ones bend along an arctangent and stop at 1.2. An
// input of 1.2 gives about 1.094, and from about 1.45 upward the cap holds.
inline float lane_soft_clip (float x) noexcept
{
    const float ax = std::abs (x);
    const float z = std::max (ax - 1.0f, 0.0f);
    const bool inverted = z > 1.0f;
    // The polynomial fits the arctangent on 0 to 1, so a larger z goes in as 1 / z and comes back
    // as pi/2 minus the result. The inner max keeps the division defined when both arms are
    // computed.
    const float w = inverted ? 1.0f / std::max (z, 1.0f) : z;
    const float w2 = w * w;
    float r = w * (0.99997726f + w2 * (-0.33262347f + w2 * (0.19354346f + w2 * (-0.11643287f + w2 * (0.05265332f + w2 * -0.01172120f)))));
    r = inverted ? 1.5707964f - r : r;
    const float y = std::min (ax > 1.0f ? 1.0f + r * 0.31830987f * 1.5f : ax, 1.2f);
    return std::copysign (y, x);
}
} // namespace

EQProcessor::EQProcessor (RuntimeNotifyer* n, ZelindeSynthData* sd, DataBuffer* b)
    : RuntimeListener (n), synth_data (sd), data (sd->eq.get()), data_buffer (b)
{
    for (int i = 0; i < num_bands; ++i)
        bottom[i] = zel::eq_band_bottom_frequency (i);
    // Must follow the loop above, because the high-pass design reads bottom.
    sample_rate_or_block_changed();
}

void EQProcessor::sample_rate_or_block_changed()
{
    reset_bands();
    for (int i = 0; i < num_bands; ++i)
    {
        top[i] = zel::eq_band_top_frequency (i, sample_rate);
        // The ladder's coefficients at the band's top edge; the feedback is ratio x resonance.
        const float f = top[i] / (float) sample_rate;
        // A top edge of 4800 Hz at 48000 Hz gives f = 0.1, p = 0.172, k = -0.656 and a ratio of
        // about 3.14.
        const float p = (1.8f - 0.8f * f) * f;
        const float t = (1.0f - p) * 1.386249f;
        ladders.p[i] = p;
        ladders.k[i] = 2.0f * p - 1.0f;
        ladders.ratio[i] = (6.0f * t + t * t + 12.0f) / (t * t + 12.0f - 6.0f * t);
        // Second-order Butterworth high-pass at the band's lower edge, by the bilinear transform
        // with the frequency prewarped through tan. The b terms add up to zero, so a constant
        // input is removed.
        const double d = std::tan (3.141592653589793 * (double) bottom[i] / sample_rate);
        const double c = 1.0 / (1.0 + std::sqrt (2.0) * d + d * d);
        auto& h = high_passes[i];
        const juce::SpinLock::ScopedLockType sl (h.lock);
        h.b0 = (float) c;
        h.b1 = (float) (-2.0 * c);
        h.b2 = (float) c;
        h.a1 = (float) (2.0 * c * (d * d - 1.0));
        h.a2 = (float) (c * (1.0 - std::sqrt (2.0) * d + d * d));
        h.changed = true;
    }
}

void EQProcessor::reset_bands() noexcept
{
    // Runs over lanes rather than num_bands because process steps the padding lanes too.
    for (int i = 0; i < lanes; ++i)
    {
        ladders.y1[i] = ladders.y2[i] = ladders.y3[i] = ladders.y4[i] = 0.0f;
        ladders.x_old[i] = ladders.y1_old[i] = ladders.y2_old[i] = ladders.y3_old[i] = 0.0f;
        ladders.z1[i] = ladders.z2[i] = 0.0f;
    }
    for (auto& h : high_passes)
    {
        const juce::SpinLock::ScopedLockType sl (h.lock);
        h.z1 = h.z2 = 0.0f;
    }
}

void EQProcessor::process (float* values, int count) noexcept
{
    auto& db = *data_buffer;
    const float* shape = zel::values_of (synth_data->slot->shape);
    // Never waits on the audio thread: a band whose coefficients are being replaced by a
    // rate change sits this block out.
    bool locked[num_bands];
    float* outs[num_bands];
    const float* levels[num_bands];
    auto& L = ladders;
    for (int b = 0; b < num_bands; ++b)
    {
        auto& h = high_passes[b];
        // A lock taken here is held through the whole sample loop and released after the filter
        // state is written back.
        locked[b] = h.lock.tryEnter();
        if (locked[b])
        {
            L.b0[b] = h.b0;
            L.b1[b] = h.b1;
            L.b2[b] = h.b2;
            L.a1[b] = h.a1;
            L.a2[b] = h.a2;
            L.z1[b] = h.z1;
            L.z2[b] = h.z2;
        }
        outs[b] = db.eq_outputs.getWritePointer (b);
        levels[b] = db.eq_levels.getReadPointer (b);
    }

    // Turns tiny values into zero so that decaying feedback does not linger in slow denormal
    // numbers.
    auto flush = [] (float v) { return std::abs (v) <= 1e-8f ? 0.0f : v; };
    for (int j = 0; j < count; ++j)
    {
        const float q = zel::value_at (shape, synth_data->slot->shape, j) * 0.8f;
        const float x = values[j];
        alignas (32) float in[lanes] = {};
        for (int b = 0; b < num_bands; ++b)
            in[b] = x * levels[b][j];
        alignas (32) float band[lanes];
        for (int b = 0; b < lanes; ++b)
        {
            const float xin = flush (in[b]);
            // The feedback uses y4 from the previous sample, since the new one depends on u.
            const float u = xin - L.ratio[b] * q * L.y4[b];
            const float p = L.p[b], k = L.k[b];
            // With k = 2p - 1 each stage has unity gain for a constant input. The old values are
            // overwritten only after all four stages have read them.
            const float y1 = p * u + p * L.x_old[b] - k * L.y1[b];
            const float y2 = p * y1 + p * L.y1_old[b] - k * L.y2[b];
            const float y3 = p * y2 + p * L.y2_old[b] - k * L.y3[b];
            float y4 = p * y3 + p * L.y3_old[b] - k * L.y4[b];
            // The cubic term limits the feedback path: 1.0 becomes about 0.833, while 0.1 barely
            // changes.
            y4 = flush (y4 - y4 * y4 * y4 * (1.0f / 6.0f));
            L.x_old[b] = u;
            L.y1_old[b] = L.y1[b] = y1;
            L.y2_old[b] = L.y2[b] = y2;
            L.y3_old[b] = L.y3[b] = y3;
            L.y4[b] = y4;
            const float l = flush (lane_soft_clip (lane_soft_sum (y4, y3)));
            const float y = flush (l * L.b0[b] + L.z1[b]);
            L.z1[b] = l * L.b1[b] - y * L.a1[b] + L.z2[b];
            L.z2[b] = l * L.b2[b] - y * L.a2[b];
            band[b] = 4.0f * y;
        }
        for (int b = 0; b < num_bands; ++b)
            outs[b][j] = locked[b] ? band[b] : 0.0f;
    }
    for (int b = 0; b < num_bands; ++b)
        if (locked[b])
        {
            high_passes[b].z1 = L.z1[b];
            high_passes[b].z2 = L.z2[b];
            high_passes[b].lock.exit();
        }

    const float* mix = zel::values_of (data->mix);
    const float* bypass = zel::values_of (synth_data->slot->effect_bypass);
    const float* dist = zel::values_of (synth_data->slot->distortion);
    const float* bands[num_bands];
    for (int b = 0; b < num_bands; ++b)
        bands[b] = db.eq_outputs.getReadPointer (b);

    for (int j = 0; j < count; ++j)
    {
        const float x = values[j];
        const float m = zel::value_at (mix, data->mix, j);
        const float o = zel::value_at (bypass, synth_data->slot->effect_bypass, j)
                        * zel::value_at (dist, synth_data->slot->distortion, j);
        float y = x;
        if (m > 0.0f)
        {
            // The soft sum is not associative for mixed signs, so the order from the top band down
            // affects the sound: 0.5, 0.5 and -0.5 give 0.25 or 0.5 depending on grouping. Band 0
            // enters inverted.
            float s = zel::soft_sum (bands[6][j], bands[5][j]);
            for (int b = 4; b >= 1; --b)
                s = zel::soft_sum (bands[b][j], s);
            s = zel::soft_sum (-bands[0][j], s);
            y = (1.0f - m) * x + m * s;
        }
        // o is the drive weight: 0 leaves y as it is, 1 keeps only the shaped signal.
        y = zel::fast_atan (10.0f * y) * 0.7f * o + (1.0f - o) * y;
        values[j] = zel::soft_clip (y);
    }
}
