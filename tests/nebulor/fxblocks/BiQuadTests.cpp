/*
 * Tests a second-order filter section from two sides: what it returns and stores for each sample,
 * and the frequency response of the coefficients calculated for each filter type. Response checks
 * set coefficients through calcBiquad and evaluate the transfer function directly, without running
 * audio; one sine run then ties that result to processSample. Coefficients and sample history are
 * treated as separate state, so copying, clearing or recalculating one must leave the other as it
 * was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

#include "nebulor/dsp/CZIRKBiQuad.h"

namespace
{
constexpr double pi = 3.141592653589793;

// |H| of the section at frequency f, from its coefficients.
double magnitudeAt (const CBiQuad& q, double f, double fs)
{
    // z1 is a delay of one sample at frequency f. The a terms are added in the denominator, which
    // means the running section subtracts them from its output.
    const std::complex<double> z1 = std::polar (1.0, -2.0 * pi * f / fs);
    const auto z2 = z1 * z1;
    return std::abs ((q.b0 + q.b1 * z1 + q.b2 * z2) / (1.0 + q.a1 * z1 + q.a2 * z2));
}

// A gain of 0 gives minus infinity, which still passes a less-than check.
double dB (double gain) { return 20.0 * std::log10 (gain); }

// Output = input, so the guards see exactly the value fed in.
CBiQuad passThrough()
{
    CBiQuad q;
    q.b0 = 1.0;
    return q;
}
} // namespace

TEST (BiQuad, GuardsFlushClampAndRecoverFromNaN)
{
    struct Case { double input; float output; double storedY1; };
    // The rows pin both edges: 1.0e-8 itself survives while the next double below it becomes 0,
    // and values beyond 2 in either direction, infinities included, stop at 2.
    const Case cases[] = {
        { 5.0e-9, 0.0f, 0.0 },   { -5.0e-9, 0.0f, 0.0 }, { 1.0e-8, 1.0e-8f, 1.0e-8 },
        { 3.0, 2.0f, 2.0 },      { -7.5, -2.0f, -2.0 },  { 0.25, 0.25f, 0.25 },
        { -1.0e-8, -1.0e-8f, -1.0e-8 }, { std::nextafter (1.0e-8, 0.0), 0.0f, 0.0 },
        { std::numeric_limits<double>::infinity(), 2.0f, 2.0 },
        { -std::numeric_limits<double>::infinity(), -2.0f, -2.0 },
        { -0.0, 0.0f, 0.0 },     { -1.0e-300, 0.0f, 0.0 },
    };
    for (auto& c : cases)
    {
        // A fresh section for each row keeps one input's history out of the next result.
        auto q = passThrough();
        EXPECT_EQ (q.processSample (c.input), c.output) << c.input;
        EXPECT_EQ (q.y1, c.storedY1) << c.input;
        // Plus and minus zero compare equal, so the sign needs its own check.
        EXPECT_EQ (std::signbit (q.y1), std::signbit (c.storedY1)) << c.input << ": a flushed value is +0";
        EXPECT_EQ (q.x1, c.input) << "history keeps the raw input";
    }

    CBiQuad q;
    q.b0 = 1.0;
    EXPECT_EQ (q.processSample (std::numeric_limits<double>::quiet_NaN()), 0.0f);
    EXPECT_EQ (q.y1, 0.0);
    EXPECT_EQ (q.processSample (-std::numeric_limits<double>::quiet_NaN()), 0.0f) << "a NaN of either sign";
    EXPECT_EQ (q.y1, 0.0);
    // The NaN inputs are still in the input history, and even a zero coefficient times NaN is NaN.
    // Without this call the 0.5 would come out as 0.
    q.clearState();
    EXPECT_EQ (q.processSample (0.5), 0.5f) << "recovers once the NaN left the history";
}

TEST (BiQuad, HistoryShiftsAndCopyKeepsState)
{
    CBiQuad q;
    q.b0 = 0.5; q.b1 = 0.25; q.b2 = 0.125; q.a1 = -0.5; q.a2 = 0.1;
    // The first output is 0.5 * 1. The second is b1 * 1 - a1 * 0.5 = 0.25 + 0.25, so it shows both
    // histories at work.
    const float y0 = q.processSample (1.0);
    const float y1 = q.processSample (0.0);
    EXPECT_FLOAT_EQ (y0, 0.5f);
    EXPECT_FLOAT_EQ (y1, (float) (0.25 + 0.5 * 0.5));
    EXPECT_EQ (q.x2, 1.0);
    EXPECT_EQ (q.y2, (double) y0);

    CBiQuad other;
    other.copyCoefficients (q);
    EXPECT_EQ (other.b2, 0.125);
    EXPECT_EQ (other.a2, 0.1);
    EXPECT_EQ (other.x1, 0.0);

    q.clearState();
    EXPECT_EQ (q.x1, 0.0); EXPECT_EQ (q.x2, 0.0); EXPECT_EQ (q.y1, 0.0); EXPECT_EQ (q.y2, 0.0);
    EXPECT_EQ (q.b0, 0.5);
}

TEST (BiQuad, TypesHaveTheirResponses)
{
    const double fs = 48000.0, f = 1000.0;
    struct Case { const char* what; int type; double q, gainDb, at, expectedDb, tolerance; };
    // Here 1 Hz stands for DC. The 50 Hz row follows from the second-order slope: 50 is a
    // twentieth of 1000, and 40 * log10 (20) is about 52 dB.
    const Case cases[] = {
        { "low-pass passes DC", 0, 0.7071, 0, 1.0, 0.0, 0.01 },
        { "low-pass -3 dB at f", 0, 0.70710678, 0, f, -3.01, 0.02 },
        { "high-pass -3 dB at f", 1, 0.70710678, 0, f, -3.01, 0.02 },
        { "high-pass blocks low", 1, 0.7071, 0, 50.0, -52.0, 1.0 },
        { "band-pass unity at f", 2, 2.0, 0, f, 0.0, 0.01 },
        { "notch deep at f", 3, 2.0, 0, f, -200.0, 1.0e9 },
        { "peak +12 dB at f", 4, 1.0, 12.0, f, 12.0, 0.01 },
        { "peak -12 dB at f", 4, 1.0, -12.0, f, -12.0, 0.01 },
        { "low shelf +6 dB at DC", 5, 0, 6.0, 1.0, 6.0, 0.01 },
        { "low shelf leaves the top", 5, 0, 6.0, 20000.0, 0.0, 0.05 },
        { "high shelf -18 dB: unity at DC", 6, 0, -18.0, 1.0, 0.0, 0.01 },
        { "high shelf -18 dB well above f", 6, 0, -18.0, 20000.0, -18.0, 0.05 },
    };

    for (auto& c : cases)
    {
        CZIRKBiQuad q;
        q.calcBiquad (c.type, f, fs, c.q, c.gainDb);
        const double measured = dB (magnitudeAt (q, c.at, fs));
        // The depth of a notch at its centre is down to rounding, so that row asks for less than
        // -60 dB and its expected value and tolerance are not compared.
        if (c.expectedDb < -100.0)
            EXPECT_LT (measured, -60.0) << c.what;
        else
            EXPECT_NEAR (measured, c.expectedDb, c.tolerance) << c.what;
    }
}

TEST (BiQuad, ShelfBoostAndCutAreInversesAndRunAsComputed)
{
    for (int type : { 5, 6 })
    {
        CZIRKBiQuad boost, cut;
        boost.calcBiquad (type, 300.0, 44100.0, 1.0, 9.0);
        cut.calcBiquad (type, 300.0, 44100.0, 1.0, -9.0);
        // Equal boost and cut must cancel at any frequency, also on the slope: 9 dB is a gain of
        // about 2.818 and -9 dB about 0.355, with product 1.
        for (double f : { 20.0, 300.0, 3000.0, 18000.0 })
            EXPECT_NEAR (magnitudeAt (boost, f, 44100.0) * magnitudeAt (cut, f, 44100.0), 1.0, 1.0e-9) << type << " " << f;
    }

    // A sine through the running section settles at the level its coefficients promise.
    CZIRKBiQuad q;
    q.calcBiquad (4, 2000.0, 48000.0, 1.5, 6.0);
    double sumSquares = 0.0;
    for (int i = 0; i < 48000; ++i)
    {
        const float y = q.processSample (0.25 * std::sin (2.0 * pi * 2000.0 * i / 48000.0));
        // The first half second lets the filter settle. The rest holds 1000 periods of 24 samples,
        // so the mean square is exactly half the squared amplitude. The output peaks near 0.5,
        // well below the clamp at 2.
        if (i >= 24000)
            sumSquares += (double) y * y;
    }
    const double amplitude = std::sqrt (2.0 * sumSquares / 24000.0);   // whole periods only
    EXPECT_NEAR (amplitude / 0.25, magnitudeAt (q, 2000.0, 48000.0), 1.0e-4);
}

TEST (BiQuad, UnknownTypeAndCalculationLeaveFieldsAlone)
{
    CZIRKBiQuad q;
    // Five different values, so a field that was overwritten or swapped shows up.
    q.b0 = 0.1; q.b1 = 0.2; q.b2 = 0.3; q.a1 = 0.4; q.a2 = 0.5;
    q.x1 = 7.0; q.y1 = 0.5;
    for (int type : { 7, -1, 100 })
        q.calcBiquad (type, 1000.0, 48000.0, 1.0, 3.0);
    EXPECT_EQ (q.b0, 0.1); EXPECT_EQ (q.b1, 0.2); EXPECT_EQ (q.b2, 0.3); EXPECT_EQ (q.a1, 0.4); EXPECT_EQ (q.a2, 0.5);

    // A valid type replaces the coefficients but keeps the history, so a running section can be
    // retuned without losing its state.
    q.calcBiquad (0, 1000.0, 48000.0, 1.0, 0.0);
    EXPECT_EQ (q.x1, 7.0) << "coefficients only";
    EXPECT_EQ (q.y1, 0.5);
}
