// Nebulor2's FX tab in a VST3 host, driven by real X pointer events (XTest): the switches of the
// effect list are the host's parameters both ways, and dragging one row's handle onto another
// row exchanges the two effects in the state the host saves.
#include <gtest/gtest.h>

#include "HostedEditorInput.h"
#include "HostedPluginAccess.h"
#include "PlugHost.h"

#include <cstdlib>
#include <vector>

namespace
{
using hostinput::settle;
using hostaccess::hostedParameter;

// Editor coordinates at the first-open size: the FX tab, and on BUS1 the rows' switch, name and
// handle columns; rows are 27 apart from the equalizer's at y 198.
constexpr int fxTabX = 548, fxTabY = 435;
constexpr int switchX = 589, nameX = 667, handleX = 742;
int rowY (int position) { return 198 + 27 * position; }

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

const juce::XmlElement* findElement (const juce::XmlElement& root, const juce::String& name)
{
    if (root.hasTagName (name))
        return &root;
    for (auto* child : root.getChildIterator())
        if (auto* found = findElement (*child, name))
            return found;
    return nullptr;
}

// Bus 1's processing order in the instrument's patch inside the host's saved state.
std::vector<int> savedOrder (juce::AudioPluginInstance& plugin)
{
    std::vector<int> order;
    if (auto xml = hostaccess::instrumentStateXml (plugin))
        if (auto* bus = findElement (*xml, "fxBusData1"))
            for (int n = 0; n < bus->getIntAttribute ("numFX"); ++n)
                if (auto* entry = bus->getChildByName ("fxSequence" + juce::String (n)))
                    order.push_back (entry->getIntAttribute ("fxNo"));
    return order;
}

juce::Colour pixel (Display* d, int x, int y)
{
    XImage* image = XGetImage (d, DefaultRootWindow (d), x, y, 1, 1, AllPlanes, ZPixmap);
    const auto p = XGetPixel (image, 0, 0);
    XDestroyImage (image);
    return juce::Colour ((juce::uint8) ((p >> 16) & 0xff), (juce::uint8) ((p >> 8) & 0xff), (juce::uint8) (p & 0xff));
}
} // namespace

TEST (NebulorFXHosted, SwitchesAreHostParametersAndAHandleDragReordersTheSavedBus)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);
    play (*plugin, 20);
    const std::vector<int> defaultOrder { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    ASSERT_EQ (savedOrder (*plugin), defaultOrder);

    hostinput::OpenEditor open (*plugin);
    ASSERT_NE (open.editor, nullptr);
    ASSERT_TRUE (open.drawn) << "the editor never painted";
    hostinput::FakeInput input;
    ASSERT_NE (input.display, nullptr);
    // The page is built at the click: its switches take clicks once it is on the screen.
    const juce::Rectangle<int> page { 560, 60, 860, 700 };
    juce::Image pageBefore;
    ASSERT_TRUE (plughost::grabScreen (page, pageBefore, error)) << error;
    input.click (fxTabX, fxTabY);
    ASSERT_TRUE (hostinput::settleUntilSteady (page, 500, 30000, &pageBefore)) << "the FX page was not drawn";

    // Clicked switches reach the host; a switch the host sets lights in the list.
    auto* eq = hostedParameter (*plugin, "m_bEQOnOff");
    auto* distortion = hostedParameter (*plugin, "m_bDistortionOnOff");
    auto* reverb = hostedParameter (*plugin, "m_bReverbOnOff");
    ASSERT_TRUE (eq != nullptr && distortion != nullptr && reverb != nullptr);
    // One switch, then the next once the list shows the first: a switched effect refreshes the
    // list, and on a loaded machine a click at once lands while its rows are redone.
    input.click (switchX, rowY (0));
    play (*plugin, 4);
    hostinput::settleUntil ([&] { return eq->getValue() >= 0.5f; });
    EXPECT_GT (eq->getValue(), 0.5f);
    hostinput::settleUntilSteady (page, 500);
    input.click (switchX, rowY (5));
    play (*plugin, 4);
    hostinput::settleUntil ([&] { return distortion->getValue() >= 0.5f; });
    EXPECT_GT (eq->getValue(), 0.5f);
    EXPECT_GT (distortion->getValue(), 0.5f);
    hostinput::settleUntilSteady (page, 500);
    const auto unlit = pixel (input.display, switchX, rowY (12));
    reverb->setValueNotifyingHost (1.0f);
    play (*plugin, 4);
    hostinput::settleUntil ([&] { return pixel (input.display, switchX, rowY (12)) != unlit; }, 30000);
    EXPECT_NE (pixel (input.display, switchX, rowY (12)), unlit) << "the reverb's switch follows the host";

    // The equalizer's handle dragged onto the distortion's row, at a hand's pace: each step is
    // handled before the next arrives, as the drag's own windows come and go.
    input.move (handleX, rowY (0));
    settle (30);
    input.button (1, true);
    settle (30);
    for (int y = rowY (0) + 6; y <= rowY (5); y += 6)
    {
        input.move (handleX - (handleX - nameX) * (y - rowY (0)) / (rowY (5) - rowY (0)), y);
        settle (10);
    }
    input.move (nameX, rowY (5));
    settle (30);
    input.button (1, false);
    settle (400);
    play (*plugin, 4);
    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
        hostinput::grab (input.display, { 0, 0, 1420, 820 }, juce::File (dir).getChildFile ("nebulor-fx-after-drag.png"));

    auto expected = defaultOrder;
    std::swap (expected[0], expected[5]);
    hostinput::settleUntil ([&] { return savedOrder (*plugin) == expected; }, 30000);
    EXPECT_EQ (savedOrder (*plugin), expected);

    // The saved order comes back in a fresh instance.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    auto fresh = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 256, error);
    ASSERT_NE (fresh, nullptr) << error;
    fresh->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (savedOrder (*fresh), expected);

    plugin->releaseResources();
}
