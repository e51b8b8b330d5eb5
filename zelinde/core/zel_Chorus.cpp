/*
 * Mixes the input with four moving taps of a delay line per side. For each sample, process() ticks
 * five slow sines, blends them into four tap positions, lets taps() read and sum the line, then
 * writes the input plus panned feedback back into it. Both sides share the write position, the
 * sines and the tap positions, and differ in delay length and feedback gain.
 */
#include "zelinde/core/zel_Chorus.h"

#include "zelinde/core/ChorusData.h"
#include "zelinde/core/ParameterBuffers.h"
#include "zelinde/core/ZelindeSynthData.h"

#include <algorithm>
#include <cmath>

zel_Chorus::zel_Chorus (RuntimeNotifyer* n, ZelindeSynthData* sd) : RuntimeListener (n), synth_data (sd), data (sd->chorus.get())
{
    static const double rates[] = { 0.4, 0.6, 0.55, 0.5, 0.45 };
    for (int i = 0; i < 5; ++i)
        sines[i] = std::make_unique<zel_SineWaveAutonom> (n, sd->tables->sine.data(), rates[i]);
    build_line();
}

void zel_Chorus::build_line()
{
    // Sized for the longest delay at this rate: 44100 Hz gives 535 cells. Two cells are the least
    // that leave each cell a separate neighbour to blend with.
    length = std::max (2, (int) (sample_rate / 82.41));
    line.setSize (2, length);
    line.clear();
    write_position = 0;
}

// The four taps side by side, each read between two cells and weighted 1/2, 1/3, 1/4, 1/5.
float zel_Chorus::taps (const float* l, float write_at, float t, zel::Lanes4 f) const noexcept
{
    using zel::Lanes4;
    const Lanes4 size ((float) length);
    Lanes4 p = Lanes4 (write_at) - Lanes4 (t) * f + Lanes4 (1.0f);
    // One wrap in either direction: with 535 cells, 535.5 becomes 0.5 and -3 becomes 532.
    p = select (p >= size, p - size, select (p < Lanes4(), p + size, p));
    // Adding the size can round up to the size itself; the clamp keeps the whole part at length -
    // 1 or below, inside the line.
    p = zel::lanes::clamp (p, 0.0f, (float) length - 0.001f);
    const Lanes4 whole = truncate_small (p);
    alignas (16) float w[4];
    whole.store (w);
    int i[4], j[4];
    for (int k = 0; k < 4; ++k)
    {
        i[k] = (int) w[k];
        j[k] = i[k] + 1 >= length ? 0 : i[k] + 1;
    }
    // Built from registers: assembling the cells in memory stalls on the store forwarding.
    const Lanes4 a (l[i[0]], l[i[1]], l[i[2]], l[i[3]]);
    const Lanes4 b (l[j[0]], l[j[1]], l[j[2]], l[j[3]]);
    alignas (16) float q[4];
    ((a + (b - a) * (p - whole)) / Lanes4 (2.0f, 3.0f, 4.0f, 5.0f)).store (q);
    float c = 0.0f;
    for (float v : q)
        c += v;
    return c;
}

void zel_Chorus::process (const float* in_l, const float* in_r, float* out_l, float* out_r, int count, bool stereo) noexcept
{
    const float* amount = zel::values_of (data->modulation);
    const float* pan = zel::values_of (data->pan);
    const float* sine = synth_data->tables->sine.data();
    auto* line_l = line.getWritePointer (0);
    auto* line_r = line.getWritePointer (1);

    for (int i = 0; i < count; ++i)
    {
        const float d = 0.8f * zel::value_at (amount, data->modulation, i);
        pan_gains.update (zel::value_at (pan, data->pan, i));
        const float gain_sin = pan_gains.gain_sin;
        const float gain_cos = pan_gains.gain_cos;

        float a[5];
        for (int k = 0; k < 5; ++k)
            a[k] = sines[k]->tick();
        // Quarter, half and three-quarter turns from the first sine's phase, so taps two to four
        // move apart from the first.
        const float p0 = sines[0]->phase;
        const float b1 = zel::table_lookup (sine, p0 + 1.5707964f);
        const float b2 = zel::table_lookup (sine, p0 + 3.1415927f);
        const float b3 = zel::table_lookup (sine, p0 + 4.712389f);
        const zel::Lanes4 f ((0.3f * a[1] + 0.7f * a[0] + 1.0f) * 0.5f, (0.6f * a[2] + 0.3f * b1 + 1.0f) * 0.5f,
                             (0.5f * a[3] + 0.4f * b2 + 1.0f) * 0.5f, (0.4f * a[4] + 0.6f * b3 + 1.0f) * 0.5f);
        // The dry part is gone from an amount of 0.625 up: d is then 0.5 and K is 1. An amount of
        // 0.5 gives K = 0.8.
        const float K = std::min (2.0f * d, 1.0f);

        for (int side = 0; side < (stereo ? 2 : 1); ++side)
        {
            auto* l = side == 0 ? line_l : line_r;
            // The right side's delay is slightly shorter. At 44100 Hz and an amount of 0.5, the
            // left t is 267.58 * 0.46, about 123 samples.
            const float t = (float) (sample_rate / (side == 0 ? 164.81 : 165.91)) * (0.9f * d + 0.1f);
            const float c = taps (l, (float) write_position, t, f);
            const float x = side == 0 ? in_l[i] : in_r[i];
            l[write_position] = zel::soft_sum ((side == 0 ? gain_sin : gain_cos) * c * d, x);
            (side == 0 ? out_l : out_r)[i] = (1.0f - K) * x + K * c;
        }
        // Moves on only after both sides have used the same position.
        if (++write_position >= length)
            write_position = 0;
    }
}
