/*
 * Derives the per-sample decay factor and start value from time constant and rate.
 */
#include "vornax/engine/DecayEnvelope.h"

#include <cmath>

void DecayEnvelope::updateCoefficient()
{
    coeff = std::exp (-1.0 / (timeConstant * 0.001 * sampleRate));
    startValue = normalizeSum ? (1.0 - coeff) / coeff : 1.0 / coeff;
}
