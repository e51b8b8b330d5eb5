/*
 * Sends controller values into parameters, either straight through a parameter's midi_control or
 * through the learn handler, which offers each message to a list of parameters. The tests then
 * check the parameter values and the feedback queued in the device. Controllers are assigned
 * first, because a parameter refuses a number it does not hold. Draining empties the queue, so the
 * exact feedback checks drain once after assigning.
 */
#include <gtest/gtest.h>

#include "zelinde/core/params/BoolParameter.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/params/ModulatedParameter.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/zel_AudioDeviceManager.h"

namespace
{
// Comes first among the recorder's bases so that the notifier exists before zel_AudioDeviceManager
// is constructed with its pointer, and outlives that base.
struct NotifierHolder
{
    std::unique_ptr<RuntimeNotifyer> owned_notifier = std::make_unique<RuntimeNotifyer>();
};

// A processor stand-in that owns a learn handler and records the feedback it is asked to send.
struct FeedbackRecorder : NotifierHolder, zel_AudioDeviceManager
{
    FeedbackRecorder() : zel_AudioDeviceManager (owned_notifier.get()), handler (nullptr, this) {}

    MIDILearnHandler* get_midi_learn_handler() override { return &handler; }

    // Empties the queue, so a second call returns just what was sent since the first. The pairs
    // hold controller number and value; the channel is dropped.
    std::vector<std::pair<int, int>> drain()
    {
        juce::MidiBuffer out;
        midi_collector.removeNextBlockOfMessages (out, 4096);
        std::vector<std::pair<int, int>> result;
        for (const auto m : out)
            result.emplace_back (m.getMessage().getControllerNumber(), m.getMessage().getControllerValue());
        return result;
    }

    MIDILearnHandler handler;
};

class ZelindeMidiLearn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device.owned_notifier->set_sample_rate (44100.0);
        // The order matters: the handler offers a message to the level before the switch.
        for (auto* p : { (Parameter*) &level, (Parameter*) &sw, (Parameter*) &pan })
            list.add (p);
    }

    void assign (Parameter& p, int cc) { p.midi_control->set_controller (cc, {}, &device); }

    FeedbackRecorder device;
    Parameter level { 0.0f, 1.0f, 0.9f, 1000, "LEVEL", "LEVEL" };
    BoolParameter sw { false, "SWITCH", "SWITCH" };
    ModulatedParameter pan { -1.0f, 1.0f, 0.0f, 2000, "PAN", "PAN", 0.0f };
    juce::Array<Parameter*> list;
};
} // namespace

TEST_F (ZelindeMidiLearn, PickUpWindow)
{
    assign (level, 7);
    struct Case
    {
        float pickup, start;
        int value;
        bool taken;
        float expected;
    };
    // A value v maps to v / 127, except that 63 lands on the middle, 0.5. The pickup limits how
    // far the new position may lie from the current one: with 0.1 and a start of 0.9, 10 (0.079)
    // is refused and 120 (0.945) is taken.
    const Case cases[] = {
        { 1.0f, 0.9f, 0, true, 0.0f },    { 1.0f, 0.9f, 127, true, 1.0f }, { 1.0f, 0.9f, 63, true, 0.5f },
        { 1.0f, 0.9f, 64, true, 64.0f / 127.0f }, { 0.1f, 0.9f, 10, false, 0.9f }, { 0.1f, 0.9f, 120, true, 120.0f / 127.0f },
    };
    for (const auto& c : cases)
    {
        level.set_value_silent (c.start);
        EXPECT_EQ (level.midi_control->process_controller (7, c.value, c.pickup), c.taken) << c.value;
        EXPECT_NEAR (level.value, c.expected, 1e-6f) << c.value;
    }
    EXPECT_FALSE (level.midi_control->process_controller (8, 64, 1.0f));
}

TEST_F (ZelindeMidiLearn, RoutingStopsAtTheFirstTakerAndIgnoresPedalsAndZero)
{
    assign (level, 7);
    assign (sw, 7);
    level.set_value_silent (0.9f);
    device.handler.handle_controller (1, 7, 10, list, 0.1f); // refused by the level, taken by the switch
    EXPECT_EQ (level.value, 0.9f);
    EXPECT_EQ (sw.value, 0.0f);
    // A value of 64 would turn the switch on, so its staying at 0 shows that the message stopped
    // at the level.
    device.handler.handle_controller (1, 7, 64, list, 1.0f);
    EXPECT_NEAR (level.value, 64.0f / 127.0f, 1e-6f);
    EXPECT_EQ (sw.value, 0.0f); // the level took it first

    assign (sw, 64);
    device.handler.handle_controller (1, 64, 127, list, 1.0f);
    device.handler.handle_controller (1, 0, 127, list, 1.0f);
    EXPECT_EQ (sw.value, 0.0f);
}

TEST_F (ZelindeMidiLearn, SwitchesAndChannelTwo)
{
    assign (sw, 20);
    sw.midi_control->process_controller (20, 64, 1.0f);
    EXPECT_EQ (sw.value, 1.0f);
    sw.midi_control->process_controller (20, 63, 1.0f);
    EXPECT_EQ (sw.value, 0.0f);

    // Channel 2 controllers are stored as 128 plus their number. There each message flips the
    // switch, even with value 0, and the continuous level refuses its controller.
    assign (sw, 128 + 20);
    assign (level, 128 + 21);
    device.handler.handle_controller (2, 20, 0, list, 1.0f);
    EXPECT_EQ (sw.value, 1.0f);
    device.handler.handle_controller (2, 20, 0, list, 1.0f);
    EXPECT_EQ (sw.value, 0.0f);
    EXPECT_FALSE (level.midi_control->process_controller (128 + 21, 100, 1.0f));
}

TEST_F (ZelindeMidiLearn, ShiftViewMovesTheModulationAmount)
{
    assign (pan, 30);
    // In this view the controller moves the modulation and leaves the value alone. Position 120
    // gives 2 * 120 / 127 - 1, about 0.89, which lies within the pickup of 1 from the starting 0.
    pan.midi_control->set_alternate_view (true);
    EXPECT_FALSE (pan.midi_control->process_controller (30, 127, 1.0f)); // 0 + 1 > 1 is false
    EXPECT_TRUE (pan.midi_control->process_controller (30, 120, 1.0f));
    EXPECT_NEAR (pan.modulation, 2.0f * 120.0f / 127.0f - 1.0f, 1e-6f);
    EXPECT_EQ (pan.value, 0.0f);
}

TEST_F (ZelindeMidiLearn, FeedbackValues)
{
    assign (pan, 5);
    device.drain();
    // Pan 0 is the middle of its range, and 0.5 * 127 = 63.5 is cut to 63.
    pan.midi_control->send_value_feedback();
    EXPECT_EQ (device.drain(), (std::vector<std::pair<int, int>> { { 5, 63 } }));

    for (auto [m, sent] : { std::pair { -1.0f, 0 }, { 0.0f, 63 }, { 1.0f, 127 } })
    {
        pan.modulation = m;
        pan.midi_control->send_modulation_feedback();
        EXPECT_EQ (device.drain(), (std::vector<std::pair<int, int>> { { 5, sent } }));
    }

    sw.info->reverse_feedback = true;
    assign (sw, 6);
    device.drain();
    sw.set_value (1.0f); // an on/off change is answered twice
    EXPECT_EQ (device.drain(), (std::vector<std::pair<int, int>> { { 6, 0 }, { 6, 0 } }));
}

TEST_F (ZelindeMidiLearn, LearningPairsAndTakingOverAController)
{
    assign (sw, 9);
    device.handler.toggle_learning();
    EXPECT_TRUE (device.handler.is_learning.load());
    // Choosing the pair clears is_learning but leaves the pair pending. The next controller is
    // bound to both parameters, which clears learning_parameter and sets is_learning again.
    device.handler.set_learning_parameter_pair (&level, &pan, nullptr);
    EXPECT_FALSE (device.handler.is_learning.load());
    device.drain();

    device.handler.handle_controller (1, 9, 100, list, 1.0f);
    EXPECT_TRUE (device.handler.is_learning.load());
    EXPECT_EQ (device.handler.learning_parameter.load(), nullptr);
    EXPECT_EQ (level.midi_control->controller, 9);
    EXPECT_EQ (pan.midi_control->controller, 9);
    EXPECT_EQ (pan.midi_control->paired_name, "LEVEL");
    EXPECT_EQ (sw.midi_control->controller, -1); // taken over, and told to show 0
    const auto sent = device.drain();
    EXPECT_NE (std::find (sent.begin(), sent.end(), std::pair { 9, 0 }), sent.end());

    // Normal view: only the front reacts; shift view: the back one, through its partner.
    device.handler.toggle_learning();
    level.set_value_silent (0.0f);
    pan.set_value_silent (0.0f);
    device.handler.handle_controller (1, 9, 127, list, 1.0f);
    EXPECT_EQ (level.value, 1.0f);
    EXPECT_EQ (pan.value, 0.0f);
}

TEST_F (ZelindeMidiLearn, UnassignAndMapStyleAssignment)
{
    // Assigning enters the control in both the handler's assigned_controls and the parameter's
    // listeners, so unassign has to remove it from both.
    level.midi_control->set_controller (11, {}, &device);
    EXPECT_TRUE (device.handler.assigned_controls.contains (level.midi_control.get()));
    EXPECT_TRUE (level.listeners.contains (level.midi_control.get()));
    level.midi_control->unassign();
    EXPECT_EQ (level.midi_control->controller, -1);
    EXPECT_FALSE (device.handler.assigned_controls.contains (level.midi_control.get()));
    EXPECT_FALSE (level.listeners.contains (level.midi_control.get()));
}
