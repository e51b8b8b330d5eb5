/*
 * Drives single dual sliders, built from small configurations, with synthetic mouse events and
 * checks what reaches the parameter, the host listener and MIDI learn. The configurations choose
 * which children a slider gets: one knob, a back layer, buttons or a text label. Input goes in
 * through drag, click or a label's editor, and pump() delivers posted messages before results are
 * read. Parameter changes made elsewhere become visible on the slider when a test calls refresh(),
 * which stands in for the timer tick. The last test uses a whole editor window, because its
 * press-and-hold button works through that window.
 */
#include "EditorTestSupport.h"

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"
#include "zelinde/core/params/ZelindeSynthData.h"

using namespace zelindeuitest;

namespace
{
// A knob with its modulation amount behind it.
struct ModulatedKnob : ModulationSliderConfigBase
{
    explicit ModulatedKnob (Parameter* p) : parameter (p) {}
    Parameter* get_front_parameter() override { return parameter; }
    // Returning the front parameter here as well makes the back layer edit that parameter's
    // modulation amount instead of a second value. The first test sees this as a back range
    // starting at -1 and as gestures on host index + 1.
    Parameter* get_back_parameter() override { return parameter; }
    juce::StringRef get_front_caption() override { return "CUTOFF"; }
    juce::StringRef get_back_caption() override { return "MOD"; }
    Parameter* parameter;
};

// A knob with a second value behind it and a switch above it.
struct TwoValueKnob : ModulationSliderConfigBase
{
    TwoValueKnob (Parameter* f, Parameter* b, Parameter* t) : front (f), back (b), top (t) {}
    Parameter* get_front_parameter() override { return front; }
    Parameter* get_back_parameter() override { return back; }
    // With this type the back slider edits the value of its own parameter, so the slider's
    // modulation_parameter stays null and back_parameter is the one given here.
    int get_back_slider_type() override { return VALUE_2_SLIDER; }
    Parameter* get_top_button_parameter() override { return top; }
    int get_top_button_mode() override { return SWITCH; }
    juce::StringRef get_top_button_caption() override { return "ON"; }
    juce::StringRef get_front_caption() override { return "RESO"; }
    juce::StringRef get_back_caption() override { return "DRIVE"; }
    Parameter *front, *back, *top;
};

// A fader that takes milliseconds typed into its top label: value = ms / 1000.
struct MillisecondFader : ModulationSliderConfigBase
{
    explicit MillisecondFader (Parameter* p) : parameter (p) {}
    Parameter* get_front_parameter() override { return parameter; }
    bool is_vertical_fader() override { return true; }
    int get_value_text_mode() override { return TEXT_ALWAYS; }
    juce::String get_value_text() override { return juce::String (round_for_display (parameter->get_value() * 1000.0)); }
    juce::StringRef get_value_unit() override { return "ms"; }
    // Typing 250 stores 0.1 + 250 / 1000 = 0.35, which get_value_text() then turns into 350. The
    // 0.1 offset sets the result apart from a plain division, so a test can tell that the typed
    // number passed through this function.
    float text_to_parameter_value (float typed) override { return 0.1f + typed / 1000.0f; }
    Parameter* parameter;
};

// Overrides nothing but the front parameter, so every optional part of the slider comes from the
// base class defaults.
struct PlainKnob : ModulationSliderConfigBase
{
    explicit PlainKnob (Parameter* p) : parameter (p) {}
    Parameter* get_front_parameter() override { return parameter; }
    Parameter* parameter;
};

class ZelindeDualSlider : public EditorFixture
{
protected:
    // The size must be set before a test drags: drag() starts from the centre of the child's
    // bounds, and the knob position checked in the first test belongs to 60 x 130. Tests hold the
    // slider in a local, so it is destroyed before TearDown() frees the processor.
    std::unique_ptr<Zelinde_Ui_DualSlider> make (ModulationSliderConfigBase* config)
    {
        auto s = std::make_unique<Zelinde_Ui_DualSlider> (refresher, config);
        s->setSize (60, 130);
        return s;
    }
};
} // namespace

TEST_F (ZelindeDualSlider, DragReachesTheParameterAndTheHostAsOneGesture)
{
    auto& cutoff = param ("FLT_0_cutoff");
    cutoff.set_value (0.3f);
    // Starting from zero means that a later amount above 0.1 can only come from the drag on the
    // back slider.
    cutoff.set_modulation_amount (0.0f);
    const int index = cutoff.info->host_index;
    ASSERT_GE (index, 0);
    auto slider = make (new ModulatedKnob (&cutoff));
    ASSERT_NE (slider->back_slider, nullptr);
    ASSERT_NE (slider->bottom_button, nullptr);
    EXPECT_EQ (slider->bottom_label, nullptr);
    EXPECT_EQ (slider->top_button, nullptr);
    EXPECT_EQ (slider->front_slider->getBounds(), juce::Rectangle<int> (3, 38, 56, 56));

    // Drops whatever set-up and construction recorded, so the exact comparison below sees the drag
    // alone.
    ear.events.clear();
    ear.changes.clear();
    // Negative y is upwards, which raises the value. The drag arrives as four moves of 10 pixels,
    // yet the host must see one begin and one end around them all.
    drag (*slider->front_slider, 0.0f, -40.0f);
    EXPECT_GT (cutoff.get_value(), 0.35f);
    EXPECT_NEAR (slider->front_slider->getValue(), cutoff.get_value(), 1.0e-6);
    EXPECT_EQ (ear.events, (juce::StringArray { "begin " + juce::String (index), "end " + juce::String (index) }));
    EXPECT_TRUE (ear.changes.contains (index));
    // The modulation amount has the host index after the value's, so a front drag must leave that
    // one alone.
    EXPECT_FALSE (ear.changes.contains (index + 1));

    // The bottom button shows the modulation layer: its drags edit the amount, index + 1.
    click (*slider->bottom_button);
    EXPECT_TRUE (slider->is_showing_back());
    // The MIDI control is switched along with the visible layer.
    EXPECT_TRUE (cutoff.midi_control->alternate_view);
    EXPECT_TRUE (slider->back_slider->isEnabled());
    EXPECT_FALSE (slider->front_slider->isEnabled());
    EXPECT_EQ (slider->bottom_button->getButtonText(), "MOD");
    // Property "5" follows the layer: 10 with modulation in front, 9 for a second value as in the
    // next test, and 0 when the front value is back.
    EXPECT_EQ ((int) slider->bottom_button->getProperties()["5"], 10);
    EXPECT_DOUBLE_EQ (slider->back_slider->getMinimum(), -1.0);

    // Kept to show that dragging the amount leaves the value itself unchanged.
    const float value = cutoff.get_value();
    ear.events.clear();
    drag (*slider->back_slider, 0.0f, -30.0f);
    EXPECT_GT (cutoff.modulation.load(), 0.1f);
    EXPECT_FLOAT_EQ (cutoff.get_value(), value);
    EXPECT_EQ (ear.events, (juce::StringArray { "begin " + juce::String (index + 1), "end " + juce::String (index + 1) }));

    click (*slider->bottom_button);
    EXPECT_FALSE (slider->is_showing_back());
    EXPECT_EQ (slider->bottom_button->getButtonText(), "CUTOFF");
    EXPECT_EQ ((int) slider->bottom_button->getProperties()["5"], 0);
}

TEST_F (ZelindeDualSlider, SecondValueLayerAndTopSwitch)
{
    auto& reso = param ("FLT_0_resonance");
    auto& drive = param ("FLT_0_distortion");
    auto& top = param ("FLT_0_modulate_resonance");
    top.set_value (0.0f);
    auto slider = make (new TwoValueKnob (&reso, &drive, &top));
    ASSERT_NE (slider->top_button, nullptr);
    EXPECT_EQ (slider->modulation_parameter, nullptr);
    EXPECT_EQ (slider->back_parameter, &drive);

    click (*slider->bottom_button);
    // Two parameters share this knob, so both of their MIDI controls have to switch with the
    // layer.
    EXPECT_TRUE (reso.midi_control->alternate_view);
    EXPECT_TRUE (drive.midi_control->alternate_view);
    EXPECT_EQ ((int) slider->bottom_button->getProperties()["5"], 9);
    const float before = drive.get_value();
    drag (*slider->back_slider, 0.0f, -50.0f);
    EXPECT_GT (drive.get_value(), before);
    // The events were not cleared in this test, so a count of 2 also shows that building the
    // slider and clicking the bottom button opened no gesture.
    EXPECT_EQ (ear.events.size(), 2);
    EXPECT_EQ (ear.events[0], "begin " + juce::String (drive.info->host_index));

    click (*slider->top_button);
    EXPECT_EQ (top.get_value(), 1.0f);
    // The toggle state is read after a tick, since refresh() brings the button in line with the
    // parameter.
    slider->refresh();
    EXPECT_TRUE (slider->top_button->getToggleState());
    EXPECT_EQ ((double) slider->top_button->getProperties()["5"], 1.0);
    click (*slider->top_button);
    EXPECT_EQ (top.get_value(), 0.0f);

    // While MIDI learn runs, a drag arms the pair instead of moving it; the next tick moves the knob back.
    auto* learn = processor->get_midi_learn_handler();
    learn->toggle_learning();
    const float drive_before = drive.get_value();
    drag (*slider->back_slider, 0.0f, -40.0f);
    EXPECT_FLOAT_EQ (drive.get_value(), drive_before);
    // The front parameter is armed as the main one even though the back slider was dragged; the
    // back parameter goes into the pair slot.
    EXPECT_EQ (learn->learning_parameter.load(), &reso);
    EXPECT_EQ (learn->learning_pair_parameter.load(), &drive);
    slider->refresh();
    EXPECT_NEAR (slider->back_slider->getValue(), drive_before, 1.0e-3);

    // A click arms the top parameter instead of toggling it.
    click (*slider->top_button);
    EXPECT_EQ (top.get_value(), 0.0f);
    EXPECT_EQ (processor->get_midi_learn_handler()->learning_parameter.load(), &top);
    EXPECT_EQ (processor->look_and_feel.midi_learn_component, slider->top_button.get());
    // The look and feel belongs to the processor and outlives the slider. It holds a plain pointer
    // to the highlighted button, so the slider's destruction must clear it or it would dangle.
    slider.reset();
    EXPECT_EQ (processor->look_and_feel.midi_learn_component, nullptr);
}

TEST_F (ZelindeDualSlider, TypedValuesGoThroughTheConfiguration)
{
    auto& attack = param ("ENV_0_attack");
    auto slider = make (new MillisecondFader (&attack));
    ASSERT_NE (slider->top_label, nullptr);
    EXPECT_EQ (slider->front_slider->getSliderStyle(), juce::Slider::LinearVertical);

    struct Case { const char* typed; float value; };
    // The cases give 0.1 + 0.25 = 0.35, then 0.1 + 0 because text without digits reads as zero,
    // then 0.1 + 0.4 = 0.5 despite the leading space. Neighbouring results differ, so a value left
    // over from the previous case cannot pass.
    for (const auto& c : { Case { "250", 0.35f }, Case { "not a number", 0.1f }, Case { " 400", 0.5f } })
    {
        slider->top_label->showEditor();
        auto* editor = slider->top_label->getCurrentTextEditor();
        ASSERT_NE (editor, nullptr);
        // Sets the text without notifying, so the return key below is what commits it.
        editor->setText (c.typed, false);
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        pump();
        EXPECT_NEAR (attack.get_value(), c.value, 1.0e-5) << c.typed;
        slider->refresh();
        // The label shows the stored value, not the typed text: after typing 250 it reads 350 with
        // the unit appended.
        EXPECT_EQ (slider->top_label->getText(), juce::String (round_for_display (c.value * 1000.0)) + "ms") << c.typed;
    }
}

TEST_F (ZelindeDualSlider, RefreshFollowsAutomationAndRepaintsOnlyWhatChanged)
{
    auto& cutoff = param ("FLT_0_cutoff");
    cutoff.set_value (0.5f);
    auto slider = make (new ModulatedKnob (&cutoff));
    // The slider owns its probe, so these references are valid only as long as the slider lives.
    auto& front = RepaintProbe::attach (*slider->front_slider);
    auto& back = RepaintProbe::attach (*slider->back_slider);
    slider->refresh();
    // take() returns the count and zeroes it, which discards the repaints caused by set-up and the
    // first tick.
    front.take();
    back.take();

    for (int i = 0; i < 3; ++i)
        slider->refresh();
    EXPECT_EQ (front.take(), 0);
    EXPECT_EQ (back.take(), 0);

    // Host automation moves the knob on the next tick, without writing the parameter back.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor->setParameter (cutoff.info->host_index, 0.8f);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    const float automated = cutoff.get_value();
    // Guards the checks below: if the automation had not changed the value, a knob that never
    // moved would pass them.
    EXPECT_NE (automated, 0.5f);
    // Cleared after the host's own write, so any change recorded from here on would come from
    // refresh() writing the parameter back.
    ear.changes.clear();
    slider->refresh();
    EXPECT_NEAR (slider->front_slider->getValue(), automated, 1.0e-3);
    EXPECT_GT (front.take(), 0);
    // Only the front value changed, so the back slider must not be repainted.
    EXPECT_EQ (back.take(), 0);
    EXPECT_TRUE (ear.changes.isEmpty());

    // Hovering shows the value as a percentage in the knob.
    slider->mouseEnter (mouse_at (*slider, {}, {}));
    slider->refresh();
    EXPECT_EQ (slider->front_slider->getProperties()["4"].toString(), "1");
    // The text follows the automated value, so 0.8 would show as 80.
    EXPECT_EQ (slider->front_slider->getProperties()["7"].toString(), juce::String (round_for_display (automated * 100.0)));
    EXPECT_GT (front.take(), 0);
    slider->refresh();
    // A tick while still hovering, with the same text, must not repaint again.
    EXPECT_EQ (front.take(), 0);
    slider->mouseExit (mouse_at (*slider, {}, {}));
    slider->refresh();
    EXPECT_EQ ((int) slider->front_slider->getProperties()["4"], 0);
}

TEST_F (ZelindeDualSlider, BareConfigurationMakesOnlyAKnob)
{
    auto& pan = param ("FLT_0_pan");
    auto slider = make (new PlainKnob (&pan));
    EXPECT_EQ (slider->back_slider, nullptr);
    EXPECT_EQ (slider->top_button, nullptr);
    EXPECT_EQ (slider->bottom_button, nullptr);
    EXPECT_EQ (slider->bottom_label, nullptr);
    EXPECT_EQ (slider->top_label, nullptr);
    // The single child is the front slider, so no hidden extra part was created either.
    EXPECT_EQ (slider->getNumChildComponents(), 1);
    EXPECT_EQ ((int) slider->getProperties()["0"], 2);
    EXPECT_DOUBLE_EQ (slider->front_slider->getMinimum(), pan.info->min_value);
    EXPECT_DOUBLE_EQ (slider->front_slider->getMaximum(), pan.info->max_value);
    EXPECT_TRUE (slider->isOpaque());

    slider->update_return_markers();
    slider->front_slider->getProperties().set ("URV", 0.25);
    slider->update_return_markers();
    // The second call must keep a "URV" that was set in the meantime, while "FRV" holds the
    // factory default.
    EXPECT_DOUBLE_EQ ((double) slider->front_slider->getProperties()["URV"], 0.25);
    EXPECT_DOUBLE_EQ ((double) slider->front_slider->getProperties()["FRV"], pan.info->factory_default_value);
}

TEST_F (ZelindeDualSlider, QuickReleaseOfAPressAndHoldTopButtonClicksOnce)
{
    // The caller owns what createEditor() returns. An editor of another type would give null here
    // and stop the test at the next line.
    std::unique_ptr<Zelinde_Ui_Mainwindow> window (dynamic_cast<Zelinde_Ui_Mainwindow*> (processor->createEditor()));
    ASSERT_NE (window, nullptr);
    auto* top = window->delay_record_slider->get_top_button();
    ASSERT_NE (top, nullptr);
    ASSERT_EQ (top->main_window, window.get());
    auto& record = *processor->get_synth_data()->slot->record;
    record.set_value (0.0f);

    const auto centre = top->getLocalBounds().toFloat().getCentre();
    top->mouseDown (mouse_at (*top, centre, centre));
    EXPECT_TRUE (window->has_chorus_cleaner());
    EXPECT_FALSE (top->isDown());
    top->mouseUp (mouse_at (*top, centre, centre, juce::ModifierKeys()));
    EXPECT_FALSE (window->has_chorus_cleaner());
    // The release posts its click instead of running it, so the value changes only once pump()
    // delivers the message.
    EXPECT_EQ (record.get_value(), 0.0f);
    pump();
    EXPECT_EQ (record.get_value(), 1.0f);

    // A release after the countdown was cancelled does nothing.
    top->mouseDown (mouse_at (*top, centre, centre));
    // A second press during the countdown cancels it, which leaves the following release without a
    // click to post.
    top->mouseDown (mouse_at (*top, centre, centre));
    EXPECT_FALSE (window->has_chorus_cleaner());
    top->mouseUp (mouse_at (*top, centre, centre, juce::ModifierKeys()));
    pump();
    EXPECT_EQ (record.get_value(), 1.0f);
    // The editor has to go while the processor that created it still exists.
    window.reset();
}
