// The level meter (layout, bars, hold line and clip box as drawn, the source's decay) and the
// OpenGL oscilloscope (its frame read from the engine's scope ring, across the wrap, with the
// ring swapped under it, and real frames on Mesa's GL).
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "nebulor/editor/shell/ZIRKLookAndFeelThemes.h"
#include "nebulor/editor/panels/ZIRKOscilloscopeOGL2D.h"
#include "nebulor/editor/panels/ZIRKVUMeter.h"
#include "nebulor/engine/CZIRKRingBuffer.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace nebulortest
{
void ignoreXErrors();
juce::Image grabScreen (juce::Rectangle<int> area);
} // namespace nebulortest

namespace juce
{
// JUCE's own message pump on Linux (the test's main thread is the message thread).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using namespace ZIRKColours;

void pumpMessagesFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

juce::AudioBuffer<float> stereoBlock (int numSamples, float peak, bool sine)
{
    juce::AudioBuffer<float> b (2, numSamples);
    b.clear();
    for (int c = 0; c < 2; ++c)
    {
        if (sine)
            for (int i = 0; i < numSamples; ++i)
                b.setSample (c, i, peak * std::sin ((float) i * 0.05f));
        else
            b.setSample (c, numSamples / 2, peak);   // one impulse: a peak with almost no RMS
    }
    return b;
}

struct MeterFixture : ::testing::Test
{
    MeterFixture()
    {
        meter.setLookAndFeel (&lf);
        meter.setStyleFlags (ZIRKVUMeter::horizontalBarsStyle);
        meter.setSize (90, 300);
        source.reserveChannels (2);
    }
    ~MeterFixture() override { meter.setLookAndFeel (nullptr); }

    juce::Image paintMeter() { return meter.createComponentSnapshot (meter.getLocalBounds()); }

    ZIRKLookAndFeelThemeDefault lf { nullptr };
    ZIRKVUMeterSource source;
    ZIRKVUMeter meter;
};

TEST_F (MeterFixture, TwoChannelsSitSideBySideWithTheScaleBetween)
{
    EXPECT_EQ (meter.getNumChannelsShown(), 1);   // no source: one empty channel over the width
    EXPECT_FLOAT_EQ (meter.getChannelArea (0).getWidth(), 90.0f);

    meter.setSource (&source);
    source.measureLevels (stereoBlock (512, 0.0f, false), 1000);
    ASSERT_EQ (meter.getNumChannelsShown(), 2);
    EXPECT_FLOAT_EQ (meter.getChannelArea (0).getX(), 0.0f);
    EXPECT_FLOAT_EQ (meter.getChannelArea (1).getX(), 60.0f);
    EXPECT_FLOAT_EQ (meter.getChannelArea (1).getWidth(), 30.0f);
    EXPECT_EQ (meter.getBarBox (0), juce::Rectangle<float> (1.5f, 18.0f, 27.0f, 300.0f - 19.5f));
    EXPECT_EQ (meter.getClipBox (1), juce::Rectangle<float> (61.5f, 1.5f, 27.0f, 13.5f));
}

TEST_F (MeterFixture, SilenceEmptyBarsAFullScaleSineFillsToMinusThreeDecibels)
{
    meter.setSource (&source);
    const auto box = lf.findColour (meterBoxBackgroundColourId);

    source.measureLevels (stereoBlock (4096, 0.0f, false), 1000);
    auto silent = paintMeter();
    const auto inner = ZIRKVUMeter::getInnerRectangle (meter.getBarBox (0));
    for (int y : { inner.getY() + 2, inner.getCentreY(), inner.getBottom() - 2 })
        EXPECT_TRUE (near (silent.getPixelAt (inner.getCentreX(), y), box)) << y;

    for (int i = 0; i < 8; ++i)
        source.measureLevels (stereoBlock (4096, 1.0f, true), 1000 + i);
    ASSERT_NEAR (source.getRMS (0), 0.7071f, 0.01f);
    auto loud = paintMeter();
    const float top = (float) inner.getY() + (float) inner.getHeight() * (20.0f * std::log10 (source.getRMS (0))) / -80.0f;
    EXPECT_FALSE (near (loud.getPixelAt (inner.getCentreX(), (int) top + 3), box, 10));
    EXPECT_TRUE (near (loud.getPixelAt (inner.getCentreX(), (int) top - 3), box));
    // Near the bottom the bar shows the low gradient colour over the box.
    EXPECT_TRUE (near (loud.getPixelAt (inner.getCentreX(), inner.getBottom() - 2),
                       box.overlaidWith (lf.findColour (meterGradientLowColourId)), 8))
        << hex (loud.getPixelAt (inner.getCentreX(), inner.getBottom() - 2));
}

TEST_F (MeterFixture, HoldLineColourFollowsThePeak)
{
    meter.setSource (&source);
    const auto box = lf.findColour (meterBoxBackgroundColourId);
    struct Case
    {
        float peakDb;
        int colourId; // 0: no line
    };
    for (const auto& c : { Case { -0.1f, meterHoldHighColourId }, Case { -4.0f, meterHoldMidColourId },
                           Case { -6.0f, meterHoldLowColourId }, Case { -50.0f, 0 } })
    {
        ZIRKVUMeterSource fresh;
        meter.setSource (&fresh);
        fresh.measureLevels (stereoBlock (4096, juce::Decibels::decibelsToGain (c.peakDb), false), 1000);
        const auto picture = paintMeter();
        const auto inner = ZIRKVUMeter::getInnerRectangle (meter.getBarBox (0));
        const int y = (int) ((float) inner.getY() + juce::jmax (0.0f, (float) inner.getHeight() * c.peakDb / -80.0f));
        const auto pixel = picture.getPixelAt (inner.getCentreX(), y);
        if (c.colourId == 0)
            EXPECT_TRUE (near (pixel, box)) << c.peakDb << " " << hex (pixel);
        else
            EXPECT_TRUE (near (pixel, box.overlaidWith (lf.findColour (c.colourId)), 6)) << c.peakDb << " " << hex (pixel);
    }
    meter.setSource (nullptr);
}

TEST_F (MeterFixture, ClipBoxLightsWhileTheSourceHoldsItsClipFlag)
{
    meter.setSource (&source);
    source.measureLevels (stereoBlock (512, 0.5f, true), 1000);
    const auto clipBox = meter.getClipBox (1).getSmallestIntegerContainer();
    const auto box = lf.findColour (meterBoxBackgroundColourId);
    EXPECT_TRUE (near (paintMeter().getPixelAt (clipBox.getCentreX(), clipBox.getCentreY()), box));

    source.measureLevels (stereoBlock (512, 1.5f, true), 1100);
    EXPECT_TRUE (near (paintMeter().getPixelAt (clipBox.getCentreX(), clipBox.getCentreY()),
                       box.overlaidWith (lf.findColour (meterClipOnColourId)), 4));
    // Quieter blocks and decays leave the flag to the source.
    source.measureLevels (stereoBlock (512, 0.1f, true), 1200);
    source.decayLevels (5000);
    EXPECT_TRUE (source.getOverload (1));
}

TEST (NebulorLevelMeterSource, DecayHoldsPeaksForTheHoldTimeAndDrainsTheRMS)
{
    ZIRKVUMeterSource source;
    source.reserveChannels (2);
    source.measureLevels (stereoBlock (4096, 0.5f, true), 10000);
    ASSERT_NEAR (source.getPeak (0), 0.5f, 0.01f);
    const float rms = source.getRMS (0);
    ASSERT_GT (rms, 0.0f);

    source.decayLevels (10050);   // first decay: more than 100 ms since the last (none)
    EXPECT_NEAR (source.getPeak (0), 0.5f, 0.01f);   // inside the 500 ms hold
    EXPECT_LT (source.getRMS (0), rms + 1e-6f);
    source.decayLevels (10100);   // within 100 ms of the last decay: nothing
    source.decayLevels (10600);   // hold over
    EXPECT_EQ (source.getPeak (0), 0.0f);

    for (int i = 0; i < ZIRKVUMeterSource::rmsHistoryLength; ++i)
        source.decayLevels (11000 + 200 * i);
    EXPECT_EQ (source.getRMS (0), 0.0f);
    EXPECT_EQ (source.getRMS (1), 0.0f);

    // A block after the decays measures from a clean history again.
    source.measureLevels (stereoBlock (4096, 0.5f, true), 20000);
    EXPECT_NEAR (source.getRMS (0), rms, 1e-4f);
}

//==============================================================================
// Writes a ramp of n samples continuing from `next`.
void writeRamp (CZIRKRingBuffer& ring, int n, int& next, float step)
{
    juce::AudioBuffer<float> block (1, n);
    for (int i = 0; i < n; ++i)
        block.setSample (0, i, (float) (next++) * step);
    ring.writeSamples (block, n);
}

TEST (NebulorScopeFrame, AQuarterSecondEndingAtTheWritePositionAcrossTheWrap)
{
    CZIRKRingBuffer ring (1, 110250);
    juce::AudioBuffer<float> work (1, ZIRKOscilloscopeOGL2D::sampleBufferSize);
    std::array<float, ZIRKOscilloscopeOGL2D::numPoints> points {};

    int next = 0;
    const float step = 1.0f / 200000.0f;
    // Fill past the end so the newest quarter second straddles the wrap.
    writeRamp (ring, 110250 - 3000, next, step);
    writeRamp (ring, 8000, next, step);
    ASSERT_LT (ring.getWritePosition(), 11025);

    for (const auto& [rate, expected] : { std::pair { 44100, 11025 }, std::pair { 48000, 12000 } })
    {
        EXPECT_EQ (ZIRKOscilloscopeOGL2D::computePoints (&ring, rate, work, points.data()), expected);
        const float oldest = (float) (next - expected) * step;
        EXPECT_NEAR (points[0], oldest, 1e-5f);
        for (int j = 1; j < ZIRKOscilloscopeOGL2D::numPoints; ++j)
            ASSERT_GT (points[(size_t) j], points[(size_t) j - 1]) << "a gap or a jump at point " << j;
        EXPECT_NEAR (points.back(), oldest + (float) (511.0 * expected / 512.0) * step, 1e-5f);
        EXPECT_LE (points.back(), (float) (next - 1) * step);
    }
}

TEST (NebulorScopeFrame, ReadsOnlyWhatTheEnginesFirstSmallRingHolds)
{
    // Before the host prepares it, the engine's scope ring holds 640 samples, far less than a
    // quarter second.
    ZIRKAudioProcessor processor;
    auto* ring = processor.getEngine().getOscilloscopeBuffer();
    ASSERT_NE (ring, nullptr);
    ASSERT_LT (ring->getSize(), 11025);
    juce::AudioBuffer<float> work (1, ZIRKOscilloscopeOGL2D::sampleBufferSize);
    std::array<float, ZIRKOscilloscopeOGL2D::numPoints> points {};
    points.fill (99.0f);
    EXPECT_EQ (ZIRKOscilloscopeOGL2D::computePoints (ring, 44100, work, points.data()), ring->getSize());
    for (float p : points)
        EXPECT_EQ (p, 0.0f);
}

TEST (NebulorScopeFrame, RingSwappedWhileFramesAreReadUnderLoad)
{
    // The engine's pointer moves between its small first ring and the prepared one while the
    // audio thread writes and the render thread reads frames.
    CZIRKRingBuffer small (1, 640), prepared (1, 110250);
    std::atomic<CZIRKRingBuffer*> current { &small };
    std::atomic<bool> running { true };
    std::atomic<int> frames { 0 }, badFrames { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> block (1, 256);
        for (int i = 0; i < 256; ++i)
            block.setSample (0, i, 0.25f);
        while (running.load())
            current.load()->writeSamples (block, 256);
    });
    std::thread render ([&] {
        juce::AudioBuffer<float> work (1, ZIRKOscilloscopeOGL2D::sampleBufferSize);
        std::array<float, ZIRKOscilloscopeOGL2D::numPoints> points {};
        while (running.load())
        {
            const int count = ZIRKOscilloscopeOGL2D::computePoints (current.load(), 48000, work, points.data());
            for (float p : points)
                if (! (p == 0.0f || std::abs (p - 0.25f) < 1e-6f || (count > 0 && p > 0.0f && p < 0.25f)))
                    ++badFrames;
            ++frames;
        }
    });

    // Swap for a while, and until the reader has seen a good number of frames.
    const auto end = juce::Time::getMillisecondCounter() + 300;
    for (int i = 0; juce::Time::getMillisecondCounter() < end || frames.load() < 50; ++i)
    {
        current.store ((i & 1) != 0 ? &small : &prepared);
        std::this_thread::sleep_for (std::chrono::microseconds (50));
    }
    running.store (false);
    audio.join();
    render.join();
    EXPECT_GT (frames.load(), 10);
    EXPECT_EQ (badFrames.load(), 0);
}

//==============================================================================
TEST (NebulorScopeGL, RendersFramesInTheThemeColoursOnMesa)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display";

    nebulortest::ignoreXErrors();

    ZIRKAudioProcessor processor;
    processor.setSkinIndex (0);
    processor.prepareToPlay (48000.0, 512);
    auto* lf = processor.getCurrentZIRKLookAndFeel();

    // A full-scale sine, slow enough to show as a wave over a quarter second.
    juce::AudioBuffer<float> block (2, 512);
    for (int b = 0, n = 0; b < 40; ++b)
    {
        for (int i = 0; i < 512; ++i, ++n)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, std::sin ((float) n * juce::MathConstants<float>::twoPi * 8.0f / 48000.0f));
        processor.getEngine().getOscilloscopeBuffer()->writeSamples (block, 512);
    }

    juce::Component window;
    window.setLookAndFeel (lf);
    window.setOpaque (true);
    auto scope = std::make_unique<ZIRKOscilloscopeOGL2D> (processor);
    scope->setBounds (0, 0, 200, 100);
    window.addAndMakeVisible (*scope);
    window.setBounds (0, 0, 200, 100);
    window.addToDesktop (0);
    window.setVisible (true);

    EXPECT_EQ (scope->getLineColour().getARGB(), lf->findZIRKColour (waveformLineColourId).getARGB());
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (scope->getFramesRendered() < 3 && juce::Time::getMillisecondCounter() < deadline)
        pumpMessagesFor (20);
    EXPECT_TRUE (scope->isContextAttached());
    EXPECT_GE (scope->getFramesRendered(), 3);
    pumpMessagesFor (200);

    // The frame as the screen shows it: the display background, crossed by the wave. Other
    // tests' windows share the display and may cover this one for a moment: it is brought to
    // the front and looked at again until its picture shows or the deadline passes.
    const auto background = lf->findZIRKColour (displayBackgroundColourId);
    auto lineColumnsIn = [&background] (const juce::Image& picture)
    {
        int columns = 0;
        for (int x = 10; x < 190; x += 10)
        {
            bool lineFound = false;
            for (int y = 0; y < 100; ++y)
                lineFound = lineFound || ! near (picture.getPixelAt (x, y), background, 12);
            columns += lineFound ? 1 : 0;
        }
        return columns;
    };
    auto screen = nebulortest::grabScreen (window.getScreenBounds());
    for (const auto shown = juce::Time::getMillisecondCounter() + 10000;
         ! (near (screen.getPixelAt (2, 2), background, 3) && lineColumnsIn (screen) >= 16) && juce::Time::getMillisecondCounter() < shown;)
    {
        window.toFront (false);
        pumpMessagesFor (100);
        screen = nebulortest::grabScreen (window.getScreenBounds());
    }
    const auto pictures = juce::SystemStats::getEnvironmentVariable ("NEBULOR_EDITOR_PICTURES", {});
    if (pictures.isNotEmpty())
    {
        juce::File file (juce::File (pictures).getChildFile ("scope-Classic.png"));
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (screen, out);
    }
    EXPECT_TRUE (near (screen.getPixelAt (2, 2), background, 3)) << hex (screen.getPixelAt (2, 2));
    EXPECT_GE (lineColumnsIn (screen), 16);

    // A theme switch reaches the line and the background at once.
    processor.setSkinIndex (2);
    window.setLookAndFeel (processor.getCurrentZIRKLookAndFeel());
    EXPECT_EQ (scope->getLineColour().getARGB(), lookup (bloodTech, waveformLineColourId).getARGB());
    EXPECT_EQ (scope->getBackgroundColour().getARGB(), lookup (bloodTech, displayBackgroundColourId).getARGB());

    scope.reset();
    window.removeFromDesktop();
    window.setLookAndFeel (nullptr);
}

TEST (NebulorScopeGL, NeverShownNeverCreatesAContext)
{
    ZIRKAudioProcessor processor;
    ZIRKOscilloscopeOGL2D scope (processor);
    scope.setSize (100, 50);
    scope.createComponentSnapshot (scope.getLocalBounds());
    EXPECT_FALSE (scope.isContextAttached());
}
} // namespace
