/*
 * Draws a five-star rating and turns mouse positions into a value from 0 to 5, with painting and
 * hit testing both dividing the width into sixths. A press or drag finds a zone, and a zone in
 * range goes through setStars to the preset data under the cell's path. The title bar reaches its
 * font and background through the browser's processor and copes with a missing browser, processor
 * or theme.
 */
#include "nebulor/editor/presets/ZIRKPresetStars.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/presets/ZIRKPresetComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

ZIRKPresetStars::ZIRKPresetStars (ZIRKPresetComponent* o, const juce::String& p, int s) : owner (o), path (p), stars (s)
{
}

// The shown count changes even when there is no owner or processor to store it. There is no range
// check and no repaint here, so the mouse handlers do both.
void ZIRKPresetStars::setStars (int n)
{
    stars = n;
    if (owner != nullptr && owner->getProcessor() != nullptr)
        owner->getProcessor()->getPresetData().setStars (path, n);
}

// At a width of 120, x = 50 gives 2.5 and so zone 2, while x = 120 gives 6, which the callers
// reject. A cell without width yields -1, also outside the accepted 0 to 5.
int ZIRKPresetStars::zoneAt (int x) const
{
    // Truncated toward zero, so a little left of the first star still clears the rating.
    return getWidth() > 0 ? (int) ((double) x * 6.0 / (double) getWidth()) : -1;
}

void ZIRKPresetStars::mouseDown (const juce::MouseEvent& e)
{
    const int zone = zoneAt (juce::roundToInt (e.getMouseDownX()));
    // Remembered even when out of range, so that a following drag is compared with the place where
    // the press landed.
    lastZone = zone;
    if (zone >= 0 && zone <= 5)
        setStars (zone);
    repaint();
}

void ZIRKPresetStars::mouseDrag (const juce::MouseEvent& e)
{
    // The position is rebuilt from the press point plus the signed drag distance. At a width of
    // 120, a press at 30 dragged 25 to the right gives 55, which moves from zone 1 to zone 2.
    const int zone = zoneAt (juce::roundToInt (e.getMouseDownX()) + juce::roundToInt ((float) e.getDistanceFromDragStartX()));
    // Each new zone is stored once, not every mouse move within it.
    if (zone == lastZone)
        return;
    // Zones outside 0 to 5 are recorded too, so leaving the cell from zone 5 and coming back
    // counts as a change and stores 5 again.
    lastZone = zone;
    if (zone >= 0 && zone <= 5)
        setStars (zone);
    repaint();
}

juce::Path ZIRKPresetStars::makeStar (juce::Point<float> centre, float outerRadius, float innerRadius)
{
    juce::Path star;
    // addStar takes the inner radius before the outer one, the reverse of this method's
    // parameters.
    star.addStar (centre, 5, innerRadius, outerRadius, 0.0f);
    return star;
}

void ZIRKPresetStars::paint (juce::Graphics& g)
{
    const float cell = (float) getWidth() / 6.0f;
    // The height limits the radius in wide, low cells: 120 by 16 gives a cell of 20 and min(11, 8)
    // = 8.
    const float r = juce::jmin (0.55f * cell, 0.5f * (float) getHeight());
    for (int k = 1; k <= 5; ++k)
    {
        g.setColour (k <= stars ? juce::Colour (0xffffff00).withAlpha ((juce::uint8) 204)
                                : juce::Colour (0xff555555).withAlpha ((juce::uint8) 102));
        g.fillPath (makeStar ({ (float) k * cell, (float) getHeight() * 0.5f }, r, 0.4f * r));
    }
}

ZIRKPresetTreeHeader::ZIRKPresetTreeHeader (ZIRKPresetComponent* b, const juce::String& t) : title (t), browser (b)
{
    label = std::make_unique<juce::Label> (title, title);
    auto* processor = browser != nullptr ? browser->getProcessor() : nullptr;
    // Without a theme the label keeps its default font.
    if (auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr)
        label->setFont (theme->getLabelFont (*label));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setEditable (false, false, false);
    addAndMakeVisible (*label);
}

void ZIRKPresetTreeHeader::paint (juce::Graphics& g)
{
    auto* processor = browser != nullptr ? browser->getProcessor() : nullptr;
    g.fillAll (ZIRKAudioProcessorEditor::themeColour (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr,
                                                      ZIRKColours::panelBackgroundFromColourId));
    g.setColour (juce::Colour (0xff555555));
    // The frame is inset by one pixel, and jmax stops a very small component from giving a
    // negative size.
    g.drawRect (juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, getWidth() - 2), (float) juce::jmax (0, getHeight() - 2)),
                1.0f);
}

void ZIRKPresetTreeHeader::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    // nearbyint rounds halves to the even number in the default rounding mode, so 2.5 becomes 2
    // and 3.5 becomes 4.
    auto n = [] (float v) { return (int) std::nearbyint (v); };
    label->setBounds (n (0.01f * w), n (0.2f * h), n (0.7f * w), n (0.6f * h));
}
