/*
 * Derives the decay factor per sample; a time constant of zero or less gives 0, no smoothing.
 */
#include "vornax/engine/RcSmoother.h"

#include <cmath>

void RcSmoother::updateCoefficient()
{
    coeff = timeConstant > 0.0 ? std::exp (-1.0 / (timeConstant * 0.001 * sampleRate)) : 0.0;
}
