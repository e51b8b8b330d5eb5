/*
 * Checks that a slider and a button follow their parameters by polling, and that edits to the
 * controls go back to the parameters. A change from another thread must cost that thread no
 * allocation and no lock wait, and reaches the control later, once the message loop runs. A change
 * on the message thread shows immediately. The tests therefore run the loop by hand wherever the
 * poll has to happen, and create the attachments inside the test so that they are gone before the
 * fixture's controls and processor.
 */
#include <gtest/gtest.h>

#include "platform/PolledParameterAttachment.h"
#include "support/AllocationCounter.h"
#include "support/BareAudioProcessor.h"
#include "support/MessageLoop.h"

#include <cmath>
#include <thread>

namespace
{
struct PolledAttachment : ::testing::Test
{
    PolledAttachment()
    {
        auto f = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "cutoff", 1 }, "Cutoff",
                                                              juce::NormalisableRange<float> (20.0f, 20000.0f), 1000.0f);
        auto b = std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "on", 1 }, "On", false);
        // The raw pointers are taken before release(), because addParameter hands ownership to the
        // processor and empties the unique_ptrs.
        cutoff = f.get();
        on = b.get();
        processor.addParameter (f.release());
        processor.addParameter (b.release());
    }

    // What a host's audio thread does: the change, and its listeners, on a thread of its own.
    size_t allocationsWhenSetElsewhere (juce::RangedAudioParameter& parameter, float normalised)
    {
        // Returns allocations and lock waits as one sum, which is zero only when both are. The
        // counter is created inside the thread, after the thread has started, and join() makes the
        // two results readable here.
        size_t allocations = 0, locks = 0;
        std::thread ([&] {
            testsupport::ScopedAllocationCounter counter;
            parameter.setValueNotifyingHost (normalised);
            allocations = counter.allocations();
            locks = counter.lockWaits();
        }).join();
        return allocations + locks;
    }

    testsupport::BareAudioProcessor processor;
    // Not owned: the processor deletes both parameters, so these are valid for as long as it
    // lives.
    juce::AudioParameterFloat* cutoff = nullptr;
    juce::AudioParameterBool* on = nullptr;
    juce::Slider slider;
    juce::ToggleButton button;
};
} // namespace

TEST_F (PolledAttachment, ControlsFollowChangesFromAnotherThreadWithoutAnythingPosted)
{
    platform::PolledSliderAttachment sliderLink (*cutoff, slider);
    platform::PolledButtonAttachment buttonLink (*on, button);
    EXPECT_NEAR (slider.getValue(), 1000.0, 0.01);
    EXPECT_FALSE (button.getToggleState());

    // The host interface takes values from 0 to 1. In this linear range 5000 Hz becomes (5000 -
    // 20) / 19980, about 0.249.
    EXPECT_EQ (allocationsWhenSetElsewhere (*cutoff, cutoff->convertTo0to1 (5000.0f)), 0u);
    EXPECT_EQ (allocationsWhenSetElsewhere (*on, 1.0f), 0u);
    EXPECT_TRUE (testsupport::dispatchUntil ([&] { return std::abs (slider.getValue() - 5000.0) < 0.5 && button.getToggleState(); }));
    EXPECT_NEAR (slider.getValue(), 5000.0, 0.5);
    EXPECT_TRUE (button.getToggleState());

    // A change made on the message thread itself shows at once.
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (700.0f));
    // No messages are dispatched between the change and this check, so the slider must have been
    // updated within the call.
    EXPECT_NEAR (slider.getValue(), 700.0, 0.5);
}

TEST_F (PolledAttachment, ControlEditsReachTheParameterAsGestures)
{
    struct Recorder : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++values; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begins; }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }
        int values = 0, begins = 0, ends = 0;
    } recorder;
    // The recorder is a local while the processor belongs to the fixture and outlives it, so it
    // must be removed again before the test ends.
    processor.addListener (&recorder);

    {
        platform::PolledSliderAttachment sliderLink (*cutoff, slider);
        platform::PolledButtonAttachment buttonLink (*on, button);
        // The synchronous notification calls the listeners before setValue returns, so the
        // parameter can be checked without running the loop.
        slider.setValue (300.0, juce::sendNotificationSync);
        EXPECT_NEAR (cutoff->get(), 300.0f, 0.01f);
        button.setToggleState (true, juce::sendNotificationSync);
        EXPECT_TRUE (on->get());
        // The two edits together give one begin and one end. Slider::setValue is not a drag, so
        // JUCE makes no drag callbacks for it.
        EXPECT_EQ (recorder.begins, 1);
        EXPECT_EQ (recorder.ends, 1);

        // The control's own edit is not brought back to it a timer later as a change.
        slider.setValue (400.0, juce::sendNotificationSync);
        const int before = recorder.values;
        // The condition is never true, so the loop runs for the full three poll intervals and
        // gives an echo time to appear. The count was taken after the edit, so the edit's own
        // notification is already in it.
        testsupport::dispatchUntil ([] { return false; }, 3 * platform::PolledParameterAttachment::pollIntervalMs);
        EXPECT_EQ (recorder.values, before);
        EXPECT_NEAR (slider.getValue(), 400.0, 0.01);
    }
    // Gone with the attachments: the controls no longer follow.
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (8000.0f));
    testsupport::dispatchUntil ([] { return false; }, 3 * platform::PolledParameterAttachment::pollIntervalMs);
    // The parameter now stands at 8000, so a slider still showing 400 proves that the link is cut.
    EXPECT_NEAR (slider.getValue(), 400.0, 0.01);
    processor.removeListener (&recorder);
}
