/*
 * Passes scrolling on as a redraw request: when the visible area changes and both viewport and
 * viewed component are visible, a view that implements ZIRKViewportContent is told to render
 * again.
 */
#include "nebulor/editor/shell/ZIRKViewport.h"

ZIRKViewport::ZIRKViewport (const juce::String& name) : juce::Viewport (name)
{
}

void ZIRKViewport::visibleAreaChanged (const juce::Rectangle<int>&)
{
    if (! isVisible())
        return;
    auto* viewed = getViewedComponent();
    if (viewed == nullptr || ! viewed->isVisible())
        return;
    if (auto* content = dynamic_cast<ZIRKViewportContent*> (viewed))
        content->requestViewportRedraw();
}

void ZIRKViewport::configureHorizontal (juce::Viewport& viewport)
{
    viewport.setScrollBarsShown (false, true, false, false);
    viewport.setScrollBarThickness (12);
}
