/*
 * Brings the main window's controls in line with the synth's parameters by polling. A refresh
 * hashes the parameter values to detect change, serves pending popup requests, then updates
 * lights, arp steps, program lists and the shift view, comparing with remembered state so that
 * unchanged parts are mostly skipped. Lights travel as component properties: set_light stores a
 * value and asks for a repaint only when it differs. The tooltip functions at the end create,
 * retime or drop one shared tooltip window.
 */
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include <cstring>

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

void Zelinde_Ui_Mainwindow::set_light (juce::Component* component, const juce::var& value)
{
    auto& properties = component->getProperties();
    const auto* old = properties.getVarPointer ("5");
    // A juce::var holding int 1 equals one holding double 1.0, so the type is compared as well; a
    // change from one to the other still gets stored and repainted.
    if (old != nullptr && *old == value && old->isDouble() == value.isDouble())
        return;
    properties.set ("5", value);
    component->repaint();
}

// Folds the raw bits of the values into one number, by XOR and then a multiply, so both the values
// and their order count. Equal fingerprints are taken as "nothing changed"; two different states
// could in principle collide.
juce::uint64 Zelinde_Ui_Mainwindow::parameter_fingerprint() const
{
    juce::uint64 print = 0;
    for (auto* p : synth_data->get_all_parameters())
    {
        const float value = p->get_value();
        juce::uint32 bits;
        // Copying the bytes reads the float's bit pattern without breaking the aliasing rules.
        // Comparing bits also means that 0.0 and -0.0 count as different.
        std::memcpy (&bits, &value, sizeof (bits));
        print = (print ^ bits) * 0x100000001b3ull;
    }
    return print;
}

void Zelinde_Ui_Mainwindow::refresh()
{
    const auto print = parameter_fingerprint();
    const bool changed = print != last_parameter_fingerprint;
    last_parameter_fingerprint = print;
    view_rest.look (audio_processor->get_block_count(), changed);
    auto* env_popup = synth_data->slot->midi_env_popup;
    auto* lfo_popup = synth_data->slot->midi_lfo_popup;
    // One popup request at most is handled per refresh. If both parameters changed, the envelope
    // one goes first and the LFO one is still seen as different next time. The new value is
    // remembered before the handler is called.
    if (env_popup->get_value() != (float) last_env_popup_value)
    {
        last_env_popup_value = env_popup->get_int_value();
        handle_popup_request (env_popup);
    }
    else if (lfo_popup->get_value() != (float) last_lfo_popup_value)
    {
        last_lfo_popup_value = lfo_popup->get_int_value();
        handle_popup_request (lfo_popup);
    }
    // Once the keyboard focus is no longer on the program box itself, its text stops being
    // editable.
    if (juce::Component::getCurrentlyFocusedComponent() != program_combo.get() && program_combo->isTextEditable())
        program_combo->setEditableText (false);
    update_all_controls();
    place_arp_steps (false);
    update_program_lists (false);
    sync_shift_mode();
}

// Sets every light from the current state on each call rather than from change events. This relies
// on set_light to drop unchanged values, otherwise each refresh would repaint all of these
// buttons.
void Zelinde_Ui_Mainwindow::update_all_controls()
{
    auto& sd = *synth_data;
    juce::TextButton* type_buttons[3][4] = {
        { filter_type_lp_button_1.get(), filter_type_hp_button_1.get(), filter_type_bp_button_1.get(), filter_type_pass_button_1.get() },
        { filter_type_lp_button_2.get(), filter_type_hp_button_2.get(), filter_type_bp_button_2.get(), filter_type_pass_button_2.get() },
        { filter_type_lp_button_3.get(), filter_type_hp_button_3.get(), filter_type_bp_button_3.get(), filter_type_pass_button_3.get() }
    };
    for (int f = 0; f < 3; ++f)
    {
        const int type = sd.filters[f]->filter_type->get_int_value();
        // Several filter types share one button: 1, 6 and 7 light the first, 2 and 4 the second, 3
        // the third, 5 and 8 the last. Any other value leaves all four dark.
        set_light (type_buttons[f][0], type == 1 || type == 6 || type == 7 ? 1 : 0);
        set_light (type_buttons[f][1], type == 2 || type == 4 ? 1 : 0);
        set_light (type_buttons[f][2], type == 3 ? 1 : 0);
        set_light (type_buttons[f][3], type == 5 || type == 8 ? 1 : 0);
    }

    {
        // The by-step button array is read under the layout lock, and the loop is bounded by its
        // size as well as by 16, so a shorter array is fine.
        const juce::ScopedLock sl (arp_layout_lock);
        const bool animate = sd.slot->animate_arp->is_on();
        for (int k = 0; k < 16 && k < arp_step_buttons_by_step.size(); ++k)
        {
            const bool on = sd.arp->steps[k]->is_on();
            const double light = voice != nullptr ? (double) voice->get_arp_step_light (k) : 0.0;
            double level;
            // With animation, an active step fades between 0.6 and 1.0: a light of 0.5 gives 0.8.
            // Without it, the step jumps to 1.0 for any non-zero light. An inactive step shows 0.3
            // while lit and animated, else 0.
            if (on)
                level = animate ? 0.6 + 0.4 * light : (light != 0.0 ? 1.0 : 0.6);
            else
                level = light > 0.0 && animate ? 0.3 : 0.0;
            set_light (arp_step_buttons_by_step[k], level);
        }
    }

    set_light (speed_multi_reset_button.get(), sd.arp->speed_multi->get_int_value() == 0 ? 1 : 0);
    set_light (morph_editor_button.get(), morph_editor != nullptr ? 1 : 0);

    struct Side
    {
        juce::TextButton* button;
        int group;
        const char* left;
        const char* right;
    };
    // The group number indexes morph_switch_state, where FX is 2 and ARP is 3, so the rows are not
    // in index order.
    const Side sides[] = { { morph_osc_toggle_button.get(), 0, "OSC-L", "OSC-R" },
                           { morph_filter_toggle_button.get(), 1, "FLT-L", "FLT-R" },
                           { morph_arp_toggle_button.get(), 3, "ARP-L", "ARP-R" },
                           { morph_fx_toggle_button.get(), 2, "FX-L", "FX-R" } };
    for (const auto& side : sides)
    {
        const bool right = sd.slot->morph_switch_state[side.group]->is_on();
        set_light (side.button, right ? 1 : 0);
        side.button->setButtonText (right ? side.right : side.left);
    }

    const bool learning = midi_learn_active();
    set_light (midi_learn_button.get(), learning ? 3 : 0);
    set_light (oscilloscope_button.get(), oscilloscope != nullptr ? 8 : 0);
    set_light (info_button.get(), info_popup != nullptr ? 8 : 0);
    set_light (setup_button.get(), global_settings != nullptr ? 9 : 0);
    set_light (shift_mode_button.get(), sd.slot->shift->is_on() ? 10 : 0);
    set_light (ctrl_mode_button.get(), look_and_feel->show_values_always.is_on() ? 1 : 0);

    juce::TextButton* dots2[] = { filter_2_flow_dot_1.get(), filter_2_flow_dot_2.get(), filter_2_flow_dot_3.get(),
                                  filter_2_flow_dot_4.get(), filter_2_flow_dot_5.get(), filter_2_flow_dot_6.get() };
    juce::TextButton* dots3[] = { filter_3_flow_dot_1.get(), filter_3_flow_dot_2.get(), filter_3_flow_dot_3.get(),
                                  filter_3_flow_dot_4.get(), filter_3_flow_dot_5.get(), filter_3_flow_dot_6.get() };
    bool filter_2_active[3];
    for (int k = 0; k < 3; ++k)
    {
        const float u = sd.filters[0]->input_sustains[k]->get_value();
        const float v = sd.filters[1]->input_sustains[k]->get_value();
        // An input of filter 2 counts as active when its own amount is negative, or when it is
        // positive and filter 1's matching amount is above zero. With u = 0 and v = 0.5 the second
        // dot gets 3 instead of 1, and the entry stays false, which in turn gives filter 3's dot a
        // 3 for a positive w.
        filter_2_active[k] = v < 0.0f || (v > 0.0f && u > 0.0f);
        set_light (dots2[2 * k], v < 0.0f ? 1 : 0);
        set_light (dots2[2 * k + 1], v > 0.0f ? (u > 0.0f ? 1 : 3) : 0);
    }
    for (int k = 0; k < 3; ++k)
    {
        const float w = sd.filters[2]->input_sustains[k]->get_value();
        set_light (dots3[2 * k], w < 0.0f ? 1 : 0);
        set_light (dots3[2 * k + 1], w > 0.0f ? (filter_2_active[k] ? 1 : 3) : 0);
    }

    // Without a voice the note reads as -1. A changed note makes the arp step sliders repaint even
    // if their own values stayed the same.
    const int note = voice != nullptr ? voice->current_note.load() : -1;
    if (note != last_voice_note)
    {
        last_voice_note = note;
        for (auto* s : arp_step_sliders)
            s->forced_repaint = true;
    }

    const bool has_program = sd.get_current_program() != -1;
    for (juce::Button* b : { (juce::Button*) program_load_button.get(), (juce::Button*) program_save_button.get(),
                             (juce::Button*) program_rename_button.get(), (juce::Button*) program_delete_button.get() })
        b->setEnabled (has_program);
}

// Rebuilds both combo boxes, but only when the bank or program number moved, or when forced.
// Nothing here notifies the boxes' listeners, so filling the lists cannot be mistaken for a user's
// choice.
void Zelinde_Ui_Mainwindow::update_program_lists (bool force)
{
    auto& sd = *synth_data;
    const int b = sd.get_current_bank();
    const int p = sd.get_current_program();
    if (! force && b == shown_bank && p == shown_program)
        return;
    shown_bank = b;
    shown_program = p;

    bank_combo->clear (juce::dontSendNotification);
    const auto& banks = sd.get_bank_names();
    // Item ids are the index plus one, because ComboBox reserves id 0 for "nothing selected".
    for (int i = 0; i < banks.size(); ++i)
        bank_combo->addItem (banks[i], i + 1);
    bank_combo->setSelectedId (b + 1, juce::dontSendNotification);

    program_combo->clear (juce::dontSendNotification);
    const auto programs = sd.get_bank_programs (b);
    for (int i = 0; i < programs.size(); ++i)
        program_combo->addItem (programs[i], i + 1);
    juce::String shown_name;
    {
        // The lock is held just long enough to copy the name; the combo box calls below run
        // without it.
        const ZelindeSynthData::StateLock held (sd);
        shown_name = sd.program_display_name;
    }
    program_combo->setText (shown_name, juce::dontSendNotification);
    program_combo->setTextWhenNothingSelected (shown_name);
    program_combo->setTextWhenNoChoicesAvailable ("EMPTY BANK");
    if (programs.isEmpty() && shown_name.isNotEmpty())
        program_combo->addItem (shown_name, 1);
}

// Moves the sliders to the view selected by shift. The refresh timer is stopped meanwhile and
// restarted at the end, so a return added in between would leave the window without refreshes.
void Zelinde_Ui_Mainwindow::sync_shift_mode()
{
    const bool s = synth_data->slot->shift->is_on();
    if (s == last_shift_state)
        return;
    last_shift_state = s;
    refresher->stopTimer();
    for (auto* slider : dual_sliders)
    {
        if (slider == nullptr)
            continue;
        auto* front = slider->front_parameter->midi_control.get();
        if (front->alternate_view == s)
            continue;
        // The view flag is set before feedback is sent, and both parameters are switched before
        // the slider chooses its front or back.
        front->alternate_view = s;
        front->send_feedback();
        if (slider->back_parameter != nullptr)
        {
            slider->back_parameter->midi_control->alternate_view = s;
            slider->back_parameter->midi_control->send_feedback();
        }
        slider->show_front_or_back();
    }
    refresher->startTimer (refresh_interval_ms);
}

void Zelinde_Ui_Mainwindow::handleAsyncUpdate()
{
    // Forced, because names in the lists can change while the bank and program numbers stay the
    // same.
    update_program_lists (true);
    for (auto* s : dual_sliders)
        s->update_return_markers();
}

void Zelinde_Ui_Mainwindow::update_all_return_markers()
{
    for (auto* s : dual_sliders)
        s->update_return_markers();
}

void Zelinde_Ui_Mainwindow::set_tooltip_delay (int milliseconds)
{
    if (tooltip_window != nullptr)
        tooltip_window->setMillisecondsBeforeTipAppears (milliseconds);
    else
    {
        tooltip_window = std::make_unique<juce::TooltipWindow> (nullptr, milliseconds);
        view_rest.addTooltip (tooltip_window.get());
    }
    tooltip_delay_ms = milliseconds;
}

// With tooltips on, the delay is 30 or 3000 ms. With them off, a slow request destroys the window,
// while a fast one creates it with 20 ms if there is none and leaves an existing window's delay
// alone.
void Zelinde_Ui_Mainwindow::update_tooltip_window (bool fast)
{
    if (synth_data->slot->show_tooltips->is_on())
        set_tooltip_delay (fast ? 30 : 3000);
    else if (! fast)
        tooltip_window.reset();
    else if (tooltip_window == nullptr)
        set_tooltip_delay (20);
}

bool Zelinde_Ui_Mainwindow::midi_learn_active() const
{
    return midi_control_handler->is_learning.load() || midi_control_handler->learning_parameter.load() != nullptr;
}
