/*
 * Drives the synth editor's pop-up panels through a real window and processor and checks where
 * they open, what they show, what they write and how they close. The tests use the window's own
 * controls, then read three places: the parameter objects, the popup's widgets, and the window's
 * popup pointer, which is null while that popup is closed. Parameter writes are expected to arrive
 * at once, whereas widgets follow only after tick(), and asynchronous notifications need pump().
 * Closing or switching can replace a popup, so later steps fetch it from the window again instead
 * of keeping an old reference.
 */
#include <gtest/gtest.h>

#include "../ZelindeEngineFixture.h"
#include "../ZelindeTestHome.h"
#include "EditorTestSupport.h"
#include "WindowFixture.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/mainwindow/DisplayConversions.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

#include <atomic>
#include <memory>
#include <thread>

namespace
{
// Base fixture for the popup tests. It adds short ways to the slot parameters and the learn
// handler, plus helpers that stand in for a user's edit or an incoming controller.
class Popups : public zelindeuitest::WindowFixture
{
protected:
    // The slot belongs to the processor's data, not the window, so tests can still use it after
    // window.reset().
    SlotParameters& slot() { return *processor->get_synth_data()->slot; }
    MIDILearnHandler& learn() { return *processor->get_midi_learn_handler(); }

    // Where a component's top-left corner lies in the window.
    juce::Point<int> in_window (juce::Component& c) { return window->getLocalPoint (&c, juce::Point<int>()); }

    // What a drag or a wheel turn of a knob ends in.
    static void edit (juce::Slider& s)
    {
        // Steps by a tenth of the range, and downwards if the step up would pass the maximum, so
        // the value changes wherever the knob stands. On a 0 to 1 knob, 0.5 becomes 0.6 but 0.95
        // becomes 0.85. The synchronous notification means listeners have run by the time this
        // returns.
        const double step = (s.getMaximum() - s.getMinimum()) / 10.0;
        s.setValue (s.getValue() + (s.getValue() + step <= s.getMaximum() ? step : -step), juce::sendNotificationSync);
    }

    // Sends one controller message on channel 1 at the first sample of a 256-sample stereo block,
    // straight through processBlock, so its effect on parameters can be read as soon as this
    // returns.
    void play_controller (int number, int value)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
        processor->processBlock (buffer, midi);
    }
};
} // namespace

TEST (MidiControllerPopupList, NamesPitchWheelControllersAndNotes)
{
    // One number covers three kinds of source. 0 is the pitch wheel, 1 to 127 are controllers
    // shown one higher (7 gives "8-C"), and from 128 on they are notes counted from 1 (129 - 127
    // gives "2-N"). The rows sit on both sides of the borders at 0/1 and 127/128.
    const std::pair<int, const char*> rows[] = { { 0, "PW" },      { 1, "2-C" },   { 7, "8-C" },  { 126, "127-C" },
                                                 { 127, "128-C" }, { 128, "1-N" }, { 129, "2-N" }, { 255, "128-N" } };
    for (auto [number, text] : rows)
        EXPECT_EQ (Zelinde_Ui_MainwindowPopup::controller_text (number), text) << number;
}

TEST_F (Popups, ControllerPopupOpensUnderTheLearnedSliderAndItsChoiceIsHeardAfterLearnEnds)
{
    auto& dual = *window->filter_cutoff_slider_1;
    auto& cutoff = *dual.front_parameter;

    // Without MIDI learn an edit opens nothing.
    edit (*dual.front_slider);
    EXPECT_EQ (window->midi_assign_popup, nullptr);

    // Learning is switched on before the value is saved, so the comparison below covers only what
    // the edit itself does.
    learn().toggle_learning();
    const float before = cutoff.get_value();
    edit (*dual.front_slider);
    EXPECT_EQ (cutoff.get_value(), before) << "a learning edit moves nothing";
    EXPECT_EQ (learn().learning_parameter.load(), &cutoff);
    // ASSERT rather than EXPECT, because the next line dereferences the pointer and the test must
    // stop here if no popup opened.
    ASSERT_NE (window->midi_assign_popup, nullptr);
    auto& popup = *window->midi_assign_popup;
    EXPECT_EQ (popup.getParentComponent(), window.get());
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.midi_control, cutoff.midi_control.get());

    // 80 x 95 design units at the window's scale, centred under the slider.
    const float sx = (float) window->getWidth() / 1465.0f, sy = (float) window->getHeight() / 1210.0f;
    auto& slider = *dual.front_slider;
    EXPECT_EQ (popup.getWidth(), (int) (80.0f * sx));
    EXPECT_EQ (popup.getHeight(), (int) (95.0f * sy));
    // Both widths are halved as integers before they are subtracted. With a slider 51 wide and a
    // popup 40 wide the offset is 25 - 20 = 5; halving the difference in one go could land a pixel
    // away for other sizes.
    EXPECT_EQ (popup.getX(), in_window (slider).x + slider.getWidth() / 2 - popup.getWidth() / 2);
    EXPECT_EQ (popup.getY(), in_window (slider).y + slider.getHeight());
    // The popup takes over the slider's property "0"; a slider without one gives a void var, and
    // the popup then carries 8.
    const auto section = slider.getProperties()["0"];
    EXPECT_EQ (popup.getProperties()["0"], section.isVoid() ? juce::var (8) : section);
    EXPECT_EQ (popup.close_button->getProperties()["0"], popup.getProperties()["0"]);

    auto& combo = *popup.controller_combo;
    ASSERT_EQ (combo.getNumItems(), 256);
    // Item ids are one above the index because a JUCE combo box uses id 0 for "nothing selected".
    // The index itself is the controller number, and 127 and 128 check the step from controllers
    // to notes.
    for (int index : { 0, 1, 7, 127, 128, 255 })
    {
        EXPECT_EQ (combo.getItemId (index), index + 1);
        EXPECT_EQ (combo.getItemText (index), Zelinde_Ui_MainwindowPopup::controller_text (index));
    }
    EXPECT_EQ (popup.close_button->getButtonText(), "ESC X");

    // No controller yet: "NR"; one assigned from elsewhere shows on the next tick.
    tick();
    EXPECT_EQ (combo.getSelectedId(), 0);
    EXPECT_EQ (combo.getText(), "");
    EXPECT_EQ (combo.getTextWhenNothingSelected(), "NR");
    // Sets the control directly, without touching the popup, so only the refresh in tick() can
    // bring the new text into the box.
    cutoff.midi_control->set_controller (7, {}, processor.get());
    tick();
    EXPECT_EQ (combo.getText(), "8-C");

    // Picking an item as the menu does (asynchronous notification) assigns that number.
    combo.setSelectedItemIndex (21, juce::sendNotificationAsync);
    zelindeuitest::pump();
    EXPECT_EQ (cutoff.midi_control->controller, 21);
    EXPECT_EQ (learn().learning_parameter.load(), &cutoff) << "learning goes on";
    tick();
    EXPECT_EQ (combo.getText(), "22-C");

    // ESC X ends learning and closes the popup; the controller then moves the cutoff.
    zelindeuitest::click (*popup.close_button);
    EXPECT_EQ (window->midi_assign_popup, nullptr);
    EXPECT_EQ (learn().learning_parameter.load(), nullptr);
    EXPECT_FALSE (learn().is_learning.load());
    EXPECT_EQ (window->look_and_feel->midi_learn_component, nullptr);
    EXPECT_TRUE (learn().highlighted_components.isEmpty());
    // The full controller range has to span the full parameter range: 127 gives the maximum and 0
    // the minimum. It also shows that the number picked in the list outlives the popup.
    play_controller (21, 127);
    EXPECT_EQ (cutoff.get_value(), cutoff.info->max_value);
    play_controller (21, 0);
    EXPECT_EQ (cutoff.get_value(), cutoff.info->min_value);
}

// JUCE closes the list's menu first and reports the pick later: a refresh in between must not
// put the old controller back.
TEST_F (Popups, ControllerPopupPickWinsOverARefreshBeforeItsReport)
{
    learn().toggle_learning();
    auto& dual = *window->filter_cutoff_slider_1;
    auto& control = *dual.front_parameter->midi_control;
    edit (*dual.front_slider);
    ASSERT_NE (window->midi_assign_popup, nullptr);
    auto& combo = *window->midi_assign_popup->controller_combo;

    struct Row
    {
        int before, pick, refreshes;
    };
    // A before of -1 means no controller, which matches the index JUCE gives for an empty
    // selection. The other rows cover pitch wheel 0, the last note 255, the 127/128 border and up
    // to three refreshes before the report.
    const Row rows[] = { { -1, 21, 1 }, { 7, 21, 1 }, { 21, 0, 1 }, { 0, 255, 2 }, { 255, 128, 3 }, { 128, 127, 1 } };
    for (const auto& row : rows)
    {
        // Puts control and box into the row's starting state, so a row doesn't depend on the pick
        // before it. The ASSERT below stops the test if that state isn't reached, since the
        // outcome would then prove nothing.
        control.set_controller (row.before, {}, processor.get());
        tick();
        ASSERT_EQ (combo.getSelectedItemIndex(), row.before) << row.before;

        combo.setSelectedItemIndex (row.pick, juce::sendNotificationAsync); // the menu's callback
        // In the row { 7, 21, 1 } the box already shows 21 while the control still holds 7. A
        // refresh that simply copied the control into the box would select 7 again, and the late
        // report would then assign 7 instead of 21.
        for (int i = 0; i < row.refreshes; ++i)
            tick();
        zelindeuitest::pump();
        EXPECT_EQ (control.controller, row.pick) << row.before << " -> " << row.pick;
        // One more refresh after the report makes sure that control and box agree and the pick
        // stays on show.
        tick();
        EXPECT_EQ (combo.getText(), Zelinde_Ui_MainwindowPopup::controller_text (row.pick)) << row.pick;
    }

    // With no pick on its way, a controller learnt elsewhere still shows on the next tick.
    control.set_controller (9, {}, processor.get());
    tick();
    EXPECT_EQ (combo.getText(), "10-C");
}

TEST_F (Popups, ControllerPopupChoosingPitchWheelAssignsZeroAndAnotherControlReplacesIt)
{
    learn().toggle_learning();
    edit (*window->filter_cutoff_slider_1->front_slider);
    ASSERT_NE (window->midi_assign_popup, nullptr);
    auto* first = window->midi_assign_popup.get();
    // Index 0 is a real assignment, the pitch wheel, and must not be taken for "no controller",
    // which is -1. The synchronous notification lets the result be read without pumping.
    first->controller_combo->setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (window->filter_cutoff_slider_1->front_parameter->midi_control->controller, 0);

    // Learning is still on, so editing a second knob has to move the popup to that knob's control.
    // The check reads the popup from the window again, as the pointer in first may no longer be
    // valid.
    edit (*window->filter_resonance_slider_1->front_slider);
    ASSERT_NE (window->midi_assign_popup, nullptr);
    EXPECT_EQ (window->midi_assign_popup->midi_control,
               window->filter_resonance_slider_1->front_parameter->midi_control.get());

    // Escape ends learning and closes it; the window closes cleanly with a popup open again.
    EXPECT_TRUE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (window->midi_assign_popup, nullptr);
    learn().toggle_learning();
    edit (*window->filter_cutoff_slider_1->front_slider);
    ASSERT_NE (window->midi_assign_popup, nullptr);
    tick();
    // Destroys the window with a popup still open. The processor lives on, so an entry left in its
    // refresher would refer to a deleted component; the size of 0 shows that window and popup both
    // signed off.
    window.reset();
    EXPECT_EQ (processor->get_refresher()->size(), 0);
}

TEST_F (Popups, OptionPopupBesideTheTopButtonKeepsAtMostOneChoiceOn)
{
    // This popup opens on hover, not on a click, so the test sends mouseEnter to the button that
    // sits on the shuffle slider.
    auto& top = *window->shuffle_slider->get_top_button();
    top.mouseEnter (zelindeuitest::mouse_at (top, { 2.0f, 2.0f }, { 2.0f, 2.0f }));
    ASSERT_NE (window->option_popup, nullptr);
    auto& popup = *window->option_popup;
    EXPECT_EQ (popup.getParentComponent(), window.get());
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (popup.option_a_button->getButtonText(), "FORCED ON");
    EXPECT_EQ (popup.option_b_button->getButtonText(), "FORCED OFF");
    EXPECT_TRUE (popup.option_a_button->getTooltip().isNotEmpty());
    EXPECT_EQ (popup.option_a_button->getProperties()["0"], juce::var (5));

    // 140 x 90 design units, right of the button and centred on it.
    const float sx = (float) window->getWidth() / 1465.0f, sy = (float) window->getHeight() / 1210.0f;
    EXPECT_EQ (popup.getWidth(), (int) (140.0f * sx));
    EXPECT_EQ (popup.getHeight(), (int) (90.0f * sy));
    EXPECT_EQ (popup.getX(), in_window (top).x + top.getWidth());
    // Here both heights are halved as integers, which lines up the vertical centres; horizontally
    // the popup starts exactly at the button's right edge.
    EXPECT_EQ (popup.getY(), in_window (top).y + top.getHeight() / 2 - popup.getHeight() / 2);

    auto& on = *slot().arp_ON_always;
    auto& off = *slot().arp_OFF_always;
    struct Step
    {
        bool click_a;
        bool on_after, off_after;
    };
    // The steps build on each other, so their order matters: A turns on, B takes over from A, B
    // again leaves neither on, and A can then be lit afresh from that empty state. No row has both
    // switches on.
    const Step steps[] = { { true, true, false },   // lights "FORCED ON"
                           { false, false, true },  // the other choice clears it
                           { false, false, false }, // clicking the lit choice turns both off
                           { true, true, false } };
    int row = 0;
    for (const auto& step : steps)
    {
        zelindeuitest::click (step.click_a ? *popup.option_a_button : *popup.option_b_button);
        // The switches are read straight after the click, but the button lights only after tick(),
        // because the lights are brought up to date by the refresh.
        EXPECT_EQ (on.is_on(), step.on_after) << row;
        EXPECT_EQ (off.is_on(), step.off_after) << row;
        tick();
        EXPECT_EQ (light (*popup.option_a_button), step.on_after ? 1 : 0) << row;
        EXPECT_EQ (light (*popup.option_b_button), step.off_after ? 1 : 0) << row;
        ++row;
    }

    // Hovering the same button again while the popup is open keeps no second popup.
    top.mouseEnter (zelindeuitest::mouse_at (top, { 2.0f, 2.0f }, { 2.0f, 2.0f }));
    // This asks only that a popup is open, not that it is the same object, so the lines below go
    // through window->option_popup rather than the popup reference.
    ASSERT_NE (window->option_popup, nullptr);

    // The pointer leaving the popup closes it.
    window->option_popup->mouseExit (zelindeuitest::mouse_at (*window->option_popup, { -5.0f, 5.0f }, {}));
    EXPECT_EQ (window->option_popup, nullptr);

    // So does the pointer reaching the window's background.
    top.mouseEnter (zelindeuitest::mouse_at (top, { 2.0f, 2.0f }, { 2.0f, 2.0f }));
    ASSERT_NE (window->option_popup, nullptr);
    window->mouseEnter (zelindeuitest::mouse_at (*window, { 3.0f, 3.0f }, {}));
    EXPECT_EQ (window->option_popup, nullptr);
}

// The pointer leaving the ARP/SEQ button: into the popup beside it keeps the popup, onto any
// other control closes it.
TEST_F (Popups, OptionPopupClosesWhenThePointerLeavesTheButtonForAnotherControl)
{
    auto& dual = *window->shuffle_slider;
    auto& top = *dual.get_top_button();
    // Hovers the button, which opens the popup if it is closed, then tells the button that the
    // pointer left it towards a point inside another component. The button itself has to work out
    // what lies under that point.
    auto leave_to = [&] (juce::Component& over, juce::Point<int> at) {
        top.mouseEnter (zelindeuitest::mouse_at (top, { 2.0f, 2.0f }, { 2.0f, 2.0f }));
        EXPECT_NE (window->option_popup, nullptr);
        // The exit event must be in the button's own coordinates, so the point is converted from
        // the target's space. If the target's corner lies 100 pixels right of the button's and
        // level with it, its point (20, 10) becomes (120, 10).
        const auto in_top = top.getLocalPoint (&over, at).toFloat();
        top.mouseExit (zelindeuitest::mouse_at (top, in_top, {}, {}));
    };
    // The popup has to be open before leave_to is called, because its size is needed for the
    // target point.
    top.mouseEnter (zelindeuitest::mouse_at (top, { 2.0f, 2.0f }, { 2.0f, 2.0f }));
    ASSERT_NE (window->option_popup, nullptr);
    auto* popup = window->option_popup.get();
    leave_to (*popup, { popup->getWidth() / 2, popup->getHeight() / 2 });
    // Comparing the pointer, not just testing for null, ties the result to the popup that was open
    // before.
    EXPECT_EQ (window->option_popup.get(), popup) << "the pointer went over the popup";

    struct Row
    {
        const char* what;
        juce::Component* over;
    };
    // The first row is the knob in the same dual slider as the button: even this close neighbour
    // counts as another control and closes the popup.
    const Row rows[] = { { "its own knob", dual.front_slider.get() },
                         { "the BPM knob", window->bpm_slider->front_slider.get() },
                         { "the octave knob", window->octave_offset_slider->front_slider.get() },
                         { "a filter's cutoff", window->filter_cutoff_slider_1->front_slider.get() } };
    for (const auto& row : rows)
    {
        // The popup is closed at the end of each pass and opened again by the hover inside
        // leave_to, so the rows don't depend on one another.
        leave_to (*row.over, row.over->getLocalBounds().getCentre());
        EXPECT_EQ (window->option_popup, nullptr) << row.what;
    }
}

//==============================================================================
namespace
{
// Fixture for the envelope popup, with helpers to open it and to read the curve it has drawn.
class EnvelopePopup : public Popups
{
protected:
    // Both indices count from 0 while the window's button names count from 1: input_env (1, 0)
    // belongs to input_env_popup_button_2_1.
    ENVData& input_env (int f, int k) { return *processor->get_synth_data()->filters[f]->input_envs[k]; }

    // Call this only while that envelope's popup is closed, since a click on the button of an open
    // popup closes it. The reference holds until the popup closes or switches to another envelope.
    Zelinde_Ui_ENVPopup& open_1_1()
    {
        zelindeuitest::click (*window->input_env_popup_button_1_1);
        EXPECT_NE (window->env_popup, nullptr);
        return *window->env_popup;
    }

    // Paints the popup as the screen would and hands back the curve it drew.
    static juce::Array<float> curve_of (Zelinde_Ui_ENVPopup& popup)
    {
        // The samples are filled in while painting, so the snapshot is taken for that effect and
        // its image is dropped. The array is returned by value, so a curve kept by a test doesn't
        // change when the popup is drawn again.
        popup.createComponentSnapshot (popup.getLocalBounds());
        return popup.curve_samples;
    }

    // Returns the first of several equal maxima, because only a strictly larger sample replaces
    // the best: { 0, 0.5, 1, 1, 0.2 } gives 2. For an envelope that is the end of the attack even
    // if the level stays at its peak. An empty curve gives 0.
    static int peak_index (const juce::Array<float>& curve)
    {
        int best = 0;
        for (int i = 1; i < curve.size(); ++i)
            if (curve[i] > curve[best])
                best = i;
        return best;
    }
};
} // namespace

TEST_F (EnvelopePopup, OpensUnderItsButtonAndAnEditReshapesTheDrawnCurve)
{
    // No audio block has run: the curve comes from the set values alone.
    auto& env = input_env (0, 0);
    env.attack->set_value (0.1f);
    env.decay->set_value (0.2f);
    env.sustain->set_value (0.5f);
    auto& popup = open_1_1();
    EXPECT_EQ (popup.envelope, &env);
    EXPECT_EQ (popup.getParentComponent(), window.get());
    EXPECT_TRUE (popup.isVisible());
    EXPECT_EQ (light (*window->input_env_popup_button_1_1), 1);
    EXPECT_EQ (light (*window->input_env_popup_button_1_2), 0);

    // 710 x 190 design units under the button, the notch 30 units right of the button's edge.
    const float sx = (float) window->getWidth() / 1465.0f, sy = (float) window->getHeight() / 1210.0f;
    auto& button = *window->input_env_popup_button_1_1;
    EXPECT_EQ (popup.getWidth(), (int) (710.0f * sx));
    EXPECT_EQ (popup.getHeight(), (int) (190.0f * sy));
    EXPECT_TRUE (popup.notch_left);
    // The popup starts 10 design units left of the button, scaled by the popup's own width after
    // it was cut to whole pixels: a width of 355 gives 10 * 355 / 710 = 5 pixels.
    EXPECT_EQ (popup.getX(), in_window (button).x - (int) (10.0f * (float) popup.getWidth() / 710.0f));
    EXPECT_EQ (popup.getY(), in_window (button).y + button.getHeight());
    EXPECT_EQ (popup.attack_slider->getProperties()["0"], juce::var (2));

    const auto before = curve_of (popup);
    ASSERT_FALSE (before.isEmpty());
    EXPECT_NEAR (before[peak_index (before)], 1.0f, 1e-3);
    EXPECT_NEAR (before[before.size() / 2], 0.5f, 1e-3) << "the sustain second";
    const double rate = 48000.0;
    // The peak's sample index has to match the attack time at 48 samples per millisecond, so 400
    // ms puts it near 19200. The tolerance is 96 samples, or 2 ms.
    EXPECT_NEAR (peak_index (before), env_value_to_ms (env.attack->get_value()) * rate / 1000.0, rate * 0.002);

    // A longer attack through the popup's slider: the envelope, its mirror and the curve follow.
    const float attack = (float) ms_to_env_value (400.0);
    // One slider move has to reach two parameters: the envelope's own attack and the slot's
    // mirror, through which a controller can move it. Both are read before any tick.
    popup.attack_slider->setValue (attack, juce::sendNotificationSync);
    EXPECT_NEAR (env.attack->get_value(), attack, 1e-3);
    EXPECT_NEAR (slot().midi_env_attack->get_value(), attack, 1e-3);
    tick();
    EXPECT_TRUE (popup.attack_value->getText().endsWith ("ms"));
    EXPECT_TRUE (popup.isTimerRunning()) << "the curve is redrawn after a change";
    const auto after = curve_of (popup);
    EXPECT_NEAR (peak_index (after), env_value_to_ms (env.attack->get_value()) * rate / 1000.0, rate * 0.002);
    // The time axis grows with the envelope: a longer attack adds samples rather than squeezing
    // the curve into the same length.
    EXPECT_GT (after.size(), before.size());

    // The drawn pixels change too, inside the curve area only.
    auto& area = *popup.curve_area;
    // The snapshot is cut to the curve area, so a moved knob or a new value text outside it can't
    // count as a change in the curve.
    auto picture = [&] { return popup.createComponentSnapshot (area.getBounds()); };
    const auto old_picture = picture();
    popup.decay_slider->setValue (0.0, juce::sendNotificationSync);
    const auto new_picture = picture();
    int changed = 0;
    for (int y = 0; y < old_picture.getHeight(); ++y)
        for (int x = 0; x < old_picture.getWidth(); ++x)
            changed += old_picture.getPixelAt (x, y) != new_picture.getPixelAt (x, y);
    // Asks for more than 20 changed pixels, so a stray pixel isn't enough to pass; the curve
    // itself must have been redrawn with the decay at 0.
    EXPECT_GT (changed, 20);
    tick();
    EXPECT_EQ (popup.decay_value->getText(), "OFF");
}

TEST_F (EnvelopePopup, ValueTextsAndTypedValues)
{
    auto& env = input_env (0, 0);
    auto& popup = open_1_1();
    // The format depends on the size: 45.67 ms keeps one decimal and 123.45 ms keeps none. The two
    // ends of the range read "1ms" and "5000ms".
    const std::pair<double, const char*> times[] = {
        { 0.0, "1ms" }, { 1.0, "5000ms" }, { ms_to_env_value (45.67), "45.7ms" }, { ms_to_env_value (123.45), "123ms" }
    };
    for (auto [value, text] : times)
    {
        env.attack->set_value ((float) value);
        env.release->set_value ((float) value);
        tick();
        EXPECT_EQ (popup.attack_value->getText(), text) << value;
        EXPECT_EQ (popup.release_value->getText(), text) << value;
    }
    env.decay->set_value (0.0f);
    // The sustain time shown in the popup is held in the envelope's retrigger parameter, and its
    // top value reads "UNLTD". In the same way a decay of 0 reads "OFF" rather than a time.
    env.retrigger->set_value (1.0f);
    env.sustain->set_value (0.5f);
    tick();
    EXPECT_EQ (popup.decay_value->getText(), "OFF");
    EXPECT_EQ (popup.sustain_time_value->getText(), "UNLTD");
    EXPECT_EQ (popup.sustain_value->getText(), "50");
    EXPECT_DOUBLE_EQ (popup.decay_slider->getValue(), 0.0);

    // Typed values go through the slider to the envelope and its mirror.
    popup.attack_value->setText ("250", juce::sendNotificationSync);
    zelindeuitest::pump();
    EXPECT_NEAR (env.attack->get_value(), ms_to_env_value (250.0), 2e-4);
    EXPECT_NEAR (slot().midi_env_attack->get_value(), ms_to_env_value (250.0), 1e-3);
    popup.sustain_value->setText ("25", juce::sendNotificationSync);
    zelindeuitest::pump();
    EXPECT_NEAR (env.sustain->get_value(), 0.25f, 1e-3);
    popup.release_value->setText ("fast", juce::sendNotificationSync);
    zelindeuitest::pump();
    EXPECT_NEAR (env.release->get_value(), 0.0f, 1e-6) << "not a number reads as 0 ms";
}

TEST_F (EnvelopePopup, MirrorsDriveTheOpenEnvelopeOnlyAndLearnWritesNothing)
{
    auto& env = input_env (0, 0);
    auto& other = input_env (1, 0);
    auto& popup = open_1_1();
    // A mirror is a slot parameter that stands for one value of whichever envelope is open.
    // Writing to it changes the envelope at once, without a tick; only the popup's slider waits
    // for the refresh.
    slot().midi_env_release->set_value (0.7f);
    EXPECT_FLOAT_EQ (env.release->get_value(), 0.7f);
    slot().midi_env_sustain_time->set_value (0.3f);
    EXPECT_FLOAT_EQ (env.retrigger->get_value(), 0.3f);
    tick();
    EXPECT_NEAR (popup.release_slider->getValue(), 0.7, 1e-6);

    // While MIDI learn runs a slider edit arms the mirror and moves nothing.
    learn().toggle_learning();
    const float attack = env.attack->get_value();
    popup.attack_slider->setValue (0.9, juce::sendNotificationSync);
    EXPECT_EQ (env.attack->get_value(), attack);
    // Learning arms the mirror, not the envelope's own attack, so a learned controller follows the
    // popup to whichever envelope is open.
    EXPECT_EQ (learn().learning_parameter.load(), slot().midi_env_attack);
    ASSERT_NE (window->midi_assign_popup, nullptr);
    EXPECT_EQ (window->midi_assign_popup->midi_control, slot().midi_env_attack->midi_control.get());

    // Another envelope takes over the mirrors; a closed popup leaves them driving nothing.
    learn().clear();
    // The switch has to set the mirrors to the new envelope's values. If they kept the old ones,
    // the release of 0.7 from the first envelope could leak into the second; instead each envelope
    // keeps its own value.
    zelindeuitest::click (*window->input_env_popup_button_2_1);
    ASSERT_NE (window->env_popup, nullptr);
    EXPECT_EQ (window->env_popup->envelope, &other);
    EXPECT_EQ (light (*window->input_env_popup_button_1_1), 0);
    EXPECT_EQ (light (*window->input_env_popup_button_2_1), 1);
    EXPECT_FLOAT_EQ (slot().midi_env_release->get_value(), other.release->get_value()) << "the mirrors take its values";
    slot().midi_env_release->set_value (0.1f);
    EXPECT_FLOAT_EQ (other.release->get_value(), 0.1f);
    EXPECT_FLOAT_EQ (env.release->get_value(), 0.7f);
    zelindeuitest::click (*window->input_env_popup_button_2_1);
    EXPECT_EQ (window->env_popup, nullptr);
    EXPECT_EQ (light (*window->input_env_popup_button_2_1), 0);
    // The popup is closed now, so this write must go nowhere: the envelope keeps the 0.1 it
    // received while it was open.
    slot().midi_env_release->set_value (0.9f);
    EXPECT_FLOAT_EQ (other.release->get_value(), 0.1f);
}

TEST_F (EnvelopePopup, AMirrorMovedOnAnotherThreadWhilePopupsOpenAndClose)
{
    std::atomic<bool> running { true };
    // Stands in for host automation that moves the mirrors from a thread of its own while the main
    // thread opens and deletes popups. It captures locals by reference, so it must be joined
    // before they go out of scope.
    std::thread automation ([&] {
        for (int i = 0; running; ++i)
        {
            slot().midi_env_attack->set_value ((float) (i % 100) / 100.0f);
            slot().midi_env_shape->set_value ((float) (i % 7) / 7.0f);
        }
    });
    // The clicks repeat in threes: the input button opens a popup, the EQ button switches it to
    // another envelope, and the same EQ button closes it. Sixty clicks give 20 such rounds against
    // the running thread.
    for (int i = 0; i < 60; ++i)
        zelindeuitest::click (i % 3 == 0 ? *window->input_env_popup_button_1_1 : *window->eq_env_popup_button_3);
    running = false;
    automation.join();
    // There is no value to compare: the test passes by getting here without a crash.
    SUCCEED() << "no popup was reached after its deletion";
}

TEST_F (EnvelopePopup, CopyAndPasteCarryEveryValueBetweenEnvelopes)
{
    auto& from = input_env (0, 0);
    auto& to = input_env (2, 2);
    // The source gets values that differ from one another, so a paste that mixed up two of them
    // would show.
    from.attack->set_value (0.3f);
    from.sustain->set_value (0.4f);
    from.shape->set_value (-0.5f);
    from.velosivity->set_value (0.8f);
    auto& popup = open_1_1();
    zelindeuitest::click (*popup.copy_button);
    // The paste button's enabled state is read after a refresh, both here and in the second popup.
    tick();
    EXPECT_TRUE (popup.paste_button->isEnabled());

    zelindeuitest::click (*window->input_env_popup_button_3_3);
    ASSERT_NE (window->env_popup, nullptr);
    tick();
    EXPECT_TRUE (window->env_popup->paste_button->isEnabled()) << "the clipboard is shared";
    zelindeuitest::click (*window->env_popup->paste_button);
    // Release and retrigger weren't set above, so they are compared with whatever the source
    // envelope holds.
    for (auto [a, b] : { std::pair (from.attack, to.attack), std::pair (from.sustain, to.sustain),
                         std::pair (from.shape, to.shape), std::pair (from.velosivity, to.velosivity),
                         std::pair (from.release, to.release), std::pair (from.retrigger, to.retrigger) })
        EXPECT_FLOAT_EQ (b->get_value(), a->get_value()) << b->get_name();
    tick();
    EXPECT_NEAR (window->env_popup->shape_slider->getValue(), -0.5, 1e-6);
}

TEST_F (EnvelopePopup, ClicksElsewhereCloseOrSwitchAsTheOptionsSay)
{
    auto& popup = open_1_1();
    // Hands the popup a press that happened on another component, as it would get it from the
    // components it watches. The popup is looked up on each call, because an earlier press may
    // have switched it.
    auto press_on = [&] (juce::Component& c) {
        window->env_popup->mouseDown (zelindeuitest::mouse_at (c, { 1.0f, 1.0f }, { 1.0f, 1.0f }));
    };
    EXPECT_TRUE (popup.watched_components.contains (window.get()));
    // The popup's own button isn't watched, so a press on it isn't also treated as a click
    // elsewhere; the button's click alone decides whether the popup closes.
    EXPECT_FALSE (popup.watched_components.contains (window->input_env_popup_button_1_1.get()));

    // A sibling input slider switches the popup to its envelope; the own slider does nothing.
    press_on (*window->filter_input_slider_1_1->front_slider);
    EXPECT_EQ (window->env_popup->envelope, &input_env (0, 0));
    press_on (*window->filter_input_slider_1_2->front_slider);
    ASSERT_NE (window->env_popup, nullptr);
    EXPECT_EQ (window->env_popup->envelope, &input_env (0, 1));
    EXPECT_EQ (light (*window->input_env_popup_button_1_2), 1);

    // An unrelated control closes it only with auto close on.
    slot().auto_close_env_popup->set_value (0.0f);
    press_on (*window->filter_cutoff_slider_1->front_slider);
    ASSERT_NE (window->env_popup, nullptr);
    zelindeuitest::click (*window->env_popup->auto_close_button);
    EXPECT_TRUE (slot().auto_close_env_popup->is_on());
    press_on (*window->title_label);
    EXPECT_EQ (window->env_popup, nullptr);

    // Escape closes the envelope popup before anything else; the X button closes it too.
    zelindeuitest::click (*window->eq_env_popup_button_2);
    ASSERT_NE (window->env_popup, nullptr);
    // With the info panel open as well, one Escape may close only the envelope popup; the panel
    // has to still be there afterwards.
    window->toggle_info_panel();
    EXPECT_TRUE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (window->env_popup, nullptr);
    EXPECT_NE (window->info_popup, nullptr);
    zelindeuitest::click (*window->eq_env_popup_button_2);
    ASSERT_NE (window->env_popup, nullptr);
    zelindeuitest::click (*window->env_popup->close_button);
    EXPECT_EQ (window->env_popup, nullptr);
}

//==============================================================================
namespace
{
// Fixture for the oscillator popup. The lfos and mfos share the LFOData type and one popup,
// window->mfo_popup, so the tests tell them apart by the object the popup points to.
class LfoPopup : public Popups
{
protected:
    LFOData& lfo (int i) { return *processor->get_synth_data()->lfos[i]; }
    LFOData& mfo (int i) { return *processor->get_synth_data()->mfos[i]; }

    // The speed has no text widget to read here; its text is kept in the slider's property "7",
    // which the refresh brings up to date.
    static juce::String speed_text (Zelinde_Ui_MFOPopup& popup) { return popup.speed_slider->getProperties()["7"]; }

    static juce::Array<float> curve_of (Zelinde_Ui_MFOPopup& popup)
    {
        popup.createComponentSnapshot (popup.getLocalBounds());
        return popup.curve_samples;
    }
};
} // namespace

TEST_F (LfoPopup, ShowsAndStepsTheSpeedAndDrawsTwoSecondsOfTheOscillator)
{
    zelindeuitest::click (*window->lfo_popup_button_1);
    ASSERT_NE (window->mfo_popup, nullptr);
    auto& popup = *window->mfo_popup;
    EXPECT_EQ (popup.lfo, &lfo (0));
    EXPECT_EQ (light (*window->lfo_popup_button_1), 1);
    EXPECT_EQ (popup.wave_slider->getProperties()["0"], juce::var (2));
    const float sx = (float) window->getWidth() / 1465.0f, sy = (float) window->getHeight() / 1210.0f;
    EXPECT_EQ (popup.getWidth(), (int) (540.0f * sx));
    EXPECT_EQ (popup.getHeight(), (int) (190.0f * sy));
    EXPECT_EQ (popup.getY(), in_window (*window->lfo_popup_button_1).y + window->lfo_popup_button_1->getHeight());

    // Speeds are whole steps from 0 to 16, and a higher number means a shorter note value: 0 is
    // 16/1, 10 is 1/4 and 16 is 1/64. The order of the rows makes the text change in both
    // directions.
    const std::pair<float, const char*> speeds[] = { { 4.0f, "3/1@th" }, { 10.0f, "1/4@th" }, { 0.0f, "16/1@th" },
                                                     { 16.0f, "1/64@th" } };
    for (auto [speed, text] : speeds)
    {
        lfo (0).speed->set_value (speed);
        tick();
        EXPECT_EQ (speed_text (popup), text) << speed;
        EXPECT_DOUBLE_EQ (popup.speed_slider->getValue(), speed);
    }
    // The steps stop at the ends of the range.
    const std::tuple<float, bool, float> steps[] = { { 16.0f, true, 16.0f }, { 0.0f, false, 0.0f }, { 3.0f, true, 4.0f },
                                                     { 3.0f, false, 2.0f } };
    for (auto [from, up, to] : steps)
    {
        lfo (0).speed->set_value (from);
        zelindeuitest::click (up ? *popup.speed_up_button : *popup.speed_down_button);
        EXPECT_EQ (lfo (0).speed->get_value(), to) << from << (up ? " +" : " -");
    }
    tick();
    // The last row above left the speed at 2, which reads as 8/1.
    EXPECT_EQ (speed_text (popup), "8/1@th");

    // The mirrors drive the open LFO; the speed mirror goes past the LFO's range.
    slot().midi_lfo_speed->set_value (17.0f);
    EXPECT_EQ (lfo (0).speed->get_value(), 16.0f);
    // The mirror named offset drives the oscillator's phase.
    slot().midi_lfo_offset->set_value (0.25f);
    EXPECT_FLOAT_EQ (lfo (0).phase->get_value(), 0.25f);
    tick();
    EXPECT_EQ (speed_text (popup), "1/64@th");
    EXPECT_EQ (popup.phase_slider->getProperties()["7"].toString(), "0.25");

    // No audio block has run: the preview still shows the oscillator, about two seconds long.
    lfo (0).speed->set_value (10.0f);
    lfo (0).wave->set_value (0.0f);
    const auto sine = curve_of (popup);
    ASSERT_GT (sine.size(), 48000);
    EXPECT_LE (sine.size(), 96000);
    // The oscillator's output runs from 0 to 1, not from -1 to 1, so a sine has to come close to
    // both of these ends within the preview.
    auto range = juce::FloatVectorOperations::findMinAndMax (sine.begin(), sine.size());
    EXPECT_NEAR (range.getStart(), 0.0f, 0.02f);
    EXPECT_NEAR (range.getEnd(), 1.0f, 0.02f);
    popup.wave_slider->setValue (1.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (lfo (0).wave->get_value(), 1.0f);
    EXPECT_FLOAT_EQ (slot().midi_lfo_wave->get_value(), 1.0f);
    const auto square = curve_of (popup);
    // Changing the wave must not change the length of the preview; the loop below also relies on
    // this, as it reads both curves at the same index.
    ASSERT_EQ (square.size(), sine.size());
    int near_ends = 0, sine_near_ends = 0;
    for (int i = 0; i < square.size(); ++i)
    {
        // Counts samples within 0.05 of either end. A full sine spends about 29 percent of its
        // time there, so the test asks the other curve for more than about 57 percent, which a
        // square passes easily.
        near_ends += square[i] < 0.05f || square[i] > 0.95f;
        sine_near_ends += sine[i] < 0.05f || sine[i] > 0.95f;
    }
    EXPECT_GT (near_ends, sine_near_ends * 2) << "a square stays at its ends";
}

TEST_F (LfoPopup, SwitchesBetweenOscillatorsClosesAndCopies)
{
    zelindeuitest::click (*window->mfo_popup_button_3);
    ASSERT_NE (window->mfo_popup, nullptr);
    // Button numbers don't translate to mfos by one fixed offset: mfo_popup_button_3 opens mfo
    // (3), while mfo_popup_button_1 opens mfo (0).
    EXPECT_EQ (window->mfo_popup->lfo, &mfo (3));
    EXPECT_EQ (window->mfo_popup->colour_section, 6);
    mfo (3).wave->set_value (0.7f);
    mfo (3).phase->set_value (0.3f);
    mfo (3).speed->set_value (8.0f);
    zelindeuitest::click (*window->mfo_popup->copy_button);

    // Another button switches the popup; the clipboard goes with it.
    zelindeuitest::click (*window->lfo_popup_button_2);
    ASSERT_NE (window->mfo_popup, nullptr);
    EXPECT_EQ (window->mfo_popup->lfo, &lfo (1));
    EXPECT_EQ (light (*window->mfo_popup_button_3), 0);
    EXPECT_EQ (light (*window->lfo_popup_button_2), 1);
    tick();
    EXPECT_TRUE (window->mfo_popup->paste_button->isEnabled());
    // Pastes values copied from an mfo into an lfo, so the clipboard has to work across both
    // families.
    zelindeuitest::click (*window->mfo_popup->paste_button);
    EXPECT_FLOAT_EQ (lfo (1).wave->get_value(), 0.7f);
    EXPECT_FLOAT_EQ (lfo (1).phase->get_value(), 0.3f);
    EXPECT_FLOAT_EQ (lfo (1).speed->get_value(), 8.0f);

    // A sibling LFO slider switches; a morph slider is the other family and closes (auto close on).
    window->mfo_popup->mouseDown (zelindeuitest::mouse_at (*window->lfo_slider_3->front_slider, {}, {}));
    ASSERT_NE (window->mfo_popup, nullptr);
    EXPECT_EQ (window->mfo_popup->lfo, &lfo (2));
    // The result depends on auto close being on, which this test doesn't set itself.
    window->mfo_popup->mouseDown (zelindeuitest::mouse_at (*window->morph_slider_1->front_slider, {}, {}));
    EXPECT_EQ (window->mfo_popup, nullptr);

    // Both popups open: Escape closes the envelope popup first, then the LFO popup.
    zelindeuitest::click (*window->lfo_popup_button_1);
    // Opening the envelope popup leaves the LFO popup open, since the window holds the two
    // separately; that is what makes the Escape order below matter.
    zelindeuitest::click (*window->input_env_popup_button_1_1);
    ASSERT_NE (window->mfo_popup, nullptr);
    ASSERT_NE (window->env_popup, nullptr);
    EXPECT_TRUE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (window->env_popup, nullptr);
    EXPECT_NE (window->mfo_popup, nullptr);
    EXPECT_TRUE (window->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (window->mfo_popup, nullptr);

    // Clicking the open popup's own button closes it; the window closes cleanly with one open.
    zelindeuitest::click (*window->lfo_popup_button_1);
    zelindeuitest::click (*window->lfo_popup_button_1);
    EXPECT_EQ (window->mfo_popup, nullptr);
    EXPECT_EQ (light (*window->lfo_popup_button_1), 0);
    zelindeuitest::click (*window->mfo_popup_button_1);
    ASSERT_NE (window->mfo_popup, nullptr);
    // First shows that the mirror does drive the open oscillator, so the unchanged 0.4 after the
    // window is gone means that the link was cut, not that it never existed.
    slot().midi_lfo_wave->set_value (0.4f);
    EXPECT_FLOAT_EQ (mfo (0).wave->get_value(), 0.4f);
    window.reset();
    slot().midi_lfo_wave->set_value (0.9f);
    EXPECT_FLOAT_EQ (mfo (0).wave->get_value(), 0.4f) << "a closed popup's mirrors drive nothing";
}

TEST_F (LfoPopup, PopupRequestsByControllerOpenSwitchAndClose)
{
    // A request is an ordinary parameter value that the window picks up on its next refresh, hence
    // the tick after each write.
    auto request = [&] (Parameter* p, float v) {
        p->set_value (v);
        tick();
    };
    auto* env_request = slot().midi_env_popup;
    auto* lfo_request = slot().midi_lfo_popup;
    request (env_request, 5.0f);
    ASSERT_NE (window->env_popup, nullptr);
    EXPECT_EQ (window->env_popup->envelope, processor->get_synth_data()->filters[1]->input_envs[1].get());

    // 12 while the FX section shows: the EQ bank comes up with the envelope of band 2.
    window->switch_fx_eq_view (true);
    request (env_request, 12.0f);
    ASSERT_NE (window->env_popup, nullptr);
    EXPECT_EQ (window->env_popup->envelope, processor->get_synth_data()->eq->envs[1].get());
    EXPECT_TRUE (window->eq_band_slider_2->isVisible());
    // 18 asks for no envelope and closes the open popup.
    request (env_request, 18.0f);
    EXPECT_EQ (window->env_popup, nullptr);

    // One number range serves both oscillator families: 3 opens mfo (3) and 7 opens lfo (1). 5
    // closes the popup, and 10 has to leave the open one alone.
    request (lfo_request, 3.0f);
    ASSERT_NE (window->mfo_popup, nullptr);
    EXPECT_EQ (window->mfo_popup->lfo, &mfo (3));
    request (lfo_request, 7.0f);
    ASSERT_NE (window->mfo_popup, nullptr);
    EXPECT_EQ (window->mfo_popup->lfo, &lfo (1));
    request (lfo_request, 10.0f);
    EXPECT_NE (window->mfo_popup, nullptr) << "other values do nothing";
    request (lfo_request, 5.0f);
    EXPECT_EQ (window->mfo_popup, nullptr);

    // Nothing happens while MIDI learn is active.
    learn().toggle_learning();
    // The popup was closed just before, so a null pointer here means that the request didn't open
    // one.
    request (lfo_request, 6.0f);
    EXPECT_EQ (window->mfo_popup, nullptr);
}
