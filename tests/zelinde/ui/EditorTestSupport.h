#pragma once

// Mouse events, a message pump and a repaint probe for driving Zelinde's editor components
// in-process.
#include "../ZelindeTestHome.h"

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace zelindeuitest
{
inline juce::MouseEvent mouse_at (juce::Component& target, juce::Point<float> position, juce::Point<float> down,
                                  juce::ModifierKeys mods = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                  bool dragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &target, &target, now, down, now, 1, dragged);
}

// Press in the middle of the component, move by (dx, dy) in steps, release.
inline void drag (juce::Component& target, float dx, float dy)
{
    const auto start = target.getLocalBounds().toFloat().getCentre();
    target.mouseDown (mouse_at (target, start, start));
    for (int i = 1; i <= 4; ++i)
        target.mouseDrag (mouse_at (target, start + juce::Point<float> (dx, dy) * ((float) i / 4.0f), start,
                                    juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), true));
    target.mouseUp (mouse_at (target, start + juce::Point<float> (dx, dy), start, juce::ModifierKeys(), true));
}

// Runs the messages that are waiting (posted clicks, async updates).
inline void pump()
{
    for (int i = 0; i < 100 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

// A click as a button's keyboard shortcut or accessibility action makes it: JUCE posts it.
inline void click (juce::Button& button)
{
    button.triggerClick();
    pump();
}

// Counts repaint requests of one component without a window: JUCE hands every repaint of a
// component with a cached image to that image first. The component owns the probe.
class RepaintProbe : public juce::CachedComponentImage
{
public:
    static RepaintProbe& attach (juce::Component& c)
    {
        auto* probe = new RepaintProbe();
        c.setCachedComponentImage (probe);
        return *probe;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { ++count; return false; }
    bool invalidate (const juce::Rectangle<int>&) override { ++count; return false; }
    void releaseResources() override {}

    int take() { return std::exchange (count, 0); }

    int count = 0;
};

// What the host hears from the processor.
struct HostEar : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changes.add (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.add ("begin " + juce::String (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.add ("end " + juce::String (index));
    }

    juce::Array<int> changes;
    juce::StringArray events;
};

// A processor with its refresher, as the editor gets them.
class EditorFixture : public zelindetest::WithHome
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<ZelindeAudioProcessor>();
        refresher = processor->get_refresher();
        processor->juce::AudioProcessor::addListener (&ear);
    }
    void TearDown() override
    {
        processor->juce::AudioProcessor::removeListener (&ear);
        processor.reset();
    }

    Parameter& param (const juce::String& name)
    {
        auto* p = processor->get_synth_data()->find_parameter (name);
        EXPECT_NE (p, nullptr) << name;
        return *p;
    }

    std::unique_ptr<ZelindeAudioProcessor> processor;
    Zelinde_Ui_Refresher* refresher = nullptr;
    HostEar ear;
};
} // namespace zelindeuitest
