// The FX tab's bus pages: every generated effect control drives and follows its own parameter,
// the bus controls reach their bus's parameters, and a handle dropped on a row exchanges the
// two effects in that bus's order, which the rows, the editor column and the saved state follow.
#include "FXSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using fxtest::FXRig;
using fxtest::order;

namespace
{
// Bus 0 has no suffix; the others carry their number counted from 1, in one of two spellings. Bus
// 1 gives "_bus2" for the effects' parameters and "_Bus2" for the bus's own mono cut and routing.
juce::String busSuffix (int bus, bool effectStyle)
{
    if (bus == 0)
        return {};
    return (effectStyle ? "_bus" : "_Bus") + juce::String (bus + 1);
}

// What a host hears of changes that are no parameter (a VST3 host marks its project unsaved).
struct StateChangeLog : juce::AudioProcessorListener
{
    explicit StateChangeLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~StateChangeLog() override { processor.removeListener (this); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        // A count rather than a flag lets a test tell one notification from two for the same
        // change.
        if (details.nonParameterStateChanged)
            ++count;
    }
    juce::AudioProcessor& processor;
    int count = 0;
};

bool expectedControl (const juce::String& id)
{
    return id.startsWith ("m_f") || id.startsWith ("m_i") || id.startsWith ("m_b") || id.startsWith ("m_u");
}
} // namespace

TEST (FXGenericEditor, EveryEffectControlDrivesAndFollowsItsParameterOnEveryBus)
{
    FXRig rig;
    ASSERT_NE (rig.fx, nullptr);
    int checked = 0;
    for (int bus = 0; bus < 3; ++bus)
    {
        for (int n = 0; n < CZIRKFXBus::numEffects; ++n)
        {
            auto* effect = rig.bus (bus).getEffect (n);
            auto& generic = rig.effectEditor (bus, n);
            SCOPED_TRACE (effect->getEffectName() + " on bus " + juce::String (bus + 1));
            EXPECT_EQ (generic.getFrame().getText(), effect->getEffectName());

            // The expected list is built from the effect's own parameters, leaving out ids that
            // get no control. The comparison covers order as well as content, so controls must
            // follow the parameter list.
            juce::StringArray expectedIds;
            for (auto* p : effect->getParameters())
                if (expectedControl (p->paramID))
                    expectedIds.add (p->paramID);
            juce::StringArray ids;
            for (auto* control : generic.getControls())
                ids.add (control->getComponentID());
            EXPECT_EQ (ids, expectedIds);

            for (auto* control : generic.getControls())
            {
                const auto id = control->getComponentID();
                SCOPED_TRACE (id);
                auto* parameter = rig.parameter (id);
                ASSERT_NE (parameter, nullptr);
                EXPECT_TRUE (id.endsWith (busSuffix (bus, true)));
                auto* caption = generic.getCaption (control);
                ASSERT_NE (caption, nullptr);
                EXPECT_EQ (caption->getText(), parameter->getLabel().toUpperCase());
                EXPECT_EQ (dynamic_cast<juce::SettableTooltipClient*> (control)->getTooltip(), parameter->getName (1024));

                // Set through the control, read through the parameter; then the reverse.
                const float towards = parameter->convertTo0to1 (parameter->convertFrom0to1 (0.7f));
                // Both targets take a round trip through the parameter's real range, because a
                // stepped parameter cannot hold every position. In a range of 0 to 2 with step 1,
                // 0.7 becomes 1.4, snaps to 1 and comes back as 0.5, which is then the value to
                // expect.
                const float back = parameter->convertTo0to1 (parameter->convertFrom0to1 (0.0f));
                if (auto* knob = dynamic_cast<ZIRKParameterSlider*> (control))
                {
                    EXPECT_TRUE (knob->isBound());
                    EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
                    EXPECT_EQ (knob->getTextBoxPosition(), juce::Slider::NoTextBox);
                    knob->setValue (parameter->convertFrom0to1 (0.7f), juce::sendNotificationSync);
                    EXPECT_NEAR (parameter->getValue(), towards, 1e-3f);
                    parameter->setValueNotifyingHost (0.0f);
                    // The knob works in real units, so the tolerance is a thousandth of its range:
                    // 0.001 for a range of 0 to 1, but 1 for a range of 0 to 1000.
                    EXPECT_NEAR (knob->getValue(), parameter->convertFrom0to1 (back), 1e-3 * (knob->getMaximum() - knob->getMinimum()));
                }
                else if (auto* button = dynamic_cast<ZIRKParameterButton*> (control))
                {
                    EXPECT_TRUE (button->isBound());
                    // The starting state is read first, so the check works for switches that begin
                    // on and off alike, and the parameter ends where it began.
                    const bool was = parameter->getValue() >= 0.5f;
                    button->setToggleState (! was, juce::sendNotificationSync);
                    EXPECT_EQ (parameter->getValue() >= 0.5f, ! was);
                    parameter->setValueNotifyingHost (was ? 1.0f : 0.0f);
                    EXPECT_EQ (button->getToggleState(), was);
                }
                else if (auto* box = dynamic_cast<ZIRKParameterComboBox*> (control))
                {
                    EXPECT_TRUE (box->isBound());
                    // With a single entry the first and last choice would be the same and the test
                    // could not see a change. With three, index 2 has to give 1.0 and 0.0 has to
                    // give index 0.
                    const int choices = box->getNumItems();
                    ASSERT_GE (choices, 2);
                    box->setSelectedItemIndex (choices - 1, juce::sendNotificationSync);
                    EXPECT_NEAR (parameter->getValue(), 1.0f, 1e-4f);
                    parameter->setValueNotifyingHost (0.0f);
                    EXPECT_EQ (box->getSelectedItemIndex(), 0);
                }
                else
                    ADD_FAILURE() << "unexpected control kind";
                ++checked;
            }
        }
    }
    // Guards against passing on empty control lists: the total must exceed an average of one
    // control per effect on each bus.
    EXPECT_GT (checked, 3 * CZIRKFXBus::numEffects);
}

TEST (FXSelectionPane, MonoCutAndRoutingReachTheirOwnBus)
{
    FXRig rig;
    ASSERT_NE (rig.fx, nullptr);
    for (int bus = 0; bus < 3; ++bus)
    {
        SCOPED_TRACE (bus);
        auto& pane = rig.page (bus).getSelectionPane();
        const auto prefix = "FXBUS " + juce::String (bus + 1);

        auto& knob = pane.getMonoCutKnob();
        auto* mono = rig.parameter ("m_fMBMonoFrequency" + busSuffix (bus, false));
        ASSERT_NE (mono, nullptr);
        EXPECT_EQ (knob.getComponentID(), mono->paramID);
        EXPECT_TRUE (knob.getTooltip().startsWith (prefix)) << knob.getTooltip();
        // Read afresh for each bus, since the earlier passes have already moved their own
        // parameters. All three values are kept so that the index is the bus number; the bus under
        // test is skipped when comparing.
        std::vector<float> others;
        for (int other = 0; other < 3; ++other)
            others.push_back (rig.parameter ("m_fMBMonoFrequency" + busSuffix (other, false))->getValue());
        // Each bus gets a value of its own, 250, 350 and 450, so a knob tied to another bus's
        // parameter would show up.
        knob.setValue (250.0 + 100.0 * bus, juce::sendNotificationSync);
        EXPECT_NEAR (mono->convertFrom0to1 (mono->getValue()), 250.0f + 100.0f * (float) bus, 0.5f);
        // Only this bus's parameter moved.
        for (int other = 0; other < 3; ++other)
            if (other != bus)
                EXPECT_EQ (rig.parameter ("m_fMBMonoFrequency" + busSuffix (other, false))->getValue(), others[(size_t) other]);

        auto& box = pane.getRoutingBox();
        auto* routing = rig.parameter ("m_uFxBusRouting" + busSuffix (bus, false));
        ASSERT_NE (routing, nullptr);
        EXPECT_EQ (box.getTooltip(), prefix + " Routing");
        EXPECT_EQ (box.getNumItems(), routing->getNumSteps());
        routing->setValueNotifyingHost (1.0f);
        EXPECT_EQ (box.getSelectedItemIndex(), box.getNumItems() - 1);
    }
}

TEST (FXDragFX, DroppedHandleExchangesTwoEffectsOfItsOwnBusOnly)
{
    struct Case
    {
        const char* what;
        int bus, dragged, targetBus, target;
        // Accepted and swapped are separate outcomes: a handle dropped on its own row is taken but
        // changes nothing, and the host must then hear nothing.
        bool accepted;
        bool swaps;
    };
    const Case cases[] = {
        { "first onto last", 0, 0, 0, 13, true, true },
        { "neighbours on bus 2", 1, 5, 1, 6, true, true },
        { "bus 3", 2, 12, 2, 3, true, true },
        { "onto its own row", 0, 4, 0, 4, true, false },
        // The bus tabs open while a handle hovers them: a handle of bus 1 can reach bus 2's list.
        { "handle of another bus", 0, 2, 1, 9, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case gets a new rig, so no case starts from an order that an earlier one changed.
        FXRig rig;
        ASSERT_NE (rig.fx, nullptr);
        std::vector<int> before[3];
        std::vector<juce::Rectangle<int>> rowsBefore;
        for (int b = 0; b < 3; ++b)
            before[b] = order (rig.bus (b));
        // Indexed by effect number, not by place in the order, which is what the row comparison
        // further down relies on.
        for (int n = 0; n < CZIRKFXBus::numEffects; ++n)
            rowsBefore.push_back (rig.row (c.targetBus, n).getBounds());

        {
            // The log lives only for the drop, so it counts neither the building of the page nor
            // the saving of the state later on.
            StateChangeLog log (*rig.processor);
            EXPECT_EQ (rig.drop (c.bus, c.dragged, c.targetBus, c.target), c.accepted);
            EXPECT_EQ (log.count, c.swaps ? 1 : 0) << "the host hears of the new order";
        }

        auto expected = before[c.targetBus];
        if (c.swaps)
        {
            // The cases name effects, while the vector is indexed by place, so both places are
            // looked up before their contents are exchanged.
            const auto at = [&expected] (int effect) { return (size_t) (std::find (expected.begin(), expected.end(), effect) - expected.begin()); };
            std::swap (expected[at (c.dragged)], expected[at (c.target)]);
        }
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (order (rig.bus (b)), b == c.targetBus ? expected : before[b]) << "bus " << b;

        // The two rows changed places; every other row stayed.
        for (int n = 0; n < CZIRKFXBus::numEffects; ++n)
        {
            // Here from is the effect whose old bounds row n should now have. For "first onto
            // last", row 0 is compared with the old row 13 and row 13 with the old row 0; the
            // others are compared with themselves.
            int from = n;
            if (c.swaps && n == c.dragged)
                from = c.target;
            else if (c.swaps && n == c.target)
                from = c.dragged;
            EXPECT_EQ (rig.row (c.targetBus, n).getBounds(), rowsBefore[(size_t) from]) << "row " << n;
        }

        // The order is part of the saved state.
        juce::MemoryBlock state;
        rig.processor->getStateInformation (state);
        // A second processor takes the state, so the order can only have come from the saved data
        // and not from the rig's memory.
        ZIRKAudioProcessor restored;
        restored.setStateInformation (state.getData(), (int) state.getSize());
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ (order (restored.getEngine().getFXBus (b)), order (rig.bus (b))) << "bus " << b;
    }
}

TEST (FXDragFX, RefusesSourcesThatAreNoEffectHandle)
{
    FXRig rig;
    ASSERT_NE (rig.fx, nullptr);
    const auto before = order (rig.bus (0));
    auto& target = rig.row (0, 3);

    juce::Label modulationSource ("c_dd_LFO1");
    modulationSource.setComponentID ("c_dd_LFO1");
    const juce::DragAndDropTarget::SourceDetails notAHandle ("c_dd_LFO1", &modulationSource, {});
    EXPECT_FALSE (target.isInterestedInDragSource (notAHandle));
    // The drop is delivered even though interest was refused, so itemDropped has to reject the
    // source by itself.
    target.itemDropped (notAHandle);
    // The description reads like a handle's name but there is no source component, so the text
    // alone must not be enough.
    const juce::DragAndDropTarget::SourceDetails noSource ("FXDragButton1", nullptr, {});
    EXPECT_FALSE (target.isInterestedInDragSource (noSource));
    target.itemDropped (noSource);
    EXPECT_EQ (order (rig.bus (0)), before);

    // A handle is read by its number, not its place: after swaps, handle 3 still moves effect 3.
    rig.drop (0, 3, 0, 10);
    rig.drop (0, 0, 0, 3);
    rig.drop (0, 3, 0, 1);
    // Starting from 0 to 13 in sequence, the first drop puts 10 in place 3 and 3 in place 10. The
    // second exchanges 0 and 3, so 3 leads and 0 is in place 10. The third exchanges 3 and 1,
    // leaving 1 first and 3 second. Handles read by place would give another order.
    EXPECT_EQ (order (rig.bus (0)), (std::vector<int> { 1, 3, 2, 10, 4, 5, 6, 7, 8, 9, 0, 11, 12, 13 }));
    EXPECT_EQ (rig.row (0, 3).getHandle().getComponentID(), "FXDragButton3");
}
