/*
 * Supplies the colours, line scale, font and image handling that the modulation displays have in
 * common. The free functions accept a null processor and fall back to a neutral scale, a default
 * font or a lookup without a theme. The component base class builds on them: a theme change leads
 * to a forced render, and painting merely stretches the cached picture.
 */
#include "nebulor/editor/modulation/ZIRKModDisplayMetrics.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace ZIRKModDisplay
{
juce::Colour colour (ZIRKAudioProcessor* processor, int id)
{
    return ZIRKAudioProcessorEditor::themeColour (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr, id);
}

float lineScale (ZIRKAudioProcessor* processor, const ZIRKModDisplayMetrics& metrics)
{
    return (processor != nullptr ? processor->getPluginScaleWidth() : 1.0f) * metrics.scaleW;
}

juce::Colour dimmed (juce::Colour c, float factor, juce::uint8 alpha)
{
    // The products are cut to 8 bits, so factor must not be negative or lift a channel above 255.
    // For example, 101 at 0.5 gives 50.
    return juce::Colour ((juce::uint8) ((float) c.getRed() * factor), (juce::uint8) ((float) c.getGreen() * factor),
                         (juce::uint8) ((float) c.getBlue() * factor), alpha);
}

juce::Font font (ZIRKAudioProcessor* processor, const ZIRKModDisplayMetrics& metrics)
{
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    juce::Font f = theme != nullptr ? theme->getRegularFont() : juce::Font();
    // The floor of 1 keeps the height valid while the drawing width is still 0; a width of 1000
    // gives 16.
    f.setHeight (std::max (1.0f, metrics.drawWidth * 0.016f));
    f.setStyleFlags (juce::Font::plain);
    return f;
}

void takeAudioSideFlags (ZIRKMSEGData& audioSide, juce::Component& display, bool& needsRender, bool& voicesChanged)
{
    if (audioSide.takeDisplayChanged())
        needsRender = true;
    // Moved voices leave the main picture valid, so needsRender stays as it was and a repaint is
    // enough.
    if (audioSide.takeVoicePositionsChanged())
    {
        voicesChanged = true;
        display.repaint();
    }
}

void resetImages (const ZIRKModDisplayMetrics& metrics, juce::Colour background, juce::Image& picture, juce::Image& overlay)
{
    for (auto* image : { &picture, &overlay })
    {
        *image = juce::Image (juce::Image::RGB, metrics.imageW, metrics.imageH, true);
        image->clear (image->getBounds(), background);
    }
}
} // namespace ZIRKModDisplay

void ZIRKModDisplayComponent::lookAndFeelChanged()
{
    if (m_processor != nullptr && m_processor->isUIInitialised())
        updateContent (true);
}

void ZIRKModDisplayComponent::drawPicture (juce::Graphics& g, const juce::Image& picture) const
{
    if (picture.isValid())
        g.drawImage (picture, getLocalBounds().toFloat());
    else
        g.fillAll (colour (ZIRKColours::displayBackgroundColourId));
}
