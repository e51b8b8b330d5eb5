#pragma once

#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ENVData;
template <int N, typename T, int D>
struct mapped_value;
class Parameter;
class Zelinde_Ui_DualSlider;
class Zelinde_Ui_Mainwindow;

// The curve area of the envelope and LFO popups and a curve of values 0 .. 1 across it; many
// values fall on one pixel, so each pixel and each column is drawn once.
void draw_preview_curve (juce::Graphics& g, juce::Rectangle<int> area, const juce::Array<float>& values,
                         juce::Colour colour);

// The popups see the mouse of the components they watch (with their nested children, except on
// the main window) to close or switch; safe pointers, as a watched component may go first.
using WatchList = juce::Array<juce::Component::SafePointer<juce::Component>>;
void watch_mouse_of (juce::MouseListener* popup, WatchList& watched, const juce::Array<juce::Component*>& components);
void stop_watching (juce::MouseListener* popup, WatchList& watched);

// A floating editor of one envelope under its popup button: six sliders with their value
// fields, the curve of the envelope as it will play, copy and paste, and the close options
// it shares with the LFO popup. Edits write the envelope and the synth data's mirror
// parameters; the mirrors drive the envelope back through the processor's mirror link.
class Zelinde_Ui_ENVPopup : public juce::Component,
                            public Zelinde_Ui_Refreshable,
                            public juce::DropShadower,
                            public juce::Timer,
                            public juce::Slider::Listener,
                            public juce::Label::Listener,
                            public juce::Button::Listener
{
public:
    Zelinde_Ui_ENVPopup (Zelinde_Ui_Refresher* refresher, Zelinde_Ui_Mainwindow* main_window, ENVData* envelope,
                         Parameter* sustain_parameter, bool notch_left);
    ~Zelinde_Ui_ENVPopup() override;

    void place_at_slider (juce::Component* button, Zelinde_Ui_DualSlider* slider);
    void reposition();
    void watch_components (const juce::Array<juce::Component*>& components);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override { mouseDown (e); }
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent& e) override { mouseDown (e); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&) override { mouseDown (e); }
    void mouseMagnify (const juce::MouseEvent& e, float) override { mouseDown (e); }
    void paint (juce::Graphics& g) override;
    void resized() override;
    void refresh() override;
    void timerCallback() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void labelTextChanged (juce::Label* label) override;
    void buttonClicked (juce::Button* button) override;

    juce::Component* anchor_component = nullptr;
    Zelinde_Ui_DualSlider* anchor_slider = nullptr;
    int tick_count = 0;
    int colour_section = 2;
    const float design_width = 710.0f;
    const float design_height = 190.0f;
    bool painting = false;
    const bool notch_left;
    juce::Array<float> curve_samples;
    Zelinde_Ui_Mainwindow* const main_window;
    ENVData* const envelope;
    Parameter* const sustain_parameter;
    // The process-wide envelope clipboard and whether anything was copied into it.
    const std::shared_ptr<ENVData> clipboard;
    const std::shared_ptr<mapped_value<0, bool, 0>> clipboard_filled;
    WatchList watched_components;
    float seen_attack = 0.0f, seen_sustain = 0.0f, seen_decay = 0.0f, seen_release = 0.0f, seen_shape = 0.0f,
          seen_sustain_time = 0.0f;

    std::unique_ptr<juce::Label> attack_caption;
    std::unique_ptr<juce::Slider> attack_slider;
    std::unique_ptr<juce::Label> decay_caption;
    std::unique_ptr<juce::Slider> decay_slider;
    std::unique_ptr<juce::Label> release_caption;
    std::unique_ptr<juce::Slider> release_slider;
    std::unique_ptr<juce::Slider> sustain_time_slider;
    std::unique_ptr<juce::Label> sustain_time_caption;
    std::unique_ptr<juce::Label> attack_value;
    std::unique_ptr<juce::Label> decay_value;
    std::unique_ptr<juce::Label> sustain_time_value;
    std::unique_ptr<juce::Label> release_value;
    std::unique_ptr<juce::Slider> sustain_slider;
    std::unique_ptr<juce::Label> sustain_caption;
    std::unique_ptr<juce::Label> sustain_value;
    std::unique_ptr<juce::Component> curve_area;
    std::unique_ptr<juce::Slider> shape_slider;
    std::unique_ptr<juce::Label> shape_caption;
    std::unique_ptr<juce::TextButton> close_button;
    std::unique_ptr<juce::TextButton> auto_switch_button;
    std::unique_ptr<juce::TextButton> auto_close_button;
    std::unique_ptr<juce::TextButton> copy_button;
    std::unique_ptr<juce::TextButton> paste_button;
    juce::Path notch;

private:
    Parameter* mirror_of (juce::Slider* slider) const;
    void close();

    JUCE_DECLARE_NON_COPYABLE (Zelinde_Ui_ENVPopup)
};
