/*
 * Runs the popup that edits one LFOData. A slider move writes the LFO and its mirror parameter;
 * refresh() works the other way, comparing the LFO with the values last seen, updating the sliders
 * and starting a short run of timer ticks that repaint the curve. paint() computes that curve
 * afresh with a temporary LFO. The processor's mirror link points at this LFO from the end of
 * construction until destruction. Mouse events from watched components can close the popup or move
 * it to another slider, and both are requests to the main window.
 */
#include "zelinde/ui/popups/Zelinde_Ui_MFOPopup.h"

#include "zelinde/core/params/ENVMirrorLink.h"
#include "zelinde/core/dsp/LFO.h"
#include "zelinde/core/params/LFOData.h"
#include "zelinde/core/params/MIDIControl.h"
#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/dsp/RuntimeNotifyer.h"
#include "zelinde/core/SharedSingleton.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/configs/ModulationSliderConfigBase.h"
#include "zelinde/ui/lookandfeel/UiLookAndFeel.h"
#include "zelinde/ui/mainwindow/DisplayConversions.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"
#include "zelinde/ui/popups/Zelinde_Ui_ENVPopup.h"
#include "zelinde/ui/widgets/Zelinde_Ui_DualSlider.h"

Zelinde_Ui_MFOPopup::Zelinde_Ui_MFOPopup (Zelinde_Ui_Refresher* r, Zelinde_Ui_Mainwindow* window, LFOData* data,
                                          int section)
    : Zelinde_Ui_Refreshable (r),
      juce::DropShadower (juce::DropShadow (juce::Colour (0xcc000000), 10, { 10, 10 })),
      colour_section (section),
      main_window (window),
      lfo (data),
      clipboard (make_get_shared_singleton<LFOData> (nullptr, 999, "CBFO")),
      clipboard_filled (make_get_shared_singleton<mapped_value<1, bool, 0>>())
{
    // The popup is its own shadower. Component comes first in the base list, so it is destroyed
    // last and the shadower never outlives the component it follows.
    setOwner (this);
    // The mirrors take over this LFO's values before the link is pointed at it at the end of the
    // constructor. In the other order, values left from an earlier LFO could be carried into this
    // one.
    auto& slot = *synth_data->slot;
    slot.midi_lfo_wave->set_value_notify_slot2 (lfo->wave->get_value());
    slot.midi_lfo_speed->set_value_notify_slot2 (lfo->speed->get_value());
    slot.midi_lfo_offset->set_value_notify_slot2 (lfo->phase->get_value());

    auto label = [this] (std::unique_ptr<juce::Label>& l, const juce::String& text) {
        l = std::make_unique<juce::Label> (juce::String(), text);
        addAndMakeVisible (*l);
        l->setFont (juce::Font (15.0f, juce::Font::plain));
        l->setJustificationType (juce::Justification::centred);
        l->setEditable (false, false, false);
        l->setColour (juce::Label::textColourId, juce::Colour (0xffffff00));
        l->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        l->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    };
    // There is no text box: refresh() puts the value text into the slider's property "7" instead.
    // The listener is this popup, so user moves arrive in sliderValueChanged().
    auto slider = [this] (std::unique_ptr<juce::Slider>& s, const juce::String& tooltip, double max, double step) {
        s = std::make_unique<juce::Slider> ("0");
        addAndMakeVisible (*s);
        s->setTooltip (juce::translate (tooltip));
        s->setRange (0.0, max, step);
        s->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        s->setTextBoxStyle (juce::Slider::NoTextBox, false, 80, 20);
        s->setColour (juce::Slider::rotarySliderFillColourId, juce::Colour (0xffffff00));
        s->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff161616));
        s->setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffffff00));
        s->setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0xff161616));
        s->addListener (this);
        s->setPopupMenuEnabled (true);
    };
    auto button = [this] (std::unique_ptr<juce::TextButton>& b, const juce::String& text, const juce::String& tooltip,
                          juce::uint32 colour, juce::uint32 on_colour, juce::uint32 text_on, juce::uint32 text_off) {
        b = std::make_unique<juce::TextButton> (juce::String());
        addAndMakeVisible (*b);
        b->setButtonText (text);
        b->setTooltip (juce::translate (tooltip));
        b->addListener (this);
        b->setColour (juce::TextButton::buttonColourId, juce::Colour (colour));
        b->setColour (juce::TextButton::buttonOnColourId, juce::Colour (on_colour));
        b->setColour (juce::TextButton::textColourOnId, juce::Colour (text_on));
        b->setColour (juce::TextButton::textColourOffId, juce::Colour (text_off));
    };
    const juce::uint32 black = 0xff000000;
    slider (wave_slider, "Define the wave.\n\"(Sine (LEFT), close to Square (RIGHT))\"", 1.0, 0.01);
    label (wave_caption, "WAVE");
    label (speed_caption, "SPEED");
    slider (speed_slider, "Define the oscillator speed.", 16.0, 1.0);
    curve_area = std::make_unique<juce::Component>();
    addAndMakeVisible (*curve_area);
    button (close_button, "X", "Close this pop up. \n(ESC is your friend)", 0xffff0000, 0xffff0000, black, black);
    button (auto_switch_button, "aSW",
            "OPTION: auto switch this pop up to its siblings on any mouse action at a sibling.\n(e.g. from one OSC "
            "input to another one of the same filter)",
            0xff008000, 0xff008000, black, black);
    button (auto_close_button, "aCL",
            "OPTION: auto close this popup on any unrelated mouse action.\n(e.g. click the main user interface)",
            0xffffff00, 0xffffff00, black, black);
    button (copy_button, "COPY", "Copy this settings to the clipboard.", 0xff6495ed, 0xff008000, black, black);
    button (paste_button, "PASTE", "Paste settings from the clipboard.", 0xff8a2be2, 0xff008000, black, black);
    label (phase_caption, "PHASE");
    slider (phase_slider, "Define the phase.", 1.0, 0.01);
    button (speed_down_button, "-", "Decrease the speed in steps.", black, black, 0xffff3b00, 0xffffff00);
    button (speed_up_button, "+", "Increase the speed in steps.", black, black, 0xffff3b00, 0xffffff00);

    // This runs over the children that exist by now, so a control added after the loop would miss
    // the focus, opacity and colour section settings.
    for (auto* child : getChildren())
    {
        child->setWantsKeyboardFocus (false);
        child->setOpaque (true);
        child->getProperties().set ("0", colour_section);
    }
    // The curve is drawn by the popup's own paint() beneath this empty component. If it stayed
    // opaque, as the loop above made it, the popup would not have to paint there and the curve
    // could be lost. Mouse activity changes nothing in it, so it needs no repaint for that.
    curve_area->setRepaintsOnMouseActivity (false);
    curve_area->setOpaque (false);
    for (auto* s : { speed_slider.get(), phase_slider.get(), wave_slider.get() })
        s->getProperties().set ("4", 1);
    for (auto* b : { close_button.get(), auto_switch_button.get(), auto_close_button.get(), copy_button.get(),
                     paste_button.get() })
        b->getProperties().set ("2", true);

    // The processor may have no link, hence the null test. From here on the mirrors can drive this
    // LFO.
    if (auto* link = refresher->processor->get_lfo_mirror_link())
        link->set_target (lfo);
}

// Undoes what the constructor and watch_components() set up outside the popup. The link is
// released only if it still points at this LFO, so a popup that has meanwhile taken it over for
// another LFO keeps its target.
Zelinde_Ui_MFOPopup::~Zelinde_Ui_MFOPopup()
{
    // The mirrors drive nothing from here on; the link itself stays for other threads.
    if (auto* link = refresher->processor->get_lfo_mirror_link(); link != nullptr && link->get_target() == lfo)
        link->set_target (nullptr);
    if (main_window != nullptr)
        main_window->close_midi_assign_popup();
    // sliderValueChanged() may have handed the handler one of this popup's sliders, so the
    // learning state is cleared before the sliders are destroyed.
    midi_control_handler->clear();
    // The watched components hold this popup as a mouse listener and may live longer than it does,
    // so it has to be taken off them here.
    stop_watching (this, watched_components);
    stopTimer();
}

// Asks the main window to open a popup for nothing instead of deleting itself. The callers touch
// no member after this call, which must stay so in case the window destroys the popup at once.
void Zelinde_Ui_MFOPopup::close()
{
    if (auto* window = editor())
        window->open_mfo_popup (nullptr, nullptr, nullptr, 8);
}

// Appends to values without clearing them, so the caller empties the array first. With no LFO,
// runtime info or tables it returns early and adds nothing. The tables are taken from the master
// synth data when there is one, otherwise from sd itself.
void Zelinde_Ui_MFOPopup::render_preview (ZelindeSynthData& sd, RuntimeInfo* info, LFOData* data,
                                          juce::Array<float>& values)
{
    auto* owner = sd.master != nullptr ? sd.master : &sd;
    if (data == nullptr || info == nullptr || owner->tables == nullptr)
        return;
    // A separate LFO object runs over the same data, so drawing does not advance the oscillator
    // that plays.
    LFO preview (sd.runtime_notifier, owner->tables->sine.data(), nullptr, data, info);
    preview.use_set_values = true;
    // Before the host prepares the processor the block size is 1: use blocks of our own then.
    const int n = preview.block_size / 2 >= 1 ? preview.block_size / 2 : 256;
    // Example at 44100 Hz with a block size of 512: total is 88200 and size 256, so the loop runs
    // 345 times (i = 0 .. 344). The first 11 blocks are processed but not kept, which leaves 334 *
    // 256 = 85504 values.
    const int total = (int) (2.0 * preview.sample_rate);
    float block[4096];
    // Keeps a block within the stack buffer: a host block size of 16384 gives n = 8192, which is
    // cut to 4096.
    const int size = juce::jmin (n, (int) std::size (block));
    for (int i = 0; i * size < total; ++i)
    {
        // The position counts from 1 and continues over the blocks, including the ones not kept:
        // 1, 257, 513 for a size of 256.
        preview.process (block, i * size + 1, size, false);
        if (i > 10)
            values.addArray (static_cast<const float*> (block), size);
    }
}

//==============================================================================
void Zelinde_Ui_MFOPopup::place_at_component (juce::Component* button, Zelinde_Ui_DualSlider* slider)
{
    anchor_component = button;
    anchor_slider = slider;
    if (button == nullptr)
        return;
    const auto p = main_window != nullptr ? main_window->getLocalPoint (button, juce::Point<int>()) : button->getPosition();
    setTopLeftPosition (p.x - (int) (10.0f * (float) getWidth() / design_width), p.y + button->getHeight());
}

// Repeats the placement with the stored anchor, for use after the popup's size or the button's
// position has changed.
void Zelinde_Ui_MFOPopup::reposition()
{
    if (anchor_component != nullptr)
        place_at_component (anchor_component, anchor_slider);
}

void Zelinde_Ui_MFOPopup::watch_components (const juce::Array<juce::Component*>& components)
{
    watch_mouse_of (this, watched_components, components);
}

//==============================================================================
void Zelinde_Ui_MFOPopup::resized()
{
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    auto place = [sx, sy] (juce::Component* c, float x, float y, float w, float h) {
        c->setBounds ((int) (x * sx), (int) (y * sy), (int) (w * sx), (int) (h * sy));
    };
    place (wave_slider.get(), 20, 70, 60, 60);
    place (wave_caption.get(), 20, 140, 60, 30);
    place (speed_caption.get(), 90, 140, 60, 30);
    place (speed_slider.get(), 90, 70, 60, 60);
    place (curve_area.get(), 240, 20, 240, 159);
    place (close_button.get(), 490, 20, 40, 20);
    place (auto_switch_button.get(), 490, 70, 40, 20);
    place (auto_close_button.get(), 490, 50, 40, 20);
    place (copy_button.get(), 490, 135, 40, 20);
    place (paste_button.get(), 490, 155, 40, 20);
    place (phase_caption.get(), 160, 140, 60, 30);
    place (phase_slider.get(), 160, 70, 60, 60);
    place (speed_down_button.get(), 90, 20, 30, 30);
    place (speed_up_button.get(), 120, 20, 30, 30);
    // The path would collect one more triangle with every resize if it were not cleared. Its base
    // lies at 10 design units, where paint() starts the body, so the two join.
    notch.clear();
    notch.addTriangle (40 * sx, 0.0f, 50 * sx, 10 * sy, 30 * sx, 10 * sy);
}

void Zelinde_Ui_MFOPopup::paint (juce::Graphics& g)
{
    // While this is set, timerCallback() returns without counting a tick or asking for another
    // repaint.
    painting = true;
    const float sx = (float) getWidth() / design_width;
    const float sy = (float) getHeight() / design_height;
    const auto* set = look_and_feel->colours.get_colour_set (colour_section);
    const juce::Colour track (set->value_slider_track);
    g.setColour (juce::Colour (0xcc000000));
    g.fillRect (getWidth() - 10, getHeight() - 10, 10, 10);
    const juce::Rectangle<float> body (1.0f, 10 * sy, 538 * sx, 179 * sy);
    g.setColour (juce::Colour (set->area));
    g.fillRoundedRectangle (body, 10.0f);
    g.setColour (track);
    g.drawRoundedRectangle (body, 10.0f, 1.0f);
    g.fillPath (notch);

    // clearQuick() keeps the storage, so repeated paints reuse it. The reserved count is a
    // starting capacity and no limit; the array grows if the preview yields more.
    curve_samples.clearQuick();
    curve_samples.ensureStorageAllocated (75008);
    // The preview is computed on every paint, even if only a small region is invalid. This is the
    // expensive step, and a reason to keep repaints few.
    render_preview (*synth_data, refresher->processor->get_runtime_info(), lfo, curve_samples);
    draw_preview_curve (g, curve_area->getBounds(), curve_samples, track);
    painting = false;
}

//==============================================================================
void Zelinde_Ui_MFOPopup::refresh()
{
    auto& slot = *synth_data->slot;
    const float wave = lfo->wave->get_value(), speed = lfo->speed->get_value(), phase = lfo->phase->get_value();
    if (wave != seen_wave || speed != seen_speed || phase != seen_phase)
    {
        seen_wave = wave;
        seen_speed = speed;
        seen_phase = phase;
        auto set_text = [] (juce::Slider& s, const juce::String& text) {
            // A missing property reads as an empty string, so the second test makes sure the
            // property is created even if the text is empty.
            if (s.getProperties()["7"].toString() != text || ! s.getProperties().contains ("7"))
            {
                s.getProperties().set ("7", text);
                s.repaint();
            }
        };
        // A speed of 4.0 gets the ending "@th" and 4.5 gets "@Hz"; the text in front comes from
        // the truncated 4 in both cases.
        const bool whole = speed == (float) (int) speed;
        set_text (*speed_slider, juce::String (lfo_speed_text ((int) speed)) + "@" + (whole ? "th" : "Hz"));
        set_text (*wave_slider, display_number (round_for_display (wave)));
        set_text (*phase_slider, display_number (round_for_display (phase)));
        // With a notification, setValue() would lead back into sliderValueChanged(), write the
        // value snapped to the slider's step into the LFO and open the MIDI assign popup.
        // Silently, an LFO value of 0.123 stays as it is while the slider shows 0.12.
        const auto quiet = juce::dontSendNotification;
        wave_slider->setValue (wave, quiet);
        speed_slider->setValue (speed, quiet);
        phase_slider->setValue (phase, quiet);
        // A new change restarts the run of ten ticks. The interval is a tenth of the motor time
        // plus 5 ms, so a time of 200 gives ticks of 25 ms and repaints over about 250 ms.
        stopTimer();
        tick_count = 0;
        startTimer ((int) (slot.smooth_motor_time->get_value() / 10.0f + 5.0f));
    }

    const auto off = juce::Colour (look_and_feel->colours.get_colour_set (5)->button_off);
    // Compares first, as refresh() would otherwise repaint the buttons each time it runs.
    auto set_colour = [] (juce::Button& b, juce::Colour c) {
        if (b.findColour (juce::TextButton::buttonColourId) != c)
        {
            b.setColour (juce::TextButton::buttonColourId, c);
            b.repaint();
        }
    };
    set_colour (*auto_close_button, slot.auto_close_env_popup->is_on() ? juce::Colour (0xffffff00) : off);
    set_colour (*auto_switch_button, slot.auto_switch_env_popup->is_on() ? juce::Colour (0xff008000) : off);
    // The flag is shared, so a copy made in another LFO popup enables paste here at the next
    // refresh().
    paste_button->setEnabled (clipboard_filled->value);
}

void Zelinde_Ui_MFOPopup::timerCallback()
{
    if (painting)
        return;
    // The tenth tick stops the timer but still repaints, so the last state is drawn.
    if (++tick_count > 9)
        stopTimer();
    const juce::MessageManagerLock lock;
    // Only the curve can change between ticks; the extra pixel on each side covers lines drawn on
    // the edge.
    repaint (curve_area->getBounds().expanded (1));
}

//==============================================================================
void Zelinde_Ui_MFOPopup::sliderValueChanged (juce::Slider* s)
{
    auto& slot = *synth_data->slot;
    const std::tuple<juce::Slider*, Parameter*, Parameter*> rows[] = { { wave_slider.get(), lfo->wave, slot.midi_lfo_wave },
                                                                       { speed_slider.get(), lfo->speed, slot.midi_lfo_speed },
                                                                       { phase_slider.get(), lfo->phase, slot.midi_lfo_offset } };
    for (auto [slider, own, mirror] : rows)
        if (slider == s)
        {
            // During MIDI learning a slider move selects what is to be learned and writes no
            // value. The mirror is registered, not the LFO's parameter: mirrors stay the same
            // while the link moves from one LFO to the next.
            if (midi_control_handler->is_learning.load() || midi_control_handler->learning_parameter.load() != nullptr)
                midi_control_handler->set_learning_parameter (mirror, s);
            else
            {
                own->set_value ((float) s->getValue());
                mirror->set_value_notify_slot2 ((float) s->getValue());
            }
            if (main_window != nullptr)
                main_window->open_midi_assign_popup (s, mirror->midi_control.get());
            return;
        }
}

void Zelinde_Ui_MFOPopup::buttonClicked (juce::Button* b)
{
    auto& slot = *synth_data->slot;
    // Closing may end this popup's life, so nothing may follow the chain of tests.
    if (b == close_button.get())
        close();
    else if (b == auto_switch_button.get())
        slot.auto_switch_env_popup->toggle();
    else if (b == auto_close_button.get())
        slot.auto_close_env_popup->toggle();
    else if (b == copy_button.get())
    {
        // The settings are copied before the flag is set, so a filled flag means there is
        // something to paste.
        clipboard->copy_from (*lfo);
        clipboard_filled->value = true;
    }
    else if (b == paste_button.get())
        lfo->copy_from (*clipboard);
    else if (b == speed_down_button.get())
        lfo->speed->set_value ((float) (int) (lfo->speed->get_value() - 1.0f));
    else if (b == speed_up_button.get())
        lfo->speed->set_value ((float) (int) (lfo->speed->get_value() + 1.0f));
}

//==============================================================================
void Zelinde_Ui_MFOPopup::mouseDown (const juce::MouseEvent& e)
{
    auto* window = editor();
    if (window == nullptr || e.eventComponent == this)
        return;
    auto& slot = *window->synth_data->slot;
    Zelinde_Ui_DualSlider* slider = nullptr;
    // The event often comes from a nested child, so the search climbs through the parents and
    // stops at the nearest dual slider.
    for (auto* c = e.eventComponent; c != nullptr && slider == nullptr; c = c->getParentComponent())
        slider = dynamic_cast<Zelinde_Ui_DualSlider*> (c);
    if (slider != nullptr)
    {
        if (window->mfo_popup == nullptr)
            return;
        // A dual slider that does not edit this LFO is treated like any unrelated component, so a
        // click on it can close the popup.
        if (slider->config == nullptr || ! slider->config->edits_lfo (window->mfo_popup->lfo))
            slider = nullptr;
    }
    if (slider == nullptr)
    {
        if (slot.auto_close_env_popup->is_on())
            close();
        return;
    }
    // The slider the popup already belongs to causes no switch, and neither does a popup placed
    // without a slider. The call may replace this popup, so it stays the last statement.
    if (slot.auto_switch_env_popup->is_on() && anchor_slider != nullptr && anchor_slider != slider)
        window->click_lfo_button_of_slider (slider);
}
