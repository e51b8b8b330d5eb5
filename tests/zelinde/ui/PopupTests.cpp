#include <gtest/gtest.h>

#include "../ZelindeEngineFixture.h"
#include "../ZelindeTestHome.h"
#include "EditorTestSupport.h"
#include "zelinde/core/MIDIControl.h"
#include "zelinde/core/MIDILearnHandler.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

#include <memory>

namespace
{
class Popups : public zelindetest::WithHome
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<ZelindeAudioProcessor>();
        processor->setPlayHead (&head); // blocks without a transport handle no MIDI
        processor->prepareToPlay (48000.0, 256);
        window.reset (dynamic_cast<Zelinde_Ui_Mainwindow*> (processor->createEditor()));
        ASSERT_NE (window, nullptr);
    }

    void TearDown() override
    {
        window.reset();
        processor->releaseResources();
        processor.reset();
    }

    SlotParameters& slot() { return *processor->get_synth_data()->slot; }
    MIDILearnHandler& learn() { return *processor->get_midi_learn_handler(); }

    void tick() { window->refresher->timerCallback(); }

    static int light (juce::Component& c) { return (int) c.getProperties()["5"]; }

    // Where a component's top-left corner lies in the window.
    juce::Point<int> in_window (juce::Component& c) { return window->getLocalPoint (&c, juce::Point<int>()); }

    // What a drag or a wheel turn of a knob ends in.
    static void edit (juce::Slider& s)
    {
        const double step = (s.getMaximum() - s.getMinimum()) / 10.0;
        s.setValue (s.getValue() + (s.getValue() + step <= s.getMaximum() ? step : -step), juce::sendNotificationSync);
    }

    void play_controller (int number, int value)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
        processor->processBlock (buffer, midi);
    }

    zelindetest::TestPlayHead head;
    std::unique_ptr<ZelindeAudioProcessor> processor;
    std::unique_ptr<Zelinde_Ui_Mainwindow> window;
};
} // namespace

TEST (MidiControllerPopupList, NamesPitchWheelControllersAndNotes)
{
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

    learn().toggle_learning();
    const float before = cutoff.get_value();
    edit (*dual.front_slider);
    EXPECT_EQ (cutoff.get_value(), before) << "a learning edit moves nothing";
    EXPECT_EQ (learn().learning_parameter.load(), &cutoff);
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
    EXPECT_EQ (popup.getX(), in_window (slider).x + slider.getWidth() / 2 - popup.getWidth() / 2);
    EXPECT_EQ (popup.getY(), in_window (slider).y + slider.getHeight());
    const auto section = slider.getProperties()["0"];
    EXPECT_EQ (popup.getProperties()["0"], section.isVoid() ? juce::var (8) : section);
    EXPECT_EQ (popup.close_button->getProperties()["0"], popup.getProperties()["0"]);

    auto& combo = *popup.controller_combo;
    ASSERT_EQ (combo.getNumItems(), 256);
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
    play_controller (21, 127);
    EXPECT_EQ (cutoff.get_value(), cutoff.info->max_value);
    play_controller (21, 0);
    EXPECT_EQ (cutoff.get_value(), cutoff.info->min_value);
}

TEST_F (Popups, ControllerPopupChoosingPitchWheelAssignsZeroAndAnotherControlReplacesIt)
{
    learn().toggle_learning();
    edit (*window->filter_cutoff_slider_1->front_slider);
    ASSERT_NE (window->midi_assign_popup, nullptr);
    auto* first = window->midi_assign_popup.get();
    first->controller_combo->setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (window->filter_cutoff_slider_1->front_parameter->midi_control->controller, 0);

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
    window.reset();
    EXPECT_EQ (processor->get_refresher()->size(), 0);
}

TEST_F (Popups, OptionPopupBesideTheTopButtonKeepsAtMostOneChoiceOn)
{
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
    EXPECT_EQ (popup.getY(), in_window (top).y + top.getHeight() / 2 - popup.getHeight() / 2);

    auto& on = *slot().arp_ON_always;
    auto& off = *slot().arp_OFF_always;
    struct Step
    {
        bool click_a;
        bool on_after, off_after;
    };
    const Step steps[] = { { true, true, false },   // lights "FORCED ON"
                           { false, false, true },  // the other choice clears it
                           { false, false, false }, // clicking the lit choice turns both off
                           { true, true, false } };
    int row = 0;
    for (const auto& step : steps)
    {
        zelindeuitest::click (step.click_a ? *popup.option_a_button : *popup.option_b_button);
        EXPECT_EQ (on.is_on(), step.on_after) << row;
        EXPECT_EQ (off.is_on(), step.off_after) << row;
        tick();
        EXPECT_EQ (light (*popup.option_a_button), step.on_after ? 1 : 0) << row;
        EXPECT_EQ (light (*popup.option_b_button), step.off_after ? 1 : 0) << row;
        ++row;
    }

    // Hovering the same button again while the popup is open keeps no second popup.
    top.mouseEnter (zelindeuitest::mouse_at (top, { 2.0f, 2.0f }, { 2.0f, 2.0f }));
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
