// An open editor with nothing playing does no drawing work: the level meter paints silence once
// and the output scope renders no frames until the output changes; sound brings both back.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/panels/ZIRKOscilloscopeOGL2D.h"
#include "nebulor/editor/panels/ZIRKVUMeter.h"
#include "nebulor/engine/CZIRKRingBuffer.h"

using namespace controltest;

namespace
{
// Counts each paint call, then lets the real meter draw, so the test can compare the count before
// and after a stretch of output.
struct CountingMeter : ZIRKVUMeter
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        ZIRKVUMeter::paint (g);
    }
    int paints = 0;
};

// Fills both channels with the same 110 Hz sine at 48 kHz. One cycle is about 436 samples, so a
// block of 512 reaches the full peak of gain; a gain of 0 gives a silent block.
juce::AudioBuffer<float> sine (int samples, float gain)
{
    juce::AudioBuffer<float> block (2, samples);
    for (int i = 0; i < samples; ++i)
        for (int c = 0; c < 2; ++c)
            block.setSample (c, i, gain * std::sin ((float) i * juce::MathConstants<float>::twoPi * 110.0f / 48000.0f));
    return block;
}
} // namespace

TEST (NebulorShellIdle, MeterAndScopeDrawOnlyWhileTheOutputChanges)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";
    nebulortest::ignoreXErrors();

    ZIRKAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    auto& levels = processor.getLevelMeterSource();

    juce::Component window;
    window.setLookAndFeel (processor.getCurrentZIRKLookAndFeel());
    window.setOpaque (true);
    CountingMeter meter;
    meter.setSource (&levels);
    meter.setBounds (0, 0, 60, 100);
    auto scope = std::make_unique<ZIRKOscilloscopeOGL2D> (processor);
    scope->setBounds (60, 0, 200, 100);
    window.addAndMakeVisible (meter);
    window.addAndMakeVisible (*scope);
    window.setBounds (6000, 6000, 260, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    // The first frames come whatever the output.
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    // Waits for three scope frames and one meter paint, giving up after 10 seconds so that a stuck
    // display fails the assertion below instead of hanging.
    while ((scope->getFramesRendered() < 3 || meter.paints == 0) && juce::Time::getMillisecondCounter() < deadline)
        pump (20);
    ASSERT_GE (scope->getFramesRendered(), 3);
    pump (300);

    struct Case
    {
        const char* what;
        bool sound;
    };
    const Case cases[] = { { "silence", false }, { "a sine", true }, { "silence again, once decayed", false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        if (! c.sound)
        {
            // Let the meter's hold and the scope's quarter second run out.
            auto quiet = sine (512, 0.0f);
            // 30 blocks of 512 samples are 15360 samples, or 0.32 s at 48 kHz, which is more than
            // the scope's quarter second.
            for (int b = 0; b < 30; ++b)
                processor.getEngine().getOscilloscopeBuffer()->writeSamples (quiet, 512);
            // Ends as soon as the meter shows silence, after 4 seconds at most.
            for (int i = 0; i < 40 && ! meter.showsSilence(); ++i)
                pump (100);
            pump (400);
        }
        // Taken after the settling time, so only draws from here on count.
        const int paints = meter.paints, frames = scope->getFramesRendered();
        for (int b = 0; b < 8; ++b)
        {
            auto block = sine (512, c.sound ? 0.8f : 0.0f);
            // The meter's source is fed only in the sound case, while the scope's buffer gets
            // blocks in every case, zeros included.
            if (c.sound)
                levels.measureLevels (block);
            processor.getEngine().getOscilloscopeBuffer()->writeSamples (block, 512);
            pump (50);
        }
        pump (200);
        // Comparing with the flag checks both directions: more draws with sound, and not a single
        // one without.
        EXPECT_EQ (meter.paints > paints, c.sound);
        EXPECT_EQ (scope->getFramesRendered() > frames, c.sound);
    }

    // The scope goes before its window leaves the desktop, and the window lets go of the
    // processor's look and feel while the processor still exists.
    scope.reset();
    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}
