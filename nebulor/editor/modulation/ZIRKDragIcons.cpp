/*
 * Rasterises two embedded SVG icons, normal and mouse-over, when the shared holder is constructed.
 */
#include "nebulor/editor/modulation/ZIRKDragIcons.h"

#include <NebulorIcons.h>

namespace
{
// The image starts out cleared, so data that yields no drawable gives a fully transparent icon of
// the usual size.
juce::Image renderSvg (const char* data, int size)
{
    juce::Image image (juce::Image::ARGB, ZIRKDragIcons::iconWidth, ZIRKDragIcons::iconHeight, true);
    if (auto drawable = juce::Drawable::createFromImageData (data, (size_t) size))
    {
        juce::Graphics g (image);
        drawable->drawWithin (g, image.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    return image;
}
} // namespace

ZIRKDragIcons::Images::Images()
    : normal (renderSvg (NebulorIcons::drag_move_icon_svg, NebulorIcons::drag_move_icon_svgSize)),
      over (renderSvg (NebulorIcons::drag_move_icon_over_svg, NebulorIcons::drag_move_icon_over_svgSize))
{
}
