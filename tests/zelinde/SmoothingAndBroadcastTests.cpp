/*
 * Tests the runtime plumbing: a notifier spreads sample rate and block size to its listeners, and
 * smoothers, ramps and buffers derive their lengths from them. Most tests set the rate and block
 * first, build the object, then feed it samples and compare exact results. The notifier has to
 * outlive its listeners, so it is declared first in each test. Tuning and controller output are
 * covered as well.
 */
#include <gtest/gtest.h>

#include "zelinde/core/dsp/EndlessBuffer.h"
#include "zelinde/core/dsp/LinearRamp.h"
#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/params/SmoothManager.h"
#include "zelinde/core/params/SmoothedParameter.h"
#include "zelinde/core/dsp/Smoother.h"
#include "zelinde/core/dsp/TuningMaster.h"
#include "zelinde/core/zel_AudioDeviceManager.h"

namespace
{
// Counts the callbacks, so a test can tell a real change from a repeated value.
struct CountingRuntimeListener : RuntimeListener
{
    using RuntimeListener::RuntimeListener;
    void sample_rate_or_block_changed() override { ++calls; }
    int calls = 0;
};

// The notifier is a DeletedAtShutdown object; tests own theirs.
struct Notifier
{
    RuntimeNotifyer* operator->() { return n.get(); }
    std::unique_ptr<RuntimeNotifyer> n = std::make_unique<RuntimeNotifyer>();
};
} // namespace

TEST (ZelindeBroadcast, ReachesListenersOnlyOnChange)
{
    Notifier n;
    CountingRuntimeListener a (n.n.get()), b (n.n.get());
    n->set_block_size (512);
    EXPECT_EQ (a.block_size, 512);
    EXPECT_EQ (b.calls, 1);
    n->set_block_size (512);
    // 22050 is already the initial rate, so this is no change and the count stays at 1.
    n->set_sample_rate (22050.0);
    EXPECT_EQ (a.calls, 1);
    n->set_sample_rate (48000.0);
    EXPECT_EQ (b.sample_rate, 48000.0);
    EXPECT_EQ (b.calls, 2);

    CountingRuntimeListener late (n.n.get());
    // A listener that joins late gets the current rate at once, without waiting for the next
    // change.
    EXPECT_EQ (late.sample_rate, 48000.0);

    CountingRuntimeListener alone (nullptr);
    EXPECT_EQ (alone.sample_rate, 22050.0);
    EXPECT_EQ (alone.block_size, 1);
}

TEST (ZelindeBroadcast, ControllerFeedbackBytes)
{
    Notifier n;
    zel_AudioDeviceManager device (n.n.get());
    // The JUCE message collector needs a sample rate before it queues messages, so this comes
    // before sending.
    n->set_sample_rate (44100.0);
    device.send_controller (300, 200);

    juce::MidiBuffer out;
    device.midi_collector.removeNextBlockOfMessages (out, 512);
    ASSERT_EQ (out.getNumEvents(), 1);
    const auto message = (*out.begin()).getMessage();
    const auto* raw = message.getRawData();
    EXPECT_EQ (raw[0], 0xB0);
    // Number and value are cut to seven bits: 300 is 0x12C and leaves 0x2C, 200 is 0xC8 and leaves
    // 0x48.
    EXPECT_EQ (raw[1], 0x2C);
    EXPECT_EQ (raw[2], 0x48);
}

TEST (ZelindeTuning, EqualTemperamentWithoutAMaster)
{
    TuningMaster t;
    if (platform::MtsEspClient::library_available())
        GTEST_SKIP() << "a tuning library is installed here";
    EXPECT_FLOAT_EQ (t.note_to_frequency (69.0f), 440.0f);
    // Half a semitone above A: 440 times 2 to the power of 0.5/12 is about 452.89.
    EXPECT_NEAR (t.note_to_frequency (69.5f), 452.89f, 0.01f);

    // Polls on the first call, then on every hundredth.
    t.poll_tuning_master();
    EXPECT_EQ (t.poll_counter, 1);
    for (int i = 0; i < 99; ++i)
        t.poll_tuning_master();
    EXPECT_EQ (t.poll_counter, 100);
    t.poll_tuning_master();
    EXPECT_EQ (t.poll_counter, 1);
    EXPECT_NE (t.tuning_source, TuningMaster::source_master);
    t.release_tuning_client();
    EXPECT_EQ (t.client, nullptr);
}

TEST (ZelindeSmoothing, LinearRamp)
{
    LinearRamp r;
    r.current = 0.0f;
    r.target = 0.0f;
    r.steps = 4;
    // The distance of 1 is split over 4 steps of 0.25. The fifth tick must stay on the target and
    // not overshoot.
    r.aim (1.0f);
    std::vector<float> outputs;
    for (int i = 0; i < 5; ++i)
    {
        r.tick();
        outputs.push_back (r.output);
    }
    EXPECT_EQ (outputs, (std::vector<float> { 0.25f, 0.5f, 0.75f, 1.0f, 1.0f }));

    r.steps = 4;
    r.aim (0.0f);
    r.tick();
    r.aim (0.0f); // same target: no restart
    EXPECT_EQ (r.counter, 3);

    LinearRamp zero;
    // Zero steps must jump straight to the target, with no division by the step count.
    zero.steps = 0;
    zero.aim (0.6f);
    EXPECT_EQ (zero.output, 0.6f);
    EXPECT_FALSE (zero.is_running());
}

TEST (ZelindeSmoothing, SmootherWindow)
{
    Notifier n;
    n->set_sample_rate (44100.0);
    Smoother s (n.n.get(), 2);
    // 2 ms at 44100 Hz are 88.2 samples, cut to 88. A window of 0 ms still gets 3 samples, so the
    // average has something to divide by.
    EXPECT_EQ (s.size_in_samples, 88);
    Smoother tiny (n.n.get(), 0);
    EXPECT_EQ (tiny.size_in_samples, 3);

    for (int i = 0; i < 88; ++i)
        s.add_and_get_average (0.5f);
    // Shrinking has to rebuild the sum. The old sum of 88 times 0.5 divided by 44 would give 1
    // instead of 0.5.
    s.set_size_in_ms (1, false);
    EXPECT_EQ (s.size_in_samples, 44);
    EXPECT_NEAR (s.add_and_get_average (0.5f), 0.5f, 1e-5f);
    for (int i = 0; i < s.size_in_samples; ++i)
        EXPECT_FLOAT_EQ (s.window.getSample (0, i), 0.5f);

    // Position 40 lies outside the new window of 3 samples, so it has to return to 0 or the next
    // write would miss the window.
    s.position = 40;
    s.set_size_in_ms (0, false);
    EXPECT_EQ (s.position, 0);

    const float sum = s.sum;
    // An unchanged size must leave the running sum alone.
    s.set_size_in_ms (0, false);
    EXPECT_EQ (s.sum, sum);
}

TEST (ZelindeSmoothing, SmoothedValueRampsThenIdles)
{
    Notifier n;
    n->set_sample_rate (1000.0);
    n->set_block_size (8);
    SmoothManager manager (n.n.get());
    Parameter p (0.0f, 1.0f, 0.0f, 100, "S", "S");
    // The constructor registers the smoother with both the manager and the parameter. Declared
    // last, it is destroyed before either of them.
    SmoothedParameter s (&manager, &p);
    EXPECT_EQ (p.get_runtime_info()->smoothed_parameter, &s);
    EXPECT_EQ (manager.smoothed_parameters.size(), 1);

    s.process_value (4, 8); // 4 steps at 1 kHz: lands on the value within the block
    p.set_value (1.0f);
    s.process_value (4, 8);
    const auto* v = s.read_values();
    EXPECT_FLOAT_EQ (v[0], 0.25f);
    EXPECT_FLOAT_EQ (v[3], 1.0f);
    EXPECT_FLOAT_EQ (v[7], 1.0f);
    EXPECT_FLOAT_EQ (p.get_runtime_info()->last_block_value, 1.0f);

    // A larger block has to enlarge the value buffer too, or index 15 would lie outside it.
    n->set_block_size (16);
    EXPECT_EQ (s.num_values(), 16);
    s.process_value (4, 16);
    EXPECT_TRUE (std::isfinite (s.read_values()[15]));
}

TEST (ZelindeSignals, OscilloscopeRing)
{
    Notifier n;
    n->set_sample_rate (44100.0);
    n->set_block_size (512);
    EndlessBuffer ring (n.n.get());
    // Two seconds at 44100 Hz plus one block: 88200 + 512.
    EXPECT_EQ (ring.size(), 88712);

    std::vector<float> block (512);
    for (int i = 0; i < 512; ++i)
        block[(size_t) i] = (float) i;
    // 200 blocks are 102400 samples, enough to wrap around once. After each write, position points
    // at the last sample written, not at the next free place.
    for (int b = 0; b < 200; ++b)
    {
        ring.write (block.data(), 512);
        ASSERT_LT (ring.position.load(), ring.size());
        EXPECT_EQ (ring.samples.at (ring.position.load()), 511.0f) << "block " << b;
    }
}
