/*
 * Runs the filter chain kernels on hand-built groups of four voice lanes and compares each lane's
 * output with values worked out by hand. makePassGroup supplies a group that hands its input
 * straight through, the test changes what it is about, chooseChain picks the code for an
 * implementation, stage and shaper, and ChainRun runs it and keeps the results. Looping over
 * implementations() holds scalar and SSE2 code to the same expectations. Registers, feedback and
 * comb positions live in the group, so a fresh group starts each case from silence.
 */
#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKFilterKernels.h"
#include "nebulor/engine/FilterCoefficients.h"
#include "platform/Random15.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace
{
using K = CZIRKFilterKernels;

// One group whose four lanes carry voices, with a pass-through biquad (b0 = 1) in stage 1.
std::unique_ptr<FilterGroupState> makePassGroup()
{
    K::initTables();
    auto g = std::make_unique<FilterGroupState>();
    // Clearing everything first leaves registers, feedback and the other biquad coefficients at
    // zero, so b0 alone decides the output.
    std::memset (static_cast<void*> (g.get()), 0, sizeof (FilterGroupState));
    for (int lane = 0; lane < 4; ++lane)
    {
        for (auto& u : g->units)
            u.mask[lane] = 0xffffffffu;
        g->units[FilterGroupState::stage1L].C[0][lane] = 1.0f;
        g->units[FilterGroupState::stage1R].C[0][lane] = 1.0f;
        g->chain[FilterGroupState::gain][lane] = 1.0f;
        g->chain[FilterGroupState::drive][lane] = 1.0f;
        g->outMix[FilterGroupState::outL][lane] = 1.0f;
        g->outMix[FilterGroupState::out2R][lane] = 1.0f;
    }
    return g;
}

// Lane output is interleaved: sample k of lane n is at laneL[4 * k + n]. The arrays hold 128
// samples, so N must not exceed 128.
struct ChainRun
{
    float accL[128] {}, accR[128] {};
    float laneL[128 * 4] {}, laneR[128 * 4] {};
    void go (const K::Chain& chain, FilterGroupState& g, int N) { K::runChain (chain, g, accL, accR, laneL, laneR, N); }
};

std::vector<K::Implementation> implementations()
{
    std::vector<K::Implementation> v { K::Implementation::scalar };
    if (K::hasSse2())
        v.push_back (K::Implementation::sse2);
    return v;
}
} // namespace

TEST (FilterKernels, BiquadNonFiniteLaneOutputsZeroOthersUnaffected)
{
    for (auto impl : implementations())
    {
        auto g = makePassGroup();
        const float in[4] = { 0.5f, std::numeric_limits<float>::quiet_NaN(), -0.25f, std::numeric_limits<float>::infinity() };
        std::memcpy (g->inL[0], in, sizeof (in));
        std::memcpy (g->inR[0], in, sizeof (in));
        ChainRun r;
        r.go (K::chooseChain (impl, { 1, 18 }, 0), *g, 1);
        EXPECT_FLOAT_EQ (r.laneL[0], 0.5f);
        EXPECT_EQ (r.laneL[1], 0.0f);
        EXPECT_FLOAT_EQ (r.laneL[2], -0.25f);
        EXPECT_EQ (r.laneL[3], 0.0f);
        // accL sums the lanes: 0.5 + 0 - 0.25 + 0 = 0.25. A single NaN let through would spoil the
        // sum for all four voices.
        EXPECT_FLOAT_EQ (r.accL[0], 0.25f);
        // Feedback is mixed into later input, so a NaN kept here would return after the bad input
        // had gone.
        EXPECT_TRUE (std::isfinite (g->feedbackL[1]));
    }
}

TEST (FilterKernels, SoftClipBoundsTheFeedbackPath)
{
    // The curve is x - (4/27) x^3 up to 1.5, where it gives 1.5 - 0.5 = 1 with zero slope, so it
    // meets the flat limit without a corner.
    EXPECT_FLOAT_EQ (K::softClip (1.5f), 1.0f);
    EXPECT_FLOAT_EQ (K::softClip (-1.5f), -1.0f);
    EXPECT_FLOAT_EQ (K::softClip (1.0e9f), 1.0f);
    EXPECT_FLOAT_EQ (K::softClip (0.5f), 0.5f - 0.14814815f * 0.125f);

    // A huge feedback amount times a full-scale feedback line adds at most 1 to the input.
    for (auto impl : implementations())
    {
        auto g = makePassGroup();
        for (int lane = 0; lane < 4; ++lane)
        {
            // The input is zero, so the output is the clipped product alone: 1000 * 1 becomes 1,
            // while the odd lanes check the negative side in the same run.
            g->chain[FilterGroupState::feedback][lane] = 1000.0f;
            g->feedbackL[lane] = g->feedbackR[lane] = (lane % 2 == 0) ? 1.0f : -1.0f;
        }
        ChainRun r;
        r.go (K::chooseChain (impl, { 1, 18 }, 0), *g, 1);
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_FLOAT_EQ (std::fabs (r.laneL[lane]), 1.0f);
    }
}

TEST (FilterKernels, SineShaperFollowsHalfSineAndWraps)
{
    struct Case { float in, expected; };
    // The curve is sin(pi/2 * x): 0.5 gives sin(45 degrees) = 0.7071 and 2 gives sin(180 degrees)
    // = 0, so a signal past full scale folds back instead of clipping.
    const Case cases[] = { { 1.0f, 1.0f }, { -1.0f, -1.0f }, { 2.0f, 0.0f }, { 0.5f, 0.70710678f }, { 0.0f, 0.0f } };
    for (auto impl : implementations())
        for (const auto& c : cases)
        {
            auto g = makePassGroup();
            for (int lane = 0; lane < 4; ++lane)
                g->inL[0][lane] = c.in;
            ChainRun r;
            r.go (K::chooseChain (impl, { 1, 18 }, 4), *g, 1);
            EXPECT_NEAR (r.laneL[0], c.expected, 2.0e-5f) << "input " << c.in;
        }
}

TEST (FilterKernels, RationalShaperStaysWithinUnity)
{
    for (auto impl : implementations())
    {
        auto g = makePassGroup();
        // The formula below reaches exactly 1 at x = 3 (3 * 36 / 108) and climbs on beyond it: 40
        // * 15.85 = 634 would give about 70. The bound of 1 therefore needs a limit besides the
        // formula.
        const float in[4] = { 0.1f, 1.0f, 40.0f, -1.0e6f };
        std::memcpy (g->inL[0], in, sizeof (in));
        for (int lane = 0; lane < 4; ++lane)
            g->chain[FilterGroupState::drive][lane] = 15.85f;
        ChainRun r;
        r.go (K::chooseChain (impl, { 1, 18 }, 1), *g, 1);
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_LE (std::fabs (r.laneL[lane]), 1.0f);
        EXPECT_EQ (r.laneL[3], -1.0f);
        // x (x^2 + 27) / (9 x^2 + 27) at x = 1.585, to the approximate reciprocal's accuracy.
        const float x = 0.1f * 15.85f;
        EXPECT_NEAR (r.laneL[0], x * (x * x + 27) / (9 * x * x + 27), 1.0e-3f);
    }
}

TEST (FilterKernels, RegistersBelowFlushLevelAreZeroAfterChunk)
{
    for (auto impl : implementations())
    {
        auto g = makePassGroup();
        auto& u = g->units[FilterGroupState::stage1L];
        std::memset (u.C, 0, sizeof (u.C));
        // With zero coefficients R0 takes the old R1 and R1 becomes 0.
        u.R[1][0] = 5.0e-9f;
        // Of the three values only this one lies above the flush level, and the negative one shows
        // that magnitude counts. Unflushed, a decaying tail would sink into denormal numbers,
        // which are slow on many processors.
        u.R[1][1] = 2.0e-8f;
        u.R[1][2] = -9.9e-9f;
        ChainRun r;
        r.go (K::chooseChain (impl, { 1, 18 }, 0), *g, 1);
        EXPECT_EQ (u.R[0][0], 0.0f);
        EXPECT_FLOAT_EQ (u.R[0][1], 2.0e-8f);
        EXPECT_EQ (u.R[0][2], 0.0f);
    }
}

TEST (FilterKernels, CombOfTwelveSamplesReadsSevenToEighteenBack)
{
    for (auto impl : implementations())
    {
        auto g = makePassGroup();
        std::vector<float> lines (2 * 4 * K::combLineStorage, 0.0f);
        for (int ch = 0; ch < 2; ++ch)
        {
            auto& u = g->units[ch];
            std::memset (u.C, 0, sizeof (u.C));
            for (int lane = 0; lane < 4; ++lane)
            {
                u.C[0][lane] = 12.0f; // delay
                u.C[3][lane] = 1.0f;  // wet only
                // Each lane of each channel gets its own stretch: channel 1, lane 2 starts at 6 *
                // combLineStorage. The group keeps raw pointers into lines, so the vector must
                // outlive the run.
                u.line[lane] = lines.data() + (size_t) (ch * 4 + lane) * K::combLineStorage;
                u.writePos[lane] = 2040 + lane; // the ring wraps inside the test
            }
        }
        g->inL[0][0] = 0.5f;
        ChainRun r;
        r.go (K::chooseChain (impl, { 14, 0 }, 0), *g, 40);

        int peak = -1;
        float peakValue = 0.0f;
        for (int k = 0; k < 40; ++k)
        {
            const float y = r.laneL[4 * k];
            // The impulse enters at sample 0, so output k shows what the comb reads k samples
            // back. A delay of 12 is interpolated from 12 - 5 = 7 to 12 + 6 = 18, and outside that
            // span the result is exactly zero.
            if (k <= 6 || k >= 19)
            {
                EXPECT_EQ (y, 0.0f) << "sample " << k;
            }
            if (std::fabs (y) > peakValue)
            {
                peakValue = std::fabs (y);
                peak = k;
            }
        }
        EXPECT_EQ (peak, 12);
        EXPECT_EQ (r.laneL[4 * 12 + 1], 0.0f); // other lanes got no impulse
    }
}

TEST (FilterKernels, SincTableRowsSumToUnityGain)
{
    K::initTables();
    const float* t = K::getSincTable();
    for (int row : { 0, 128, 255 })
    {
        double sum = 0;
        // A row spans 2 * sincTaps floats, and the first sincTaps are summed. A sum near 1 means
        // that interpolation keeps the level of a constant signal.
        for (int i = 0; i < K::sincTaps; ++i)
            sum += t[row * K::sincTaps * 2 + i];
        EXPECT_NEAR (sum, 1.0, 0.02) << "row " << row;
    }
    EXPECT_EQ (K::getAsymmetricShaperTable()[512], 0.0f);
    EXPECT_FLOAT_EQ (K::getSineShaperTable()[768], 1.0f);
}

TEST (FilterKernels, ChainWithoutStageKernelIsInvalid)
{
    // Families 4, 5 and 6 do occur in the filter type table (types 60, 58 and 59) yet have no
    // stage kernel, so code that picks a chain from that table needs the isValid check.
    for (int family : { 0, 4, 5, 6, 11, 99 })
        EXPECT_FALSE (K::chooseChain (K::defaultImplementation(), { family, 0 }, 1).isValid()) << family;
    EXPECT_FALSE (K::chooseChain (K::defaultImplementation(), { 1, 30 }, 1).isValid());
}

TEST (FilterKernels, EmptyLaneStaysSilentAndKeepsNoFeedback)
{
    for (auto impl : implementations())
    {
        auto g = makePassGroup();
        for (auto& u : g->units)
            u.mask[3] = 0;
        for (int k = 0; k < 8; ++k)
            for (int lane = 0; lane < 4; ++lane)
                g->inL[k][lane] = g->inR[k][lane] = 0.75f;
        // Lane 3 gets the same input and feedback amount as the others, so only its mask can
        // account for its silence.
        for (int lane = 0; lane < 4; ++lane)
            g->chain[FilterGroupState::feedback][lane] = 0.25f;
        ChainRun r;
        r.go (K::chooseChain (impl, { 1, 18 }, 0), *g, 8);
        for (int k = 0; k < 8; ++k)
        {
            EXPECT_EQ (r.laneL[4 * k + 3], 0.0f);
            EXPECT_EQ (r.laneR[4 * k + 3], 0.0f);
            EXPECT_NE (r.laneL[4 * k + 2], 0.0f);
        }
        // Feedback left in an empty lane would be heard in the next voice placed there.
        EXPECT_EQ (g->feedbackL[3], 0.0f);
        EXPECT_NE (g->feedbackL[2], 0.0f);
    }
}

// A voice whose cutoff jumps (an envelope's attack, key tracking to the top of the range) glides
// the SVF's coefficients over the following chunks. White noise through every glide, at every
// seed, stays within the filter's own gain.
TEST (FilterKernels, SvfStaysBoundedWhileItsCutoffGlides)
{
    struct Jump { float from, to, q; };
    const Jump jumps[] = { { 2000.0f, 20000.0f, 2.52f }, { 500.0f, 20000.0f, 2.52f }, { 8000.0f, 20000.0f, 0.71f },
                           { 20000.0f, 500.0f, 2.52f }, { 200.0f, 20000.0f, 9.8f }, { 20000.0f, 100.0f, 9.8f } };
    constexpr int chunk = 128, chunks = 12;
    for (auto impl : implementations())
        for (int subtype = 1; subtype <= 3; ++subtype)
            for (const auto& jump : jumps)
                for (uint32_t seed = 1; seed <= 16; ++seed)
                {
                    SCOPED_TRACE ("impl " + std::to_string ((int) impl) + " subtype " + std::to_string (subtype) + " from " + std::to_string (jump.from)
                                  + " to " + std::to_string (jump.to) + " seed " + std::to_string (seed));
                    FilterCoefficients rec;
                    rec.prepare (48000.0, 1, 440.0);
                    rec.make (jump.from, jump.q, 2, subtype, 0.0f);
                    auto g = makePassGroup();
                    auto& u = g->units[FilterGroupState::stage1L];
                    platform::Random15 noise (seed);
                    float peak = 0.0f;
                    for (int c = 0; c < chunks; ++c)
                    {
                        if (c > 0)
                        {
                            // Each make moves the target a step further, and dC spreads that step
                            // over the 128 samples of one chunk.
                            rec.make (jump.to, jump.q, 2, subtype, 0.0f);
                            for (int k = 0; k < 8; ++k)
                                for (int lane = 0; lane < 4; ++lane)
                                    u.C[k][lane] = rec.C[k], u.dC[k][lane] = rec.dC[k];
                        }
                        for (int i = 0; i < chunk; ++i)
                            for (int lane = 0; lane < 4; ++lane)
                                g->inL[i][lane] = g->inR[i][lane] = noise.nextUnit() * 2.0f - 1.0f;
                        ChainRun r;
                        r.go (K::chooseChain (impl, { 2, subtype }, 0), *g, chunk);
                        // The kernel advances the group's C, so it is copied back; otherwise the
                        // next make would work out dC from a stale start.
                        for (int k = 0; k < 8; ++k)
                            rec.C[k] = u.C[k][0];
                        // std::max (peak, NaN) returns peak, so a NaN would go unnoticed; putting
                        // 1.0e30 in its place makes the limit check fail.
                        for (float x : r.laneL)
                            peak = std::max (peak, std::isfinite (x) ? std::abs (x) : 1.0e30f);
                    }
                    // Noise lifted by the resonance stays near ten; a burst reached hundreds.
                    EXPECT_LT (peak, 50.0f);
                }
}
