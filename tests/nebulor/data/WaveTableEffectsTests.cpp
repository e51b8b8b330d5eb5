/*
 * Runs the wavetable effect functions directly on 2048-sample cycles and checks their results at
 * amounts where the outcome can be worked out by hand. Each test looks a function up by type
 * number, applies it in place to a copy of a sine, ramp or silent cycle, and compares the copy
 * with its source. The last test goes through a whole table instead, to check that the display
 * path picks the same transforms.
 */
#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"

#include <gtest/gtest.h>

using wttest::N;

namespace
{
// The effect overwrites its input, so the table is taken by value and the caller's source stays
// usable for comparison.
std::vector<float> runEffect (int type, float amount, std::vector<float> table = wttest::sine (1, 0.5f))
{
    auto fn = CZIRKWaveTableEffects::getFunction (type);
    EXPECT_NE (fn, nullptr);
    fn (table.data(), amount);
    return table;
}

float peak (const std::vector<float>& t)
{
    float p = 0.0f;
    for (float v : t)
        p = std::max (p, std::abs (v));
    return p;
}
} // namespace

TEST (WaveTableEffects, ZeroAmountOfWarpingTransformsKeepsTheCycle)
{
    const auto source = wttest::sine (1, 0.5f);
    for (int type : { 1, 2, 4, 5, 12, 17, 20 })
        EXPECT_EQ (runEffect (type, 0.0f), source) << type;

    // The mix variants add the unchanged cycle to itself and normalise to peak 1.
    for (int type : { 14, 19, 22 })
    {
        const auto out = runEffect (type, 0.0f);
        EXPECT_NEAR (peak (out), 1.0f, 1e-6f) << type;
        // Sample 512 is a quarter of the cycle, where the sine peaks: 0.5 + 0.5 = 1.
        EXPECT_NEAR (out[512], 1.0f, 1e-6f) << type;
    }
}

TEST (WaveTableEffects, MirrorFlipAndCrushAtTheirEnds)
{
    const auto source = wttest::ramp();
    const auto mirrored = runEffect (16, 100.0f, source);
    for (int i = 0; i < N; ++i)
        ASSERT_EQ (mirrored[(size_t) i], -source[(size_t) i]) << i;

    // The amount is the share of the cycle that is negated: at 50, sample 1023 turns from -1/1024
    // into +1/1024.
    const auto half = runEffect (16, 50.0f, source);
    EXPECT_EQ (half[1023], -source[1023]);
    EXPECT_EQ (half[1024], source[1024]);

    const auto flipped = runEffect (15, 100.0f, source);
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR (flipped[(size_t) i], source[(size_t) (2047 - i)], 1e-5f) << i;

    for (float v : runEffect (26, 100.0f, source))
        ASSERT_TRUE (v == 1.0f || v == -1.0f) << v;
}

TEST (WaveTableEffects, PwmSqueezesAndHardSyncStretches)
{
    const auto source = wttest::sine();
    const auto unchanged = runEffect (11, 0.0f, source);
    for (int i = 0; i < N; ++i)
        ASSERT_NEAR (unchanged[(size_t) i], source[(size_t) i], 1e-6f);

    const auto squeezed = runEffect (11, 100.0f, source);
    const auto nonZero = std::count_if (squeezed.begin(), squeezed.end(), [] (float v) { return v != 0.0f; });
    // At full amount the cycle shrinks to 51 to 55 samples, and the rest is exactly zero.
    EXPECT_LE (nonZero, 55);
    EXPECT_GT (nonZero, 50);

    const auto synced = runEffect (8, 0.0f, source);
    // Even at amount 0 the read advances about 1.000489 samples per output sample, so output 1000
    // reads at 1000.489, between samples 1000 and 1001.
    const float step = 2048.0f * 0.0004885198f;
    const float p = 1000.0f * step;
    const auto i = (int) p;
    EXPECT_NEAR (synced[1000], (1.0f - (p - (float) i)) * source[(size_t) i] + (p - (float) i) * source[(size_t) i + 1], 1e-5f);
}

TEST (WaveTableEffects, SilenceStaysSilentWithoutNaN)
{
    // Crush is left out: it quantises 0 to the nearest level of an odd level count.
    const std::vector<float> silent ((size_t) N, 0.0f);
    for (int type = 1; type < CZIRKWaveTableEffects::numTypes; ++type)
    {
        if (type == 26)
            continue;
        // A NaN compares unequal to 0, so normalising by a zero peak would fail here too.
        for (float v : runEffect (type, 60.0f, silent))
            ASSERT_EQ (v, 0.0f) << "type " << type;
    }
}

TEST (WaveTableEffects, TypeTable)
{
    EXPECT_EQ (CZIRKWaveTableEffects::getFunction (0), &CZIRKWaveTableEffects::wtfxNone);
    EXPECT_EQ (CZIRKWaveTableEffects::getFunction (29), &CZIRKWaveTableEffects::wtfxNone);
}

TEST (WaveTableEffects, DisplayTableFollowsTypeAndAmount)
{
    wttest::Host host;
    CZIRKWaveTable wt (host);
    wt.addPosition();
    wt.setNaiveTable (0, wttest::ramp(), true, 0);
    // Comparing addresses shows that type 29 hands back the stored table itself, not a processed
    // copy.
    EXPECT_EQ (&wt.getNaiveTableWithWtfx (0, 29, 50.0f, false), &wt.getNaiveTable (0));
    const auto& shown = wt.getNaiveTableWithWtfx (0, 16, 100.0f, false);
    EXPECT_EQ (shown[10], -wt.getNaiveTable (0)[10]);
}
