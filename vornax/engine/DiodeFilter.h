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

    double process (double x) noexcept
    {
        if (! std::isfinite (z1 + z2 + z3 + z4))
            reset();

        const double s4 = z4 * beta4;
        const double s3 = (z3 + delta3 * s4) * beta3;
        const double s2 = (z2 + delta2 * s3) * beta2;
        const double s1 = (z1 + delta1 * s2) * beta1;
        const double sigma = SG1 * s1 + SG2 * s2 + SG3 * s3 + s4;

        const double u = (x - k * sigma) * inputScale;
        const double u2 = u * u;
        const double v = u * (1.0 + 0.25 * u2 * (0.166769941467 + u2 * (0.00204549981978 + u2 * 1.5197080480625e-05)));
        const double w = v / std::sqrt (1.0 + 0.25 * v * v);

        const double a = octave ? alphaOctave : alpha;
        double d = w * stageOneGain + s2 + epsilon1 * s1 - z1;
        const double out1 = z1 + a * d;
        z1 += 2.0 * a * d;

        d = 0.5 * (out1 * gamma2 + s3 + epsilon2 * s2) - z2;
        const double out2 = z2 + alpha * d;
        z2 += 2.0 * alpha * d;

        d = 0.5 * (out2 * gamma3 + s4 + epsilon3 * s3) - z3;
        const double out3 = z3 + alpha * d;
        z3 += 2.0 * alpha * d;

        d = 0.5 * out3 - z4;
        const double out4 = z4 + alpha * d;
        z4 += 2.0 * alpha * d + antiDenormal;

        return out4 * outputScale;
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
    double drive = 0.0;
    double sampleRate = 44100.0;
    bool octave = true;
};
