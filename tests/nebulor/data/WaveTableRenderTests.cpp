#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using wttest::N;

namespace
{
struct Render : ::testing::Test
{
    static constexpr int block = 64;
    wttest::Host host;
    CZIRKWaveTable wt { host };
    juce::AudioBuffer<float> out { 2, block };
    bool regenerated = false;

    void SetUp() override { wt.prepareBlockBuffers (block); }

    bool render (const wttest::Phases& ph, int unison, float position, bool invert = false, int type = 0,
                 float amount = 0.0f, bool noteStart = true, int elapsed = block)
    {
        out.clear();
        return wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), unison, out, 0, block, invert, 0, 0, 0, noteStart,
                                    true, position, amount, type, block, elapsed, nullptr, regenerated, false);
    }

    // The band-limited value of the cycle at one phase (linear interpolation of the band table).
    static float expected (const std::vector<float>& table, float phase)
    {
        const float x = 2048.0f * phase;
        const int i = (int) x;
        const float f = x - (float) i;
        return table[(size_t) i & 2047] * (1.0f - f) + table[(size_t) (i + 1) & 2047] * f;
    }
};
} // namespace

TEST_F (Render, EmptyTableFailsAndSilences)
{
    wttest::Phases ph (1, block, 0.01f);
    out.clear();
    out.setSample (0, 3, 1.0f);
    EXPECT_FALSE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), 1, out, 0, block, false, 0, 0, 0, true, true,
                                       0.0f, 0.0f, 0, block, block, nullptr, regenerated, false));
    EXPECT_EQ (out.getSample (0, 3), 0.0f);
}

TEST_F (Render, UnisonPanning)
{
    wt.addPosition();
    wt.setNaiveTable (0, wttest::sine(), true, 0);
    const auto& table = wt.getNaiveTable (0);

    struct Case
    {
        int unison;
        bool invert;
        std::vector<std::pair<float, float>> gains; // per unison voice: left, right
    };
    const Case cases[] = {
        { 1, false, { { 0.707f, 0.707f } } },
        { 1, true, { { -0.707f, -0.707f } } },
        { 2, false, { { 1.0f, 0.0f }, { 0.0f, 1.0f } } },
        { 3, false, { { 0.707f, 0.707f }, { 0.0f, 1.0f }, { 1.0f, 0.0f } } },
    };
    for (const auto& c : cases)
    {
        wttest::Phases ph (c.unison, block, 0.003f);
        ASSERT_TRUE (render (ph, c.unison, 0.0f, c.invert));
        for (int s = 0; s < block; s += 7)
        {
            float l = 0.0f, r = 0.0f;
            for (int u = 0; u < c.unison; ++u)
            {
                const float v = expected (table, ph.data[(size_t) u][(size_t) s]);
                l += c.gains[(size_t) u].first * v;
                r += c.gains[(size_t) u].second * v;
            }
            EXPECT_NEAR (out.getSample (0, s), l, 2e-4f) << "unison " << c.unison << " sample " << s;
            EXPECT_NEAR (out.getSample (1, s), r, 2e-4f) << "unison " << c.unison << " sample " << s;
        }
    }
}

// Reads between the last sample and the first take the first as the right neighbour, in every
// lane of a vector of reads.
TEST_F (Render, ReadsBetweenTheLastSampleAndTheFirstWrapToTheStart)
{
    wt.addPosition();
    wt.setNaiveTable (0, wttest::sine(), true, 0);
    const auto& table = wt.getNaiveTable (0);
    wttest::Phases ph (1, block, 0.003f);
    auto& p = ph.data[0];
    for (int s = 0; s < block; ++s)
    {
        const float fractions[] = { 0.0f, 0.25f, 0.5f, 0.9375f };
        const float sampleIndex[] = { 2047.0f, 2046.0f, 0.0f, 1023.0f };
        // Every lane of a vector meets the cycle's end somewhere in the block.
        p[(size_t) s] = (sampleIndex[(s / 8 + s) % 4] + fractions[s % 4]) / 2048.0f;
    }
    ASSERT_TRUE (render (ph, 1, 0.0f));
    for (int s = 0; s < block; ++s)
    {
        const float v = 0.707f * expected (table, p[(size_t) s]);
        EXPECT_NEAR (out.getSample (0, s), v, 2e-5f) << "sample " << s << " at " << p[(size_t) s] * 2048.0f;
        EXPECT_NEAR (out.getSample (1, s), v, 2e-5f) << "sample " << s;
    }
}

TEST_F (Render, ZeroIncrementReadsTheBandWithFewestHarmonics)
{
    wt.addPosition();
    std::vector<float> t = wttest::sine (1, 0.5f);
    const auto h40 = wttest::sine (40, 0.5f);
    for (int n = 0; n < N; ++n)
        t[(size_t) n] += h40[(size_t) n];
    wt.setNaiveTable (0, t, true, 0);
    wttest::Phases ph (1, block, 0.0f, 0.2f);
    ASSERT_TRUE (render (ph, 1, 0.0f));
    // Only the fundamental survives in the last band.
    EXPECT_NEAR (out.getSample (0, 0), 0.707f * 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 0.2), 1e-3f);
}

TEST_F (Render, MiddlePositionOfThreeReadsPositionOne)
{
    wt.addPositions (3);
    wt.setNaiveTable (0, wttest::sine (1, 0.2f), true, 0);
    wt.setNaiveTable (1, wttest::sine (1, 0.6f), true, 0);
    wt.setNaiveTable (2, wttest::sine (1, 1.0f), true, 0);
    wttest::Phases ph (1, block, 0.002f);
    ASSERT_TRUE (render (ph, 1, 0.5f));
    const auto& table = wt.getNaiveTable (1);
    for (int s = 0; s < block; s += 5)
        EXPECT_NEAR (out.getSample (0, s), 0.707f * expected (table, ph.data[0][(size_t) s]), 2e-4f);
}

TEST_F (Render, MovingPositionCrossfadesAlongTheRamp)
{
    wt.addPositions (2);
    wt.setNaiveTable (0, std::vector<float> ((size_t) N, 0.0f), true, 0);
    wt.setNaiveTable (1, wttest::sine(), true, 0);
    wttest::Phases ph (1, block, 0.002f, 0.25f);
    ASSERT_TRUE (render (ph, 1, 0.0f));              // note start at position 0
    ASSERT_TRUE (render (ph, 1, 1.0f, false, 0, 0.0f, false)); // moves to 1 within this block
    // Start mix is silent, end mix is the sine: the output is the sine scaled by the ramp.
    const auto& table = wt.getNaiveTable (1);
    const float atStart = out.getSample (0, 0) / (0.707f * expected (table, ph.data[0][0]));
    const float atEnd = out.getSample (0, block - 1) / (0.707f * expected (table, ph.data[0][block - 1]));
    EXPECT_NEAR (atStart, 0.0f, 1e-3f);
    EXPECT_NEAR (atEnd, (float) (block - 1) / block, 2e-2f);
}

TEST_F (Render, FmFromNextRendersLikeNoEffect)
{
    wt.addPosition();
    wt.setNaiveTable (0, wttest::ramp(), true, 0);
    wttest::Phases ph (1, block, 0.004f);
    ASSERT_TRUE (render (ph, 1, 0.0f, false, 0, 0.0f));
    juce::AudioBuffer<float> plain (out);
    ASSERT_TRUE (render (ph, 1, 0.0f, false, 29, 0.0f));
    for (int s = 0; s < block; ++s)
        ASSERT_EQ (out.getSample (0, s), plain.getSample (0, s));
}

TEST_F (Render, EffectBandsAreCachedAndRevisitedWithoutAllocation)
{
    wt.addPositions (2);
    wt.setNaiveTable (0, wttest::ramp(), true, 0);
    wt.setNaiveTable (1, wttest::sine (3), true, 0);
    wttest::Phases ph (1, block, 0.005f);

    // Warm up until every band and all 128 cache slots of the played positions exist; the
    // cache then recycles its storage.
    auto sweep = [&]
    {
        bool first = true;
        for (int step = 0; step <= 20; ++step)
        {
            const float amount = (float) (step % 11) * 10.0f;
            ASSERT_TRUE (render (ph, 1, (float) (step % 5) * 0.25f, false, 12, amount, first));
            first = false;
            for (int s = 0; s < block; ++s)
                ASSERT_TRUE (std::isfinite (out.getSample (0, s)));
        }
    };
    for (int i = 0; i < 200; ++i)
        sweep();
    testsupport::ScopedAllocationCounter counter;
    sweep();
    EXPECT_EQ (counter.allocations(), 0u);
}


TEST_F (Render, DisplayFlagMapsThePositionIntoTheSelection)
{
    wt.addPositions (5);
    for (int p = 0; p < 5; ++p)
        wt.setNaiveTable (p, wttest::sine (1, 0.1f + 0.2f * (float) p), true, 0);
    wt.setSelection (2, 4);
    wttest::Phases ph (1, block, 0.002f, 0.1f);
    out.clear();
    ASSERT_TRUE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), 1, out, 0, block, false, 0, 0, 0, true, true, 0.5f,
                                      0.0f, 0, block, block, nullptr, regenerated, true));
    EXPECT_NEAR (out.getSample (0, 0), 0.707f * expected (wt.getNaiveTable (3), ph.data[0][0]), 2e-4f);
}

TEST_F (Render, ReplacementTableContinuesThePreviousVoiceState)
{
    wt.addPositions (3);
    for (int p = 0; p < 3; ++p)
        wt.setNaiveTable (p, wttest::sine (1, 0.25f * (float) (p + 1)), true, 0);
    auto next = wt.getClonedInstance (false, false);
    next->prepareBlockBuffers (block);
    wttest::Phases ph (1, block, 0.002f, 0.1f);
    ASSERT_TRUE (render (ph, 1, 1.0f)); // voice 0 now stands at position 2

    // The replacement is asked for position 0 but takes over the voice's stored position 2.
    out.clear();
    ASSERT_TRUE (next->renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), 1, out, 0, block, false, 0, 0, 0, false, true,
                                         0.0f, 0.0f, 0, block, block, &wt, regenerated, false));
    EXPECT_NEAR (out.getSample (0, 0), 0.707f * expected (wt.getNaiveTable (2), ph.data[0][0]), 2e-4f);
}

TEST_F (Render, AChangedPositionWaitsForALaterBlockWhileAnotherThreadHoldsTheTable)
{
    // A clone's positions are changed ones: its first block brings them up to date, unless the
    // editor or a save holds the table; the audio thread then plays on and never waits.
    wt.addPosition();
    wt.setNaiveTable (0, wttest::sine (1, 0.5f), true, 0);
    auto next = wt.getClonedInstance (false, false);
    next->prepareBlockBuffers (block);
    ASSERT_FALSE (next->isPositionUpToDate (0));
    wttest::Phases ph (1, block, 0.002f, 0.1f);
    auto renderNext = [&]
    {
        out.clear();
        next->renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), 1, out, 0, block, false, 0, 0, 0, true, true, 0.0f, 0.0f,
                                0, block, block, nullptr, regenerated, false);
    };

    // The holder lets go once the block is rendered (or after 10 s: a render that waited for it).
    std::atomic<bool> held { false }, rendered { false };
    std::thread holder ([&]
    {
        const juce::ScopedLock sl (next->getLock());
        held = true;
        for (int i = 0; i < 2000 && ! rendered; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
    });
    while (! held)
        std::this_thread::yield();
    renderNext();
    const bool stillChanged = ! next->isPositionUpToDate (0);
    rendered = true;
    holder.join();
    EXPECT_TRUE (stillChanged) << "the block waited for the table's lock";

    renderNext();
    EXPECT_TRUE (next->isPositionUpToDate (0));
    EXPECT_NEAR (out.getSample (0, 0), 0.707f * expected (wt.getNaiveTable (0), ph.data[0][0]), 2e-4f);
}

// The voices' reads made eight samples at a time sum, per sample and side, what reading one voice
// after the other gives: the same values to the bit, for every unison count and gain (inverted,
// both sides, one side), in calls that start and end inside a vector, with lanes at the cycle's
// end; samples outside the call are left as they were.
TEST_F (Render, VectorReadsGiveTheVoiceByVoiceSumsToTheBit)
{
    wt.addPosition();
    auto shape = wttest::sine (1, 0.6f);
    const auto third = wttest::sine (3, 0.3f);
    for (int i = 0; i < N; ++i)
        shape[(size_t) i] += third[(size_t) i];
    wt.setNaiveTable (0, shape, true, 0);
    constexpr float increment = 0.0061f;

    struct Call
    {
        int start, n;
    };
    const Call calls[] = { { 0, block }, { 3, 29 }, { 5, 1 }, { 0, 8 }, { 11, 53 }, { 56, 7 } };
    for (int unison = 1; unison <= 5; ++unison)
        for (bool invert : { false, true })
            for (const auto& call : calls)
            {
                SCOPED_TRACE (testing::Message() << "unison " << unison << " invert " << invert << " start "
                                                 << call.start << " n " << call.n);
                wttest::Phases ph (unison, block, increment, 0.41f);
                // Some lanes of every voice read between the cycle's last sample and its first.
                for (int u = 0; u < unison; ++u)
                    for (int s = u; s < block; s += 5)
                        ph.data[(size_t) u][(size_t) s] = (2047.0f + 0.125f * (float) (s % 8)) / 2048.0f;

                out.clear();
                ASSERT_TRUE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), unison, out, call.start, call.n, invert,
                                                  0, 0, 0, true, true, 0.0f, 0.0f, 0, block, block, nullptr, regenerated,
                                                  false));
                CZIRKWaveTablePosition* rec = nullptr;
                ASSERT_TRUE (wt.getPosition (0, rec));
                const float* band = nullptr;
                for (int b = 0; b < rec->numWaveTableFreqs && band == nullptr; ++b)
                    if (rec->wavetableFreqs[(size_t) b].rangeBottom < increment && increment <= rec->wavetableFreqs[(size_t) b].rangeTop)
                        band = rec->wavetableFreqs[(size_t) b].samples();
                ASSERT_NE (band, nullptr);

                for (int s = 0; s < block; ++s)
                {
                    float sum[2] = { 0.0f, 0.0f };
                    if (s >= call.start && s < call.start + call.n)
                        for (int u = 0; u < unison; ++u)
                        {
                            const bool both = unison == 1 || (u == 0 && unison % 2 == 1);
                            const float gain = (u == 0 && invert ? -1.0f : 1.0f) * (both ? 0.707f : 1.0f);
                            const float x = 2048.0f * ph.data[(size_t) u][(size_t) s];
                            const int i = (int) x;
                            const float f = x - (float) i;
                            const float A = band[i & (N - 1)], B = band[(i + 1) & (N - 1)];
                            const float v = (A - f * A + f * B) * gain;
                            if (both || u % 2 == 0)
                                sum[0] += v;
                            if (both || u % 2 == 1)
                                sum[1] += v;
                        }
                    for (int ch = 0; ch < 2; ++ch)
                        ASSERT_EQ (out.getSample (ch, s), sum[ch]) << "channel " << ch << " sample " << s;
                }
            }
}
