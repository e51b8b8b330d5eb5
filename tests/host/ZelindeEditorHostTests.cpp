// The Zelinde editor in a VST3 host: it opens at its first size in the built-in theme, and it
// survives being opened and closed again and again while audio plays and the host automates.
#include <gtest/gtest.h>

#include "PlugHost.h"

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
bool near_colour (juce::Colour a, juce::uint32 expected, int tolerance = 6)
{
    const juce::Colour b (expected);
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::String describe (juce::Colour c) { return c.toDisplayString (false); }

// Whether any pixel of an area is near a colour (a lit button's face, a knob's arc).
bool area_shows (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 expected)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near_colour (image.getPixelAt (x, y), expected, 4))
                return true;
    return false;
}
std::unique_ptr<juce::AudioPluginInstance> load_zelinde (plughost::Host& host)
{
    juce::String error;
    auto plugin = host.load (juce::File (ZELINDE_BUNDLE), 48000.0, 256, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
} // namespace

TEST (ZelindeEditorHosted, OpensAtItsFirstSizeInTheBuiltInTheme)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = load_zelinde (host);
    ASSERT_NE (plugin, nullptr);
    juce::String error;

    juce::Image image;
    ASSERT_TRUE (plughost::snapshotEditor (*plugin, image, error, 800)) << error;
    ASSERT_EQ (image.getWidth(), 1025);
    ASSERT_EQ (image.getHeight(), 847);
    // Window background left of the plates, and the oscillator plate beside the wave dials.
    const auto background = image.getPixelAt (2, 434);
    EXPECT_TRUE (near_colour (background, 0xff111314)) << describe (background);
    const auto oscillators = image.getPixelAt (16, 210);
    EXPECT_TRUE (near_colour (oscillators, 0xff2f3437)) << describe (oscillators);
    // Filter 1 starts as low pass: its LP button is lit; HP is not. The cutoff knob's arc.
    EXPECT_TRUE (area_shows (image, { 700, 71, 40, 20 }, 0xffff9f44));
    EXPECT_FALSE (area_shows (image, { 700, 94, 40, 20 }, 0xffff9f44));
    EXPECT_TRUE (area_shows (image, { 750, 96, 42, 42 }, 0xff01feff));

    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
    {
        auto file = juce::File (dir).getChildFile ("zelinde-editor-hosted.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}

TEST (ZelindeEditorHosted, OpensAndClosesWhileAudioPlaysAndTheHostAutomates)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = load_zelinde (host);
    ASSERT_NE (plugin, nullptr);
    juce::String error;
    plugin->prepareToPlay (48000.0, 256);

    // The instrument's own entries (the wrapper's MIDI CC ones follow them).
    juce::Array<juce::AudioProcessorParameter*> automated;
    for (auto* p : plugin->getParameters())
        if (! p->getName (64).startsWith ("MIDI CC") && p->isAutomatable())
            automated.add (p);
    ASSERT_GT (automated.size(), 300);

    std::atomic<bool> stop { false };
    std::atomic<int> non_finite { 0 }, blocks { 0 }, moves { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), 256);
        juce::MidiBuffer midi;
        int n = 0;
        while (! stop.load())
        {
            buffer.clear();
            midi.clear();
            if (n % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + (n / 40) % 24, (juce::uint8) 100), 0);
            if (n % 40 == 30)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (ch, i)))
                        ++non_finite;
            ++n;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });
    std::thread automation ([&] {
        juce::Random random (26);
        while (! stop.load())
        {
            auto* p = automated[random.nextInt (automated.size())];
            p->setValue (random.nextFloat());
            ++moves;
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    for (int round = 0; round < 25; ++round)
    {
        juce::Image image;
        ASSERT_TRUE (plughost::snapshotEditor (*plugin, image, error, 120)) << round << ": " << error;
        EXPECT_GT (image.getWidth(), 600) << round;
    }

    stop.store (true);
    audio.join();
    automation.join();
    plugin->releaseResources();
    EXPECT_EQ (non_finite.load(), 0);
    EXPECT_GT (blocks.load(), 100);
    EXPECT_GT (moves.load(), 1000);
}

// A person's keys through the X server: focus by a click, then "ctrl + +" and "ctrl + -".
TEST (ZelindeEditorHosted, ControlPlusAndMinusResizeTheWindow)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "xdotool is not installed";

    plughost::Host host;
    auto plugin = load_zelinde (host);
    ASSERT_NE (plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    juce::Component window;
    window.setOpaque (true);
    window.setSize (3000, 1800);
    window.addAndMakeVisible (*editor);
    window.setTopLeftPosition (0, 0);
    window.addToDesktop (0);
    window.setVisible (true);
    auto run = [] (int ms) { juce::MessageManager::getInstance()->runDispatchLoopUntil (ms); };
    auto xdotool = [&] (const juce::String& args) {
        juce::ChildProcess p;
        ASSERT_TRUE (p.start ("/usr/bin/xdotool " + args));
        p.waitForProcessToFinish (5000);
        run (400);
    };
    run (800);
    ASSERT_EQ (editor->getWidth(), 1025);
    // A click on the window's background (left of the plates) gives it the keyboard focus.
    xdotool ("mousemove 3 434 click 1");
    xdotool ("key ctrl+plus");
    EXPECT_EQ (editor->getWidth(), 1172);
    EXPECT_EQ (editor->getHeight(), 968);
    xdotool ("key ctrl+minus");
    EXPECT_EQ (editor->getWidth(), 1025);
    EXPECT_EQ (editor->getHeight(), 847);
    editor.reset();
}
