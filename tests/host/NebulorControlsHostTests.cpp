// Nebulor2's bound knob in a VST3 host, driven by real X pointer and key events (XTest): a drag
// reaches the host as one begin/value/end gesture, and the right-click menu's "Learn MIDI" binds
// the next controller the host sends, after which the parameter follows that controller until
// "Forget MIDI mapping".
#include <gtest/gtest.h>

#include "HostedEditorInput.h"
#include "HostedPluginAccess.h"
#include "PlugHost.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace
{
// The portamento knob of the keyboard strip, in editor coordinates at the first-open size.
constexpr int knobX = 38, knobY = 788;

using hostinput::FakeInput;
using hostinput::GestureLog;
using hostinput::OpenEditor;
using hostinput::settle;
using hostaccess::hostedParameter;

void sendController (juce::AudioPluginInstance& plugin, int controller, int value)
{
    juce::AudioBuffer<float> buffer (juce::jmax (2, plugin.getTotalNumOutputChannels()), 256);
    for (int block = 0; block < 2; ++block)
    {
        buffer.clear();
        juce::MidiBuffer midi;
        if (block == 0)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, controller, value), 0);
        plugin.processBlock (buffer, midi);
    }
    settle (100);
}

// The host hears of a value the plug-in set on its audio thread a little later, from the
// wrapper's message-thread timer: wait for it (30 s at most).
float valueAfterSettling (juce::AudioProcessorParameter& parameter, float expected)
{
    hostinput::settleUntil ([&] { return std::abs (parameter.getValue() - expected) <= 1e-3f; });
    return parameter.getValue();
}

int countShownTopLevelWindows (Display* display)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    int shown = 0;
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes {};
            if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable)
                ++shown;
        }
        XFree (children);
    }
    return shown;
}

// Right-click on the knob and take the menu item `downs` steps below the top with the keys, once
// the menu's window is up. A loaded machine may take a while to open it, and keys sent before the
// menu has the keyboard are lost: a menu still open after Return is closed and opened again.
void chooseFromKnobMenu (FakeInput& input, int downs)
{
    const auto waitForWindows = [&input] (auto done)
    {
        hostinput::settleUntil ([&] { return done (countShownTopLevelWindows (input.display)); });
    };
    input.move (knobX, knobY);
    const int before = countShownTopLevelWindows (input.display);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        input.button (3, true);
        input.button (3, false);
        waitForWindows ([before] (int shown) { return shown > before; });
        settle (150 + 350 * attempt);
        for (int i = 0; i < downs; ++i)
            input.key (XK_Down);
        if (auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR"))
            hostinput::grab (input.display, { 0, 400, 600, 500 }, juce::File (dir).getChildFile ("nebulor-knob-menu-" + juce::String (downs) + ".png"));
        input.key (XK_Return);
        waitForWindows ([before] (int shown) { return shown <= before; });
        if (countShownTopLevelWindows (input.display) <= before)
            break;
        input.key (XK_Escape);
        waitForWindows ([before] (int shown) { return shown <= before; });
    }
    settle (200);
}
} // namespace

TEST (NebulorControlsHosted, KnobDragIsOneHostGestureAndLearnedControllerMovesTheParameter)
{
    if (std::getenv ("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display; run under xvfb-run";

    plughost::Host host;
    juce::String error;
    auto plugin = host.load (juce::File (NEBULOR_BUNDLE), 48000.0, 256, error);
    ASSERT_NE (plugin, nullptr) << error;
    plugin->prepareToPlay (48000.0, 256);
    // Blocks run, as in a playing DAW, before anything is sent: the engine is ready for MIDI.
    for (int i = 0; i < 20; ++i)
        sendController (*plugin, 22, i);
    auto* portamento = hostedParameter (*plugin, "m_fPortamento");
    ASSERT_NE (portamento, nullptr);
    portamento->setValueNotifyingHost (0.0f);

    OpenEditor open (*plugin);
    ASSERT_NE (open.editor, nullptr);
    ASSERT_TRUE (open.drawn) << "the editor never painted";
    FakeInput input;
    ASSERT_NE (input.display, nullptr);

    // A drag upwards: the host sees begin, values and end, once.
    GestureLog log;
    portamento->addListener (&log);
    input.move (knobX, knobY);
    input.button (1, true);
    for (int dy = 4; dy <= 60; dy += 4)
        input.move (knobX, knobY - dy);
    input.button (1, false);
    // A loaded machine may take a while to deliver the release.
    hostinput::settleUntil ([&] { return log.shape.find ('e') != std::string::npos; });
    settle (200);
    portamento->removeListener (&log);
    EXPECT_EQ (log.shape.substr (0, 3), "bve") << log.shape;
    EXPECT_EQ (std::count (log.shape.begin(), log.shape.end(), 'b'), 1) << log.shape;
    EXPECT_EQ (std::count (log.shape.begin(), log.shape.end(), 'e'), 1) << log.shape;
    EXPECT_GT (portamento->getValue(), 0.05f);

    // Learn MIDI: the fourth enabled item (after "Type in value" and the two resets).
    const float dragged = portamento->getValue();
    chooseFromKnobMenu (input, 4);
    sendController (*plugin, 21, 64);
    settle (400);
    EXPECT_NEAR (portamento->getValue(), dragged, 1e-3) << "the controller that is learned sets nothing";
    sendController (*plugin, 21, 127);
    EXPECT_NEAR (valueAfterSettling (*portamento, 1.0f), 1.0f, 1e-3);
    sendController (*plugin, 21, 0);
    EXPECT_NEAR (valueAfterSettling (*portamento, 0.0f), 0.0f, 1e-3);

    // Forget MIDI mapping, one further down: the controller no longer moves it.
    chooseFromKnobMenu (input, 5);
    sendController (*plugin, 21, 127);
    settle (600);
    EXPECT_NEAR (portamento->getValue(), 0.0f, 1e-3);

    plugin->releaseResources();
}

// "Type in value" from a knob's menu: the digits typed next replace the value, with no click
// into the field first.
