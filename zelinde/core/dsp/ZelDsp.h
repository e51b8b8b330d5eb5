#pragma once

#include <algorithm>
#include <cmath>

class Parameter;
class RuntimeListener;

// Small shared laws of the Zelinde audio path; the classes call these rather than repeat them.
namespace zel
{
constexpr int table_wrap = 6283;
constexpr float two_pi = 6.2831853f;
constexpr float half_pi = 1.5707964f;

float cutoff_to_hz (float v) noexcept;
float env_time_to_samples (float v, double sample_rate) noexcept;
int ms_to_samples (float ms, double sample_rate) noexcept;

inline float soft_sum (float a, float b) noexcept
{
    if (a > 0.0f && b > 0.0f)
        return a + b - a * b;
    if (a < 0.0f && b < 0.0f)
        return a + b + a * b;
    return a + b;
}

// atan within 1e-5 rad at a fraction of the library's cost; the shapers call it per sample.
inline float fast_atan (float x) noexcept
{
    const float a = x < 0.0f ? -x : x;
    const bool inverted = a > 1.0f;
    const float z = inverted ? 1.0f / a : a;
    const float z2 = z * z;
    float r = z * (0.99997726f + z2 * (-0.33262347f + z2 * (0.19354346f + z2 * (-0.11643287f + z2 * (0.05265332f + z2 * -0.01172120f)))));
    if (inverted)
        r = 1.5707964f - r;
    return x < 0.0f ? -r : r;
}

inline float soft_clip (float x) noexcept
{
    if (x > 1.0f)
        x = 1.0f + fast_atan (x - 1.0f) * 0.31830987f * 1.5f;
    else if (x < -1.0f)
        x = -1.0f + fast_atan (x + 1.0f) * 0.31830987f * 1.5f;
    return x < -1.2f ? -1.2f : (x > 1.2f ? 1.2f : x);
}

inline float soft_clip_09 (float x) noexcept
{
    if (x > 0.9f)
        x = 0.9f + fast_atan (x - 0.9f) * 0.31830987f * 1.5f;
    else if (x < -0.9f)
        x = fast_atan (x + 0.9f) * 0.31830987f * 1.5f - 0.9f;
    return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x);
}
inline float clamp_bipolar (float x) noexcept { return x < -1.0f ? -1.0f : (x > 1.0f ? 1.0f : x); }
inline float atan_shape (float x) noexcept { return fast_atan (x) * 0.31830987f * 1.5f; }
inline float to_unipolar (float x) noexcept { return (x + 1.0f) * 0.5f; }
inline float flush (float x) noexcept { return (x > -1e-8f && x < 1e-8f) ? 0.0f : x; }

// The ladders' last stage bends with x - x^3/6, which rises only up to sqrt(2) (0.9428 there);
// beyond it the cubic folds back and, fed back through the resonance, grows without bound.
constexpr float ladder_stage_limit = 1.41421356f;
inline float ladder_saturate (float x) noexcept
{
    x = x < -ladder_stage_limit ? -ladder_stage_limit : (x > ladder_stage_limit ? ladder_stage_limit : x);
    return x - x * x * x / 6.0f;
}
// A ladder's one-pole stages need 0 < p < 1, with p = (1.8 - 0.8 f) f of the cutoff f as a
// fraction of the rate: p reaches 1 at f = 1, which only rates below 22 kHz come near.
constexpr float ladder_max_frequency_ratio = 0.99f;

// Tables hold 6284 entries over 0..6.283; negative phases wrap into the table as well.
inline float table_lookup (const float* table, float x) noexcept
{
    int i = (int) (x * 1000.0f);
    if ((unsigned int) i >= (unsigned int) table_wrap) // rare: skip the division otherwise
    {
        i %= table_wrap;
        if (i < 0)
            i += table_wrap;
    }
    return table[i];
}

// Equal-power pan gains, recomputed only when the pan moves.
struct PanGains
{
    void update (float pan) noexcept
    {
        if (pan == last_pan)
            return;
        last_pan = pan;
        const float theta = (pan + 1.0f) * 0.5f * 1.5707963705062866f;
        gain_sin = std::max (0.00001f, std::sin (theta));
        gain_cos = std::max (0.00001f, std::cos (theta));
    }

    float last_pan = -100.0f;
    float gain_sin = 0.70710677f;
    float gain_cos = 0.70710677f;
};

float eq_band_bottom_frequency (int band) noexcept;
float eq_band_top_frequency (int band, double sample_rate) noexcept;
float lfo_speed_to_bars (float x) noexcept;
double delay_time_factor (int index) noexcept;
double speed_multi_to_factor (int index) noexcept;

float add_parameter_value (float x, const Parameter& p) noexcept;
float octave_to_semitones (const Parameter& p) noexcept;
bool is_modulatable (const Parameter& p) noexcept;
void unregister_runtime_listener (RuntimeListener& listener);
} // namespace zel
