/*
 * Creates the button without a picture and parses its SVG data on the message thread 200 ms later.
 */
#include "nebulor/editor/ZIRKDrawableButton.h"

ZIRKDrawableButton::ZIRKDrawableButton (const juce::String& name, const char* svg, size_t bytes,
                                        const juce::String& tooltip)
    : juce::DrawableButton (name, ImageOnButtonBackground), svgText (svg), svgBytes (bytes)
{
    setComponentID (name);
    setTooltip (tooltip);
    setOpaque (false);

    // The button may be deleted during the delay; the pointer then reads null and the callback
    // does nothing.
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
        // The button takes its own copies of the drawable, so the parsed one can be freed at the
        // end of this block.
        setImages (drawable.get());
        imageLoaded = true;
    }
}
