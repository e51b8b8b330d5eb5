// Nebulor2's editor in a VST3 host: it survives being opened and closed while the audio thread
// renders and the host automates, opens at its stored size, at 200 % on a screen that holds it,
// and its on-screen keyboard plays a note when a user clicks it.
#include <gtest/gtest.h>

#include "HostedEditorInput.h"
#include "PlugHost.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadNebulor (plughost::Host& host)
{
    juce::String error;
    auto plugin = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 256, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

juce::File settingsFile()
{
    const juce::File home (juce::SystemStats::getEnvironmentVariable ("NEBULOR_HOME", {}));
    auto found = home.findChildFiles (juce::File::findFiles, true, "ZIRKnebulorSettings.xml");
    return found.isEmpty() ? juce::File() : found.getFirst();
}

// Stores an editor size as a user resize would have left it in the settings file.
bool storeEditorSize (int width, int height)
{
    const auto file = settingsFile();
    auto xml = juce::parseXML (file);
    if (xml == nullptr)
        return false;
    auto* settings = xml->getChildByName ("Settings");
    if (settings == nullptr)
        return false;
    settings->setAttribute ("PluginWidth", width);
    settings->setAttribute ("PluginHeight", height);
    return xml->writeTo (file);
}

bool brightnessDiffers (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getBrightness() - b.getBrightness()) > 0.02f;
}
} // namespace

TEST (NebulorEditorHosted, OpensAndClosesRepeatedlyWhileAudioRendersAndTheHostAutomates)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = loadNebulor (host);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    std::vector<juce::AudioProcessorParameter*> automated;
    for (auto* p : plugin->getParameters())
        if (p->getName (64).contains ("Cutoff") || p->getName (64).contains ("Volume") || p->getName (64).contains ("Portamento"))
            automated.push_back (p);
    ASSERT_FALSE (automated.empty());

    std::atomic<bool> stop { false };
    std::atomic<int> nonFinite { 0 }, blocks { 0 };
    std::thread audio ([&]
    {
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
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + (n / 40) % 24), 0);
            // The host's automation lanes, read out at each block.
            for (size_t i = 0; i < automated.size(); ++i)
                automated[i]->setValue (0.5f + 0.5f * std::sin (0.05f * (float) n + (float) i));
            plugin->processBlock (buffer, midi);
            nonFinite += plughost::countNonFinite (buffer);
            ++n;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    juce::String error;
    for (int round = 0; round < 25; ++round)
    {
        juce::Image image;
        ASSERT_TRUE (plughost::snapshotEditor (*plugin, image, error, round % 5 == 0 ? 400 : 60)) << round << ": " << error;
        EXPECT_EQ (image.getWidth(), 1420) << round;
        EXPECT_EQ (image.getHeight(), 820) << round;
    }

    stop.store (true);
    audio.join();
    plugin->releaseResources();
    EXPECT_GT (blocks.load(), 100);
    EXPECT_EQ (nonFinite.load(), 0);
}

TEST (NebulorEditorHosted, OpensAtItsStoredSizeWithTheTabsDrawn)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = loadNebulor (host);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (storeEditorSize (1039, 600));

    juce::Image image;
    juce::String error;
    ASSERT_TRUE (plughost::snapshotEditor (*plugin, image, error, 800, 30000)) << error;
    EXPECT_EQ (image.getWidth(), 1039);
    EXPECT_EQ (image.getHeight(), 600);

    // The tab bar sits right of the generators (37.5 % of the width) with its coloured tabs,
    // above the keyboard strip and its white keys at the bottom.
    const int tabX = (int) (1039 * 0.3747) + 12;
    EXPECT_TRUE (brightnessDiffers (image.getPixelAt (tabX, 100), image.getPixelAt (tabX, 580)));
    EXPECT_GT (image.getPixelAt (1000, 590).getBrightness(), 0.8f);
}

TEST (NebulorEditorHosted, OpensAt200PercentOnAScreenThatHoldsIt)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";
    if (! juce::File ("/usr/bin/xvfb-run").existsAsFile())
        GTEST_SKIP() << "xvfb-run is needed for a 3000 x 1800 screen";

    {
        plughost::Host host;
        auto plugin = loadNebulor (host);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (storeEditorSize (2840, 1640));
    }

    // A screen of its own, large enough for the whole 200 % window.
    const auto out = juce::File::createTempFile (".png");
    juce::ChildProcess child;
    juce::StringArray command { "/usr/bin/xvfb-run", "-a", "-s", "-screen 0 3000x1800x24", PLUGHOST_EXE, "snapshot",
                                NEBULOR_BUNDLE, "--out", out.getFullPathName(), "--wait-ms", "1500" };
    ASSERT_TRUE (child.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (120000));
    ASSERT_EQ (child.getExitCode(), 0u) << output;

    auto image = juce::ImageFileFormat::loadFrom (out);
    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
        out.copyFileTo (juce::File (dir).getChildFile ("nebulor-editor-200.png"));
    out.deleteFile();
    ASSERT_TRUE (image.isValid()) << output;
    EXPECT_EQ (image.getWidth(), 2840);
    EXPECT_EQ (image.getHeight(), 1640);
    // The keyboard's white keys along the bottom, scaled with the rest: most of a row through
    // their lower part is bright, and the tab bar at twice its width is there.
    int bright = 0;
    for (int x = 400; x < 2840; ++x)
        bright += image.getPixelAt (x, 1600).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT (bright, (2840 - 400) / 2);
    EXPECT_TRUE (brightnessDiffers (image.getPixelAt (1080, 200), image.getPixelAt (1080, 1300)));
}

TEST (NebulorEditorHosted, ClickingTheOnScreenKeyboardPlaysANote)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    auto plugin = loadNebulor (host);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (storeEditorSize (1420, 820));
    plugin->prepareToPlay (48000.0, 256);

    // Blocks before the click, while the pointer moves (not judged), and after it went down.
    enum Phase { before, clicking, after };
    std::atomic<int> phase { before };
    std::atomic<bool> stop { false };
    std::atomic<float> peakBefore { 0.0f }, peakAfter { 0.0f };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), 256);
        juce::MidiBuffer midi;
        while (! stop.load())
        {
            buffer.clear();
            midi.clear();
            const int now = phase.load();
            plugin->processBlock (buffer, midi);
            const float peak = buffer.getMagnitude (0, 0, buffer.getNumSamples());
            if (now == before)
                peakBefore = juce::jmax (peakBefore.load(), peak);
            else if (now == after)
                peakAfter = juce::jmax (peakAfter.load(), peak);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });
    struct Joiner
    {
        ~Joiner() { stop.store (true); audio.join(); }
        std::atomic<bool>& stop;
        std::thread& audio;
    } joiner { stop, audio };

    // The user clicks the key once it is on the screen, however long the editor took to open and
    // draw: at (0, 0), middle C's white key of the keyboard strip at 1420 x 820.
    constexpr int keyX = 756, keyY = 805;
    hostinput::OpenEditor open (*plugin);
    ASSERT_NE (open.editor, nullptr);
    ASSERT_TRUE (open.drawn) << "the editor never painted";
    hostinput::FakeInput input;
    ASSERT_NE (input.display, nullptr);
    auto keyShown = [&]
    {
        juce::Image image;
        juce::String error;
        return plughost::grabScreen ({ keyX, keyY, 1, 1 }, image, error) && image.getPixelAt (0, 0).getBrightness() > 0.8f;
    };
    ASSERT_TRUE (hostinput::settleUntil (keyShown)) << "the keyboard was not drawn";
    phase = clicking;
    input.move (700, 400);
    input.move (keyX, keyY);
    input.button (1, true);
    phase = after;
    // Held until it sounds: a loaded machine handles the press late (30 s at most).
    hostinput::settleUntil ([&] { return peakAfter.load() > 0.01f; });
    input.button (1, false);
    hostinput::settle (100);

    EXPECT_LT (peakBefore.load(), 1.0e-4f);
    EXPECT_GT (peakAfter.load(), 0.01f);
}
