// Wavetables of one engine share the bands they build from effect-processed cycles: a bank
// playing the same cycle at the same amount takes the band another bank built, and sharing
// never hands a table the band of another cycle.
#include "nebulor/engine/CZIRKWaveTable.h"
#include "WaveTableTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A build is named by its cycle's hashes alone, so cycles that differ anywhere must get other
// names: one bit of any sample, the sign of a zero, two samples exchanged (next to each other or
// a few apart), the cycle turned by some samples. The same samples always get the same name.
TEST (SharedEffectBands, CyclesThatDifferAnywhereGetOtherNames)
{
    std::vector<float> base ((size_t) wttest::N);
    for (int i = 0; i < wttest::N; ++i)
        base[(size_t) i] = std::sin ((float) i * 0.0123f) * 0.7f + (float) ((i * 37) % 11) * 0.01f;
    base[600] = 0.0f;

    std::vector<std::vector<float>> cycles { base };
    for (int i : { 0, 1, 2, 3, 4, 5, 1023, 1024, 2044, 2046, 2047 })
        for (uint32_t bit : { 0u, 17u, 31u })
        {
            auto c = base;
            uint32_t w;
            std::memcpy (&w, &c[(size_t) i], sizeof (w));
            w ^= 1u << bit;
            std::memcpy (&c[(size_t) i], &w, sizeof (w));
            cycles.push_back (c);
        }
    {
        auto c = base;
        c[600] = -0.0f;
        cycles.push_back (c);
    }
    for (auto [a, b] : { std::pair { 10, 11 }, { 10, 14 }, { 10, 18 }, { 0, 2047 }, { 3, 1027 } })
    {
        auto c = base;
        std::swap (c[(size_t) a], c[(size_t) b]);
        cycles.push_back (c);
    }
    for (int turn : { 1, 4, 8, 1024 })
    {
        auto c = base;
        std::rotate (c.begin(), c.begin() + turn, c.end());
        cycles.push_back (c);
    }

    std::vector<std::pair<uint64_t, uint64_t>> names;
    for (const auto& c : cycles)
    {
        uint64_t a = 0, b = 0, again = 0, againB = 0;
        ZIRKBuiltBands::hashCycle (c.data(), a, b);
        ZIRKBuiltBands::hashCycle (std::vector<float> (c).data(), again, againB);
        EXPECT_EQ (a, again);
        EXPECT_EQ (b, againB);
        names.emplace_back (a, b);
    }
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
        {
            EXPECT_NE (names[i].first, names[j].first) << i << " " << j;
            EXPECT_NE (names[i].second, names[j].second) << i << " " << j;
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

// Bands play the store's slots in place and hold them: a new build never takes a held slot,
// and when every slot is held the build is refused (the band then keeps a copy of its own).
TEST (SharedEffectBands, AHeldSlotIsNotTakenByANewBuild)
{
    using Key = ZIRKBuiltBands::Key;
    ZIRKBuiltBands store (4);
    auto keyOf = [] (int i) { return Key { 0xABCull + (uint64_t) i, 0x123ull, 10, 0 }; };
    int slotOf[8] {};
    for (int i = 0; i < 4; ++i)
        slotOf[i] = store.storeSlot (keyOf (i));
    store.pin (slotOf[0]);
    store.pin (slotOf[2]);
    store.pin (slotOf[2]);
    const auto generationOfFirst = store.generationOf (slotOf[0]);

    // Two more builds go to the slots nobody holds, oldest first.
    EXPECT_EQ (store.storeSlot (keyOf (4)), slotOf[1]);
    EXPECT_EQ (store.storeSlot (keyOf (5)), slotOf[3]);
    EXPECT_EQ (store.findSlot (keyOf (0)), slotOf[0]);
    EXPECT_EQ (store.findSlot (keyOf (2)), slotOf[2]);
    EXPECT_EQ (store.findSlot (keyOf (1)), -1);
    EXPECT_EQ (store.generationOf (slotOf[0]), generationOfFirst);

    // Everything held: refused, and nothing found changes.
    store.pin (slotOf[1]);
    store.pin (slotOf[3]);
    EXPECT_EQ (store.getNumPinned(), 4);
    EXPECT_EQ (store.storeSlot (keyOf (6)), -1);
    EXPECT_EQ (store.getNumRefused(), 1);
    EXPECT_EQ (store.findSlot (keyOf (0)), slotOf[0]);
    EXPECT_EQ (store.findSlot (keyOf (6)), -1);

    // A slot held twice is free only when both let go; then it is reused with a new generation.
    store.unpin (slotOf[2]);
    EXPECT_EQ (store.storeSlot (keyOf (6)), -1);
    store.unpin (slotOf[2]);
    const auto before = store.generationOf (slotOf[2]);
    EXPECT_EQ (store.storeSlot (keyOf (7)), slotOf[2]);
    EXPECT_NE (store.generationOf (slotOf[2]), before);
    EXPECT_EQ (store.findSlot (keyOf (2)), -1);
    EXPECT_EQ (store.getNumPinned(), 3);
}

// Tables on a store far too small for their bands play every block exactly as tables on a
// store of the usual size: bands keep the slots they play, effect-cache hand-overs and
// restores carry them along, and builds that find every slot held fall back to copies.
TEST (SharedEffectBands, AStoreOutOfFreeSlotsChangesNothingHeard)
{
    constexpr int voices = 4;
    const float increments[] = { 0.001f, 0.004f, 0.02f, 0.07f };
    auto blockOf = [&] (CZIRKWaveTable& wt, int voice, float amount, float increment, bool start)
    {
        wttest::Phases ph (numUnison, block, increment, 0.1f * (float) voice);
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        bool regenerated = false;
        EXPECT_TRUE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), numUnison, buffer, 0, block, false, 0, voice, 0,
                                          start, true, 0.3f, amount, 1, 0, 0, nullptr, regenerated, false));
        std::vector<float> out;
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + block);
        return out;
    };
    // Every held band still plays the build it was given.
    auto sharesIntact = [] (CZIRKWaveTable& wt)
    {
        for (int p = 0; p < wt.getNumPositions(); ++p)
        {
            CZIRKWaveTablePosition* record = nullptr;
            if (! wt.getPosition (p, record))
                return false;
            for (const auto& band : record->wavetableFreqs)
                if (! band.isShareIntact())
                    return false;
            for (const auto& entry : record->wavetableFreqsWtfx)
                if (! entry.isShareIntact())
                    return false;
        }
        return true;
    };
    auto twoPositions = [] (wttest::Host& host, const std::vector<float>& a, const std::vector<float>& b)
    {
        auto wt = std::make_unique<CZIRKWaveTable> (host);
        wt->prepareBlockBuffers (block);
        wt->addPositions (2);
        wt->setNaiveTable (0, a, false, 0);
        wt->setNaiveTable (1, b, false, 0);
        wt->prepareChangedPositions();
        wt->prepareEffectMemory (true);
        return wt;
    };

    for (int slots : { 1, 3, 16 })
    {
        SCOPED_TRACE (slots);
        wttest::Host small (slots), usual;
        std::unique_ptr<CZIRKWaveTable> tables[] = { twoPositions (small, wttest::ramp(), squarish()),
                                                     twoPositions (small, wttest::sine (3), wttest::ramp()) };
        std::unique_ptr<CZIRKWaveTable> references[] = { twoPositions (usual, wttest::ramp(), squarish()),
                                                         twoPositions (usual, wttest::sine (3), wttest::ramp()) };
        bool intact = true;
        for (int round = 0; round < 60; ++round)
            for (int t = 0; t < 2; ++t)
                for (int v = 0; v < voices; ++v)
                {
                    SCOPED_TRACE (round * 100 + t * 10 + v);
                    // Amounts come back to earlier values, so cached bands are restored too.
                    const float amount = 10.0f + 7.0f * (float) ((round * 3 + v * 2 + t) % 9);
                    const float increment = increments[(round + v) % 4];
                    ASSERT_EQ (blockOf (*tables[t], v, amount, increment, round == 0),
                               blockOf (*references[t], v, amount, increment, round == 0));
                    ASSERT_TRUE (tables[t]->isConsistent());
                    intact = intact && sharesIntact (*tables[t]);
                }
        EXPECT_TRUE (intact);
        EXPECT_GT (small.getBuiltBands().getNumRefused(), 0);
        EXPECT_EQ (usual.getBuiltBands().getNumRefused(), 0);
        EXPECT_GT (usual.getBuiltBands().getNumPinned(), 0);
    }
}

// Voice blocks whose effect amount changes and whose position moves read the band of each
// amount at each position they blend, and each read may rebuild a band that an earlier read of
// the block plays. On a store far too small for the bands (bands in their own memory, or slots
// that the next build takes) every block sounds as on a store of the usual size.
TEST (SharedEffectBands, BlocksThatChangeAmountAndMovePlayAsOnAStoreOfTheUsualSize)
{
    constexpr int voices = 4;
    const float increments[] = { 0.0013f, 0.004f, 0.02f, 0.07f };
    auto table = [] (wttest::Host& host)
    {
        auto wt = std::make_unique<CZIRKWaveTable> (host);
        wt->prepareBlockBuffers (block);
        wt->addPositions (3);
        wt->setNaiveTable (0, wttest::ramp(), false, 0);
        wt->setNaiveTable (1, squarish(), false, 0);
        wt->setNaiveTable (2, wttest::sine (3), false, 0);
        wt->prepareChangedPositions();
        wt->prepareEffectMemory (true);
        return wt;
    };
    auto blockOf = [&] (CZIRKWaveTable& wt, int voice, int round)
    {
        const float amount = 10.0f + 9.0f * (float) ((round * 5 + voice * 3) % 8);
        const float position = (float) ((round + voice) % 5) / 4.0f;
        wttest::Phases ph (numUnison, block, increments[(round + voice) % 4], 0.1f * (float) voice);
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        bool regenerated = false;
        // The crossfade runs over two blocks: half of it in this one, or its end.
        EXPECT_TRUE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), numUnison, buffer, 0, block, false, 0, voice, 0,
                                          round == 0, true, position, amount, 1, 2 * block, block * (1 + round % 2),
                                          nullptr, regenerated, false));
        std::vector<float> out;
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + block);
        return out;
    };

    for (int slots : { 1, 2, 5 })
    {
        SCOPED_TRACE (slots);
        wttest::Host small (slots), usual;
        auto tested = table (small), reference = table (usual);
        float peak = 0.0f;
        for (int round = 0; round < 40; ++round)
            for (int v = 0; v < voices; ++v)
            {
                SCOPED_TRACE (round * 10 + v);
                const auto heard = blockOf (*tested, v, round);
                ASSERT_EQ (heard, blockOf (*reference, v, round));
                ASSERT_TRUE (tested->isConsistent());
                for (float x : heard)
                    peak = std::max (peak, std::abs (x));
            }
        EXPECT_GT (peak, 0.1f);
        EXPECT_GT (small.getBuiltBands().getNumRefused(), 0);
    }
}

// Without roll-off, limits above the highest bin the effect leaves make the same band: it is
// built once for all of them, and every band still holds exactly the inverse transform of its
// cycle's bins up to its own limit (a top bin found too low would drop harmonics here).
TEST (SharedEffectBands, LimitsAboveTheTopBinShareOneBuildOfTheSameSamples)
{
    constexpr float amount = 20.0f;
    const ZIRKRealFFT fft;
    auto reference = [&] (const std::vector<float>& cycle, int harmonics)
    {
        auto real = ZIRKRealFFT::allocateReal();
        auto bins = ZIRKRealFFT::allocateComplex();
        std::copy (cycle.begin(), cycle.end(), real.get());
        CZIRKWaveTable::getWtfxFunction (1) (real.get(), amount);
        fft.forward (real.get(), bins.get());
        auto kept = ZIRKRealFFT::allocateComplex();
        for (int k = 1; k <= harmonics && k < ZIRKRealFFT::numBins - 1; ++k)
        {
            const auto v = bins[(size_t) k] * 0.00048828125f;
            const double re = v.real(), im = v.imag();
            kept[(size_t) k] = re * re + im * im < 1e-9 ? std::complex<float> {} : v;
        }
        fft.inverse (kept.get(), real.get());
        return std::vector<float> (real.get(), real.get() + wttest::N);
    };

    const struct
    {
        const char* name;
        std::vector<float> cycle;
        bool fewBins; // the bent cycle's bins end far below the highest limits played
    } cases[] = { { "sine", wttest::sine (1), true }, { "ramp", wttest::ramp(), false }, { "square", squarish(), false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        wttest::Host host;
        std::vector<int> limits;
        int64_t builds = 0;
        // A table of its own for each pitch, so each one rebuilds its band; the store is shared.
        for (float increment : { 0.0004f, 0.0006f, 0.001f, 0.0015f, 0.004f, 0.02f, 0.07f })
        {
            auto wt = makeTable (host, c.cycle);
            const auto before = host.getBuiltBands().getNumBuilt();
            wttest::Phases ph (numUnison, block, increment, 0.3f);
            juce::AudioBuffer<float> buffer (2, block);
            bool regenerated = false;
            ASSERT_TRUE (wt->renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), numUnison, buffer, 0, block, false, 0, 0, 0,
                                               true, true, 0.0f, amount, 1, 0, 0, nullptr, regenerated, false));
            builds += host.getBuiltBands().getNumBuilt() - before;
            CZIRKWaveTablePosition* rec = nullptr;
            ASSERT_TRUE (wt->getPosition (0, rec));
            int rebuilt = 0;
            for (int b = 0; b < rec->numWaveTableFreqs; ++b)
            {
                const auto& band = rec->wavetableFreqs[(size_t) b];
                if (band.wtfxType != 1 || band.table.size() != (size_t) wttest::N)
                    continue;
                const int harmonics = (int) std::min (1024.0f, 1.0f / band.rangeTop);
                const auto expected = reference (c.cycle, harmonics);
                EXPECT_EQ (std::memcmp (band.samples(), expected.data(), sizeof (float) * expected.size()), 0)
                    << "increment " << increment << " harmonics " << harmonics;
                if (std::find (limits.begin(), limits.end(), harmonics) == limits.end())
                    limits.push_back (harmonics);
                ++rebuilt;
            }
            EXPECT_EQ (rebuilt, 1) << "increment " << increment;
        }
        ASSERT_GE (limits.size(), 6u);
        if (c.fewBins)
            EXPECT_LT (builds, (int64_t) limits.size() - 2);
        else
            EXPECT_EQ (builds, (int64_t) limits.size());
    }
}

// Voices of other increments on one band, or at amounts a step apart, take turns on it: each
// block plays exactly what the voice plays on a table of its own, whichever voice read before.
TEST (SharedEffectBands, AVoicePlaysWhatItPlaysAloneWhateverVoiceReadTheBandBefore)
{
    struct Voice
    {
        float increment, amount;
    };
    struct Case
    {
        const char* name;
        Voice voices[2];
    };
    // 0.004 and 0.0046 lie in one band of the ramp's table, built with 125 and 108 harmonics.
    const Case cases[] = {
        { "same amount, other harmonics", { { 0.004f, 30.0f }, { 0.0046f, 30.0f } } },
        { "same increment, amounts a step apart", { { 0.004f, 30.0f }, { 0.004f, 30.0f + 1.0f / 128.0f } } },
        { "both apart", { { 0.0046f, 30.0f }, { 0.004f, 30.0f + 3.0f / 128.0f } } },
        { "same harmonics, other increments", { { 0.004f, 30.0f }, { 0.00401f, 30.0f } } },
    };
    auto blockOf = [] (CZIRKWaveTable& wt, int voice, const Voice& v)
    {
        wttest::Phases ph (numUnison, block, v.increment, 0.1f * (float) voice);
        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        bool regenerated = false;
        EXPECT_TRUE (wt.renderVoiceBlock (ph.ptrs.data(), ph.inc.data(), numUnison, buffer, 0, block, false, 0, voice, 0,
                                          true, true, 0.0f, v.amount, 1, 0, 0, nullptr, regenerated, false));
        return std::vector<float> (buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<float> alone[2];
        for (int v = 0; v < 2; ++v)
        {
            wttest::Host host;
            auto own = makeTable (host, wttest::ramp());
            alone[v] = blockOf (*own, v, c.voices[v]);
        }
        ASSERT_NE (alone[0], alone[1]);

        wttest::Host host;
        auto shared = makeTable (host, wttest::ramp());
        for (int round = 0; round < 200; ++round)
            for (int v = 0; v < 2; ++v)
            {
                SCOPED_TRACE (round);
                ASSERT_EQ (blockOf (*shared, v, c.voices[v]), alone[v]) << "voice " << v;
                ASSERT_TRUE (shared->isConsistent());
            }
    }
}
