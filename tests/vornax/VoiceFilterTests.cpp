/*
 * Checks the smoother and the filters one at a time, partly on known results such as settled DC
 * levels and notch depth, partly against equations written out in the tests. For those, a lambda
 * keeps its own copy of the filter state, reads the live coefficients from the filter and returns
 * both outputs, while compareWithEquations supplies the sample index and collects the error. That
 * tests the update step and its order, not the formulas behind the coefficients.
 */
#include <gtest/gtest.h>

#include "vornax/engine/AcidFilter.h"
#include "vornax/engine/BiquadFilter.h"
#include "vornax/engine/DiodeFilter.h"
#include "vornax/engine/RcSmoother.h"

#include <cmath>
#include <complex>
#include <limits>
#include <utility>

namespace
{
struct Deviation
{
    double worst = 0.0, rms = 0.0; // largest difference, level of the reference
};

// Runs a filter beside the equations it should follow, with the cutoff moving every 7 samples;
// step (i, retune) gives the filter's and the equations' output for sample i.
template <typename Step>
Deviation compareWithEquations (Step&& step)
{
    constexpr int length = 40000;
    Deviation d;
    for (int i = 0; i < length; ++i)
    {
        // step carries filter state, so it must run exactly once per sample and in order. The
        // first call, i = 0, retunes, which sets the coefficients before any output.
        const auto [got, expected] = step (i, i % 7 == 0);
        d.worst = std::max (d.worst, std::abs (got - expected));
        d.rms += expected * expected;
    }
    d.rms = std::sqrt (d.rms / length);
    return d;
}
} // namespace

TEST (RcSmoother, ZeroTimeConstantFollowsTheInput)
{
    RcSmoother s;
    s.setSampleRate (44100.0);
    s.setTimeConstant (0.0);
    for (double x : { 1.0, -3.0, 0.25 })
        EXPECT_EQ (s.process (x), x);

    s.setTimeConstant (10.0);
    s.setState (0.0);
    // 441 samples at 44.1 kHz are 10 ms, one time constant, so a unit step has reached 1 - 1/e,
    // about 0.632.
    for (int i = 0; i < 441; ++i)
        s.process (1.0);
    EXPECT_NEAR (s.getState(), 1.0 - std::exp (-1.0), 1e-9);
}

TEST (AcidFilter, NoResonanceMeansNoFeedbackAndUnityGain)
{
    AcidFilter f;
    f.setSampleRate (4 * 44100.0);
    f.setResonance (0.0);
    f.calculateCoefficientsApprox (800.0);
    EXPECT_EQ (f.k, 0.0);
    EXPECT_EQ (f.g, 1.0);

    // The ladder passes DC with y4 = x, and the output is 2 * y4.
    double y = 0.0;
    // Once settled, each stage's update is zero, which makes y3, y2 and y1 equal to 2, 3 and 4
    // times y4, and so y0 = y1 - y2 = y4.
    for (int i = 0; i < 200000; ++i)
        y = f.process (1.0);
    EXPECT_NEAR (f.y4, 1.0, 1e-6);
    EXPECT_NEAR (y, 2.0, 2e-6);

    f.setResonance (1.0);
    EXPECT_NEAR (f.getResonanceSkewed(), 1.0, 1e-12);
    EXPECT_GT (f.k, 0.0);
}

TEST (ResonantFilters, CutoffIsLimitedTo200To20000)
{
    for (auto [request, stored] : { std::pair { 100.0, 200.0 }, { 30000.0, 20000.0 }, { 1234.0, 1234.0 } })
    {
        AcidFilter a;
        a.calculateCoefficientsApprox (request);
        EXPECT_EQ (a.getCutoff(), stored);

        DiodeFilter d;
        d.setCutoff (request);
        EXPECT_EQ (d.getCutoff(), stored);
    }
}

TEST (DiodeFilter, OctaveStageCoefficientIsCapped)
{
    DiodeFilter d;
    d.setSampleRate (4 * 44100.0);
    d.setOctave (true);
    d.setCutoff (19000.0); // 2 pi 1.33 fc / fs = 0.9; well below the cap
    EXPECT_LT (d.alphaOctave, std::tan (1.4) / (1.0 + std::tan (1.4)));

    // At 32 kHz the same cutoff gives 2 pi 1.33 fc / fs = 4.96, past pi / 2, where the tangent
    // jumps and turns negative. The cap holds the argument at 1.4, for a coefficient of about
    // 0.853.
    d.setSampleRate (4 * 8000.0);
    d.setCutoff (19000.0);
    EXPECT_NEAR (d.alphaOctave, std::tan (1.4) / (1.0 + std::tan (1.4)), 1e-15);
}

TEST (DiodeFilter, NonFiniteStateIsCleared)
{
    DiodeFilter d;
    d.setSampleRate (4 * 44100.0);
    d.setResonance (0.5);
    // The state is still non-finite after this call: clearing happens in the next one, before the
    // state is used, so its output equals a new filter's exactly.
    d.process (std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE (std::isfinite (d.z1 + d.z2 + d.z3 + d.z4));

    DiodeFilter fresh;
    fresh.setSampleRate (4 * 44100.0);
    fresh.setResonance (0.5);
    EXPECT_EQ (d.process (0.3), fresh.process (0.3));
    EXPECT_TRUE (std::isfinite (d.process (0.3)));
}

TEST (BiquadFilter, NotchPassesDcAndHighsAndCutsAround7Hz)
{
    BiquadFilter b;
    b.setSampleRate (44100.0);
    b.setMode (BiquadFilter::bandReject);
    b.setFrequency (7.5164);
    b.setBandwidth (4.7);

    auto gainAt = [&b] (double hz)
    {
        // z here stands for z to the power -1 at the given frequency. The a coefficients are added
        // in the recursion, hence their minus signs in the denominator.
        const auto z = std::polar (1.0, -2.0 * M_PI * hz / 44100.0);
        const auto num = b.b0 + b.b1 * z + b.b2 * z * z;
        const auto den = 1.0 - b.a1 * z - b.a2 * z * z;
        return std::abs (num / den);
    };
    EXPECT_NEAR (gainAt (0.0), 1.0, 1e-9);
    EXPECT_NEAR (gainAt (22050.0), 1.0, 1e-6);
    EXPECT_NEAR (gainAt (1000.0), 1.0, 1e-3);
    EXPECT_LT (gainAt (7.5164), 1e-6);
    EXPECT_LT (gainAt (3.0), 0.9);

    BiquadFilter lp;
    lp.setSampleRate (44100.0);
    lp.setMode (BiquadFilter::lowpass12);
    // -3.0103 dB is a factor of about 0.707, but the settled output below is 1, so the gain does
    // not scale DC in lowpass mode.
    lp.setGain (-3.0103);
    lp.setFrequency (200.0);
    double y = 0.0;
    for (int i = 0; i < 44100; ++i)
        y = lp.process (1.0);
    EXPECT_NEAR (y, 1.0, 1e-9);
}

TEST (AcidFilter, StepFollowsTheLadderEquations)
{
    // The step as the equations read: f = high-pass of k y4, y0 = x - f, then the four stages
    // in order, each with the values just updated.
    AcidFilter f;
    f.setSampleRate (4 * 44100.0);
    f.setFeedbackHighpassCutoff (150.0);
    f.setResonance (1.0);
    const auto& hp = f.getFeedbackHighpass();

    double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0, hx = 0.0, hy = 0.0;
    const auto deviation = compareWithEquations ([&] (int i, bool retune)
    {
        if (retune)
            f.calculateCoefficientsApprox (300.0 + 4000.0 * (0.5 + 0.5 * std::sin (0.0011 * i)));
        const double x = 0.6 * std::sin (0.013 * i) + ((i / 300) % 2 == 0 ? 0.4 : -0.4);

        const double fb = f.k * y4;
        const double h = hp.b0 * fb + hp.b1 * hx + hp.a1 * hy + OnePoleFilter::antiDenormal;
        hx = fb;
        hy = h;
        const double y0 = x - h;
        // y1 uses the old y2, then y2 uses the new y1 and the old y3, and so on; reordering these
        // lines gives a different filter.
        y1 += 2.0 * f.b0 * (y0 - y1 + y2);
        y2 += f.b0 * (y1 - 2.0 * y2 + y3);
        y3 += f.b0 * (y2 - 2.0 * y3 + y4);
        y4 += f.b0 * (y3 - 2.0 * y4) + OnePoleFilter::antiDenormal;
        const double expected = 2.0 * f.g * y4;
        return std::pair { f.process (x), expected };
    });
    // The level floor makes sure the input drove the filter; at an rms of 0.05 the next line
    // allows an error of 5e-11.
    EXPECT_GT (deviation.rms, 0.05);
    EXPECT_LT (deviation.worst, 1e-9 * deviation.rms);
}

TEST (DiodeFilter, StepFollowsTheLadderEquations)
{
    // The step as the equations read, for both variants, loud enough to saturate and with the
    // cutoff moving.
    for (bool octave : { true, false })
    {
        DiodeFilter d;
        d.setSampleRate (4 * 44100.0);
        d.setOctave (octave);
        d.setResonance (0.95);
        d.setDrive (6.0, 2.0);
        d.setBassComp (0.4);

        double z1 = 0.0, z2 = 0.0, z3 = 0.0, z4 = 0.0;
        const auto deviation = compareWithEquations ([&] (int i, bool retune)
        {
            if (retune)
                d.setCutoff (300.0 + 5000.0 * (0.5 + 0.5 * std::sin (0.0009 * i)));
            const double x = 0.9 * std::sin (0.011 * i) + ((i / 400) % 2 == 0 ? 0.5 : -0.5);

            // The feedback terms go from the last stage to the first because each needs the one
            // after it.
            const double s4 = z4 * d.beta4;
            const double s3 = (z3 + d.delta3 * s4) * d.beta3;
            const double s2 = (z2 + d.delta2 * s3) * d.beta2;
            const double s1 = (z1 + d.delta1 * s2) * d.beta1;
            const double sigma = d.SG1 * s1 + d.SG2 * s2 + d.SG3 * s3 + s4;
            // Dividing by 1 + k * gamma solves the loop for the current sample, with no one-sample
            // delay in the feedback and no iteration.
            const double u = (x - d.k * sigma) / (1.0 + d.k * d.gamma) * d.inputGain;
            const double u2 = u * u;
            const double v = u * (1.0 + 0.25 * u2 * (0.166769941467 + u2 * (0.00204549981978 + u2 * 1.5197080480625e-05)));
            // However large v gets, w stays within 2 of zero: v = 2 gives 1.41, v = 20 gives 1.99.
            const double w = v / std::sqrt (1.0 + 0.25 * v * v);
            // The octave variant changes only the first stage; the other three keep alpha.
            const double a = octave ? d.alphaOctave : d.alpha;
            double dd = w * d.outputGain * d.gamma1 + s2 + d.epsilon1 * s1 - z1;
            const double out1 = z1 + a * dd;
            z1 += 2.0 * a * dd;
            dd = 0.5 * (out1 * d.gamma2 + s3 + d.epsilon2 * s2) - z2;
            const double out2 = z2 + d.alpha * dd;
            z2 += 2.0 * d.alpha * dd;
            dd = 0.5 * (out2 * d.gamma3 + s4 + d.epsilon3 * s3) - z3;
            const double out3 = z3 + d.alpha * dd;
            z3 += 2.0 * d.alpha * dd;
            dd = 0.5 * out3 - z4;
            const double out4 = z4 + d.alpha * dd;
            z4 += 2.0 * d.alpha * dd;
            return std::pair { d.process (x), out4 * (1.0 + d.k * d.bassComp) };
        });
        EXPECT_GT (deviation.rms, 0.05) << octave;
        EXPECT_LT (deviation.worst, 1e-9 * deviation.rms) << octave;
    }
}
