/*
 * Turns the mode, frequency, gain and bandwidth into the five coefficients that process uses,
 * normalised so that the leading denominator term is 1.
 */
#include "vornax/engine/BiquadFilter.h"

#include <cmath>

void BiquadFilter::setSampleRate (double newSampleRate)
{
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
    updateCoefficients();
}

void BiquadFilter::updateCoefficients()
{
    const double w = 2.0 * M_PI * frequency / sampleRate;
    const double s = std::sin (w);
    const double c = std::cos (w);

    switch (mode)
    {
        case lowpass12:
        {
            // Here the gain sets the resonance: the factor is ln(10) / 20, so 0 dB gives q = 1 and
            // 6.02 dB gives q = 2.
            const double q = std::exp (gain * 0.11512925464970228);
            const double alpha = s / (2.0 * q);
            const double norm = 1.0 / (1.0 + alpha);
            a1 = 2.0 * c * norm;
            a2 = (alpha - 1.0) * norm;
            b1 = (1.0 - c) * norm;
            b0 = b2 = 0.5 * b1;
            break;
        }
        case bandReject:
        {
            // 0.3466 is half of ln 2, which converts the bandwidth from octaves.
            const double alpha = s * std::sinh (0.34657359027997264 * bandwidth * w / s);
            const double norm = 1.0 / (1.0 + alpha);
            a1 = 2.0 * c * norm;
            a2 = (alpha - 1.0) * norm;
            b0 = b2 = norm;
            b1 = -2.0 * c * norm;
            break;
        }
        default:
            b0 = 1.0;
            b1 = b2 = a1 = a2 = 0.0;
            break;
    }
}
