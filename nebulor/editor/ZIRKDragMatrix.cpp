/*
 * Passes the row's refresh calls on to its curve area, which holds the timer and the count of
 * forced updates, so the row keeps no refresh state of its own.
 */
#include "nebulor/editor/ZIRKDragMatrix.h"

#include "nebulor/editor/ZIRKPanelParts.h"

ZIRKDragMatrix::CurveArea::CurveArea()
{
    setComponentID ("curveDisplay");
}

ZIRKDragMatrix::CurveArea::~CurveArea()
{
    stopTimer();
}

void ZIRKDragMatrix::CurveArea::renderNow()
{
    // Counts requests and not paints: repaint only marks the area dirty, and several calls may end
    // in one paint.
    ++forcedUpdates;
    repaint();
}

ZIRKDragMatrix::ZIRKDragMatrix (ZIRKAudioProcessorEditor* e, ZIRKAudioProcessor* p, int slotIndex)
    : juce::GroupComponent (juce::String(), juce::String()), processor (p), editor (e), slot (slotIndex)
{
    // Clicks on the row's own surface fall through to what lies behind it, while child components
    // still receive theirs.
    setInterceptsMouseClicks (false, true);
    addAndMakeVisible (curveArea);
}

ZIRKDragMatrix::~ZIRKDragMatrix() = default;

void ZIRKDragMatrix::startAutoUpdate()
{
    curveArea.start (curveTimerPeriodMs);
}

void ZIRKDragMatrix::stopAutoUpdate()
{
    curveArea.stop();
}

bool ZIRKDragMatrix::isAutoUpdating() const noexcept
{
    return curveArea.running();
}

void ZIRKDragMatrix::updateContent()
{
    curveArea.renderNow();
}

int ZIRKDragMatrix::getNumForcedUpdates() const noexcept
{
    return curveArea.forcedUpdates;
}

void ZIRKDragMatrix::resized()
{
    curveArea.setBounds (ZIRKPanelParts::fractionBounds (getWidth(), getHeight(), 0.7488f, 0.0f, 0.08f, 1.0f));
}
