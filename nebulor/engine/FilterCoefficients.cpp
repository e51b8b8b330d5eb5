/*
 * Computes the eight coefficients of one filter stage and sets up the glide towards them. make
 * picks a formula by family; each formula fills eight slots and ends in setDirect, which either
 * jumps to them or sets the target T and the per-sample step dC. What a slot means depends on the
 * family, so a change of slot order here must be matched in the code that reads C. prepare has to
 * run first, since the formulas read its rates and a4.
 */
#include "FilterCoefficients.h"

#include <algorithm>
#include <cmath>

#include <juce_core/juce_core.h>

namespace
{
constexpr double pi = 3.14159265358979323846;
}

// Ends by arming firstTime, so the first make afterwards jumps to its values instead of gliding
// from those of the old rate. A factor below 1 counts as 1. The rate must be above 0 for
// makeBiquad, which divides by overRate itself rather than using the inverse.
void FilterCoefficients::prepare (double rate, int oversamplingFactor, double a4Reference) noexcept
{
    baseRate = (float) rate;
    factor = std::max (1, oversamplingFactor);
    overRate = rate * factor;
    overRateInv = overRate > 0.0 ? 1.0 / overRate : 0.0;
    baseRateInv = rate > 0.0 ? 1.0 / rate : 0.0;
    a4 = a4Reference;
    setFirstTime();
    clearCoefficients();
}

void FilterCoefficients::setFirstTime() noexcept { firstTime = true; }

// Leaves firstTime alone: without setFirstTime as well, the next setDirect glides up from zero.
void FilterCoefficients::clearCoefficients() noexcept
{
    std::fill (std::begin (C), std::end (C), 0.0f);
    std::fill (std::begin (dC), std::end (dC), 0.0f);
    std::fill (std::begin (T), std::end (T), 0.0f);
}

double FilterCoefficients::pitch (double note) noexcept
{
    // The engine's table spans notes -256..255; the same limits keep exp2 finite here.
    return std::exp2 (std::clamp (note, -256.0, 254.0) / 12.0);
}

// The cap at half the oversampled rate keeps the angle at or below pi, so very high notes do not
// wrap round to low frequencies.
void FilterCoefficients::noteToOmega (double note, double& sn, double& cs) const noexcept
{
    const double w = 2.0 * pi * std::min (a4 * pitch (note) * overRateInv, 0.5);
    sn = std::sin (w);
    cs = std::cos (w);
}

void FilterCoefficients::setDirect (const float (&N)[8]) noexcept
{
    if (firstTime)
    {
        // Nothing to glide from yet: current value and target both take N, and a zero step holds C
        // there until the next call.
        for (int k = 0; k < 8; ++k)
        {
            C[k] = T[k] = N[k];
            dC[k] = 0.0f;
        }
        firstTime = false;
        return;
    }
    for (int k = 0; k < 8; ++k)
    {
        // Smoothed twice: T moves a fifth of the way to N per call, and C then heads for T in a
        // straight line. From C = T = 0 with N = 1, T becomes 0.2 and dC 0.0015625; the same N
        // again gives T = 0.36.
        T[k] = 0.8f * T[k] + 0.2f * N[k];
        // Measured from where C stands now, so if fewer than 128 samples ran since the last call,
        // the rest of the way is simply spread anew.
        dC[k] = (T[k] - C[k]) / 128.0f;
    }
}

// Turns a biquad into two reflection coefficients k1 and k2, their complements q1 and q2, and
// three output taps. The taps are solved from the last to the first, as each one needs those after
// it. k1 and k2 must lie strictly between -1 and 1, because the taps divide by q1 and q2. clip
// passes through unchanged.
void FilterCoefficients::setNormalizedLattice (double a0inv, double a1, double a2, double b0, double b1, double b2, double clip) noexcept
{
    const double k2 = a2 * a0inv;
    const double k1 = a1 * a0inv / (1.0 + k2);
    const double q1 = std::sqrt (std::fabs (1.0 - k1 * k1));
    const double q2 = std::sqrt (std::fabs (1.0 - k2 * k2));
    const double tapC = b2 * a0inv;
    const double tapB = (b1 * a0inv - tapC * a1 * a0inv) / q2;
    const double tapA = (b0 * a0inv - tapB * k1 * q2 - tapC * k2) / (q2 * q1);
    const float N[8] = { (float) k1, (float) k2, (float) q1, (float) q2, (float) tapA, (float) tapB, (float) tapC, (float) clip };
    setDirect (N);
}

// Slots are b0, b1, b2, a1, a2, already divided by a0. q is a divisor in each formula and must not
// be 0.
void FilterCoefficients::makeBiquad (float frequency, float q, int subtype, float scale) noexcept
{
    const double fs = overRate;
    const double f = frequency;
    // scale is a linear gain, and only the shelves and the bell use it. They reach A squared, so
    // scale 4 gives A = 2 and a boost of 4, while scale 1 is flat.
    const double A = std::sqrt (std::max (scale, 1.0e-15f));
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

    switch (subtype)
    {
        case 17: case 18: case 19: case 23:
        {
            // Bilinear transform with the cotangent, which needs a frequency above 0. At a quarter
            // of the rate c = 1; with q = 0.7071 n is 0.2929, so the low pass (18) gets 0.2929,
            // 0.5858, 0.2929 and passes DC at gain 1. 17 is a band pass, 19 an all pass, 23 a
            // notch.
            const double c = 1.0 / std::tan (pi * std::min (fs / 2.0, f) / fs);
            const double n = 1.0 / (1.0 + c / q + c * c);
            a1 = 2.0 * (1.0 - c * c) * n;
            a2 = (1.0 - c / q + c * c) * n;
            if (subtype == 18) { b0 = n; b1 = 2.0 * n; b2 = n; }
            else if (subtype == 17) { b0 = (c / q) * n; b1 = 0.0; b2 = -(c / q) * n; }
            else if (subtype == 19) { b0 = a2; b1 = a1; b2 = 1.0; }
            else { b0 = b2 = (1.0 + c * c) * n; b1 = a1; }
            break;
        }
        case 20:
        {
            // The high pass uses the tangent instead, which stays finite down to frequency 0.
            const double K = std::tan (pi * std::min (fs / 2.0, f) / fs);
            const double n = 1.0 / (1.0 + K / q + K * K);
            b0 = n; b1 = -2.0 * n; b2 = n;
            a1 = 2.0 * (K * K - 1.0) * n;
            a2 = (1.0 - K / q + K * K) * n;
            break;
        }
        case 21: case 22: case 24:
        {
            // High shelf (21), low shelf (22) and bell (24). The floor of 2 Hz keeps the angle
            // above zero.
            const double w = 2.0 * pi * std::max (std::min (f, fs / 2.0), 2.0) / fs;
            const double sn = std::sin (w), cs = std::cos (w);
            const double alpha = sn / (2.0 * q);
            const double sA = std::sqrt (A);
            double a0 = 1.0;
            if (subtype == 21)
            {
                a0 = (A + 1) - (A - 1) * cs + 2 * sA * alpha;
                b0 = A * ((A + 1) + (A - 1) * cs + 2 * sA * alpha);
                b1 = -2 * A * ((A - 1) + (A + 1) * cs);
                b2 = A * ((A + 1) + (A - 1) * cs - 2 * sA * alpha);
                a1 = 2 * ((A - 1) - (A + 1) * cs);
                a2 = (A + 1) - (A - 1) * cs - 2 * sA * alpha;
            }
            else if (subtype == 22)
            {
                a0 = (A + 1) + (A - 1) * cs + 2 * sA * alpha;
                b0 = A * ((A + 1) - (A - 1) * cs + 2 * sA * alpha);
                b1 = 2 * A * ((A - 1) - (A + 1) * cs);
                b2 = A * ((A + 1) - (A - 1) * cs - 2 * sA * alpha);
                a1 = -2 * ((A - 1) + (A + 1) * cs);
                a2 = (A + 1) + (A - 1) * cs - 2 * sA * alpha;
            }
            else
            {
                a0 = 1 + alpha / A;
                b0 = 1 + alpha * A;
                b1 = a1 = -2 * cs;
                b2 = 1 - alpha * A;
                a2 = 1 - alpha / A;
            }
            b0 /= a0; b1 /= a0; b2 /= a0; a1 /= a0; a2 /= a0;
            break;
        }
        default:
            break; // all zero: the stage falls silent
    }

    const float N[8] = { (float) b0, (float) b1, (float) b2, (float) a1, (float) a2, 0, 0, 0 };
    setDirect (N);
}

// Works from a quarter of the base-rate period whatever the oversampling factor is. Slots are F,
// Q, 0.1 r F and 1 - 0.65 r.
void FilterCoefficients::makeDoubleSampledSvf (float note, float resonance, bool fourPole) noexcept
{
    const double F0 = pitch (note) * a4 * 0.25 * baseRateInv;
    // The cap of 0.11 is 0.44 of the base rate, about 19.4 kHz at 44.1 kHz, and holds F at or
    // below about 0.68.
    const double F = 2.0 * std::sin (pi * std::min (F0, 0.11));
    const double limit = std::min (2.0, 2.0 - 1.52 * F);
    const double o = fourPole ? 0.1 : 0.15;
    const double r = std::sqrt (std::clamp ((double) resonance, 0.0, 1.0));
    // Q falls as resonance rises: for the two-pole case, F = 0.1 and resonance 0.25 give r = 0.5
    // and Q of about 0.926. At full resonance it drops slightly below zero. The limit tightens
    // with F and takes over at low resonance.
    const double Q = std::min (F * F * 0.9 * o + 2.0 - (o + 2.0) * r, limit);
    const float N[8] = { (float) F, (float) Q, (float) (0.1 * r * F), (float) (1.0 - 0.65 * r), 0, 0, 0, 0 };
    setDirect (N);
}

void FilterCoefficients::make (float frequency, float resonance, int family, int subtype, float scale) noexcept
{
    switch (family)
    {
        case 1:
            makeBiquad (frequency, resonance, subtype, scale);
            return;

        case 2:
        {
            // The frequency is in Hz and not capped here, so it must stay below half the
            // oversampled rate, where the tangent changes sign. Resonance must not be 0.
            const double g = std::tan (pi * frequency * overRateInv);
            const double R = 1.0 / resonance;
            const float N[8] = { (float) g, (float) R, (float) (1.0 / ((R + g) * g + 1.0)), 0, 0, 0, 0, 0 };
            setDirect (N);
            return;
        }

        case 3:
        {
            float N[8] = { (float) std::exp (-2.0 * pi * frequency * baseRateInv), 0.9f * resonance + 0.1f, 0, 0, 0, 0, 0, 0 };
            static const float taps[4][6] = { { 0.5f, 0, 0, 1, 0, 0 },
                                              { 0, 1, -2, 1, 0, 0 },
                                              { 0.5f, 0, 0, 0, 0, 1 },
                                              { 0, 1, -4, 6, -4, 1 } };
            // Other subtypes leave all six taps at zero.
            if (subtype >= 4 && subtype <= 7)
                for (int k = 0; k < 6; ++k)
                    N[2 + k] = taps[subtype - 4][k];
            setDirect (N);
            return;
        }

        case 7: case 10: case 12:
            makeDoubleSampledSvf (frequency, resonance, false);
            return;
        case 8:
            makeDoubleSampledSvf (frequency, resonance, true);
            return;

        case 9:
        {
            const double a = std::max (pitch (frequency) * a4 * overRateInv, 0.0);
            const double g = 1.0 - std::exp (-2.0 * pi * std::min (a, 0.187));
            // k reaches 2.15 at most, so the divisor 3 - k in the first slot stays at 0.85 or more
            // and that slot runs from 1 to about 3.53.
            const double k = std::min (2.15 * std::clamp ((double) resonance, 0.0, 1.0), 0.5 / (g * g * g * g));
            const float N[8] = { (float) (3.0 / (3.0 - k)), (float) g, (float) k, 0, 0, 0, 0, 0 };
            setDirect (N);
            return;
        }

        case 13:
        {
            const double oneMinusQ = 1.0 - resonance;
            // Bends resonance so that the notch narrows early: 0.5 already gives v = 0.75. The
            // factor on sn below runs from 2.5 at v = 0 down to 0.01 at v = 1.
            const double v = std::clamp (1.0 - oneMinusQ * oneMinusQ, 0.0, 1.0);
            double sn = 0, cs = 1;
            noteToOmega (std::clamp ((double) frequency, -55.0, 75.0), sn, cs);
            const double alpha = sn * (2.5 - 2.49 * v);
            setNormalizedLattice (1.0 / (1.0 + alpha), -2.0 * cs, 1.0 - alpha, 1.0, -2.0 * cs, 1.0, 0.005);
            return;
        }

        case 14:
        {
            // One period of the note in oversampled samples, less 6: note 0 with A4 = 440 at 44.1
            // kHz gives 100.2 - 6 = 94.2. The upper clamp keeps the delay within the 2048-sample
            // comb line.
            const double delay = std::clamp (pitch (-frequency) / a4 * overRate - 6.0, 12.0, 2036.0);
            const float N[8] = { (float) delay, std::clamp (resonance, 0.0f, 1.0f), 0.5f, 0.5f, 0, 0, 0, 0 };
            setDirect (N);
            return;
        }

        default:
            jassertfalse; // a family without a formula keeps its coefficients
            return;
    }
}
