#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The move icon of the modulation drag sources, drawn from our own SVG files (embedded as binary
// data) into 980 x 978 images with alpha. The images are made once and shared while any holder
// of a ZIRKDragIcons lives (each drag source keeps one).
class ZIRKDragIcons
{
public:
    static constexpr int iconWidth = 980;
    static constexpr int iconHeight = 978;

    // A four-way arrow filled dark grey.
    juce::Image getMoveIcon() const { return images->normal; }
    // The same arrow light grey with a dark outline, for the mouse-over state.
    juce::Image getMoveIconOver() const { return images->over; }

private:
    struct Images
    {
        Images();
        juce::Image normal, over;
    };
    juce::SharedResourcePointer<Images> images;
};
