/*
 * Moves a stored level towards each input by a fraction, using the attack fraction while the input
 * is above the level and the release fraction otherwise. Inputs are taken with their sign, not
 * rectified.
 */
#pragma once

#include <cmath>

namespace chowdsp
{
// Follows a level with separate one-pole attack and release times.
template <typename FloatType>
class LevelDetector
{
public:
    void prepare (double sampleRate) noexcept
    {
        rate = sampleRate;
        // Needs the new rate, since both coefficients depend on it.
        setParameters (attackMs, releaseMs);
        reset();
    }

    void setParameters (FloatType attackTimeMs, FloatType releaseTimeMs) noexcept
    {
        attackMs = attackTimeMs;
        releaseMs = releaseTimeMs;
        attackCoef = coefficientFor (attackMs);
        releaseCoef = coefficientFor (releaseMs);
    }

    void reset (FloatType value = FloatType (0)) noexcept { state = value; }

    FloatType processSample (FloatType x) noexcept
    {
        state += (x > state ? attackCoef : releaseCoef) * (x - state);
        return state;
    }

private:
    FloatType coefficientFor (FloatType ms) const noexcept
    {
        // At 48 kHz, 15 ms gives about 0.00139 per sample, covering some 63% of a step in 15 ms.
        return FloatType (1) - (FloatType) std::exp (-1000.0 / (rate * (double) ms));
    }

    double rate = 48000.0;
    FloatType attackMs = FloatType (15), releaseMs = FloatType (150);
    FloatType attackCoef = FloatType (1), releaseCoef = FloatType (1);
    FloatType state = FloatType (0);
};
} // namespace chowdsp
