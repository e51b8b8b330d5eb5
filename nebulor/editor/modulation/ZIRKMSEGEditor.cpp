/*
 * Draws a multi-segment envelope and lets the mouse edit it. Edits go to m_data, while m_dataAudio
 * supplies voice positions and change flags from the audio side. An edit marks the picture stale,
 * and updateContent(), called directly or by the timer, then runs render(), which copies the
 * points, draws them into m_envelopeImage and keeps the outline in m_curvePath.
 * drawVoicePositions() copies that image into m_overlayImage and adds the voice markers, and
 * paint() shows the overlay. Hit tests and conversions depend on the margins and sizes cached by
 * updateMetrics().
 */
#include "nebulor/editor/modulation/ZIRKMSEGEditor.h"

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/modulation/ZIRKModDisplayMetrics.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/modulation/ZIRKPositionEditor.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/engine/ZIRKConverters.h"

#include <cmath>
#include <cstdio>
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// A number taken to the nearest whole one, in the general format with six significant digits.
juce::String wholeNumberText (double v)
{
    // 1234.6 becomes "1235", but 1234567 becomes "1.23457e+06", as %g switches to an exponent
    // beyond six digits. The longest such text fits well within 32 characters.
    char text[32];
    std::snprintf (text, sizeof (text), "%g", std::round (v));
    return text;
}

// Falls back to grey without a processor or theme, so the drawing code needs no tests of its own.
juce::Colour colourOf (ZIRKAudioProcessor* processor, int id)
{
    auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
    return theme != nullptr ? theme->findZIRKColour (id) : juce::Colours::grey;
}
} // namespace

// All the pointers are borrowed. The timer runs from the start, but its ticks draw nothing until
// the component is showing and has a real size.
ZIRKMSEGEditor::ZIRKMSEGEditor (ZIRKAudioProcessor* p, ZIRKAudioProcessorEditor* e, ZIRKMSEGData* data,
                                ZIRKMSEGData* dataAudio, int msegNo)
    : m_processor (p), m_editor (e), m_data (data), m_dataAudio (dataAudio), m_iMSEGNo (msegNo)
{
    setOpaque (true);
    startTimer (timerPeriodMs);
    m_bNeedsRescale = true;
    m_bNeedsRender = true;
}

ZIRKMSEGEditor::~ZIRKMSEGEditor()
{
    // Stopped first, so that no tick can reach the members while they are being released.
    stopTimer();
    m_envelopeImage = {};
    m_overlayImage = {};
}

juce::String ZIRKMSEGEditor::getTooltip()
{
    return "Left drag controlpoint: move controlpoint on x-axis (time) and on y-axis (intensity value). Left drag "
           "up/down between points: edit curviness of segment. Left doubleclick: reset curviness to ramp. Right click "
           "on empty space: open context menu to add / copy control points. Right click on control point: open context "
           "menu to delete/toggle decay, sustain, MPE, loop points.";
}

//==============================================================================
void ZIRKMSEGEditor::updateMetrics()
{
    const auto m = ZIRKModDisplayMetrics::of (*this);
    m_fImageScaleW = m.scaleW;
    m_fImageScaleH = m.scaleH;
    m_fMarginLeft = m.marginLeft;
    m_fMarginTop = m.marginTop;
    m_fDrawWidth = m.drawWidth;
    m_fDrawHeight = m.drawHeight;
    const float scale = m_processor != nullptr ? m_processor->getPluginScaleWidth() : 1.0f;
    // Measured in image pixels: at plugin scale 1 and image scale 2 it is 16, which is 8 pixels on
    // the component.
    m_fHitRadius = scale * 8.0f * m_fImageScaleW;
}

// Goes from values in 0..1 to image pixels and then divides by the image scale to reach component
// pixels. The y axis is flipped, so 1 is at the top. With a left margin of 10, a draw width of 400
// and a scale of 2, an x value of 0.5 lands at (10 + 200) / 2 = 105.
juce::Point<float> ZIRKMSEGEditor::toComponent (double xVal, double yVal) const
{
    return { (m_fMarginLeft + (float) xVal * m_fDrawWidth) / m_fImageScaleW,
             (m_fMarginTop + (1.0f - (float) yVal) * m_fDrawHeight) / m_fImageScaleH };
}

// The inverse of toComponent(), clamped to 0..1 so that a drag past the picture stops at its edge.
// With the same numbers, 105 gives (105 - 5) / 200 = 0.5.
juce::Point<double> ZIRKMSEGEditor::toValues (juce::Point<int> position) const
{
    // Without a drawing area the divisions below would be by zero; the result is then (0, 0).
    if (m_fDrawWidth <= 0.0f || m_fDrawHeight <= 0.0f)
        return {};
    const double x = ((double) position.x - m_fMarginLeft / m_fImageScaleW) / (m_fDrawWidth / m_fImageScaleW);
    const double y = 1.0 - ((double) position.y - m_fMarginTop / m_fImageScaleH) / (m_fDrawHeight / m_fImageScaleH);
    return { juce::jlimit (0.0, 1.0, x), juce::jlimit (0.0, 1.0, y) };
}

// Copies the points under the lock, so that render() and drawVoicePositions() can walk one
// consistent set without holding it.
void ZIRKMSEGEditor::snapshotPoints()
{
    points.clear();
    if (m_data == nullptr)
        return;
    const juce::ScopedLock sl (m_data->getDataLock());
    const auto& live = m_data->getControlPoints();
    points.assign (live.begin(), live.end());
}

// Finds the point or segment under a position given in component pixels. For a segment the index
// is that of its right end, so index 2 with isSegment means the stretch between points 1 and 2.
// The loop runs on after a hit, so where points overlap the last one wins.
ZIRKMSEGEditor::Hit ZIRKMSEGEditor::hitTest (juce::Point<int> position, bool pressed) const
{
    Hit hit;
    if (m_data == nullptr)
        return hit;
    // With an image scale of 2 and a hit radius of 16, hovering reaches 16 component pixels around
    // a point and a press reaches 8.
    const float r = pressed ? m_fHitRadius / m_fImageScaleW : m_fHitRadius;
    const float mx = (float) position.x, my = (float) position.y;
    const juce::ScopedLock sl (m_data->getDataLock());
    const auto& pts = m_data->getControlPoints();
    float previousX = 0.0f;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        const auto c = toComponent (pts[i].xVal, pts[i].yVal);
        // A point needs both axes within r, while a segment looks only at x, so a press far above
        // or below the curve still takes the segment. A press straight above a point, but out of
        // its reach, takes neither neighbouring segment.
        if (std::abs (c.x - mx) <= r && std::abs (c.y - my) <= r)
            hit = { (int) i, false };
        else if (i > 0 && previousX + r < mx && mx < c.x - r)
            hit = { (int) i, true };
        previousX = c.x;
    }
    return hit;
}

//==============================================================================
void ZIRKMSEGEditor::mouseMove (const juce::MouseEvent& e)
{
    updateMetrics();
    const auto hit = hitTest (e.getPosition(), false);
    const int before = m_iHoverIndex;
    // Over a gap the last hovered index stays, which saves a render; mouseExit() clears it. A
    // point and the segment ending at it share an index, so they light up together.
    if (hit.index >= 0)
        m_iHoverIndex = hit.index;
    // The picture only changes with the hovered item.
    if (m_iHoverIndex != -1 && m_iHoverIndex != before)
    {
        m_bNeedsRender = true;
        updateContent (false);
    }
}

void ZIRKMSEGEditor::mouseExit (const juce::MouseEvent&)
{
    m_iHoverIndex = -1;
    m_bNeedsRender = true;
    updateContent (false);
}

// Handles a press in a fixed order: hit test, notes for later, double-click reset, context menu,
// start of a drag. Each later step relies on the hit found at the top.
void ZIRKMSEGEditor::mouseDown (const juce::MouseEvent& e)
{
    if (m_data == nullptr)
        return;
    updateMetrics();
    const auto mods = e.mods;
    const auto hit = hitTest (e.getPosition(), true);
    m_pressPosition = e.getPosition();
    // mouseDrag() and the menu compare this with the current count to notice that the points were
    // replaced in the meantime.
    m_iPointsAtPress = m_data->getNumControlPoints();
    if (hit.isSegment)
    {
        m_bCurvinessDrag = true;
        const juce::ScopedLock sl (m_data->getDataLock());
        // A bend drag is relative: mouseDrag() adds the mouse travel to this value.
        m_fCurvinessAtPress = m_data->getControlPoints()[(size_t) hit.index].curvy;
    }
    else
    {
        m_bCurvinessDrag = false;
    }
    const bool leftOrCtrl = mods.isLeftButtonDown() || mods.isCtrlDown();

    // A double click resets what it hits. A point keeps its x and drops to the base line, which is
    // value 0.5 in env mode 1 and 0 in mode 0; a segment gets the straight bend 0.5.
    if (e.getNumberOfClicks() > 1 && leftOrCtrl && hit.index >= 0)
    {
        if (hit.isPoint())
        {
            const juce::ScopedLock sl (m_data->getDataLock());
            const double x = m_data->getControlPoints()[(size_t) hit.index].xVal;
            m_data->moveControlPoint (hit.index, x, m_data->getEnvMode() == 1 ? 0.5 : 0.0);
        }
        else
        {
            // Must follow the reset, because the button is still down: a drag continuing from this
            // click would otherwise start from the old bend.
            m_fCurvinessAtPress = 0.5f;
            m_data->setCurvy (hit.index, 0.5);
        }
        if (m_processor != nullptr)
            m_processor->beginUndoTransaction();
        m_bNeedsRender = true;
        updateContent (false);
    }

    if (mods.isRightButtonDown())
    {
        auto menu = createContextMenu (hit);
        if (auto* theme = m_processor != nullptr ? m_processor->getCurrentZIRKLookAndFeel() : nullptr)
            menu.setLookAndFeel (theme);
        const auto mouse = juce::Desktop::getMousePosition();
        const int pointsAtPress = m_iPointsAtPress;
        const auto press = m_pressPosition;
        // The menu answers later, when this editor may be gone; the SafePointer is null then. The
        // hit, the count and the position are captured by value, because the members may describe
        // another press by that time.
        juce::Component::SafePointer<ZIRKMSEGEditor> self (this);
        menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withTargetScreenArea ({ mouse.x, mouse.y, 1, 1 }),
                            [self, hit, pointsAtPress, press] (int result)
                            {
                                if (self != nullptr)
                                    self->performMenuItem (result, hit, pointsAtPress, press);
                            });
        // Leaving here keeps a right press from starting a drag.
        return;
    }

    if (leftOrCtrl && hit.index >= 0)
    {
        // Begun at the press rather than at each drag step.
        if (m_processor != nullptr)
            m_processor->beginUndoTransaction();
        m_iDragIndex = hit.index;
        m_bCurvinessDrag = hit.isSegment;
    }
}

void ZIRKMSEGEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (m_data == nullptr)
        return;
    // A patch loaded during the drag replaced the points: the dragged one is gone.
    if (m_iDragIndex >= 0 && m_data->getNumControlPoints() != m_iPointsAtPress)
        m_iDragIndex = -1;
    if (m_iDragIndex < 0)
    {
        updateContent (false);
        return;
    }
    const auto position = e.getMouseDownPosition() + e.getOffsetFromDragStart();
    if (! m_bCurvinessDrag)
    {
        const auto v = toValues (position);
        // The index stays the one found at the press, so the drag keeps hold of its point even
        // when the mouse passes over another.
        m_data->moveControlPoint (m_iDragIndex, v.x, v.y);
    }
    else
    {
        const float dy = (float) e.getOffsetFromDragStart().y;
        // Upward travel is negative and raises the bend, and half the height covers the full
        // range. In a component 200 pixels high, moving 25 pixels up from 0.5 gives 0.5 + 50 / 200
        // = 0.75. The clamp keeps the bend in 0..1, and jmax keeps the divisor above zero.
        const double curvy = (double) m_fCurvinessAtPress - 2.0 * dy / (double) juce::jmax (1, getHeight());
        m_data->setCurvy (m_iDragIndex, juce::jlimit (0.0, 1.0, curvy));
    }
    // Shown at the next tick even while no audio runs to take the edit over.
    m_bNeedsRender = true;
}

// Ends the drag and puts the bend back to 0.5, the value that render() draws as a straight line.
void ZIRKMSEGEditor::mouseUp (const juce::MouseEvent&)
{
    m_iDragIndex = -1;
    m_bCurvinessDrag = false;
    m_fCurvinessAtPress = 0.5f;
}

//==============================================================================
juce::PopupMenu ZIRKMSEGEditor::createContextMenu (const Hit& hit) const
{
    // The upper part depends on what was hit, while copy and paste are offered everywhere. The
    // item ids are the cases performMenuItem() switches on.
    juce::PopupMenu menu;
    if (hit.isSegment)
    {
        menu.addSectionHeader ("Control point");
        menu.addItem (addPoint, "Add control point");
    }
    if (hit.isPoint())
    {
        menu.addSectionHeader ("Control point");
        menu.addItem (deletePoint, "Delete control point");
        menu.addSeparator();
        menu.addSeparator();
        menu.addItem (typeInX, "Type in x value");
        menu.addItem (typeInY, "Type in y value");
        menu.addSeparator();
        menu.addSectionHeader ("ADSR and loop section");
        menu.addItem (toggleDecay, "Toggle decay point (attack phase)");
        menu.addItem (toggleLoopStart, "Toggle loop start");
        menu.addItem (toggleSustain, "Toggle sustain (loop end / release phase)");
        menu.addItem (toggleMPELift, "Toggle MPE lift (release velocity)");
        menu.addItem (clearLoopPoints, "Clear loop points");
    }
    menu.addSeparator();
    menu.addSectionHeader ("Copy & Paste");
    menu.addItem (copyMSEG, "Copy MSEG");
    menu.addItem (pasteMSEG, "Paste MSEG");
    return menu;
}

// Runs once the menu has closed; id 0 means it was dismissed without a choice. The lock is held
// over the whole switch, so the count check and the edit that follows see the same points. Copying
// and unknown ids return early, as neither changes the picture.
void ZIRKMSEGEditor::performMenuItem (int itemId, const Hit& hit, int pointsAtPress, juce::Point<int> press)
{
    if (m_data == nullptr || itemId == 0)
        return;
    auto& data = *m_data;
    {
        const juce::ScopedLock sl (data.getDataLock());
        const int n = data.getNumControlPoints();
        // The points changed while the menu was open (a patch load): the index means nothing now.
        const bool pointValid = hit.index >= 0 && hit.index < n && n == pointsAtPress;

        switch (itemId)
        {
            case addPoint:
            {
                if (n != pointsAtPress)
                    break;
                updateMetrics();
                int before = -1;
                // Looks for the first point at or to the right of the press; the new point goes in
                // front of it. With points at x 0, 100 and 200, a press at 130 gives index 2.
                for (int i = 0; i < n && before < 0; ++i)
                    if (toComponent (data.getControlPoints()[(size_t) i].xVal, 0.0).x >= (float) press.x)
                        before = i;
                // Nothing lies to the right of the press, so there is no segment to split.
                if (before < 0)
                    break;
                // Enters at (0, 0) with a straight bend and gets its real place only at the end,
                // through the same moveControlPoint() a drag uses. Insertion shifts the later
                // indices, so the loop and sustain points are looked up again before the times are
                // worked out.
                ZIRKMSEGControlPoint point;
                point.xVal = 0.0;
                point.yVal = 0.0;
                point.curvy = 0.5f;
                point.curveStyle = 1;
                data.insertControlPointKeepTimes (before, point);
                data.findLoopAndSustainPoints();
                data.calcTimesFromPoints();
                const auto v = toValues (press);
                data.moveControlPoint (before, v.x, v.y);
                break;
            }
            case deletePoint:
                if (pointValid && hit.isPoint())
                    data.removeControlPoint (hit.index);
                break;
            case typeInX:
            case typeInY:
                // The lock is still held here, which covers the reading of the point in
                // showPositionEditor().
                if (pointValid && hit.isPoint())
                    showPositionEditor (hit.index, itemId == typeInX);
                break;
            case toggleDecay:
                if (pointValid && hit.isPoint())
                    data.toggleDecayPoint (hit.index);
                break;
            case toggleLoopStart:
                if (pointValid && hit.isPoint())
                    data.toggleLoopStart (hit.index);
                break;
            case toggleSustain:
                if (pointValid && hit.isPoint())
                    data.toggleSustainPoint (hit.index);
                break;
            case toggleMPELift:
                if (pointValid && hit.isPoint())
                    data.toggleMPELift (hit.index);
                break;
            case clearLoopPoints:
                // Acts on the whole envelope, so it needs no valid index. The flags go first,
                // since the lookup and the total time build on them.
                data.clearSustainAndLoopFlags();
                data.findLoopAndSustainPoints();
                data.calcTotalTime();
                break;
            case copyMSEG:
                // The buffer belongs to the engine's settings, not to this editor, so another
                // editor on the same processor can paste from it.
                if (m_processor != nullptr)
                    m_processor->getEngine().getSettings().msegCopyBuffer.copyDataFrom (data);
                return;
            case pasteMSEG:
            {
                if (m_processor == nullptr)
                    break;
                // The shape, times and flags come over; what this MSEG's own switches say (sync,
                // division, polarity) and where its own voices are stay this MSEG's.
                const bool synch = data.getSynch();
                const int timeBeats = data.getTimeBeats();
                const int envMode = data.getEnvMode();
                struct VoiceState { int segment, position, length; bool active; };
                VoiceState voices[ZIRKMSEGData::maxVoices];
                for (int v = 0; v < ZIRKMSEGData::maxVoices; ++v)
                    voices[v] = { data.getVoiceSegment (v), data.getVoicePosition (v), data.getVoiceSegmentLength (v),
                                  data.getVoiceActive (v) };
                data.copyDataFrom (m_processor->getEngine().getSettings().msegCopyBuffer);
                data.setSynch (synch);
                data.setTimeBeats (timeBeats);
                data.setEnvMode (envMode);
                // A restored segment may lie past the end of a shorter pasted shape;
                // drawVoicePositions() skips such a voice.
                for (int v = 0; v < ZIRKMSEGData::maxVoices; ++v)
                    data.setVoiceDisplayState (voices[v].segment, voices[v].position, voices[v].length, v, voices[v].active);
                break;
            }
            default:
                return;
        }
    }
    // Also reached by items that stopped without an edit, which then cost one extra render.
    m_bNeedsRender = true;
    updateContent (false);
}

// Expects m_data to be set and the index to be in range; performMenuItem() checks both before
// calling.
void ZIRKMSEGEditor::showPositionEditor (int pointIndex, bool isX)
{
    const auto& pts = m_data->getControlPoints();
    const auto& point = pts[(size_t) pointIndex];
    const float value = (float) (isX ? point.xVal : point.yVal);
    updateMetrics();
    // Component coordinates, so the entry box opens at the point as it is drawn now; the metrics
    // are refreshed just before for that reason.
    const auto at = toComponent (point.xVal, point.yVal).roundToInt();
    juce::PopupMenu::dismissAllActiveMenus();
    ZIRKPositionEditor::launch (std::make_unique<ZIRKPositionEditor> (m_processor, value, this, isX, pointIndex), *this, at,
                                m_processor);
}

//==============================================================================
void ZIRKMSEGEditor::updateContent (bool force)
{
    if (m_data == nullptr || m_dataAudio == nullptr)
        return;
    // Forcing skips the tests for visibility and for a pending change. Without it, a hidden editor
    // returns with m_bNeedsRender still set, so a timer tick after it is shown again catches up.
    if (! force && ! (isShowing() && m_bNeedsRender))
        return;
    // Holds even when forced: there is nothing to draw into before the first layout.
    if (getWidth() <= 1 || getHeight() <= 1)
        return;
    render();
}

// Builds both images anew at the image size given by the metrics, in layers from back to front:
// background, beat grid, flags and segments with their points, fill, time texts and, on the
// overlay, the voices.
void ZIRKMSEGEditor::render()
{
    updateMetrics();
    const auto metrics = ZIRKModDisplayMetrics::of (*this);
    const int W = metrics.imageW, H = metrics.imageH;
    const auto background = colourOf (m_processor, ZIRKColours::displayBackgroundColourId);
    m_envelopeImage = juce::Image (juce::Image::RGB, W, H, true);
    m_overlayImage = juce::Image (juce::Image::RGB, W, H, true);
    {
        juce::Graphics go (m_overlayImage);
        go.fillAll (background);
    }

    juce::Graphics g (m_envelopeImage);
    g.fillAll (background);
    auto* theme = m_processor != nullptr ? m_processor->getCurrentZIRKLookAndFeel() : nullptr;
    // The text height follows the width, 12.8 at a draw width of 800, and never falls below 1.
    const auto font = (theme != nullptr ? theme->getRegularFont() : juce::Font()).withHeight (juce::jmax (1.0f, m_fDrawWidth * 0.016f));
    g.setFont (font);
    const float scale = (m_processor != nullptr ? m_processor->getPluginScaleWidth() : 1.0f) * m_fImageScaleW;

    // Copied up front, so that the long drawing below does not hold the lock.
    snapshotPoints();
    double total = 0.0;
    bool synch = false;
    {
        const juce::ScopedLock sl (m_data->getDataLock());
        total = m_data->calcTotalTime();
        synch = m_data->getSynch();
    }

    // Beat grid: one line per time division, whole beats opaque.
    if (synch && total > 0.0 && m_processor != nullptr)
    {
        auto& settings = m_processor->getEngine().getSettings();
        double bpm = settings.getHostBpm();
        // Written as a negated test so that NaN, for which every comparison is false, also falls
        // back to 120.
        if (! (bpm >= 3.0))
            bpm = 120.0;
        // Milliseconds per beat: 500 at 120 bpm.
        const double beat = 60000.0 / bpm;
        const double f = settings.getTimeBeatsFactor (m_data->getTimeBeats());
        // Number of time divisions in the envelope. A total of 2000 ms at 120 bpm with a factor of
        // 0.25 gives 2000 / (0.25 * 500) = 16.
        const double n = f > 0.0 ? total / (f * beat) : 0.0;
        // Lines closer than a pixel would only fill the picture.
        if (n > 0.0 && n <= (double) m_fDrawWidth)
        {
            // Divisions per beat: a factor of 0.25 makes every fourth line opaque. For a factor
            // above 1 the cast gives 0, and jmax lifts it to 1, so each line is opaque.
            const int step = juce::jmax (1, (int) (1.0 / f));
            const auto grid = colourOf (m_processor, ZIRKColours::gridColourId);
            for (int i = 0; i <= (int) n; ++i)
            {
                g.setColour (grid.withAlpha ((juce::uint8) (i % step == 0 ? 255 : 102)));
                // Divides by the exact n, not the whole one, so the spacing stays true to time.
                // With n = 2.5 the lines fall at 0, 0.4 and 0.8 of the width and none at the right
                // edge.
                const float x = (float) (i * (double) m_fDrawWidth / n) + m_fMarginLeft;
                g.drawLine (x, 0.0f, x, m_fDrawHeight, scale);
            }
        }
    }

    const int envMode = m_data->getEnvMode();
    // The fill closes on this line: the bottom in env mode 0, half height in the other modes.
    const float base = envMode == 0 ? m_fMarginTop + m_fDrawHeight : m_fMarginTop + m_fDrawHeight * 0.5f;
    const float top = m_fMarginTop;
    juce::Path outline;
    const auto flagColour = colourOf (m_processor, ZIRKColours::msegEditorFillColourId);
    const auto textColour = colourOf (m_processor, ZIRKColours::textColourId);
    const auto segmentColour = colourOf (m_processor, ZIRKColours::msegEditorLineColourId);
    const auto handleFill = colourOf (m_processor, ZIRKColours::msegEditorPointColourId);
    const auto handleLine = colourOf (m_processor, ZIRKColours::msegEditorSecondLineColourId);
    const auto pointColour = colourOf (m_processor, ZIRKColours::msegEditorSecondPointColourId);
    float Xp = 0.0f, Yp = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const auto& p = points[i];
        const float X = m_fMarginLeft + (float) p.xVal * m_fDrawWidth;
        const float Y = m_fMarginTop + (1.0f - (float) p.yVal) * m_fDrawHeight;
        const bool hovered = (int) i == m_iHoverIndex;

        if (p.isDecay || p.isLoopStart || p.isSustain || p.isMPELift)
        {
            g.setColour (flagColour);
            g.drawLine (X, top, X, top + m_fDrawHeight, 2.0f * scale);
            const float s = 18.0f * scale;
            juce::Path flag;
            flag.addTriangle (X, top, X, top + s, X + s, top + s * 0.5f);
            g.fillPath (flag);
            g.setColour (textColour);
            // One flag holds one letter, chosen in this order, so a point that is both loop start
            // and sustain shows L.
            const char* letter = p.isLoopStart ? "L" : p.isSustain ? "S" : p.isDecay ? "D" : "M";
            const float box = 14.0f * scale;
            g.drawText (letter, juce::Rectangle<float> (X + 2.0f, top + 2.0f, box, box), juce::Justification::centredLeft, false);
        }

        if (i == 0)
        {
            // Starts on the base line, so that the filled area reaches down to it below the first
            // point.
            outline.startNewSubPath (m_fMarginLeft, base);
            outline.lineTo (X, Y);
        }
        else
        {
            const float c = p.curvy;
            const bool rising = Y < Yp;
            juce::Path segment;
            segment.startNewSubPath (Xp, Yp);
            // Both control points of the cubic sit on one spot, which the bend moves from the low
            // corner at 0 to the high corner at 1. At 0.5 it is the midpoint and the segment is
            // straight. Rising from (0, 100) to (100, 0) with a bend of 0.75 puts it at (25, 25),
            // above the straight line.
            if (c > 1.0e-6f && c < 0.999999f)
            {
                const float Cy = juce::jmin (Y, Yp) + std::abs (Y - Yp) * (1.0f - c);
                const float Cx = rising ? Xp + (1.0f - c) * (X - Xp) : X - (1.0f - c) * (X - Xp);
                segment.cubicTo (Cx, Cy, Cx, Cy, X, Y);
                outline.cubicTo (Cx, Cy, Cx, Cy, X, Y);
            }
            else
            {
                // At either end of the range the curve becomes a right angle. With bend 0 a rising
                // segment stays low and jumps at its end, while a falling one drops at once; bend
                // 1 does the reverse.
                const bool towardsLow = c <= 1.0e-6f;
                const auto corner = towardsLow == rising ? juce::Point<float> (X, Yp) : juce::Point<float> (Xp, Y);
                segment.lineTo (corner);
                segment.lineTo (X, Y);
                outline.lineTo (corner);
                outline.lineTo (X, Y);
            }
            g.setColour (segmentColour);
            g.strokePath (segment, juce::PathStrokeType (scale));

            // The bend handle halfway along the drawn segment.
            const auto handle = segment.getPointAlongPath (segment.getLength() * 0.5f);
            const auto circle = juce::Rectangle<float> (m_fHitRadius, m_fHitRadius).withCentre (handle);
            g.setColour (hovered ? handleFill.contrasting (0.3f) : handleFill);
            g.fillEllipse (circle);
            g.setColour (handleLine);
            g.drawEllipse (circle, scale);
        }

        g.setColour (hovered ? pointColour.contrasting (0.3f) : pointColour);
        // The radius is used as the diameter here, so the area that takes a press reaches beyond
        // the visible disc.
        g.fillEllipse (juce::Rectangle<float> (m_fHitRadius, m_fHitRadius).withCentre ({ X, Y }));
        Xp = X;
        Yp = Y;
    }

    if (! points.empty())
    {
        outline.lineTo (m_fMarginLeft + m_fDrawWidth, base);
        outline.closeSubPath();
        // The colour fades out towards the base line: clear at the bottom in mode 0, and clear in
        // the middle with 0.4 at both ends in the other modes.
        juce::ColourGradient fill (segmentColour.withAlpha (envMode == 0 ? 0.0f : 0.4f), m_fMarginLeft, m_fDrawHeight,
                                   segmentColour.withAlpha (0.4f), m_fMarginLeft, m_fMarginTop, false);
        if (envMode != 0)
            fill.addColour (0.5, segmentColour.withAlpha (0.0f));
        g.setGradientFill (fill);
        g.fillPath (outline);
    }
    // Kept because drawVoicePositions() reads the curve's height from it, so it must be set before
    // that call.
    m_curvePath = outline;

    drawTimes (g, font);

    // Needs the finished picture and outline, so it runs last. The flags are cleared only after
    // everything has been drawn.
    drawVoicePositions();
    m_bNeedsRescale = false;
    m_bNeedsRender = false;
    ++renderCount;
    repaint();
}

// Writes the total and the attack, decay and release figures along the bottom edge, in four cells
// of equal width.
void ZIRKMSEGEditor::drawTimes (juce::Graphics& g, const juce::Font& font)
{
    const float W = (float) m_envelopeImage.getWidth(), H = (float) m_envelopeImage.getHeight();
    const float rowHeight = font.getHeight() + 2.0f;
    const float y = H - rowHeight;
    const float cell = W * 0.25f;
    const auto colour = colourOf (m_processor, ZIRKColours::textColourId);
    const auto& d = *m_data;
    double total;
    bool hasAttack, hasRelease;
    {
        const juce::ScopedLock sl (d.getDataLock());
        total = m_data->calcTotalTime();
        hasAttack = d.hasAttackSegment();
        hasRelease = d.hasReleaseSegment();
    }

    juce::String texts[4];
    // With sync on, the three sections are given in steps without a unit, while the total stays in
    // milliseconds.
    if (d.getSynch())
    {
        texts[0] = "Total   " + wholeNumberText (total) + " ms in " + timeBeatsToText ((float) d.getTimeBeats()) + " beats";
        texts[1] = "Attack  " + wholeNumberText (d.getAttackSteps());
        texts[2] = "Decay   " + wholeNumberText (d.getDecaySteps());
        texts[3] = "Release " + wholeNumberText (d.getReleaseSteps());
    }
    else
    {
        texts[0] = "Total   " + wholeNumberText (total) + " ms";
        texts[1] = "Attack  " + wholeNumberText (d.getAttackTime()) + " ms";
        texts[2] = "Decay   " + wholeNumberText (d.getDecayTime()) + " ms";
        texts[3] = "Release " + wholeNumberText (d.getReleaseTime()) + " ms";
    }
    for (int i = 0; i < 4; ++i)
    {
        // Attack and release are dimmed when the envelope has no such segment; the total and decay
        // keep full strength.
        const bool faint = (i == 1 && ! hasAttack) || (i == 3 && ! hasRelease);
        g.setColour (colour.withAlpha ((juce::uint8) (faint ? 76 : 255)));
        g.drawText (texts[i], juce::Rectangle<float> (cell * (float) i, y, cell, rowHeight), juce::Justification::centred, false);
    }
}

// Rebuilds the overlay from the finished envelope image and adds a line and a dot for each active
// voice. The curve itself is not drawn again, which makes this much cheaper than render().
void ZIRKMSEGEditor::drawVoicePositions()
{
    if (m_dataAudio == nullptr || m_data == nullptr || ! m_envelopeImage.isValid())
        return;
    if (! m_overlayImage.isValid())
        m_overlayImage = m_envelopeImage.createCopy();
    juce::Graphics g (m_overlayImage);
    // Wipes the markers of the previous pass, also when the return below means that no new ones
    // follow.
    g.drawImageAt (m_envelopeImage, 0, 0);
    if (m_fDrawWidth <= 0.0f || points.size() < 2 || m_processor == nullptr)
        return;

    // Clamped to the number of voices the data object has room for.
    const int voices = juce::jlimit (0, ZIRKMSEGData::maxVoices, m_processor->getEngine().getSettings().numberOfVoices.load());
    const float scale = m_processor->getPluginScaleWidth() * m_fImageScaleW;
    const auto colour = colourOf (m_processor, ZIRKColours::playPositionColourId);
    const auto lineColour = juce::Colour::fromFloatRGBA (colour.getFloatRed() * 0.6666667f, colour.getFloatGreen() * 0.6666667f,
                                                          colour.getFloatBlue() * 0.6666667f, 1.0f)
                                .withAlpha ((juce::uint8) 102);
    const auto dotColour = colour.withAlpha ((juce::uint8) 178);
    const int lastSegment = (int) points.size() - 1;
    for (int v = 0; v < voices; ++v)
    {
        if (! m_data->getVoiceActive (v))
            continue;
        const int s = m_data->getVoiceSegment (v);
        // A segment needs a point at both ends: with 4 points, only segments 0 to 2 can be drawn.
        if (s < 0 || s >= lastSegment)
            continue;
        const int pos = m_dataAudio->getVoicePosition (v);
        const int len = m_dataAudio->getVoiceSegmentLength (v);
        const double x0 = points[(size_t) s].xVal, x1 = points[(size_t) s + 1].xVal;
        // Interpolates between the two points: position 300 of 1200 in a segment from 0.2 to 0.6
        // gives 0.2 + 0.4 * 0.25 = 0.3. A length below 1 puts the marker at the segment's end
        // instead of dividing by zero.
        const double along = len >= 1 ? x0 + (x1 - x0) * juce::jlimit (0.0, 1.0, (double) pos / (double) len) : x1;
        const float x = m_fMarginLeft + (float) along * m_fDrawWidth;

        g.setColour (lineColour);
        g.drawLine (x, m_fMarginTop, x, m_fMarginTop + m_fDrawHeight, scale);

        // Where the envelope's outline crosses the line.
        for (juce::PathFlatteningIterator it (m_curvePath); it.next();)
        {
            // The iterator breaks the outline into short straight pieces. The one that spans x
            // gives the height; vertical pieces are skipped, since their width of zero would be
            // the divisor below.
            const float lo = juce::jmin (it.x1, it.x2), hi = juce::jmax (it.x1, it.x2);
            if (x < lo || x > hi || hi <= lo)
                continue;
            const float t = (x - it.x1) / (it.x2 - it.x1);
            const float y = it.y1 + (it.y2 - it.y1) * t;
            g.setColour (dotColour);
            g.fillEllipse (juce::Rectangle<float> (m_fHitRadius, m_fHitRadius).withCentre ({ x, y }));
            // The first crossing is the curve. Going on would also find the line that closes the
            // outline along the base.
            break;
        }
    }
}

void ZIRKMSEGEditor::paint (juce::Graphics& g)
{
    if (m_envelopeImage.isValid() && ! m_overlayImage.isValid())
        m_overlayImage = m_envelopeImage.createCopy();
    // After a resize the old picture is stretched to the new size as a stopgap until the next
    // render. Once rescaled, the sizes match, so later paints do not repeat the work.
    if (m_bNeedsRescale && m_envelopeImage.isValid()
        && (m_envelopeImage.getWidth() != juce::jmax (1, getWidth()) || m_envelopeImage.getHeight() != juce::jmax (1, getHeight())))
    {
        m_envelopeImage = m_envelopeImage.rescaled (juce::jmax (1, getWidth()), juce::jmax (1, getHeight()),
                                                    juce::Graphics::highResamplingQuality);
        m_overlayImage = m_envelopeImage.createCopy();
        drawVoicePositions();
    }
    else if (m_bVoiceDisplayChanged)
    {
        // The markers are redrawn at paint time, so several voice changes between two paints cost
        // a single pass.
        m_bVoiceDisplayChanged = false;
        drawVoicePositions();
    }
    // Stretched to fit because the image size follows the image scale and can differ from the
    // component's size.
    if (m_overlayImage.isValid())
        g.drawImage (m_overlayImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (colourOf (m_processor, ZIRKColours::displayBackgroundColourId));
}

void ZIRKMSEGEditor::resized()
{
    // Sets flags only, so a series of size changes does not trigger a render for each step.
    m_bNeedsRescale = true;
    m_bNeedsRender = true;
}

void ZIRKMSEGEditor::lookAndFeelChanged()
{
    // The theme's colours are baked into the images, so a repaint would not be enough. The render
    // is forced because nothing has marked the picture stale.
    if (m_processor != nullptr && m_processor->isUIInitialised())
        updateContent (true);
}

//==============================================================================
void ZIRKMSEGEditor::showSlidersForTimes()
{
    if (m_editor == nullptr || m_processor == nullptr)
        return;
    auto& registry = m_editor->getParameterControlRegistry();
    // The parameter ids count from 1, so editor number 0 serves the sliders ending in "_MSEG1".
    const juce::String n (m_iMSEGNo + 1);
    auto show = [&registry] (const juce::String& id, double value)
    {
        // Skips a control that is null or not a slider. Setting the value without notification
        // keeps the slider from reporting it back as a new edit.
        if (auto* slider = dynamic_cast<juce::Slider*> (registry.getParameterControl (id).control))
            slider->setValue (value, juce::dontSendNotification);
    };
    auto& d = *m_data;
    // The slider shows percent: a level of 0.65 appears as 65.
    show ("m_fSustainLevel_MSEG" + n, d.getSustainLevel() * 100.0);
    // Updates only the set that matches the sync state: times without it, steps with it.
    if (! d.getSynch())
    {
        show ("m_fAttackTime_MSEG" + n, d.getAttackTime());
        show ("m_fDecayTime_MSEG" + n, d.getDecayTime());
        show ("m_fReleaseTime_MSEG" + n, d.getReleaseTime());
    }
    else
    {
        auto& settings = m_processor->getEngine().getSettings();
        show ("m_fAttackSteps_MSEG" + n, d.convertTimeToSteps (d.getAttackTime(), settings));
        show ("m_fDecaySteps_MSEG" + n, d.convertTimeToSteps (d.getDecayTime(), settings));
        show ("m_fReleaseSteps_MSEG" + n, d.convertTimeToSteps (d.getReleaseTime(), settings));
    }
}

void ZIRKMSEGEditor::timerCallback()
{
    if (m_dataAudio == nullptr || m_data == nullptr)
        return;
    // Edits to the data reach the sliders here, on the timer, so several edits between two ticks
    // update them once.
    if (m_data->getParametersChanged())
    {
        showSlidersForTimes();
        m_data->clearParametersChanged();
        m_bNeedsRender = true;
    }
    // Both flags are passed along to be updated. m_bNeedsRender may already be set by the block
    // above or by a mouse edit.
    ZIRKModDisplay::takeAudioSideFlags (*m_dataAudio, *this, m_bNeedsRender, m_bVoiceDisplayChanged);
    if (m_bNeedsRender)
        updateContent (false);
}
