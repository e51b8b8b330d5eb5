// Nebulor2's FILTER tab, master voicing panel and preset browser in a VST3 host, driven by real X
// pointer and key events (XTest): knobs and switches move the host's parameters, a switch the host
// sets lights on the tab, the filter display draws the response a switched-on filter gives, and
// the browser opened from the preset box finds a preset by a typed word and loads it on a click.
#include <gtest/gtest.h>

#include "HostedEditorInput.h"
#include "HostedPluginAccess.h"
#include "PlugHost.h"

#include <X11/keysym.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace
{
using hostinput::settle;
using hostaccess::hostedParameter;

// Editor coordinates at the first-open size in the default theme.
constexpr int filterTabX = 548, filterTabY = 193;
constexpr int volumeX = 787, volumeY = 20;
constexpr int cutoff1X = 893, cutoff1Y = 130;
constexpr int switchX = 582;
int switchY (int filter) { return 135 + 75 * filter; }
const juce::Rectangle<int> displayArea { 580, 350, 820, 360 };

void play (juce::AudioPluginInstance& plugin, int blocks)
{
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), 256);
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
    }
    settle (100);
}

juce::Image screen (Display* d, juce::Rectangle<int> area)
{
    juce::Image image (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    if (XImage* x = XGetImage (d, DefaultRootWindow (d), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                               (unsigned int) area.getHeight(), AllPlanes, ZPixmap))
    {
        for (int yy = 0; yy < area.getHeight(); ++yy)
            for (int xx = 0; xx < area.getWidth(); ++xx)
            {
                const auto p = XGetPixel (x, xx, yy);
                image.setPixelAt (xx, yy, juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff),
                                                        (juce::uint8) (p & 0xff)));
            }
        XDestroyImage (x);
    }
    return image;
}

float shareChanged (const juce::Image& a, const juce::Image& b)
{
    int changed = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            changed += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return (float) changed / (float) (a.getWidth() * a.getHeight());
}

void drag (hostinput::FakeInput& input, int x, int y, int dy)
{
    input.move (x, y);
    input.button (1, true);
    for (int step = 4; step <= std::abs (dy); step += 4)
        input.move (x, y + (dy > 0 ? step : -step));
    input.button (1, false);
    settle (200);
}

// The host hears of values set in the editor from the wrapper's timer: wait for them.
template <typename Condition>
bool within (int ms, Condition condition)
{
    return hostinput::settleUntil (condition, ms);
}

// Waits until an area of the screen has changed from `before` and then holds still for a moment:
// a page or list the editor builds, lays out and paints in its own time.
bool changedAndSteady (Display* d, juce::Rectangle<int> area, const juce::Image& before)
{
    juce::Image last;
    return within (30000, [&]
    {
        auto now = screen (d, area);
        const bool steady = last.isValid() && shareChanged (last, now) == 0.0f && shareChanged (before, now) > 0.0f;
        last = now;
        if (! steady)
            settle (150);
        return steady;
    });
}
} // namespace

TEST (NebulorPanelsHosted, FilterTabAndVoicingControlsAreTheHostsParameters)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);
    play (*plugin, 20);

    auto* volume = hostedParameter (*plugin, "m_fMasterVolumedB");
    auto* cutoff = hostedParameter (*plugin, "m_fFilterCutoff_Filter1");
    auto* onOff2 = hostedParameter (*plugin, "m_bOnOff_Filter2");
    auto* onOff3 = hostedParameter (*plugin, "m_bOnOff_Filter3");
    ASSERT_TRUE (volume != nullptr && cutoff != nullptr && onOff2 != nullptr && onOff3 != nullptr);
    ASSERT_LT (onOff2->getValue(), 0.5f);
    ASSERT_LT (onOff3->getValue(), 0.5f);

    hostinput::OpenEditor open (*plugin);
    ASSERT_NE (open.editor, nullptr);
    ASSERT_TRUE (open.drawn) << "the editor never painted";
    hostinput::FakeInput input;
    ASSERT_NE (input.display, nullptr);

    // The volume knob of the top strip, dragged up.
    const float volumeBefore = volume->getValue();
    drag (input, volumeX, volumeY + 6, -40);
    EXPECT_TRUE (within (30000, [&] { return volume->getValue() > volumeBefore + 0.02f; })) << volume->getValue();

    // The tab's page is built at the click and its filter display rendered on a thread of its own.
    juce::Image pageBefore;
    juce::String grabError;
    ASSERT_TRUE (plughost::grabScreen ({ 580, 100, 820, 610 }, pageBefore, grabError)) << grabError;
    input.click (filterTabX, filterTabY);
    ASSERT_TRUE (hostinput::settleUntilSteady ({ 580, 100, 820, 610 }, 500, 30000, &pageBefore)) << "the FILTER tab was not drawn";

    // Filter 1's cutoff dragged down: the host follows.
    const float cutoffBefore = cutoff->getValue();
    drag (input, cutoff1X, cutoff1Y, 80);
    EXPECT_TRUE (within (30000, [&] { return cutoff->getValue() < cutoffBefore - 0.05f; })) << cutoff->getValue();

    // Filter 2's switch clicked: the host follows and the display draws the new response.
    // The display has drawn the new cutoff's response first.
    juce::Image lastDisplay;
    ASSERT_TRUE (within (30000, [&]
    {
        auto now = screen (input.display, displayArea);
        const bool steady = lastDisplay.isValid() && shareChanged (lastDisplay, now) == 0.0f;
        lastDisplay = now;
        if (! steady)
            settle (300);
        return steady;
    }));
    const auto displayBefore = screen (input.display, displayArea);
    input.click (switchX, switchY (1));
    EXPECT_TRUE (within (30000, [&] { return onOff2->getValue() > 0.5f; }));
    EXPECT_TRUE (within (30000, [&] { return shareChanged (displayBefore, screen (input.display, displayArea)) > 0.02f; }));

    // Filter 3's switch set by the host lights on the tab.
    const auto unlit = screen (input.display, { switchX - 4, switchY (2) - 4, 9, 9 });
    onOff3->setValueNotifyingHost (1.0f);
    play (*plugin, 4);
    EXPECT_TRUE (within (30000, [&] { return shareChanged (unlit, screen (input.display, { switchX - 4, switchY (2) - 4, 9, 9 })) > 0.2f; }));

    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
        hostinput::grab (input.display, { 0, 0, 1420, 820 }, juce::File (dir).getChildFile ("nebulor-filter-tab.png"));
    plugin->releaseResources();
}

TEST (NebulorPanelsHosted, PresetBrowserFindsATypedWordAndLoadsTheClickedRow)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    // Three of the presets installed beside the bundle, installed for this test's instance.
    const auto shipped = juce::File (NEBULOR_BUNDLE).getParentDirectory().getChildFile ("Presets");
    const auto installed = juce::File (juce::SystemStats::getEnvironmentVariable ("NEBULOR_HOME", {}))
                               .getChildFile ("Install/Presets");
    for (auto* name : { "AT Dust Cloud.znp", "AT Deep Field.znp", "BA Drift Bass.znp" })
        ASSERT_TRUE (installed.getChildFile (name).getParentDirectory().createDirectory()
                     && shipped.getChildFile (name).copyFileTo (installed.getChildFile (name))) << name;
    struct Remover
    {
        ~Remover() { folder.deleteRecursively(); }
        juce::File folder;
    } remover { installed };

    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);

    // Blocks run all the time, as in a DAW: a finished preset scan is taken over at a block's start.
    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (juce::jmax (2, plugin->getTotalNumOutputChannels()), 256);
        while (! stop.load())
        {
            buffer.clear();
            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    });
    struct Joiner
    {
        ~Joiner() { stop.store (true); audio.join(); }
        std::atomic<bool>& stop;
        std::thread& audio;
    } joiner { stop, audio };
    settle (1500);

    hostinput::OpenEditor open (*plugin);
    ASSERT_NE (open.editor, nullptr);
    ASSERT_TRUE (open.drawn) << "the editor never painted";
    hostinput::FakeInput input;
    ASSERT_NE (input.display, nullptr);

    // Editor coordinates at the first-open size: the preset box in the header, the browser's
    // search field and the first row of its table.
    constexpr int presetBoxX = 555, presetBoxY = 38, searchX = 590, searchY = 94, firstRowX = 700, firstRowY = 153;
    const juce::Rectangle<int> browserTop { 0, 80, 1420, 40 };

    const auto closed = screen (input.display, browserTop);
    input.click (presetBoxX, presetBoxY);
    ASSERT_TRUE (within (30000, [&] { return shareChanged (closed, screen (input.display, browserTop)) > 0.3f; }))
        << "the browser did not open over the editor";

    // The typed word filters the list: the first row changes to the one preset that has it.
    const juce::Rectangle<int> firstRow { 0, firstRowY - 8, 1420, 16 };
    const auto unfiltered = screen (input.display, firstRow);
    input.click (searchX, searchY);
    for (auto key : { XK_d, XK_u, XK_s, XK_t })
        input.key ((KeySym) key);
    ASSERT_TRUE (changedAndSteady (input.display, firstRow, unfiltered)) << "the list did not follow the typed word";
    input.click (firstRowX, firstRowY);

    auto patchName = [&]
    {
        auto xml = hostaccess::instrumentStateXml (*plugin);
        return xml != nullptr ? xml->getStringAttribute ("PatchName") : juce::String();
    };
    EXPECT_TRUE (within (30000, [&] { return patchName() == "Dust Cloud"; })) << patchName();

    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
        hostinput::grab (input.display, { 0, 0, 1420, 820 }, juce::File (dir).getChildFile ("nebulor-preset-browser.png"));
}
