/*
 * Turns clicks, combo box changes, key presses and modifier changes in the main window into
 * changes of parameters, programs and panels. A click is first looked up as a parameter: if one is
 * found, it is either handed to MIDI learn or acted on, and if not, the click falls through to
 * panel buttons and at last to program buttons. Saving under a new name and renaming take two
 * steps, linked by program_edit_mode: the button opens the name editor and comboBoxChanged
 * finishes the job. Program work runs while a HeldState on the processor is alive.
 */
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

// LP, HP, BP, PASS of filter 1, then of filters 2 and 3; -1 for any other button.
int Zelinde_Ui_Mainwindow::filter_type_button_index (juce::Button* b) const
{
    // The order is a contract: callers take index / 4 as the filter and index % 4 as the type, so
    // a button added or moved here shifts both results.
    const juce::Button* type_buttons[] = { filter_type_lp_button_1.get(), filter_type_hp_button_1.get(),
                                           filter_type_bp_button_1.get(), filter_type_pass_button_1.get(),
                                           filter_type_lp_button_2.get(), filter_type_hp_button_2.get(),
                                           filter_type_bp_button_2.get(), filter_type_pass_button_2.get(),
                                           filter_type_lp_button_3.get(), filter_type_hp_button_3.get(),
                                           filter_type_bp_button_3.get(), filter_type_pass_button_3.get() };
    for (int i = 0; i < 12; ++i)
        if (b == type_buttons[i])
            return i;
    return -1;
}

// Maps a button to the parameter it stands for, or nullptr if it has none. buttonClicked uses the
// result to choose between parameter handling and plain commands, and parameter_button_action uses
// it to pick the action.
Parameter* Zelinde_Ui_Mainwindow::parameter_of_button (juce::Button* b)
{
    auto& sd = *synth_data;
    // These buttons share one parameter, which acts as a marker: parameter_button_action compares
    // against it and opens a popup instead of toggling a value. The envelope buttons below work
    // the same way with midi_env_popup.
    if (b == lfo_popup_button_1.get() || b == lfo_popup_button_2.get() || b == lfo_popup_button_3.get()
        || b == mfo_popup_button_1.get() || b == mfo_popup_button_2.get() || b == mfo_popup_button_3.get()
        || b == mfo_popup_button_4.get())
        return sd.slot->midi_lfo_popup;
    juce::Button* input_buttons[] = { input_env_popup_button_1_1.get(), input_env_popup_button_1_2.get(),
                                      input_env_popup_button_1_3.get(), input_env_popup_button_2_1.get(),
                                      input_env_popup_button_2_2.get(), input_env_popup_button_2_3.get(),
                                      input_env_popup_button_3_1.get(), input_env_popup_button_3_2.get(),
                                      input_env_popup_button_3_3.get() };
    for (auto* ib : input_buttons)
        if (b == ib)
            return sd.slot->midi_env_popup;
    // Index 6, for example, is the BP button of the second filter: 6 / 4 gives filters[1].
    if (const int i = filter_type_button_index (b); i >= 0)
        return sd.filters[i / 4]->filter_type;
    if (b == morph_osc_toggle_button.get())
        return sd.slot->morph_switch_state[0];
    if (b == morph_filter_toggle_button.get())
        return sd.slot->morph_switch_state[1];
    if (b == morph_fx_toggle_button.get())
        return sd.slot->morph_switch_state[2];
    if (b == morph_arp_toggle_button.get())
        return sd.slot->morph_switch_state[3];
    const int slot_index = arp_step_buttons.indexOf (dynamic_cast<juce::TextButton*> (b));
    if (slot_index >= 0)
    {
        // The step buttons can be shown rotated by arp_step_offset, so the button's position is
        // turned back into a step number. With an offset of 4, button 1 gives -3, which wraps to
        // step 13.
        int s = slot_index - arp_step_offset;
        if (s < 0)
            s += 16;
        // The clamp keeps the index inside the 16 steps whatever the offset is.
        return sd.arp->steps[juce::jlimit (0, 15, s)];
    }
    if (b == speed_multi_reset_button.get())
        return sd.arp->speed_multi;
    if (b == shift_mode_button.get())
        return sd.slot->shift;
    // This parameter is a member of the look and feel rather than of the synth data, hence the
    // address.
    if (b == ctrl_mode_button.get())
        return &look_and_feel->show_values_always;
    return nullptr;
}

// The action of a parameter button when MIDI learn is off.
bool Zelinde_Ui_Mainwindow::parameter_button_action (juce::Button* b)
{
    auto* p = parameter_of_button (b);
    if (p == nullptr)
        return false;
    // A filter type is one value out of several, so it has to be set here and must not reach the
    // toggle below.
    if (const int i = filter_type_button_index (b); i >= 0)
    {
        // Same order as each group of four in filter_type_button_index. Button 6 gives 6 % 4 = 2,
        // so the second filter is set to 3.0.
        const float type_values[] = { 6.0f, 2.0f, 3.0f, 5.0f }; // LP, HP, BP, PASS
        p->set_value (type_values[i % 4]);
        return true;
    }
    if (p == synth_data->slot->midi_env_popup)
        return open_env_popup_of_button (b);
    if (p == synth_data->slot->midi_lfo_popup)
        return open_mfo_popup_of_button (b);
    // The multiplier is not a switch: its button puts it back to zero, while the remaining
    // parameters flip between their states.
    if (b == speed_multi_reset_button.get())
        p->set_value (0.0f);
    else
        p->toggle();
    // The mode is synchronised after the toggle, just as modifierKeysChanged does after it has
    // written the same parameter.
    if (b == shift_mode_button.get())
        sync_shift_mode();
    return true;
}

void Zelinde_Ui_Mainwindow::buttonClicked (juce::Button* b)
{
    if (credits != nullptr && credits->isVisible())
        credits->setVisible (false);

    // Parameter buttons end here in both modes. With learning on, the click only names the
    // parameter to learn and its value stays as it was; the MIDI assign popup is requested either
    // way.
    if (auto* p = parameter_of_button (b))
    {
        if (midi_learn_active())
            midi_control_handler->set_learning_parameter (p, b);
        else
            parameter_button_action (b);
        open_midi_assign_popup (b, p->midi_control.get());
        return;
    }

    // The EQ band envelopes open without learn check or MIDI popup.
    if (open_env_popup_of_button (b))
        return;
    if (b == eq_bank_button.get())
        switch_fx_eq_view (false);
    else if (b == fx_bank_button.get())
        switch_fx_eq_view (true);
    else if (b == info_button.get())
        toggle_info_panel();
    else if (b == morph_editor_button.get())
        toggle_morph_editor();
    else if (b == setup_button.get())
        toggle_global_settings();
    else if (b == oscilloscope_button.get())
        toggle_oscilloscope();
    else if (b == midi_learn_button.get())
    {
        // While the assign popup is open, this click only closes it and clears the handler.
        // Learning is toggled by a click made with no popup open.
        if (midi_assign_popup != nullptr)
        {
            midi_assign_popup.reset();
            midi_control_handler->clear();
        }
        else
            midi_control_handler->toggle_learning();
    }
    else if (b == arp_reset_button.get())
    {
        // Both hold switches go off and the queued messages are dropped before the new note is
        // sent, so the clearing cannot touch the note that follows.
        synth_data->slot->arp_ON_always->set_on (false);
        synth_data->slot->arp_OFF_always->set_on (false);
        audio_processor->clear_queued_midi_messages();
        // The offset is counted from note 36: an offset of 0 plays 36 and an offset of 24 plays
        // 60. The note is released at once, so it is not left held.
        const int note = (int) (synth_data->slot->arp_note_offset->get_value() + 60.0f - 24.0f);
        audio_processor->get_keyboard_state().noteOn (1, note, 1.0f);
        audio_processor->get_keyboard_state().noteOff (1, note, 0.0f);
        flash (arp_reset_button.get(), true, 1);
    }
    else
        program_button_clicked (b);
}

// Handles the program buttons; any other button passes through without effect. Commands that act
// at once first reset program_edit_mode, which drops a pending save or rename, so that later text
// in the combo box is not taken for a new name.
void Zelinde_Ui_Mainwindow::program_button_clicked (juce::Button* b)
{
    auto& sd = *synth_data;
    // The host may be saving the state on its thread meanwhile.
    const ZelindeAudioProcessor::HeldState held (*audio_processor);
    if (b == program_load_button.get())
    {
        program_edit_mode = no_program_edit;
        const bool ok = sd.load_program();
        update_program_lists (true);
        flash (b, ok, 2);
    }
    else if (b == program_prev_button.get() || b == program_next_button.get())
    {
        program_edit_mode = no_program_edit;
        if (b == program_prev_button.get())
            sd.load_prev_program();
        else
            sd.load_next_program();
        update_program_lists (true);
    }
    else if (b == program_save_button.get())
    {
        program_edit_mode = no_program_edit;
        const bool ok = sd.replace_program();
        update_program_lists (true);
        flash (b, ok, 2);
    }
    else if (b == program_save_as_button.get())
    {
        // Nothing is stored yet. The combo box becomes an editor with a suggested name, and
        // comboBoxChanged creates the program once a name is entered. The texts are set without
        // notification, since otherwise the suggestion itself would count as the user's entry.
        program_edit_mode = save_as_pending;
        if (program_combo->getText() == ZelindeAudioProcessor::scratch_program_name)
            program_combo->setText ("PROGRAM FROM SCRATCH", juce::dontSendNotification);
        program_combo->setEditableText (true);
        auto name = program_combo->getText();
        sd.make_unique_program_name (bank_combo->getText(), name);
        program_combo->setText (name, juce::dontSendNotification);
        program_combo->showEditor();
    }
    else if (b == program_rename_button.get())
    {
        // The editor opens on the present text, with no unique name made up first; comboBoxChanged
        // does the renaming.
        program_edit_mode = rename_pending;
        program_combo->setEditableText (true);
        program_combo->showEditor();
    }
    else if (b == program_delete_button.get())
    {
        program_edit_mode = no_program_edit;
        // The lists are rebuilt only after a successful removal, unlike loading and saving, which
        // refresh them in either case.
        const bool ok = sd.remove_program();
        if (ok)
            update_program_lists (true);
        flash (b, ok, 2);
    }
    else if (b == program_init_button.get())
    {
        // If a chorus_cleaner exists, the click only discards it and flashes with false; the
        // defaults are loaded by a click made when there is none.
        if (chorus_cleaner == nullptr)
        {
            sd.load_default();
            update_program_lists (true);
            flash (b, true, 2);
            if (auto* top = delay_record_slider->get_top_button())
                toggle_modulation_slider_top_button (top, true);
        }
        else
        {
            chorus_cleaner.reset();
            flash (b, false, 2);
        }
    }
}

void Zelinde_Ui_Mainwindow::comboBoxChanged (juce::ComboBox* box)
{
    auto& sd = *synth_data;
    const ZelindeAudioProcessor::HeldState held (*audio_processor);
    if (box == bank_combo.get())
    {
        const int index = bank_combo->getSelectedItemIndex();
        // A program index belongs to its bank, so a real bank change resets it to -1. Picking the
        // same bank again keeps the current program.
        if (index != sd.get_current_bank())
        {
            sd.set_current_bank (index);
            sd.set_current_program (-1);
        }
        update_program_lists (true);
    }
    else if (box == program_combo.get())
    {
        program_combo->setEditableText (false);
        const auto text = program_combo->getText();
        const int selected = program_combo->getSelectedItemIndex();
        const auto item = selected >= 0 ? program_combo->getItemText (selected) : juce::String();
        // With nothing selected, item is empty, so this means text was entered that is not the
        // selected entry. What happens to it depends on the pending mode; with no mode pending it
        // is dropped when the lists are refreshed. Otherwise an entry was picked and is loaded by
        // its position in the bank.
        if (text != item && selected == -1)
        {
            if (program_edit_mode == save_as_pending)
                flash (program_save_as_button.get(), sd.create_program (text), 2);
            else if (program_edit_mode == rename_pending)
                flash (program_rename_button.get(), sd.rename_program (text), 2);
            update_program_lists (true);
        }
        else
        {
            sd.set_current_program (sd.get_current_bank_programs().indexOf (text));
            flash (program_load_button.get(), sd.load_program(), 1);
        }
        // Reset last, because the branches above still need to know which button opened the
        // editor.
        program_edit_mode = no_program_edit;
    }
}

//==============================================================================
bool Zelinde_Ui_Mainwindow::keyPressed (const juce::KeyPress& key)
{
    const auto text = key.getTextDescription();
    auto& slot = *synth_data->slot;
    // Only a bare Escape counts. Each press ends the chorus cleaner, MIDI learning and shift, but
    // closes just one layer of popups or editors.
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
    {
        chorus_cleaner.reset();
        midi_control_handler->clear();
        slot.shift->set_value (0.0f);
        // The envelope popup goes first; the next Escape closes the rest.
        if (env_popup != nullptr)
            open_env_popup (nullptr, nullptr, nullptr, nullptr);
        else if (mfo_popup != nullptr)
            open_mfo_popup (nullptr, nullptr, nullptr, 8);
        else
            close_all_subeditors();
        return true;
    }
    // On most layouts "+" needs SHIFT, and the number pad has its own keys: all of them size.
    const auto mods = key.getModifiers();
    const int code = key.getKeyCode();
    // Windows reports AltGr as Ctrl plus Alt, so Alt is ruled out to keep characters typed with
    // AltGr from resizing the window.
    const bool ctrl_only = mods.isCtrlDown() && ! mods.isAltDown();
    const bool grow = text == "ctrl + +" || (ctrl_only && (code == '+' || code == juce::KeyPress::numberPadAdd));
    const bool shrink = text == "ctrl + -" || (ctrl_only && code == juce::KeyPress::numberPadSubtract);
    if (grow || shrink)
    {
        const float step = grow ? 0.1f : -0.1f;
        // A step changes the factor by a tenth, for example from 1.0 to 1.1, and update_size is
        // called after the new value is stored.
        slot.ui_scale_factor->set_value (slot.ui_scale_factor->get_value() + step);
        update_size();
        return true;
    }
    if (text == "ctrl + H")
    {
        if (tooltip_window == nullptr || slot.show_tooltips->is_on())
            set_tooltip_delay (slot.show_tooltips->is_on() ? 30 : 20);
        return true;
    }
    if (text == "ctrl + E")
    {
        slot.animate_envs->toggle();
        return true;
    }
    if (text == "ctrl + R")
    {
        slot.animate_sliders->toggle();
        return true;
    }
    if (text == "ctrl + W" || text == "ctrl + I" || text == "ctrl + A")
    {
        juce::Component* c = text == "ctrl + W" ? (juce::Component*) overlay.get() : (juce::Component*) credits.get();
        c->setOpaque (false);
        c->setVisible (! c->isVisible());
        c->setAlwaysOnTop (c->isVisible());
        return true;
    }
    if (text == "ctrl + M")
    {
        // Learning is switched before the simulated click, because buttonClicked checks the learn
        // state to decide what the click does.
        midi_control_handler->toggle_learning();
        return click_under_mouse_for_learning();
    }
    if (text == "F11")
    {
        if (getPeer() == nullptr)
            return false;
        auto& desktop = juce::Desktop::getInstance();
        // Passing nullptr leaves kiosk mode, so the same key switches full screen on and off.
        desktop.setKioskModeComponent (desktop.getKioskModeComponent() == nullptr ? this : nullptr);
        return true;
    }
    return false;
}

// After "ctrl + M": the button under the mouse learns at once, as a click with learning on would.
bool Zelinde_Ui_Mainwindow::click_under_mouse_for_learning()
{
    bool passed_over = false;
    // These buttons have no parameter to learn, and buttonClicked would run their commands even
    // with learning on: a program could be replaced or deleted, and the learn button would switch
    // learning off again.
    const juce::Button* excluded[] = { program_prev_button.get(),   program_next_button.get(),
                                       program_load_button.get(),   program_init_button.get(),
                                       program_save_button.get(),   program_save_as_button.get(),
                                       program_rename_button.get(), program_delete_button.get(),
                                       midi_learn_button.get(),     setup_button.get(),
                                       oscilloscope_button.get(),   info_button.get() };
    for (auto& source : juce::Desktop::getInstance().getMouseSources())
    {
        auto* c = source.getComponentUnderMouse();
        if (c == nullptr)
        {
            passed_over = true;
            continue;
        }
        // The parent search also catches parts inside a dual slider. It has to come before the
        // button test, or a button within such a slider would be clicked.
        if (dynamic_cast<Zelinde_Ui_DualSlider*> (c) != nullptr || dynamic_cast<juce::Slider*> (c) != nullptr
            || c->findParentComponentOfClass<Zelinde_Ui_DualSlider>() != nullptr)
            return passed_over;
        if (auto* b = dynamic_cast<juce::TextButton*> (c))
        {
            if (std::find (std::begin (excluded), std::end (excluded), b) == std::end (excluded))
                buttonClicked (b);
            return passed_over;
        }
        passed_over = true;
    }
    // True here means that no source was over a slider or text button. keyPressed hands this
    // result on, so JUCE treats the key as used; false lets it travel further.
    return passed_over;
}

void Zelinde_Ui_Mainwindow::modifierKeysChanged (const juce::ModifierKeys& modifiers)
{
    // While a name is being typed, Shift and Ctrl belong to the text and must not switch modes.
    if (dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr)
        return;
    auto& slot = *synth_data->slot;
    auto& values = look_and_feel->show_values_always;
    // Comparing with the stored state means that only a real change acts. Shift goes first and
    // turns the value display off: pressing it while Ctrl is held sets shift to 1 and the display
    // to 0, and the Ctrl branch is skipped for that call.
    if (modifiers.isShiftDown() != slot.shift->is_on())
    {
        slot.shift->set_value (modifiers.isShiftDown() ? 1.0f : 0.0f);
        values.set_value (0.0f);
        sync_shift_mode();
    }
    else if (modifiers.isCtrlDown() != values.is_on())
    {
        values.set_value (modifiers.isCtrlDown() ? 1.0f : 0.0f);
        update_tooltip_window (modifiers.isCtrlDown());
    }
}
