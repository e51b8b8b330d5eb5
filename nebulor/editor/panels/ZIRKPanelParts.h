#pragma once

#include <cmath>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDrawableButton;
class ZIRKLookAndFeel;

// What the synth panels share: layout by fractions of the panel, captions, knob styling, the
// theme gradient fill and the button that gives the tab area the whole editor.
namespace ZIRKPanelParts
{
    // Nearest integer, ties to even, as the layout fractions are meant.
    inline int near (float v) { return (int) std::nearbyint (v); }

    // x, width from the panel width; y, height from its height.
    inline juce::Rectangle<int> fractionBounds (int w, int h, float fx, float fy, float fw, float fh)
    {
        return { near ((float) w * fx), near ((float) h * fy), near ((float) w * fw), near ((float) h * fh) };
    }

    // A caption: not editable, light text, the given font and justification.
    std::unique_ptr<juce::Label> makeCaption (const juce::String& text, const juce::Font& font,
                                              juce::Justification justification = juce::Justification::centred);
    juce::Font syntaxFont (float height);

    // Rotary knob with vertical drag and no value box.
    void styleKnob (juce::Slider& knob);
    // Not editable, text centred left; empty without a selection, "---" without choices.
    void styleComboBox (juce::ComboBox& box);

    // Fills the area with a linear gradient between two theme colours.
    void fillThemeGradient (juce::Graphics& g, const ZIRKLookAndFeel* theme, juce::Rectangle<int> area, int fromId,
                            juce::Point<int> from, int toId, juce::Point<int> to);

    // The "Maximize area" button of a tab page ("c_iconMaximizeEditor").
    std::unique_ptr<ZIRKDrawableButton> makeMaximizeButton (ZIRKAudioProcessor* processor);
    // Tab area maximised (generators and keyboard hidden) gives the split back; otherwise maximises it.
    void toggleTabArea (ZIRKAudioProcessorEditor* editor);
    // A wheel step over a tab bar (an event that began on a tab button, at least 50 ms after the
    // last step) selects the next tab for a positive delta, the previous for a negative one.
    // The first bar under the pointer takes it; the time is kept in lastWheelTime.
    void stepTabsByWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, juce::int64& lastWheelTime,
                          std::initializer_list<juce::TabbedButtonBar*> bars);
    // The maximize button's place: the page's top right corner.
    juce::Rectangle<int> maximizeButtonBounds (int w, int h);
}
