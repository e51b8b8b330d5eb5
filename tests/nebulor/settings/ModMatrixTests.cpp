/*
 * Checks how modulation slots turn source values into moved parameter values, and how slots are
 * queried and edited. Tests set slot parameters through the processor's parameter tree, rebuild
 * the routing from them, place source values in the settings' buffers and then ask for a modulated
 * value. The order matters: a slot change made through the parameters is followed by
 * updateModMatrixRouting before the value is read, except where a test wants stale routing or
 * checks an editing call that refreshes it. Expected values follow from the parameter's range, the
 * slot's amount and the polarity.
 */
#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "support/AllocationCounter.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>
#include <functional>
#include <memory>

namespace
{
constexpr int oscGainA = 8;      // m_fOscGain_OscA, 0..200, linear
constexpr int cutoffFilter1 = 86; // m_fFilterCutoff_Filter1, 20..28000, skew 0.3
constexpr int modWheelSource = 3;

class ModMatrix : public ::testing::Test
{
protected:
    // The settings belong to the processor's engine and the gain pointer to its parameter tree, so
    // both are borrowed and valid only while the processor lives. The buffers get 64 samples,
    // which limits the sample index in a context to 0..63 unless a test prepares them again.
    void SetUp() override
    {
        processor = std::make_unique<ZIRKAudioProcessor>();
        settings = &processor->getEngine().getSettings();
        settings->prepareModulationBuffers (64);
        gain = tree().getRawParameterValue ("m_fOscGain_OscA");
        ASSERT_NE (gain, nullptr);
    }

    juce::AudioProcessorValueTreeState& tree() { return processor->getParameterTree(); }

    // Takes a value in the parameter's own units and stores it normalised, so 100 on the 0..200
    // gain is sent as 0.5. A failed assertion leaves only this helper, and the calling test runs
    // on.
    void set (const juce::String& id, float plain)
    {
        auto* p = tree().getParameter (id);
        ASSERT_NE (p, nullptr) << id;
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // Slot numbers here are 1..16 as in the parameter ids.
    void route (int n, int source, int destination, float amount, int polarity = 1, float curve = 0.0f)
    {
        set (ZIRKModMatrixSlot::sourceId (n), (float) source);
        set (ZIRKModMatrixSlot::destinationId (n), (float) destination);
        set (ZIRKModMatrixSlot::valueId (n), amount);
        set (ZIRKModMatrixSlot::polarityId (n), (float) polarity);
        set (ZIRKModMatrixSlot::curveId (n), curve);
        // The rebuild comes after all five parameters are written, so the routing is made from the
        // complete slot.
        settings->updateModMatrixRouting();
    }

    // The context holds voice and sample, and a test that does not care uses the default one. The
    // optional flag reports whether modulation was applied, and the callers start it at false
    // because an unrouted read leaves it as it was.
    float gainValue (ZIRKModulationContext c = {}, bool* flag = nullptr)
    {
        return settings->getParameterValueWithMatrixModulation (gain, oscGainA, &c, flag);
    }

    // The raw value slot 1 read from its source for voice v.
    float rawSource (int v)
    {
        // Evaluating the gain is what stores the source value, so slot 1 must already be routed to
        // oscGainA. Sample 3 is the position that the source test fills. The slot getter counts
        // from 0, unlike the parameter ids.
        ZIRKModulationContext c { v, 3 };
        gainValue (c);
        return settings->getModMatrixSlotValues (0).lastSourceValues[(size_t) v];
    }

    void fill (juce::AudioBuffer<float>& b, float v) { juce::FloatVectorOperations::fill (b.getWritePointer (0), v, b.getNumSamples()); }

    std::unique_ptr<ZIRKAudioProcessor> processor;
    CZIRKSettings* settings = nullptr;
    std::atomic<float>* gain = nullptr;
};
} // namespace

TEST_F (ModMatrix, UnroutedAndZeroAmountDestinations)
{
    // No slot: the raw value, even outside the range.
    std::atomic<float> outside { 250.0f };
    ZIRKModulationContext c;
    bool flag = false;
    EXPECT_EQ (settings->getParameterValueWithMatrixModulation (&outside, oscGainA, &c, &flag), 250.0f);
    EXPECT_FALSE (flag);

    // Routed, but the amount has gone to 0 before the caches followed: clamped, flag untouched.
    route (1, modWheelSource, oscGainA, 40.0f);
    // The amount drops to 0 inside a bulk change and route is not called again, so the routing
    // still lists slot 1. The read then takes the routed path, which clamps 250 to the range end
    // of 200, while the unrouted read above returned 250 untouched.
    processor->getEngine().setBulkChange (true);
    set (ZIRKModMatrixSlot::valueId (1), 0.0f);
    processor->getEngine().setBulkChange (false);
    EXPECT_EQ (settings->getParameterValueWithMatrixModulation (&outside, oscGainA, &c, &flag), 200.0f);
    EXPECT_FALSE (flag);

    // Out-of-table destinations are left alone.
    EXPECT_EQ (settings->getParameterValueWithMatrixModulation (&outside, 5000, &c, &flag), 250.0f);
    EXPECT_EQ (settings->getParameterValueWithMatrixModulation (&outside, -1, &c, &flag), 250.0f);
}

TEST_F (ModMatrix, AmountsAndPolaritiesMoveTheValueAsTheRangeRules)
{
    // The amount is a percentage of the whole range, which is 200 wide here. Bipolar 25 with
    // source +1 gives 100 + 0.25 * 200 = 150. Unipolar -50 with source 0 gives 100 - 100 = 0, and
    // from 60 it would reach -40, so it is clamped to 0.
    struct Case { float value; float amount; int polarity; int wheel; float expected; };
    const Case cases[] = {
        { 100.0f, 100.0f, 1, 127, 200.0f }, // bipolar full amount, source +1: the end
        { 100.0f, 100.0f, 1, 0, 0.0f },     // source -1: the start
        { 100.0f, 25.0f, 1, 127, 150.0f },  // +-25 % of the range around the value
        { 100.0f, 25.0f, 1, 0, 50.0f },
        { 100.0f, -25.0f, 1, 127, 50.0f },  // a negative amount turns the source round
        { 100.0f, -50.0f, 0, 0, 0.0f },     // unipolar -50, source 0: half the range down
        { 100.0f, -50.0f, 0, 127, 100.0f }, // source 1: unchanged
        { 60.0f, -50.0f, 0, 0, 0.0f },      // clamped at the start
        { 100.0f, 50.0f, 0, 127, 200.0f },  // unipolar up
        { 100.0f, 50.0f, 0, 0, 100.0f },
    };
    for (auto& c : cases)
    {
        // Value, slot and wheel are all written again for each case, since the fixture keeps its
        // state through the loop. The flag starts at false each time, so a true result comes from
        // this read.
        set ("m_fOscGain_OscA", c.value);
        route (1, modWheelSource, oscGainA, c.amount, c.polarity);
        settings->modWheel.store (c.wheel);
        bool flag = false;
        EXPECT_NEAR (gainValue ({}, &flag), c.expected, 1e-3f) << c.value << " " << c.amount << " " << c.polarity << " " << c.wheel;
        EXPECT_TRUE (flag);
    }
}

TEST_F (ModMatrix, LaterSlotsOnlyMoveTheFirstSlotsSource)
{
    // With slot 1 alone, the wheel at 127 would give 100 + 0.5 * 200 = 200. The second slot's
    // source at -1 pulls the combined source back to the middle, and its amount of 100 does not
    // widen the range to +-100 %.
    set ("m_fOscGain_OscA", 100.0f);
    route (1, modWheelSource, oscGainA, 50.0f);
    route (2, 23 /* InputEnvelope */, oscGainA, 100.0f);
    settings->modWheel.store (127);
    fill (settings->inputEnvelopeBuffer, 0.0f); // second source -1
    // t = (1 * -1 + 1) / (1 + 1) = 0, so the bipolar +-50 % range sits at its middle.
    EXPECT_NEAR (gainValue(), 100.0f, 1e-3f);
}

TEST_F (ModMatrix, EverySourceReadsItsStateForTheVoiceAndSample)
{
    // Source 0 is only a placeholder that the loop replaces. Destination and amount stay in force
    // for all the cases.
    route (1, 0, oscGainA, 100.0f);
    const int v = 5;
    auto at = [this] (juce::AudioBuffer<float>& b, float x) { b.getWritePointer (0)[3] = x; };

    // The cases depend on their order, because a prepare step may set just what differs from the
    // case before. The second aftertouch case, for instance, moves only the pressure note to 61
    // and relies on the voice still holding note 60.
    struct Case { const char* name; int source; std::function<void()> prepare; float expected; };
    // Velocity 127 stops short of +1: 0.9420156 is 2 * 0.9710078 - 1, with the same factor that
    // fastPow (127, 2) shows further down. Sources stored as 0..1 are stretched when bipolar, so
    // 0.25 becomes -0.5. A bipolar LFO value of -0.5 becomes 0.25 when unipolar. The global and
    // per-voice LFO buffers hold opposite signs, so reading the wrong one fails.
    const Case cases[] = {
        { "velocity 127", 1, [&] { at (settings->voiceVelocityBuffers[v], 127.0f); }, 0.9420156f },
        { "velocity 0", 1, [&] { at (settings->voiceVelocityBuffers[v], 0.0f); }, -1.0f },
        { "aftertouch on its note", 2, [&] { at (settings->voiceNoteBuffers[v], 60.0f); settings->pressureNote[v] = 60; settings->pressureValue[v] = 127; }, 1.0f },
        { "aftertouch of another note", 2, [&] { settings->pressureNote[v] = 61; }, -1.0f },
        { "mod wheel", 3, [&] { settings->modWheel.store (0); }, -1.0f },
        { "MSEG2 unipolar", 5, [&] { set ("m_uMSEGPolarity_MSEG2", 0.0f); at (settings->voiceMSEGBuffers[v][1], 0.25f); }, 0.25f },
        { "MSEG2 bipolar", 5, [&] { set ("m_uMSEGPolarity_MSEG2", 1.0f); }, -0.5f },
        { "LFO1 global bipolar", 9, [&] { set ("m_bLFOPerVoice_LFO1", 0.0f); set ("m_uLFOPolarity_LFO1", 1.0f); at (settings->globalLFOBuffers[0], 0.5f); at (settings->voiceLFOBuffers[v][0], -0.5f); }, 0.5f },
        { "LFO1 per voice", 9, [&] { set ("m_bLFOPerVoice_LFO1", 1.0f); }, -0.5f },
        { "LFO1 per voice unipolar", 9, [&] { set ("m_uLFOPolarity_LFO1", 0.0f); }, 0.25f },
        { "step sequencer 2", 15, [&] { at (settings->stepSeqBuffers[1], 0.75f); }, 0.5f },
        { "custom modulator 3", 19, [&] { at (settings->customModulatorBuffers[2], 0.25f); }, -0.5f },
        { "key track low", 21, [&] { at (settings->voiceNoteBuffers[v], 23.0f); }, -1.0f },
        { "key track middle", 21, [&] { at (settings->voiceNoteBuffers[v], 53.0f); }, 0.0f },
        { "key track high", 21, [&] { at (settings->voiceNoteBuffers[v], 100.0f); }, 1.0f },
        { "input wave clamped", 22, [&] { at (settings->inputWaveBuffer, 2.0f); }, 1.0f },
        { "input wave", 22, [&] { at (settings->inputWaveBuffer, -0.3f); }, -0.3f },
        { "input envelope", 23, [&] { at (settings->inputEnvelopeBuffer, 0.5f); }, 0.0f },
        { "timbre min-max", 26, [&] { at (settings->voiceNoteBuffers[v], 60.0f); settings->timbreNote[v] = 60; settings->timbreValue[v] = 127; }, 1.0f },
        { "timbre max below 64", 27, [&] { settings->timbreValue[v] = 30; }, -1.0f },
        { "timbre max", 27, [&] { settings->timbreValue[v] = 127; }, 1.0f },
        { "timbre min from 64", 28, [&] { settings->timbreValue[v] = 100; }, 1.0f },
        { "timbre min", 28, [&] { settings->timbreValue[v] = 0; }, -1.0f },
        { "timbre of another note", 28, [&] { settings->timbreNote[v] = 61; }, -1.0f },
    };
    for (auto& c : cases)
    {
        // Only the source changes, and the routing is rebuilt before prepare runs. The polarity
        // and per-voice switches set in prepare must therefore take effect without another
        // rebuild.
        set (ZIRKModMatrixSlot::sourceId (1), (float) c.source);
        settings->updateModMatrixRouting();
        c.prepare();
        EXPECT_NEAR (rawSource (v), c.expected, 1e-5f) << c.name;
    }
}

TEST_F (ModMatrix, RandomDriftWandersInsideTheRange)
{
    for (int source : { 24, 25 })
    {
        route (1, source, oscGainA, 100.0f);
        // Both extremes start at the opposite end of the range, so the first reading replaces
        // them.
        float lowest = 1.0f, highest = -1.0f;
        for (int i = 0; i < 20000; ++i)
        {
            // The walk steps with the blocks' samples; a second read of the same sample (another
            // voice, another destination) finds it where the first left it.
            settings->renderDriftSources (4);
            // Sample 3 is the last of the four just rendered, so each pass sees the walk further
            // on.
            const float s = rawSource (0);
            ASSERT_EQ (rawSource (1), s) << source;
            ASSERT_TRUE (s >= -1.0f && s <= 1.0f) << source << " " << s;
            lowest = juce::jmin (lowest, s);
            highest = juce::jmax (highest, s);
        }
        // A source stuck at one value would pass the range check above, so some movement is
        // required as well.
        EXPECT_GT (highest - lowest, 0.01f) << source;
    }
}

TEST_F (ModMatrix, CurvesBendAndPolaritiesMapTheSource)
{
    settings->modWheel.store (32); // raw source about -0.496
    struct Case { float curve; int polarity; float expected; };
    // At curve 100 or -100 the source sits at one end whatever the wheel says, and the lower end
    // is -1 for bipolar but 0 for unipolar. At curve 0 the wheel value passes straight: 32 *
    // 0.007874016 is about 0.252 unipolar, or -0.496 bipolar.
    const Case cases[] = {
        { 100.0f, 1, 1.0f },  { 100.0f, 0, 1.0f },
        { -100.0f, 1, -1.0f }, { -100.0f, 0, 0.0f },
        { 0.0f, 1, 2.0f * (32.0f * 0.007874016f) - 1.0f }, { 0.0f, 0, 32.0f * 0.007874016f },
    };
    for (auto& c : cases)
    {
        route (1, modWheelSource, oscGainA, 50.0f, c.polarity, c.curve);
        // The amount and polarity start at values that no case expects, so results left unwritten
        // are noticed.
        float amount = 0.0f, sourceValue = 1.0f;
        int polarity = -1;
        ZIRKModulationContext ctx;
        settings->getModMatrixSlotSourceValue (0, amount, sourceValue, polarity, oscGainA, &ctx);
        EXPECT_NEAR (sourceValue, c.expected, 1e-5f) << c.curve << " " << c.polarity;
        EXPECT_EQ (polarity, c.polarity);
        EXPECT_FLOAT_EQ (amount, 50.0f);

        // A slot asked about another destination gives no amount.
        settings->getModMatrixSlotSourceValue (0, amount, sourceValue, polarity, oscGainA + 1, &ctx);
        EXPECT_EQ (amount, 0.0f);
    }

    // Bias above one half pulls the middle up, below pulls it down; the ends stay put.
    EXPECT_GT (CZIRKSettings::applyBiasCurve (0.5, 0.75), 0.5);
    EXPECT_LT (CZIRKSettings::applyBiasCurve (0.5, 0.25), 0.5);
    EXPECT_DOUBLE_EQ (CZIRKSettings::applyBiasCurve (1.0, 0.25), 1.0);
    // Input below 0 is clamped to 0 before or by the curve, and a bias of exactly one half leaves
    // the input unchanged.
    EXPECT_DOUBLE_EQ (CZIRKSettings::applyBiasCurve (-3.0, 0.75), 0.0);
    EXPECT_DOUBLE_EQ (CZIRKSettings::applyBiasCurve (0.3, 0.5), 0.3);
    // The error depends on the base: about 2.9 % is lost at 127 squared, while -2 squared comes
    // out as 4 to within 1e-6.
    EXPECT_NEAR (CZIRKSettings::fastPow (127.0, 2.0), 0.9710078239440918 * 127.0 * 127.0, 1e-9);
    // A coarse bit-level approximation for fractional exponents: within a few per cent.
    EXPECT_NEAR (CZIRKSettings::fastPow (2.0, 0.5), std::sqrt (2.0), 0.06);
    EXPECT_NEAR (CZIRKSettings::fastPow (-2.0, 2.0), 4.0, 1e-6);
}

TEST_F (ModMatrix, LegacySkewBendsTheRangeOfSkewedDestinations)
{
    auto* cutoff = tree().getRawParameterValue ("m_fFilterCutoff_Filter1");
    // The cutoff range is 27980 wide and starts at 20, so this sets a quarter of the way up in
    // plain units, 7015.
    set ("m_fFilterCutoff_Filter1", 20.0f + 0.25f * 27980.0f);
    route (1, modWheelSource, cutoffFilter1, 25.0f);
    settings->modWheel.store (127);
    ZIRKModulationContext c;
    // Amount 25 with source +1 adds a quarter of the range, from 0.25 to 0.5, which is 14010. The
    // parameter's own skew plays no part here.
    EXPECT_NEAR (settings->getParameterValueWithMatrixModulation (cutoff, cutoffFilter1, &c), 20.0f + 0.5f * 27980.0f, 1.0f);

    settings->legacyModMatrixSkew = true;
    // The same position of 0.5 now goes through the skew: 0.5 to the power 1 / 0.3 is about 0.099,
    // which gives roughly 2796 instead of 14010.
    EXPECT_NEAR (settings->getParameterValueWithMatrixModulation (cutoff, cutoffFilter1, &c),
                 20.0f + std::pow (0.5f, 1.0f / 0.3f) * 27980.0f, 1.0f);
}

TEST_F (ModMatrix, AmountsAreThemselvesModulated)
{
    set ("m_fOscGain_OscA", 50.0f);
    route (1, modWheelSource, oscGainA, 50.0f);
    settings->modWheel.store (127);
    // 50 + 0.5 * 200 = 150, with the amount still unmodulated.
    EXPECT_NEAR (gainValue(), 150.0f, 1e-3f);

    // Slot 2 drives slot 1's amount (destination 183) to its full 100.
    route (2, modWheelSource, CZIRKSettings::firstSlotAmountDestination, 100.0f);
    // Slot 2 moves the amount from 50 by the full width of -100..100, and the clamp stops it at
    // 100. The gain would then be 50 + 200 = 250 and is clamped to 200.
    EXPECT_NEAR (gainValue(), 200.0f, 1e-3f);
    EXPECT_NEAR (settings->getModMatrixSlotValuesModulated (0).value, 100.0f, 1e-3f);
    // The plain getter still gives the stored amount, so modulation does not write back into the
    // slot.
    EXPECT_FLOAT_EQ (settings->getModMatrixSlotValues (0).value, 50.0f);
}

TEST_F (ModMatrix, SlotsThatModulateTheirOwnAmountsEnd)
{
    settings->modWheel.store (127);

    // A slot aimed at its own amount: the inner pass uses the plain amount.
    route (1, modWheelSource, CZIRKSettings::firstSlotAmountDestination, 50.0f);
    // The plain amount of 50 adds half of the 200-wide amount range to itself. That makes 150,
    // which is clamped to 100.
    EXPECT_NEAR (settings->getModMatrixSlotValuesModulated (0).value, 100.0f, 1e-3f);

    // Two slots aimed at each other's amounts.
    route (1, modWheelSource, CZIRKSettings::firstSlotAmountDestination + 1, 50.0f);
    // Wherever the mutual recursion stops, the driving amount is at least 50. Each slot therefore
    // gains at least 100 on top of its own 50 and ends at the clamp.
    route (2, modWheelSource, CZIRKSettings::firstSlotAmountDestination, 50.0f);
    EXPECT_NEAR (settings->getModMatrixSlotValuesModulated (0).value, 100.0f, 1e-3f);
    EXPECT_NEAR (settings->getModMatrixSlotValuesModulated (1).value, 100.0f, 1e-3f);

    // A ring through all 16 slots, read at every slot's amount and for every voice.
    for (int n = 1; n <= 16; ++n)
        route (n, n % 2 == 0 ? modWheelSource : 24, CZIRKSettings::firstSlotAmountDestination + (n % 16),
               n % 3 == 0 ? -30.0f : 30.0f, n % 2);
    // Slot n drives the amount of slot n + 1, and slot 16 closes the ring at slot 1, because n %
    // 16 is a zero-based index. The evaluation has to end and stay in -100..100. A NaN would fail
    // both comparisons.
    for (int k = 0; k < 16; ++k)
    {
        std::atomic<float> amount { 30.0f };
        ZIRKModulationContext c { k, 0 };
        const float a = settings->getParameterValueWithMatrixModulation (&amount, CZIRKSettings::firstSlotAmountDestination + k, &c);
        EXPECT_TRUE (a >= -100.0f && a <= 100.0f) << k << " " << a;
    }
}

TEST_F (ModMatrix, EvaluationAllocatesNothing)
{
    // Slots 1 to 8 all move the gain, and slots 9 to 16 each move the amount of one of those
    // eight, so a gain read also covers nested amount evaluation.
    for (int n = 1; n <= 16; ++n)
        route (n, 1 + (n % 28), n < 9 ? oscGainA : CZIRKSettings::firstSlotAmountDestination + (n % 8), 40.0f, n % 2);

    float sum = 0.0f;
    // Counting starts after the routing is set up, because allocations made by parameter changes
    // are not under test.
    testsupport::ScopedAllocationCounter counter;
    // Voices run through 0..31 and samples through 0..63, which stays inside the prepared buffers.
    for (int i = 0; i < 1000; ++i)
        sum += gainValue ({ i % 32, i % 64 });
    EXPECT_EQ (counter.allocations(), 0u);
    EXPECT_TRUE (std::isfinite (sum));
}

TEST_F (ModMatrix, RoutingQueriesFollowTheSlots)
{
    EXPECT_EQ (settings->getFirstFreeModMatrixSlot(), 0);
    EXPECT_EQ (settings->getModMatrixSlotForDestination (oscGainA), -1);

    route (1, modWheelSource, oscGainA, 0.0f); // active, but without amount
    EXPECT_TRUE (settings->slotActive[0].load());
    EXPECT_FALSE (settings->isModMatrixDestinationRouted (oscGainA));
    EXPECT_FALSE (settings->isModMatrixSourceUsed (modWheelSource));
    // A slot without amount still counts as occupied, so the next free index is 1.
    EXPECT_EQ (settings->getFirstFreeModMatrixSlot(), 1);

    route (2, 1, oscGainA, 10.0f);
    EXPECT_TRUE (settings->isModMatrixDestinationRouted (oscGainA));
    EXPECT_TRUE (settings->isModMatrixSourceUsed (1));
    // This pair exists only in slot 1, whose amount is 0. The pair query and the slot lookup below
    // therefore ignore the amount, whereas the destination and source queries above need one.
    EXPECT_TRUE (settings->isModMatrixRouted (modWheelSource, oscGainA));
    EXPECT_FALSE (settings->isModMatrixRouted (2, oscGainA));
    EXPECT_EQ (settings->getModMatrixSlotForDestination (oscGainA), 0);
}

TEST_F (ModMatrix, EditingGoesThroughTheParameters)
{
    route (1, modWheelSource, oscGainA, 40.0f, 0, 10.0f);
    route (2, 9, cutoffFilter1, -20.0f, 1, -5.0f);

    // Slot indices are zero-based here, so this exchanges the slots that route numbered 1 and 2.
    // The routing is not rebuilt by the test, so the routed check further down relies on the swap
    // having refreshed it.
    settings->swapModMatrixSlots (0, 1);
    auto a = settings->getModMatrixSlotValues (0), b = settings->getModMatrixSlotValues (1);
    EXPECT_EQ (a.source, 9);
    EXPECT_EQ (a.destination, cutoffFilter1);
    EXPECT_NEAR (a.value, -20.0f, 1e-3f);
    EXPECT_NEAR (a.curve, -5.0f, 1e-3f);
    EXPECT_EQ (a.polarity, 1);
    EXPECT_EQ (b.source, modWheelSource);
    EXPECT_EQ (b.destination, oscGainA);
    EXPECT_NEAR (b.value, 40.0f, 1e-3f);
    EXPECT_EQ (b.polarity, 0);
    EXPECT_TRUE (settings->isModMatrixDestinationRouted (oscGainA));

    settings->swapModMatrixSlots (1, 1);
    EXPECT_EQ (settings->getModMatrixSlotValues (1).destination, oscGainA);

    settings->removeModMatrixDestination (oscGainA);
    b = settings->getModMatrixSlotValues (1);
    EXPECT_EQ (b.source, 0);
    EXPECT_EQ (b.destination, 0);
    EXPECT_EQ (b.value, 0.0f);
    // A cleared slot returns to polarity 1, not 0, while source, destination and amount go to 0.
    EXPECT_EQ (b.polarity, 1);
    EXPECT_FALSE (settings->isModMatrixDestinationRouted (oscGainA));
    EXPECT_EQ (settings->getModMatrixSlotValues (0).destination, cutoffFilter1);

    settings->clearModMatrix();
    EXPECT_FALSE (settings->isModMatrixDestinationRouted (cutoffFilter1));
    EXPECT_EQ (settings->getFirstFreeModMatrixSlot(), 0);

    // Out-of-range slot numbers change nothing.
    settings->clearModMatrixSlot (16);
    settings->swapModMatrixSlots (-1, 3);
}

TEST_F (ModMatrix, RunsOfSamplesGiveWhatEachSampleGives)
{
    constexpr int lfo1 = 9, mseg1 = 4, length = 200;
    // The buffers must cover the longest case of 200 samples, more than the 64 that SetUp
    // prepared.
    settings->prepareModulationBuffers (length);
    set ("m_bLFOPerVoice_LFO1", 1.0f);
    set ("m_fOscGain_OscA", 80.0f);
    const int v = 3;
    // Values across the source range and past it, a NaN among them, so clamps and the curve ends are met.
    float* lfo = settings->voiceLFOBuffers[v][0].getWritePointer (0);
    float* env = settings->voiceMSEGBuffers[v][0].getWritePointer (0);
    for (int i = 0; i < length; ++i)
    {
        lfo[i] = 1.3f * std::sin (0.071f * (float) i);
        env[i] = 0.5f + 0.6f * std::cos (0.043f * (float) i);
    }
    lfo[17] = std::numeric_limits<float>::quiet_NaN();

    struct Slot { int source, destination; float amount; int polarity; float curve; };
    struct Case { const char* name; std::vector<Slot> slots; int from, n; };
    const int amount1 = CZIRKSettings::firstSlotAmountDestination;
    const Case cases[] = {
        { "one slot, straight", { { lfo1, oscGainA, 40.0f, 1, 0.0f } }, 0, 64 },
        { "negative amount, unipolar, curved", { { lfo1, oscGainA, -60.0f, 0, 35.0f } }, 5, 40 },
        { "curve at its ends", { { mseg1, oscGainA, 70.0f, 1, 100.0f }, { lfo1, oscGainA, 30.0f, 1, -100.0f } }, 0, 33 },
        { "second slot on a unipolar first", { { mseg1, oscGainA, 70.0f, 0, 80.0f }, { lfo1, oscGainA, -30.0f, 1, -20.0f } }, 9, 100 },
        { "silent first slot", { { mseg1, oscGainA, 0.0f, 1, 10.0f }, { lfo1, oscGainA, 50.0f, 0, -45.0f } }, 1, 31 },
        { "amount moved by another slot", { { lfo1, oscGainA, 40.0f, 1, 0.0f }, { mseg1, amount1, 60.0f, 1, 25.0f } }, 2, 70 },
        { "longer than a chunk", { { lfo1, oscGainA, 90.0f, 1, -60.0f } }, 0, length },
        { "one sample", { { lfo1, oscGainA, 90.0f, 0, 60.0f } }, 18, 1 },
    };
    // Comparing bit patterns lets two identical NaN results match and tells 0 from -0, neither of
    // which a float comparison does.
    const auto bits = [] (float x) { uint32_t b; std::memcpy (&b, &x, sizeof (b)); return b; };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Slots left over from the previous case lose their destination first. The rebuild happens
        // in the route calls that follow.
        for (int n = 1; n <= CZIRKSettings::numMatrixSlots; ++n)
            set (ZIRKModMatrixSlot::destinationId (n), 0.0f);
        int n = 1;
        for (const auto& s : c.slots)
            route (n++, s.source, s.destination, s.amount, s.polarity, s.curve);

        // Prefilled with -1, which lies outside the 0..200 gain range, so a sample that
        // evaluateRun skips cannot pass for a result.
        std::vector<float> run ((size_t) c.n, -1.0f);
        bool runFlag = false;
        settings->evaluateRun (gain, oscGainA, v, c.from, c.n, run.data(), &runFlag);
        bool sampleFlag = false;
        int moved = 0;
        for (int j = 0; j < c.n; ++j)
        {
            // The single-sample path is the reference. Its flag is not reset between samples, so
            // the run's flag is compared with what the whole series left behind.
            const float one = gainValue ({ v, c.from + j }, &sampleFlag);
            ASSERT_EQ (bits (run[(size_t) j]), bits (one)) << j << " " << run[(size_t) j] << " " << one;
            moved += one != 80.0f ? 1 : 0;
        }
        EXPECT_EQ (runFlag, sampleFlag);
        // Guards against a comparison of two unmodulated results: more than half of the samples
        // must differ from the plain 80. For the one-sample case c.n / 2 is 0, so that sample must
        // move.
        EXPECT_GT (moved, c.n / 2);
    }

    // An unrouted destination gives its plain value throughout.
    std::vector<float> plain (10, 0.0f);
    settings->evaluateRun (gain, oscGainA + 1, v, 0, 10, plain.data());
    for (float x : plain)
        EXPECT_EQ (x, 80.0f);
}
