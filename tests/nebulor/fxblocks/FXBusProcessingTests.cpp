/*
 * Drives the effect busses of a prepared instrument block by block and checks routing sums,
 * oversampled runs, the mono cut, memory use and tempo. Rig owns a processor and reaches its
 * engine, parameters, block pool and busses through it. A bus test stores parameters, calls
 * startBlock, fills sources, processes the busses and then reads the bus or master buffers; the
 * order matters because startBlock clears the pool. The pool is also tested by itself, and the
 * tempo test goes through the engine's own block processing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "nebulor/effects/CZIRKFXBus.h"
#include "nebulor/effects/CZIRKStereoDelay.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "tests/support/AllocationCounter.h"

namespace
{
constexpr double pi = 3.141592653589793;
constexpr int rate = 48000;
constexpr int blockSize = 512;

// A prepared instrument whose busses are driven directly through the engine's block pool,
// with every source routing cleared so that each case names only the routes it tests.
struct Rig
{
    Rig()
    {
        processor->prepareToPlay (rate, blockSize);
        auto& p = params();
        // The bus outputs are not in this list, so a test that depends on where a bus goes must
        // store those routings itself.
        for (auto* routing : { p.m_uOscRouting1_OscA, p.m_uOscRouting2_OscA, p.m_uOscRouting1_OscB, p.m_uOscRouting2_OscB,
                               p.m_uOscRouting1_OscC, p.m_uOscRouting2_OscC, p.m_uOscRouting1_OscD, p.m_uOscRouting2_OscD,
                               p.m_uNoiseRouting1, p.m_uNoiseRouting2, p.m_uSamplerRouting1, p.m_uSamplerRouting2,
                               p.m_uFilterRouting_Filter1, p.m_uFilterRouting2_Filter1, p.m_uFilterRouting_Filter2,
                               p.m_uFilterRouting2_Filter2, p.m_uFilterRouting_Filter3, p.m_uFilterRouting2_Filter3 })
            routing->store (0.0f);
    }

    CZIRKXperience& engine() { return processor->getEngine(); }
    CZIRKParamState& params() { return *engine().getParamState(); }
    ZIRKBlockBuffers& pool() { return engine().getBlockBuffers(); }
    CZIRKFXBus& bus (int index) { return engine().getFXBus (index); }

    // Clears the pool for n samples and fills a source with a constant, twice as loud on the
    // right so that a channel mix-up shows.
    void startBlock (int n = blockSize) { pool().prepareForBlock (n, true); }
    // The length comes from the pool's current block, so startBlock has to run first. A value of
    // 10 puts 10 on the left and 20 on the right.
    void fillSource (int source, float value)
    {
        auto& b = pool().getSourceBuffer (source);
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (b.getWritePointer (ch), value * (float) (ch + 1), pool().getCurrentBlockSize());
    }
    void runBusses()
    {
        // Index order matters: bus 1 can feed busses 2 and 3, and bus 2 can feed bus 3, so the
        // feeding bus has to run first.
        for (int b = 0; b < 3; ++b)
            bus (b).processBuffer (pool(), midi);
    }
    // One sample from the middle of a 512-sample block, which stands for the whole block only
    // while the input is constant.
    float busLevel (int b, int channel = 0) { return pool().getBusBuffer (b).getSample (channel, blockSize / 2); }

    // Left = mid + side, right = mid - side through bus 1 for a second; returns the largest
    // error of the mid part and the settled side amplitude relative to its input.
    std::pair<double, double> measureMidSide (double midHz, double sideHz)
    {
        double midError = 0.0, sideSquares = 0.0;
        // t runs on across blocks, so the sines have no phase jump at block edges that a filter
        // would answer with a transient.
        int t = 0, counted = 0;
        std::vector<float> mid (blockSize), side (blockSize);
        for (int block = 0; block < 90; ++block)
        {
            startBlock();
            auto& src = pool().getSourceBuffer (ZIRKBlockBuffers::oscA);
            for (int i = 0; i < blockSize; ++i, ++t)
            {
                mid[(size_t) i] = (float) (0.3 * std::sin (2.0 * pi * midHz * t / rate));
                side[(size_t) i] = (float) (0.3 * std::sin (2.0 * pi * sideHz * t / rate));
                src.setSample (0, i, mid[(size_t) i] + side[(size_t) i]);
                src.setSample (1, i, mid[(size_t) i] - side[(size_t) i]);
            }
            bus (0).processBuffer (pool(), midi);
            // The first 30 blocks, 15360 samples or 0.32 s, let the filters settle and count
            // towards neither result. The 60 blocks left hold 30720 samples, which is 3200 whole
            // periods at 5000 Hz.
            if (block < 30)
                continue;
            auto& out = pool().getBusBuffer (0);
            for (int i = 0; i < blockSize; ++i, ++counted)
            {
                const double l = out.getSample (0, i), r = out.getSample (1, i);
                midError = std::max (midError, std::abs (0.5 * (l + r) - mid[(size_t) i]));
                // Half the channel difference is the side signal, so its square is a quarter of
                // the squared difference.
                sideSquares += 0.25 * (l - r) * (l - r);
            }
        }
        // A sine of amplitude A has a mean square of A * A / 2, so the root of twice the mean
        // gives A back. Dividing by the input's 0.3 makes an unchanged side read 1.
        return { midError, std::sqrt (2.0 * sideSquares / counted) / 0.3 };
    }

    // Built by its member initialiser, before the constructor body runs, so Rig() can prepare it
    // at once.
    std::unique_ptr<ZIRKAudioProcessor> processor = std::make_unique<ZIRKAudioProcessor>();
    juce::MidiBuffer midi;
};

// Google Test builds a new fixture for each test, so each one starts with its own processor.
// Inheriting Rig lets the tests call its helpers unqualified.
struct FXBusProcessing : ::testing::Test, Rig
{
};

// Builds the tree that readFXSequence takes: a child's name carries the position and its fxNo the
// effect at that position. For { 5, 0 } numFX is 2, fxSequence0 holds 5 and fxSequence1 holds 0.
juce::ValueTree orderElement (const std::vector<int>& order)
{
    juce::ValueTree tree ("fxBusData1");
    tree.setProperty ("numFX", (int) order.size(), nullptr);
    for (size_t i = 0; i < order.size(); ++i)
    {
        juce::ValueTree child ("fxSequence" + juce::String ((int) i));
        child.setProperty ("fxNo", order[i], nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}
} // namespace

TEST_F (FXBusProcessing, SumsRoutedSourcesAndChainsBusses)
{
    auto& p = params();
    using B = ZIRKBlockBuffers;
    // One routing set-up with the levels expected on the left channel; the right must read twice
    // as much. In the cases below a source routing of 4 means bus 1, 5 bus 2 and 7 the master,
    // while a bus routing of 1 means bus 2, 2 bus 3 and 3 the master. In both, 0 means no
    // destination.
    struct Case
    {
        const char* what;
        std::vector<std::pair<std::atomic<float>*, float>> routes;
        float bus1, bus2, bus3, master;
    };
    const Case cases[] = {
        { "bank A on both routings to FXBus2 enters once",
          { { p.m_uOscRouting1_OscA, 5.0f }, { p.m_uOscRouting2_OscA, 5.0f }, { p.m_uFxBusRouting_Bus2, 0.0f } }, 0, 1, 0, 0 },
        { "filter 1 on both routings to FXBus2 enters twice",
          { { p.m_uFilterRouting_Filter1, 5.0f }, { p.m_uFilterRouting2_Filter1, 5.0f }, { p.m_uFxBusRouting_Bus2, 0.0f } }, 0, 20, 0, 0 },
        { "bus 1 to FXBus3 reaches bus 3, not bus 2 nor the master",
          { { p.m_uOscRouting1_OscA, 4.0f }, { p.m_uFxBusRouting, 2.0f }, { p.m_uFxBusRouting_Bus3, 3.0f } }, 1, 0, 1, 1 },
        { "bus 1 to bus 2 to bus 3",
          { { p.m_uOscRouting1_OscA, 4.0f }, { p.m_uFxBusRouting, 1.0f }, { p.m_uFxBusRouting_Bus2, 2.0f },
            { p.m_uFxBusRouting_Bus3, 0.0f } }, 1, 1, 1, 0 },
        { "busses and filters to the master: each bus once, a filter per routing",
          { { p.m_uOscRouting1_OscA, 4.0f }, { p.m_uNoiseRouting2, 5.0f }, { p.m_uFxBusRouting, 3.0f },
            { p.m_uFxBusRouting_Bus2, 3.0f }, { p.m_uFilterRouting_Filter1, 7.0f }, { p.m_uFilterRouting2_Filter1, 7.0f } },
          1, 100, 0, 1 + 100 + 20 },
        { "sources to the master skip the busses; a bank on both routings once",
          { { p.m_uOscRouting1_OscA, 7.0f }, { p.m_uOscRouting2_OscA, 7.0f }, { p.m_uSamplerRouting1, 7.0f },
            { p.m_uFxBusRouting, 0.0f } }, 0, 0, 0, 1 + 1000 },
        { "unrouted bus output goes nowhere",
          { { p.m_uOscRouting1_OscA, 4.0f }, { p.m_uFxBusRouting, 0.0f } }, 1, 0, 0, 0 },
    };

    for (auto& c : cases)
    {
        // Each case starts with all three busses going to the master, so it needs to list only the
        // bus routings that differ.
        p.m_uFxBusRouting->store (3.0f);
        p.m_uFxBusRouting_Bus2->store (3.0f);
        p.m_uFxBusRouting_Bus3->store (3.0f);
        for (auto [param, value] : c.routes)
            param->store (value);

        startBlock();
        // Each source has its own decimal place, so a sum shows which sources arrived and how
        // often: 121 on the master is bank A once, filter 1 twice and noise once.
        fillSource (B::oscA, 1.0f);
        fillSource (B::filter1, 10.0f);
        fillSource (B::noise, 100.0f);
        fillSource (B::sampler, 1000.0f);
        runBusses();
        engine().mixToMaster (blockSize);

        for (int ch = 0; ch < 2; ++ch)
        {
            const float scale = (float) (ch + 1);
            EXPECT_FLOAT_EQ (busLevel (0, ch), c.bus1 * scale) << c.what;
            EXPECT_FLOAT_EQ (busLevel (1, ch), c.bus2 * scale) << c.what;
            EXPECT_FLOAT_EQ (busLevel (2, ch), c.bus3 * scale) << c.what;
            EXPECT_FLOAT_EQ (pool().getMasterBuffer().getSample (ch, 7), c.master * scale) << c.what;
        }

        // Puts the source routings used here back to 0 for the next case. Bus routings also become
        // 0, but the top of the loop stores 3 in them again.
        for (auto [param, value] : c.routes)
            param->store (0.0f);
    }
}

TEST_F (FXBusProcessing, OversamplesOnlyAroundRunsOfActiveOversampledEffects)
{
    params().m_uOscRouting1_OscA->store (4.0f);

    // order lists effect numbers by position, on names the effects to switch on, and oversamplers
    // gives the oversampler expected for each run, so its length is also the expected number of
    // runs.
    struct Case { const char* what; std::vector<int> order; std::vector<int> on; std::vector<int> oversamplers; };
    const std::vector<int> defaultOrder { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    // A run is a stretch of neighbouring active effects among 5, 6, 7 and 13. With 5 and 7 on, the
    // idle 6 between them splits the stretch in two. The last order puts an idle effect between
    // each pair, which makes four runs; the first three take oversamplers 0, 1 and 2, and the
    // fourth goes back to 0.
    const Case cases[] = {
        { "all off: no conversion", defaultOrder, {}, {} },
        { "distortion alone", defaultOrder, { 5 }, { 0 } },
        { "distortion, bitcrush, comb adjacent: one run", defaultOrder, { 5, 6, 7 }, { 0 } },
        { "bitcrush fully off between two: two runs", defaultOrder, { 5, 7 }, { 0, 1 } },
        { "waveshaper in the last position", defaultOrder, { 13 }, { 0 } },
        { "four separated runs reuse the first oversampler", { 5, 0, 6, 1, 7, 2, 13, 3, 4, 8, 9, 10, 11, 12 },
          { 5, 6, 7, 13 }, { 0, 1, 2, 0 } },
    };

    for (auto& c : cases)
    {
        // A new rig for each case keeps effects switched on in one case out of the next.
        Rig fresh;
        fresh.params().m_uOscRouting1_OscA->store (4.0f);
        auto& b = fresh.bus (0);
        b.readFXSequence (orderElement (c.order));
        // getEffect goes by effect number and not by position. In the last order, positions 5, 6,
        // 7 and 13 hold effects 2, 13, 3 and 12, which would not give the four runs expected.
        for (int e : c.on)
            b.getEffect (e)->switchOn();

        fresh.startBlock();
        fresh.fillSource (ZIRKBlockBuffers::oscA, 0.5f);
        b.processBuffer (fresh.pool(), fresh.midi);

        // Ends the test on a wrong count, so the loop below does not ask for a run that was not
        // made.
        ASSERT_EQ (b.getLastBlockRunCount(), (int) c.oversamplers.size()) << c.what;
        for (size_t r = 0; r < c.oversamplers.size(); ++r)
            EXPECT_EQ (b.getLastBlockRunOversampler ((int) r), c.oversamplers[r]) << c.what << " run " << r;
    }
}

TEST_F (FXBusProcessing, MonoCutKeepsMidAndNarrowsTheLowSide)
{
    params().m_uOscRouting1_OscA->store (4.0f);
    params().m_fMBMonoFrequency->store (100.0f);

    // Both tones lie below the 100 Hz cut. Their frequencies differ, so any side signal leaking
    // into the mid part shows up as an error there.
    const auto [midErrorLow, lowSide] = measureMidSide (40.0, 15.0);
    EXPECT_LT (midErrorLow, 1.0e-5) << "what both channels share passes untouched";
    EXPECT_LT (lowSide, 0.35) << "the low side is mostly made mono";
    EXPECT_TRUE (bus (0).wasMonoCutActiveLastBlock());

    // A second rig, so that no filter state left by the low tones reaches this measurement.
    Rig other;
    other.params().m_uOscRouting1_OscA->store (4.0f);
    other.params().m_fMBMonoFrequency->store (100.0f);
    // Mid and side are the same sine here, so the right input is silent and the left carries both,
    // at an amplitude of 0.6.
    const auto [midErrorHigh, highSide] = other.measureMidSide (5000.0, 5000.0);
    EXPECT_LT (midErrorHigh, 1.0e-5);
    // 1 / 7.943 is 0.126, so the side should read about 0.874, and values from 0.864 to 0.884 are
    // accepted.
    EXPECT_NEAR (highSide, 1.0 - 1.0 / 7.943282127380371, 0.01) << "the upper side keeps 1 - 1/V";
}

TEST_F (FXBusProcessing, MonoCutRestartsFromClearStateAfterBeingOff)
{
    // The same block after an on/off/on sequence must sound as from a freshly prepared bus.
    auto feedSide = [] (Rig& r, float frequency, int seed)
    {
        // Stored before the block is processed, so it applies to this block; a frequency of 0
        // turns the cut off.
        r.params().m_fMBMonoFrequency->store (frequency);
        r.startBlock();
        auto& src = r.pool().getSourceBuffer (ZIRKBlockBuffers::oscA);
        for (int i = 0; i < blockSize; ++i)
        {
            // The seed numbers the block within one long sine: seed 1 starts at sin (5.12), where
            // seed 0 left off. Opposite signs on the two channels make the signal pure side, with
            // no mid part.
            const float v = (float) std::sin (0.01 * (i + seed * blockSize));
            src.setSample (0, i, v);
            src.setSample (1, i, -v);
        }
        r.bus (0).processBuffer (r.pool(), r.midi);
        auto& out = r.pool().getBusBuffer (0);
        // Returned as a copy, because the next startBlock on this rig clears the buffer.
        return std::vector<float> (out.getReadPointer (0), out.getReadPointer (0) + blockSize);
    };

    params().m_uOscRouting1_OscA->store (4.0f);
    feedSide (*this, 100.0f, 0);
    const auto bypassed = feedSide (*this, 0.0f, 1);
    EXPECT_FALSE (bus (0).wasMonoCutActiveLastBlock());
    EXPECT_FLOAT_EQ (bypassed[100], (float) std::sin (0.01 * (100 + blockSize))) << "off: the bus passes its sum";
    const auto again = feedSide (*this, 100.0f, 2);

    Rig fresh;
    fresh.params().m_uOscRouting1_OscA->store (4.0f);
    // The fresh rig sees only the third block. The two outputs can match exactly only if nothing
    // from the first block is still in the filters when the cut comes back on.
    const auto reference = feedSide (fresh, 100.0f, 2);
    EXPECT_EQ (again, reference);
}

TEST_F (FXBusProcessing, LargestBlockRunsWithoutAllocating)
{
    params().m_uOscRouting1_OscA->store (4.0f);
    params().m_fMBMonoFrequency->store (100.0f);
    auto& b = bus (0);
    // Four oversampled effects can form at most four runs, and this order reaches that number.
    b.readFXSequence (orderElement ({ 5, 0, 6, 1, 7, 2, 13, 3, 4, 8, 9, 10, 11, 12 }));
    for (int e : { 5, 6, 7, 13 })
        b.getEffect (e)->switchOn();

    // Prepared for the largest block the instrument accepts, a bus runs it in that memory.
    processor->prepareToPlay (rate, CZIRKXperience::maxBlockSize);
    startBlock (CZIRKXperience::maxBlockSize);
    fillSource (ZIRKBlockBuffers::oscA, 0.25f);

    // Declared outside the counter's scope, so the checks run after counting has ended and cannot
    // add allocations of their own.
    size_t allocations = 0;
    {
        testsupport::ScopedAllocationCounter counter;
        b.processBuffer (pool(), midi);
        allocations = counter.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    // Shows that the order and the switches survived the second prepareToPlay, and that the
    // allocation count covers the oversampled path.
    EXPECT_EQ (b.getLastBlockRunCount(), 4);

    const auto& out = pool().getBusBuffer (0);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < CZIRKXperience::maxBlockSize; i += 97)
            ASSERT_TRUE (std::isfinite (out.getSample (ch, i))) << i;
}

TEST (ZIRKBlockBuffersPool, GrowsToTheLargestBlockAndClearsPerBlock)
{
    ZIRKBlockBuffers pool;
    pool.allocateBuffers();
    pool.prepareForBlock (512, false);
    EXPECT_EQ (pool.getLargestBlockSize(), 512);
    EXPECT_EQ (pool.getMasterBuffer().getNumSamples(), 512);

    // Blocks up to the prepared size reuse its memory.
    size_t allocations = 0;
    {
        testsupport::ScopedAllocationCounter counter;
        pool.prepareForBlock (300, true);
        pool.prepareForBlock (512, true);
        allocations = counter.allocations();
    }
    EXPECT_EQ (allocations, 0u);
    // The per-voice buffers are sized together with the master and bus buffers.
    EXPECT_EQ (pool.getVoiceSourceBuffer (5, 31).getNumSamples(), 512);

    pool.prepareForBlock (CZIRKXperience::maxBlockSize, true);
    EXPECT_EQ (pool.getVoiceFilterBuffer (2, 31).getNumSamples(), CZIRKXperience::maxBlockSize);
    EXPECT_EQ (pool.getLargestBlockSize(), CZIRKXperience::maxBlockSize);
    EXPECT_EQ (pool.getCurrentBlockSize(), CZIRKXperience::maxBlockSize);

    // A smaller block keeps the size and clears only its own samples.
    auto& bus = pool.getBusBuffer (1);
    // Sample 10 lies inside the coming block of 256 and sample 600 outside it, so the first must
    // be cleared and the second must keep its 2.
    bus.setSample (0, 10, 1.0f);
    bus.setSample (1, 600, 2.0f);
    pool.prepareForBlock (256, true);
    EXPECT_EQ (bus.getNumSamples(), CZIRKXperience::maxBlockSize);
    EXPECT_EQ (pool.getCurrentBlockSize(), 256);
    EXPECT_EQ (bus.getSample (0, 10), 0.0f);
    EXPECT_EQ (bus.getSample (1, 600), 2.0f);
}

// Marked ranges of MSEG activity hold exactly their samples, across word boundaries and up to
// the largest block, for one envelope of one voice only; the next block starts clear.
TEST (ZIRKBlockBuffersPool, MSEGActivityHoldsExactlyTheMarkedSamples)
{
    ZIRKBlockBuffers pool;
    pool.allocateBuffers();
    const int last = ZIRKBlockBuffers::activitySize;
    pool.prepareForBlock (last, false);
    // Half-open: from is marked and to is not, so 5..5 marks nothing and 63..65 marks 63 and 64.
    struct Range { int from, to; };
    const Range ranges[] = { { 0, 1 }, { 5, 5 }, { 63, 65 }, { 64, 128 }, { 100, 300 }, { last - 3, last } };
    for (const auto& r : ranges)
    {
        SCOPED_TRACE (juce::String (r.from) + ".." + juce::String (r.to));
        // Clears the marks of the previous range. Without it, sample 63 from 63..65 would still be
        // set when 64..128 expects it to be inactive.
        pool.prepareForBlock (last, false);
        pool.markMSEGActive (2, 17, r.from, r.to);
        // Probes the samples around both ends, where an off-by-one would show. For 63..65 these
        // are 61 to 66, with only 63 and 64 expected active.
        for (int i : { r.from - 2, r.from - 1, r.from, r.from + 1, r.to - 2, r.to - 1, r.to, r.to + 1 })
        {
            // Ranges touching the start or end of the block give probes such as -2 or last, which
            // are not samples of the block.
            if (i < 0 || i >= last)
                continue;
            const bool inside = i >= r.from && i < r.to;
            EXPECT_EQ (pool.isMSEGActive (2, 17, i), inside) << i;
            EXPECT_FALSE (pool.isMSEGActive (2, 16, i)) << i;
            EXPECT_FALSE (pool.isMSEGActive (3, 17, i)) << i;
        }
    }
    pool.markMSEGActive (0, 0, 0, 512);
    // The marks must go even though the second argument is false here.
    pool.prepareForBlock (512, false);
    for (int i = 0; i < 512; ++i)
        ASSERT_FALSE (pool.isMSEGActive (0, 0, i)) << i;
}

// Unlike the bus tests, this one calls processAudioBlock, so the tempo has to get from that call's
// last argument to the settings and to the delay of each bus.
TEST (FXBusTempo, HostTempoReachesTheSyncedEffectsOfEveryBus)
{
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    processor->prepareToPlay (48000.0, 256);
    auto& engine = processor->getEngine();
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    // dynamic_cast gives null if the effect is of another type; the ASSERT_NE below then ends the
    // test before the pointer is used.
    auto delayOf = [&engine] (int bus)
    { return dynamic_cast<CZIRKStereoDelay*> (engine.getFXBus (bus).getEffect (CZIRKFXBus::stereoDelay)); };

    // Ending on 120 again shows that a return to an earlier tempo is passed on as well.
    for (double bpm : { 120.0, 93.5, 120.0 })
    {
        buffer.clear();
        engine.processAudioBlock (buffer, midi, 2, true, 4.0, false, 4.0, bpm);
        EXPECT_DOUBLE_EQ (engine.getSettings().getHostBpm(), bpm);
        for (int bus = 0; bus < 3; ++bus)
        {
            ASSERT_NE (delayOf (bus), nullptr);
            EXPECT_DOUBLE_EQ (delayOf (bus)->getTempoBpm(), bpm) << "bus " << bus;
        }
    }
}
