// The right-click menu of every control kind, its results, MIDI learn through the processor's
// MIDI handling, the type-in value editors and the value bubble.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "nebulor/editor/controls/ZIRKManualDualValueEditor.h"
#include "nebulor/editor/controls/ZIRKManualValueEditor.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/engine/ZIRKModMatrixSlot.h"
#include "nebulor/engine/ZIRKNameTables.h"

using namespace controltest;
using Item = ZIRKPopupHandler::MenuItem;

namespace
{
// The knob tests need this parameter to be both a host parameter and a modulation matrix
// destination, so an id put in its place must be both as well.
const juce::String cutoffId ("m_fFilterCutoff_Filter1");

// Places a control in the editor, gives it the processor and binds the three parameter kinds to
// id. A plain ZIRKSlider matches none of the branches, so its id is ignored and it stays a control
// without a parameter.
template <typename Control>
void bind (OpenEditor& e, Control& control, const juce::String& id, juce::Rectangle<int> bounds = { 100, 100, 60, 60 })
{
    e.place (control, bounds);
    control.setAudioProcessor (e.processor.get());
    // The branches have to be if constexpr: bindParameter takes four arguments for a slider, three
    // for a button and two for a combo box, and a plain if would have to compile every call for
    // each Control.
    if constexpr (std::is_same_v<Control, ZIRKParameterSlider>)
        control.bindParameter (e.editor, id, 5, 0);
    else if constexpr (std::is_same_v<Control, ZIRKParameterButton>)
        control.bindParameter (nullptr, id, 0);
    else if constexpr (std::is_same_v<Control, ZIRKParameterComboBox>)
        control.bindParameter (e.editor, id);
}

// Fills the caller's context as well as returning the lines, because handleMenuResult later needs
// that same context. The check inside is EXPECT, as ASSERT cannot be used in a function that
// returns a value.
std::vector<MenuLine> menuOf (juce::Component& clicked, ZIRKPopupHandler::MenuContext& context)
{
    juce::PopupMenu menu;
    EXPECT_TRUE (ZIRKPopupHandler::buildMenu (clicked, menu, context));
    return itemsOf (menu);
}

// Keeps the menu's order. A separator comes out as -1, which is why the expected lists contain it.
std::vector<int> idsOf (const std::vector<MenuLine>& lines)
{
    std::vector<int> ids;
    for (auto& l : lines)
        ids.push_back (l.id);
    return ids;
}

// n counts slots from 1, while getModMatrixSlotValues counts from 0, so slot 1 here is index 0
// there. The amount is in percent: 50 is what the menu shows as 0.5.
void setSlot (ZIRKAudioProcessor& p, int n, const juce::String& source, int destination, float amount,
              const juce::String& polarity)
{
    p.setParameterText (ZIRKModMatrixSlot::sourceId (n), source, false);
    p.setParameterText (ZIRKModMatrixSlot::destinationId (n), modMatrixDestinationNames[destination], false);
    p.setParameterText (ZIRKModMatrixSlot::valueId (n), juce::String (amount), false);
    p.setParameterText (ZIRKModMatrixSlot::polarityId (n), polarity, false);
    // Runs after the four texts are set, so that the routing is worked out from the finished slot.
    // The tests ask isModMatrixDestinationRouted about it.
    p.getEngine().getSettings().updateModMatrixRouting();
}

// One message on channel 1 at the first sample, so a single playBlock handles it.
juce::MidiBuffer controller (int number, int value)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
    return midi;
}

// Goes the whole way from the menu item to the played controller: the item leaves a learn pending
// and the block binds cc to it. A failed ASSERT ends only this helper, and the calling test goes
// on to its own checks.
void learn (ZIRKAudioProcessor& p, juce::Component& control, int cc)
{
    ZIRKPopupHandler::MenuContext context;
    juce::PopupMenu menu;
    ASSERT_TRUE (ZIRKPopupHandler::buildMenu (control, menu, context));
    ZIRKPopupHandler::handleMenuResult (Item::itemLearnMidi, context);
    playBlock (p, controller (cc, 64));
}
} // namespace

// Goes from a slider without a parameter to a modulated knob. The id lists are compared whole, so
// an entry that is missing, extra or out of order fails the test.
TEST (NebulorPopupMenu, ListsWhatEachKindOfControlIs)
{
    OpenEditor e;
    auto& p = *e.processor;

    ZIRKSlider plain ("c_plainSlider");
    plain.setRange (0.0, 10.0);
    plain.setValue (3.5);
    bind (e, plain, {}, { 10, 10, 40, 40 });
    ZIRKPopupHandler::MenuContext plainContext;
    const auto plainMenu = menuOf (plain, plainContext);
    EXPECT_EQ (idsOf (plainMenu), (std::vector<int> { 20, 21, -1, 25, 26, -1, 27, 28 }));
    EXPECT_EQ (textOf (plainMenu, 20), "Cur. value: 3.5");
    // The value line is there to be read and cannot be picked.
    EXPECT_FALSE (plainMenu[0].enabled);

    ZIRKParameterComboBox combo ("m_uFilterType_Filter1");
    bind (e, combo, "m_uFilterType_Filter1", { 10, 60, 100, 20 });
    ZIRKPopupHandler::MenuContext comboContext;
    const auto comboMenu = menuOf (combo, comboContext);
    EXPECT_EQ (idsOf (comboMenu), (std::vector<int> { 1, 2, 3, 5, 6, 7, -1, 20, 21, 22, 23, -1, 25, 26, -1, 27, 28 }));
    EXPECT_EQ (textOf (comboMenu, 2), "Parameter var. name: m_uFilterType_Filter1");
    EXPECT_EQ (textOf (comboMenu, 6), "Is modulatable: no");
    EXPECT_EQ (textOf (comboMenu, 7), "Is modulated: no");
    EXPECT_EQ (textOf (comboMenu, 20), "Cur. value: DQF LPF 12");

    // A knob on a destination that a unipolar slot of 50 % drives, at 0.2 of its range.
    ZIRKParameterSlider knob (cutoffId);
    bind (e, knob, cutoffId);
    const int destination = p.getModDestinationIndex (cutoffId);
    // 50 percent adds half of the span on top of the knob: it starts at 0.2 and ends at 0.2 + 0.5
    // = 0.7 of the range, which the context is checked for further down.
    setSlot (p, 2, "LFO3", destination, 50.0f, "Unipolar");
    const double span = knob.getMaximum() - knob.getMinimum();
    knob.setValue (knob.getMinimum() + 0.2 * span, juce::sendNotificationSync);
    // Controllers 7 and 74 both drive it: the lower one is shown.
    for (int cc : { 74, 7 })
    {
        // Arms and assigns by direct calls, without a played block. 74 goes first, so a menu that
        // showed the controller learned first would give 74.
        p.setMidiLearnParameter (e.parameter (cutoffId).getParameterIndex(), cutoffId);
        p.assignMidiLearnToController (cc);
    }

    ZIRKPopupHandler::MenuContext knobContext;
    auto knobMenu = menuOf (knob, knobContext);
    EXPECT_EQ (idsOf (knobMenu),
               (std::vector<int> { 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1, 20, 21, 22, 23, -1, 25, 26, -1, 27, 28 }));
    EXPECT_EQ (textOf (knobMenu, 1), "Parameter description: " + e.parameter (cutoffId).getName (1024));
    EXPECT_EQ (textOf (knobMenu, 5), "Cur. MIDI mapping: CC 7");
    EXPECT_EQ (textOf (knobMenu, 6), "Is modulatable: yes");
    EXPECT_EQ (textOf (knobMenu, 7), "Is modulated: yes");
    EXPECT_EQ (textOf (knobMenu, 8), "Main modulation source: LFO3");
    EXPECT_EQ (textOf (knobMenu, 9), "Modulation matrix value: 0.5");
    // The tolerance scales with span because start and end are in the knob's own units, not in 0
    // to 1.
    EXPECT_NEAR (knobContext.start, knob.getMinimum() + 0.2 * span, span * 1e-5);
    EXPECT_NEAR (knobContext.end, knob.getMinimum() + 0.7 * span, span * 1e-5);
    EXPECT_EQ (textOf (knobMenu, 12), "Modulation polarity: Unipolar");
    // This is position 11, not id 11: counted from 0, it is the entry with id 13, the last one
    // before the first separator.
    EXPECT_TRUE (knobMenu[11].enabled);

    // Bipolar: the start moves down by the same distance, clamped to the range.
    setSlot (p, 2, "LFO3", destination, 50.0f, "Bipolar");
    // Fills the same context anew. 0.2 - 0.5 would be -0.3, so the start stops at the minimum
    // while the end stays at 0.7.
    knobMenu = menuOf (knob, knobContext);
    EXPECT_NEAR (knobContext.start, knob.getMinimum(), span * 1e-5);
    EXPECT_NEAR (knobContext.end, knob.getMinimum() + 0.7 * span, span * 1e-5);
    EXPECT_EQ (textOf (knobMenu, 12), "Modulation polarity: Bipolar");

    // A press on the knob's own text box resolves to the knob.
    knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 14);
    juce::Component* textBox = nullptr;
    // The slider keeps its text box as a Label among its children, so the type is enough to find
    // it.
    for (auto* child : knob.getChildren())
        if (dynamic_cast<juce::Label*> (child) != nullptr)
            textBox = child;
    ASSERT_NE (textBox, nullptr);
    ZIRKPopupHandler::MenuContext boxContext;
    menuOf (*textBox, boxContext);
    EXPECT_EQ (boxContext.control.getComponent(), &knob);

    // An effect knob of bus 2 is judged by its bus-1 id, its slot details by its own id.
    juce::String busId;
    // Any id with a bus-2 twin will do, and the loop keeps the last one it meets. Destination 0 is
    // passed over.
    for (auto& [id, d] : p.getParameterIdToModDestination())
        if (d > 0 && p.getParameterTree().getParameter (id + "_bus2") != nullptr)
            busId = id;
    ASSERT_TRUE (busId.isNotEmpty());
    setSlot (p, 3, "LFO1", p.getModDestinationIndex (busId), 30.0f, "Bipolar");
    ZIRKParameterSlider busKnob (busId + "_bus2");
    bind (e, busKnob, busId + "_bus2", { 200, 100, 60, 60 });
    ZIRKPopupHandler::MenuContext busContext;
    const auto busMenu = menuOf (busKnob, busContext);
    EXPECT_EQ (textOf (busMenu, 7), "Is modulated: yes");
    EXPECT_EQ (textOf (busMenu, 8), "<missing>");

    // This label has no parent, so there is no control to resolve it to, unlike the knob's text
    // box above.
    juce::Label stranger ("c_notAControl");
    juce::PopupMenu none;
    ZIRKPopupHandler::MenuContext noneContext;
    EXPECT_FALSE (ZIRKPopupHandler::buildMenu (stranger, none, noneContext));
}

// The steps share one processor and build on each other: mappings are learned, forgotten, cleared
// and then replaced by the default table. Moving a step changes what the later checks see.
TEST (NebulorPopupMenu, ResultsResetRemoveAndMapControllers)
{
    OpenEditor e;
    auto& p = *e.processor;
    p.prepareToPlay (48000.0, 256);
    ZIRKParameterSlider knob (cutoffId);
    bind (e, knob, cutoffId);
    auto& cutoff = e.parameter (cutoffId);
    const int destination = p.getModDestinationIndex (cutoffId);
    ZIRKPopupHandler::MenuContext context;
    // The same context serves all the results below that act on the knob; handling one result does
    // not use it up.
    menuOf (knob, context);

    // Reset to default: one host gesture.
    cutoff.setValueNotifyingHost (0.1f);
    {
        // Starts after the value has gone to 0.1, so the recorded shape holds only what the reset
        // sends.
        HostRecorder host (p, cutoff.getParameterIndex());
        ZIRKPopupHandler::handleMenuResult (Item::itemResetToDefault, context);
        EXPECT_FLOAT_EQ (cutoff.getValue(), cutoff.getDefaultValue());
        EXPECT_EQ (host.shape(), "bve");
    }

    // Remove all modulations clears every slot on the destination.
    setSlot (p, 1, "LFO1", destination, 20.0f, "Bipolar");
    setSlot (p, 4, "LFO2", destination, 20.0f, "Bipolar");
    // Without this, the check after the removal would also pass if the slots had never been
    // routed.
    ASSERT_TRUE (p.getEngine().getSettings().isModMatrixDestinationRouted (destination));
    ZIRKPopupHandler::handleMenuResult (Item::itemRemoveModulations, context);
    EXPECT_FALSE (p.getEngine().getSettings().isModMatrixDestinationRouted (destination));
    EXPECT_TRUE (p.isUIUpdateRequested());

    // Learn MIDI: the next controller binds, later ones move the parameter.
    learn (p, knob, 20);
    // The parameter index is there as soon as the block has run. The id text is read only after
    // completePendingMidiLearn.
    EXPECT_EQ (p.getMidiMappingParameterIndex (20), cutoff.getParameterIndex());
    p.completePendingMidiLearn();
    EXPECT_EQ (p.getMidiMappingParameterId (20), cutoffId);
    // Controller values 0 to 127 become 0 to 1: 127 / 127 is 1, and 0 stays 0.
    playBlock (p, controller (20, 127));
    EXPECT_NEAR (cutoff.getValue(), 1.0f, 1e-6);
    playBlock (p, controller (20, 0));
    EXPECT_NEAR (cutoff.getValue(), 0.0f, 1e-6);
    learn (p, knob, 21);

    // Forget clears both controllers it learned (also the one whose learn the audio thread has
    // only just completed) and keeps their texts.
    ZIRKPopupHandler::handleMenuResult (Item::itemForgetMidi, context);
    EXPECT_EQ (p.getMidiMappingParameterIndex (20), -1);
    EXPECT_EQ (p.getMidiMappingParameterIndex (21), -1);
    EXPECT_EQ (p.getMidiMappingParameterId (20), cutoffId);
    EXPECT_EQ (p.getMidiMappingParameterId (21), cutoffId);
    // A mapping still alive would move the cutoff to about 100 / 127, or 0.79. The 0 is still the
    // one set through controller 20, so the learning message with value 64 did not move the
    // parameter either.
    playBlock (p, controller (21, 100));
    EXPECT_NEAR (cutoff.getValue(), 0.0f, 1e-6);

    // A plain slider learns without a parameter (9999) and its controller is handed to the editor.
    ZIRKSlider plain ("c_wheelSetting");
    bind (e, plain, {}, { 10, 10, 40, 40 });
    learn (p, plain, 30);
    // The control is mapped, but to no parameter. This constant tells that apart from -1, which
    // means the controller is not mapped at all.
    EXPECT_EQ (p.getMidiMappingParameterIndex (30), MidiMappingEntry::NoParameterTarget);
    p.completePendingMidiLearn();
    playBlock (p, controller (30, 127));
    EXPECT_TRUE (p.isMidiControlTargetPending());
    EXPECT_EQ (p.getMidiControlTargetId(), "c_wheelSetting");

    // The two table resets.
    ZIRKPopupHandler::handleMenuResult (Item::itemClearMidiMappings, context);
    // Checks the whole table, not just the controllers learned above.
    for (int cc = 0; cc < 128; ++cc)
        EXPECT_EQ (p.getMidiMappingParameterIndex (cc), -1) << cc;
    ZIRKPopupHandler::handleMenuResult (Item::itemDefaultMidiMappings, context);
    // The table was emptied just before, so this entry comes from the defaults. Controller 5 is
    // portamento time in the MIDI standard.
    EXPECT_EQ (p.getMidiMappingParameterIndex (5), e.parameter ("m_fPortamento").getParameterIndex());

    // A result that arrives after the control has gone does nothing.
    ZIRKPopupHandler::MenuContext stale;
    {
        // The knob is destroyed at the end of this block while stale lives on, as when a menu
        // outlasts its control.
        ZIRKParameterSlider gone (cutoffId);
        bind (e, gone, cutoffId);
        menuOf (gone, stale);
    }
    cutoff.setValueNotifyingHost (0.3f);
    ZIRKPopupHandler::handleMenuResult (Item::itemResetToDefault, stale);
    EXPECT_FLOAT_EQ (cutoff.getValue(), 0.3f);
}

TEST (NebulorPopupMenu, LearnHighlightFollowsThePendingLearn)
{
    OpenEditor e;
    ZIRKParameterSlider knob (cutoffId);
    bind (e, knob, cutoffId);
    ZIRKPopupHandler::MenuContext context;
    menuOf (knob, context);
    EXPECT_FALSE (ZIRKPopupHandler::isMidiLearnTarget (e.processor.get(), knob));
    // The learn helper would not do here: it also plays a controller, which completes the learn
    // and leaves nothing pending.
    ZIRKPopupHandler::handleMenuResult (Item::itemLearnMidi, context);
    EXPECT_TRUE (ZIRKPopupHandler::isMidiLearnTarget (e.processor.get(), knob));
    // Forget also ends a learn that no controller has answered yet.
    ZIRKPopupHandler::handleMenuResult (Item::itemForgetMidi, context);
    EXPECT_FALSE (ZIRKPopupHandler::isMidiLearnTarget (e.processor.get(), knob));
}

// The value editor is tried with a parameter id, where the parameter must change in one host
// gesture, and without one, where the slider itself is set.
TEST (NebulorValueEditors, TypedValuesReachTheParameterOrTheSlider)
{
    OpenEditor e;
    auto& p = *e.processor;
    ZIRKParameterSlider knob ("m_fFilterReso_Filter1");
    bind (e, knob, "m_fFilterReso_Filter1");
    auto& resonance = e.parameter ("m_fFilterReso_Filter1");

    struct Case { const char* text; float expected; };
    for (auto c : { Case { "25", 25.0f }, Case { "60.5", 60.5f } })
    {
        // A new recorder for each case, so that its shape covers one edit. It starts before the
        // editor is made, so a value sent on opening or by setText would show up too.
        HostRecorder host (p, resonance.getParameterIndex());
        ZIRKManualValueEditor editor (&p, resonance.paramID, &knob);
        editor.setText (c.text);
        // All of the text is selected, so the first key typed replaces it.
        EXPECT_EQ (editor.getTextEditor().getHighlightedText(), c.text);
        editor.apply();
        EXPECT_NEAR (resonance.convertFrom0to1 (resonance.getValue()), c.expected, 1e-4) << c.text;
        EXPECT_EQ (host.shape(), "bve");
    }

    ZIRKSlider plain ("c_plain");
    plain.setRange (0.0, 1.0);
    bind (e, plain, {}, { 10, 10, 40, 40 });
    // Text without a number is applied as 0, not refused: "abc" takes the slider from 0.9 to 0.
    for (auto c : { Case { "0.25", 0.25f }, Case { "abc", 0.0f } })
    {
        plain.setValue (0.9);
        ZIRKManualValueEditor editor (&p, {}, &plain);
        editor.setText (c.text);
        editor.apply();
        EXPECT_FLOAT_EQ ((float) plain.getValue(), c.expected) << c.text;
    }
}

// The dual editor turns a range into a parameter value and a slot amount. Unipolar, the value is
// the start and the amount is end minus start. Bipolar, the value is the middle and the amount is
// half the width.
TEST (NebulorValueEditors, ModulationRangeBecomesValueAmountAndPolarity)
{
    OpenEditor e;
    auto& p = *e.processor;
    const juce::String id ("m_fFilterReso_Filter1");
    ZIRKParameterSlider knob (id);
    bind (e, knob, id);
    auto& parameter = e.parameter (id);
    // Gives the destination a slot for the editor to change. No case expects an amount of 10, so
    // an apply that left the slot alone would fail.
    setSlot (p, 1, "LFO1", p.getModDestinationIndex (id), 10.0f, "Bipolar");
    const double min = knob.getMinimum(), span = knob.getMaximum() - knob.getMinimum();
    auto at = [&] (double proportion) { return juce::String (min + proportion * span); };

    // Start and end as proportions of the knob's range.
    struct Case { double start, end; bool unipolar; double value; float amount; int polarity; };
    // Polarity 0 is unipolar, 1 is bipolar. Row one: 0.7 - 0.2 = 0.5, so 50. Row two: the middle
    // of 0.2 and 0.8 is 0.5, half the width is 0.3, so 30. Row three: 0.2 - 0.8 = -0.6, so -60,
    // the sign giving the direction. Row four: 300 percent is held at 100.
    const Case cases[] = {
        { 0.2, 0.7, true, 0.2, 50.0f, 0 },
        { 0.2, 0.8, false, 0.5, 30.0f, 1 },
        { 0.8, 0.2, true, 0.8, -60.0f, 0 },   // end below start
        { 0.0, 3.0, true, 0.0, 100.0f, 0 },   // wider than the range: clamped
    };
    for (auto& c : cases)
    {
        ZIRKManualDualValueEditor editor (&p, id, &knob);
        editor.setStartText (at (c.start));
        editor.setEndText (at (c.end));
        editor.setPolarity (c.unipolar ? 0 : 1);
        editor.apply();
        const auto slot = p.getEngine().getSettings().getModMatrixSlotValues (0);
        EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getValue()), min + c.value * span, span * 1e-4) << c.start << ".." << c.end;
        EXPECT_NEAR (slot.value, c.amount, 1e-3) << c.start << ".." << c.end;
        EXPECT_EQ (slot.polarity, c.polarity) << c.start << ".." << c.end;
    }
}

TEST (NebulorValueEditors, MenuOpensThemInACallOutAndEscapeLeavesTheValue)
{
    if (! hasDisplay())
        GTEST_SKIP() << "no X display; run under xvfb-run";
    OpenEditor e;
    e.show();
    ZIRKParameterSlider knob (cutoffId);
    bind (e, knob, cutoffId);
    auto& cutoff = e.parameter (cutoffId);
    cutoff.setValueNotifyingHost (0.4f);
    ZIRKPopupHandler::MenuContext context;
    menuOf (knob, context);

    ZIRKPopupHandler::handleMenuResult (Item::itemTypeInValue, context);
    pump (50);
    juce::CallOutBox* box = nullptr;
    // The box is a child of the main component, not a window of its own, so it is looked for among
    // the children.
    for (auto* child : e.main().getChildren())
        if (auto* b = dynamic_cast<juce::CallOutBox*> (child))
            box = b;
    ASSERT_NE (box, nullptr);
    ZIRKManualValueEditor* editor = nullptr;
    for (auto* child : box->getChildren())
        if (auto* v = dynamic_cast<ZIRKManualValueEditor*> (child))
            editor = v;
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 300);
    EXPECT_EQ (editor->getHeight(), 30);
    EXPECT_EQ (editor->getTextEditor().getText(), cutoff.getText (0.4f, 200));

    // Leaves a changed text in the field, so an escape that applied it would move the value off
    // 0.4.
    editor->getTextEditor().setText ("20000");
    editor->textEditorEscapeKeyPressed (editor->getTextEditor());
    // The dismissed box is removed through the message loop, which has to run before the children
    // are checked.
    pump (100);
    EXPECT_FLOAT_EQ (cutoff.getValue(), 0.4f);
    for (auto* child : e.main().getChildren())
        EXPECT_EQ (dynamic_cast<juce::CallOutBox*> (child), nullptr);
}

TEST (NebulorValueBubble, ShowsTheValueWhileALeftDragRuns)
{
    OpenEditor e;
    ZIRKParameterSlider knob (cutoffId);
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    bind (e, knob, cutoffId);

    drag (knob, { 30, 30 }, { { 30, 35 }, { 30, 40 }, { 30, 45 }, { 30, 50 } }, left, 40);
    auto* bubble = knob.getPopupHandler().getValueBubble();
    ASSERT_NE (bubble, nullptr);
    // As a child of the knob, the bubble would be clipped to the knob's 60 by 60 pixels.
    EXPECT_EQ (bubble->getParentComponent(), &e.main());
    EXPECT_TRUE (bubble->isVisible());
    // The drag is over by now and the bubble is still visible, so it outlasts the release of the
    // button.
    EXPECT_FALSE (knob.getPopupHandler().isDragging());

    // A second knob is needed because the first already has a bubble, and its pointer could not
    // tell whether a right drag had made one.
    ZIRKParameterSlider other (cutoffId);
    bind (e, other, cutoffId, { 200, 100, 60, 60 });
    drag (other, { 30, 30 }, { { 30, 35 }, { 30, 40 }, { 30, 45 } }, right, 40);
    EXPECT_EQ (other.getPopupHandler().getValueBubble(), nullptr) << "a right drag shows no bubble";
}
