/*
 * Builds the plugin's editor window and takes it down again. The constructor makes the window
 * known to the refresher and the look and feel, lets create_controls build the child components
 * through small factory helpers, then groups, tags and sizes them and starts the refresh timer.
 * Each slider is tied to synth_data by its own config object, while combo boxes and the buttons
 * made with listen set report to the window as their listener. The destructor first cuts the
 * pointers that longer-lived objects hold to the window and stops the timer, and only then lets
 * popups and controls go.
 */
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"
#include "zelinde/ui/configs/ArpMorphConfigs.h"
#include "zelinde/ui/configs/EnvFxConfigs.h"
#include "zelinde/ui/configs/OscFilterConfigs.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"
#include "platform/MessageThreadKeyboard.h"

// The refresher must be fully set up by now: the base class copies look_and_feel, synth_data and
// the other pointers from it, and the body works with those copies. That base also puts the window
// on the refresh list before the body runs, so refresh could meet half-built controls if the timer
// were started early. Nearly everything after create_controls dereferences controls made there, so
// new set-up code belongs below that call.
Zelinde_Ui_Mainwindow::Zelinde_Ui_Mainwindow (Zelinde_Ui_Refresher* r)
    : juce::AudioProcessorEditor (r->processor),
      Zelinde_Ui_Refreshable (r),
      audio_processor (r->processor)
{
    program_edit_mode = no_program_edit;
    // Set before any control is built, because editor() of every refreshable reads this one field.
    // A control that asks for its window earlier gets null.
    refresher->editor = this;
    {
        // A save on the host's thread tells the window that the program name changed.
        const ZelindeSynthData::StateLock held (*synth_data);
        look_and_feel->main_window = this;
    }
    // The lambda holds a bare pointer to the window, and the look and feel is not owned by the
    // window. The destructor therefore has to clear this callback, or a later call would run on a
    // deleted object.
    look_and_feel->apply_slider_handling = [this] { apply_slider_handling (this); };
    // Both fields start from the parameters' present values and not from zero, so when the window
    // opens there is no difference between field and parameter.
    last_lfo_popup_value = synth_data->slot->midi_lfo_popup->get_int_value();
    last_env_popup_value = synth_data->slot->midi_env_popup->get_int_value();
    arp_step_offset = 0;
    arp_fine_offset = 0;
    last_shift_state = false;

    // Fills the control pointers. Until this returns they are null, so no line that touches a
    // control may move above it.
    create_controls();

    overlay->setVisible (false);
    credits = std::make_unique<zelinde_ui_Credits> (refresher);
    // addChildComponent adds the credits without showing them, unlike the addAndMakeVisible used
    // for the other controls. As they are added after create_controls they lie in front of its
    // controls, and as they are added before the loop over the children they take part in its
    // opacity default.
    addChildComponent (*credits);
    // Only a borrowed pointer: the window keeps ownership of the credits through its own member.
    credits_poper->credits = credits.get();
    shown_bank = shown_program = -1;
    // This writes to the synth's parameter and not just to the window, so a shift mode left on by
    // an earlier window, or loaded with a state, is off each time the editor opens.
    synth_data->slot->shift->set_value (0.0f);
    arp_shuffle_pixels = -1.0f;

    // The child order cannot tell which step a button belongs to: create_controls makes buttons 2
    // to 16 in a row and button 1 much later. This table puts them in step order, so index 0 is
    // step 1 and index 15 is step 16. The pointers are borrowed; the numbered members stay the
    // owners.
    juce::TextButton* steps[] = { arp_step_button_1.get(),  arp_step_button_2.get(),  arp_step_button_3.get(),
                                  arp_step_button_4.get(),  arp_step_button_5.get(),  arp_step_button_6.get(),
                                  arp_step_button_7.get(),  arp_step_button_8.get(),  arp_step_button_9.get(),
                                  arp_step_button_10.get(), arp_step_button_11.get(), arp_step_button_12.get(),
                                  arp_step_button_13.get(), arp_step_button_14.get(), arp_step_button_15.get(),
                                  arp_step_button_16.get() };
    // Same indexing as the buttons, so entry i of both tables belongs to the same step. The
    // sliders are created from 16 down to 1, which makes the child order the reverse of what is
    // needed here.
    Zelinde_Ui_DualSlider* step_sliders[] = {
        arp_step_slider_1.get(),  arp_step_slider_2.get(),  arp_step_slider_3.get(),  arp_step_slider_4.get(),
        arp_step_slider_5.get(),  arp_step_slider_6.get(),  arp_step_slider_7.get(),  arp_step_slider_8.get(),
        arp_step_slider_9.get(),  arp_step_slider_10.get(), arp_step_slider_11.get(), arp_step_slider_12.get(),
        arp_step_slider_13.get(), arp_step_slider_14.get(), arp_step_slider_15.get(), arp_step_slider_16.get()
    };
    for (auto* b : steps)
        arp_step_buttons.add (b);
    // Takes the sixteen pointers while they stand in step order. It is a separate list, so a later
    // change to arp_step_buttons does not reach this one.
    arp_step_buttons_by_step.addArray (arp_step_buttons);
    for (auto* s : step_sliders)
        arp_step_sliders.add (s);

    // JUCE components without a look and feel of their own take their parent's, so this one call
    // covers the controls created above as well as those added later. It is undone at the end of
    // the destructor.
    setLookAndFeel (look_and_feel);

    // Gives every direct child a default by its type; parts nested inside a slider or combo box
    // are not visited. Opaque is the starting point, as JUCE then need not paint what lies behind.
    // Labels also let mouse clicks through, so they cannot block a control underneath. The loop
    // must run after all controls and the credits have been added, and before the resize corner,
    // which keeps its own settings.
    for (auto* child : getChildren())
    {
        child->setOpaque (true);
        if (auto* dual = dynamic_cast<Zelinde_Ui_DualSlider*> (child))
        {
            // dual_sliders follows the child order, which is the order of creation and not of the
            // numbers in the names: band 7 of the EQ comes before band 1. Code that needs a
            // certain slider should go by its member.
            dual_sliders.add (dual);
            // Overrides the default set just above. An opaque component promises to fill its whole
            // area, so whatever lies behind a slider would otherwise not be painted.
            dual->setOpaque (false);
        }
        else if (dynamic_cast<juce::Label*> (child) != nullptr)
            child->setInterceptsMouseClicks (false, false);
    }
    // Exceptions to the opaque default, which is why they follow the loop; placed before it, they
    // would be overwritten. A control that leaves part of its area unpainted belongs in this list,
    // as the window behind it has to be drawn first. The casts give the braced list a single
    // element type, which the compiler cannot deduce from the mixed pointer types.
    for (juce::Component* c : { (juce::Component*) overlay.get(), (juce::Component*) credits.get(),
                                (juce::Component*) env_lfo_mix_slider_1.get(), (juce::Component*) lfo_slider_1.get(),
                                (juce::Component*) lfo_slider_2.get(), (juce::Component*) lfo_slider_3.get(),
                                (juce::Component*) env_lfo_mix_slider_2.get(), (juce::Component*) env_lfo_mix_slider_3.get(),
                                (juce::Component*) delay_label.get(), (juce::Component*) reverb_label.get(),
                                (juce::Component*) fx_bank_button.get(), (juce::Component*) eq_bank_button.get(),
                                (juce::Component*) eq_band_label_1.get(), (juce::Component*) eq_band_label_2.get(),
                                (juce::Component*) eq_band_label_3.get(), (juce::Component*) eq_band_label_4.get(),
                                (juce::Component*) eq_band_label_5.get(), (juce::Component*) eq_band_label_6.get(),
                                (juce::Component*) eq_band_label_7.get(), (juce::Component*) title_label.get(),
                                (juce::Component*) glide_label.get(), (juce::Component*) credits_poper.get() })
        c->setOpaque (false);
    // The window itself must then cover its whole area when it paints, since nothing behind it is
    // drawn and the non-opaque children show what it has painted.
    setOpaque (true);
    // The shortcuts reach the window: a click on any control that takes no focus gives it here.
    setWantsKeyboardFocus (true);

    // set_colour_sections leaves the sixteen step buttons out, so they get their section number
    // here, under the same key "0" as the other controls.
    for (auto* b : arp_step_buttons_by_step)
        b->getProperties().set ("0", 5);
    set_colour_sections();
    title_label->getProperties().set ("3", true);

    switch_fx_eq_view (true);
    // These twelve dots are buttons only by type. They were created without a listener, and
    // disabling them also stops them from reacting to the mouse, which leaves them as pure display
    // elements.
    for (juce::Button* dot : { filter_2_flow_dot_6.get(), filter_2_flow_dot_5.get(), filter_2_flow_dot_4.get(),
                               filter_2_flow_dot_3.get(), filter_2_flow_dot_2.get(), filter_2_flow_dot_1.get(),
                               filter_3_flow_dot_6.get(), filter_3_flow_dot_5.get(), filter_3_flow_dot_4.get(),
                               filter_3_flow_dot_3.get(), filter_3_flow_dot_2.get(), filter_3_flow_dot_1.get() })
        dot->setEnabled (false);
    // create_controls makes this box editable, so the restriction has to come after it. From here
    // on the box offers its list only, and a name can be typed only once editing is switched on
    // again.
    program_combo->setEditableText (false);
    update_tooltip_window (false);
    // In an AUv3 none of this is set up: resizer stays empty and the window gets neither the fixed
    // aspect nor the call that makes it resizable. Code that uses resizer must expect null.
    if (! is_auv3_wrapper())
    {
        // The casts keep the fraction. With whole numbers a division such as 3 / 2 would give 1,
        // and the window would be held to the wrong shape.
        aspect_constrainer.setFixedAspectRatio ((double) base_width / (double) base_height);
        // The corner is given a pointer to aspect_constrainer, and so is the window a few lines
        // below. The constrainer must therefore live as long as both, and a change to its ratio or
        // limits affects dragging the corner and resizing by the host alike.
        resizer = std::make_unique<juce::ResizableCornerComponent> (this, &aspect_constrainer);
        addAndMakeVisible (*resizer);
        // Hosts may size the window too (their frame, not a second corner), in the same aspect.
        setResizable (true, false);
        setConstrainer (&aspect_constrainer);
    }
    // The processor receives a raw pointer to a component that the window owns. The destructor
    // unregisters it in its body, which runs before the members, and with them the meter, are
    // destroyed.
    audio_processor->register_editor_component (level_meter.get());
    // The view starts at note 24, while notes 12 to 84 can be reached, 73 keys in all. Because 24
    // lies inside that range, narrowing the range on the next line does not move the start; a
    // first key below 12 would be pushed up to 12.
    keyboard->setLowestVisibleKey (24);
    keyboard->setAvailableRange (12, 84);

    // Applies the handling once for the new controls, through the same function that the look and
    // feel can call later by way of its callback.
    apply_slider_handling (this);
    update_all_return_markers();
    update_size();
    // Replays a click on the OSCI button, so an oscilloscope that the state marks as open goes
    // through the same handler as one opened by the user. A change to that handler therefore also
    // affects how the window opens.
    if (synth_data->slot->is_osci_open->is_on())
        buttonClicked (oscilloscope_button.get());
    update_all_controls();
    view_rest.watchPointerOver (this);
    // Started near the end, when the controls exist and have been updated once. JUCE delivers
    // timer callbacks on the message thread, where the editor is also built, so the first tick
    // comes after the constructor has returned and the lines below still run ahead of it.
    refresher->startTimer (refresh_interval_ms);
    // Not every slider needs to have a top button, so the result is tested. Where there is one, it
    // gets a direct pointer to the window.
    if (auto* top = delay_record_slider->get_top_button())
        top->main_window = this;
}

// The order follows who can still reach the window: first menus and helpers, then the pointers
// held by the look and feel and the refresher, then the timer, then the popups. The numbered
// controls are members and die after this body, so everything in it may still use them. Anything
// new that stores a pointer to the window needs its counterpart here.
Zelinde_Ui_Mainwindow::~Zelinde_Ui_Mainwindow()
{
    // An open menu is a window of its own on the desktop and would otherwise stay up after the
    // editor that opened it has gone.
    juce::PopupMenu::dismissAllActiveMenus();
    // Both helpers are released while the controls, the refresher's editor pointer and the look
    // and feel's callback are still in place, so their destructors run against a complete window.
    button_flasher.reset();
    chorus_cleaner.reset();
    {
        // Counterpart of the lock in the constructor. If another thread holds the lock while it
        // uses main_window, this waits for it; a thread that takes the lock afterwards reads null.
        // Without the lock the pointer could be cleared, and the window deleted, between that
        // thread's test and its use.
        const ZelindeSynthData::StateLock held (*synth_data);
        look_and_feel->main_window = nullptr;
    }
    look_and_feel->apply_slider_handling = nullptr;
    refresher->editor = nullptr;
    close_oscilloscope();
    // The refresher is not deleted with the window, so its clock must be stopped by hand; the next
    // window starts it again.
    refresher->stopTimer();
    // Emptying the list drops all registrations at once. The refreshables destroyed later still
    // call remove from their destructors, which finds the list empty and returns at once.
    refresher->remove_all();
    // Learning outlives the window: its highlighted controls are about to go.
    midi_control_handler->clear();
    // The popups are released here and not left to the member destructors, so that they go while
    // the controls, the look and feel and the synth data pointers are all still valid. For a popup
    // that does not exist, reset does nothing.
    env_popup.reset();
    mfo_popup.reset();
    option_popup.reset();
    morph_editor.reset();
    global_settings.reset();
    info_popup.reset();
    midi_assign_popup.reset();
    // Takes back the pointer to level_meter given out in the constructor. It has to happen in this
    // body, as the meter is destroyed right after it with the other members.
    audio_processor->unregister_editor_component();
    tooltip_window.reset();
    // Detaches the window from a look and feel that it does not own. JUCE expects that no
    // component still refers to a look and feel when that object is deleted.
    setLookAndFeel (nullptr);
}

bool Zelinde_Ui_Mainwindow::is_auv3_wrapper()
{
    // Asked at run time, because the same code can be built into several plugin formats and only
    // the running wrapper knows which one was loaded.
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_AudioUnitv3;
}

//==============================================================================
std::unique_ptr<Zelinde_Ui_DualSlider> Zelinde_Ui_Mainwindow::slider (ModulationSliderConfigBase* config)
{
    // The caller passes a freshly allocated config, and the window keeps no pointer to it: the
    // slider is its only holder. The returned unique_ptr owns the slider, while the parent's child
    // list merely refers to it. A component takes itself off that list when destroyed, so
    // resetting the member is enough to remove the control.
    auto s = std::make_unique<Zelinde_Ui_DualSlider> (refresher, config);
    addAndMakeVisible (*s);
    return s;
}

// Common factory for all text buttons. The name is the component's internal name and the text is
// what is drawn, so the two may differ. With listen false the button gets no listener and a click
// has no effect in the window, as wanted for backplates and flow dots. Special colours must be set
// on the returned button, because the helper writes its defaults first.
std::unique_ptr<juce::TextButton> Zelinde_Ui_Mainwindow::button (const juce::String& name, const juce::String& tooltip,
                                                                 const juce::String& text, int connected_edges,
                                                                 bool listen)
{
    auto b = std::make_unique<juce::TextButton> (name);
    addAndMakeVisible (*b);
    b->setTooltip (tooltip);
    b->setButtonText (text);
    // The edge flags tell the look and feel which sides touch a neighbour, so that a group looks
    // like one piece. In a filter type stack LP is joined at the bottom, HP and BP at top and
    // bottom, and PASS at the top only, which makes LP the upper end and PASS the lower.
    b->setConnectedEdges (connected_edges);
    if (listen)
        b->addListener (this);
    b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFF000000));
    // The on colour is used while the button's toggle state is on and the off colour otherwise, so
    // switching that state is enough to recolour the text.
    b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFF3B00));
    b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFFFF00));
    return b;
}

// Makes a centred label that cannot be edited. Colours set here are defaults, so a caller that
// wants another text colour has to set it after the call.
std::unique_ptr<juce::Label> Zelinde_Ui_Mainwindow::label (const juce::String& name, const juce::String& text,
                                                           float font_height)
{
    auto l = std::make_unique<juce::Label> (name, text);
    addAndMakeVisible (*l);
    l->setFont (juce::Font (font_height, juce::Font::plain));
    l->setJustificationType (juce::Justification::centred);
    // The three flags stand for editing by single click, editing by double click, and discarding
    // changes when focus is lost. With the first two off, the text changes only through code.
    l->setEditable (false, false, false);
    l->setColour (juce::Label::textColourId, juce::Colour (0xFF050505));
    l->setColour (juce::TextEditor::textColourId, juce::Colour (0xFFFF3B00));
    l->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return l;
}

// The two texts cover different cases: none_text stands in the box while nothing is selected, and
// no_choices_text appears in the drop-down list when it has no items. The program box thus reads
// "FROM SCRATCH" with nothing selected and offers "EMPTY BANK" for a bank without programs.
std::unique_ptr<juce::ComboBox> Zelinde_Ui_Mainwindow::combo (const juce::String& tooltip, bool editable,
                                                              const juce::String& none_text,
                                                              const juce::String& no_choices_text)
{
    auto c = std::make_unique<juce::ComboBox> (juce::String());
    addAndMakeVisible (*c);
    c->setTooltip (tooltip);
    c->setEditableText (editable);
    c->setJustificationType (juce::Justification::centredLeft);
    c->setTextWhenNothingSelected (none_text);
    c->setTextWhenNoChoicesAvailable (no_choices_text);
    // Added last, so none of the set-up calls above can reach the window's change handler while
    // the combo member is still unassigned.
    c->addListener (this);
    return c;
}

std::unique_ptr<juce::MidiKeyboardComponent> Zelinde_Ui_Mainwindow::make_keyboard()
{
    // The keyboard works on the processor's own keyboard state and not on a copy. Keys clicked
    // here go into that state, and notes that arrive there light up the keys. The state must
    // outlive this component, which listens to it.
    auto k = std::make_unique<platform::MessageThreadKeyboard> (audio_processor->get_keyboard_state(),
                                                                 juce::MidiKeyboardComponent::horizontalKeyboard);
    addAndMakeVisible (*k);
    return k;
}

// One line per control, in creation order (which is also their z-order).
void Zelinde_Ui_Mainwindow::create_controls()
{
    // Created first, so it lies beneath every control that follows unless it is raised later.
    // Moving a line within this function changes which control is in front where two overlap.
    overlay = make_overlay();
    title_label = label ("DL", "Z E L I N D E", 250.0f);
    // Has to follow the label call, which has just set the default text colour. The headlines and
    // the specially coloured buttons below follow the same pattern.
    title_label->setColour (juce::Label::textColourId, juce::Colour (0xFFFF3B00));
    credits_poper = make_credits_poper();
    delay_label = label ({}, "DELAY", 30.0f);
    // Config indexes count from 0 while the member names count from 1, so band 7 is built with 6
    // and band 1 with 0. The same shift holds for the numbered sliders further down.
    eq_band_slider_7 = slider (new EQSlConfig (synth_data, 6));
    eq_band_slider_6 = slider (new EQSlConfig (synth_data, 5));
    eq_band_slider_5 = slider (new EQSlConfig (synth_data, 4));
    eq_band_slider_4 = slider (new EQSlConfig (synth_data, 3));
    eq_band_slider_3 = slider (new EQSlConfig (synth_data, 2));
    eq_band_slider_2 = slider (new EQSlConfig (synth_data, 1));
    eq_band_slider_1 = slider (new EQSlConfig (synth_data, 0));
    fx_distortion_slider = slider (new FXDistortionSlConfig (synth_data));
    chorus_slider = slider (new CModSlConfig (synth_data));
    delay_slider = slider (new DelaySlConfig (synth_data));
    delay_reflexion_slider = slider (new DelayReflexSlConfig (synth_data));
    delay_record_slider = slider (new DelayRecordSlConfig (synth_data));
    reverb_room_slider = slider (new RRoomSlConfig (synth_data));
    reverb_dry_slider = slider (new RDrySlConfig (synth_data));
    lfo_label_3 = label ({}, "LFO 3", 30.0f);
    lfo_label_2 = label ({}, "LFO 2", 30.0f);
    lfo_label_1 = label ({}, "LFO 1", 30.0f);
    lfo_slider_1 = slider (new LFOSlConfig (synth_data, 0));
    lfo_slider_2 = slider (new LFOSlConfig (synth_data, 1));
    lfo_slider_3 = slider (new LFOSlConfig (synth_data, 2));
    morph_slider_1 = slider (new MorphSLConfig (synth_data, 0));
    morph_slider_2 = slider (new MorphSLConfig (synth_data, 1));
    // Number 4 is created before number 3, which affects only the stacking. The index still
    // follows the name, so 4 gets 3 and 3 gets 2.
    morph_slider_4 = slider (new MorphSLConfig (synth_data, 3));
    morph_slider_3 = slider (new MorphSLConfig (synth_data, 2));
    // Two indexes are needed here: the first is the filter and the second its input, both counted
    // from 0. filter_input_slider_3_2 is therefore built with 2, 1.
    filter_input_slider_3_3 = slider (new InputSlConfig (synth_data, 2, 2));
    filter_input_slider_3_2 = slider (new InputSlConfig (synth_data, 2, 1));
    filter_input_slider_3_1 = slider (new InputSlConfig (synth_data, 2, 0));
    filter_input_slider_2_1 = slider (new InputSlConfig (synth_data, 1, 0));
    filter_input_slider_2_2 = slider (new InputSlConfig (synth_data, 1, 1));
    filter_input_slider_2_3 = slider (new InputSlConfig (synth_data, 1, 2));
    filter_input_slider_1_3 = slider (new InputSlConfig (synth_data, 0, 2));
    filter_input_slider_1_2 = slider (new InputSlConfig (synth_data, 0, 1));
    filter_input_slider_1_1 = slider (new InputSlConfig (synth_data, 0, 0));
    // CharPointer_UTF8 is needed for the circle, which takes several bytes in UTF-8. A
    // juce::String made straight from the plain literal would treat each byte as a character of
    // its own.
    lfo_popup_button_1 = button ({}, juce::CharPointer_UTF8 ("Open/Close a popup to edit this LFO.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    lfo_popup_button_2 = button ({}, juce::CharPointer_UTF8 ("Open/Close a popup to edit this LFO.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    lfo_popup_button_3 = button ({}, juce::CharPointer_UTF8 ("Open/Close a popup to edit this LFO.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    // These nine buttons have the same empty name, text and tooltip, so a click handler can tell
    // them apart only by comparing the button's address with the members.
    input_env_popup_button_3_3 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    input_env_popup_button_3_2 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    input_env_popup_button_3_1 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    input_env_popup_button_2_1 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    input_env_popup_button_2_2 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    input_env_popup_button_2_3 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    input_env_popup_button_1_3 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    input_env_popup_button_1_2 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    input_env_popup_button_1_1 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this input.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    mfo_popup_button_4 = button ({}, juce::CharPointer_UTF8 ("Open/Close the morph oscillator popup to edit the mfo for this morph group.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    mfo_popup_button_3 = button ({}, juce::CharPointer_UTF8 ("Open/Close the morph oscillator popup to edit the mfo for this morph group.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    mfo_popup_button_2 = button ({}, juce::CharPointer_UTF8 ("Open/Close the morph oscillator popup to edit the mfo for this morph group.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    mfo_popup_button_1 = button ({}, juce::CharPointer_UTF8 ("Open/Close the morph oscillator popup to edit the mfo for this morph group.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    eq_env_popup_button_1 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this band.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    eq_env_popup_button_2 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this band.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    eq_bank_button = button ({}, juce::CharPointer_UTF8 ("Switch to the EQ bank."), juce::CharPointer_UTF8 ("EQ"), juce::Button::ConnectedOnTop, true);
    eq_bank_button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFF11FF));
    eq_env_popup_button_7 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this band.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    eq_env_popup_button_3 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this band.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    eq_env_popup_button_4 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this band.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    eq_env_popup_button_5 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this band.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    eq_env_popup_button_6 = button ({}, juce::CharPointer_UTF8 ("Open/Close the envelope popup to edit the envelope for this band.\n\nNote: check the popup settings on the right of the popup to setup its close handling."), juce::CharPointer_UTF8 ("\u25cb"), 0, true);
    // The backplate is made before the four type buttons of its filter and therefore lies behind
    // them. It has no listener and is disabled, so it never acts as a choice.
    filter_type_backplate_3 = button ({}, juce::CharPointer_UTF8 ("Set the filter type to LOW PASS."), {}, 0, false);
    filter_type_backplate_3->setEnabled (false);
    // The name "VOICE 1" is the same for the type buttons of all three filters, so it cannot be
    // used to find out which filter a button belongs to.
    filter_type_hp_button_3 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to HIGH PASS."), juce::CharPointer_UTF8 ("HP"), juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, true);
    filter_type_backplate_2 = button ({}, juce::CharPointer_UTF8 ("Set the filter type to LOW PASS."), {}, 0, false);
    filter_type_backplate_2->setEnabled (false);
    filter_type_hp_button_2 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to HIGH PASS."), juce::CharPointer_UTF8 ("HP"), juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, true);
    filter_type_backplate_1 = button ({}, juce::CharPointer_UTF8 ("Set the filter type to LOW PASS."), {}, 0, false);
    filter_type_backplate_1->setEnabled (false);
    filter_type_hp_button_1 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to HIGH PASS."), juce::CharPointer_UTF8 ("HP"), juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, true);
    morph_osc_toggle_button = button ({}, juce::CharPointer_UTF8 ("Toggles between the button states of the left and right morph side."), juce::CharPointer_UTF8 ("OSC-T"), 0, true);
    morph_filter_toggle_button = button ({}, juce::CharPointer_UTF8 ("Toggles between the button states of the left and right morph side."), juce::CharPointer_UTF8 ("FLT-T"), 0, true);
    morph_arp_toggle_button = button ({}, juce::CharPointer_UTF8 ("Toggles between the button states of the left and right morph side."), juce::CharPointer_UTF8 ("ARP-T"), 0, true);
    morph_fx_toggle_button = button ({}, juce::CharPointer_UTF8 ("Toggles between the button states of the left and right morph side."), juce::CharPointer_UTF8 ("FX-T"), 0, true);
    // The band texts are fixed strings, each frequency about double the one before: 165, 330, 660,
    // 1.3k, 2.6k. They are not read from the synth, so they have to be edited by hand if the bands
    // change.
    eq_band_label_5 = label ("DL", "1.3kHz", 30.0f);
    eq_band_label_6 = label ("DL", "2.6kHz", 30.0f);
    eq_band_label_4 = label ("DL", "660Hz", 30.0f);
    eq_band_label_1 = label ("DL", "<82Hz", 30.0f);
    morph_headline_label = label ({}, "MORPH (MO) MIXER", 30.0f);
    eq_band_label_7 = label ("DL", ">2.6kHz", 30.0f);
    arp_headline_label = label ({}, "ARPEGGIATOR", 30.0f);
    arp_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    program_save_button = button ({}, juce::CharPointer_UTF8 ("Replaces the selected program."), juce::CharPointer_UTF8 ("SAVE"), 0, true);
    program_save_as_button = button ({}, juce::CharPointer_UTF8 ("Create a new program from the current state."), juce::CharPointer_UTF8 ("SAVE AS"), 0, true);
    program_save_as_button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFBCFF00));
    program_save_as_button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFD0FF00));
    fx_mix_slider = slider (new BypassConfig (synth_data));
    eq_mix_slider = slider (new FColourSlConfig (synth_data));
    eq_band_label_2 = label ("DL", "165Hz", 30.0f);
    eq_band_label_3 = label ("DL", "330Hz", 30.0f);
    speed_multi_slider = slider (new SpeedMultiSlConfig (synth_data));
    osc_wave_slider_3 = slider (new WAVESlConfig (synth_data, 2));
    keyboard = make_keyboard();
    glide_slider = slider (new GlideConfig (synth_data));
    arp_step_slider_16 = slider (new ArpStepSlConfig (synth_data, 15));
    arp_step_slider_15 = slider (new ArpStepSlConfig (synth_data, 14));
    arp_step_slider_14 = slider (new ArpStepSlConfig (synth_data, 13));
    arp_step_slider_13 = slider (new ArpStepSlConfig (synth_data, 12));
    arp_step_slider_12 = slider (new ArpStepSlConfig (synth_data, 11));
    arp_step_slider_11 = slider (new ArpStepSlConfig (synth_data, 10));
    arp_step_slider_10 = slider (new ArpStepSlConfig (synth_data, 9));
    arp_step_slider_9 = slider (new ArpStepSlConfig (synth_data, 8));
    arp_step_slider_8 = slider (new ArpStepSlConfig (synth_data, 7));
    arp_step_slider_7 = slider (new ArpStepSlConfig (synth_data, 6));
    arp_step_slider_6 = slider (new ArpStepSlConfig (synth_data, 5));
    arp_step_slider_5 = slider (new ArpStepSlConfig (synth_data, 4));
    arp_step_slider_4 = slider (new ArpStepSlConfig (synth_data, 3));
    arp_step_slider_3 = slider (new ArpStepSlConfig (synth_data, 2));
    arp_step_slider_2 = slider (new ArpStepSlConfig (synth_data, 1));
    arp_step_slider_1 = slider (new ArpStepSlConfig (synth_data, 0));
    shuffle_slider = slider (new ShuffleConfig (synth_data));
    // The same config classes serve two kinds of envelope. Without an index they are bound to the
    // amp envelope; with 0, 1 or 2 they belong to that filter. Leaving out the index by mistake
    // still compiles and ties the slider to the wrong envelope.
    amp_env_sustain_slider = slider (new FSustainSlConfig (synth_data));
    amp_env_decay_slider = slider (new FDecaySlConfig (synth_data));
    amp_env_attack_slider = slider (new FAttackSlConfig (synth_data));
    filter_env_release_slider_3 = slider (new FReleaseSlConfig (synth_data, 2));
    filter_env_sustain_time_slider_3 = slider (new FSustainTimeSlConfig (synth_data, 2));
    filter_env_sustain_slider_3 = slider (new FSustainSlConfig (synth_data, 2));
    filter_env_decay_slider_3 = slider (new FDecaySlConfig (synth_data, 2));
    filter_env_attack_slider_3 = slider (new FAttackSlConfig (synth_data, 2));
    filter_env_release_slider_2 = slider (new FReleaseSlConfig (synth_data, 1));
    filter_env_sustain_time_slider_2 = slider (new FSustainTimeSlConfig (synth_data, 1));
    filter_env_sustain_slider_2 = slider (new FSustainSlConfig (synth_data, 1));
    filter_env_decay_slider_2 = slider (new FDecaySlConfig (synth_data, 1));
    filter_env_attack_slider_2 = slider (new FAttackSlConfig (synth_data, 1));
    filter_env_release_slider_1 = slider (new FReleaseSlConfig (synth_data, 0));
    filter_env_sustain_time_slider_1 = slider (new FSustainTimeSlConfig (synth_data, 0));
    filter_env_sustain_slider_1 = slider (new FSustainSlConfig (synth_data, 0));
    filter_env_decay_slider_1 = slider (new FDecaySlConfig (synth_data, 0));
    filter_env_attack_slider_1 = slider (new FAttackSlConfig (synth_data, 0));
    filter_type_bp_button_1 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to BAND PASS."), juce::CharPointer_UTF8 ("BP"), juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, true);
    filter_type_bp_button_2 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to BAND PASS."), juce::CharPointer_UTF8 ("BP"), juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, true);
    filter_type_bp_button_3 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to BAND PASS."), juce::CharPointer_UTF8 ("BP"), juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom, true);
    filter_type_pass_button_1 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to PASS (not filtered)."), juce::CharPointer_UTF8 ("PASS"), juce::Button::ConnectedOnTop, true);
    filter_type_pass_button_2 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to PASS (not filtered)."), juce::CharPointer_UTF8 ("PASS"), juce::Button::ConnectedOnTop, true);
    filter_type_pass_button_3 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to PASS (not filtered)."), juce::CharPointer_UTF8 ("PASS"), juce::Button::ConnectedOnTop, true);
    arp_step_button_2 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_3 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_4 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_5 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_6 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_7 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_8 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_9 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_10 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_11 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_12 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_13 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_14 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_15 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    arp_step_button_16 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    program_combo = combo (juce::CharPointer_UTF8 ("Select and load a program of the selected bank (one box left)."), true, "FROM SCRATCH", "EMPTY BANK");
    // The two arrows are joined on their facing sides, so that they look like one split control.
    program_prev_button = button ({}, juce::CharPointer_UTF8 ("Load the previous program in the selected bank."), juce::CharPointer_UTF8 ("<"), juce::Button::ConnectedOnRight, true);
    program_next_button = button ({}, juce::CharPointer_UTF8 ("Load the next program in the selected bank"), juce::CharPointer_UTF8 (">"), juce::Button::ConnectedOnLeft, true);
    oscilloscope_button = button ({}, juce::CharPointer_UTF8 ("Open/Close the oscilloscope.\n\nNote: press ESC to close editors."), juce::CharPointer_UTF8 ("OSCI"), 0, true);
    info_button = button ({}, juce::CharPointer_UTF8 ("Open/Close Build Info.\n\nNote: press ESC to close editors."), juce::CharPointer_UTF8 ("INFO"), 0, true);
    midi_learn_button = button ({}, juce::CharPointer_UTF8 ("MIDI-Learn.\n\nSwitch MIDI learn on with this button, click the control you like to assign and move a controller on your MIDI device: the control follows that controller from then on.\n\nNote: press ESC to close editors.\nShortcut: CTRL + m"), juce::CharPointer_UTF8 ("MIDI"), 0, true);
    bank_combo = combo (juce::CharPointer_UTF8 ("Select the current program bank."), false, "", "(no choices)");
    program_load_button = button ({}, juce::CharPointer_UTF8 ("Load the selected program."), juce::CharPointer_UTF8 ("LOAD"), 0, true);
    osc_tune_slider_1 = slider (new OSCSlConfig (synth_data, 0));
    osc_tune_slider_2 = slider (new OSCSlConfig (synth_data, 1));
    osc_tune_slider_3 = slider (new OSCSlConfig (synth_data, 2));
    filter_cutoff_slider_1 = slider (new FCutoffSLConfig (synth_data, 0));
    filter_cutoff_slider_2 = slider (new FCutoffSLConfig (synth_data, 1));
    filter_cutoff_slider_3 = slider (new FCutoffSLConfig (synth_data, 2));
    filter_distortion_slider_1 = slider (new GForceSlConfig (synth_data, 0));
    filter_resonance_slider_1 = slider (new FResonanceSLConfig (synth_data, 0));
    filter_resonance_slider_2 = slider (new FResonanceSLConfig (synth_data, 1));
    filter_resonance_slider_3 = slider (new FResonanceSLConfig (synth_data, 2));
    filter_volume_slider_1 = slider (new FVolumeSlConfig (synth_data, 0));
    filter_volume_slider_2 = slider (new FVolumeSlConfig (synth_data, 1));
    filter_volume_slider_3 = slider (new FVolumeSlConfig (synth_data, 2));
    env_lfo_mix_slider_1 = slider (new EnvLfoSlConfig (synth_data, 0));
    env_lfo_mix_slider_2 = slider (new EnvLfoSlConfig (synth_data, 1));
    env_lfo_mix_slider_3 = slider (new EnvLfoSlConfig (synth_data, 2));
    // Step 1 is made here, apart from steps 2 to 16. That changes only its place among the
    // children, as the constructor's table puts it back at index 0.
    arp_step_button_1 = button ({}, juce::CharPointer_UTF8 ("Turns this step on or off.\n(Has no effect if the arpeggiator (ARP) is turned off)"), {}, 0, true);
    amp_env_release_slider = slider (new FReleaseSlConfig (synth_data));
    master_volume_slider = slider (new VolumeConfig (synth_data));
    filter_distortion_slider_2 = slider (new GForceSlConfig (synth_data, 1));
    filter_distortion_slider_3 = slider (new GForceSlConfig (synth_data, 2));
    speed_multi_reset_button = button ({}, juce::CharPointer_UTF8 ("Shortcut to set the speed multiplier back to 1x (in sync)."), juce::CharPointer_UTF8 ("x1"), 0, true);
    fm_freq_slider = slider (new FMFreqSlConfig (synth_data));
    fm_amount_slider = slider (new FMAmountSlConfig (synth_data));
    osc_wave_slider_1 = slider (new WAVESlConfig (synth_data, 0));
    osc_wave_slider_2 = slider (new WAVESlConfig (synth_data, 1));
    program_delete_button = button ({}, juce::CharPointer_UTF8 ("Delete the selected program."), juce::CharPointer_UTF8 ("DELETE"), 0, true);
    program_delete_button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFFF0000));
    program_delete_button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFFF7900));
    filter_type_lp_button_1 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to LOW PASS."), juce::CharPointer_UTF8 ("LP"), juce::Button::ConnectedOnBottom, true);
    filter_type_lp_button_2 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to LOW PASS."), juce::CharPointer_UTF8 ("LP"), juce::Button::ConnectedOnBottom, true);
    filter_type_lp_button_3 = button ("VOICE 1", juce::CharPointer_UTF8 ("Set the filter type to LOW PASS."), juce::CharPointer_UTF8 ("LP"), juce::Button::ConnectedOnBottom, true);
    shift_mode_button = button ({}, juce::CharPointer_UTF8 ("Turns the SHIFT mode on or off.\n\nThe shift mode moves all back sliders to front and front sliders to back."), juce::CharPointer_UTF8 ("SHIFT"), 0, true);
    bpm_slider = slider (new BPMSlConfig (synth_data));
    morph_editor_button = button ({}, juce::CharPointer_UTF8 ("Open/Close the morph editor.\n\nNote: press ESC to close editors."), juce::CharPointer_UTF8 ("EDIT"), 0, true);
    fx_bank_button = button ({}, juce::CharPointer_UTF8 ("Switch to the FX section."), juce::CharPointer_UTF8 ("FX"), juce::Button::ConnectedOnTop, true);
    fx_bank_button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xFFFF11FF));
    ctrl_mode_button = button ({}, juce::CharPointer_UTF8 ("Turns the CTRL mode on or off.\n\nIn CTRL mode every slider shows its value.\n\nDragging a slider while CTRL (CMD) is held moves it in velocity mode: slow movements make fine changes.\n\nCTRL (CMD) with + or - makes the window larger or smaller, F11 toggles the full-screen mode."), juce::CharPointer_UTF8 ("CTRL"), 0, true);
    octave_offset_slider = slider (new OctaveOffsetSlConfig (synth_data));
    filter_inputs_headline_label = label ({}, "FILTER INPUTS", 30.0f);
    filter_inputs_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    osc_headline_label = label ({}, "OSCs (O)", 30.0f);
    osc_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    filter_env_headline_label = label ({}, "FILTER ENVELOPE", 30.0f);
    filter_env_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    lfo_headline_label = label ({}, "LFO (L)", 30.0f);
    lfo_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    filter_config_headline_label = label ({}, "FILTER CONFIG", 30.0f);
    filter_config_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    filter_fx_headline_label = label ({}, "FILTER FX", 30.0f);
    filter_fx_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    output_headline_label = label ({}, "OUTPUT", 30.0f);
    output_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    amp_env_headline_label = label ({}, "AMP ENVELOPE", 30.0f);
    amp_env_headline_label->setColour (juce::TextEditor::textColourId, juce::Colour (0xFF796660));
    glide_label = label ({}, "GLIDE", 30.0f);
    glide_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    speed_label = label ({}, "SPEED", 30.0f);
    speed_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    tune_label = label ({}, "TUNE", 30.0f);
    tune_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    fm_headline_label = label ({}, "FM (F)", 30.0f);
    fm_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    level_meter = make_level_meter();
    setup_button = button ({}, juce::CharPointer_UTF8 ("Open/Close the setup.\n\nNote: press ESC to close editors."), juce::CharPointer_UTF8 ("SETUP"), 0, true);
    mod_mix_headline_label = label ({}, "MOD MIX (X)", 30.0f);
    mod_mix_headline_label->setColour (juce::Label::textColourId, juce::Colour (0xFF1111FF));
    filter_pan_slider_3 = slider (new FPanSlConfig (synth_data, 2));
    filter_pan_slider_2 = slider (new FPanSlConfig (synth_data, 1));
    filter_pan_slider_1 = slider (new FPanSlConfig (synth_data, 0));
    arp_reset_button = button ({}, juce::CharPointer_UTF8 ("Resets the arpeggiator to the defined program note.\n(Triggers a note which is defineable by the note dial (back dial))"), juce::CharPointer_UTF8 ("RESET"), 0, true);
    // The flow dots have no text, no tooltip and no listener; the constructor disables them as
    // well.
    filter_2_flow_dot_6 = button ({}, {}, {}, 0, false);
    filter_2_flow_dot_5 = button ({}, {}, {}, 0, false);
    filter_2_flow_dot_4 = button ({}, {}, {}, 0, false);
    filter_2_flow_dot_3 = button ({}, {}, {}, 0, false);
    filter_2_flow_dot_2 = button ({}, {}, {}, 0, false);
    filter_2_flow_dot_1 = button ({}, {}, {}, 0, false);
    filter_3_flow_dot_6 = button ({}, {}, {}, 0, false);
    filter_3_flow_dot_5 = button ({}, {}, {}, 0, false);
    filter_3_flow_dot_4 = button ({}, {}, {}, 0, false);
    filter_3_flow_dot_3 = button ({}, {}, {}, 0, false);
    filter_3_flow_dot_2 = button ({}, {}, {}, 0, false);
    filter_3_flow_dot_1 = button ({}, {}, {}, 0, false);
    program_rename_button = button ({}, juce::CharPointer_UTF8 ("Rename the selected program."), juce::CharPointer_UTF8 ("RENAME"), 0, true);
    filter_env_shape_slider_1 = slider (new FShapeSlConfig (synth_data, 0));
    filter_env_shape_slider_2 = slider (new FShapeSlConfig (synth_data, 1));
    filter_env_shape_slider_3 = slider (new FShapeSlConfig (synth_data, 2));
    program_init_button = button ({}, juce::CharPointer_UTF8 ("Load the factory defaults to start from scratch.\n\nPush this button again to stop clearing the record buffer."), juce::CharPointer_UTF8 ("INIT"), 0, true);
    program_init_button->setColour (juce::TextButton::textColourOnId, juce::Colour (0xFFBCFF00));
    program_init_button->setColour (juce::TextButton::textColourOffId, juce::Colour (0xFFD0FF00));
    amp_env_shape_slider = slider (new FShapeSlConfig (synth_data));
    reverb_label = label ({}, "REVERB", 30.0f);
}

// Stores a section number with each control under the key "0", so that drawing code can look it up
// from the component alone. The numbers used here are 1, 2, 3, 5, 6 and 7. Sliders, the keyboard
// and the level meter get none, and the step buttons are tagged in the constructor. A new button,
// label or combo box needs a line here, or a lookup finds no value. Setting a property replaces
// the old one and causes no repaint, so a later change of section needs its own repaint.
void Zelinde_Ui_Mainwindow::set_colour_sections()
{
    title_label->getProperties().set ("0", 7);
    delay_label->getProperties().set ("0", 3);
    // The LFO controls share section 2 with the filter type buttons, the input envelope buttons
    // and the flow dots.
    lfo_label_3->getProperties().set ("0", 2);
    lfo_label_2->getProperties().set ("0", 2);
    lfo_label_1->getProperties().set ("0", 2);
    lfo_popup_button_1->getProperties().set ("0", 2);
    lfo_popup_button_2->getProperties().set ("0", 2);
    lfo_popup_button_3->getProperties().set ("0", 2);
    input_env_popup_button_3_3->getProperties().set ("0", 2);
    input_env_popup_button_3_2->getProperties().set ("0", 2);
    input_env_popup_button_3_1->getProperties().set ("0", 2);
    input_env_popup_button_2_1->getProperties().set ("0", 2);
    input_env_popup_button_2_2->getProperties().set ("0", 2);
    input_env_popup_button_2_3->getProperties().set ("0", 2);
    input_env_popup_button_1_3->getProperties().set ("0", 2);
    input_env_popup_button_1_2->getProperties().set ("0", 2);
    input_env_popup_button_1_1->getProperties().set ("0", 2);
    // Section 6 gathers the morph controls: these popup buttons, the four toggles, the headline
    // and the editor button.
    mfo_popup_button_4->getProperties().set ("0", 6);
    mfo_popup_button_3->getProperties().set ("0", 6);
    mfo_popup_button_2->getProperties().set ("0", 6);
    mfo_popup_button_1->getProperties().set ("0", 6);
    // Section 3 covers the EQ controls, both bank buttons, and the delay and reverb labels, so the
    // two switchable views carry the same number.
    eq_env_popup_button_1->getProperties().set ("0", 3);
    eq_env_popup_button_2->getProperties().set ("0", 3);
    eq_bank_button->getProperties().set ("0", 3);
    eq_env_popup_button_7->getProperties().set ("0", 3);
    eq_env_popup_button_3->getProperties().set ("0", 3);
    eq_env_popup_button_4->getProperties().set ("0", 3);
    eq_env_popup_button_5->getProperties().set ("0", 3);
    eq_env_popup_button_6->getProperties().set ("0", 3);
    filter_type_backplate_3->getProperties().set ("0", 2);
    filter_type_hp_button_3->getProperties().set ("0", 2);
    filter_type_backplate_2->getProperties().set ("0", 2);
    filter_type_hp_button_2->getProperties().set ("0", 2);
    filter_type_backplate_1->getProperties().set ("0", 2);
    filter_type_hp_button_1->getProperties().set ("0", 2);
    morph_osc_toggle_button->getProperties().set ("0", 6);
    morph_filter_toggle_button->getProperties().set ("0", 6);
    morph_arp_toggle_button->getProperties().set ("0", 6);
    morph_fx_toggle_button->getProperties().set ("0", 6);
    eq_band_label_5->getProperties().set ("0", 3);
    eq_band_label_6->getProperties().set ("0", 3);
    eq_band_label_4->getProperties().set ("0", 3);
    eq_band_label_1->getProperties().set ("0", 3);
    morph_headline_label->getProperties().set ("0", 6);
    eq_band_label_7->getProperties().set ("0", 3);
    arp_headline_label->getProperties().set ("0", 7);
    // Section 5 is shared by the program and bank controls, the buttons that open editors, and the
    // mode and reset buttons. The step buttons carry the same number.
    program_save_button->getProperties().set ("0", 5);
    program_save_as_button->getProperties().set ("0", 5);
    eq_band_label_2->getProperties().set ("0", 3);
    eq_band_label_3->getProperties().set ("0", 3);
    filter_type_bp_button_1->getProperties().set ("0", 2);
    filter_type_bp_button_2->getProperties().set ("0", 2);
    filter_type_bp_button_3->getProperties().set ("0", 2);
    filter_type_pass_button_1->getProperties().set ("0", 2);
    filter_type_pass_button_2->getProperties().set ("0", 2);
    filter_type_pass_button_3->getProperties().set ("0", 2);
    program_combo->getProperties().set ("0", 5);
    program_prev_button->getProperties().set ("0", 5);
    program_next_button->getProperties().set ("0", 5);
    oscilloscope_button->getProperties().set ("0", 5);
    info_button->getProperties().set ("0", 5);
    midi_learn_button->getProperties().set ("0", 5);
    bank_combo->getProperties().set ("0", 5);
    program_load_button->getProperties().set ("0", 5);
    speed_multi_reset_button->getProperties().set ("0", 5);
    program_delete_button->getProperties().set ("0", 5);
    filter_type_lp_button_1->getProperties().set ("0", 2);
    filter_type_lp_button_2->getProperties().set ("0", 2);
    filter_type_lp_button_3->getProperties().set ("0", 2);
    shift_mode_button->getProperties().set ("0", 5);
    morph_editor_button->getProperties().set ("0", 6);
    fx_bank_button->getProperties().set ("0", 3);
    ctrl_mode_button->getProperties().set ("0", 5);
    filter_inputs_headline_label->getProperties().set ("0", 7);
    osc_headline_label->getProperties().set ("0", 7);
    filter_env_headline_label->getProperties().set ("0", 7);
    lfo_headline_label->getProperties().set ("0", 7);
    filter_config_headline_label->getProperties().set ("0", 7);
    filter_fx_headline_label->getProperties().set ("0", 7);
    output_headline_label->getProperties().set ("0", 7);
    amp_env_headline_label->getProperties().set ("0", 3);
    glide_label->getProperties().set ("0", 7);
    speed_label->getProperties().set ("0", 7);
    tune_label->getProperties().set ("0", 7);
    // The one control in section 1; the other column headlines, such as those for the oscillators
    // and LFOs, are in section 7.
    fm_headline_label->getProperties().set ("0", 1);
    setup_button->getProperties().set ("0", 5);
    mod_mix_headline_label->getProperties().set ("0", 7);
    arp_reset_button->getProperties().set ("0", 5);
    filter_2_flow_dot_6->getProperties().set ("0", 2);
    filter_2_flow_dot_5->getProperties().set ("0", 2);
    filter_2_flow_dot_4->getProperties().set ("0", 2);
    filter_2_flow_dot_3->getProperties().set ("0", 2);
    filter_2_flow_dot_2->getProperties().set ("0", 2);
    filter_2_flow_dot_1->getProperties().set ("0", 2);
    filter_3_flow_dot_6->getProperties().set ("0", 2);
    filter_3_flow_dot_5->getProperties().set ("0", 2);
    filter_3_flow_dot_4->getProperties().set ("0", 2);
    filter_3_flow_dot_3->getProperties().set ("0", 2);
    filter_3_flow_dot_2->getProperties().set ("0", 2);
    filter_3_flow_dot_1->getProperties().set ("0", 2);
    program_rename_button->getProperties().set ("0", 5);
    program_init_button->getProperties().set ("0", 5);
    reverb_label->getProperties().set ("0", 3);
}
