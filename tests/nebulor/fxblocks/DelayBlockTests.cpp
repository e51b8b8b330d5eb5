/*
 * Checks delay-based effects sample by sample: plain, comb and all-pass delays, a one-pole
 * low-pass, lines that crossfade or glide to a new time, a feedback delay and a modulated delay.
 * Tests typically set rate, buffer and time, reset, then send an impulse through and read delay
 * and gain from where and how high it comes out. Lines with separate read and write calls are
 * mostly read first and written second, once per sample, and that order decides the delay
 * measured. Many tests run at 1000 Hz, where a millisecond is one sample.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "nebulor/effects/CCombFilter.h"
#include "nebulor/effects/CDDLModule.h"
#include "nebulor/effects/CDelay.h"
#include "nebulor/effects/CDelayAPF.h"
#include "nebulor/effects/CDelayLine.h"
#include "nebulor/effects/CDelayLineAPF.h"
#include "nebulor/effects/CModDelayModule.h"
#include "nebulor/effects/COnePoleLowpass.h"
#include "nebulor/dsp/CZIRKDelay.h"

namespace
{
// Runs a per-sample processor over an impulse of the given length.
template <typename Fn>
std::vector<float> impulseResponse (int length, Fn&& process)
{
    // The processor is called once per sample in order and is not reset here, so the caller must
    // clear any state left from an earlier run.
    std::vector<float> out ((size_t) length);
    for (int i = 0; i < length; ++i)
    {
        const float x = i == 0 ? 1.0f : 0.0f;
        out[(size_t) i] = process (x);
    }
    return out;
}

// Compares magnitudes, so a negative peak counts too. The first of equal peaks wins, and an empty
// vector gives 0, the same as a peak on the first sample.
int indexOfPeak (const std::vector<float>& v)
{
    return (int) (std::max_element (v.begin(), v.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }) - v.begin());
}
} // namespace

TEST (DelayBlocks, DelayReadsWholeAndFractionalSamplesWithItsGain)
{
    CDelay d;
    d.setSampleRate (48000);
    d.resizeBuffer (4800);
    d.setDelayMs (1.0f);
    // This is a gain of one half, so the impulse returns as 0.5.
    d.setGainDb (-6.0206f);
    d.reset();
    EXPECT_FLOAT_EQ (d.getDelayInSamples(), 48.0f);

    auto run = [&d] (float x) { float y = 0.0f; d.processSample (&x, &y); return y; };
    auto out = impulseResponse (100, run);
    EXPECT_EQ (indexOfPeak (out), 48);
    EXPECT_NEAR (out[48], 0.5f, 1.0e-4f);

    // A delay of 48.5 samples reads halfway between two cells: the impulse splits evenly over
    // outputs 48 and 49, and the gain of 0.5 makes each 0.25.
    d.setDelayMs (48.5f / 48.0f);
    d.reset();
    out = impulseResponse (100, run);
    EXPECT_NEAR (out[48], 0.25f, 1.0e-4f);
    EXPECT_NEAR (out[49], 0.25f, 1.0e-4f);
    EXPECT_EQ (out[47], 0.0f);

    // At delay 0 the input passes at once; a delay longer than the buffer stays inside it.
    d.setDelayMs (0.0f);
    d.setGainDb (0.0f);
    d.reset();
    EXPECT_EQ (run (0.75f), 0.75f);
    // This asks for 480000 samples from a buffer sized for 4800. The loop below then carries the
    // positions round that buffer more than twice with the limited delay.
    d.setDelayMs (10000.0f);
    d.reset();
    EXPECT_LT (d.getDelayInSamples(), (float) d.getBufferLength());
    for (int i = 0; i < 10000; ++i)
        run (0.1f);
}

TEST (DelayBlocks, CombRecirculatesAndPassesAtZeroDelay)
{
    CCombFilter comb;
    comb.setSampleRate (1000);
    comb.resizeBuffer (1000);
    comb.setDelayMs (10.0f);
    comb.reset();
    comb.setFeedback (0.5f);
    auto run = [&comb] (float x) { float y = 0.0f; comb.processSample (&x, &y); return y; };
    // The output is the delayed signal alone, so index 0 is silent. Feedback acts from the second
    // pass on: 1 at sample 10, then half as much every 10 samples.
    const auto out = impulseResponse (40, run);
    EXPECT_NEAR (out[10], 1.0f, 1.0e-5f);
    EXPECT_NEAR (out[20], 0.5f, 1.0e-5f);
    EXPECT_NEAR (out[30], 0.25f, 1.0e-5f);
    EXPECT_EQ (out[0], 0.0f);

    CCombFilter zero;
    zero.setSampleRate (1000);
    zero.resizeBuffer (100);
    zero.setDelayMs (0.0f);
    zero.reset();
    zero.setFeedback (0.9f);
    for (float x : { 1.0f, -0.5f, 0.25f, 0.0f })
    {
        float y = 0.0f;
        zero.processSample (&x, &y);
        EXPECT_EQ (y, x) << "zero delay passes the input without feedback";
    }

    // 60 dB over the decay: a 10 ms loop with a 1000 ms decay recirculates at 10^-0.03.
    CCombFilter decay;
    decay.setSampleRate (44100);
    decay.setDelayMs (10.0f);
    // In 1000 ms the signal goes round the 10 ms loop 100 times, and 100 passes at about 0.933
    // leave 0.001, which is -60 dB.
    decay.setFeedbackFromDecay (1000.0f);
    EXPECT_NEAR (decay.getFeedback(), std::pow (10.0f, -0.03f), 1.0e-5f);
    // A decay of zero has no finite exponent, so it must give no feedback at all.
    decay.setFeedbackFromDecay (0.0f);
    EXPECT_EQ (decay.getFeedback(), 0.0f);
}

TEST (DelayBlocks, AllPassAndOnePoleSequences)
{
    CDelayAPF apf;
    apf.setSampleRate (1000);
    apf.resizeBuffer (100);
    apf.setDelayMs (1.0f);
    apf.reset();
    apf.setFeedback (0.5f);
    const auto a = impulseResponse (5, [&apf] (float x) { float y = 0.0f; apf.processSample (&x, &y); return y; });
    // With gain g = 0.5 and one sample of delay the first output is -g and the second 1 - g * g =
    // 0.75. From there each is g times the one before.
    const float expectedApf[] = { -0.5f, 0.75f, 0.375f, 0.1875f, 0.09375f };
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (a[(size_t) i], expectedApf[i]) << i;

    COnePoleLowpass lp;
    lp.setCoefficient (0.5f);
    const auto l = impulseResponse (3, [&lp] (float x) { float y = 0.0f; lp.processSample (&x, &y); return y; });
    EXPECT_FLOAT_EQ (l[0], 0.5f);
    EXPECT_FLOAT_EQ (l[1], 0.25f);
    EXPECT_FLOAT_EQ (l[2], 0.125f);
    lp.reset();
    // y starts at 1 so that an output left unwritten fails. Without the reset the filter would
    // still give 0.0625 here.
    float x = 0.0f, y = 1.0f;
    lp.processSample (&x, &y);
    EXPECT_EQ (y, 0.0f);
}

TEST (DelayBlocks, DelayLineIgnoresSmallMovesAndCrossfadesToLargeOnes)
{
    CDelayLine line;
    line.setSampleRate (44100);
    line.resizeBuffer (88200);
    line.setDelayMs (100.0);
    line.reset();

    // Reading comes before writing, so a sample written in one step is found exactly N steps later
    // by a delay of N samples.
    auto step = [&line] (double x) { const double y = line.readInterpolated(); line.writeSample (x); return y; };
    // 500 steps outlast a crossfade of 441, so the line is at rest before the moves are tried.
    for (int i = 0; i < 500; ++i)
        step (0.0);
    ASSERT_FALSE (line.isInTransition());
    EXPECT_NEAR (line.getDelayInSamples(), 4410.0, 1.0e-6);

    line.setDelayMs (110.0);
    EXPECT_EQ (line.getDelayMs(), 100.0) << "moves under 15 ms are ignored";

    // From here getDelayMs reports the new target at once, although the sound is still fading
    // towards it.
    line.setDelayMs (120.0);
    EXPECT_EQ (line.getDelayMs(), 120.0);
    EXPECT_TRUE (line.isInTransition());

    line.setDelayMs (200.0);
    EXPECT_EQ (line.getDelayMs(), 120.0) << "waits while the crossfade runs";
    EXPECT_EQ (line.getPendingDelayMs(), 200.0);

    // Stopping one step short pins the length of the fade: it must still be running after 440
    // samples and end on the next.
    for (int i = 0; i < CDelayLine::transitionLength - 1; ++i)
        step (0.0);
    EXPECT_TRUE (line.isInTransition());
    step (0.0);
    // The 441 samples ended at 120 ms; the pending 200 ms starts its own crossfade at once.
    EXPECT_EQ (line.getDelayMs(), 200.0);
    EXPECT_TRUE (line.isInTransition());
    for (int i = 0; i < CDelayLine::transitionLength; ++i)
        step (0.0);
    EXPECT_FALSE (line.isInTransition());

    // The line has held nothing but zeros so far, so the impulse written in step 0 is the sole
    // source of a peak.
    std::vector<float> out (10000);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (float) step (i == 0 ? 1.0 : 0.0);
    EXPECT_EQ (indexOfPeak (out), 8820) << "200 ms at 44.1 kHz";
    EXPECT_NEAR (out[8820], 1.0f, 1.0e-6f);

}

TEST (DelayBlocks, DelayLineCrossfadeIsLinear)
{
    // Old position reads 0, new position reads a held 1: the output ramps over 441 samples.
    CDelayLine line;
    line.setSampleRate (1000);
    line.resizeBuffer (2000);
    line.reset();
    // Writes 500 zeros and then 1000 ones into 2000 cells. The fade ends at cell 1941, before the
    // write position wraps, so the old position keeps meeting empty cells while the new one, 100
    // samples back, finds ones.
    for (int i = 0; i < 1500; ++i)
    {
        line.readInterpolated();
        line.writeSample (i < 500 ? 0.0 : 1.0);
    }
    // The old position (the read index, at the write index) reads cells not written yet: 0.
    line.setDelayMs (100.0);
    std::vector<double> out;
    for (int i = 0; i < CDelayLine::transitionLength; ++i)
    {
        out.push_back (line.readInterpolated());
        line.writeSample (1.0);
    }
    // The new position has weight already on the first sample: output 0 is 1 / 441 and output 440
    // is exactly 1.
    for (int i : { 0, 100, 220, 440 })
        EXPECT_NEAR (out[(size_t) i], (i + 1) / 441.0, 1.0e-9) << i;
}

TEST (DelayBlocks, DelayLineAllPassPassesAtZeroDelay)
{
    CDelayLineAPF apf;
    apf.setSampleRate (1000);
    apf.resizeBuffer (100);
    apf.reset();
    // Feedback is set to show that it has no effect at zero delay: an all-pass formula applied
    // here would change the sample.
    apf.setFeedback (0.1f);
    for (double x : { 0.5, -0.25, 1.0 })
    {
        double y = 0.0;
        apf.processSample (&x, &y);
        EXPECT_EQ (y, x);
    }
}

TEST (DelayBlocks, ZIRKDelayGlidesOneSamplePerSample)
{
    CZIRKDelay d;
    d.setSampleRate (176400);
    // The first delay set on a new line is taken at once. The second, below, is just a target for
    // it to move to.
    d.setDelayMs (1.0f);
    EXPECT_NEAR (d.getDelayInSamples(), 176.4f, 1.0e-3f);

    d.setDelayMs (2.0f);
    EXPECT_NEAR (d.getDelayInSamples(), 176.4f, 1.0e-3f) << "only stepDelay moves a set delay";

    // Each read and write pair moves the delay by one whole sample, so 176 pairs lead from 176.4
    // to 352.4.
    for (int i = 0; i < 176; ++i)
    {
        d.readInterpolated();
        d.writeSample (0.0f);
    }
    EXPECT_NEAR (d.getDelayInSamples(), 352.4f, 1.0e-3f);
    // The target, 352.8, lies between two reachable positions because whole steps keep the
    // fraction at .4. The delay therefore goes on alternating between 353.4 and 352.4 instead of
    // settling.
    for (float expected : { 353.4f, 352.4f, 353.4f, 352.4f })
    {
        d.readInterpolated();
        d.writeSample (0.0f);
        EXPECT_NEAR (d.getDelayInSamples(), expected, 1.0e-3f);
    }
}

TEST (DelayBlocks, ZIRKDelayOnAWholeSampleDelayStillDelays)
{
    // 5 ms at 1 kHz is exactly 5 samples: the line sits on its target from the start and
    // never steps, so the reset itself must place the read position.
    CZIRKDelay d;
    d.setSampleRate (1000);
    d.resizeBuffer (100);
    d.setDelayMs (5.0f);
    // No other reset follows, so the request must have taken effect by the time the impulse
    // arrives.
    d.requestReset();
    const auto out = impulseResponse (20, [&d] (float x) { const float y = d.readInterpolated(); d.writeSample (x); return y; });
    EXPECT_EQ (indexOfPeak (out), 5);
    EXPECT_EQ (out[5], 1.0f);
    EXPECT_EQ (d.getDelayInSamples(), 5.0f);
    EXPECT_FALSE (d.readsAtWritePosition());

    d.resetGain();
    EXPECT_EQ (d.getOutputGain(), 1.0f);
    // The gain is read after refreshGain: -20 dB is 10^(-20 / 20) = 0.1.
    d.setGainDb (-20.0f);
    d.refreshGain();
    EXPECT_NEAR (d.getOutputGain(), 0.1f, 1.0e-6f);
}

TEST (DelayBlocks, RunawaySamplesClearTheLine)
{
    // Each line at 2 samples of delay (1 kHz rate). 20.0 is a runaway and clears what follows;
    // 10.0 is the largest value that passes.
    struct Line { const char* name; std::function<void()> setUp; std::function<float (float)> step; };

    CZIRKDelay zirk;
    CDDLModule ddl (nullptr);
    CDelayLine line;

    // The steps differ so that all three show the bare signal two samples late. CDDLModule adds
    // the dry input to its output, so x is subtracted. CDelayLine is written before it is read,
    // which puts the newest sample one position back, so 3 ms gives a delay of 2.
    const Line lines[] = {
        { "CZIRKDelay",
          [&] { zirk.setSampleRate (1000); zirk.resizeBuffer (100); zirk.setDelayMs (2.0f); zirk.reset(); },
          [&] (float x) { const float y = zirk.readInterpolated(); zirk.writeSample (x); return y; } },
        { "CDDLModule",
          [&] { ddl.setDelayMs (2.0f); ddl.setWetPercent (100.0f); ddl.setFeedbackPercent (0.0f); ddl.prepare (1000, false); },
          [&] (float x) { float y = 0.0f; ddl.processSample (&x, &y); return y - x; } },
        { "CDelayLine",
          [&] { line.setSampleRate (1000); line.resizeBuffer (100); line.setDelayMs (0.0); line.reset(); },
          [&] (float x) { line.writeSample (x); return (float) line.readAtMs (3.0); } },
    };

    for (auto& l : lines)
    {
        l.setUp();
        std::vector<float> passed;
        for (float x : { 10.0f, 5.0f, 0.0f, 0.0f, 0.0f })
            passed.push_back (l.step (x));
        EXPECT_FLOAT_EQ (passed[2], 10.0f) << l.name;
        EXPECT_FLOAT_EQ (passed[3], 5.0f) << l.name;

        l.setUp();
        std::vector<float> cleared;
        // The 5.0 enters one step after the 20.0 and is already in the line when the 20.0 is due
        // out at step 2. Both must vanish, so output 3 is 0 where the run above gave 5.
        for (float x : { 20.0f, 5.0f, 0.0f, 0.0f, 0.0f })
            cleared.push_back (l.step (x));
        for (size_t i = 0; i < cleared.size(); ++i)
            EXPECT_EQ (cleared[i], 0.0f) << l.name << " at " << i;
    }
}

TEST (DelayBlocks, DDLModuleDelaysWithFeedbackAndWet)
{
    CDDLModule ddl (nullptr);
    ddl.setDelayMs (5.0f);
    ddl.setFeedbackPercent (50.0f);
    ddl.setWetPercent (100.0f);
    ddl.prepare (1000, false);
    EXPECT_EQ (ddl.getDelayInSamples(), 5.0f);

    // The dry impulse passes at full level even at 100 percent wet. The first echo is not scaled
    // by the feedback; later ones halve on each pass through the 5-sample line.
    const auto out = impulseResponse (16, [&ddl] (float x) { float y = 0.0f; ddl.processSample (&x, &y); return y; });
    EXPECT_FLOAT_EQ (out[0], 1.0f);
    EXPECT_FLOAT_EQ (out[5], 1.0f);
    EXPECT_FLOAT_EQ (out[10], 0.5f);
    EXPECT_FLOAT_EQ (out[15], 0.25f);
    EXPECT_EQ (out[4], 0.0f);
}

TEST (DelayBlocks, ModDelayModesSweepTheirRanges)
{
    CModDelayModule m (nullptr);
    m.setDepth (100.0f);
    m.setChorusOffset (3.0f);

    struct Case { int mode; int polarity; float v; float expectedMs; };
    // Chorus runs from 5 + 3 = 8 ms at LFO value 0 to 33 ms at 1, the 3 being the offset set
    // above. Flanger polarity changes the result for the same LFO value: 0 gives 0.1 ms where 1
    // gives 0 ms. The last row's mode yields no delay even with the LFO at 1.
    const Case cases[] = {
        { CModDelayModule::chorus, 0, 1.0f, 5.0f + 3.0f + 25.0f },
        { CModDelayModule::chorus, 0, 0.0f, 8.0f },
        { CModDelayModule::vibrato, 0, 1.0f, 7.0f },
        { CModDelayModule::flanger, 0, 0.0f, 0.1f },
        { CModDelayModule::flanger, 1, 0.0f, 0.0f },
        { CModDelayModule::flanger, 1, 0.5f, 3.5f },
        { 7, 0, 1.0f, 0.0f },
    };
    for (auto& c : cases)
    {
        m.setMode (c.mode);
        m.setFlangerPolarity (c.polarity);
        // Called after both setters and before the delay is read, so the row's mode and polarity
        // are in force.
        m.applyModType();
        EXPECT_NEAR (m.delayForLFO (c.v), c.expectedMs, 1.0e-5f) << c.mode << " " << c.v;
    }

    // Chorus at 1 Hz: after update the LFO is unipolar and covers 0..1 within a second.
    m.setMode (CModDelayModule::chorus);
    m.setLFORate (1.0f);
    m.update();
    m.prepare (1000, false);
    // The limits start reversed, so they have to be moved by real LFO values. An LFO stuck at 0.5
    // would leave both at 0.5 and fail.
    float lo = 1.0f, hi = 0.0f;
    // 1000 samples at 1000 Hz are one full period of the 1 Hz LFO, enough to meet both ends of its
    // range.
    for (int i = 0; i < 1000; ++i)
    {
        float x = 0.0f, y = 0.0f;
        m.processSample (&x, &y);
        lo = std::min (lo, m.getLastLFOValue());
        hi = std::max (hi, m.getLastLFOValue());
    }
    EXPECT_NEAR (lo, 0.0f, 0.01f);
    EXPECT_NEAR (hi, 1.0f, 0.01f);
    // The tolerance is zero, so chorus mode must have set the mix to exactly half.
    EXPECT_NEAR (m.getDelayLine().getWetPercent(), 50.0f, 0.0f);
}
