#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A view shown in a ZIRKViewport that renders only its visible part: scrolling asks it to
// render again for the new visible area.
class ZIRKViewportContent
{
public:
    virtual ~ZIRKViewportContent() = default;
    // Raises the view's own redraw flag; the view's timer does the rendering.
    virtual void requestViewportRedraw() = 0;
};

// The scrolling viewport of the position strip, the frequency-domain view and the sampler view.
class ZIRKViewport : public juce::Viewport
{
public:
    explicit ZIRKViewport (const juce::String& name);

    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
    // The editor takes the keyboard focus to this viewport when its tab shows; the arrow, Home
    // and End keys belong to the editor's table shortcuts, not to scrolling.
    bool keyPressed (const juce::KeyPress&) override { return false; }

    // Horizontal scroll bar only, no scrolling without a bar, bar 12 pixels thick.
    static void configureHorizontal (juce::Viewport& viewport);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKViewport)
};
