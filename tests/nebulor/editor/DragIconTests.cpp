// The drag sources' move icon: both states drawn from our SVGs at the embedded size, with alpha.
#include <gtest/gtest.h>

#include "nebulor/editor/modulation/ZIRKDragIcons.h"

TEST (NebulorDragIcons, FourWayArrowInBothStates)
{
    ZIRKDragIcons icons;
    const auto normal = icons.getMoveIcon();
    const auto over = icons.getMoveIconOver();
    for (const auto& image : { normal, over })
    {
        ASSERT_EQ (image.getWidth(), 980);
        ASSERT_EQ (image.getHeight(), 978);
        EXPECT_TRUE (image.hasAlphaChannel());
        EXPECT_TRUE (image.getPixelAt (490, 489).isOpaque());   // the centre of the cross
        EXPECT_TRUE (image.getPixelAt (490, 100).isOpaque());   // the upward arrow
        EXPECT_TRUE (image.getPixelAt (900, 489).isOpaque());   // the right arrowhead
        EXPECT_TRUE (image.getPixelAt (100, 100).isTransparent()); // between the arms
    }
    EXPECT_LT (normal.getPixelAt (490, 489).getBrightness(), 0.4f);
    EXPECT_GT (over.getPixelAt (490, 489).getBrightness(), 0.6f);
    EXPECT_LT (over.getPixelAt (490, 24).getBrightness(), 0.3f);  // the dark outline at the top tip

    // Shared while a holder lives.
    ZIRKDragIcons second;
    EXPECT_EQ (second.getMoveIcon().getPixelData(), normal.getPixelData());
}
