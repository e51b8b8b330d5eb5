// Wavetables of one engine share the bands they build from effect-processed cycles: a bank
// playing the same cycle at the same amount takes the band another bank built, and sharing
// never hands a table the band of another cycle.
#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int block = 64;
constexpr int numUnison = 2;

std::unique_ptr<CZIRKWaveTable> makeTable (wttest::Host& host, const std::vector<float>& cycle)
{
    auto wt = std::make_unique<CZIRKWaveTable> (host);
    wt->prepareBlockBuffers (block);
    wt->addPositions (1);
    wt->setNaiveTable (0, cycle, false, 0);
    wt->prepareChangedPositions();
    wt->prepareEffectMemory (true);
    return wt;
}

// One block per (amount, increment) of Bend+ through the table, all blocks back to back.
std::vector<float> play (CZIRKWaveTable& wt, int wtMode)
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, block);
    int voice = 0;
    for (float amount : { 10.0f, 37.5f, 80.0f })
        for (float increment : { 0.001f, 0.004f, 0.02f, 0.07f })
        {
            wttest::Phases ph (numUnison, block, increment, 0.3f);
            buffer.clear();
            bool regenerated = false;
            EXPECT_TRUE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), numUnison, buffer, 0, block, false, wtMode,
                                              voice++ % CZIRKWaveTable::maxVoices, 0, true, true, 0.0f, amount, 1, 0, 0,
                                              nullptr, regenerated, false));
            for (int ch = 0; ch < 2; ++ch)
                out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + block);
        }
    return out;
}

std::vector<float> squarish()
{
    std::vector<float> t ((size_t) wttest::N, 0.0f);
    CZIRKWaveTable::generateWaveform (t.data(), 3);
    return t;
}
} // namespace

TEST (SharedEffectBands, ATableWithTheSameCyclesTakesTheBandsAnotherBuilt)
{
    for (int wtMode : { 0, 1, 2 })
    {
        SCOPED_TRACE (wtMode);
        wttest::Host host;
        auto first = makeTable (host, wttest::ramp());
        auto second = makeTable (host, wttest::ramp());

        const auto heard = play (*first, wtMode);
        const auto builtByFirst = host.getBuiltBands().getNumBuilt();
        EXPECT_GT (builtByFirst, 0);
        EXPECT_EQ (play (*second, wtMode), heard);
        EXPECT_EQ (host.getBuiltBands().getNumBuilt(), builtByFirst);
    }
}

TEST (SharedEffectBands, TablesOfOtherCyclesOrModesBuildTheirOwnAndPlayAsAlone)
{
    wttest::Host shared;
    auto ramp = makeTable (shared, wttest::ramp());
    play (*ramp, 0);

    const struct
    {
        std::vector<float> cycle;
        int wtMode;
    } cases[] = { { wttest::sine (3), 0 }, { squarish(), 0 }, { wttest::ramp(), 1 }, { wttest::ramp(), 2 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.wtMode);
        const auto before = shared.getBuiltBands().getNumBuilt();
        auto table = makeTable (shared, c.cycle);
        const auto heard = play (*table, c.wtMode);
        EXPECT_GT (shared.getBuiltBands().getNumBuilt(), before);

        wttest::Host alone;
        auto reference = makeTable (alone, c.cycle);
        EXPECT_EQ (heard, play (*reference, c.wtMode));
    }
}

// Two voices on one band at amounts far apart keep sending it to the effect cache and taking it
// back: every block plays exactly what the voice plays on a table of its own.
TEST (SharedEffectBands, ABandTakenBackFromTheEffectCachePlaysAsWhenItWasBuilt)
{
    const float amounts[] = { 10.0f, 30.0f };
    const float increment = 0.004f;
    auto blockOf = [&] (CZIRKWaveTable& wt, int voice, float amount)
    {
        wttest::Phases ph (numUnison, block, increment, 0.1f * (float) voice);
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        bool regenerated = false;
        EXPECT_TRUE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), numUnison, buffer, 0, block, false, 0, voice, 0,
                                          true, true, 0.0f, amount, 1, 0, 0, nullptr, regenerated, false));
        return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    };

    std::vector<float> alone[2];
    for (int v = 0; v < 2; ++v)
    {
        wttest::Host host;
        auto own = makeTable (host, wttest::ramp());
        alone[v] = blockOf (*own, v, amounts[v]);
    }

    wttest::Host host;
    auto shared = makeTable (host, wttest::ramp());
    for (int round = 0; round < 300; ++round)
        for (int v = 0; v < 2; ++v)
        {
            SCOPED_TRACE (round);
            ASSERT_EQ (blockOf (*shared, v, amounts[v]), alone[v]) << "voice " << v;
            ASSERT_TRUE (shared->isConsistent());
        }
}

// A silent position under a moving effect that keeps silence stays silent without being
// rebuilt, whether the effect cache has memory or not; once the position is given a cycle, the
// next block plays it exactly as a table that never was silent.
TEST (SharedEffectBands, ASilentPositionStaysSilentUntilItGetsACycleAndThenPlaysIt)
{
    const float increment = 0.004f;
    auto blockOf = [&] (CZIRKWaveTable& wt, int voice, float amount, bool start)
    {
        wttest::Phases ph (numUnison, block, increment, 0.1f * (float) voice);
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        bool regenerated = false;
        EXPECT_TRUE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), numUnison, buffer, 0, block, false, 0, voice, 0,
                                          start, true, 0.0f, amount, 1, 0, 0, nullptr, regenerated, false));
        std::vector<float> out;
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + block);
        return out;
    };

    for (bool cacheMemory : { true, false })
    {
        SCOPED_TRACE (cacheMemory);
        wttest::Host host;
        auto silent = std::make_unique<CZIRKWaveTable> (host);
        silent->prepareBlockBuffers (block);
        silent->addPositions (1);
        silent->setNaiveTable (0, std::vector<float> ((size_t) wttest::N, 0.0f), false, 0);
        silent->prepareChangedPositions();
        silent->prepareEffectMemory (cacheMemory);

        // Two voices at amounts that move apart block by block.
        for (int round = 0; round < 40; ++round)
            for (int v = 0; v < 2; ++v)
            {
                SCOPED_TRACE (round);
                for (float x : blockOf (*silent, v, 5.0f + (float) round * (v == 0 ? 1.5f : 2.0f), round == 0))
                    ASSERT_EQ (x, 0.0f);
                ASSERT_TRUE (silent->isConsistent());
            }

        silent->setNaiveTable (0, wttest::ramp(), false, 0);
        wttest::Host freshHost;
        auto fresh = makeTable (freshHost, wttest::ramp());
        for (float amount : { 64.0f, 66.5f, 20.0f })
            EXPECT_EQ (blockOf (*silent, 0, amount, true), blockOf (*fresh, 0, amount, true)) << amount;
    }
}

// The store keeps its last `capacity` builds, however their keys share its buckets: each is
// found with its own samples, older ones are gone, and a key built again is found again.
TEST (SharedEffectBands, TheStoreFindsExactlyItsLastBuilds)
{
    using Key = ZIRKBuiltBands::Key;
    auto store = std::make_unique<ZIRKBuiltBands>();
    constexpr int capacity = ZIRKBuiltBands::capacity;
    // Few cycles, many limits: keys that differ in one field only.
    auto keyOf = [] (int i) { return Key { 0x5EEDull + (uint64_t) (i % 3), 0xC0FFEEull, i / 3, i % 3 }; };
    auto fill = [&] (int i)
    {
        float* samples = store->store (keyOf (i));
        std::fill (samples, samples + ZIRKBuiltBands::length, (float) i);
    };

    const int total = capacity + capacity / 2 + 7;
    for (int i = 0; i < total; ++i)
        fill (i);
    for (int i = 0; i < total; ++i)
    {
        SCOPED_TRACE (i);
        const float* found = store->find (keyOf (i));
        if (i < total - capacity)
        {
            EXPECT_EQ (found, nullptr);
            continue;
        }
        ASSERT_NE (found, nullptr);
        EXPECT_EQ (found[0], (float) i);
        EXPECT_EQ (found[ZIRKBuiltBands::length - 1], (float) i);
    }

    // Built again, the oldest key comes back and the then-oldest build makes room for it.
    fill (0);
    ASSERT_NE (store->find (keyOf (0)), nullptr);
    EXPECT_EQ (store->find (keyOf (0))[0], 0.0f);
    EXPECT_EQ (store->find (keyOf (total - capacity)), nullptr);
    EXPECT_NE (store->find (keyOf (total - capacity + 1)), nullptr);
    EXPECT_EQ (store->getNumBuilt(), total + 1);
}
