/*
 * Draws six SVG drawings over a themed plate and covers them with one see-through button that
 * opens the zoom menu. The drawings are parsed once in the constructor, while each paint works out
 * their areas afresh through getDrawingArea, so a resize only has to move the button. The
 * placements table, the data in makeDrawing and the drawings array share one index, which is also
 * the painting order. A click goes from buttonClicked to the editor's main component.
 */
#include "nebulor/editor/shell/ZIRKLogoComponent.h"

#include <cmath>

#include "NebulorIcons.h"
#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/shell/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// x and w are shares of the panel's width, y and h of its height; opacity runs from 0 (unseen) to
// 1 (solid).
struct Placement
{
    float x, y, w, h, opacity;
};

// Word mark, orbit, emblem, wave ribbon, wavetable stack, star: in drawing order.
const Placement placements[ZIRKLogoComponent::numDrawings] = {
    { 0.3762f, 0.125f, 0.6095f, 0.5625f, 0.639f },
    { 0.1548f, 0.0938f, 0.2119f, 0.7188f, 0.613f },
    { 0.0191f, 0.0781f, 0.131f, 0.8594f, 1.0f },
    { 0.3881f, 0.69f, 0.5905f, 0.1094f, 0.487f },
    { 0.1429f, 0.5169f, 0.2286f, 0.4219f, 1.0f },
    { 0.04f, 0.2f, 0.085f, 0.6406f, 0.712f },
};

std::unique_ptr<juce::Drawable> makeDrawing (int index)
{
    struct Data
    {
        const char* bytes;
        int size;
    };
    // Must stay in the order of placements, or a drawing is fitted into another one's area with
    // the wrong opacity.
    const Data data[ZIRKLogoComponent::numDrawings] = {
        { NebulorIcons::logo_wordmark_svg, NebulorIcons::logo_wordmark_svgSize },
        { NebulorIcons::logo_orbit_svg, NebulorIcons::logo_orbit_svgSize },
        { NebulorIcons::logo_nebula_svg, NebulorIcons::logo_nebula_svgSize },
        { NebulorIcons::logo_ribbon_svg, NebulorIcons::logo_ribbon_svgSize },
        { NebulorIcons::logo_stack_svg, NebulorIcons::logo_stack_svgSize },
        { NebulorIcons::logo_star_svg, NebulorIcons::logo_star_svgSize },
    };
    // Gives null when the data cannot be read as an image; paint skips such an entry.
    return juce::Drawable::createFromImageData (data[index].bytes, (size_t) data[index].size);
}

int r (float v) { return (int) std::nearbyint (v); }
} // namespace

ZIRKLogoComponent::ZIRKLogoComponent (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p)
    : editor (e), processor (p)
{
    screenSizeButton = std::make_unique<juce::TextButton> ("c_screenSize");
    screenSizeButton->setButtonText ({});
    screenSizeButton->setComponentID ("screenSize");
    // The leading 00 in these four colours is the alpha, so the button's own colours hide nothing
    // of the logo beneath it.
    screenSizeButton->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00a45c94));
    screenSizeButton->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00181f22));
    screenSizeButton->setColour (juce::TextButton::textColourOffId, juce::Colour (0x00ffffff));
    screenSizeButton->setColour (juce::TextButton::textColourOnId, juce::Colour (0x00ffffff));
    screenSizeButton->addListener (this);
    addAndMakeVisible (*screenSizeButton);

    for (int i = 0; i < numDrawings; ++i)
        drawings[(size_t) i] = makeDrawing (i);

    setOpaque (true);
}

ZIRKLogoComponent::~ZIRKLogoComponent()
{
    screenSizeButton->removeListener (this);
}

juce::Rectangle<float> ZIRKLogoComponent::getDrawingArea (int index) const
{
    if (! juce::isPositiveAndBelow (index, numDrawings))
        return {};
    const auto& p = placements[index];
    const float w = (float) getWidth(), h = (float) getHeight();
    // At 420 by 64, drawing 0 gets x 158, y 8, width 256 and height 36.
    return { (float) r (w * p.x), (float) r (h * p.y), (float) r (w * p.w), (float) r (h * p.h) };
}

const juce::Drawable* ZIRKLogoComponent::getDrawing (int index) const
{
    return juce::isPositiveAndBelow (index, numDrawings) ? drawings[(size_t) index].get() : nullptr;
}

void ZIRKLogoComponent::resized()
{
    screenSizeButton->setBounds (0, 0, getWidth(), getHeight());
}

void ZIRKLogoComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
    const float w = (float) getWidth(), h = (float) getHeight();
    const auto plate = ZIRKAudioProcessorEditor::themeColour (processor != nullptr ? processor->getCurrentZIRKLookAndFeel()
                                                                                  : nullptr,
                                                              ZIRKColours::logoBackgroundColourId);
    // Both ends use the plate colour, so the gradient comes out flat. The fillAll above keeps the
    // component opaque even if the theme's colour is translucent.
    g.setGradientFill (juce::ColourGradient (plate, (float) r (w * -0.0189f), (float) r (h * -0.1053f), plate,
                                             (float) r (w * 1.0213f), (float) r (h * 1.0526f), false));
    g.fillRect (getLocalBounds());

    // Later drawings land on top of earlier ones, and centred placement keeps each one's
    // proportions within its area.
    for (int i = 0; i < numDrawings; ++i)
        if (auto* drawing = drawings[(size_t) i].get())
            drawing->drawWithin (g, getDrawingArea (i), juce::RectanglePlacement::centred, placements[i].opacity);
}

void ZIRKLogoComponent::buttonClicked (juce::Button* button)
{
    if (button != screenSizeButton.get() || editor == nullptr)
        return;
    if (auto* main = editor->getMainComponent())
        main->showZoomMenu();
}
