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
        step.outputScale = outputScale;
    }

    void calculateCoefficients();
    void reset() noexcept { z1 = z2 = z3 = z4 = 0.0; }

    // What the step reads besides the state, so a caller can compute it ahead. The feedback
    // estimates S1..S4 and the saturator's input are written as sums over the states, and each
    // stage's output as what the states give plus a multiple of the stage before: the loop
    // through the saturator and the four stages then waits for one product and one sum per
    // stage instead of the nested chains.
    struct Coefficients
    {
        double s11 = 0.0, s12 = 0.0, s13 = 0.0, s14 = 0.0, s22 = 0.0, s23 = 0.0, s24 = 0.0, s33 = 0.0, s34 = 0.0, s44 = 0.0;
        double inputScale = 1.0, r1 = 0.0, r2 = 0.0, r3 = 0.0, r4 = 0.0;
        double firstAlpha = 0.0, alpha = 0.0, epsilon1 = 0.0, epsilon2 = 0.0, epsilon3 = 0.0;
        double firstFromInput = 0.0, secondFromFirst = 0.0, thirdFromSecond = 0.0, fourthFromThird = 0.0;
        double outputScale = 1.0;
    };

    // Derived when the coefficients change, not per sample.
    const Coefficients& getCoefficients() const noexcept { return step; }

    double process (double x) noexcept { return process (x, getCoefficients()); }

    double process (double x, const Coefficients& c) noexcept
    {
        if (! std::isfinite (z1 + z2 + z3 + z4))
            reset();

        const double s4 = c.s44 * z4;
        const double s3 = c.s33 * z3 + c.s34 * z4;
        const double s2 = c.s22 * z2 + (c.s23 * z3 + c.s24 * z4);
        const double s1 = (c.s11 * z1 + c.s12 * z2) + (c.s13 * z3 + c.s14 * z4);

        // u = (x - k sigma) inputScale
        const double u = c.inputScale * x - ((c.r1 * z1 + c.r2 * z2) + (c.r3 * z3 + c.r4 * z4));
        const double u2 = u * u;
        const double v = u * (1.0 + 0.25 * u2 * (0.166769941467 + u2 * (0.00204549981978 + u2 * 1.5197080480625e-05)));
        const double w = v / std::sqrt (1.0 + 0.25 * v * v);

        // Stage i: out = z + alpha d with d from the stage before; then z += 2 alpha d, which
        // is 2 out - z.
        const double out1 = (z1 + c.firstAlpha * (s2 + c.epsilon1 * s1 - z1)) + c.firstFromInput * w;
        const double out2 = (z2 + c.alpha * (0.5 * (s3 + c.epsilon2 * s2) - z2)) + c.secondFromFirst * out1;
        const double out3 = (z3 + c.alpha * (0.5 * (s4 + c.epsilon3 * s3) - z3)) + c.thirdFromSecond * out2;
        const double out4 = (z4 - c.alpha * z4) + c.fourthFromThird * out3;
        z1 = 2.0 * out1 - z1;
        z2 = 2.0 * out2 - z2;
        z3 = 2.0 * out3 - z3;
        z4 = 2.0 * out4 - z4 + antiDenormal;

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
    Coefficients step;
    void updateStepCoefficients() noexcept;
    double drive = 0.0;
    double sampleRate = 44100.0;
    bool octave = true;
};
