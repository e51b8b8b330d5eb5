// The WT EDITOR tab's upper panel: the header toolbar, the two scrolling viewports and the
// editor oscilloscope, how they share the height, and the viewports' redraw on scrolling.
#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "TabPanelTestSupport.h"
#include "nebulor/editor/controls/ZIRKComboBox.h"
#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/shell/ZIRKViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorView.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorViewHeader.h"

using controltest::pump;

namespace
{
struct Rig : tabtest::ShownEditor
{
    ZIRKWaveTableEditorComponent& wt() { return *nebulor().getWaveTableEditor(); }
    ZIRKWaveTableEditorView& view() { return *wt().getWaveTableEditorView(); }
    ZIRKWaveTableEditorViewHeader& header() { return *wt().getEditorHeader(); }
};

// A viewed component that counts the redraw requests it gets.
struct CountingContent : juce::Component, ZIRKViewportContent
{
    void requestViewportRedraw() override { ++requests; }
    int requests = 0;
};
} // namespace

TEST (NebulorWTEditorView, IsTheUpperPanelWithItsFourPartsAndHandsThemToTheEditor)
{
    Rig rig;
    auto& wt = rig.wt();
    ASSERT_NE (wt.getWaveTableEditorView(), nullptr);
    auto& view = rig.view();
    EXPECT_EQ (&wt.getEditorView(), &view);
    EXPECT_EQ (view.getName(), "c_waveTableEditorView");
    EXPECT_EQ (view.getComponentID(), "WTEditorView");
    EXPECT_TRUE (view.isOpaque());

    EXPECT_EQ (view.oscilloscope->getName(), "c_editorOscilloscope");
    EXPECT_EQ (view.oscilloscope->getComponentID(), "WTEditor");
    EXPECT_TRUE (view.oscilloscope->isEditorMode());
    EXPECT_EQ (wt.getEditorOscilloscope(), view.oscilloscope.get());
    EXPECT_EQ (view.header->getName(), "c_editorHeaderComponent");
    EXPECT_EQ (wt.getEditorHeader(), view.header.get());
    EXPECT_EQ (view.viewportPositions->getName(), "c_viewportPositions");
    EXPECT_EQ (view.viewportFreqDomain->getName(), "c_viewportFreqDomain");
    EXPECT_EQ (view.viewportPositions->getExplicitFocusOrder(), 1);
    EXPECT_EQ (view.viewportPositions->getScrollOnDragMode(), juce::Viewport::ScrollOnDragMode::never);
    for (auto* viewport : { view.viewportPositions.get(), view.viewportFreqDomain.get() })
    {
        EXPECT_TRUE (viewport->isHorizontalScrollBarShown());
        EXPECT_FALSE (viewport->isVerticalScrollBarShown());
    }
    // The oscilloscope under the editor is the editor's own: its parent names bank "WTEditorView".
    EXPECT_EQ (view.oscilloscope->getParentComponent(), &view);

    // Built alone.
    ZIRKWaveTableEditorView alone (nullptr, nullptr, nullptr);
    EXPECT_EQ (alone.getBounds(), juce::Rectangle<int> (0, 0, 800, 460));
    EXPECT_EQ (alone.header->getBounds().getWidth(), 800);
}

TEST (NebulorWTEditorView, TheHeaderFollowsTheWholePageAndTheRestSplits12To23To65)
{
    Rig rig;
    auto& wt = rig.wt();
    auto& view = rig.view();
    struct Case
    {
        int pageHeight, viewHeight;
    };
    // Page heights: default, a taller page around the same view, and a page so tall that the
    // header takes the whole view.
    const Case cases[] = { { 575, 460 }, { 900, 460 }, { 3000, 460 }, { 575, 200 } };
    const int w = 800;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.pageHeight) + " / " + juce::String (c.viewHeight));
        wt.setSize (w, c.pageHeight);
        view.setBounds (0, 0, w, c.viewHeight);
        view.resized();

        const double h = 0.16696 * c.pageHeight;
        const int headerHeight = (int) std::nearbyint (h);
        const double rest = std::max (c.viewHeight - h, 0.0);
        EXPECT_EQ (view.header->getBounds(), juce::Rectangle<int> (0, 0, w, headerHeight));
        const auto positions = view.viewportPositions->getBounds();
        const auto freq = view.viewportFreqDomain->getBounds();
        const auto scope = view.oscilloscope->getBounds();
        EXPECT_EQ (positions, juce::Rectangle<int> (0, headerHeight, w, (int) (0.12 * rest)));
        EXPECT_EQ (freq.getY(), (int) (headerHeight + 0.12 * rest));
        EXPECT_EQ (freq.getHeight(), (int) (0.23 * rest));
        EXPECT_EQ (scope.getY(), (int) (headerHeight + 0.35 * rest));
        EXPECT_EQ (scope.getHeight(), (int) (0.65 * rest));
        for (auto r : { positions, freq, scope })
        {
            EXPECT_GE (r.getHeight(), 0);
            EXPECT_EQ (r.getWidth(), w);
        }
        // The three areas follow each other without gaps of more than a rounding pixel.
        EXPECT_LE (std::abs (positions.getBottom() - freq.getY()), 1);
        EXPECT_LE (std::abs (freq.getBottom() - scope.getY()), 1);
        if (rest > 0)
            EXPECT_LE (std::abs (scope.getBottom() - c.viewHeight), 2);
        else
            EXPECT_EQ (scope.getHeight() + freq.getHeight() + positions.getHeight(), 0);

        // The zoom's value box is read-only once the view has placed the header.
        auto& zoom = *view.header->m_iWTEditorZoom;
        EXPECT_FALSE (zoom.isTextBoxEditable());
        EXPECT_EQ (zoom.getTextBoxWidth(), (int) (0.45 * zoom.getWidth()));
        EXPECT_EQ (zoom.getTextBoxHeight(), zoom.getHeight());
    }
}

TEST (NebulorWTEditorView, ScrollBarsFollowThePluginHeight)
{
    Rig rig;
    struct Case
    {
        int editorHeight, thickness;
    };
    for (const auto& c : { Case { 820, 10 }, Case { 1640, 20 }, Case { 410, 5 }, Case { 902, 11 } })
    {
        SCOPED_TRACE (c.editorHeight);
        rig.processor->setPluginSize (1420, c.editorHeight);
        rig.view().resized();
        EXPECT_EQ (rig.view().viewportPositions->getScrollBarThickness(), c.thickness);
        EXPECT_EQ (rig.view().viewportFreqDomain->getScrollBarThickness(), c.thickness);
    }
}

TEST (NebulorWTEditorView, ScrollingAsksAVisibleContentToRedrawAndLeavesOthersAlone)
{
    juce::Component parent;
    parent.setSize (400, 100);
    ZIRKViewport viewport ("c_viewportPositions");
    ZIRKViewport::configureHorizontal (viewport);
    parent.addAndMakeVisible (viewport);
    viewport.setBounds (0, 0, 200, 100);
    CountingContent content;
    content.setSize (2000, 88);
    viewport.setViewedComponent (&content, false);
    const int afterSetting = content.requests;

    viewport.setViewPosition (300, 0);
    EXPECT_EQ (content.requests, afterSetting + 1);

    // Hidden content: the flag stays as it was.
    content.setVisible (false);
    viewport.setViewPosition (600, 0);
    EXPECT_EQ (content.requests, afterSetting + 1);
    content.setVisible (true);

    // Hidden viewport: nothing either.
    viewport.setVisible (false);
    viewport.setViewPosition (900, 0);
    EXPECT_EQ (content.requests, afterSetting + 1);
    viewport.setVisible (true);
    viewport.setViewPosition (100, 0);
    EXPECT_EQ (content.requests, afterSetting + 2);

    // Keys pass on to the editor's shortcuts instead of scrolling.
    for (int key : { juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::homeKey, juce::KeyPress::endKey })
    {
        EXPECT_FALSE (viewport.keyPressed (juce::KeyPress (key)));
        EXPECT_EQ (viewport.getViewPositionX(), 100);
    }

    // A content of another kind is scrolled but asked nothing (and nothing breaks).
    juce::Component other;
    other.setSize (2000, 88);
    viewport.setViewedComponent (&other, false);
    viewport.setViewPosition (500, 0);
    EXPECT_EQ (viewport.getViewPositionX(), 500);
    EXPECT_EQ (content.requests, afterSetting + 2);
    viewport.setViewedComponent (nullptr, false);
}

TEST (NebulorWTEditorView, ShowingTheViewAgainResetsTheCycleSelectionAndTheKnobs)
{
    Rig rig;
    auto& view = rig.view();
    auto& header = rig.header();
    view.oscilloscope->setSampleSelection (100, 300);
    header.c_Phase->setValue (40.0, juce::dontSendNotification);
    header.c_bitDepth->setValue (4.0, juce::dontSendNotification);

    // Hiding changes nothing.
    view.setVisible (false);
    EXPECT_EQ (header.c_Phase->getValue(), 40.0);
    EXPECT_EQ (rig.wt().getEditorSampleSelection(), juce::Range<int> (100, 300));

    view.setVisible (true);
    EXPECT_EQ (rig.wt().getEditorSampleSelection(), juce::Range<int> (0, 2047));
    EXPECT_EQ (header.c_Phase->getValue(), 0.0);
    EXPECT_EQ (header.c_bitDepth->getValue(), 32.0);
}
