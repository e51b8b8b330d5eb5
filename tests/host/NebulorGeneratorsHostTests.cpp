// Nebulor2's generators page in a VST3 host, driven by real X pointer events (XTest): dragging a
// bank's knob reaches the host as one gesture on that bank's parameter, clicking a bank's switch
// turns the bank on, and the bank's oscilloscope then shows its wave on the screen.
#include <gtest/gtest.h>

#include "HostedEditorInput.h"
#include "HostedPluginAccess.h"
#include "PlugHost.h"

#include <cstdlib>
#include <string>

namespace
{
using hostinput::FakeInput;
using hostinput::GestureLog;
using hostinput::OpenEditor;
using hostinput::settle;
using hostinput::settleUntil;
using hostaccess::hostedParameter;

// Editor coordinates at the first-open size (1420 x 820): OSC B's gain knob and on/off switch,
// and the inside of its oscilloscope.
constexpr int gainX = 113, gainY = 243;
constexpr int switchX = 9, switchY = 217;
const juce::Rectangle<int> scopeArea { 285, 232, 230, 96 };

// Pixels of the screen area that differ clearly from the area's darkest pixel.
int brightPixels (Display* display, juce::Rectangle<int> area)
{
    XImage* x = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                           (unsigned int) area.getHeight(), AllPlanes, ZPixmap);
    if (x == nullptr)
        return -1;
    int bright = 0;
    for (int yy = 0; yy < area.getHeight(); ++yy)
        for (int xx = 0; xx < area.getWidth(); ++xx)
        {
            const auto p = XGetPixel (x, xx, yy);
            const int sum = (int) ((p >> 16) & 0xff) + (int) ((p >> 8) & 0xff) + (int) (p & 0xff);
            if (sum > 240)
                ++bright;
        }
    XDestroyImage (x);
    return bright;
}
} // namespace

TEST (NebulorGeneratorsHosted, BankKnobAndSwitchReachTheHostAndTheOscilloscopeShowsTheBank)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);
    auto* gainB = hostedParameter (*plugin, "m_fOscGain_OscB");
    auto* gainA = hostedParameter (*plugin, "m_fOscGain_OscA");
    auto* onB = hostedParameter (*plugin, "m_bOscOnOff_OscB");
    ASSERT_TRUE (gainA != nullptr && gainB != nullptr && onB != nullptr);
    gainB->setValueNotifyingHost (0.2f);
    onB->setValueNotifyingHost (0.0f);
    const float gainABefore = gainA->getValue();

    OpenEditor open (*plugin);
    ASSERT_NE (open.editor, nullptr);
    ASSERT_TRUE (open.drawn) << "the editor never painted";
    FakeInput input;
    ASSERT_NE (input.display, nullptr);
    settle (500);
    EXPECT_EQ (brightPixels (input.display, scopeArea), 0) << "bank B is off: its oscilloscope is dark";

    GestureLog log;
    gainB->addListener (&log);
    input.move (gainX, gainY);
    input.button (1, true);
    for (int dy = 4; dy <= 40; dy += 4)
        input.move (gainX, gainY - dy);
    input.button (1, false);
    settleUntil ([&] { return ! log.shape.empty() && log.shape.back() == 'e'; });
    gainB->removeListener (&log);
    EXPECT_EQ (log.shape, "bve");
    EXPECT_GT (gainB->getValue(), 0.25f);
    EXPECT_EQ (gainA->getValue(), gainABefore) << "bank A's knob moved with bank B's";

    input.click (switchX, switchY);
    settleUntil ([&] { return onB->getValue() == 1.0f; });
    EXPECT_EQ (onB->getValue(), 1.0f);
    settleUntil ([&] { return brightPixels (input.display, scopeArea) > 100; });
    EXPECT_GT (brightPixels (input.display, scopeArea), 100) << "bank B's wave should show";
    if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
        hostinput::grab (input.display, { 0, 80, 530, 530 }, juce::File (dir).getChildFile ("nebulor-generators.png"));

    plugin->releaseResources();
}
