#pragma once

// An open, shown editor whose tab pages are reached as a user reaches them, a table-driven check
// that a page's controls move their parameters and follow them, and an audio thread that plays
// notes while the pages are built, painted and torn down.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"

namespace tabtest
{
using controltest::pump;

// A left click in the middle of a component, delivered to it and to its mouse listeners.
inline void click (juce::Component& c, juce::Point<float> at = {})
{
    if (at == juce::Point<float>())
        at = c.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const juce::MouseEvent down (source, at, controltest::left, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    const juce::MouseEvent up (source, at, juce::ModifierKeys(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, at, now, 1, false);
    c.mouseDown (down);
    c.mouseUp (up);
}

struct ShownEditor : controltest::OpenEditor
{
    ShownEditor()
    {
        if (controltest::hasDisplay())
            show();
    }

    ZIRKNebulorComponent& nebulor() { return *editor->getMainComponent(); }
    ZIRKTabbedComponent& tabs() { return *nebulor().getTabbedComponent(); }

    // Clicks the tab's button on the main tab bar, as a user selects a page.
    juce::Component* openPage (int index)
    {
        auto* button = tabs().getTabbedButtonBar().getTabButton (index);
        if (button == nullptr)
            return nullptr;
        click (*button);
        pump (20);
        return tabs().getBuiltPage (index);
    }

    template <typename T>
    T* find (juce::Component* root, const juce::String& name)
    {
        return dynamic_cast<T*> (ZIRKAudioProcessorEditor::findDescendantByName (root, name));
    }

    int parameterIndex (const juce::String& id) { return parameter (id).getParameterIndex(); }
};

// A control by its bound parameter id: its name, or the component id a suffixed binding gives it.
inline juce::Component* findControl (juce::Component* root, const juce::String& id)
{
    if (root == nullptr)
        return nullptr;
    for (auto* child : root->getChildren())
    {
        if (child->getName() == id || child->getComponentID() == id)
            return child;
        if (auto* found = findControl (child, id))
            return found;
    }
    return nullptr;
}

enum class Kind
{
    knob,
    box,
    toggle
};

struct BoundControl
{
    juce::String id;
    Kind kind;
};

// For each control: the host moves the parameter and the control follows; the user moves the
// control and the host sees a gesture and the new value. The tooltip is the parameter's name.
inline void expectBoundBothWays (controltest::OpenEditor& rig, juce::Component& page, const std::vector<BoundControl>& table)
{
    for (const auto& c : table)
    {
        SCOPED_TRACE (c.id);
        auto* control = findControl (&page, c.id);
        ASSERT_NE (control, nullptr);
        auto* parameter = rig.processor->getParameterTree().getParameter (c.id);
        ASSERT_NE (parameter, nullptr);
        auto* tip = dynamic_cast<juce::SettableTooltipClient*> (control);
        ASSERT_NE (tip, nullptr);
        EXPECT_EQ (tip->getTooltip(), parameter->getName (1024));

        const auto& range = parameter->getNormalisableRange();
        controltest::HostRecorder host (*rig.processor, parameter->getParameterIndex());

        if (c.kind == Kind::knob)
        {
            auto* knob = dynamic_cast<ZIRKParameterSlider*> (control);
            ASSERT_NE (knob, nullptr);
            EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryVerticalDrag);
            EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);

            // Host to control: a quarter of the way.
            parameter->setValueNotifyingHost (0.25f);
            pump (5);
            EXPECT_NEAR (knob->getValue(), range.convertFrom0to1 (0.25f), 1e-3 * (range.end - range.start));

            // Control to host: dragging the knob up raises the parameter in one gesture.
            host.events.clear();
            const auto centre = knob->getLocalBounds().getCentre().toFloat();
            controltest::drag (*knob, centre, { centre.translated (0, -10), centre.translated (0, -40) });
            pump (5);
            EXPECT_GT (parameter->getValue(), 0.26f);
            EXPECT_NEAR (range.convertFrom0to1 (parameter->getValue()), knob->getValue(), 1e-3 * (range.end - range.start));
            EXPECT_EQ (host.shape(), "bve");
        }
        else if (c.kind == Kind::box)
        {
            auto* box = dynamic_cast<ZIRKParameterComboBox*> (control);
            ASSERT_NE (box, nullptr);
            const int choices = (int) std::lround (range.end - range.start) + 1;
            ASSERT_GE (choices, 2);
            EXPECT_EQ (box->getNumItems(), choices);
            EXPECT_FALSE (box->isTextEditable());

            // Host to control: the second choice.
            parameter->setValueNotifyingHost (range.convertTo0to1 (range.start + 1.0f));
            pump (20);
            EXPECT_EQ (box->getSelectedId(), 2);

            // Control to host: the user picks the last entry of the menu (the first of two, which
            // the host has just set the second of).
            host.events.clear();
            const int pick = choices > 2 ? choices : 1;
            box->setSelectedId (pick, juce::sendNotificationSync);
            pump (20);
            EXPECT_EQ ((int) std::lround (range.convertFrom0to1 (parameter->getValue()) - range.start), pick - 1);
            EXPECT_NE (host.shape().find ('v'), std::string::npos);
        }
        else
        {
            auto* toggle = dynamic_cast<ZIRKParameterButton*> (control);
            ASSERT_NE (toggle, nullptr);
            EXPECT_TRUE (toggle->getButtonText().isEmpty());

            parameter->setValueNotifyingHost (1.0f);
            pump (5);
            EXPECT_TRUE (toggle->getToggleState());
            parameter->setValueNotifyingHost (0.0f);
            pump (5);
            EXPECT_FALSE (toggle->getToggleState());

            host.events.clear();
            click (*toggle);
            pump (5);
            EXPECT_EQ (parameter->getValue(), 1.0f);
            EXPECT_NE (host.shape().find ('v'), std::string::npos);
        }
    }
}

// Plays blocks with notes held on another thread, as a host's audio callback does.
struct RunningAudio
{
    explicit RunningAudio (ZIRKAudioProcessor& p) : processor (p)
    {
        processor.prepareToPlay (48000.0, 256);
        audio = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            int block = 0;
            while (running.load())
            {
                juce::MidiBuffer midi;
                if (block % 40 == 0)
                    for (int note : { 48, 55, 60, 64 })
                        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
                if (block % 40 == 30)
                    for (int note : { 48, 55, 60, 64 })
                        midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
                buffer.clear();
                processor.processBlock (buffer, midi);
                ++block;
                blocks.store (block);
                std::this_thread::sleep_for (std::chrono::microseconds (500));
            }
        });
    }

    ~RunningAudio()
    {
        running.store (false);
        audio.join();
    }

    ZIRKAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread audio;
};
} // namespace tabtest
