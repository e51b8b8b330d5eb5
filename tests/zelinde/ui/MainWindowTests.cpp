/*
 * Drives the whole editor window as a user and a host would, then reads back the synth's data, the
 * program files and the components. Tests call the window's key, click and refresh methods
 * directly, so they need neither keyboard focus nor a mouse. Parameter values reach the window at
 * a refresh, so many tests set a value, call refresh and then read a button's light, property "5".
 * Countdowns and flashes run on the real message loop for a while, whereas the test of the resting
 * clock moves a manual clock by hand.
 */
#include <gtest/gtest.h>

#include "../ZelindeTestHome.h"
#include "EditorTestSupport.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/files/ZelindeFiles.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "platform/Clock.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/panels/zelinde_ui_Overlay.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

#include <cmath>
#include <functional>
#include <thread>
#include <map>
#include <memory>

namespace
{
// Holds a processor and the editor it created. The window works on the processor's data and
// look-and-feel, so it is closed before the processor is destroyed.
class MainWindow : public zelindetest::WithHome
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<ZelindeAudioProcessor>();
        open();
    }

    void TearDown() override
    {
        close();
        processor.reset();
    }

    // The cast gives null if the processor returns another kind of editor. The new editor is
    // created before reset deletes the old one, so a test that reopens the window calls close
    // first to avoid having two at once.
    void open() { window.reset (dynamic_cast<Zelinde_Ui_Mainwindow*> (processor->createEditor())); }
    void close() { window.reset(); }

    ZelindeSynthData& sd() { return *processor->get_synth_data(); }

    // A light that was never set is a void var, which converts to 0 and so reads as off.
    static juce::var light (juce::Component& c) { return c.getProperties()["5"]; }

    // Goes straight to the window's key handler; the result tells whether the window used the key.
    bool press (int key, juce::ModifierKeys modifiers = {})
    {
        return window->keyPressed (juce::KeyPress (key, modifiers, 0));
    }

    // A typed and confirmed name in the program box.
    void confirm_program_text (const juce::String& text)
    {
        // The synchronous notification runs the window's handler before setText returns, so a test
        // can look at the files right afterwards.
        window->program_combo->setText (text, juce::sendNotificationSync);
    }

    std::unique_ptr<ZelindeAudioProcessor> processor;
    std::unique_ptr<Zelinde_Ui_Mainwindow> window;
};

const auto ctrl = juce::ModifierKeys::ctrlModifier;
} // namespace

TEST_F (MainWindow, OpensAtItsFirstSizeAndKeepsItsScale)
{
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (window->getWidth(), 1025);
    EXPECT_EQ (window->getHeight(), 847);
    // The stored scale is the height over the design height: 847 / 1210 = 0.7. The design width of
    // 1465 gives 1025.5, cut to 1025.
    EXPECT_FLOAT_EQ (sd().slot->ui_scale_factor->get_value(), 847.0f / 1210.0f);
    EXPECT_EQ (window->dual_sliders.size(), 103);
    EXPECT_EQ (window->dual_sliders.getFirst(), window->eq_band_slider_7.get());
    EXPECT_EQ (window->dual_sliders.getLast(), window->amp_env_shape_slider.get());

    // Each product is truncated by itself: 0.699659 x 255 and x 60.
    EXPECT_EQ (window->arp_step_slider_2->getX(), 178);
    EXPECT_EQ (window->arp_step_slider_2->getWidth(), 41);
    // Heights use their own factor, 847 / 1210 = 0.7, so a design height of 130 gives 91; the
    // slightly smaller width factor would give 90.
    EXPECT_EQ (window->osc_wave_slider_2->getHeight(), 91);
    EXPECT_EQ (window->filter_cutoff_slider_3->getBounds(), juce::Rectangle<int> (750, 322, 41, 91));
    EXPECT_EQ (window->filter_3_flow_dot_1->getX() + 1, window->filter_2_flow_dot_1->getX());
    EXPECT_EQ (window->title_label->getY(), 0);
    EXPECT_EQ (window->resizer->getBounds(), juce::Rectangle<int> (1025 - 16, 847 - 16, 16, 16));
    EXPECT_TRUE (window->isResizable());
    EXPECT_EQ (window->getConstrainer(), &window->aspect_constrainer);
    EXPECT_NEAR (window->aspect_constrainer.getFixedAspectRatio(), 1465.0 / 1210.0, 1e-9);

    // One step changes the scale by a tenth, from 0.7 to 0.8: 1465 * 0.8 = 1172 and 1210 * 0.8 =
    // 968.
    EXPECT_TRUE (press ('+', ctrl));
    EXPECT_EQ (window->getWidth(), 1172);
    EXPECT_EQ (window->getHeight(), 968);
    EXPECT_NEAR (sd().slot->ui_scale_factor->get_value(), 0.8f, 0.001f);

    // A new editor keeps the stored scale.
    close();
    open();
    EXPECT_EQ (window->getWidth(), 1172);
    EXPECT_EQ (window->getHeight(), 968);

    EXPECT_TRUE (press ('-', ctrl));
    EXPECT_EQ (window->getWidth(), 1025);
    EXPECT_EQ (window->getHeight(), 847);
    // "+" typed with SHIFT (most layouts) and the number pad's keys size the window as well.
    EXPECT_TRUE (press ('+', juce::ModifierKeys (ctrl | juce::ModifierKeys::shiftModifier)));
    EXPECT_EQ (window->getWidth(), 1172);
    EXPECT_TRUE (press (juce::KeyPress::numberPadSubtract, ctrl));
    EXPECT_EQ (window->getWidth(), 1025);
    EXPECT_TRUE (press (juce::KeyPress::numberPadAdd, ctrl));
    EXPECT_EQ (window->getWidth(), 1172);
    EXPECT_TRUE (press ('-', ctrl));

    // The corner keeps the design aspect; a size from the host becomes the stored scale.
    window->setSize (1465, 1210);
    EXPECT_FLOAT_EQ (sd().slot->ui_scale_factor->get_value(), 1.0f);
    EXPECT_EQ (window->osc_wave_slider_1->getBounds(), juce::Rectangle<int> (30, 100, 60, 130));
    // 500 x 400 would be a scale of about a third; the stored scale stops at its lower end of 0.6.
    window->setSize (500, 400);
    EXPECT_FLOAT_EQ (sd().slot->ui_scale_factor->get_value(), 0.6f);
}

// The on-screen keyboard opens on C1 (MIDI 24) at every size, its keys 60 design units wide.
TEST_F (MainWindow, KeyboardStartsAtMidi24AtEverySize)
{
    EXPECT_EQ (window->keyboard->getLowestVisibleKey(), 24);
    EXPECT_NEAR (window->keyboard->getKeyWidth(), 60.0f * (float) window->getWidth() / 1465.0f, 1e-3f);
    // These sizes are scales of 1, 2, 0.6 and 0.8. Reopening at each one matters because the first
    // visible key has to be right from construction, not just after a resize.
    for (const auto size : { juce::Point<int> (1465, 1210), { 2930, 2420 }, { 879, 726 }, { 1172, 968 } })
    {
        window->setSize (size.x, size.y); // the scale a new editor opens at
        close();
        open();
        EXPECT_EQ (window->keyboard->getLowestVisibleKey(), 24) << size.x;
        // The expected key width comes from the window's real width after reopening, not from the
        // size asked for. At a width of 879 a key is 36 wide.
        EXPECT_NEAR (window->keyboard->getKeyWidth(), 60.0f * (float) window->getWidth() / 1465.0f, 1e-3f) << size.x;
    }
}

// Each caption of the help overlay (ctrl + W) lies over the section it names, as the overlay
// paints its picture over the window at design size; the top bar and the keyboard, beyond the
// picture, have theirs at its edge beside them.
TEST_F (MainWindow, HelpOverlayCaptionsSitOverTheirSections)
{
    // At design size one design unit is one pixel, so the section bounds and the caption positions
    // can be compared without scaling.
    window->setSize (1465, 1210);
    auto& overlay = *window->overlay;
    ASSERT_NE (overlay.overlay_drawable, nullptr);
    auto& picture = *overlay.overlay_drawable;
    const float w = (float) overlay.getWidth(), h = (float) overlay.getHeight();
    // The area of the overlay that the picture fills, with each edge value rounded to whole
    // pixels. It has to match the overlay's own painting, or the captions computed here would not
    // be where they appear.
    const juce::Rectangle<float> dest ((float) juce::roundToInt (0.0075f * w), (float) juce::roundToInt (0.0567f * h),
                                       (float) juce::roundToInt (0.9911f * w), (float) juce::roundToInt (0.7668f * h));
    // Stretching scales the two axes separately, so the picture fills the area even if its
    // proportions differ.
    const auto to_overlay = juce::RectanglePlacement (juce::RectanglePlacement::stretchToFit)
                                .getTransformToFit (picture.getDrawableBounds(), dest);
    // Keyed by the first word, so a second text starting with the same word would replace the
    // first one.
    std::map<juce::String, juce::Point<float>> captions; // the first word, the centre in the window
    // Walks the picture's tree, passing the transform gathered so far down to nested drawables. It
    // is a std::function because the lambda calls itself.
    std::function<void (juce::Component&, juce::AffineTransform)> collect = [&] (juce::Component& c, juce::AffineTransform t) {
        for (auto* child : c.getChildren())
        {
            auto* d = dynamic_cast<juce::Drawable*> (child);
            if (d == nullptr)
                continue;
            // The child's own transform comes first and its parents' after it; the other way
            // round, nested offsets would be scaled wrongly.
            const auto inner = d->getTransform().followedBy (t);
            if (auto* text = dynamic_cast<juce::DrawableText*> (d))
                captions[text->getText().upToFirstOccurrenceOf (" ", false, false)] =
                    text->getDrawableBounds().transformedBy (inner).getCentre() + overlay.getPosition().toFloat();
            else
                collect (*d, inner);
        }
    };
    collect (picture, to_overlay);

    // The smallest rectangle around the given components. The list must not be empty, because its
    // first entry starts the union.
    auto around = [] (std::initializer_list<juce::Component*> parts) {
        juce::Rectangle<int> r = parts.begin()[0]->getBounds();
        for (auto* c : parts)
            r = r.getUnion (c->getBounds());
        return r.toFloat();
    };
    // Components at the outer corners are enough to span a section, for example the first
    // oscillator slider and the last filter volume slider.
    const auto sound = around ({ window->osc_wave_slider_1.get(), window->filter_volume_slider_3.get() });
    const auto effects = around ({ window->fm_freq_slider.get(), window->morph_headline_label.get(), window->master_volume_slider.get() });
    const auto arp = around ({ window->shuffle_slider.get(), window->arp_headline_label.get(), window->octave_offset_slider.get() });
    const auto top_bar = around ({ window->ctrl_mode_button.get(), window->info_button.get() });
    const auto keys = window->keyboard->getBounds().toFloat();

    const std::pair<const char*, juce::Rectangle<float>> over[] = { { "OSCILLATORS", sound }, { "FM", effects }, { "ARPEGGIATOR", arp } };
    for (const auto& [word, section] : over)
    {
        // The presence check has to come before the lookup: operator[] would quietly add a missing
        // word with its centre at 0, 0.
        ASSERT_EQ (captions.count (word), 1u) << word;
        EXPECT_TRUE (section.contains (captions[word])) << word << " at " << captions[word].toString() << ", its section "
                                                          << section.toString();
    }
    // Beside the sections beyond the picture: between them and the next section.
    ASSERT_EQ (captions.count ("PROGRAMS"), 1u);
    EXPECT_GT (captions["PROGRAMS"].y, top_bar.getBottom());
    // The caption may reach up to 10 units into the section below, and the keyboard's caption
    // below may do the same with the arpeggiator above it.
    EXPECT_LT (captions["PROGRAMS"].y, sound.getY() + 10.0f);
    ASSERT_EQ (captions.count ("KEYBOARD"), 1u);
    EXPECT_GT (captions["KEYBOARD"].y, arp.getBottom() - 10.0f);
    EXPECT_LT (captions["KEYBOARD"].y, keys.getY());

    // Writes a picture of the window with the overlay for looking at by eye, and just when the
    // environment variable names a directory.
    const auto out = juce::SystemStats::getEnvironmentVariable ("ZELINDE_PICTURE_DIR", {});
    if (out.isNotEmpty())
    {
        overlay.setVisible (true);
        overlay.setAlwaysOnTop (true); // as ctrl + W shows it
        // A FileOutputStream on an existing file starts at its end. Going back to 0 and truncating
        // there replaces an earlier picture; otherwise the new PNG would be appended to it.
        juce::FileOutputStream stream (juce::File (out).getChildFile ("help-overlay.png"));
        stream.setPosition (0);
        stream.truncate();
        juce::PNGImageFormat().writeImageToStream (window->createComponentSnapshot (window->getLocalBounds()), stream);
    }
}

TEST_F (MainWindow, AfterConstruction)
{
    EXPECT_FALSE (window->program_combo->isTextEditable());
    EXPECT_FALSE (sd().slot->shift->is_on());
    EXPECT_TRUE (window->fx_mix_slider->isVisible());
    EXPECT_FALSE (window->eq_mix_slider->isVisible());
    EXPECT_FALSE (window->eq_band_label_1->isVisible());
    EXPECT_FALSE (window->filter_2_flow_dot_3->isEnabled());
    EXPECT_FALSE (window->filter_type_backplate_2->isEnabled());
    EXPECT_FALSE (window->overlay->isVisible());
    EXPECT_FALSE (window->credits->isVisible());
    // Property "0" is the colour section that the look-and-feel draws a component with, and "3" on
    // the title label further down asks for the inverted look.
    EXPECT_EQ ((int) window->arp_step_button_16->getProperties()["0"], 5);
    EXPECT_EQ ((int) window->program_combo->getProperties()["0"], 5);
    EXPECT_TRUE ((bool) window->title_label->getProperties()["3"]);
    EXPECT_EQ (window->eq_band_label_7->getText(), ">2.6kHz");
    EXPECT_EQ (window->eq_band_label_1->getText(), "<82Hz");
    EXPECT_EQ (window->delay_label->getText(), "DELAY");
    EXPECT_EQ (window->title_label->getText(), "Z E L I N D E");
    EXPECT_EQ (window->input_env_popup_button_2_3->getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xe2\x97\x8b")));
    EXPECT_EQ (&window->getLookAndFeel(), (juce::LookAndFeel*) &processor->look_and_feel);
    // The look-and-feel keeps a pointer to the open window but belongs to the processor, which
    // lives on. Closing has to clear it, as checked below, or it would point at a deleted editor.
    EXPECT_EQ (processor->look_and_feel.main_window, (juce::AsyncUpdater*) window.get());
    close();
    EXPECT_EQ (processor->look_and_feel.main_window, nullptr);
}

TEST_F (MainWindow, KeyboardShortcuts)
{
    auto& slot = *sd().slot;
    // The toggles are compared with their state before the key, so the test does not depend on
    // what the defaults are.
    const bool envs = slot.animate_envs->is_on(), sliders = slot.animate_sliders->is_on();
    EXPECT_TRUE (press ('e', ctrl));
    EXPECT_NE (slot.animate_envs->is_on(), envs);
    EXPECT_TRUE (press ('r', ctrl));
    EXPECT_NE (slot.animate_sliders->is_on(), sliders);

    EXPECT_TRUE (press ('w', ctrl));
    EXPECT_TRUE (window->overlay->isVisible());
    EXPECT_TRUE (window->overlay->isAlwaysOnTop());
    EXPECT_TRUE (press ('i', ctrl));
    EXPECT_TRUE (window->credits->isVisible());

    // Starts without a tooltip window, so the one found after ctrl + H must have been made by that
    // key.
    slot.show_tooltips->set_value (0.0f);
    window->update_tooltip_window (false);
    EXPECT_EQ (window->tooltip_window, nullptr);
    EXPECT_TRUE (press ('h', ctrl));
    ASSERT_NE (window->tooltip_window, nullptr);
    EXPECT_EQ (window->tooltip_delay_ms, 20);

    // Switches on the third of the states that one Escape has to undo together; the overlay and
    // the credits are still open from above.
    slot.shift->set_value (1.0f);
    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_FALSE (slot.shift->is_on());
    EXPECT_FALSE (window->overlay->isVisible());
    EXPECT_FALSE (window->credits->isVisible());

    // A scale of 10 stays 10; the size is still worked out, within the display.
    slot.ui_scale_factor->set_value (10.0f);
    EXPECT_TRUE (press ('+', ctrl));
    // A scale of 10 would make the window 1210 * 10 = 12100 high.
    EXPECT_LT (window->getHeight(), 12100);

    EXPECT_FALSE (press (juce::KeyPress::F11Key)); // not on screen
    EXPECT_FALSE (press ('q', ctrl));
    EXPECT_FALSE (window->keyStateChanged (true));

    // ctrl + M switches learning on; with the pointer nowhere over a button nothing is clicked.
    ASSERT_FALSE (processor->get_midi_learn_handler()->is_learning.load());
    press ('m', ctrl);
    EXPECT_TRUE (processor->get_midi_learn_handler()->is_learning.load());
}

TEST_F (MainWindow, ShiftAndCtrlModes)
{
    auto& slot = *sd().slot;
    window->modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    EXPECT_TRUE (slot.shift->is_on());
    EXPECT_TRUE (window->filter_cutoff_slider_1->is_showing_back());
    EXPECT_TRUE (sd().filters[0]->cutoff->midi_control->alternate_view);
    // A slider's back parameter is the one shown while SHIFT is held. Its MIDI control has to
    // change view with it, like the cutoff's above.
    EXPECT_TRUE (window->bpm_slider->back_parameter->midi_control->alternate_view);
    // An empty set of modifiers is a release: the mode lasts as long as the key is down.
    window->modifierKeysChanged (juce::ModifierKeys());
    EXPECT_FALSE (slot.shift->is_on());
    EXPECT_FALSE (window->filter_cutoff_slider_1->is_showing_back());
    EXPECT_TRUE (window->refresher->isTimerRunning());

    slot.show_tooltips->set_value (1.0f);
    window->update_tooltip_window (false);
    // Holding CTRL shows all values and cuts the tooltip delay from 3000 ms to 30 ms; releasing it
    // restores both.
    window->modifierKeysChanged (juce::ModifierKeys (ctrl));
    EXPECT_TRUE (processor->look_and_feel.show_values_always.is_on());
    EXPECT_EQ (window->tooltip_delay_ms, 30);
    window->modifierKeysChanged (juce::ModifierKeys());
    EXPECT_FALSE (processor->look_and_feel.show_values_always.is_on());
    EXPECT_EQ (window->tooltip_delay_ms, 3000);
}

TEST_F (MainWindow, RefreshLightsFollowTheSynth)
{
    auto& s = sd();
    // The light expected on each of a filter's four type buttons. Seven types share four buttons:
    // 1, 6 and 7 light LP, 2 and 4 light HP, 3 lights BP and 5 lights PASS, so one button is lit
    // at a time.
    struct TypeCase
    {
        float type;
        int lp, hp, bp, pass;
    };
    // The parameter holds the types 1 .. 7.
    for (auto c : { TypeCase { 1, 1, 0, 0, 0 }, { 2, 0, 1, 0, 0 }, { 3, 0, 0, 1, 0 }, { 4, 0, 1, 0, 0 }, { 5, 0, 0, 0, 1 },
                    { 6, 1, 0, 0, 0 }, { 7, 1, 0, 0, 0 } })
    {
        // Filters count from 0 in the data and from 1 in the window's names, so filters[1] belongs
        // to the buttons ending in _2.
        s.filters[1]->filter_type->set_value (c.type);
        window->refresh();
        EXPECT_EQ ((int) light (*window->filter_type_lp_button_2), c.lp) << c.type;
        EXPECT_EQ ((int) light (*window->filter_type_hp_button_2), c.hp) << c.type;
        EXPECT_EQ ((int) light (*window->filter_type_bp_button_2), c.bp) << c.type;
        EXPECT_EQ ((int) light (*window->filter_type_pass_button_2), c.pass) << c.type;
    }

    // The reset button is lit while the multiplier is at 0, the value that a click on it sets.
    s.arp->speed_multi->set_value (0.0f);
    window->refresh();
    EXPECT_EQ ((int) light (*window->speed_multi_reset_button), 1);
    s.arp->speed_multi->set_value (2.0f);
    window->refresh();
    EXPECT_EQ ((int) light (*window->speed_multi_reset_button), 0);

    // Switch 3 belongs to the arpeggiator and switch 2 to the effects; on shows as "-R" and off as
    // "-L".
    s.slot->morph_switch_state[3]->set_value (1.0f);
    s.slot->morph_switch_state[2]->set_value (0.0f);
    window->refresh();
    EXPECT_EQ (window->morph_arp_toggle_button->getButtonText(), "ARP-R");
    EXPECT_EQ (window->morph_fx_toggle_button->getButtonText(), "FX-L");

    // Flow dots between the filter inputs.
    s.filters[0]->input_sustains[0]->set_value (0.0f);
    // With the first filter's input at 0, the sign of the second one's decides the dot: -0.5
    // lights dot 1 with 1, and +0.5 lights dot 2 with 3. Once all three inputs are above 0, dot 2
    // shows 1 before both the second and the third filter.
    s.filters[1]->input_sustains[0]->set_value (-0.5f);
    window->refresh();
    EXPECT_EQ ((int) light (*window->filter_2_flow_dot_1), 1);
    EXPECT_EQ ((int) light (*window->filter_2_flow_dot_2), 0);
    s.filters[1]->input_sustains[0]->set_value (0.5f);
    window->refresh();
    EXPECT_EQ ((int) light (*window->filter_2_flow_dot_1), 0);
    EXPECT_EQ ((int) light (*window->filter_2_flow_dot_2), 3);
    s.filters[0]->input_sustains[0]->set_value (0.2f);
    s.filters[2]->input_sustains[0]->set_value (0.3f);
    window->refresh();
    EXPECT_EQ ((int) light (*window->filter_2_flow_dot_2), 1);
    EXPECT_EQ ((int) light (*window->filter_3_flow_dot_2), 1);

    s.slot->shift->set_value (1.0f);
    window->refresh();
    // 10 is not a strength: the look-and-feel draws that light in the section's mod_slider_track
    // colour.
    EXPECT_EQ ((int) light (*window->shift_mode_button), 10);
    EXPECT_TRUE (window->osc_wave_slider_1->is_showing_back());

    processor->get_midi_learn_handler()->toggle_learning();
    window->refresh();
    EXPECT_EQ ((int) light (*window->midi_learn_button), 3);

    // A new note flags every step slider for a repaint.
    for (auto* step : window->arp_step_sliders)
        step->forced_repaint = false;
    processor->get_voice()->current_note = 64;
    window->update_all_controls();
    EXPECT_TRUE (window->arp_step_slider_16->forced_repaint);
}

TEST_F (MainWindow, StepButtonsFollowTheStepOffset)
{
    auto& arp = *sd().arp;
    arp.step_offset->set_value (3.0f);
    // The buttons are matched to the steps during the refresh, so it has to run after the offset
    // changes and before the clicks.
    window->refresh();
    for (int s = 0; s < 16; ++s)
        arp.steps[s]->set_value (0.0f);
    // With an offset of 3, button n stands for step n - 1 - 3, wrapped at 16: button 1 gives -3,
    // which is 13, and button 4 gives 0. The other way round, step 4 sits on index 4 + 3 = 7,
    // which is button 8.
    window->buttonClicked (window->arp_step_button_1.get());
    EXPECT_TRUE (arp.steps[13]->is_on());
    window->buttonClicked (window->arp_step_button_4.get());
    EXPECT_TRUE (arp.steps[0]->is_on());
    EXPECT_EQ (window->arp_step_buttons_by_step[4], window->arp_step_button_8.get());
    // Step 0 is on and the voice plays no step: its button shows 0.6, others 0.
    sd().slot->animate_arp->set_value (0.0f);
    window->refresh();
    EXPECT_DOUBLE_EQ ((double) light (*window->arp_step_button_4), 0.6);
    EXPECT_DOUBLE_EQ ((double) light (*window->arp_step_button_5), 0.0);
}

TEST_F (MainWindow, OddStepOffsetsKeepEveryStepButtonInItsSlot)
{
    auto& arp = *sd().arp;
    arp.shuffle->set_value (7.0f); // 1/16 of a step
    for (int offset : { 0, 1, 2, 3, 5, 15 })
    {
        arp.step_offset->set_value ((float) offset);
        window->refresh();
        // 60 design units in pixels, and the shift that the shuffle takes from one step and gives
        // to its neighbour. At a width of 1025 that is 41.98 and floor (2.62) = 2, so odd steps
        // are 39 wide and even ones 43.
        const float u0 = (float) window->getWidth() / 1465.0f * 60.0f;
        const float shift = std::floor (u0 / 16.0f);
        for (int i = 0; i < 16; ++i)
        {
            const auto slot = window->arp_step_positions[i];
            const auto b = window->arp_step_buttons[i]->getBounds();
            // Odd steps are narrowed by the shuffle, even ones widened.
            const bool odd = (i + offset) % 2 == 1;
            EXPECT_EQ (b.getWidth(), odd ? (int) (u0 - shift) : (int) std::floor (u0 + shift))
                << "offset " << offset << " slot " << i;
            // A button may start later in its slot because of the shuffle, but never before it and
            // never a full step further on.
            EXPECT_GE (b.getX(), slot.x) << "offset " << offset << " slot " << i;
            EXPECT_LE (b.getX(), slot.x + (int) u0) << "offset " << offset << " slot " << i;
            EXPECT_EQ (b.getY(), slot.y);
        }
        // The steps' sliders move with the offset.
        EXPECT_EQ (window->arp_step_slider_1->getPosition(), window->arp_step_positions[offset]);
    }
    // Nothing moves while nothing changes.
    const auto before = window->arp_step_button_3->getBounds();
    // Placing twice in a row must give the same bounds; if the shift were added to the present
    // position, the button would creep along with each refresh.
    window->place_arp_steps (false);
    window->place_arp_steps (false);
    EXPECT_EQ (window->arp_step_button_3->getBounds(), before);
}

TEST_F (MainWindow, ParameterButtonsAndMidiLearn)
{
    auto& s = sd();
    s.filters[0]->filter_type->set_value (1.0f);
    // The buttons write a type number: PASS sets 5, HP sets 2, and LP, clicked from type 2, sets
    // 6, one of the three types that light the LP button.
    window->buttonClicked (window->filter_type_pass_button_1.get());
    EXPECT_EQ (s.filters[0]->filter_type->get_value(), 5.0f);
    window->buttonClicked (window->filter_type_hp_button_1.get());
    EXPECT_EQ (s.filters[0]->filter_type->get_value(), 2.0f);
    window->buttonClicked (window->filter_type_lp_button_1.get());
    EXPECT_EQ (s.filters[0]->filter_type->get_value(), 6.0f);

    // With learning on a click makes the parameter wait instead of acting.
    auto* learn = processor->get_midi_learn_handler();
    learn->toggle_learning();
    window->buttonClicked (window->filter_type_bp_button_1.get());
    EXPECT_EQ (s.filters[0]->filter_type->get_value(), 6.0f);
    // The click has to register the parameter while the value stays at 6, as the line before
    // checks.
    EXPECT_EQ (learn->learning_parameter.load(), s.filters[0]->filter_type);
    // Ends the waiting; otherwise the clicks below would be taken for learning as well.
    learn->clear();

    s.arp->speed_multi->set_value (4.0f);
    window->buttonClicked (window->speed_multi_reset_button.get());
    EXPECT_EQ (s.arp->speed_multi->get_value(), 0.0f);
    const bool right = s.slot->morph_switch_state[3]->is_on();
    window->buttonClicked (window->morph_arp_toggle_button.get());
    EXPECT_NE (s.slot->morph_switch_state[3]->is_on(), right);

    // The EQ and the effects share one place in the window, so showing one bank hides the other.
    window->buttonClicked (window->eq_bank_button.get());
    EXPECT_TRUE (window->eq_band_slider_4->isVisible());
    EXPECT_FALSE (window->delay_slider->isVisible());
    EXPECT_EQ ((int) light (*window->eq_bank_button), 4);
    window->buttonClicked (window->fx_bank_button.get());
    EXPECT_TRUE (window->delay_slider->isVisible());

    // The popup is created on the first click and destroyed on the second; while open it covers
    // the keyboard and lights its button with 8.
    window->buttonClicked (window->info_button.get());
    ASSERT_NE (window->info_popup, nullptr);
    EXPECT_EQ (window->info_popup->getBounds(), window->keyboard->getBounds());
    window->refresh();
    EXPECT_EQ ((int) light (*window->info_button), 8);
    window->buttonClicked (window->info_button.get());
    EXPECT_EQ (window->info_popup, nullptr);
}

TEST_F (MainWindow, ProgramBarSavesLoadsAndRenamesProgramFiles)
{
    auto& s = sd();
    // Fills the bank and program boxes, so that there are items to pick from below.
    window->refresh();
    ASSERT_GT (window->bank_combo->getNumItems(), 1);

    // Picking a bank leaves no program chosen; the buttons that need one are off.
    window->bank_combo->setSelectedItemIndex (1, juce::sendNotificationSync);
    EXPECT_EQ (s.get_current_bank(), 1);
    EXPECT_EQ (s.get_current_program(), -1);
    window->refresh();
    EXPECT_FALSE (window->program_save_button->isEnabled());
    EXPECT_TRUE (window->program_save_as_button->isEnabled());
    // Kept by name because the file lookups need the bank's name, not its index.
    const auto bank = s.get_current_bank_name();

    // INIT, then SAVE AS proposes a name for the scratch sound that no file of the bank has.
    window->buttonClicked (window->program_init_button.get());
    EXPECT_EQ (window->program_combo->getText(), "FACTORY DEFAULT (SCRATCH)");
    // SAVE AS just opens the box for editing. The file is written when the name is confirmed, so
    // the text at this point is a proposal.
    window->buttonClicked (window->program_save_as_button.get());
    EXPECT_EQ (window->program_combo->getText(), "PROGRAM FROM SCRATCH");
    EXPECT_TRUE (window->program_combo->isTextEditable());
    EXPECT_FALSE (get_program_file (bank, "PROGRAM FROM SCRATCH").existsAsFile()); // nothing yet
    confirm_program_text ("FIRST SOUND");
    EXPECT_TRUE (get_program_file (bank, "FIRST SOUND").existsAsFile());
    EXPECT_FALSE (window->program_combo->isTextEditable());

    // Takes the proposed name, so the next SAVE AS has to avoid it and offers the same name with "
    // - 1" added.
    ASSERT_TRUE (s.create_program ("PROGRAM FROM SCRATCH"));
    // INIT started the loop clear's countdown; INIT again stops it and loads nothing.
    ASSERT_TRUE (window->has_chorus_cleaner());
    // A marker value: had the second INIT loaded the scratch sound, the cutoff would no longer be
    // 0.123.
    s.filters[0]->cutoff->set_value (0.123f);
    window->buttonClicked (window->program_init_button.get());
    EXPECT_FALSE (window->has_chorus_cleaner());
    EXPECT_EQ (s.filters[0]->cutoff->get_value(), 0.123f);
    // With the countdown stopped, this third click is a full INIT again and brings back the
    // scratch sound that SAVE AS names.
    window->buttonClicked (window->program_init_button.get());
    window->buttonClicked (window->program_save_as_button.get());
    EXPECT_EQ (window->program_combo->getText(), "PROGRAM FROM SCRATCH - 1");
    sd().filters[0]->cutoff->set_value (0.25f);
    confirm_program_text ("BRIGHT BASS");
    ASSERT_TRUE (get_program_file (bank, "BRIGHT BASS").existsAsFile());
    EXPECT_EQ (s.get_current_program_name(), "BRIGHT BASS");
    EXPECT_TRUE (s.get_current_bank_programs().contains ("BRIGHT BASS"));
    window->refresh();
    EXPECT_TRUE (window->program_save_button->isEnabled());

    // RENAME moves the file.
    window->buttonClicked (window->program_rename_button.get());
    EXPECT_TRUE (window->program_combo->isTextEditable());
    confirm_program_text ("DARK BASS");
    EXPECT_FALSE (get_program_file (bank, "BRIGHT BASS").existsAsFile());
    EXPECT_TRUE (get_program_file (bank, "DARK BASS").existsAsFile());
    EXPECT_EQ (s.get_current_program_name(), "DARK BASS");

    // SAVE replaces the file; picking it from the list loads it back.
    sd().filters[0]->cutoff->set_value (0.75f);
    window->buttonClicked (window->program_save_button.get());
    sd().filters[0]->cutoff->set_value (0.1f);
    const int index = s.get_current_bank_programs().indexOf ("DARK BASS");
    const int other = s.get_current_bank_programs().indexOf ("FIRST SOUND");
    window->update_program_lists (true);
    // Picks another program first. A combo box sends no change when the item already selected is
    // picked again, so going straight to the saved one might load nothing.
    window->program_combo->setSelectedItemIndex (other, juce::sendNotificationSync);
    EXPECT_EQ (s.get_current_program(), other);
    window->program_combo->setSelectedItemIndex (index, juce::sendNotificationSync);
    EXPECT_NEAR (sd().filters[0]->cutoff->get_value(), 0.75f, 1e-4f);
    EXPECT_EQ (s.get_current_program(), index);

    // A typed name with nothing pending is discarded and the box gets its text back.
    confirm_program_text ("NOT SAVED");
    EXPECT_FALSE (get_program_file (bank, "NOT SAVED").existsAsFile());
    EXPECT_EQ (window->program_combo->getText(), s.program_display_name);

    // DELETE never removes a file.
    window->buttonClicked (window->program_delete_button.get());
    EXPECT_TRUE (get_program_file (bank, "DARK BASS").existsAsFile());
}

TEST_F (MainWindow, EmptyBankAndProgramStepping)
{
    // Looks for an empty bank and later for one with at least two programs, so the test does not
    // depend on the order of the factory banks.
    auto& s = sd();
    window->refresh();
    int empty = -1;
    for (int b = 0; b < s.get_bank_names().size() && empty < 0; ++b)
        if (s.get_bank_programs (b).isEmpty())
            empty = b;
    ASSERT_GE (empty, 0);
    window->bank_combo->setSelectedItemIndex (empty, juce::sendNotificationSync);
    const auto shown = s.program_display_name;
    // The box can show a text in two ways. Without a display name it has no items and shows "EMPTY
    // BANK" as its placeholder; with one, the name itself becomes the single item.
    s.program_display_name = {};
    window->update_program_lists (true);
    EXPECT_EQ (window->program_combo->getNumItems(), 0);
    EXPECT_EQ (window->program_combo->getTextWhenNoChoicesAvailable(), "EMPTY BANK");
    s.program_display_name = "NO PROGRAM SELECTED";
    window->update_program_lists (true);
    EXPECT_EQ (window->program_combo->getNumItems(), 1);
    EXPECT_EQ (window->program_combo->getItemText (0), "NO PROGRAM SELECTED");
    s.program_display_name = shown;

    // ">" in a bank of programs loads the first one and shows its name.
    int full = -1;
    for (int b = 0; b < s.get_bank_names().size() && full < 0; ++b)
        if (s.get_bank_programs (b).size() >= 2)
            full = b;
    ASSERT_GE (full, 0);
    window->bank_combo->setSelectedItemIndex (full, juce::sendNotificationSync);
    // No program is chosen after the bank pick, so the index is -1 and one step forward gives 0. A
    // step back from 0 wraps round to the last program of the bank.
    window->buttonClicked (window->program_next_button.get());
    EXPECT_EQ (s.get_current_program(), 0);
    EXPECT_EQ (window->program_combo->getText(), s.get_bank_programs (full)[0]);
    window->buttonClicked (window->program_prev_button.get());
    EXPECT_EQ (s.get_current_program(), s.get_bank_programs (full).size() - 1);
}

namespace
{
// Runs the message loop (timers included) for a while.
void run_messages_for (int milliseconds)
{
    // Timer callbacks arrive through the message queue, so countdowns and flashes stand still
    // unless this runs. When the queue is empty it sleeps for 2 ms instead of spinning.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
}
} // namespace

// Every program change in the window reaches the host: it is told, and its reading of the
// current program follows (the scratch index once a bank pick leaves no program chosen).
TEST_F (MainWindow, ProgramChangesInTheWindowTellTheHost)
{
    auto& s = sd();
    // Counts just the notices that say the program changed; other details of a change are ignored,
    // so parameter updates cannot make a step look reported.
    struct Changes : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& d) override { programs += d.programChanged ? 1 : 0; }
        int programs = 0;
    } changes;
    auto& host_view = static_cast<juce::AudioProcessor&> (*processor);
    host_view.addListener (&changes);
    // The scratch sound has the last index in the host's list, after the programs of all banks.
    const int scratch = host_view.getNumPrograms() - 1;
    window->refresh();
    int full = -1;
    // Starts at bank 1 so that the later pick of bank 0 is a real change of bank.
    for (int b = 1; b < s.get_bank_names().size() && full < 0; ++b)
        if (s.get_bank_programs (b).size() >= 2)
            full = b;
    ASSERT_GE (full, 0);
    // The host sees one flat list, so a program's number is the count of programs in the banks
    // before it plus its index in its own bank. With 3 and 2 programs before it, a bank's first
    // program is number 5.
    int before_full = 0;
    for (int b = 0; b < full; ++b)
        before_full += s.get_bank_programs (b).size();

    struct Step
    {
        const char* what;
        std::function<void()> act;
        int host_program;
    };
    window->bank_combo->setSelectedItemIndex (full, juce::sendNotificationSync); // still none chosen
    // The steps build on one another and must run in this order; the second ">" for instance
    // starts from the program that the first one loaded.
    const Step steps[] = {
        { ">", [&] { window->buttonClicked (window->program_next_button.get()); }, before_full },
        { "> again", [&] { window->buttonClicked (window->program_next_button.get()); }, before_full + 1 },
        { "<", [&] { window->buttonClicked (window->program_prev_button.get()); }, before_full },
        { "a bank pick", [&] { window->bank_combo->setSelectedItemIndex (0, juce::sendNotificationSync); }, scratch },
        { "a pick in the list", [&] {
              // Two picks but one notice: after the step before, the host already stands on the
              // scratch index, and the bank pick alone leaves it there.
              window->bank_combo->setSelectedItemIndex (full, juce::sendNotificationSync);
              window->program_combo->setSelectedItemIndex (1, juce::sendNotificationSync);
          }, before_full + 1 },
        { "INIT", [&] { window->buttonClicked (window->program_init_button.get()); }, scratch },
    };
    for (const auto& step : steps)
    {
        // Taken anew before each step, so exactly one notice per action is required, neither none
        // nor two.
        const int told = changes.programs;
        step.act();
        EXPECT_EQ (host_view.getCurrentProgram(), step.host_program) << step.what;
        EXPECT_EQ (changes.programs, told + 1) << step.what << ": the host was not told";
    }
    // The listener is a local object, so it has to be removed before the test returns and destroys
    // it.
    host_view.removeListener (&changes);
}

TEST_F (MainWindow, InitCountsTheLoopClearDownAndEscapeStopsIt)
{
    auto* fill = window->delay_record_slider->get_top_button();
    ASSERT_NE (fill, nullptr);
    EXPECT_EQ (fill->main_window, window.get());
    EXPECT_EQ (fill->getButtonText(), "FILL");

    window->buttonClicked (window->program_init_button.get());
    ASSERT_TRUE (window->has_chorus_cleaner());
    // The result flashes green on INIT.
    EXPECT_TRUE ((bool) window->program_init_button->getProperties()["2"]);
    EXPECT_EQ (window->program_init_button->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff90ee90));
    // The refresh runs meanwhile and keeps the countdown on FILL.
    run_messages_for (260);
    EXPECT_TRUE (window->has_chorus_cleaner());
    EXPECT_TRUE (fill->getButtonText().startsWith ("CLR ") || fill->getButtonText().isEmpty()) << fill->getButtonText();

    EXPECT_TRUE (press (juce::KeyPress::escapeKey));
    EXPECT_FALSE (window->has_chorus_cleaner());
    EXPECT_EQ (fill->getButtonText(), "FILL");

    // The flash ends and gives the button back its look.
    run_messages_for (1500);
    EXPECT_EQ (window->button_flasher, nullptr);
    EXPECT_FALSE ((bool) window->program_init_button->getProperties()["2"]);
}

TEST_F (MainWindow, InitClearsTheLoopBufferAfterItsCountdown)
{
    auto& delay = processor->get_voice()->fx->delay;
    // Starts from a known state, since the flag is what tells that the clear was asked for.
    delay.clear_pending = false;
    window->buttonClicked (window->program_init_button.get());
    run_messages_for (2500);
    EXPECT_FALSE (delay.clear_pending.load()); // still counting
    // 3.2 s in all; a loaded machine may delay the timer's ticks.
    for (int waited = 0; waited < 5000 && window->has_chorus_cleaner(); waited += 100)
        run_messages_for (100);
    EXPECT_TRUE (delay.clear_pending.load());
    EXPECT_FALSE (window->has_chorus_cleaner());
    EXPECT_EQ (window->delay_record_slider->get_top_button()->getButtonText(), "FILL");
}

TEST_F (MainWindow, AnIdleRefreshRepaintsNothingAndRebuildsNoList)
{
    // The first refreshes bring the window up to date; after them nothing should be left to
    // repaint.
    window->refresh();
    window->refresh();
    auto& lp = zelindeuitest::RepaintProbe::attach (*window->filter_type_lp_button_1);
    auto& step = zelindeuitest::RepaintProbe::attach (*window->arp_step_button_7);
    auto& morph = zelindeuitest::RepaintProbe::attach (*window->morph_fx_toggle_button);
    auto& dot = zelindeuitest::RepaintProbe::attach (*window->filter_3_flow_dot_4);
    auto& banks = zelindeuitest::RepaintProbe::attach (*window->bank_combo);
    for (auto* probe : { &lp, &step, &morph, &dot, &banks })
        probe->take(); // attaching repaints once
    window->refresh();
    window->refresh();
    EXPECT_EQ (lp.take() + step.take() + morph.take() + dot.take() + banks.take(), 0);

    // A change repaints just the button it lights.
    sd().filters[0]->filter_type->set_value (2.0f);
    // Type 2 lights HP instead of LP, so the LP button loses its light and has to repaint while
    // the other probed components stay still.
    window->refresh();
    EXPECT_GT (lp.take(), 0);
    EXPECT_EQ (step.take() + morph.take() + dot.take() + banks.take(), 0);

    // Choosing another program in the same bank refills the boxes on the next tick.
    ASSERT_GE (sd().get_current_bank_programs().size(), 2);
    // Changes the program in the data, past the window's boxes, so the window has to notice the
    // difference by itself at the refresh.
    sd().set_current_program (1);
    window->refresh();
    EXPECT_GT (banks.take(), 0);
    EXPECT_EQ (window->shown_program, 1);
}

// With no block, no change and the pointer elsewhere the window's clock slows to its resting
// pace after a second; a host change from another thread shows on its next tick and wakes it.
TEST_F (MainWindow, ARestingWindowShowsAHostChangeOnItsNextTickAndWakes)
{
    // With a manual clock, time passes only where the test advances it, and the result does not
    // depend on the machine's speed.
    platform::Clock::setManualTime (9'000'000);
    auto& refresher = *window->refresher;
    // One beat of the window's clock: time moves on first, then the callback runs, so the callback
    // sees the interval as elapsed.
    auto tick = [&]
    {
        platform::Clock::advanceManualTime (Zelinde_Ui_Mainwindow::refresh_interval_ms);
        refresher.timerCallback();
    };
    ASSERT_EQ (refresher.getTimerInterval(), Zelinde_Ui_Mainwindow::refresh_interval_ms);
    // Thirty ticks without any activity are meant to carry the clock past the second after which
    // the window rests.
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_EQ (refresher.getTimerInterval(), Zelinde_Ui_Mainwindow::resting_refresh_interval_ms);

    Zelinde_Ui_DualSlider* knob = nullptr;
    for (auto* s : window->dual_sliders)
        if (s->front_parameter != nullptr && s->front_parameter->get_name() == "FLT_0_cutoff")
            knob = s;
    ASSERT_NE (knob, nullptr);
    auto& cutoff = *knob->front_parameter;
    // Picks the target on the other side of the middle, at least 0.3 away from the present value,
    // so the change cannot be lost in the tolerance.
    const float target = cutoff.get_normalized_value() < 0.5f ? 0.8f : 0.2f;
    // Sets the value from another thread, as hosts may do. Joining at once makes sure that the
    // change is complete before it is read.
    std::thread host ([&] { processor->getParameters()[cutoff.info->host_index]->setValueNotifyingHost (target); });
    host.join();
    EXPECT_NEAR (cutoff.get_normalized_value(), target, 1.0e-3);
    // The knob must still show the old value here: the change itself does not touch the slider,
    // the next tick brings it over.
    EXPECT_NE (knob->front_slider->getValue(), cutoff.get_value());

    tick();
    EXPECT_NEAR (knob->front_slider->getValue(), cutoff.get_value(), 1.0e-3);
    // The tick that found the change also returns the timer to its fast pace, so further changes
    // show without the resting delay.
    EXPECT_EQ (refresher.getTimerInterval(), Zelinde_Ui_Mainwindow::refresh_interval_ms);

    // Blocks keep it awake; a second after the last one it rests again.
    processor->prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    // One block per tick for as long as it took to fall asleep above; the parameters stay the
    // same, so it must be the blocks that keep the clock fast.
    for (int i = 0; i < 30; ++i)
    {
        processor->processBlock (buffer, midi);
        tick();
    }
    EXPECT_EQ (refresher.getTimerInterval(), Zelinde_Ui_Mainwindow::refresh_interval_ms);
    for (int i = 0; i < 30; ++i)
        tick();
    EXPECT_EQ (refresher.getTimerInterval(), Zelinde_Ui_Mainwindow::resting_refresh_interval_ms);
    processor->releaseResources();
    // The manual time is set for the whole process, so it has to be undone or later tests would
    // run with a clock that stands still.
    platform::Clock::useRealTime();
}
