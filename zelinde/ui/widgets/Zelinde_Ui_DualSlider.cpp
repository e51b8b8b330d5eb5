/*
 * Binds a compact control with a front knob, an optional back knob, a caption and an optional top
 * button to the parameters its config supplies. The back knob edits a second parameter or, if the
 * config names the same one twice, that parameter's modulation amount. The constructor creates all
 * children, lets setup_sub_controls choose the needed ones and deletes the rest, so later code
 * must expect null for any child but the front knob. Slider edits go to the parameters, or to the
 * MIDI learn handler while learning; refresh brings values back silently, so it triggers no edits.
 */
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

namespace
{
// Writes a property and tells whether the stored value changed.
bool set_property (juce::Component& c, const juce::Identifier& key, const juce::var& value)
{
    // The result is also true when the key is new, so a first write leads to a repaint in callers
    // that test it.
    return c.getProperties().set (key, value);
}

juce::NormalisableRange<double> range_of (const Parameter& p, int minimum)
{
    const double max = p.info->max_value;
    // The config can narrow or widen the range at its lower end; the sentinel keeps the
    // parameter's own minimum.
    const double min = minimum == ModulationSliderConfigBase::USE_PARAMETER_MINIMUM ? (double) p.info->min_value
                                                                                     : (double) minimum;
    // A range of 0 to 10 with 5 steps gives an interval of 2. Without steps the interval is 0,
    // which JUCE treats as continuous.
    const double interval = p.info->num_steps > 0 ? (max - min) / (double) p.info->num_steps : 0.0;
    // NormalisableRange requires its end to lie above its start, so a parameter whose limits
    // coincide still gets a tiny span.
    return { min, juce::jmax (min + 1.0e-6, max), interval };
}

void set_range (juce::Slider& s, const Parameter& p, int minimum)
{
    const auto r = range_of (p, minimum);
    s.setRange (r.start, r.end, r.interval);
}

// Kept as constants because constructing an Identifier looks its text up in JUCE's string pool,
// and the refresh code uses these keys over and over.
const juce::Identifier key_section ("0"), key_type ("1"), key_display ("4"), key_light ("5"), key_text ("7"),
    key_frv ("FRV"), key_prv ("PRV"), key_urv ("URV");
} // namespace

Zelinde_Ui_DualSlider::Zelinde_Ui_DualSlider (Zelinde_Ui_Refresher* r, ModulationSliderConfigBase* c)
    : Zelinde_Ui_Refreshable (r), processor (r->processor), config (c)
{
    bottom_button = std::make_unique<BottomButton> (juce::String());
    back_slider = std::make_unique<Left2MiddleSlider> ("1");
    bottom_label = make_labels ({}, {});
    top_button = std::make_unique<EventButton> (juce::String());
    front_slider = std::make_unique<SnapSlider> ("0");
    top_label = make_labels ({}, {});

    // The order of adding is the stacking order. The two knobs share the same bounds, so the front
    // one has to come after the back one.
    for (juce::Component* child : std::initializer_list<juce::Component*> {
             bottom_button.get(), back_slider.get(), bottom_label.get(), top_button.get(), front_slider.get(),
             top_label.get() })
        addAndMakeVisible (child);
    bottom_button->addListener (this);
    top_button->addListener (this);
    back_slider->addListener (this);
    front_slider->addListener (this);
    // The bottom label is not editable, so it has no listener.
    top_label->addListener (this);

    for (auto* b : { static_cast<juce::TextButton*> (bottom_button.get()), static_cast<juce::TextButton*> (top_button.get()) })
    {
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff000000));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff3b00));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xffffff00));
    }

    const int section = config->get_colour_section();
    colour_set = look_and_feel->colours.get_colour_set (section);
    const auto area = juce::Colour (colour_set->area);

    back_slider->setColour (juce::Slider::backgroundColourId, area);
    back_slider->setColour (juce::Slider::thumbColourId, juce::Colour (0xff000000));
    back_slider->setColour (juce::Slider::trackColourId, juce::Colour (0xff000000));
    back_slider->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffff0000));
    back_slider->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    back_slider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffff0000));
    back_slider->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff161616));
    back_slider->setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff000000));
    back_slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff000000));
    front_slider->setColour (juce::Slider::backgroundColourId, area);
    front_slider->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffffff00));
    front_slider->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff161616));
    front_slider->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffff00));
    front_slider->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff161616));

    front_slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    back_slider->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    front_slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 80, 20);
    back_slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 70, 20);

    for (auto* l : { top_label.get(), bottom_label.get() })
    {
        l->setFont (juce::Font (15.0f));
        l->setJustificationType (juce::Justification::centred);
        l->setColour (juce::Label::textColourId, juce::Colour (0xffffff00));
        l->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        l->setColour (juce::TextEditor::backgroundColourId, area);
    }
    top_label->setEditable (true, true, false);
    bottom_label->setEditable (false, false, false);

    // The section is stored on each child as well as on the control, because the MIDI popup reads
    // it from the very component it is placed at.
    set_property (*this, key_section, section);
    for (juce::Component* child : getChildren())
        set_property (*child, key_section, section);
    bottom_button->owner = this;
    back_slider->owner = this;
    bottom_label->owner = this;
    top_button->owner = this;
    front_slider->owner = this;
    top_label->owner = this;

    // Replaces the rotary style set above, so it has to come after it.
    if (config->is_vertical_fader())
    {
        front_slider->setSliderStyle (juce::Slider::LinearVertical);
        back_slider->setSliderStyle (juce::Slider::LinearVertical);
    }

    // Runs while all six children still exist, since it uses them without null checks. Its choice
    // is expressed through visibility, which the tests below turn into deletion.
    setup_sub_controls();

    // isVisible reports the child's own flag and not whether it is on screen, so the test works
    // although the control has no window yet. From here on a null child means that this config
    // does not use it.
    if (! back_slider->isVisible())
        back_slider.reset();
    if (! top_button->isVisible())
        top_button.reset();
    if (! bottom_button->isVisible())
        bottom_button.reset();
    if (! bottom_label->isVisible())
        bottom_label.reset();
    if (! top_label->isVisible())
        top_label.reset();
    // Without a top button the forced parameters stay unbound, and with them everything that
    // depends on forced states.
    if (top_button != nullptr)
    {
        forced_on_parameter = config->get_forced_on_parameter();
        forced_off_parameter = config->get_forced_off_parameter();
    }

    front_parameter = config->get_front_parameter();
    auto* back = config->get_back_parameter();
    // At most one of these two pointers is set. The same parameter on both sides means the back
    // knob edits its modulation amount, a different one means a second value, and with no back
    // parameter both are null.
    modulation_parameter = back == front_parameter ? front_parameter : nullptr;
    back_parameter = back != front_parameter ? back : nullptr;
    top_button_parameter = config->get_top_button_parameter();
    top_button_mode = config->get_top_button_mode();
    mouse_is_over = false;
    values_shown = false;

    setWantsKeyboardFocus (false);
    for (juce::Component* child : getChildren())
        child->setWantsKeyboardFocus (false);

    // Has to follow the binding of the parameters: the current view is read from the front
    // parameter's MIDI control, and the call may run a full refresh.
    show_front_or_back();

    // JUCE does not paint what lies behind an opaque component, so a control with a transparent
    // background must not claim to be opaque. The knobs are left out because show_front_or_back
    // has just set their flags.
    const bool opaque = ! config->has_transparent_background();
    setOpaque (opaque);
    for (juce::Component* child : { static_cast<juce::Component*> (top_label.get()), static_cast<juce::Component*> (bottom_label.get()),
                                    static_cast<juce::Component*> (top_button.get()), static_cast<juce::Component*> (bottom_button.get()) })
        if (child != nullptr)
            child->setOpaque (opaque);
}

Zelinde_Ui_DualSlider::~Zelinde_Ui_DualSlider()
{
    // A child that waits for a controller must not stay highlighted once it is gone.
    if (look_and_feel->midi_learn_component != nullptr
        && (look_and_feel->midi_learn_component == this || isParentOf (look_and_feel->midi_learn_component)))
    {
        // The pointer names the entry to remove, so it is cleared after the removal.
        midi_control_handler->highlighted_components.removeAllInstancesOf (look_and_feel->midi_learn_component);
        look_and_feel->midi_learn_component = nullptr;
    }
    bottom_button.reset();
    back_slider.reset();
    bottom_label.reset();
    top_button.reset();
    front_slider.reset();
    top_label.reset();
    // The config handed to the constructor is owned by this control and is released after the
    // children.
    config.reset();
}

void Zelinde_Ui_DualSlider::setup_sub_controls()
{
    // Marks the children this config needs by making them visible, and gives them their range,
    // value, caption and tooltip. Nothing is deleted here; the constructor does that afterwards.
    auto* front = config->get_front_parameter();
    auto* back = config->get_back_parameter();
    auto* top = config->get_top_button_parameter();
    // With a back parameter the bottom button carries the caption and switches the view. The label
    // stands in for it when there is nothing to switch to, and an empty caption needs neither.
    const bool needs_bottom_label = back == nullptr && juce::String (config->get_front_caption()).isNotEmpty();

    front_slider->setOpaque (true);
    // Optional parts start hidden and disabled; the branches below bring back the ones that have a
    // parameter.
    for (juce::Component* c : { static_cast<juce::Component*> (back_slider.get()), static_cast<juce::Component*> (top_button.get()),
                                static_cast<juce::Component*> (bottom_button.get()) })
    {
        c->setVisible (false);
        c->setEnabled (false);
        c->setOpaque (true);
    }

    const bool vertical = config->is_vertical_fader();
    // A fader shows its value as editable text in the top label. With rotary knobs the label stays
    // hidden and is deleted.
    top_label->setVisible (vertical);
    top_label->setInterceptsMouseClicks (vertical, vertical);
    top_label->setEnabled (true);
    top_label->setOpaque (true);
    top_label->setEditable (true, false, false);

    bottom_label->setVisible (needs_bottom_label);
    bottom_label->setEnabled (needs_bottom_label);
    bottom_label->setOpaque (true);
    // Clicks pass through the caption to the control behind it.
    bottom_label->setInterceptsMouseClicks (false, false);

    front_slider->toFront (false);
    set_property (*front_slider, key_type, config->get_front_slider_type());
    // The range comes before the value, because a slider clamps a new value to the range it has at
    // that moment.
    set_range (*front_slider, *front, config->get_front_minimum());
    front_slider->setDoubleClickReturnValue (true, front->info->init_value);
    // The listener is already attached. A notification would run sliderValueChanged before the
    // parameter pointers are bound.
    front_slider->setValue (front->get_value(), juce::dontSendNotification);
    front_slider->setIncDecButtonsMode (config->use_draggable_incdec_mode()
                                            ? juce::Slider::incDecButtonsDraggable_AutoDirection
                                            : juce::Slider::incDecButtonsNotDraggable);
    if (const juce::String tip (config->get_front_tooltip()); tip.isNotEmpty())
        front_slider->setTooltip (tip);

    if (back != nullptr)
    {
        // The back knob lies beneath at the same bounds and has to show through. It stays disabled
        // for now; show_front_or_back later enables whichever knob is on top.
        front_slider->setOpaque (false);
        back_slider->setVisible (true);
        back_slider->toBack();
        bottom_button->setVisible (true);
        bottom_button->setEnabled (true);
        const int type = config->get_back_slider_type();
        set_property (*back_slider, key_type, type);
        if (type == ModulationSliderConfigBase::MODULATION_AMOUNT_SLIDER)
        {
            // A modulation amount is signed and runs from -1 to 1 in steps of 0.001. A double
            // click returns it to 0, which is no modulation, instead of to the parameter's initial
            // value.
            back_slider->setRange (-1.0, 1.0, 0.001);
            back_slider->setDoubleClickReturnValue (true, 0.0);
            back_slider->setValue (back->modulation, juce::dontSendNotification);
        }
        else
        {
            set_range (*back_slider, *back, config->get_back_minimum());
            back_slider->setDoubleClickReturnValue (true, back->info->init_value);
            back_slider->setValue (back->get_value(), juce::dontSendNotification);
        }
        bottom_button->setButtonText (juce::String (config->get_front_caption()));
        if (const juce::String tip (config->get_bottom_button_tooltip()); tip.isNotEmpty())
            bottom_button->setTooltip (tip);
        if (const juce::String tip (config->get_back_tooltip()); tip.isNotEmpty())
            back_slider->setTooltip (tip);
    }

    if (top != nullptr)
    {
        top_button->setVisible (true);
        top_button->setEnabled (true);
        top_button->setButtonText (juce::String (config->get_top_button_caption()));
        if (const juce::String tip (config->get_top_button_tooltip()); tip.isNotEmpty())
            top_button->setTooltip (tip);
    }

    if (needs_bottom_label)
        bottom_label->setText (juce::String (config->get_front_caption()), juce::dontSendNotification);
}

//==============================================================================
bool Zelinde_Ui_DualSlider::midi_learn_active() const
{
    // Either condition is enough: learn mode switched on, or a parameter still held by the
    // handler. While one of them holds, moving a knob selects it for learning and leaves its value
    // alone.
    return midi_control_handler != nullptr
           && (midi_control_handler->is_learning.load() || midi_control_handler->learning_parameter.load() != nullptr);
}

bool Zelinde_Ui_DualSlider::is_hovered() const
{
    // Asks the desktop for the component under the pointer because mouse_is_over follows enter and
    // exit events of single components, while here a child under the pointer has to count too.
    auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    return under != nullptr && (under == this || isParentOf (under));
}

// The chosen view lives in the front parameter's MIDI control and not in this component, so it
// outlasts the component.
bool Zelinde_Ui_DualSlider::is_showing_back() const { return front_parameter->midi_control->alternate_view; }

void Zelinde_Ui_DualSlider::set_show_back (bool show)
{
    // In a pair both MIDI controls get the same view, although is_showing_back reads just the
    // front one.
    front_parameter->midi_control->set_alternate_view (show);
    if (back_parameter != nullptr)
        back_parameter->midi_control->set_alternate_view (show);
}

void Zelinde_Ui_DualSlider::refresh()
{
    // Copies state from the config and the parameters into the children: the button first, then
    // the caption, knob positions and value texts. A knob that moves is repainted by its own
    // setValue, so the repaint at the end is for changes of the text or its visibility.
    refresh_top_button();

    if (config->has_dynamic_front_caption())
    {
        const juce::String caption (config->get_front_caption());
        // Whichever of the two carries the caption exists; they never exist together, and without
        // a caption there may be neither.
        if (bottom_label != nullptr)
            bottom_label->setText (caption, juce::dontSendNotification);
        else if (bottom_button != nullptr)
            bottom_button->setButtonText (caption);
    }

    refresh_slider_positions();

    const bool show = mouse_is_over || look_and_feel->show_values_always.is_on();
    // Kept outside the condition below because the call also writes the texts, which has to happen
    // even when a repaint is already due.
    const bool text_changed = refresh_value_texts (show);
    if (text_changed || show != values_shown || forced_repaint)
    {
        values_shown = show;
        if (back_slider != nullptr)
            back_slider->repaint();
        front_slider->repaint();
        forced_repaint = false;
    }
}

void Zelinde_Ui_DualSlider::refresh_top_button()
{
    if (top_button == nullptr)
        return;
    // The config is asked on each refresh, as the caption can change while the control is in use.
    const juce::String caption (config->get_top_button_caption());
    if (top_button->getButtonText() != caption)
        top_button->setButtonText (caption);

    // Two results are worked out: the toggle state and a light number stored as a property for
    // drawing. Each mode has its own scale for the light.
    bool on = false;
    double light = 0.0;
    if (top_button_mode == ModulationSliderConfigBase::MODULATION_LIGHT)
    {
        const float v = config->get_top_button_light();
        // The order of the tests matters. LIGHT_ON and exactly -2 mean fully lit, any other value
        // above -2 is read as a signal, and what lies below can still match LIGHT_OFF or fall
        // through to the parameter's own state.
        if (v == ModulationSliderConfigBase::LIGHT_ON || v == -2.0f)
        {
            on = true;
            light = 1.0;
        }
        else if (v > -2.0f)
        {
            on = true;
            // The sign is dropped and the result runs from half to full light: 0 gives 0.5, -0.5
            // gives 0.75, and 1 or more gives 1.
            light = (juce::jmin (std::abs ((double) v), 1.0) + 1.0) / 2.0;
        }
        else if (v == ModulationSliderConfigBase::LIGHT_OFF)
        {
            on = false;
            light = 0.0;
        }
        else if (top_button_parameter == nullptr || top_button_parameter->get_value() == 0.0f)
        {
            on = false;
            // The parameter is on, but there is no modulation to follow or its animation is
            // switched off, so the light is steady.
            light = 0.0;
        }
        else if (modulation_parameter == nullptr || synth_data == nullptr || ! synth_data->slot->animate_envs->is_on())
        {
            on = true;
            light = 1.0;
        }
        else
        {
            on = true;
            const float signal = modulation_parameter->get_runtime_info()->last_block_modulation;
            // Here the sign is kept: -1 gives 0, 0 gives 0.5 and 0.5 gives 0.75. The no_modulation
            // marker is not a signal and is shown as the middle.
            light = signal == Parameter::no_modulation ? 0.5 : ((double) signal + 1.0) / 2.0;
        }
    }
    else if (top_button_mode == ModulationSliderConfigBase::SWITCH)
    {
        // Forced off wins over forced on, and both win over the button's own parameter. The light
        // is 2 for forced off, 3 for forced on, and otherwise 1 or 0 for the plain state; forced
        // off leaves the toggle state false.
        if (forced_off_parameter != nullptr && forced_off_parameter->get_value() != 0.0f)
            light = 2.0;
        else if (forced_on_parameter != nullptr && forced_on_parameter->get_value() != 0.0f)
        {
            on = true;
            light = 3.0;
        }
        else
        {
            on = top_button_parameter != nullptr && top_button_parameter->get_value() == 1.0f;
            light = on ? 1.0 : 0.0;
        }
    }
    else
        return;

    // Other modes have already returned, so their toggle state and light stay untouched.
    top_button->setToggleState (on, juce::dontSendNotification);
    if (set_property (*top_button, key_light, light))
        top_button->repaint();
}

void Zelinde_Ui_DualSlider::refresh_slider_positions()
{
    // With slider animation on, the knobs follow the values reported for the last audio block
    // instead of the stored ones. Under the pointer they go back to the stored value, so the user
    // grabs what is actually set and not a moving position.
    const bool animate = synth_data != nullptr && synth_data->slot->animate_sliders->is_on();
    const bool hovered = animate && is_hovered();

    // A knob with the keyboard focus is left alone, so a refresh does not move it while it is
    // being used.
    if (! front_slider->hasKeyboardFocus (false))
    {
        float v = front_parameter->get_value();
        const float runtime = front_parameter->get_runtime_info()->last_block_value;
        // The no_modulation marker means there is no runtime value to show, and the stored value
        // remains.
        if (animate && ! hovered && runtime != Parameter::no_modulation)
            v = runtime;
        front_slider->setValue (v, juce::dontSendNotification);
    }
    if (back_slider != nullptr && ! back_slider->hasKeyboardFocus (false))
    {
        // The back knob shows the signed modulation amount or the second parameter's value,
        // depending on which pointer the constructor set.
        if (modulation_parameter != nullptr)
        {
            float v = modulation_parameter->modulation;
            const float runtime = modulation_parameter->get_runtime_info()->last_block_modulation;
            if (animate && ! hovered && runtime != Parameter::no_modulation)
                v = runtime;
            back_slider->setValue (v, juce::dontSendNotification);
        }
        else if (back_parameter != nullptr)
        {
            float v = back_parameter->get_value();
            const float runtime = back_parameter->get_runtime_info()->last_block_value;
            if (animate && ! hovered && runtime != Parameter::no_modulation)
                v = runtime;
            back_slider->setValue (v, juce::dontSendNotification);
        }
    }
}

bool Zelinde_Ui_DualSlider::refresh_value_texts (bool show)
{
    // Returns true just for changed text; a changed display state alone is not reported. That
    // state is 0 for no text, 1 for the knob that carries the text and 2 for the other one, so the
    // text belongs to the knob of the current view.
    const int mode = config->get_value_text_mode();
    const bool back = is_showing_back();
    bool changed = false;
    auto display = [] (juce::Component* c, int state) { if (c != nullptr) set_property (*c, key_display, state); };
    auto text = [&changed] (juce::Component* c, const juce::String& t) { if (c != nullptr && set_property (*c, key_text, t)) changed = true; };

    if (config->is_vertical_fader())
    {
        // A label being edited is skipped, since new text would overwrite what the user is typing.
        if (top_label != nullptr && ! top_label->isBeingEdited())
        {
            top_label->setVisible (true);
            const bool enabled = front_slider->isEnabled();
            top_label->setEnabled (enabled);
            // Typing is allowed while the front knob is enabled, the same condition
            // labelTextChanged tests before it writes.
            top_label->setEditable (enabled, false, false);
            top_label->setText (config->get_value_text() + juce::String (config->get_value_unit()),
                                juce::dontSendNotification);
        }
    }
    else if (show && mode == ModulationSliderConfigBase::PERCENT_WHEN_SHOWN && front_slider->isRotary())
    {
        // The value is shown as a percentage: 0.25 is scaled to 25 before rounding.
        if (! back)
        {
            text (front_slider.get(), juce::String (round_for_display (front_parameter->get_value() * 100.0)));
            display (front_slider.get(), 1);
            display (back_slider.get(), 2);
        }
        else
        {
            if (back_slider != nullptr)
            {
                // Without a second parameter the back knob stands for the modulation amount, so
                // -0.5 is scaled to -50.
                const double v = back_parameter != nullptr ? (double) back_parameter->get_value()
                                                           : (double) front_parameter->modulation;
                text (back_slider.get(), juce::String (round_for_display (v * 100.0)) + "@%");
                display (back_slider.get(), 1);
            }
            display (front_slider.get(), 2);
        }
    }
    else if ((mode == ModulationSliderConfigBase::TEXT_WHEN_SHOWN && show) || mode == ModulationSliderConfigBase::TEXT_ALWAYS)
    {
        // The value and its unit are joined with "@" between them here, unlike in the fader's
        // label, where they follow each other directly.
        const auto t = config->get_value_text() + "@" + juce::String (config->get_value_unit());
        if (! back)
        {
            text (front_slider.get(), t);
            display (front_slider.get(), 1);
            display (back_slider.get(), 2);
        }
        else
        {
            if (back_slider != nullptr)
            {
                text (back_slider.get(), t);
                display (back_slider.get(), 1);
            }
            display (front_slider.get(), 2);
        }
    }
    else
    {
        display (front_slider.get(), 0);
        display (back_slider.get(), 0);
    }
    return changed;
}

void Zelinde_Ui_DualSlider::show_front_or_back()
{
    // Brings the active knob to the top and disables the other, so just one of them reacts to the
    // mouse. The knob at the rear is opaque and the one on top is not, which keeps the rear one
    // visible through it.
    const bool back = is_showing_back();
    if (back_slider != nullptr)
    {
        back_slider->setEnabled (back);
        back_slider->setOpaque (! back);
        if (back)
            front_slider->toBack();
        else
            back_slider->toBack();
        front_slider->setOpaque (back);
    }
    else
        front_slider->setOpaque (true);
    front_slider->setEnabled (! back);

    if (bottom_button != nullptr)
    {
        bottom_button->setButtonText (juce::String (back ? config->get_back_caption() : config->get_front_caption()));
        bottom_button->setToggleState (back, juce::dontSendNotification);
        // The light tells the view: 0 for the front, 10 for a modulation amount at the back and 9
        // for a second parameter.
        const int light = back ? (modulation_parameter != nullptr ? 10 : 9) : 0;
        if (set_property (*bottom_button, key_light, light))
            bottom_button->repaint();
    }

    // Refreshing at once moves the value text to the knob now on top, without waiting for the next
    // regular refresh.
    if (mouse_is_over || config->get_value_text_mode() == ModulationSliderConfigBase::TEXT_ALWAYS)
    {
        mouse_is_over = true;
        refresh();
    }
    else
        mouse_is_over = false;
}

void Zelinde_Ui_DualSlider::update_return_markers()
{
    // Stores on each knob the factory and program values a user may want to return to. The
    // modulation values come from the front parameter, which is the same object as
    // modulation_parameter whenever that is set.
    const auto& info = *front_parameter->info;
    auto mark = [] (juce::Component& c, double factory, double program)
    {
        set_property (c, key_frv, factory);
        set_property (c, key_prv, program);
        // -999 stands for a marker not yet set. It is filled with the factory value once, so a
        // value stored there later survives further calls.
        if ((int) c.getProperties().getWithDefault (key_urv, -999) == -999)
            set_property (c, key_urv, factory);
    };
    mark (*front_slider, info.factory_default_value, info.program_value);
    if (back_slider != nullptr)
    {
        if (modulation_parameter != nullptr)
            mark (*back_slider, info.factory_default_modulation, info.program_modulation);
        else if (back_parameter != nullptr)
            mark (*back_slider, back_parameter->info->factory_default_value, back_parameter->info->program_value);
    }
}

//==============================================================================
void Zelinde_Ui_DualSlider::on_top_button_enter()
{
    mouse_is_over = true;
    // The popup writes both parameters on every click, so it is opened only when both exist.
    if (forced_on_parameter != nullptr && forced_off_parameter != nullptr && editor() != nullptr)
        editor()->open_option_popup (top_button.get(), forced_on_parameter, forced_off_parameter,
                                     config->get_forced_on_caption(), config->get_forced_off_caption(),
                                     config->get_forced_on_tooltip(), config->get_forced_off_tooltip());
}

void Zelinde_Ui_DualSlider::on_top_button_exit (const juce::MouseEvent& e)
{
    mouse_is_over = false;
    // The pointer may have gone from the button onto the popup, so the window gets the event and
    // decides whether to close it.
    if (editor() != nullptr)
        editor()->close_option_popup_unless_over (top_button.get(), e);
}

void Zelinde_Ui_DualSlider::mouseEnter (const juce::MouseEvent&) { mouse_is_over = true; }

void Zelinde_Ui_DualSlider::mouseExit (const juce::MouseEvent&) { mouse_is_over = false; }

void Zelinde_Ui_DualSlider::paint (juce::Graphics& g)
{
    // Must agree with the opaque flag set in the constructor: a transparent fill leaves the
    // parent's painting visible.
    if (config->has_transparent_background())
        g.fillAll (juce::Colour (0x00000000));
    else
        g.fillAll (juce::Colour (colour_set->area));
}

void Zelinde_Ui_DualSlider::resized()
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    // Scales design coordinates to the real size and skips children the constructor deleted.
    // Casting to int drops fractions, so a scaled width of 56.9 becomes 56.
    auto place = [sx, sy] (juce::Component* c, float x, float y, float w, float h)
    {
        if (c != nullptr)
            c->setBounds ((int) (x * sx), (int) (y * sy), (int) (w * sx), (int) (h * sy));
    };
    place (top_button.get(), 0, 0, 60, 30);
    place (top_label.get(), 0, 0, 60, 30);
    // Both knobs get identical bounds, because switching the view changes their stacking and not
    // their place.
    place (front_slider.get(), 3, 38, 56, 56);
    place (back_slider.get(), 3, 38, 56, 56);
    place (bottom_button.get(), 0, 100, 60, 30);
    place (bottom_label.get(), 0, 100, 60, 30);
}

//==============================================================================
void Zelinde_Ui_DualSlider::sliderValueChanged (juce::Slider* slider)
{
    const float v = (float) slider->getValue();
    if (slider == front_slider.get())
    {
        // While learning, the movement just tells the handler which parameter is meant and the
        // value is not written. If there is a second parameter, the two are handed over as a pair,
        // whichever knob was moved.
        if (midi_learn_active())
        {
            if (back_parameter != nullptr)
                midi_control_handler->set_learning_parameter_pair (front_parameter, back_parameter, slider);
            else
                midi_control_handler->set_learning_parameter (front_parameter, slider);
        }
        else
            front_parameter->set_value (v);
    }
    else if (slider == back_slider.get())
    {
        if (back_parameter != nullptr)
        {
            if (midi_learn_active())
                midi_control_handler->set_learning_parameter_pair (front_parameter, back_parameter, slider);
            else
                back_parameter->set_value (v);
        }
        else if (modulation_parameter != nullptr)
        {
            // The modulation amount belongs to the front parameter, so that one is learned and
            // that one takes the new amount.
            if (midi_learn_active())
                midi_control_handler->set_learning_parameter (front_parameter, slider);
            else
                front_parameter->set_modulation_amount (v);
        }
    }
    else
        return;

    // The second parameter has a MIDI control of its own, while a modulation amount uses the front
    // parameter's. The window is told of each edit, in learn mode or not.
    auto* edited = slider == back_slider.get() && back_parameter != nullptr ? back_parameter : front_parameter;
    if (editor() != nullptr)
        editor()->open_midi_assign_popup (slider, edited->midi_control.get());
}

int Zelinde_Ui_DualSlider::host_index_of (juce::Slider* slider) const
{
    if (slider == front_slider.get())
        return front_parameter->info->host_index;
    if (slider == back_slider.get())
    {
        if (back_parameter != nullptr)
            return back_parameter->info->host_index;
        // A modulation amount takes the host index right after its parameter: 12 for the value
        // means 13 for the modulation. A negative index has no such neighbour, and the result is
        // then -1.
        if (modulation_parameter != nullptr && front_parameter->info->host_index >= 0)
            return front_parameter->info->host_index + 1;
    }
    return -1;
}

// The gesture calls that take an index are deprecated in JUCE, so the warning is silenced around
// these two methods.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
void Zelinde_Ui_DualSlider::sliderDragStarted (juce::Slider* slider)
{
    // A gesture lets the host treat a whole drag as one automation edit. Start and end must come
    // in pairs for the same index, so both methods use the same lookup and the same range test,
    // and -1 sends neither.
    const int index = host_index_of (slider);
    if (processor != nullptr && index >= 0 && index < processor->getNumParameters())
        processor->beginParameterChangeGesture (index);
}

void Zelinde_Ui_DualSlider::sliderDragEnded (juce::Slider* slider)
{
    const int index = host_index_of (slider);
    if (processor != nullptr && index >= 0 && index < processor->getNumParameters())
        processor->endParameterChangeGesture (index);
}
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

void Zelinde_Ui_DualSlider::buttonClicked (juce::Button* button)
{
    if (button == bottom_button.get())
    {
        // The new view is stored first, because show_front_or_back reads it back from the
        // parameter.
        set_show_back (! is_showing_back());
        show_front_or_back();
    }
    else if (button == top_button.get())
    {
        // A click on the top button releases both forced states before anything else, in learn
        // mode as well.
        if (forced_on_parameter != nullptr)
            forced_on_parameter->set_value (0.0f);
        if (forced_off_parameter != nullptr)
            forced_off_parameter->set_value (0.0f);
        if (! midi_learn_active())
        {
            // A custom action replaces the toggle. Otherwise 0 becomes 1 and any other value
            // becomes 0.
            if (config->has_custom_top_button_action())
                config->on_top_button_clicked();
            else if (top_button_parameter != nullptr)
                top_button_parameter->set_value (top_button_parameter->get_value() == 0.0f ? 1.0f : 0.0f);
        }
        else
            midi_control_handler->set_learning_parameter (top_button_parameter, button);
        if (editor() != nullptr && top_button_parameter != nullptr)
            editor()->open_midi_assign_popup (button, top_button_parameter->midi_control.get());
    }
}

void Zelinde_Ui_DualSlider::labelTextChanged (juce::Label* label)
{
    // The label edits the front parameter, so text is ignored while the front knob is disabled,
    // for example when the back view is active.
    if (label != top_label.get() || ! front_slider->isEnabled())
        return;
    // getFloatValue reads the leading number and ignores what follows, so the unit added by
    // refresh_value_texts may stay in the text. Text without a number gives 0, and the config
    // converts the result to the parameter's scale.
    front_parameter->set_value (config->text_to_parameter_value (label->getText().getFloatValue()));
}
