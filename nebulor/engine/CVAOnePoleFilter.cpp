/*
 * Filters one sample at a time from a stored coefficient, so updateCoefficient must run after a
 * change of cutoff or sampleRate before processSample follows it.
 */
#include "CVAOnePoleFilter.h"

#include <cmath>

void CVAOnePoleFilter::updateCoefficient() noexcept
{
    const double T = 1.0 / sampleRate;
    const double wd = 2.0 * 3.14159265358979323846 * cutoff;
    const double wa = (2.0 / T) * std::tan (wd * T / 2.0);
    const double g = wa * T / 2.0;
    // At a quarter of the sample rate g is 1 and alpha 0.5.
    alpha = g / (1.0 + g);
}

float CVAOnePoleFilter::processSample (float x) noexcept
{
    const double in = x;
    const double v = (in - state) * alpha;
    const double lp = v + state;
    state = lp + v;
    return type == 1 ? (float) (in - lp) : (float) lp;
}
