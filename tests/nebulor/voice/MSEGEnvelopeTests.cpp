/*
 * Renders the multi-segment envelope on its own and compares its samples and state with the
 * segment lengths that its data works out. A test first builds a shape, then calls retrigger,
 * renders, and usually calls noteOff and renders on. The envelope reads the shape from data and
 * reports the voice's segment and activity to both data and display, so a shape has to be complete
 * before the retrigger. Later tests lock the envelope to the host position, and the last one
 * counts allocations while it runs.
 */
#include "VoiceTestFixture.h"

#include "nebulor/engine/CZIRKMSEGEnvelope.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <initializer_list>
#include <vector>

namespace
{
// Not 0, so that a state written to the wrong voice's slot in data or display is noticed.
constexpr int voice = 3;

// Shorthand for a control point, with the flags last: { 1.0, 0.8, true } is a sustain point at the
// end of the shape with level 0.8.
struct P
{
    double x, y;
    bool sustain = false, loopStart = false;
};

class MSEGEnvelope : public VoiceTestFixture
{
protected:
    void SetUp() override
    {
        VoiceTestFixture::SetUp();
        env = std::make_unique<CZIRKMSEGEnvelope> (*settings, &data, &display, 0, voice);
    }

    // Replaces the whole shape. Points are added to what is there, so the old ones have to go
    // first. The x values give places along the shape; how many samples a segment lasts comes from
    // lengths().
    void shape (std::initializer_list<P> points)
    {
        data.clearControlPoints();
        for (const auto& p : points)
        {
            ZIRKMSEGControlPoint cp;
            cp.xVal = p.x;
            cp.yVal = p.y;
            cp.isSustain = p.sustain;
            cp.isLoopStart = p.loopStart;
            data.addControlPoint (cp);
        }
        data.applyDecayTime (50.0);
    }

    void adsr (double attackMs, double decayMs, double sustain, double releaseMs)
    {
        // Lays down the points of attack, decay and release first; the calls after it change the
        // times and the level of these three segments.
        data.initToADSR (0);
        data.applyAttackTime (attackMs);
        data.applyDecayTime (decayMs);
        data.applyReleaseTime (releaseMs);
        data.setSustainLevel (sustain);
    }

    // Segment lengths in samples as the data computes them for the current rate.
    std::vector<int> lengths()
    {
        data.calcSegmentCoefficients (settings->sampleRate, data.getNumSegments());
        std::vector<int> l;
        // Starts at 1 because a segment's length is stored with the point that ends it. So entry 0
        // is the way from point 0 to point 1, and fewer than two points give an empty list.
        for (int i = 1; i < data.getNumControlPoints(); ++i)
            l.push_back (data.getControlPoints()[(size_t) i].segmentSamples);
        return l;
    }

    // Renders in the synthesiser's 16-sample steps.
    std::vector<float> render (int samples)
    {
        // No envelope level comes near -99, so a sample that was left unwritten fails the range
        // checks.
        std::vector<float> out ((size_t) samples, -99.0f);
        // The second argument is where in the buffer to write, and the last step is shortened when
        // samples is no multiple of 16.
        for (int n = 0; n < samples; n += 16)
            env->renderSamples (out.data(), n, std::min (16, samples - n), false);
        return out;
    }

    // Members are destroyed in reverse order, so both outlive env, which was given their
    // addresses.
    ZIRKMSEGData data, display;
    std::unique_ptr<CZIRKMSEGEnvelope> env;
};

// With a and d as the lengths of attack and decay, the peak falls on sample a - 1 and the sustain
// level is reached by sample a + d. From there the level must not drift until the note-off.
TEST_F (MSEGEnvelope, ADSRTimingInSamples)
{
    adsr (10.0, 50.0, 0.5, 20.0);
    const auto l = lengths();
    ASSERT_EQ (l.size(), 3u);
    ASSERT_GT (l[0], 100);
    ASSERT_GT (l[1], 100);
    ASSERT_GT (l[2], 100);

    env->retrigger (1000, false);
    const int a = l[0], d = l[1];
    const auto out = render (a + d + 4000);
    for (int n = 1; n < a; ++n)
        ASSERT_GE (out[(size_t) n], out[(size_t) n - 1]) << "attack rises " << n;
    EXPECT_NEAR (out[(size_t) a - 1], 1.0f, 1e-5f) << "the attack ends on its last sample";
    EXPECT_LT (out[(size_t) a - 2], 1.0f);
    EXPECT_NEAR (out[(size_t) (a + d)], 0.5f, 1e-5f);
    for (size_t n = (size_t) (a + d); n < out.size(); ++n)
        ASSERT_NEAR (out[n], 0.5f, 1e-5f) << "sustain holds " << n;
    // A held envelope stays in segment 1, the decay, because the sustain point is the end of that
    // segment. Both data sets must report the same.
    EXPECT_EQ (env->segment.load(), 1);
    EXPECT_EQ (data.getVoiceSegment (voice), 1);
    EXPECT_EQ (display.getVoiceSegment (voice), 1);
    EXPECT_TRUE (display.getVoiceActive (voice));

    env->noteOff (1.0);
    const int r = l[2];
    const auto release = render (r);
    EXPECT_NEAR (release[0], 0.5f, 0.01f);
    EXPECT_NEAR (release[(size_t) r - 1], 0.0f, 1e-5f);
    // After r samples the level is 0 but the segment is not finished: its boundary sample is still
    // to come, and the next render ends the envelope and fills the rest with zeros.
    EXPECT_TRUE (env->isActive());
    const auto after = render (16);
    EXPECT_FALSE (env->isActive());
    for (float v : after)
        EXPECT_EQ (v, 0.0f);
    EXPECT_FALSE (data.getVoiceActive (voice));
}

// A held level is rendered for a whole call at once: it must leave what stepping sample by
// sample leaves, and the release after it must start from the same state.
TEST_F (MSEGEnvelope, HeldLevelRendersAlikeInBlocksAndSampleBySample)
{
    adsr (2.0, 5.0, 0.4, 3.0);
    // Shares data, display and voice slot with env, so the comparison below reads the fields of
    // the two envelopes and not the slots both write to.
    CZIRKMSEGEnvelope single (*settings, &data, &display, 0, voice);
    env->retrigger (1000, false);
    single.retrigger (1000, false);
    // 6000 samples are 125 ms at 48 kHz, against 7 ms of attack and decay and 3 ms of release, so
    // the first pass is mostly held level and the second runs past the end.
    const int total = 6000;
    for (int phase = 0; phase < 2; ++phase)
    {
        SCOPED_TRACE (phase == 0 ? "held" : "released");
        std::vector<float> blocks ((size_t) total), samples ((size_t) total);
        // Steps of 37 let segment ends fall inside a call, and the last step is 6000 - 162 * 37 =
        // 6 samples long.
        for (int n = 0; n < total; n += 37)
            env->renderSamples (blocks.data(), n, std::min (37, total - n), false);
        for (int n = 0; n < total; ++n)
            single.renderSamples (samples.data(), n, 1, false);
        EXPECT_EQ (blocks, samples);
        EXPECT_EQ (env->sampleCounter.load(), single.sampleCounter.load());
        EXPECT_EQ (env->segmentSample.load(), single.segmentSample.load());
        EXPECT_EQ (env->segment.load(), single.segment.load());
        EXPECT_EQ (env->value.load(), single.value.load());
        EXPECT_EQ (env->position.load(), single.position.load());
        // Closes the held pass. The second pass then begins with a release from the state just
        // compared.
        env->noteOff (1.0);
        single.noteOff (1.0);
    }
}

// No segment follows the sustain point, so there is nothing to release through and the envelope
// ends inside noteOff, without another sample.
TEST_F (MSEGEnvelope, SustainAtTheLastPointStopsAtNoteOff)
{
    shape ({ { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.8, true } });
    env->retrigger (0, false);
    render (64);
    ASSERT_TRUE (env->isActive());
    env->noteOff (1.0);
    EXPECT_FALSE (env->isActive());
}

TEST_F (MSEGEnvelope, WithoutSustainNoteOffPlaysToTheEnd)
{
    shape ({ { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } });
    const auto l = lengths();
    // The 16 samples rendered below must end inside the first segment, so that the note-off comes
    // while the envelope still rises.
    ASSERT_GT (l[0], 16) << l[0] << " " << l[1];
    env->retrigger (0, false);
    render (16);
    env->noteOff (1.0);
    EXPECT_TRUE (env->isActive());
    EXPECT_TRUE (env->released.load());
    // Each segment takes its length plus one boundary sample.
    const int total = l[0] + l[1] + 2;
    std::vector<float> out ((size_t) total + 64);
    // Counts to the very last sample. For lengths of 1200 and 1200 the total is 2402: 16 are done,
    // 2385 follow and leave the envelope active, and the single sample after them ends it.
    env->renderSamples (out.data(), 0, total - 16 - 1, false);
    EXPECT_TRUE (env->isActive());
    env->renderSamples (out.data(), total - 16 - 1, 1, false);
    EXPECT_FALSE (env->isActive());
}

// The loop runs from point 1 at level 1.0 down to the sustain point at 0.2 and back. Segment 2,
// the release, is entered by the note-off and not by the loop.
TEST_F (MSEGEnvelope, LoopJumpsBackWhileHeldAndIsIgnoredAfterNoteOff)
{
    shape ({ { 0.0, 0.0 }, { 0.3, 1.0, false, true }, { 0.6, 0.2, true }, { 1.0, 0.0 } });
    ASSERT_TRUE (data.isLoopActive());
    const auto l = lengths();
    env->retrigger (0, false);
    int jumps = 0;
    std::vector<float> out (16);
    float previous = 0.0f;
    for (int block = 0; block < 200; ++block)
    {
        env->renderSamples (out.data(), 0, 16, false);
        ASSERT_LT (env->segment.load(), 2) << "the loop never reaches the release";
        for (float v : out)
        {
            // A jump back climbs from 0.2 to 1.0 in one sample, while the attack spreads its rise
            // over the whole first segment. A step above 0.5 therefore counts the jumps alone.
            jumps += v - previous > 0.5f ? 1 : 0;
            previous = v;
        }
    }
    // A pass takes l[1] samples plus one boundary sample, out of 200 * 16 = 3200 in all. The 2
    // taken off allows for the attack and an unfinished pass: with l[1] = 700 the division gives 4
    // and at least 2 jumps are required.
    EXPECT_GE (jumps, 3200 / (l[1] + 1) - 2);

    env->noteOff (1.0);
    EXPECT_EQ (env->segment.load(), 2);
    // The release takes its length plus the boundary sample, and exactly that many samples must
    // end it.
    std::vector<float> tail ((size_t) l[2] + 1);
    env->renderSamples (tail.data(), 0, (int) tail.size(), false);
    EXPECT_FALSE (env->isActive());
}

// The sustain point is the first one, so the envelope holds from its start. The rising flag
// follows the retrigger and the note-off, since equal levels give no direction of their own.
TEST_F (MSEGEnvelope, FlatSegmentKeepsItsLevelBeforeAndAfterNoteOff)
{
    shape ({ { 0.0, 0.5, true }, { 0.5, 0.5 }, { 1.0, 0.5 } });
    env->retrigger (0, false);
    EXPECT_TRUE (env->rising.load());
    const auto held = render (64);
    env->noteOff (1.0);
    EXPECT_FALSE (env->rising.load());
    const auto released = render (32);
    for (float v : held)
        EXPECT_NEAR (v, 0.5f, 1e-6f);
    for (float v : released)
        EXPECT_NEAR (v, 0.5f, 1e-6f);
}

TEST_F (MSEGEnvelope, FastReleaseFromHalfTakesTenMillisecondsAndIgnoresNoteOff)
{
    adsr (1.0, 1.0, 0.5, 100.0);
    env->retrigger (0, false);
    // Long enough to pass attack and decay, so the fade starts from a settled 0.5.
    render (1000);
    ASSERT_NEAR (env->value.load(), 0.5, 1e-6);
    ASSERT_TRUE (env->startFastRelease());
    EXPECT_FALSE (env->startFastRelease()) << "already fast-releasing";

    std::vector<float> out (600);
    // The note-off falls between two calls of one fade. It is remembered, but the steps checked
    // below must run on evenly across sample 200.
    env->renderSamples (out.data(), 0, 200, false);
    env->noteOff (1.0);
    EXPECT_TRUE (env->noteOffDuringFastRelease());
    EXPECT_FALSE (env->released.load()) << "the fade is not changed by the note-off";
    env->renderSamples (out.data(), 200, 400, false);

    // The fade goes at a fixed rate, full scale in 20 ms, so its duration depends on the level it
    // starts from: 0.5 takes 0.5 * 960 = 480 samples.
    const float step = 1.0f / (48000.0f * 0.02f);
    for (int n = 1; n < 470; ++n)
        ASSERT_NEAR (out[(size_t) n - 1] - out[(size_t) n], step, 1e-5f) << n;
    int firstZero = -1;
    for (int n = 0; n < 600 && firstZero < 0; ++n)
        if (out[(size_t) n] == 0.0f)
            firstZero = n;
    EXPECT_NEAR (firstZero, 479, 1); // 480 steps of 1/960
    EXPECT_FALSE (env->isActive());
}

TEST_F (MSEGEnvelope, DegenerateShapesGiveNoNaN)
{
    const std::vector<std::vector<P>> shapes = {
        { { 0.0, 0.0 }, { 0.0, 0.0, true }, { 0.0, 0.0 } },  // every point at 0
        { { 0.0, 0.0 }, { 0.0, 0.0 } },
        { { 0.0, 1.0 } },                                   // a single point
        {},                                                 // no points
    };
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        data.clearControlPoints();
        for (const auto& p : shapes[i])
        {
            ZIRKMSEGControlPoint cp;
            cp.xVal = p.x;
            cp.yVal = p.y;
            cp.isSustain = p.sustain;
            data.addControlPoint (cp);
        }
        // The same envelope serves all shapes, so the state left by the shape before has to be
        // dropped first.
        env->reset();
        env->retrigger (0, false);
        auto out = render (256);
        env->noteOff (1.0);
        const auto more = render (256);
        out.insert (out.end(), more.begin(), more.end());
        // getNextSample is a second way to obtain samples and is checked on the same shapes, here
        // after the note-off.
        for (int n = 0; n < 64; ++n)
        {
            const float v = env->getNextSample (n);
            ASSERT_TRUE (std::isfinite (v)) << "shape " << i;
        }
        // Unwritten samples would still hold -99 and fail the level check as well.
        for (float v : out)
            ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= 1.0f) << "shape " << i;
    }
}

// The first two points share x = 0, so the level leaps from 0 to 1. Such a segment has length 0
// and uses just its boundary sample: after one sample the envelope is in segment 1, and the next
// one already lies on the way down to 0.4.
TEST_F (MSEGEnvelope, ZeroLengthSegmentIsPassedInOneSample)
{
    shape ({ { 0.0, 0.0 }, { 0.0, 1.0 }, { 0.5, 0.4, true }, { 1.0, 0.0 } });
    const auto l = lengths();
    ASSERT_EQ (l[0], 0);
    env->retrigger (0, false);
    std::vector<float> out (2);
    env->renderSamples (out.data(), 0, 1, false);
    EXPECT_EQ (env->segment.load(), 1);
    env->renderSamples (out.data(), 1, 1, false);
    EXPECT_LT (out[1], 1.0f);
    EXPECT_GT (out[1], 0.4f);
}

TEST_F (MSEGEnvelope, StepSequencerFollowsTheHostPosition)
{
    // Four full-gate steps of one sixteenth at 120 bpm: 1500 samples per step at 48 kHz.
    ZIRKMSEGData seq, seqDisplay;
    const float heights[] = { 0.2f, 0.4f, 0.6f, 0.8f };
    seq.setStepSeqSteps (4, 0.0f, 100.0f);
    for (int i = 0; i < 4; ++i)
        seq.setBarHeight (i, heights[i]);
    seq.buildStepSeqPoints (0.0f, 100.0f);
    ASSERT_EQ (seq.getNumSteps(), 4);

    set ("m_bStepSeqSynch_STEPSEQ1", 1.0f);
    set ("m_uStepSeqTimeBeats_STEPSEQ1", 4.0f); // 1/16
    settings->hostIsPlaying = true;
    settings->tempoBpm = 120.0;
    CZIRKMSEGEnvelope stepSeq (*settings, &seq, &seqDisplay, 0, 0, 0);
    stepSeq.retrigger (0, false);

    const struct
    {
        double ppq;
        int sampleInBlock;
        float expected;
    } cases[] = {
        { 0.5 / 16.0, 0, 0.2f },
        { 1.5 / 16.0, 0, 0.4f },
        { 3.5 / 16.0, 0, 0.8f },
        { 2.1 / 16.0, 600, 0.6f },   // 0.4 of a step further into the block
        { 1.9 / 16.0, 900, 0.6f },   // the block crosses into the next step
        { 4.5 / 16.0, 0, 0.2f },     // the pattern repeats
        { 9.5 / 16.0, 0, 0.4f },
    };
    // The step is the position times 16 plus sampleInBlock / 1500, wrapped at 4 steps. So 1.9 with
    // 900 samples gives 1.9 + 0.6 = 2.5, which is step 2 with 0.6, and 9.5 wraps to 1.5, which is
    // step 1 with 0.4.
    for (const auto& c : cases)
    {
        settings->ppqPosition = c.ppq;
        EXPECT_NEAR (stepSeq.getNextSample (c.sampleInBlock), c.expected, 1e-5f) << c.ppq << " " << c.sampleInBlock;
    }

    // Stopped transport: the sequence runs on its own clock and ignores the position.
    settings->hostIsPlaying = false;
    settings->ppqPosition = 3.5 / 16.0;
    stepSeq.retrigger (0, false);
    for (int n = 0; n < 8; ++n)
        EXPECT_TRUE (std::isfinite (stepSeq.getNextSample (n)));
}

// The shape is made of plain points and has no steps, so there is no pattern length to wrap the
// host position by. The envelope must fall back to its own clock.
TEST_F (MSEGEnvelope, SyncedDataWithoutStepsRunsFreeInsteadOfDividingByZero)
{
    shape ({ { 0.0, 0.0 }, { 0.5, 1.0 }, { 1.0, 0.0 } });
    ASSERT_EQ (data.getNumSteps(), 0);
    set ("m_bStepSeqSynch_STEPSEQ1", 1.0f);
    settings->hostIsPlaying = true;
    settings->tempoBpm = 120.0;
    settings->ppqPosition = 3.3;
    CZIRKMSEGEnvelope stepSeq (*settings, &data, &display, 0, 0, 0);
    stepSeq.retrigger (0, false);
    float peak = 0.0f;
    // The host position stays at 3.3 throughout. An envelope tied to it would stay near one place,
    // so reaching the peak shows that it runs freely.
    for (int n = 0; n < 2000; ++n)
        peak = std::max (peak, stepSeq.getNextSample (n % 64));
    EXPECT_NEAR (peak, 1.0f, 0.01f) << "the shape plays on its own clock";
}

TEST_F (MSEGEnvelope, RenderingDoesNotAllocate)
{
    adsr (5.0, 20.0, 0.3, 10.0);
    std::vector<float> out (16);
    env->retrigger (0, false);
    // Counts from here on. The buffer and the shape are set up before it, because building them
    // may allocate.
    testsupport::ScopedAllocationCounter counter;
    for (int block = 0; block < 200; ++block)
        env->renderSamples (out.data(), 0, 16, false);
    env->noteOff (0.8);
    for (int block = 0; block < 200; ++block)
        env->renderSamples (out.data(), 0, 16, false);
    // Goes on to the restart and the sample-by-sample path, so the held, released and restarted
    // states all fall under the count.
    env->restartNow();
    for (int n = 0; n < 512; ++n)
        env->getNextSample (n % 64);
    EXPECT_EQ (counter.allocations(), 0u);
}
} // namespace
