#include "zelinde/core/dsp/zel_Chorus.h"

#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/params/ParameterBuffers.h"
#include "zelinde/core/params/ZelindeSynthData.h"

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
    length = std::max (2, (int) (sample_rate / 82.41));
    line.setSize (2, length);
    line.clear();
    write_position = 0;
}

// Where the four taps of a sample read: the two cells of each tap and the fraction between
// them. It depends on the write position and the sweep alone, not on what the line holds.
void zel_Chorus::tap_positions (int cells, float write_at, float t, zel::Lanes4 f, int* i, int* j, float* fraction) noexcept
{
    using zel::Lanes4;
    const Lanes4 size ((float) cells);
    Lanes4 p = Lanes4 (write_at) - Lanes4 (t) * f + Lanes4 (1.0f);
    p = select (p >= size, p - size, select (p < Lanes4(), p + size, p));
    p = zel::lanes::clamp (p, 0.0f, (float) cells - 0.001f);
    const Lanes4 whole = truncate_small (p);
    alignas (16) float w[4];
    whole.store (w);
    for (int k = 0; k < 4; ++k)
    {
        i[k] = (int) w[k];
        j[k] = i[k] + 1 >= cells ? 0 : i[k] + 1;
    }
    (p - whole).store (fraction);
}

// The four taps read between their two cells, weighted 1/2, 1/3, 1/4, 1/5, and summed.
float zel_Chorus::taps (const float* l, const int* i, const int* j, const float* fraction) noexcept
{
    using zel::Lanes4;
    // Built from registers: assembling the cells in memory stalls on the store forwarding.
    const Lanes4 a (l[i[0]], l[i[1]], l[i[2]], l[i[3]]);
    const Lanes4 b (l[j[0]], l[j[1]], l[j[2]], l[j[3]]);
    alignas (16) float q[4];
    ((a + (b - a) * Lanes4::load (fraction)) / Lanes4 (2.0f, 3.0f, 4.0f, 5.0f)).store (q);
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
    if (count <= 0)
        return;

    // The sweeps, the pan and the tap spans in locals: the line's stores could alias the
    // members, which would send them through memory on every sample.
    float phase[5], increment[5], a[5];
    bool wrapped[5] {};
    for (int k = 0; k < 5; ++k)
    {
        phase[k] = sines[k]->phase;
        increment[k] = sines[k]->increment;
    }
    zel::PanGains gains = pan_gains;
    const float span[2] = { (float) (sample_rate / 164.81), (float) (sample_rate / 165.91) };
    int position = write_position;
    const int size = length;
    const int sides = stereo ? 2 : 1;

    // A chunk at a time: first what does not depend on the line (sweeps, gains, where the
    // taps read), then the line's reads and writes alone, sample by sample, in a short loop
    // that the processor can run several samples of at once.
    constexpr int chunk = 64;
    alignas (16) int cell[2][chunk][4], next_cell[2][chunk][4];
    alignas (16) float fraction[2][chunk][4];
    float depth[chunk], wet[chunk], gain[2][chunk];
    int written[chunk];
    for (int start = 0; start < count; start += chunk)
    {
        const int n = std::min (chunk, count - start);
        for (int s = 0; s < n; ++s)
        {
            const int i = start + s;
            const float d = 0.8f * zel::value_at (amount, data->modulation, i);
            gains.update (zel::value_at (pan, data->pan, i));

            // zel_SineWaveAutonom::tick, on the locals.
            for (int k = 0; k < 5; ++k)
            {
                phase[k] += increment[k];
                wrapped[k] = false;
                if (phase[k] > zel::two_pi)
                {
                    phase[k] -= zel::two_pi;
                    wrapped[k] = true;
                }
                a[k] = zel::table_lookup (sine, phase[k]);
            }
            const float p0 = phase[0];
            const float b1 = zel::table_lookup (sine, p0 + 1.5707964f);
            const float b2 = zel::table_lookup (sine, p0 + 3.1415927f);
            const float b3 = zel::table_lookup (sine, p0 + 4.712389f);
            const zel::Lanes4 f ((0.3f * a[1] + 0.7f * a[0] + 1.0f) * 0.5f, (0.6f * a[2] + 0.3f * b1 + 1.0f) * 0.5f,
                                 (0.5f * a[3] + 0.4f * b2 + 1.0f) * 0.5f, (0.4f * a[4] + 0.6f * b3 + 1.0f) * 0.5f);
            depth[s] = d;
            wet[s] = std::min (2.0f * d, 1.0f);
            gain[0][s] = gains.gain_sin;
            gain[1][s] = gains.gain_cos;
            written[s] = position;
            for (int side = 0; side < sides; ++side)
                tap_positions (size, (float) position, span[side] * (0.9f * d + 0.1f), f, cell[side][s], next_cell[side][s],
                               fraction[side][s]);
            if (++position >= size)
                position = 0;
        }

        for (int s = 0; s < n; ++s)
        {
            const int i = start + s;
            const float d = depth[s], K = wet[s];
            for (int side = 0; side < sides; ++side)
            {
                auto* l = side == 0 ? line_l : line_r;
                const float c = taps (l, cell[side][s], next_cell[side][s], fraction[side][s]);
                const float x = side == 0 ? in_l[i] : in_r[i];
                l[written[s]] = zel::soft_sum (gain[side][s] * c * d, x);
                (side == 0 ? out_l : out_r)[i] = (1.0f - K) * x + K * c;
            }
        }
    }

    for (int k = 0; k < 5; ++k)
    {
        sines[k]->phase = phase[k];
        sines[k]->wrapped = wrapped[k];
        sines[k]->last = a[k];
    }
    pan_gains = gains;
    write_position = position;
}
