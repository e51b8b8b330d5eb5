/*
 * Declares the popup that edits one LFO, drawn on a fixed design area and scaled to its real size.
 * The owner constructs it, gives it a size, places it at a button and passes the components whose
 * mouse events it should watch. After that refresh() keeps the controls in step with the LFO,
 * while slider and button callbacks carry edits back to it.
 */
#pragma once

#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Declarations are enough here, since the class uses these types only through pointers, references
// and shared_ptr, none of which needs the full type.
class LFOData;
class ZelindeSynthData;
struct RuntimeInfo;
class Zelinde_Ui_DualSlider;
class Zelinde_Ui_Mainwindow;
template <int N, typename T, int D>
struct mapped_value;

// A floating editor of one LFO or morph oscillator under its popup button: wave, speed and
// phase, speed steps, two seconds of its output, copy and paste and the close options of the
// envelope popup. Edits write the LFO and the synth data's mirrors "lfo_wave", "lfo_speed", "lfo_offset".
class Zelinde_Ui_MFOPopup : public juce::Component,
                            public Zelinde_Ui_Refreshable,
                            public juce::DropShadower,
                            public juce::Timer,
                            public juce::Slider::Listener,
                            public juce::Button::Listener
{
public:
    Zelinde_Ui_MFOPopup (Zelinde_Ui_Refresher* refresher, Zelinde_Ui_Mainwindow* main_window, LFOData* lfo,
                         int colour_section);
    ~Zelinde_Ui_MFOPopup() override;

    void place_at_component (juce::Component* button, Zelinde_Ui_DualSlider* slider);
    void reposition();
    void watch_components (const juce::Array<juce::Component*>& components);

    // About two seconds of the LFO at the current tempo, less the first eleven half blocks.
    static void render_preview (ZelindeSynthData& synth_data, RuntimeInfo* info, LFOData* lfo, juce::Array<float>& values);

    void mouseDown (const juce::MouseEvent& e) override;
    // Any of these actions on a watched component counts as a click, so they share one rule.
    // Overriding the wheel and magnify handlers also keeps such events on the popup itself from
    // being passed to its parent, as Component does by default.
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
    void buttonClicked (juce::Button* button) override;

    const int colour_section;
    bool painting = false;
    // Raw pointers kept for reposition() and for the switch test in mouseDown(). The button must
    // exist whenever reposition() runs; placing with a null button detaches it.
    juce::Component* anchor_component = nullptr;
    Zelinde_Ui_DualSlider* anchor_slider = nullptr;
    int tick_count = 0;
    const float design_width = 540.0f;
    const float design_height = 190.0f;
    // These start outside the slider ranges of 0 .. 1 and 0 .. 16, so the first refresh() fills in
    // the controls.
    float seen_wave = 999.0f, seen_speed = 999.0f, seen_phase = 999.0f;
    juce::Array<float> curve_samples;
    Zelinde_Ui_Mainwindow* const main_window;
    LFOData* const lfo;
    const std::shared_ptr<LFOData> clipboard;
    // The 1 makes this another type than the envelope popup's mapped_value<0, bool, 0>, so the two
    // clipboards have separate flags.
    const std::shared_ptr<mapped_value<1, bool, 0>> clipboard_filled;
    juce::Array<juce::Component::SafePointer<juce::Component>> watched_components;

    // The children are members and are destroyed before the Component base, so they can still
    // detach from a live parent.
    std::unique_ptr<juce::Slider> wave_slider;
    std::unique_ptr<juce::Label> wave_caption;
    std::unique_ptr<juce::Label> speed_caption;
    std::unique_ptr<juce::Slider> speed_slider;
    std::unique_ptr<juce::Component> curve_area;
    std::unique_ptr<juce::TextButton> close_button;
    std::unique_ptr<juce::TextButton> auto_switch_button;
    std::unique_ptr<juce::TextButton> auto_close_button;
    std::unique_ptr<juce::TextButton> copy_button;
    std::unique_ptr<juce::TextButton> paste_button;
    std::unique_ptr<juce::Label> phase_caption;
    std::unique_ptr<juce::Slider> phase_slider;
    std::unique_ptr<juce::TextButton> speed_down_button;
    std::unique_ptr<juce::TextButton> speed_up_button;
    juce::Path notch;

private:
    void close();

    JUCE_DECLARE_NON_COPYABLE (Zelinde_Ui_MFOPopup)
};
