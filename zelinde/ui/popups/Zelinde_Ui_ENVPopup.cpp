/*
 * Edits one envelope through sliders, typed values and a preview curve. A moved slider writes to
 * the envelope's parameter and to a MIDI mirror parameter, and typed text takes the same path by
 * moving the slider. In the other direction refresh() polls the envelope, updates the controls
 * without notifications and starts a short timer that repaints the curve, which paint() renders
 * afresh. The painting flag keeps refresh() and the timer out while a paint runs. Clicks on
 * watched components outside the popup arrive in mouseDown(), which may close the popup or move it
 * to a related slider.
 */
#include "zelinde/ui/popups/Zelinde_Ui_ENVPopup.h"

#include "zelinde/core/params/ENVData.h"
#include "zelinde/core/params/ENVMirrorLink.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/SharedSingleton.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/configs/ModulationSliderConfigBase.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/DisplayConversions.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

namespace
{
juce::String ms_text (float value) { return display_number (round_for_display (env_value_to_ms (value))) + "ms"; }
} // namespace

Zelinde_Ui_ENVPopup::Zelinde_Ui_ENVPopup (Zelinde_Ui_Refresher* r, Zelinde_Ui_Mainwindow* window, ENVData* env,
                                          Parameter* sustain, bool left)
    : Zelinde_Ui_Refreshable (r),
      juce::DropShadower (juce::DropShadow (juce::Colour (0xcc000000), 10, { 10, 10 })),
      notch_left (left),
      main_window (window),
      envelope (env),
      sustain_parameter (sustain),
      clipboard (make_get_shared_singleton<ENVData> (nullptr, 999)),
      clipboard_filled (make_get_shared_singleton<mapped_value<0, bool, 0>>())
{
    // Ties the DropShadower base to this component, so the popup casts its own shadow.
    setOwner (this);

    auto label = [this] (std::unique_ptr<juce::Label>& l, const juce::String& text, const juce::String& name,
                         bool editable) {
        l = std::make_unique<juce::Label> (name, text);
        addAndMakeVisible (*l);
        l->setFont (juce::Font (15.0f, juce::Font::plain));
        l->setJustificationType (juce::Justification::centred);
        l->setColour (juce::Label::textColourId, juce::Colour (0xffffff00));
        l->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        l->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        // Only the value labels get a listener, so captions never reach labelTextChanged. The last
        // false means that losing focus keeps the typed text instead of discarding it.
        if (editable)
        {
            l->setEditable (true, true, false);
            l->addListener (this);
        }
    };
    auto slider = [this] (std::unique_ptr<juce::Slider>& s, const juce::String& tooltip, double min, double step,
                          juce::Slider::SliderStyle style) {
        s = std::make_unique<juce::Slider> ("0");
        addAndMakeVisible (*s);
        s->setTooltip (juce::translate (tooltip));
        // All sliders end at 1.0 and work in the parameter's own units, not in ms; the conversion
        // happens only in the text labels.
        s->setRange (min, 1.0, step);
        s->setSliderStyle (style);
        s->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        s->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffffff00));
        s->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff161616));
        s->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffff00));
        s->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff161616));
        s->addListener (this);
        s->setPopupMenuEnabled (true);
    };
    auto button = [this] (std::unique_ptr<juce::TextButton>& b, const juce::String& text, const juce::String& tooltip,
                          juce::uint32 colour, juce::uint32 on_colour) {
        b = std::make_unique<juce::TextButton> (juce::String());
        addAndMakeVisible (*b);
        b->setButtonText (text);
        b->setTooltip (juce::translate (tooltip));
        b->addListener (this);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (on_colour));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff000000));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
        b->getProperties().set ("2", true);
    };
    const auto vertical = juce::Slider::LinearVertical;
    const juce::String value_text = juce::String ("x") + "\n";

    label (attack_caption, "ATT", {}, false);
    slider (attack_slider, "Define the curve attack in ms.", 0.0, 0.0002, vertical);
    label (decay_caption, "DEC", {}, false);
    slider (decay_slider, "Define the curve decay in ms.", 0.0, 0.0002, vertical);
    label (release_caption, "REL", {}, false);
    slider (release_slider, "Define the curve release in ms.", 0.0, 0.0002, vertical);
    slider (sustain_time_slider, "Define the sustain time in ms.", 0.0, 0.0002, vertical);
    label (sustain_time_caption, "RETRIG", {}, false);
    label (attack_value, value_text, "VL", true);
    label (decay_value, value_text, "VL", true);
    label (sustain_time_value, value_text, "VL", true);
    label (release_value, value_text, "VL", true);
    slider (sustain_slider, "Define the curve sustain in ms.", 0.0, 0.001, vertical);
    label (sustain_caption, "SUS", {}, false);
    label (sustain_value, value_text, "VL", true);
    curve_area = std::make_unique<juce::Component>();
    addAndMakeVisible (*curve_area);
    slider (shape_slider, "Define the curve shape type.", -1.0, 0.01, juce::Slider::RotaryHorizontalVerticalDrag);
    label (shape_caption, "SLOPE", "new label", false);
    button (close_button, "X", "Close this pop up. \n(ESC is your friend)", 0xffff0000, 0xffff0000);
    button (auto_switch_button, "aSW",
            "OPTION: auto switch this pop up to its siblings on any mouse action at a sibling.\n(e.g. from one OSC "
            "input to another one of the same filter)",
            0xff008000, 0xff008000);
    button (auto_close_button, "aCL",
            "OPTION: auto close this popup on any unrelated mouse action.\n(e.g. click the main user interface)",
            0xffffff00, 0xffffff00);
    button (copy_button, "COPY", "Copy this envelop settings to the clipboard.", 0xff6495ed, 0xff008000);
    button (paste_button, "PASTE", "Paste envelop settings from the clipboard.", 0xff8a2be2, 0xff008000);

    // The option is read once, while the popup is being built. shape_slider is left out because it
    // is rotary in either case.
    if (synth_data->slot->only_use_rotary_sliders->is_on())
        for (auto* s : { attack_slider.get(), decay_slider.get(), release_slider.get(), sustain_time_slider.get(),
                         sustain_slider.get() })
            s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);

    for (auto* child : getChildren())
    {
        child->setWantsKeyboardFocus (false);
        child->setOpaque (true);
    }
    curve_area->setRepaintsOnMouseActivity (false);
    setRepaintsOnMouseActivity (false);
    // Must follow the loop, which made every child opaque. The curve is drawn by the popup's own
    // paint() underneath this empty component; if it stayed opaque, JUCE would skip that area and
    // the curve would not show.
    curve_area->setOpaque (false);

    // The mirrors take over this envelope's values before the link is aimed at it. In the reverse
    // order they would still hold values from an earlier envelope at the moment they start to
    // drive this one.
    auto& slot = *synth_data->slot;
    slot.midi_env_attack->set_value_notify_slot2 (envelope->attack->get_value());
    slot.midi_env_decay->set_value_notify_slot2 (envelope->decay->get_value());
    slot.midi_env_sustain->set_value_notify_slot2 (envelope->sustain->get_value());
    slot.midi_env_sustain_time->set_value_notify_slot2 (envelope->retrigger->get_value());
    slot.midi_env_release->set_value_notify_slot2 (envelope->release->get_value());
    slot.midi_env_shape->set_value_notify_slot2 (envelope->shape->get_value());
    if (auto* link = refresher->processor->get_env_mirror_link())
        link->set_target (envelope);
}

Zelinde_Ui_ENVPopup::~Zelinde_Ui_ENVPopup()
{
    // From here on the mirrors drive nothing; the link itself stays for other threads.
    if (auto* link = refresher->processor->get_env_mirror_link(); link != nullptr && link->get_target() == envelope)
        link->set_target (nullptr);
    if (main_window != nullptr)
        main_window->close_midi_assign_popup();
    // sliderValueChanged hands this handler pointers to the popup's sliders, so it is cleared
    // before they are destroyed.
    midi_control_handler->clear();
    // The watched components belong to others and can outlive the popup, so it must be removed
    // from their listener lists here.
    stop_watching (this, watched_components);
    stopTimer();
}

// Closing goes through the main window, by asking it to open a popup for nothing. The callers
// touch no member afterwards, and new ones should do the same in case the window destroys this
// object in the call.
void Zelinde_Ui_ENVPopup::close()
{
    if (auto* window = editor())
        window->open_env_popup (nullptr, nullptr, nullptr, nullptr);
}

//==============================================================================
void Zelinde_Ui_ENVPopup::place_at_slider (juce::Component* button, Zelinde_Ui_DualSlider* slider)
{
    // Without a slider or a config the previous colour section stays in use.
    if (slider != nullptr && slider->config != nullptr)
        colour_section = slider->config->get_colour_section();
    for (auto* child : getChildren())
        child->getProperties().set ("0", colour_section);
    // Stored before the null check, so a null button also clears the anchor and reposition() then
    // does nothing.
    anchor_component = button;
    anchor_slider = slider;
    if (button == nullptr)
        return;
    const auto p = main_window != nullptr ? main_window->getLocalPoint (button, juce::Point<int>()) : button->getPosition();
    const float sx = (float) getWidth() / design_width;
    // Both cases put the notch tip 30 design units to the right of the button's left edge. With
    // the notch on the left, the popup starts 10 units before the button and the tip is 40 units
    // in. On the right, the popup starts its width less 70 units before the button and the tip is
    // 40 units from its right edge, which again leaves 30.
    const int x = notch_left ? p.x - (int) (10 * sx) : p.x - (int) ((float) getWidth() - 80 * sx + 10 * sx);
    setTopLeftPosition (x, p.y + button->getHeight());
}

// Runs the placement again with the remembered anchor, since both the button's position and the
// popup's scale enter into it.
void Zelinde_Ui_ENVPopup::reposition()
{
    if (anchor_component != nullptr)
        place_at_slider (anchor_component, anchor_slider);
}

void Zelinde_Ui_ENVPopup::watch_components (const juce::Array<juce::Component*>& components)
{
    watch_mouse_of (this, watched_components, components);
}

//==============================================================================
void Zelinde_Ui_ENVPopup::resized()
{
    // Positions are given in design units and scaled separately in x and y, with fractions cut off
    // by the cast. Each time or level column is 60 units wide: value text at the top, slider from
    // y 60 to 140, caption below.
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    auto place = [sx, sy] (juce::Component* c, float x, float y, float w, float h) {
        c->setBounds ((int) (x * sx), (int) (y * sy), (int) (w * sx), (int) (h * sy));
    };
    place (attack_caption.get(), 20, 140, 60, 33);
    place (attack_slider.get(), 20, 60, 60, 80);
    place (decay_caption.get(), 80, 140, 60, 33);
    place (decay_slider.get(), 80, 60, 60, 80);
    place (release_caption.get(), 260, 140, 60, 33);
    place (release_slider.get(), 260, 60, 60, 80);
    place (sustain_time_slider.get(), 200, 60, 60, 80);
    place (sustain_time_caption.get(), 200, 140, 60, 33);
    place (attack_value.get(), 20, 20, 60, 33);
    place (decay_value.get(), 80, 20, 60, 33);
    place (sustain_time_value.get(), 200, 20, 60, 33);
    place (release_value.get(), 260, 20, 60, 33);
    place (sustain_slider.get(), 140, 60, 60, 80);
    place (sustain_caption.get(), 140, 140, 60, 33);
    place (sustain_value.get(), 140, 20, 60, 33);
    place (curve_area.get(), 410, 20, 240, 159);
    place (shape_slider.get(), 340, 60, 60, 80);
    place (shape_caption.get(), 340, 140, 60, 33);
    place (close_button.get(), 660, 20, 40, 20);
    place (auto_switch_button.get(), 660, 70, 40, 20);
    place (auto_close_button.get(), 660, 50, 40, 20);
    place (copy_button.get(), 660, 135, 40, 20);
    place (paste_button.get(), 660, 155, 40, 20);

    // The tip lies at y 0 and the base at y 10, where paint() starts the body, so the two shapes
    // meet. For a left notch the base runs from x 30 to 50 with the tip at 40.
    const float b = notch_left ? 0.0f : design_width - 80.0f;
    // resized() can run many times; without the clear, triangles from earlier sizes would stay in
    // the path.
    notch.clear();
    notch.addTriangle ((b + 40) * sx, 0.0f, (b + 50) * sx, 10 * sy, (b + 30) * sx, 10 * sy);
}

void Zelinde_Ui_ENVPopup::paint (juce::Graphics& g)
{
    // Blocks refresh() and timerCallback() until the last line resets it. An early return added in
    // between would leave the flag set, and the controls and curve would stop updating.
    painting = true;
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    const auto* set = look_and_feel->colours.get_colour_set (colour_section);
    const juce::Colour track (set->value_slider_track);

    g.setColour (juce::Colour (0xcc000000));
    g.fillRect (getWidth() - 10, getHeight() - 10, 10, 10);
    const juce::Rectangle<float> body (1.0f, 10 * sy, 708 * sx, 179 * sy);
    g.setColour (juce::Colour (set->area));
    g.fillRoundedRectangle (body, 10.0f);
    g.setColour (track);
    g.drawRoundedRectangle (body, 10.0f, 1.0f);
    g.fillPath (notch);

    // The curve as the envelope will play it: one value per host sample.
    curve_samples.clearQuick();
    curve_samples.ensureStorageAllocated (75008);
    synth_data->render_env_preview (envelope, curve_samples);

    // The popup's own graphics context is used, so the bounds of curve_area are already in the
    // right coordinates.
    draw_preview_curve (g, curve_area->getBounds(), curve_samples, track);
    painting = false;
}

// The old list is dropped first, so repeated calls never leave the popup listening to components
// from an earlier set.
void watch_mouse_of (juce::MouseListener* popup, WatchList& watched, const juce::Array<juce::Component*>& components)
{
    stop_watching (popup, watched);
    for (auto* c : components)
        if (c != nullptr)
        {
            watched.add (c);
            // The second argument asks for events from nested children too. Ordinary components
            // need it because the click often lands on an inner part; for the main window it is
            // off, as it would otherwise report clicks on everything inside it.
            c->addMouseListener (popup, dynamic_cast<Zelinde_Ui_Mainwindow*> (c) == nullptr);
        }
}

void stop_watching (juce::MouseListener* popup, WatchList& watched)
{
    for (auto& c : watched)
        if (c != nullptr)
            c->removeMouseListener (popup);
    // Emptying the list makes a second call harmless, as happens when the destructor runs after
    // the watching has already ended.
    watched.clearQuick();
}

// Expects values from 0 to 1 and spreads them evenly over the area's width. There are usually far
// more samples than columns: 48000 values on 240 pixels put 200 in each. A pixel is therefore
// drawn only when the position changes, while steep parts still get a dot for every height they
// pass through.
void draw_preview_curve (juce::Graphics& g, juce::Rectangle<int> area, const juce::Array<float>& values,
                         juce::Colour colour)
{
    const float px = (float) area.getX(), py = (float) area.getY(), pw = (float) area.getWidth(),
                ph = (float) area.getHeight();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1a1a1a), 0.0f, 0.0f, juce::Colour (0xff050505), 0.0f, ph,
                                             false));
    g.fillRoundedRectangle (area.toFloat(), 3.0f);
    g.setColour (juce::Colour (0xff151515));
    g.drawRoundedRectangle (area.toFloat(), 3.0f, 1.0f);

    const int n = values.size();
    // Leaves an empty panel and avoids dividing by zero for the step.
    if (n == 0)
        return;
    const float step = pw / (float) n;
    const auto bar = colour.withAlpha ((juce::uint8) 0x1a);
    int last_x = -1, last_y = -1;
    const float* v = values.begin();
    for (int i = 0; i < n; ++i)
    {
        const int x = (int) ((float) i * step + px);
        // With a height of 160, a value of 0.25 lands 120 pixels down and its bar is 40 high. A
        // value of 0 lands one row below the area.
        const int y = (int) (ph * (1.0f - v[i]) + py);
        if (x == last_x && y == last_y)
            continue;
        g.setColour (colour);
        g.fillRect (x, y, 1, 1);
        // One faint bar per column, at the height of the first sample that falls in it; a bar for
        // each sample would build up the 10 percent alpha to a solid fill.
        if (x != last_x)
        {
            g.setColour (bar);
            g.fillRect (x, y, 1, (int) (v[i] * ph));
        }
        last_x = x;
        last_y = y;
    }
}

//==============================================================================
void Zelinde_Ui_ENVPopup::refresh()
{
    // Called on every tick, so the work is split: the controls are touched only when one of the
    // six values differs from the last one seen, whether the change came from a slider, a paste or
    // elsewhere, while the button states below are checked each time.
    if (painting)
        return;
    auto& slot = *synth_data->slot;
    const float attack = envelope->attack->get_value(), sustain = envelope->sustain->get_value(),
                decay = envelope->decay->get_value(), release = envelope->release->get_value(),
                shape = envelope->shape->get_value(), sustain_time = envelope->retrigger->get_value();
    if (attack != seen_attack || sustain != seen_sustain || decay != seen_decay || release != seen_release
        || shape != seen_shape || sustain_time != seen_sustain_time)
    {
        seen_attack = attack;
        seen_sustain = sustain;
        seen_decay = decay;
        seen_release = release;
        seen_shape = shape;
        seen_sustain_time = sustain_time;
        // Without this, setValue would call sliderValueChanged and write the snapped slider value
        // back to the parameter.
        const auto quiet = juce::dontSendNotification;

        // A slider that holds the keyboard focus is not moved under the user's hand; its text
        // label still follows.
        if (! attack_slider->hasKeyboardFocus (true))
            attack_slider->setValue (attack, quiet);
        attack_value->setText (ms_text (attack), quiet);
        // Zero and negative decay values both count as off: the slider rests at 0 and the label
        // reads OFF.
        if (! decay_slider->hasKeyboardFocus (true))
            decay_slider->setValue (decay > 0.0f ? decay : 0.0f, quiet);
        decay_value->setText (decay > 0.0f ? ms_text (decay) : juce::String ("OFF"), quiet);
        sustain_slider->setValue (sustain, quiet);
        // Reads the slider, not the parameter, so the text shows the value snapped to the 0.001
        // step: 0.4567 becomes 0.457 and then 45.7.
        sustain_value->setText (display_number (round_for_display (sustain_slider->getValue() * 100.0)), quiet);
        if (! sustain_time_slider->hasKeyboardFocus (true))
            sustain_time_slider->setValue (sustain_time, quiet);
        // The top of the slider's range means no time limit, so only values below 1.0 are shown in
        // ms.
        sustain_time_value->setText (sustain_time_slider->getValue() < 1.0 ? ms_text (sustain_time)
                                                                           : juce::String ("UNLTD"),
                                     quiet);
        if (! release_slider->hasKeyboardFocus (true))
            release_slider->setValue (release, quiet);
        release_value->setText (ms_text (release), quiet);
        if (! shape_slider->hasKeyboardFocus (true))
            shape_slider->setValue (shape, quiet);

        // Each change restarts the count, so the curve is repainted for ten more ticks after the
        // latest one. A smooth_motor_time of 100 gives 15 ms per tick, about 150 ms in total.
        stopTimer();
        tick_count = 0;
        startTimer ((int) (slot.smooth_motor_time->get_value() / 10.0f + 5.0f));
    }

    const auto area_colour = juce::Colour (look_and_feel->colours.get_colour_set (colour_section)->area);
    // The comparison avoids a repaint on every tick. An option that is off takes the popup's area
    // colour, so its button blends into the background.
    auto set_colour = [] (juce::Button& b, juce::Colour c) {
        if (b.findColour (juce::TextButton::buttonColourId) != c)
        {
            b.setColour (juce::TextButton::buttonColourId, c);
            b.repaint();
        }
    };
    set_colour (*auto_close_button, slot.auto_close_env_popup->is_on() ? juce::Colour (0xffffff00) : area_colour);
    set_colour (*auto_switch_button, slot.auto_switch_env_popup->is_on() ? juce::Colour (0xff008000) : area_colour);
    paste_button->setEnabled (clipboard_filled->value);
}

void Zelinde_Ui_ENVPopup::timerCallback()
{
    if (painting)
        return;
    // The tenth tick stops the timer but still repaints. A tick that arrives during a paint
    // returns above and is not counted.
    if (++tick_count > 9)
        stopTimer();
    const juce::MessageManagerLock lock;
    // One pixel more on each side covers the row just below the area, where draw_preview_curve
    // puts values of 0.
    repaint (curve_area->getBounds().expanded (1));
}

//==============================================================================
Parameter* Zelinde_Ui_ENVPopup::mirror_of (juce::Slider* s) const
{
    auto& slot = *synth_data->slot;
    if (s == attack_slider.get())
        return slot.midi_env_attack;
    if (s == decay_slider.get())
        return slot.midi_env_decay;
    if (s == sustain_slider.get())
        return slot.midi_env_sustain;
    if (s == sustain_time_slider.get())
        return slot.midi_env_sustain_time;
    if (s == release_slider.get())
        return slot.midi_env_release;
    if (s == shape_slider.get())
        return slot.midi_env_shape;
    return nullptr;
}

void Zelinde_Ui_ENVPopup::sliderValueChanged (juce::Slider* s)
{
    auto* mirror = mirror_of (s);
    if (mirror == nullptr)
        return;
    // The final branch can only be shape_slider, because mirror_of has already turned unknown
    // sliders away. Sustain goes to the parameter passed to the constructor, which may be null;
    // the mirror is written even then.
    Parameter* own = s == attack_slider.get()         ? envelope->attack
                     : s == decay_slider.get()        ? envelope->decay
                     : s == sustain_slider.get()      ? sustain_parameter
                     : s == sustain_time_slider.get() ? envelope->retrigger
                     : s == release_slider.get()      ? envelope->release
                                                      : envelope->shape;
    // During MIDI learn, moving a slider only picks its mirror as the parameter to be learned; no
    // value is written.
    if (midi_control_handler->is_learning.load() || midi_control_handler->learning_parameter.load() != nullptr)
        midi_control_handler->set_learning_parameter (mirror, s);
    else
    {
        const float v = (float) s->getValue();
        if (own != nullptr)
            own->set_value (v);
        mirror->set_value_notify_slot2 (v);
    }
    if (main_window != nullptr)
        main_window->open_midi_assign_popup (s, mirror->midi_control.get());
}

// Moves the slider and leaves the writing to sliderValueChanged, so typed and dragged values are
// handled alike, and the slider's range limits what was typed. getFloatValue stops at the unit, so
// "12.5ms" is read as 12.5.
void Zelinde_Ui_ENVPopup::labelTextChanged (juce::Label* l)
{
    const float f = l->getText().getFloatValue();
    juce::Slider* target = l == attack_value.get()         ? attack_slider.get()
                           : l == decay_value.get()        ? decay_slider.get()
                           : l == sustain_time_value.get() ? sustain_time_slider.get()
                           : l == release_value.get()      ? release_slider.get()
                                                           : nullptr;
    if (target != nullptr)
        target->setValue (ms_to_env_value (f), juce::sendNotificationAsync);
    else if (l == sustain_value.get())
        sustain_slider->setValue (f * 10.0f / (float) envelope->sustain->info->num_steps, juce::sendNotificationAsync);
}

void Zelinde_Ui_ENVPopup::buttonClicked (juce::Button* b)
{
    auto& slot = *synth_data->slot;
    if (b == close_button.get())
        close();
    else if (b == auto_switch_button.get())
        slot.auto_switch_env_popup->toggle();
    else if (b == auto_close_button.get())
        slot.auto_close_env_popup->toggle();
    else if (b == copy_button.get())
    {
        // The flag is what lets refresh() enable the paste button on its next tick.
        clipboard->copy_from (*envelope);
        clipboard_filled->value = true;
    }
    else if (b == paste_button.get())
        envelope->copy_from (*clipboard);
}

//==============================================================================
void Zelinde_Ui_ENVPopup::mouseDown (const juce::MouseEvent& e)
{
    auto* window = editor();
    if (window == nullptr || e.eventComponent == this)
        return;
    auto& slot = *window->synth_data->slot;
    Zelinde_Ui_DualSlider* slider = nullptr;
    // The click may land on an inner part of a slider, so the search climbs the parents until it
    // finds the slider or runs out.
    for (auto* c = e.eventComponent; c != nullptr && slider == nullptr; c = c->getParentComponent())
        slider = dynamic_cast<Zelinde_Ui_DualSlider*> (c);
    if (slider != nullptr)
    {
        if (window->env_popup == nullptr)
            return;
        // A slider that edits another envelope, or has no config, is treated like a click on an
        // unrelated component.
        if (slider->config == nullptr || ! slider->config->edits_envelope (window->env_popup->envelope))
            slider = nullptr;
    }
    if (slider == nullptr)
    {
        if (slot.auto_close_env_popup->is_on())
            close();
        return;
    }
    if (! slot.auto_switch_env_popup->is_on())
        return;
    // A click on the slider the popup already hangs from changes nothing. For another one the
    // window is told to act as if that slider's envelope button had been clicked; as after
    // close(), no member is used afterwards.
    if (anchor_slider != nullptr && anchor_slider != slider)
        window->click_env_button_of_slider (slider);
}
