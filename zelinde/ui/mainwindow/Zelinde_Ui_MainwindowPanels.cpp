/*
 * Opens, places and closes the panels and popups that lie over the main window, and runs two timed
 * button effects. Each panel or popup is held in a smart pointer, and a null pointer means it is
 * closed. Opening follows one path: create, add as a hidden child, size through resize_subeditors,
 * then show. Envelope and LFO popups are found through row tables that tie a button to its data
 * and dual slider, so clicks, sliders and MIDI values all work from the same pairing. The timed
 * effects own their timers and have the window delete them through an async update.
 */
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include <array>

#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/ui/configs/EnvFxConfigs.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

// Passing true to isMouseOver counts the popup's child components as part of it, so moving onto a
// control inside the popup does not close it.
void Zelinde_Ui_Mainwindow::mouseEnter (const juce::MouseEvent&)
{
    // The option popup closes when the pointer reaches the window's background.
    if (option_popup != nullptr && ! option_popup->isMouseOver (true))
        close_option_popup();
}

// Shows either the FX controls or the EQ controls, which share one area, by giving the two groups
// opposite visibility. A control added to one of the views must be entered in its list, or it
// stays visible in both.
void Zelinde_Ui_Mainwindow::switch_fx_eq_view (bool show_fx)
{
    // Null data is the close request of open_mfo_popup. The 8 has no effect here, because the
    // colour section is read only when a popup is created.
    if (show_fx && mfo_popup != nullptr)
        open_mfo_popup (nullptr, nullptr, nullptr, 8);
    set_light (eq_bank_button.get(), show_fx ? 5 : 4);
    set_light (fx_bank_button.get(), show_fx ? 4 : 5);
    for (juce::Component* c : { (juce::Component*) reverb_room_slider.get(), (juce::Component*) reverb_dry_slider.get(),
                                (juce::Component*) delay_reflexion_slider.get(), (juce::Component*) delay_slider.get(),
                                (juce::Component*) delay_record_slider.get(), (juce::Component*) chorus_slider.get(),
                                (juce::Component*) fx_mix_slider.get(), (juce::Component*) reverb_label.get(),
                                (juce::Component*) delay_label.get(), (juce::Component*) fx_distortion_slider.get() })
        c->setVisible (show_fx);
    for (juce::Component* c :
         { (juce::Component*) eq_mix_slider.get(),         (juce::Component*) eq_band_slider_1.get(),
           (juce::Component*) eq_band_slider_2.get(),      (juce::Component*) eq_band_slider_3.get(),
           (juce::Component*) eq_band_slider_4.get(),      (juce::Component*) eq_band_slider_5.get(),
           (juce::Component*) eq_band_slider_6.get(),      (juce::Component*) eq_band_slider_7.get(),
           (juce::Component*) eq_band_label_1.get(),       (juce::Component*) eq_band_label_2.get(),
           (juce::Component*) eq_band_label_3.get(),       (juce::Component*) eq_band_label_4.get(),
           (juce::Component*) eq_band_label_5.get(),       (juce::Component*) eq_band_label_6.get(),
           (juce::Component*) eq_band_label_7.get(),       (juce::Component*) eq_env_popup_button_1.get(),
           (juce::Component*) eq_env_popup_button_2.get(), (juce::Component*) eq_env_popup_button_3.get(),
           (juce::Component*) eq_env_popup_button_4.get(), (juce::Component*) eq_env_popup_button_5.get(),
           (juce::Component*) eq_env_popup_button_6.get(), (juce::Component*) eq_env_popup_button_7.get() })
        c->setVisible (! show_fx);
}

// Clears the way for a panel over the keyboard. The overlay and credits are only hidden and stay
// allocated, while the others are destroyed. The envelope and LFO popups are left open, as they
// may stand beside a panel.
void Zelinde_Ui_Mainwindow::close_all_subeditors()
{
    overlay->setVisible (false);
    credits->setVisible (false);
    morph_editor.reset();
    global_settings.reset();
    midi_assign_popup.reset();
    option_popup.reset();
    info_popup.reset();
    close_oscilloscope();
}

// Does nothing when no oscilloscope is open, so it can be called freely. It leaves is_osci_open as
// it is; toggle_oscilloscope writes that parameter itself.
void Zelinde_Ui_Mainwindow::close_oscilloscope()
{
    if (oscilloscope == nullptr)
        return;
    // The processor must lose its pointer before the painter is destroyed, otherwise it would keep
    // a dangling one.
    audio_processor->set_amp_painter (nullptr);
    removeChildComponent (oscilloscope.get());
    oscilloscope.reset();
}

void Zelinde_Ui_Mainwindow::toggle_oscilloscope()
{
    if (oscilloscope != nullptr)
    {
        close_oscilloscope();
        synth_data->slot->is_osci_open->set_on (false);
        return;
    }
    // This also closes the other keyboard panels. It has to run before the new oscilloscope is
    // created, since it would destroy that one too.
    close_all_subeditors();
    oscilloscope = std::make_unique<Zelinde_Ui_AmpPainter> (synth_data, look_and_feel);
    addChildComponent (*oscilloscope);
    resize_subeditors();
    oscilloscope->setVisible (true);
    // The processor gets the painter only once it is added, sized and visible. The pointer does
    // not carry ownership, so close_oscilloscope has to take it back.
    audio_processor->set_amp_painter (oscilloscope.get());
    synth_data->slot->is_osci_open->set_on (true);
}

// Lays out whatever is open and skips what is null, so it serves both window resizes and freshly
// created popups. Anything not yet a child of the window is added here, which open_option_popup
// relies on. Panels take the keyboard's bounds, while popups scale from their design size.
void Zelinde_Ui_Mainwindow::resize_subeditors()
{
    // Width and height scale separately. At a window width of 1.5 times base_width, a popup with a
    // design width of 200 becomes 300 wide, whatever the height does. The cast to float avoids
    // integer division should the base be an integer.
    const float sx = (float) getWidth() / base_width;
    const float sy = (float) getHeight() / base_height;
    if (morph_editor != nullptr)
    {
        if (morph_editor->getParentComponent() != this)
            addChildComponent (*morph_editor);
        morph_editor->setBounds (keyboard->getBounds());
    }
    if (global_settings != nullptr)
    {
        if (global_settings->getParentComponent() != this)
            addChildComponent (*global_settings);
        global_settings->setBounds (keyboard->getBounds());
    }
    if (midi_assign_popup != nullptr)
    {
        if (midi_assign_popup->getParentComponent() != this)
            addChildComponent (*midi_assign_popup);
        midi_assign_popup->setSize ((int) (midi_assign_popup->design_width * sx),
                                    (int) (midi_assign_popup->design_height * sy));
        // The position is worked out after setSize, so that it can take the new size into account.
        // The other popups below keep the same order.
        midi_assign_popup->reposition();
    }
    if (env_popup != nullptr)
    {
        if (env_popup->getParentComponent() != this)
            addChildComponent (*env_popup);
        env_popup->setSize ((int) (env_popup->design_width * sx), (int) (env_popup->design_height * sy));
        env_popup->reposition();
        apply_slider_handling (env_popup.get());
    }
    if (mfo_popup != nullptr)
    {
        if (mfo_popup->getParentComponent() != this)
            addChildComponent (*mfo_popup);
        mfo_popup->setSize ((int) (mfo_popup->design_width * sx), (int) (mfo_popup->design_height * sy));
        mfo_popup->reposition();
        apply_slider_handling (mfo_popup.get());
    }
    if (option_popup != nullptr)
    {
        if (option_popup->getParentComponent() != this)
            addChildComponent (*option_popup);
        option_popup->setSize ((int) (option_popup->design_width * sx), (int) (option_popup->design_height * sy));
        option_popup->reposition();
    }
    if (oscilloscope != nullptr)
    {
        if (oscilloscope->getParentComponent() != this)
            addChildComponent (*oscilloscope);
        oscilloscope->setBounds (keyboard->getBounds());
    }
    if (info_popup != nullptr)
    {
        if (info_popup->getParentComponent() != this)
            addChildComponent (*info_popup);
        info_popup->setBounds (keyboard->getBounds());
    }
    // The centre of the credits lies half a keyboard height above the window's centre. With a
    // window 1000 high, a keyboard of 200 and credits of 300, the top is 500 - 100 - 150 = 250 and
    // the centre is at 400.
    if (credits != nullptr)
        credits->setTopLeftPosition (getWidth() / 2 - credits->getWidth() / 2,
                                     getHeight() / 2 - keyboard->getHeight() / 2 - credits->getHeight() / 2);
    // Children added above would otherwise cover the resize handle. The false keeps it from taking
    // the keyboard focus.
    if (resizer != nullptr)
        resizer->toFront (false);
}

// One panel over the keyboard at a time: a second click closes it, opening one closes the others.
template <typename Panel, typename Make>
static void toggle_panel (Zelinde_Ui_Mainwindow& window, std::unique_ptr<Panel>& panel, Make&& make)
{
    if (panel != nullptr)
    {
        window.removeChildComponent (panel.get());
        panel.reset();
        return;
    }
    // Closing comes before make(), because this call resets every panel pointer that is passed in
    // here, including the one about to be filled.
    window.close_all_subeditors();
    panel = make();
    // addChildComponent does not make the panel visible, so it gets its bounds from
    // resize_subeditors before it is first drawn.
    window.addChildComponent (*panel);
    window.resize_subeditors();
    panel->setVisible (true);
}

void Zelinde_Ui_Mainwindow::toggle_info_panel()
{
    toggle_panel (*this, info_popup, [] { return std::make_unique<Zelinde_Ui_Info>(); });
}

void Zelinde_Ui_Mainwindow::toggle_morph_editor()
{
    toggle_panel (*this, morph_editor, [this] { return std::make_unique<Zelinde_Ui_MorphConfig> (refresher, look_and_feel); });
}

void Zelinde_Ui_Mainwindow::toggle_global_settings()
{
    toggle_panel (*this, global_settings, [this] { return std::make_unique<Zelinde_Ui_GlobalSettings> (refresher, this); });
}

// Replaces any open assign popup. Without a parameter being learned, or without a control, there
// is nothing to assign, so the handler is cleared and no popup appears.
void Zelinde_Ui_Mainwindow::open_midi_assign_popup (juce::Component* component, MIDIControl* control)
{
    midi_assign_popup.reset();
    if (midi_control_handler->learning_parameter.load() == nullptr || control == nullptr)
    {
        midi_control_handler->clear();
        return;
    }
    midi_assign_popup = std::make_unique<Zelinde_Ui_MainwindowPopup> (refresher, this, control);
    addChildComponent (*midi_assign_popup);
    // The anchor is set before resize_subeditors, which gives the popup its scaled size and then
    // calls reposition.
    midi_assign_popup->place_at_component (component);
    resize_subeditors();
    midi_assign_popup->setVisible (true);
}

void Zelinde_Ui_Mainwindow::open_option_popup (juce::Component* component, Parameter* on, Parameter* off,
                                               juce::StringRef on_caption, juce::StringRef off_caption,
                                               juce::StringRef on_tooltip, juce::StringRef off_tooltip)
{
    // A missing component or parameter is a request to close, which is ignored while the pointer
    // is over the popup or one of its children.
    if (component == nullptr || on == nullptr || off == nullptr)
    {
        if (option_popup != nullptr && ! option_popup->isMouseOver (true))
            close_option_popup();
        return;
    }
    if (option_popup != nullptr)
    {
        // A popup directly under the pointer stays as it is, even if the request is for another
        // component. In other cases it is closed and built again for the new parameters.
        if (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == option_popup.get())
            return;
        close_option_popup();
    }
    // The popup is not added to the window here; resize_subeditors does that when it finds it
    // without this parent.
    option_popup = std::make_unique<Zelinde_Ui_OptionPopup> (refresher, this, on, off);
    option_popup->place_at_component (component);
    option_popup->set_option_texts (on_caption, off_caption, on_tooltip, off_tooltip);
    resize_subeditors();
    option_popup->setVisible (true);
}

// The sixteen envelope buttons with their envelopes and dual sliders.
struct EnvButtonRow
{
    juce::TextButton* button;
    ENVData* data;
    Zelinde_Ui_DualSlider* slider;
};

// Builds the table afresh on each call from raw pointers that own nothing. Row order matters, as
// handle_popup_request indexes it: input envelope k of filter f is row 3 * f + k, so input (1, 2)
// is row 5, and EQ band b is row 9 + b.
static std::array<EnvButtonRow, 16> env_button_rows (Zelinde_Ui_Mainwindow& w)
{
    auto& sd = *w.synth_data;
    auto input = [&sd] (int f, int k) { return sd.filters[f]->input_envs[k].get(); };
    auto band = [&sd] (int b) { return sd.eq->envs[b].get(); };
    return { { { w.input_env_popup_button_1_1.get(), input (0, 0), w.filter_input_slider_1_1.get() },
               { w.input_env_popup_button_1_2.get(), input (0, 1), w.filter_input_slider_1_2.get() },
               { w.input_env_popup_button_1_3.get(), input (0, 2), w.filter_input_slider_1_3.get() },
               { w.input_env_popup_button_2_1.get(), input (1, 0), w.filter_input_slider_2_1.get() },
               { w.input_env_popup_button_2_2.get(), input (1, 1), w.filter_input_slider_2_2.get() },
               { w.input_env_popup_button_2_3.get(), input (1, 2), w.filter_input_slider_2_3.get() },
               { w.input_env_popup_button_3_1.get(), input (2, 0), w.filter_input_slider_3_1.get() },
               { w.input_env_popup_button_3_2.get(), input (2, 1), w.filter_input_slider_3_2.get() },
               { w.input_env_popup_button_3_3.get(), input (2, 2), w.filter_input_slider_3_3.get() },
               { w.eq_env_popup_button_1.get(), band (0), w.eq_band_slider_1.get() },
               { w.eq_env_popup_button_2.get(), band (1), w.eq_band_slider_2.get() },
               { w.eq_env_popup_button_3.get(), band (2), w.eq_band_slider_3.get() },
               { w.eq_env_popup_button_4.get(), band (3), w.eq_band_slider_4.get() },
               { w.eq_env_popup_button_5.get(), band (4), w.eq_band_slider_5.get() },
               { w.eq_env_popup_button_6.get(), band (5), w.eq_band_slider_6.get() },
               { w.eq_env_popup_button_7.get(), band (6), w.eq_band_slider_7.get() } } };
}

// Returns true if the button belongs to an envelope, even when the call closed its popup instead
// of opening one. False tells the caller that the button is not in the table.
bool Zelinde_Ui_Mainwindow::open_env_popup_of_button (juce::Button* b)
{
    for (const auto& row : env_button_rows (*this))
        if (row.button == b)
        {
            open_env_popup (row.data, row.data->sustain, row.button, row.slider);
            return true;
        }
    return false;
}

// Goes through buttonClicked, so a request from the slider takes the same route as a click on its
// envelope button. A slider outside the table is ignored.
void Zelinde_Ui_Mainwindow::click_env_button_of_slider (Zelinde_Ui_DualSlider* slider)
{
    for (const auto& row : env_button_rows (*this))
        if (row.slider == slider)
        {
            buttonClicked (row.button);
            return;
        }
}

// Opens, switches or closes the envelope popup depending on data. Null data closes it, the data
// already shown closes it too, and other data replaces it. With envelope A open, a call for A ends
// in the closing branch, while a call for B resets the popup and opens a new one for B.
void Zelinde_Ui_Mainwindow::open_env_popup (ENVData* data, Parameter* sustain, juce::Button* button,
                                            Zelinde_Ui_DualSlider* slider)
{
    // Runs at most twice: a switch resets the popup and goes round again, and the second pass
    // leaves at the null check. All row lights go out first, so at most one is lit afterwards.
    for (;;)
    {
        for (const auto& row : env_button_rows (*this))
            set_light (row.button, 0);
        if (env_popup == nullptr)
            break;
        if (data != nullptr && data != env_popup->envelope)
        {
            env_popup.reset(); // switch: open again for the new data
            continue;
        }
        if (button != nullptr)
            set_light (button, 0);
        env_popup.reset();
        return;
    }
    if (data == nullptr)
        return;

    // The popup watches every other control so that it can close or switch on a click there.
    const auto watch = popup_watch_list (button, mfo_popup.get(), false);

    // True when the button's left edge is in the left half: in a window 1000 wide, x = 499 counts
    // as left and x = 500 does not.
    const bool left = button != nullptr && button->getX() < getWidth() / 2;
    env_popup = std::make_unique<Zelinde_Ui_ENVPopup> (refresher, this, data, sustain, left);
    addChildComponent (*env_popup);
    env_popup->place_at_slider (button, slider);
    // The watch list was collected before the popup became a child of the window, so the popup is
    // not in its own list.
    env_popup->watch_components (watch);
    apply_slider_handling (env_popup.get());
    if (button != nullptr)
        set_light (button, 1);
    resize_subeditors();
    env_popup->refresh();
    env_popup->setVisible (true);
}

// The components whose clicks a popup sees: every child of the window but the other popups,
// its own button and the panels that lie over the keyboard.
juce::Array<juce::Component*> Zelinde_Ui_Mainwindow::popup_watch_list (juce::Component* button, juce::Component* sibling,
                                                                       bool without_morph_editor)
{
    // These popups are taken out of the window while its children are collected, so they never
    // enter the list. They are put back at the end; neither step changes their visible flag, but
    // each returns to the front of the child order.
    juce::Component* lifted[] = { midi_assign_popup.get(), option_popup.get(), sibling };
    for (auto* c : lifted)
        if (c != nullptr)
            removeChildComponent (c);
    juce::Array<juce::Component*> watch;
    for (auto* c : getChildren())
        watch.add (c);
    watch.removeAllInstancesOf (button);
    if (oscilloscope != nullptr)
    {
        for (auto* c : oscilloscope->getChildren())
            watch.removeAllInstancesOf (c);
        watch.removeAllInstancesOf (oscilloscope.get());
    }
    if (info_popup != nullptr)
    {
        for (auto* c : info_popup->getChildren())
            watch.removeAllInstancesOf (c);
        watch.removeAllInstancesOf (info_popup.get());
    }
    // Clicks on these two buttons are not reported to the popup, so it can stay open while an info
    // panel or oscilloscope is toggled.
    watch.removeAllInstancesOf (info_button.get());
    watch.removeAllInstancesOf (oscilloscope_button.get());
    // Set for the LFO popup only, which lets the morph editor and its button be used while that
    // popup is open. The envelope popup still watches both.
    if (without_morph_editor)
    {
        watch.removeAllInstancesOf (morph_editor_button.get());
        if (morph_editor != nullptr)
        {
            for (auto* c : morph_editor->getChildren())
                watch.removeAllInstancesOf (c);
            watch.removeAllInstancesOf (morph_editor.get());
        }
    }
    // The window is not among its own children, so it is added separately to catch clicks on the
    // bare background.
    watch.add (this);
    for (auto* c : lifted)
        if (c != nullptr)
            addChildComponent (c);
    return watch;
}

// The seven LFO and morph oscillator buttons with their data, dual sliders and colours.
struct LfoButtonRow
{
    juce::TextButton* button;
    LFOData* data;
    Zelinde_Ui_DualSlider* slider;
    int colour_section;
};

// The last two rows are crossed: mfo_popup_button_3 goes with mfos[3] and morph_slider_4, and
// mfo_popup_button_4 with mfos[2] and morph_slider_3. Look the pairing up here rather than
// deriving an index from a button's number.
static std::array<LfoButtonRow, 7> lfo_button_rows (Zelinde_Ui_Mainwindow& w)
{
    auto& sd = *w.synth_data;
    return { { { w.lfo_popup_button_1.get(), sd.lfos[0].get(), w.lfo_slider_1.get(), 2 },
               { w.lfo_popup_button_2.get(), sd.lfos[1].get(), w.lfo_slider_2.get(), 2 },
               { w.lfo_popup_button_3.get(), sd.lfos[2].get(), w.lfo_slider_3.get(), 2 },
               { w.mfo_popup_button_1.get(), sd.mfos[0].get(), w.morph_slider_1.get(), 6 },
               { w.mfo_popup_button_2.get(), sd.mfos[1].get(), w.morph_slider_2.get(), 6 },
               { w.mfo_popup_button_3.get(), sd.mfos[3].get(), w.morph_slider_4.get(), 6 },
               { w.mfo_popup_button_4.get(), sd.mfos[2].get(), w.morph_slider_3.get(), 6 } } };
}

bool Zelinde_Ui_Mainwindow::open_mfo_popup_of_button (juce::Button* b)
{
    for (const auto& row : lfo_button_rows (*this))
        if (row.button == b)
        {
            open_mfo_popup (row.data, row.button, row.slider, row.colour_section);
            return true;
        }
    return false;
}

void Zelinde_Ui_Mainwindow::click_lfo_button_of_slider (Zelinde_Ui_DualSlider* slider)
{
    for (const auto& row : lfo_button_rows (*this))
        if (row.slider == slider)
        {
            buttonClicked (row.button);
            return;
        }
}

// Follows the same open, switch and close rules as open_env_popup, compared by LFO data. The two
// popups are independent: opening this one leaves the envelope popup open and only keeps it off
// the watch list.
void Zelinde_Ui_Mainwindow::open_mfo_popup (LFOData* data, juce::Button* button, Zelinde_Ui_DualSlider* slider,
                                            int colour_section)
{
    for (;;)
    {
        for (const auto& row : lfo_button_rows (*this))
            set_light (row.button, 0);
        if (mfo_popup == nullptr)
            break;
        if (data != nullptr && data != mfo_popup->lfo)
        {
            mfo_popup.reset(); // switch: open again for the new data
            continue;
        }
        if (button != nullptr)
            set_light (button, 0);
        mfo_popup.reset();
        return;
    }
    if (data == nullptr)
        return;

    const auto watch = popup_watch_list (button, env_popup.get(), true);
    mfo_popup = std::make_unique<Zelinde_Ui_MFOPopup> (refresher, this, data, colour_section);
    addChildComponent (*mfo_popup);
    mfo_popup->place_at_component (button, slider);
    mfo_popup->watch_components (watch);
    apply_slider_handling (mfo_popup.get());
    if (button != nullptr)
        set_light (button, 1);
    resize_subeditors();
    mfo_popup->refresh();
    mfo_popup->setVisible (true);
}

// Handles the pointer leaving a button. A popup that belongs to another component is left alone,
// so a late exit event cannot close the popup of the next button.
void Zelinde_Ui_Mainwindow::close_option_popup_unless_over (juce::Component* button, const juce::MouseEvent& exit)
{
    if (option_popup == nullptr || button == nullptr || option_popup->related_component != button)
        return;
    // The event position, the popup's bounds and the button's area are all compared in window
    // coordinates. Being inside either rectangle keeps the popup, so the pointer can cross from
    // the button to the popup.
    const auto at = exit.getEventRelativeTo (this).position.toInt();
    if (option_popup->getBounds().contains (at) || getLocalArea (button, button->getLocalBounds()).contains (at)
        || option_popup->isMouseOver (true))
        return;
    close_option_popup();
}

void Zelinde_Ui_Mainwindow::close_option_popup()
{
    option_popup.reset();
}

void Zelinde_Ui_Mainwindow::close_midi_assign_popup()
{
    midi_assign_popup.reset();
}

// A controller learned on the popup buttons opens and closes the popups by value.
void Zelinde_Ui_Mainwindow::handle_popup_request (Parameter* changed)
{
    // While MIDI learn is active, value changes must not open popups.
    if (changed == nullptr || midi_learn_active())
        return;
    auto& slot = *synth_data->slot;
    const int v = changed->get_int_value();
    if (changed == slot.midi_lfo_popup)
    {
        juce::Button* const mfo_buttons[] = { mfo_popup_button_1.get(), mfo_popup_button_2.get(), mfo_popup_button_3.get(),
                                              mfo_popup_button_4.get() };
        juce::Button* const lfo_buttons[] = { lfo_popup_button_1.get(), lfo_popup_button_2.get(), lfo_popup_button_3.get() };
        // Values 1 to 4 select the morph buttons and 6 to 8 the LFO buttons, so 7 gives
        // lfo_buttons[1], the second LFO. The values around these groups, 0, 5 and 9, close the
        // popup, and anything else is ignored.
        if (v >= 1 && v <= 4)
            buttonClicked (mfo_buttons[v - 1]);
        else if (v >= 6 && v <= 8)
            buttonClicked (lfo_buttons[v - 6]);
        else if (v == 0 || v == 5 || v == 9)
            open_mfo_popup (nullptr, nullptr, nullptr, 8);
    }
    else if (changed == slot.midi_env_popup)
    {
        const auto rows = env_button_rows (*this); // 9 input buttons, then the 7 EQ bands
        if (v >= 1 && v <= 9)
            buttonClicked (rows[(size_t) (v - 1)].button);
        else if (v >= 11 && v <= 17)
        {
            // The band buttons are hidden in the FX view, so the EQ view is shown before the
            // click. Value 11 maps to row 9, the first band, and 17 to row 15, the last.
            switch_fx_eq_view (false);
            buttonClicked (rows[(size_t) (v - 11 + 9)].button);
        }
        else if (v == 0 || v == 10 || v == 18)
            open_env_popup (nullptr, nullptr, nullptr, nullptr);
    }
}

//==============================================================================
void Zelinde_Ui_Mainwindow::flash (juce::Button* b, bool success, int count)
{
    // The old flasher must be destroyed first. Its destructor restores the button's light, which
    // the new one reads on construction; assigning directly would build the new one too early and
    // then let the old one undo its state.
    button_flasher.reset();
    button_flasher = std::make_unique<ButtonFlasher> (this, b, success, count);
}

// Calls timerCallback at once so that the first flash shows without waiting 400 ms.
Zelinde_Ui_Mainwindow::ButtonFlasher::ButtonFlasher (Zelinde_Ui_Mainwindow* o, juce::Button* b, bool ok, int n)
    : owner (o), button (b), had_light ((bool) b->getProperties()["5"]), success (ok), count (n)
{
    button->getProperties().set ("2", true);
    timerCallback();
    startTimer (400);
}

// Also covers a flash cut short by another one: the timer and any pending update are stopped
// before the button gets its earlier light back.
Zelinde_Ui_Mainwindow::ButtonFlasher::~ButtonFlasher()
{
    stopTimer();
    cancelPendingUpdate();
    set_light (button, had_light ? 1 : 0);
    button->getProperties().set ("2", false);
    button->repaint();
}

void Zelinde_Ui_Mainwindow::ButtonFlasher::timerCallback()
{
    ++ticks;
    // Odd ticks show the flash and even ticks hide it. Counting from 0 with count = 3, ticks 1, 3
    // and 5 light up and tick 6 ends it, about 2 seconds after the start.
    if (ticks >= 2 * count)
    {
        stopTimer();
        // The flasher cannot delete itself inside its own timer callback, so the owner's pointer
        // is reset later from the message loop.
        triggerAsyncUpdate();
        return;
    }
    button->setColour (juce::TextButton::buttonColourId, juce::Colour (success ? 0xff90ee90 : 0xffff0000));
    button->getProperties().set ("2", ticks % 2);
    button->repaint();
}

// The reset destroys this object, so nothing may follow it here.
void Zelinde_Ui_Mainwindow::ButtonFlasher::handleAsyncUpdate() { owner->button_flasher.reset(); }

//==============================================================================
void Zelinde_Ui_Mainwindow::toggle_modulation_slider_top_button (juce::TextButton* b, bool forced)
{
    if (chorus_cleaner != nullptr)
    {
        chorus_cleaner.reset();
        return;
    }
    chorus_cleaner = std::make_unique<ChorusCleaner> (this, b, forced);
}

Zelinde_Ui_Mainwindow::ChorusCleaner::ChorusCleaner (Zelinde_Ui_Mainwindow* o, juce::TextButton* b, bool f)
    : button (b), saved_text (b->getButtonText()), owner (o), forced (f)
{
    // The text is mirrored to a slider caption only if the button is an EventButton whose slider
    // has a DelayRecordSlConfig.
    if (auto* top = dynamic_cast<EventButton*> (b); top != nullptr && top->owner != nullptr)
        caption_owner = dynamic_cast<DelayRecordSlConfig*> (top->owner->config.get());
    startTimer (100);
}

Zelinde_Ui_Mainwindow::ChorusCleaner::~ChorusCleaner()
{
    stopTimer();
    cancelPendingUpdate();
    show (saved_text);
}

void Zelinde_Ui_Mainwindow::ChorusCleaner::show (const juce::String& text)
{
    button->setButtonText (text);
    if (caption_owner != nullptr)
        caption_owner->show_top_caption (text);
}

// Counts down for 31 ticks of 100 ms, blinking the caption, then clears the delay recording on the
// next tick.
void Zelinde_Ui_Mainwindow::ChorusCleaner::timerCallback()
{
    const int n = ++ticks;
    if (n <= 31)
    {
        if (n % 2 == 0)
        {
            // Tick 2 gives 3.2 - 0.2 = 3.0, tick 4 gives 2.8 and tick 30 gives 0.2. Rounding to
            // tenths removes float error, so that whole numbers are recognised and shown with one
            // decimal, as in "CLR 3.0".
            const float r = 3.2f - (float) n / 10.0f;
            const auto rounded = std::round (r * 10.0f) / 10.0f;
            auto text = juce::String (rounded, rounded == std::floor (rounded) ? 1 : 0);
            show ("CLR " + text);
        }
        else
            show ({});
        return;
    }
    // Unless forced, the pointer must be on the button at this moment. Moving away earlier does
    // not stop the countdown, but leaving it there skips the clearing. Without a voice nothing is
    // cleared either.
    if (forced || juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == button)
        if (owner->voice != nullptr)
            owner->voice->clear_delay_record();
    stopTimer();
    triggerAsyncUpdate();
}

// Destroys this object, which also brings back the saved caption.
void Zelinde_Ui_Mainwindow::ChorusCleaner::handleAsyncUpdate() { owner->chorus_cleaner.reset(); }
