/*
 * Turns mode, cutoff and sample rate into the one-pole filter coefficients b0, b1 and a1,
 * recomputing them in each setter so they match the latest settings.
 */
#include "vornax/engine/OnePoleFilter.h"

#include <cmath>

void OnePoleFilter::setSampleRate (double newSampleRate)
{
    // A zero or negative rate is ignored and the previous one stays in force.
    if (newSampleRate > 0.0)
    {
        sampleRate = newSampleRate;
        sampleRateReciprocal = 1.0 / newSampleRate;
    }
    updateCoefficients();
}

void OnePoleFilter::setMode (int newMode)
{
    mode = newMode;
    updateCoefficients();
}

void OnePoleFilter::setCutoff (double newCutoff)
{
    cutoff = newCutoff;
    updateCoefficients();
}

void OnePoleFilter::updateCoefficients()
{
    switch (mode)
    {
        case highpass:
        {
            const double w = 2.0 * M_PI * cutoff * sampleRateReciprocal;
            a1 = std::exp (-w);
            // b0 and b1 cancel, so a constant input is blocked.
            b0 = 0.5 * (1.0 + a1);
            b1 = -b0;
            break;
        }
        case allpass:
        {
            const double t = std::tan (M_PI * cutoff * sampleRateReciprocal);
            b0 = (t - 1.0) / (t + 1.0);
            b1 = 1.0;
            a1 = (1.0 - t) / (t + 1.0);
            break;
        }
        default:
            b0 = 1.0;
            b1 = 0.0;
            a1 = 0.0;
            break;
    }
}
