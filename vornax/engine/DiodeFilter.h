#pragma once

#include <cmath>

// The two diode ladder models ("Diode Octave" with its first stage an octave higher, and
// "Diode"), zero-delay-feedback form with a saturating input; four times the host rate.
class DiodeFilter
{
public:
    static constexpr double minCutoff = 200.0;
    static constexpr double maxCutoff = 20000.0;

    DiodeFilter();

    // A rate of 0 or below keeps the previous one.
    void setSampleRate (double newSampleRate);
    void setCutoff (double newCutoff);
    void setOctave (bool shouldUseOctave);
    void setResonance (double skewed) { resonance = skewed; calculateCoefficients(); }
    void setDrive (double dB, double gain);
    void setBassComp (double amount)
    {
        bassComp = amount;
        outputScale = 1.0 + k * bassComp;
    }

    void calculateCoefficients();
    void reset() noexcept { z1 = z2 = z3 = z4 = 0.0; }

    // What the step reads besides the state, so a caller can compute it ahead.
    struct Coefficients
    {
        double beta1 = 0.0, beta2 = 0.0, beta3 = 0.0, beta4 = 0.0;
        double delta1 = 0.0, delta2 = 0.0, delta3 = 0.0;
        double SG1 = 0.0, SG2 = 0.0, SG3 = 0.0, k = 0.0;
        double inputScale = 1.0, stageOneGain = 1.0, outputScale = 1.0;
        double firstAlpha = 0.0, alpha = 0.0; // stage 1 (an octave up in that variant), stages 2 to 4
        double gamma2 = 0.0, gamma3 = 0.0, epsilon1 = 0.0, epsilon2 = 0.0, epsilon3 = 0.0;
    };

    Coefficients getCoefficients() const noexcept
    {
        return { beta1,      beta2,        beta3,       beta4, delta1, delta2, delta3,   SG1,      SG2,     SG3,     k,
                 inputScale, stageOneGain, outputScale, octave ? alphaOctave : alpha, alpha, gamma2, gamma3, epsilon1,
                 epsilon2,   epsilon3 };
    }

    double process (double x) noexcept { return process (x, getCoefficients()); }

    double process (double x, const Coefficients& c) noexcept
    {
        if (! std::isfinite (z1 + z2 + z3 + z4))
            reset();

        const double s4 = z4 * c.beta4;
        const double s3 = (z3 + c.delta3 * s4) * c.beta3;
        const double s2 = (z2 + c.delta2 * s3) * c.beta2;
        const double s1 = (z1 + c.delta1 * s2) * c.beta1;
        const double sigma = c.SG1 * s1 + c.SG2 * s2 + c.SG3 * s3 + s4;

        const double u = (x - c.k * sigma) * c.inputScale;
        const double u2 = u * u;
        const double v = u * (1.0 + 0.25 * u2 * (0.166769941467 + u2 * (0.00204549981978 + u2 * 1.5197080480625e-05)));
        const double w = v / std::sqrt (1.0 + 0.25 * v * v);

        const double a = c.firstAlpha;
        double d = w * c.stageOneGain + s2 + c.epsilon1 * s1 - z1;
        const double out1 = z1 + a * d;
        z1 += 2.0 * a * d;

        d = 0.5 * (out1 * c.gamma2 + s3 + c.epsilon2 * s2) - z2;
        const double out2 = z2 + c.alpha * d;
        z2 += 2.0 * c.alpha * d;

        d = 0.5 * (out2 * c.gamma3 + s4 + c.epsilon3 * s3) - z3;
        const double out3 = z3 + c.alpha * d;
        z3 += 2.0 * c.alpha * d;

        d = 0.5 * out3 - z4;
        const double out4 = z4 + c.alpha * d;
        z4 += 2.0 * c.alpha * d + antiDenormal;

        return out4 * c.outputScale;
    }

    static constexpr double antiDenormal = 1.1754943508222875e-38;

    double getCutoff() const noexcept { return cutoff; }
    bool isOctave() const noexcept { return octave; }

    double z1 = 0.0, z2 = 0.0, z3 = 0.0, z4 = 0.0;
    double alpha = 0.0, alphaOctave = 0.0;
    double G1 = 0.0, G2 = 0.0, G3 = 0.0, G4 = 0.0, gamma = 0.0;
    double SG1 = 0.0, SG2 = 0.0, SG3 = 0.0;
    double beta1 = 0.0, beta2 = 0.0, beta3 = 0.0, beta4 = 0.0;
    double delta1 = 0.0, delta2 = 0.0, delta3 = 0.0;
    double epsilon1 = 0.0, epsilon2 = 0.0, epsilon3 = 0.0;
    double gamma1 = 0.0, gamma2 = 0.0, gamma3 = 0.0;
    double k = 0.0;
    // Products of the above that the step would otherwise recompute every sample.
    double inputScale = 1.0, stageOneGain = 1.0, outputScale = 1.0;

    double inputGain = 1.0, outputGain = 1.0, bassComp = 0.0, resonance = 0.0;

private:
    double cutoff = 1000.0;
    double driveFactorGain = -1.0, driveFactor = 1.0; // the root below, kept while inputGain stays
    double drive = 0.0;
    double sampleRate = 44100.0;
    bool octave = true;
};
