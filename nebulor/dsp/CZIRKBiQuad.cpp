/*
 * Turns a corner frequency, a q or damping term and a gain into the five coefficients
 * CBiQuad::processSample works with. The formulas are those of the bilinear transform with K = tan
 * (pi f / fs), and all five are divided by the same leading denominator term, which is why no a0
 * is stored. calcBiquad computes its own K, while the two setSecondOrder methods are handed one.
 * Nothing here touches the sample history, so a running section can be retuned without clearing
 * it.
 */
#include "nebulor/dsp/CZIRKBiQuad.h"

#include <cmath>

#include <juce_core/juce_core.h>

// frequency is used as given, without the limit cornerTan applies, so it has to stay below half of
// sampleRate. Types 0 to 4 divide by q, which must not be 0 there.
void CZIRKBiQuad::calcBiquad (int type, double frequency, double sampleRate, double q, double gainDb)
{
    if (type < lowPass || type > highShelf)
        return;

    constexpr double pi = 3.141592653589793;
    constexpr double sqrt2 = 1.4142135623730951;

    // 1000 Hz at 48000 gives tan (0.06545) = 0.06554; a quarter of the sample rate gives 1.
    const double K = std::tan (pi * frequency / sampleRate);
    const double KK = K * K;
    // The gain factor is computed in single precision, as stored presets were voiced with it.
    const double V = (double) std::pow (10.0f, (float) (std::abs (gainDb) * 0.05));

    switch (type)
    {
        case lowPass:
        {
            // With K = 1 and q = 0.7071, norm is 0.2929, b0 and b2 are 0.2929, b1 is 0.5858, a1 is
            // 0 and a2 is 0.1716. The b terms sum to 1.1716, as does 1 + a1 + a2, so a constant
            // passes at gain 1.
            const double norm = 1.0 / (1.0 + K / q + KK);
            b0 = KK * norm;
            b1 = 2.0 * b0;
            b2 = b0;
            a1 = 2.0 * (KK - 1.0) * norm;
            a2 = (1.0 - K / q + KK) * norm;
            break;
        }
        case highPass:
        {
            const double norm = 1.0 / (1.0 + K / q + KK);
            b0 = norm;
            // The three b terms sum to 0, which blocks a constant input.
            b1 = -2.0 * norm;
            b2 = norm;
            a1 = 2.0 * (KK - 1.0) * norm;
            a2 = (1.0 - K / q + KK) * norm;
            break;
        }
        case bandPass:
        {
            const double norm = 1.0 / (1.0 + K / q + KK);
            // This scaling makes the gain at the centre frequency 1 whatever q is.
            b0 = K / q * norm;
            b1 = 0.0;
            b2 = -b0;
            a1 = 2.0 * (KK - 1.0) * norm;
            a2 = (1.0 - K / q + KK) * norm;
            break;
        }
        case notch:
        {
            const double norm = 1.0 / (1.0 + K / q + KK);
            b0 = (1.0 + KK) * norm;
            b1 = 2.0 * (KK - 1.0) * norm;
            b2 = b0;
            // The numerator is the denominator without its K / q term, so the gain is 0 at the
            // centre and 1 at both ends of the spectrum.
            a1 = b1;
            a2 = (1.0 - K / q + KK) * norm;
            break;
        }
        case peak:
        {
            // V comes from the magnitude of gainDb, so 6 and -6 dB both give about 1.995 and the
            // sign picks the branch. A cut is the boost with numerator and denominator exchanged,
            // so equal boost and cut cancel out; the shelves do the same.
            if (gainDb >= 0.0)
            {
                const double norm = 1.0 / (1.0 + K / q + KK);
                b0 = (1.0 + V * K / q + KK) * norm;
                b1 = 2.0 * (KK - 1.0) * norm;
                b2 = (1.0 - V * K / q + KK) * norm;
                a1 = b1;
                a2 = (1.0 - K / q + KK) * norm;
            }
            else
            {
                const double norm = 1.0 / (1.0 + V * K / q + KK);
                b0 = (1.0 + K / q + KK) * norm;
                b1 = 2.0 * (KK - 1.0) * norm;
                b2 = (1.0 - K / q + KK) * norm;
                a1 = b1;
                a2 = (1.0 - V * K / q + KK) * norm;
            }
            break;
        }
        case lowShelf:
        {
            // For a boost the gain at 0 Hz works out as 4 V KK / (4 KK) = V, and at half the
            // sample rate as 1.
            const double s2V = std::sqrt (2.0 * V);
            if (gainDb >= 0.0)
            {
                const double norm = 1.0 / (1.0 + sqrt2 * K + KK);
                b0 = (1.0 + s2V * K + V * KK) * norm;
                b1 = 2.0 * (V * KK - 1.0) * norm;
                b2 = (1.0 - s2V * K + V * KK) * norm;
                a1 = 2.0 * (KK - 1.0) * norm;
                a2 = (1.0 - sqrt2 * K + KK) * norm;
            }
            else
            {
                const double norm = 1.0 / (1.0 + s2V * K + V * KK);
                b0 = (1.0 + sqrt2 * K + KK) * norm;
                b1 = 2.0 * (KK - 1.0) * norm;
                b2 = (1.0 - sqrt2 * K + KK) * norm;
                a1 = 2.0 * (V * KK - 1.0) * norm;
                a2 = (1.0 - s2V * K + V * KK) * norm;
            }
            break;
        }
        case highShelf:
        // The range check at the top leaves highShelf as the only type that can get here.
        default:
        {
            // V now sits on the constant terms instead of the KK ones, which puts gain V at half
            // the sample rate and gain 1 at 0 Hz.
            const double s2V = std::sqrt (2.0 * V);
            if (gainDb >= 0.0)
            {
                const double norm = 1.0 / (1.0 + sqrt2 * K + KK);
                b0 = (V + s2V * K + KK) * norm;
                b1 = 2.0 * (KK - V) * norm;
                b2 = (V - s2V * K + KK) * norm;
                a1 = 2.0 * (KK - 1.0) * norm;
                a2 = (1.0 - sqrt2 * K + KK) * norm;
            }
            else
            {
                const double norm = 1.0 / (V + s2V * K + KK);
                b0 = (1.0 + sqrt2 * K + KK) * norm;
                b1 = 2.0 * (KK - 1.0) * norm;
                b2 = (1.0 - sqrt2 * K + KK) * norm;
                a1 = 2.0 * (KK - V) * norm;
                a2 = (V - s2V * K + KK) * norm;
            }
            break;
        }
    }
}

// At 48000 the corner is held to 23520 Hz, where the tangent is about 31.8. A negative frequency
// counts as 0.
double CZIRKBiQuad::cornerTan (double frequency, double sampleRate)
{
    frequency = juce::jlimit (0.0, sampleRate * 0.49, frequency);
    return std::tan (juce::MathConstants<double>::pi * frequency / sampleRate);
}

// With c = K / q these are calcBiquad's high-pass formulas, so c = sqrt 2 K corresponds to q =
// 0.7071.
void CZIRKBiQuad::setSecondOrderHighPass (double K, double c)
{
    const double n = 1.0 / (1.0 + c + K * K);
    b0 = n;
    b1 = -2.0 * n;
    b2 = n;
    a1 = 2.0 * (K * K - 1.0) * n;
    a2 = (1.0 - c + K * K) * n;
}

// K = 0 makes every b term 0, so no input gets through.
void CZIRKBiQuad::setSecondOrderLowPass (double K, double c)
{
    const double d = 1.0 + c + K * K;
    b0 = K * K / d;
    b1 = 2.0 * K * K / d;
    b2 = K * K / d;
    a1 = 2.0 * (K * K - 1.0) / d;
    a2 = (1.0 - c + K * K) / d;
}
