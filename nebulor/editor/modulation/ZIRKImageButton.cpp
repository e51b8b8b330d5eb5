/*
 * Draws the four-way arrow in code and turns a mouse drag on the button into a drag-and-drop
 * operation. The button's name is the drag's description, so drop targets recognise the source by
 * that text alone. The drag picture uses the button's icon as a stencil filled with the theme's
 * colour.
 */
#include "nebulor/editor/modulation/ZIRKImageButton.h"

#include "nebulor/editor/shell/ZIRKEditorAccess.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// A cross of four arrows on a 100 x 100 grid.
juce::Path moveArrowPath()
{
    juce::Path p;
    const float c = 50.0f, shaft = 7.0f, head = 17.0f, tip = 4.0f, neck = 26.0f;
    // The outline runs clockwise from the top tip at 50, 4. Arrowheads are 34 wide and shafts 14,
    // and 100 minus a value mirrors it to the far side. The value neck has to stay below c -
    // shaft, which is 43, or the shafts vanish.
    p.startNewSubPath (c, tip);
    p.lineTo (c + head, neck);
    p.lineTo (c + shaft, neck);
    p.lineTo (c + shaft, c - shaft);
    p.lineTo (100.0f - neck, c - shaft);
    p.lineTo (100.0f - neck, c - head);
    p.lineTo (100.0f - tip, c);
    p.lineTo (100.0f - neck, c + head);
    p.lineTo (100.0f - neck, c + shaft);
    p.lineTo (c + shaft, c + shaft);
    p.lineTo (c + shaft, 100.0f - neck);
    p.lineTo (c + head, 100.0f - neck);
    p.lineTo (c, 100.0f - tip);
    p.lineTo (c - head, 100.0f - neck);
    p.lineTo (c - shaft, 100.0f - neck);
    p.lineTo (c - shaft, c + shaft);
    p.lineTo (neck, c + shaft);
    p.lineTo (neck, c + head);
    p.lineTo (tip, c);
    p.lineTo (neck, c - head);
    p.lineTo (neck, c - shaft);
    p.lineTo (c - shaft, c - shaft);
    p.lineTo (c - shaft, neck);
    p.lineTo (c - head, neck);
    p.closeSubPath();
    return p;
}
} // namespace

juce::Image ZIRKImageButton::createMoveIcon (bool over)
{
    constexpr int size = 196;
    // The image starts fully transparent, so its alpha channel holds just the arrow;
    // createDragImage() depends on that.
    juce::Image image (juce::Image::ARGB, size, size, true);
    juce::Graphics g (image);
    auto path = moveArrowPath();
    path.applyTransform (juce::AffineTransform::scale ((float) size / 100.0f));
    if (over)
    {
        g.setColour (juce::Colour (0xffc8c8c8));
        g.fillPath (path);
        g.setColour (juce::Colour (0xff2a2a2a));
        // Half of the 6 pixel stroke lies outside the path. Scaling by 1.96 puts the tips about
        // 7.8 pixels from the edge, which leaves room for the mitred corners.
        g.strokePath (path, juce::PathStrokeType (6.0f, juce::PathStrokeType::mitered));
    }
    else
    {
        g.setColour (juce::Colour (0xff4a4a4a));
        g.fillPath (path);
    }
    return image;
}

ZIRKImageButton::ZIRKImageButton (const juce::String& name)
    : juce::ImageButton (juce::String())
{
    setName (name);
    setComponentID (name);
    popupHandler.setComponentName (name);
    addMouseListener (&popupHandler, true);
    // The button is kept as a cached picture, so the large icon need not be scaled down again on
    // each repaint of its surroundings.
    setBufferedToImage (true);
}

ZIRKImageButton::~ZIRKImageButton()
{
    // The handler is a member and dies before the base class, which would otherwise still hold a
    // pointer to it.
    removeMouseListener (&popupHandler);
}

juce::Image ZIRKImageButton::createDragImage() const
{
    auto source = getOverImage();
    if (! source.isValid())
        source = getNormalImage();
    if (! source.isValid())
        source = createMoveIcon (true);

    const auto mask = source.rescaled (32, 32, juce::Graphics::highResamplingQuality);
    juce::Image image (juce::Image::ARGB, 32, 32, true);
    juce::Graphics g (image);
    g.setColour (ZIRKEditorAccess::getThemeColour (audioProcessor, ZIRKColours::dragImageColourId, juce::Colour (0xffe0e0e0)));
    // The last argument fills the icon's alpha shape with the current colour, so the icon's own
    // greys do not show.
    g.drawImageAt (mask, 0, 0, true);
    return image;
}

void ZIRKImageButton::mouseDrag (const juce::MouseEvent& e)
{
    if (audioProcessor != nullptr)
        if (auto* container = ZIRKEditorAccess::getDragContainer (ZIRKEditorAccess::getEditor (audioProcessor)))
            if (! container->isDragAndDropActive())
                container->startDragging (juce::var (getName()), this, juce::ScaledImage (createDragImage(), 1.0),
                                          false, nullptr, &e.source);

    juce::ImageButton::mouseDrag (e);
}
