/*
 * Shared building blocks for editor panels: they make or style controls, paint a themed gradient,
 * and handle the maximize button and wheel stepping over tab bars. The functions keep no state of
 * their own. The wheel handler's last step time belongs to the caller, who passes the same
 * variable on each call.
 */
#include "nebulor/editor/panels/ZIRKPanelParts.h"

#include <cstring>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/panels/ZIRKFXComponent.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/editor/controls/ZIRKPanelCaption.h"

namespace ZIRKPanelParts
{
juce::Font syntaxFont (float height)
{
    return juce::Font ("Syntax", height, juce::Font::plain);
}

std::unique_ptr<juce::Label> makeCaption (const juce::String& text, const juce::Font& font, juce::Justification justification)
{
    // The text is the lookup key for TRANS, which gives it back unchanged when there is no
    // translation.
    auto label = zirkMakePanelCaption (TRANS (text));
    label->setFont (font);
    label->setJustificationType (justification);
    return label;
}

void styleKnob (juce::Slider& knob)
{
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 30, 14);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffc9c9c9));
    knob.setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (0x00ffffff));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0x00808080));
}

void styleComboBox (juce::ComboBox& box)
{
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable ("---");
}

void fillThemeGradient (juce::Graphics& g, const ZIRKLookAndFeel* theme, juce::Rectangle<int> area, int fromId,
                        juce::Point<int> from, int toId, juce::Point<int> to)
{
    // The two points share the coordinates of the area but may lie outside it, in which case only
    // part of the colour ramp shows.
    g.setGradientFill (juce::ColourGradient (ZIRKAudioProcessorEditor::themeColour (theme, fromId), from.toFloat(),
                                             ZIRKAudioProcessorEditor::themeColour (theme, toId), to.toFloat(), false));
    g.fillRect (area);
}

std::unique_ptr<ZIRKDrawableButton> makeMaximizeButton (ZIRKAudioProcessor* processor)
{
    const char* svg = ZIRKFXComponent::getMaximizeIconSvg();
    // The icon is NUL-terminated text, so strlen gives its size without the terminator.
    auto button = std::make_unique<ZIRKDrawableButton> ("c_iconMaximize", svg, std::strlen (svg), "Maximize area");
    button->setAudioProcessor (processor);
    button->setName ("c_iconMaximizeEditor");
    return button;
}

void toggleTabArea (ZIRKAudioProcessorEditor* editor)
{
    auto* main = editor != nullptr ? editor->getMainComponent() : nullptr;
    if (main == nullptr)
        return;
    if (main->isTabAreaMaximized())
        main->restoreTabArea();
    else
        main->maximizeTabArea();
}

void stepTabsByWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, juce::int64& lastWheelTime,
                      std::initializer_list<juce::TabbedButtonBar*> bars)
{
    // originalComponent is where the event began, so a listener on a parent can still tell tab
    // buttons from the page content.
    if (dynamic_cast<juce::TabBarButton*> (e.originalComponent) == nullptr)
        return;

    const auto time = e.eventTime.toMilliseconds();
    if (std::abs (time - lastWheelTime) < 50)
        return;
    // Stored only for accepted events: with events at 1000, 1030 and 1060 ms, the second is
    // dropped and the third counts, being 60 ms after the first.
    lastWheelTime = time;

    for (auto* bar : bars)
    {
        if (bar == nullptr || ! bar->getScreenBounds().contains (e.getScreenPosition()))
            continue;
        // Selection wraps at both ends: with 4 tabs, next from 3 gives 0 and previous from 0 gives
        // (0 + 4 - 1) % 4 = 3. Adding n keeps the remainder from going negative, and n > 0 guards
        // the division.
        const int n = bar->getNumTabs();
        const int c = bar->getCurrentTabIndex();
        if (n > 0 && wheel.deltaY > 0.0f)
            bar->setCurrentTabIndex ((c + 1) % n);
        else if (n > 0 && wheel.deltaY < 0.0f)
            bar->setCurrentTabIndex ((c + n - 1) % n);
        return;
    }
}

juce::Rectangle<int> maximizeButtonBounds (int w, int h)
{
    // A 1000 x 500 page gives a 15 x 10 button at x = 984, one pixel clear of the right and top
    // edges.
    const int width = near ((float) w * 0.015f);
    return { w - width - 1, 1, width, near ((float) h * 0.0209f) };
}
} // namespace ZIRKPanelParts
