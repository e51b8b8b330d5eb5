/*
 * Shows an SVG picture on a button and keeps its colour readable against the theme. The
 * constructor only schedules loadImage(), which parses the text, recolours it and hands it to the
 * base class. A later theme change loads the picture again if the colour it needs has changed.
 */
#include "nebulor/editor/controls/ZIRKDrawableButton.h"

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

ZIRKDrawableButton::ZIRKDrawableButton (const juce::String& name, const char* svg, size_t bytes,
                                        const juce::String& tooltip)
    : juce::DrawableButton (name, ImageOnButtonBackground), svgText (svg), svgBytes (bytes)
{
    setComponentID (name);
    setTooltip (tooltip);
    setOpaque (false);

    // The button may be deleted before the delay ends; the guarded pointer then reads null and the
    // callback does nothing.
    juce::Component::SafePointer<ZIRKDrawableButton> safe (this);
    juce::Timer::callAfterDelay (200, [safe]
    {
        if (safe != nullptr)
            safe->loadImage();
    });
}

void ZIRKDrawableButton::loadImage()
{
    if (svgText == nullptr || svgBytes == 0)
        return;
    if (auto drawable = juce::Drawable::createFromImageData (svgText, svgBytes))
    {
        // The pictures are drawn white: on a light button they take a dark colour instead.
        iconColour = contrastingIconColour();
        if (iconColour != juce::Colours::white)
            drawable->replaceColour (juce::Colours::white, iconColour);
        setImages (drawable.get());
        imageLoaded = true;
    }
}

juce::Colour ZIRKDrawableButton::contrastingIconColour()
{
    // Under any other look-and-feel there is no theme colour to ask for, so the picture stays
    // white.
    auto* theme = dynamic_cast<ZIRKLookAndFeel*> (&getLookAndFeel());
    if (theme == nullptr)
        return juce::Colours::white;
    const auto background = theme->findZIRKColour (ZIRKColours::buttonBackgroundColourId);
    return background.getPerceivedBrightness() > 0.6f ? juce::Colour (0xff1c2630) : juce::Colours::white;
}

void ZIRKDrawableButton::lookAndFeelChanged()
{
    juce::DrawableButton::lookAndFeelChanged();
    // Before the first load there is nothing to redo, as loadImage() picks the colour itself.
    // Recolouring starts from the SVG text because the loaded picture may no longer contain white.
    if (imageLoaded && contrastingIconColour() != iconColour)
        loadImage();
}
