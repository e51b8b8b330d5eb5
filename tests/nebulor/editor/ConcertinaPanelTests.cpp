// The two-panel concertina: sizes per mode, headers that follow the zoom, and the header's
// double-click and drag gestures.
#include "EditorShellSupport.h"

#include "nebulor/editor/shell/ZIRKConcertinaPanel.h"

namespace
{
// Two plain components inside a concertina of fixed size. The panel is 742 high when vertical and
// 1420 wide when horizontal, and the expected sizes in the tests are worked out from that.
struct Concertina
{
    Concertina (ZIRKAudioProcessor& p, bool vertical, float proportion, bool maximize, bool collapse, bool free)
        : panel (&p, vertical)
    {
        panel.setSize (vertical ? 600 : 1420, vertical ? 742 : 600);
        panel.addPanels (&first, &second, proportion, maximize, collapse, free);
    }

    // The header is found by its child position, so this depends on the order in which the panel
    // adds its children. With fewer than two children the pointer would be null.
    juce::Component& header() { return *panel.getChildComponent (1); }
    int extent (juce::Component& c) { return panel.isVerticalLayout() ? c.getHeight() : c.getWidth(); }

    void doubleClickHeader()
    {
        header().mouseDoubleClick (editortest::mouseEvent (header(), { 2.0f, 2.0f }, editortest::leftButton(), 2));
        panel.resized(); // places the holders at once instead of after the animation
    }

    // Both contents are declared before the panel, which was given pointers to them. Members are
    // destroyed in reverse order, so the panel goes first.
    juce::Component first, second;
    ZIRKConcertinaPanel panel;
};
} // namespace

TEST (NebulorConcertina, HeadersFollowTheZoom)
{
    ZIRKAudioProcessor p;
    struct Case
    {
        int width, height, vertical, horizontal;
    };
    // 2130 x 1230 is 1.5 times 1420 x 820, so the headers grow from 10 to 15 and from 8 to 12. A
    // plugin size of zero must give headers of zero.
    for (const auto& c : { Case { 1420, 820, 10, 8 }, Case { 2130, 1230, 15, 12 }, Case { 0, 0, 0, 0 } })
    {
        // The size is set before the two concertinas are built, since their headers are read
        // without any later layout call.
        p.setPluginSize (c.width, c.height);
        Concertina v (p, true, 0.89339f, false, true, false), h (p, false, 0.37465f, true, false, false);
        EXPECT_EQ (v.panel.getHeaderSize(), c.vertical);
        EXPECT_EQ (h.panel.getHeaderSize(), c.horizontal);
        // getY is relative to the parent. The second content starts directly under the header
        // inside its holder, however high the first panel is.
        EXPECT_EQ (v.second.getY(), c.vertical);
        EXPECT_EQ (h.second.getX(), c.horizontal);
    }
}

TEST (NebulorConcertina, ModesShareTheExtentAsTheyShould)
{
    ZIRKAudioProcessor p;
    p.setPluginSize (1420, 820);
    Concertina c (p, true, 0.89339f, false, true, false);
    EXPECT_EQ (c.panel.mode, ZIRKConcertinaPanel::split);
    // (1 - 0.89339) * 742 is about 79.1, cut to 79. With the header of 10, the first panel gets
    // 742 - 10 - 79 = 653.
    EXPECT_EQ (c.second.getHeight(), (int) ((1.0f - 0.89339f) * 742.0f));
    EXPECT_EQ (c.first.getHeight() + 10 + c.second.getHeight(), 742);

    // mode is a plain field, so the new value moves nothing until updateLayout is called.
    c.panel.mode = ZIRKConcertinaPanel::collapsed;
    c.panel.updateLayout (false);
    // The header stays visible when a panel is closed, so the open one gets 742 - 10 = 732 and not
    // the full height.
    EXPECT_EQ (c.first.getHeight(), 732);
    EXPECT_EQ (c.second.getHeight(), 0);

    c.panel.mode = ZIRKConcertinaPanel::maximized;
    c.panel.updateLayout (false);
    EXPECT_EQ (c.first.getHeight(), 0);
    EXPECT_EQ (c.second.getHeight(), 732);

    c.panel.mode = 7; // no such mode: the layout stays
    c.panel.updateLayout (false);
    EXPECT_EQ (c.second.getHeight(), 732);
}

TEST (NebulorConcertina, DoubleClickCyclesThroughTheAllowedModes)
{
    ZIRKAudioProcessor p;
    p.setPluginSize (1420, 820);
    // inner may maximise but not collapse, and outer may collapse but not maximise. Each therefore
    // alternates between two modes of its own.
    Concertina inner (p, false, 0.37465f, true, false, false);
    Concertina outer (p, true, 0.89339f, false, true, false);
    std::vector<int> innerModes, outerModes;
    // Four double-clicks make two full rounds, which shows that the cycle closes and does not stop
    // at its second mode.
    for (int i = 0; i < 4; ++i)
    {
        inner.doubleClickHeader();
        outer.doubleClickHeader();
        innerModes.push_back (inner.panel.mode);
        outerModes.push_back (outer.panel.mode);
    }
    EXPECT_EQ (innerModes, (std::vector<int> { 2, 3, 2, 3 }));
    EXPECT_EQ (outerModes, (std::vector<int> { 0, 1, 0, 1 }));
    // After an even number of double-clicks the outer panel is back at its split height of 79.
    EXPECT_EQ (outer.second.getHeight(), (int) ((1.0f - 0.89339f) * 742.0f));
}

TEST (NebulorConcertina, HeaderGesturesMoveBetweenModes)
{
    ZIRKAudioProcessor p;
    p.setPluginSize (1420, 820);
    Concertina c (p, true, 0.89339f, false, true, false);
    // Each call is a new gesture with its own press at (5, 5), followed by one move of dy pixels.
    // No release is sent, so the mode has to change during the drag itself.
    auto drag = [&c] (float dy)
    {
        auto& h = c.header();
        h.mouseDown (editortest::mouseEvent (h, { 5.0f, 5.0f }, editortest::leftButton()));
        const auto down = editortest::mouseEvent (h, { 5.0f, 5.0f }, editortest::leftButton());
        // Built by hand because the position and the press position must differ. The final true
        // marks the mouse as dragged.
        const juce::MouseEvent e (down.source, { 5.0f, 5.0f + dy }, down.mods, 1.0f, 0, 0, 0, 0, &h, &h, down.eventTime,
                                  { 5.0f, 5.0f }, down.mouseDownTime, 1, true);
        h.mouseDrag (e);
    };
    drag (40.0f); // toward the keyboard: collapse
    EXPECT_EQ (c.panel.mode, ZIRKConcertinaPanel::collapsed);
    drag (40.0f); // collapsed: further down does nothing
    EXPECT_EQ (c.panel.mode, ZIRKConcertinaPanel::collapsed);
    drag (-40.0f);
    EXPECT_EQ (c.panel.mode, ZIRKConcertinaPanel::split);
    drag (-40.0f); // maximising is not allowed here
    EXPECT_EQ (c.panel.mode, ZIRKConcertinaPanel::split);

    // Free dragging moves the divider and reads the mode from the sizes.
    Concertina free (p, true, 0.8f, true, true, true);
    auto& h = free.header();
    // Taken before the press, as the reference for the header's movement.
    const int start = h.getY();
    h.mouseDown (editortest::mouseEvent (h, { 5.0f, 5.0f }, editortest::leftButton()));
    const auto down = editortest::mouseEvent (h, { 5.0f, 5.0f }, editortest::leftButton());
    // 1000 pixels is more than the panel's height of 742, so the drag runs into the lower limit
    // and the second panel is squeezed to at most one pixel.
    const juce::MouseEvent e (down.source, { 5.0f, 5.0f + 1000.0f }, down.mods, 1.0f, 0, 0, 0, 0, &h, &h, down.eventTime,
                              { 5.0f, 5.0f }, down.mouseDownTime, 1, true);
    h.mouseDrag (e);
    EXPECT_GT (h.getY(), start);
    EXPECT_LE (free.second.getHeight(), 1);
    EXPECT_EQ (free.panel.mode, ZIRKConcertinaPanel::collapsed);
}

TEST (NebulorConcertina, ResizedPanelArithmeticKeepsTheTotal)
{
    // The largest int stands for a panel without a maximum. Adding anything to it would overflow,
    // so it has to be treated with care in sums.
    const int big = 0x7fffffff;
    // Panel 0 is asked to take 500 of a total of 700, so the other one shrinks from 400 to 200.
    const auto sizes = ZIRKConcertinaPanel::resizedPanelSizes ({ 300, 400 }, { 0, 10 }, { 20010, big }, 0, 500, 700);
    EXPECT_EQ (sizes, (juce::Array<int> { 500, 200 }));
    // Clamped to the minimum of the other panel.
    const auto squeezed = ZIRKConcertinaPanel::resizedPanelSizes ({ 300, 400 }, { 0, 10 }, { 20010, big }, 0, 900, 700);
    EXPECT_EQ (squeezed, (juce::Array<int> { 690, 10 }));
}

TEST (NebulorConcertina, AnUnboundedPanelKeepsItsRoomAtEveryZoom)
{
    // The second panel has no maximum; its limit follows the zoomed header without wrapping round.
    ZIRKAudioProcessor p;
    for (const auto& [width, height, header] : { std::tuple { 1420, 820, 10 }, std::tuple { 2130, 1230, 15 }, std::tuple { 2840, 1640, 20 } })
    {
        p.setPluginSize (width, height);
        Concertina c (p, true, 0.89339f, true, true, false);
        c.panel.mode = ZIRKConcertinaPanel::maximized;
        c.panel.updateLayout (false);
        EXPECT_EQ (c.first.getHeight(), 0) << width;
        // The concertina itself stays 742 high at each plugin size and only the header grows, so
        // the second panel gets 732, 727 and 722.
        EXPECT_EQ (c.second.getHeight(), 742 - header) << width;
    }
}
