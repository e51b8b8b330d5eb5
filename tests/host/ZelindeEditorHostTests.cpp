// The Zelinde editor in a VST3 host: it opens at its first size in the built-in theme, and it
// survives being opened and closed again and again while audio plays and the host automates.
#include <gtest/gtest.h>

#include "HostedEditorInput.h"
#include "HostedPluginAccess.h"
#include "PlugHost.h"

#include <algorithm>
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
    ASSERT_TRUE (plughost::snapshotEditor (*plugin, image, error, 800, 30000)) << error;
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

// OSCI clicked through the X server while the host plays: the scope over the keyboard moves
// off its centre line once a note sounds, and the editor closes with the scope open while
// blocks keep coming.
TEST (ZelindeEditorHosted, TheScopeShowsTheNoteThatPlays)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = load_zelinde (host);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    std::atomic<bool> stop { false }, note { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), 256);
        juce::MidiBuffer midi;
        bool sounding = false;
        while (! stop.load())
        {
            buffer.clear();
            midi.clear();
            if (note.load() && ! sounding)
            {
                midi.addEvent (juce::MidiMessage::noteOn (1, 45, (juce::uint8) 110), 0);
                sounding = true;
            }
            plugin->processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    auto editor = std::make_unique<hostinput::OpenEditor> (*plugin);
    ASSERT_NE (editor->editor, nullptr);
    ASSERT_TRUE (editor->drawn) << "the editor never painted";
    ASSERT_EQ (editor->editor->getWidth(), 1025);
    hostinput::FakeInput input;
    ASSERT_NE (input.display, nullptr);
    // OSCI in the top bar (design x 1310, y 10, 60 x 30 at the first size).
    input.click (937, 17);
    hostinput::settle (500);

    // The trace area: design (120, 20, 1225, 130) of the 1465 x 180 panel over the keyboard.
    const juce::Rectangle<int> screen (83, 721 + 14, 857, 91);
    const int centre = screen.getY() + 1 + (screen.getHeight() - 3) / 2;
    auto grab = [&] {
        std::vector<juce::uint32> pixels;
        XImage* x = XGetImage (input.display, DefaultRootWindow (input.display), screen.getX(), screen.getY(),
                               (unsigned int) screen.getWidth(), (unsigned int) screen.getHeight(), AllPlanes, ZPixmap);
        if (x == nullptr)
            return pixels;
        for (int yy = 0; yy < screen.getHeight(); ++yy)
            for (int xx = 0; xx < screen.getWidth(); ++xx)
                pixels.push_back ((juce::uint32) XGetPixel (x, xx, yy) & 0xffffffu);
        XDestroyImage (x);
        return pixels;
    };
    const auto silent = grab();
    ASSERT_FALSE (silent.empty());
    note.store (true);
    hostinput::settle (700);
    const auto playing = grab();
    ASSERT_EQ (playing.size(), silent.size());
    int moved = 0;
    for (int yy = 0; yy < screen.getHeight(); ++yy)
        if (std::abs (screen.getY() + yy - centre) > 3)
            for (int xx = 0; xx < screen.getWidth(); ++xx)
                moved += playing[(size_t) (yy * screen.getWidth() + xx)] != silent[(size_t) (yy * screen.getWidth() + xx)];
    EXPECT_GT (moved, screen.getWidth() * screen.getHeight() / 4);
    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
        hostinput::grab (input.display, { 0, 0, 1025, 847 }, juce::File (dir).getChildFile ("zelinde-scope-hosted.png"));

    const int before = blocks.load();
    editor.reset();
    hostinput::settle (200);
    EXPECT_GT (blocks.load(), before);
    stop.store (true);
    audio.join();
    plugin->releaseResources();
}

// A person drags the morph pad: the filter group's amount glides to the corner over the
// motor time (1000 ms) instead of jumping, and the dot stands in that corner.
TEST (ZelindeEditorHosted, MorphPadDragGlidesTheMorphAmountOverTheMotorTime)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = load_zelinde (host);
    ASSERT_NE (plugin, nullptr);
    // The FILTER group's amount as the plug-in stores it in its state.
    auto filter_amount = [&plugin] {
        const auto xml = hostaccess::instrumentStateXml (*plugin);
        return xml != nullptr ? (float) xml->getDoubleAttribute ("SD_2_morph_state_1", 0.0) : -1.0f; // left out while at 0
    };
    ASSERT_EQ (filter_amount(), 0.0f);
    juce::String error;

    hostinput::OpenEditor open (*plugin);
    ASSERT_NE (open.editor, nullptr);
    ASSERT_TRUE (open.drawn) << "the editor never painted";
    auto& editor = open.editor;
    hostinput::FakeInput input;
    ASSERT_NE (input.display, nullptr);
    ASSERT_EQ (editor->getWidth(), 1025);

    // EDIT opens the morph editor over the keyboard (y 721 .. 847); its pad spans x 734 .. 950.
    input.click (287, 448);
    hostinput::settle (400);
    input.move (842, 784);
    input.button (1, true);
    input.move (880, 760);
    input.move (930, 735);
    const auto start = juce::Time::getMillisecondCounterHiRes(); // the last drag starts the last ramp
    input.move (948, 724);
    input.button (1, false);
    juce::Array<float> seen;
    double landed_after = -1.0;
    while (juce::Time::getMillisecondCounterHiRes() - start < 6000.0)
    {
        hostinput::settle (40);
        const float v = filter_amount();
        seen.add (v);
        if (v > 0.9f && landed_after < 0.0)
            landed_after = juce::Time::getMillisecondCounterHiRes() - start;
        if (landed_after >= 0.0 && juce::Time::getMillisecondCounterHiRes() - start > landed_after + 300.0)
            break;
    }
    // The dot: colour 0xfff64e28 of the morph set near the pad's top-right corner, not in its middle.
    juce::Image image;
    ASSERT_TRUE (plughost::grabScreen (editor->getScreenBounds(), image, error)) << error;
    EXPECT_TRUE (area_shows (image, { 925, 721, 26, 22 }, 0xfff64e28));
    EXPECT_FALSE (area_shows (image, { 830, 772, 26, 26 }, 0xfff64e28));
    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
    {
        auto file = juce::File (dir).getChildFile ("zelinde-morph-editor-hosted.png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
    ASSERT_GE (landed_after, 0.0) << "the amount never reached the corner; it rose to "
                                   << *std::max_element (seen.begin(), seen.end());
    // 49 ticks of 20 ms follow the first step: the glide cannot land sooner (a slow machine lands later).
    EXPECT_GT (landed_after, 900.0);
    int gliding = 0;
    for (float v : seen)
        if (v > 0.1f && v < 0.8f)
            ++gliding;
    EXPECT_GE (gliding, 3) << "the amount jumped instead of gliding";
    EXPECT_GT (seen.getLast(), 0.93f);
}

// "<" and ">" clicked in the hosted editor through the X server: the host's program parameter
// follows each step, and a restored state makes its own program current again.
TEST (ZelindeEditorHosted, ProgramStepsInTheEditorReachTheHostsProgramParameter)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";
    if (! juce::File ("/usr/bin/xdotool").existsAsFile())
        GTEST_SKIP() << "xdotool is not installed";

    plughost::Host host;
    auto plugin = load_zelinde (host);
    ASSERT_NE (plugin, nullptr);
    const int scratch = plugin->getNumPrograms() - 1;
    ASSERT_EQ (plugin->getCurrentProgram(), scratch);
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    juce::Component window;
    window.setOpaque (true);
    window.setSize (1100, 900);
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
    // The top bar at 1025 x 847: "<" at design x 200, ">" at 575, both 60 wide, y 10 .. 40.
    const auto click_design = [&] (float x, float y) {
        xdotool ("mousemove " + juce::String ((int) (x * 1025.0f / 1465.0f)) + " " + juce::String ((int) (y * 847.0f / 1210.0f))
                 + " click 1");
    };
    const auto sounding = [&] { return hostaccess::instrumentStateXml (*plugin)->getStringAttribute ("MODDED_PROGRAM"); };

    click_design (605.0f, 25.0f); // ">"
    const int first = plugin->getCurrentProgram();
    EXPECT_NE (first, scratch) << "the host still reads the scratch sound";
    EXPECT_EQ (plugin->getProgramName (first), sounding());
    click_design (605.0f, 25.0f);
    EXPECT_EQ (plugin->getCurrentProgram(), first + 1);
    EXPECT_EQ (plugin->getProgramName (first + 1), sounding());
    const auto second_state = plughost::saveState (*plugin);
    click_design (230.0f, 25.0f); // "<"
    EXPECT_EQ (plugin->getCurrentProgram(), first);
    EXPECT_EQ (plugin->getProgramName (first), sounding());

    // The restored state names the second program: that one is current again.
    juce::String error;
    ASSERT_TRUE (plughost::loadState (*plugin, second_state, error)) << error;
    run (400);
    EXPECT_EQ (plugin->getCurrentProgram(), first + 1);
    editor.reset();
}
