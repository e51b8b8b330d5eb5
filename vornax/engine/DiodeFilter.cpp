/*
 * Turns the filter's settings into the coefficients its per-sample step reads. Setters store a
 * value and call calculateCoefficients, which solves the four coupled stages, picks the feedback
 * amount for the chosen model and ends in updateStepCoefficients. That last call flattens the
 * chain into sums over the four states, so it has to run after the values it multiplies are final.
 */
#include "vornax/engine/DiodeFilter.h"

#include <algorithm>

DiodeFilter::DiodeFilter()
{
    calculateCoefficients();
}

void DiodeFilter::setSampleRate (double newSampleRate)
{
    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;
    calculateCoefficients();
}

void DiodeFilter::setCutoff (double newCutoff)
{
    cutoff = std::clamp (newCutoff, minCutoff, maxCutoff);
    calculateCoefficients();
}

void DiodeFilter::setOctave (bool shouldUseOctave)
{
    if (shouldUseOctave != octave)
    {
        octave = shouldUseOctave;
        calculateCoefficients();
    }
}

void DiodeFilter::setDrive (double dB, double gain)
{
    drive = dB;
    inputGain = gain;
    // Only the root of the gain is taken back: a gain of 4 gives 0.5, so half of the boost in
    // decibels remains.
    outputGain = 1.0 / std::sqrt (gain);
    calculateCoefficients();
}

void DiodeFilter::calculateCoefficients()
{
    const double fc = std::clamp (cutoff, minCutoff, maxCutoff);
    const double fs = sampleRate;
    const double r = octave ? 1.33 : 1.41;

    const double wd = std::tan (M_PI * r * fc / fs);
    const double g = 2.0 * wd;
    const double A = 1.0 + wd;

    // Solved from the last stage back to the first, since each stage is loaded by the one after it
    // and its B needs that stage's G.
    G4 = (g * 0.25) / A;
    const double B3 = A - g * g / (16.0 * A);
    G3 = (g * 0.25) / B3;
    const double B2 = A - (g * 0.25) * G3;
    G2 = (g * 0.25) / B2;
    const double B1 = A - (g * 0.5) * G2;
    G1 = wd / B1;

    gamma = G1 * G2 * G3 * G4;
    SG1 = G2 * G3 * G4;
    SG2 = G3 * G4;
    SG3 = G4;

    alpha = wd / A;
    beta1 = 1.0 / B1;
    beta2 = 1.0 / B2;
    beta3 = 1.0 / B3;
    beta4 = 1.0 / A;
    delta1 = wd;
    delta2 = delta3 = g * 0.25;
    epsilon1 = G2;
    epsilon2 = G3;
    epsilon3 = G4;
    gamma1 = 1.0 + G1 * G2;
    gamma2 = 1.0 + G2 * G3;
    gamma3 = 1.0 + G3 * G4;

    // tan (2x) from tan (x) while the first stage's angle stays below its 1.4 limit.
    const double theta = 2.0 * M_PI * r * fc / fs;
    const double h = theta >= 0.0 && theta <= 1.4 ? 2.0 * wd / (1.0 - wd * wd) : std::tan (std::clamp (theta, 0.0, 1.4));
    alphaOctave = h / (1.0 + h);

    if (octave)
    {
        // The root is recomputed only when the gain changes. 1.6788 times the constant is 1, so
        // gains up to 1.6788 give a factor of 1.
        if (inputGain != driveFactorGain)
        {
            driveFactorGain = inputGain;
            driveFactor = std::sqrt (std::max (inputGain, 1.6788) * 0.5956635692161067);
        }
        const double a = std::pow (fc * 0.001, 0.22) * resonance * driveFactor;
        double kk = 14.45 * a;
        // Above 14.3 the feedback bends towards a ceiling of 17.5: a value of 17.5 becomes 14.3 +
        // 3.2 tanh(1) = 16.74.
        if (kk > 14.3)
            kk = 14.3 + 3.2 * std::tanh ((kk - 14.3) / 3.2);
        k = kk * outputGain;
    }
    else
    {
        k = 17.0 * resonance;
    }

    // Dividing by 1 + k gamma solves the delay-free loop in closed form, as if the saturator were
    // linear, so no iteration is needed per sample.
    inputScale = inputGain / (1.0 + k * gamma);
    stageOneGain = outputGain * gamma1;
    outputScale = 1.0 + k * bassComp;
    updateStepCoefficients();
}

void DiodeFilter::updateStepCoefficients() noexcept
{
    Coefficients& c = step;
    // Each stage's estimate reads its own state and those of later stages, so the terms are built
    // from the last stage upwards and reused.
    c.s44 = beta4;
    c.s33 = beta3;
    c.s34 = beta3 * delta3 * beta4;
    c.s22 = beta2;
    c.s23 = beta2 * delta2 * beta3;
    c.s24 = beta2 * delta2 * c.s34;
    c.s11 = beta1;
    c.s12 = beta1 * delta1 * beta2;
    c.s13 = beta1 * delta1 * c.s23;
    c.s14 = beta1 * delta1 * c.s24;

    // sigma = SG1 S1 + SG2 S2 + SG3 S3 + S4, taken into u with the feedback factor.
    const double f = k * inputScale;
    c.inputScale = inputScale;
    c.r1 = f * (SG1 * c.s11);
    c.r2 = f * (SG1 * c.s12 + SG2 * c.s22);
    c.r3 = f * (SG1 * c.s13 + SG2 * c.s23 + SG3 * c.s33);
    c.r4 = f * (SG1 * c.s14 + SG2 * c.s24 + SG3 * c.s34 + c.s44);

    c.firstAlpha = octave ? alphaOctave : alpha;
    c.alpha = alpha;
    c.epsilon1 = epsilon1;
    c.epsilon2 = epsilon2;
    c.epsilon3 = epsilon3;
    c.firstFromInput = c.firstAlpha * stageOneGain;
    c.secondFromFirst = 0.5 * alpha * gamma2;
    c.thirdFromSecond = 0.5 * alpha * gamma3;
    c.fourthFromThird = 0.5 * alpha;
    c.outputScale = outputScale;
}
