#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;

// A button showing an SVG image (data that outlives the button, such as built-in resources).
// The image is parsed 200 ms after construction, off the path that builds the panels.
class ZIRKDrawableButton : public juce::DrawableButton
{
public:
    ZIRKDrawableButton (const juce::String& name, const char* svgText, size_t svgBytes, const juce::String& tooltip);
    ~ZIRKDrawableButton() override = default;

    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    bool hasImage() const noexcept { return imageLoaded; }
    // The colour the white strokes of the picture are drawn in under the current theme.
    juce::Colour getIconColour() const noexcept { return iconColour; }

    void lookAndFeelChanged() override;

private:
    void loadImage();
    juce::Colour contrastingIconColour();

    const char* svgText;
    size_t svgBytes;
    ZIRKAudioProcessor* audioProcessor = nullptr;
    bool imageLoaded = false;
    juce::Colour iconColour { juce::Colours::white };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKDrawableButton)
};
