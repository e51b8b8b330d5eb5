// A bus that sleeps through silence must sound exactly as one that runs every block: its tails
// play out in full before it sleeps, the first sample that reaches it wakes it on that sample, and
// the LFOs of the modulated effects run on through the sleep.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "nebulor/effects/CZIRKFXBus.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
constexpr int rate = 48000;
constexpr int block = 256;

struct Render
{
    std::vector<float> left, right;
    int firstIdleBlock = -1;
};

// Bus 1 alone, fed from oscillator A's buffer of the block pool with input (sample), every
// effect on that has no free-running modulation, and with withLFOs the chorus, phaser, flanger and
// atomizer too, at quick rates and on the random waves; with stopWhenIdle the render ends at the
// first block after the bus fell asleep.
Render render (bool skipIdle, const std::function<float (int)>& input, int totalSamples, bool stopWhenIdle, bool withLFOs)
{
    auto processor = std::make_unique<ZIRKAudioProcessor>();
    auto& engine = processor->getEngine();
    auto& bus = engine.getFXBus (0);
    auto set = [&processor] (const juce::String& id, float value)
    {
        auto* parameter = processor->getParameterTree().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    for (int number = 0; number < CZIRKFXBus::numEffects; ++number)
    {
        const bool modulated = number == CZIRKFXBus::chorus || number == CZIRKFXBus::phaser
                               || number == CZIRKFXBus::flanger || number == CZIRKFXBus::atomizer;
        set (bus.getEffect (number)->getOnOffParameterId(), withLFOs || ! modulated ? 1.0f : 0.0f);
    }
    if (withLFOs)
    {
        set ("m_fChorusRate_hz", 2.7f);
        set ("m_fPhaserLFOFreq", 1.7f);
        set ("m_uPhaserLFOWave", 6.0f);   // "Sample&Hold"
        set ("m_fFlangerLFOFreq", 0.9f);
        set ("m_uFlangerLFOWave", 4.0f);  // "Noise"
        set ("m_fAtomizerLFOFreq", 3.3f);
    }
    processor->prepareToPlay (rate, block);
    auto& p = *engine.getParamState();
    for (auto* routing : { p.m_uOscRouting1_OscA, p.m_uOscRouting2_OscA, p.m_uOscRouting1_OscB, p.m_uOscRouting2_OscB,
                           p.m_uOscRouting1_OscC, p.m_uOscRouting2_OscC, p.m_uOscRouting1_OscD, p.m_uOscRouting2_OscD,
                           p.m_uNoiseRouting1, p.m_uNoiseRouting2, p.m_uSamplerRouting1, p.m_uSamplerRouting2,
                           p.m_uFilterRouting_Filter1, p.m_uFilterRouting2_Filter1, p.m_uFilterRouting_Filter2,
                           p.m_uFilterRouting2_Filter2, p.m_uFilterRouting_Filter3, p.m_uFilterRouting2_Filter3 })
        routing->store (0.0f);
    p.m_uOscRouting1_OscA->store (4.0f);   // "FXBus1"
    bus.setIdleSkipEnabled (skipIdle);

    auto& pool = engine.getBlockBuffers();
    juce::MidiBuffer midi;
    Render r;
    for (int start = 0, b = 0; start < totalSamples; start += block, ++b)
    {
        const int n = juce::jmin (block, totalSamples - start);
        pool.prepareForBlock (n, true);
        auto& source = pool.getSourceBuffer (ZIRKBlockBuffers::oscA);
        for (int i = 0; i < n; ++i)
        {
            const float x = input (start + i);
            source.setSample (0, i, x);
            source.setSample (1, i, -0.5f * x);
        }
        bus.processBuffer (pool, midi);
        const auto& out = pool.getBusBuffer (0);
        for (int i = 0; i < n; ++i)
        {
            r.left.push_back (out.getSample (0, i));
            r.right.push_back (out.getSample (1, i));
        }
        if (bus.isIdle() && r.firstIdleBlock < 0)
        {
            r.firstIdleBlock = b;
            if (stopWhenIdle)
                return r;
        }
    }
    return r;
}

// Two tones for a quarter of a second from 0, and a low and a high tone from onset (if any),
// starting at full amplitude so a late or lost onset shows.
std::function<float (int)> bursts (int onset)
{
    return [onset] (int i)
    {
        auto tone = [] (int k, double hz) { return (float) std::cos (2.0 * 3.141592653589793 * hz * k / rate); };
        float x = 0.0f;
        if (i < rate / 4)
            x += 0.3f * (tone (i, 261.6) + tone (i, 392.0));
        if (onset >= 0 && i >= onset && i < onset + rate / 2)
            x += 0.3f * (tone (i - onset, 41.2) + tone (i - onset, 2093.0));
        return x;
    };
}

int firstSounding (const Render& r, int from)
{
    for (int i = from; i < (int) r.left.size(); ++i)
        if (std::abs (r.left[(size_t) i]) > 1.0e-7f || std::abs (r.right[(size_t) i]) > 1.0e-7f)
            return i;
    return -1;
}

void expectSleepsAndWakesAsARunningBus (bool withLFOs)
{
    const auto first = render (true, bursts (-1), 60 * rate, true, withLFOs);
    ASSERT_GE (first.firstIdleBlock, 0) << "the bus never fell asleep";
    const int sleptAt = (first.firstIdleBlock + 1) * block;
    // Longer than the longest echo gap after the tail died: the delay and reverb memories.
    EXPECT_GT (sleptAt, 9 * rate);

    const int onset = sleptAt + 4 * block + 37;
    const int total = onset + 3 * rate;
    const auto sleeping = render (true, bursts (onset), total, false, withLFOs);
    const auto running = render (false, bursts (onset), total, false, withLFOs);
    ASSERT_EQ (sleeping.firstIdleBlock, first.firstIdleBlock);
    ASSERT_LT (running.firstIdleBlock, 0);

    float peak = 0.0f, worst = 0.0f;
    int worstAt = -1;
    for (size_t i = 0; i < running.left.size(); ++i)
    {
        peak = juce::jmax (peak, std::abs (running.left[i]), std::abs (running.right[i]));
        const float d = juce::jmax (std::abs (sleeping.left[i] - running.left[i]), std::abs (sleeping.right[i] - running.right[i]));
        if (d > worst)
        {
            worst = d;
            worstAt = (int) i;
        }
    }
    ASSERT_GT (peak, 0.01f);
    // The tail before the sleep and the wake with its onset, within -90 dB of the running bus.
    EXPECT_LT (worst, peak * 3.1623e-5f) << "at sample " << worstAt << ", asleep from " << sleptAt << ", onset " << onset;
    // The chain's own latency delays the onset alike in both.
    const int heard = firstSounding (running, sleptAt);
    EXPECT_EQ (firstSounding (sleeping, sleptAt), heard);
    EXPECT_GE (heard, onset);
    EXPECT_LT (heard, onset + 2 * block);
    // The tail was there to be kept: still sounding two seconds after the input ended.
    float tail = 0.0f;
    for (int i = rate / 4 + 2 * rate; i < rate / 4 + 2 * rate + block; ++i)
        tail = juce::jmax (tail, std::abs (running.left[(size_t) i]));
    EXPECT_GT (tail, 1.0e-6f);
}
} // namespace

TEST (FXBusIdle, SleepsAfterTheTailsAndWakesOnTheFirstSampleAsARunningBusWould)
{
    expectSleepsAndWakesAsARunningBus (false);
}

// Asleep for seconds, the LFOs must stand where a running bus has them, or the wake sounds other.
TEST (FXBusIdle, ModulatedEffectsWakeWithTheirLFOsWhereARunningBusHasThem)
{
    expectSleepsAndWakesAsARunningBus (true);
}
