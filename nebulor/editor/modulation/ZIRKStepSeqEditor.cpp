/*
 * Draws one step sequencer as a curve over a time grid and lets the mouse set its bars.
 * updateContent renders grid, flags, curve and length text into m_envelopeImage and refreshes
 * m_metrics, on which the hit tests depend. drawVoicePositions then puts the playback line on a
 * copy, m_overlayImage, and paint shows that copy. Edits go into m_data, while m_dataAudio
 * supplies change flags and playback timing. The timer collects those flags and starts a render
 * when one is due.
 */
#include "nebulor/editor/modulation/ZIRKStepSeqEditor.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/modulation/ZIRKPositionEditor.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Upper limit for the grid loop, so that an extreme length cannot stall drawing. The spacing still
// follows the true length: at 8192 units the lines fill only the left half.
constexpr int maxGridLines = 4096;

// Reads a parameter in its own units, not normalised to 0..1. A missing processor or an unknown id
// gives 0.
float plainValue (ZIRKAudioProcessor* p, const juce::String& id)
{
    auto* v = p != nullptr ? p->getParameterTree().getRawParameterValue (id) : nullptr;
    return v != nullptr ? v->load() : 0.0f;
}

} // namespace

ZIRKStepSeqEditor::ZIRKStepSeqEditor (ZIRKAudioProcessor* processor, ZIRKMSEGData* data, ZIRKMSEGData* dataAudio)
    : ZIRKModDisplayComponent (processor), m_data (data), m_dataAudio (dataAudio)
{
    setOpaque (true);
    startTimer (timerPeriodMs);
}

ZIRKStepSeqEditor::~ZIRKStepSeqEditor() = default;

int ZIRKStepSeqEditor::stepCount() const
{
    return m_data != nullptr ? m_data->getNumSteps() : 0;
}

// Zero-based and clamped, so that the number plus one is a usable suffix for the parameter ids in
// updateContent, whatever the data holds.
int ZIRKStepSeqEditor::stepSeqNumber() const
{
    return m_data != nullptr ? juce::jlimit (0, CZIRKSettings::numStepSeqs - 1, m_data->getStepSeqNumber()) : 0;
}

juce::String ZIRKStepSeqEditor::getTooltip()
{
    return "Left mouse drag up/down: choose step height / velocity. Right click: enter value manually.";
}

// Finds the step under a mouse position, or -1. Only x counts, so a press above or below a bar
// still hits its column. The metrics are in image pixels and the mouse in component units, hence
// the division by scaleW. With drawWidth 800, scaleW 2, marginLeft 20 and 16 steps, a column is 25
// wide: x = 70 gives rel 60 and step 2, while x = 60 gives rel 50, a border, and -1.
int ZIRKStepSeqEditor::stepAt (juce::Point<int> position) const
{
    const int n = stepCount();
    if (n <= 0 || m_metrics.drawWidth <= 0.0f)
        return -1;
    const float column = m_metrics.drawWidth / ((float) n * m_metrics.scaleW);
    const float rel = (float) position.x - m_metrics.marginLeft / m_metrics.scaleW;
    const int i = (int) std::floor (rel / column);
    if (i < 0 || i >= n)
        return -1;
    // On a column border no step is hit.
    return (float) i * column < rel && rel < (float) (i + 1) * column ? i : -1;
}

float ZIRKStepSeqEditor::heightAt (juce::Point<int> position) const
{
    const float drawHeight = m_metrics.drawHeight / m_metrics.scaleH;
    if (drawHeight <= 0.0f)
        return 0.0f;
    // Screen y grows downwards, so the top of the drawing area is 1 and the bottom 0. With a top
    // margin of 10, a height of 200 and scale 1, y = 60 gives 1 - 50 / 200 = 0.75. Positions
    // beyond the area are clamped, so dragging past an edge reaches the full or the zero height.
    const float v = 1.0f - ((float) position.y - m_metrics.marginTop / m_metrics.scaleH) / drawHeight;
    return juce::jlimit (0.0f, 1.0f, v);
}

// Needs a non-null m_data; both mouse handlers test it before they call.
void ZIRKStepSeqEditor::setBar (int step, float height)
{
    // The data rebuilds its points with its own glide and gate under its lock, and flags itself
    // changed for the engine's take-over at the next block end.
    m_data->setBarHeight (step, height);
}

void ZIRKStepSeqEditor::mouseDown (const juce::MouseEvent& e)
{
    if (m_data == nullptr)
        return;
    const auto mods = e.mods;
    const auto at = e.getPosition();
    const int step = stepAt (at);
    if (step >= 0)
    {
        if (mods.isLeftButtonDown())
            setBar (step, heightAt (at));
        repaint();
    }
    // Remembers whether the press landed on a step; -1 keeps the following drag from editing.
    if (mods.isLeftButtonDown() || mods.isRightButtonDown() || mods.isCtrlDown())
        m_iDragIndex = step;
    if (mods.isRightButtonDown())
        showContextMenu (step, at);
}

void ZIRKStepSeqEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (m_data == nullptr)
        return;
    // The index only tells that the drag began on a step. The bar that is written is the one now
    // under the mouse, so one sweep can shape several bars.
    if (m_iDragIndex >= 0)
    {
        const juce::Point<int> at (e.getMouseDownX() + e.getDistanceFromDragStartX(),
                                   e.getMouseDownY() + e.getDistanceFromDragStartY());
        const int step = stepAt (at);
        if (step >= 0)
            setBar (step, heightAt (at));
    }
    // Shows the picture as last rendered; a new height appears in it only after the next
    // updateContent.
    repaint();
}

void ZIRKStepSeqEditor::mouseUp (const juce::MouseEvent&)
{
    m_iDragIndex = -1;
}

// Outlines the column under the mouse. The outline is drawn into the envelope image itself, so a
// forced render comes first to wipe the former one and to bring the metrics up to date. Off the
// steps, that render is all that happens.
void ZIRKStepSeqEditor::mouseMove (const juce::MouseEvent& e)
{
    updateContent (true);
    const int step = stepAt (e.getPosition());
    const int n = stepCount();
    if (step < 0 || n <= 0 || ! m_envelopeImage.isValid())
        return;
    {
        // The inner block ends this graphics context before the image is copied.
        juce::Graphics g (m_envelopeImage);
        g.setColour (ZIRKModDisplay::dimmed (colour (ZIRKColours::displayFrameColourId), 1.0f / 1.7f,
                                             colour (ZIRKColours::displayFrameColourId).getAlpha()));
        const float w = m_metrics.drawWidth / (float) n;
        g.drawRect (juce::Rectangle<float> (m_metrics.marginLeft + (float) step * w, m_metrics.marginTop, w, m_metrics.drawHeight), 1.0f);
    }
    m_overlayImage = m_envelopeImage.createCopy();
    drawVoicePositions();
    repaint();
}

void ZIRKStepSeqEditor::mouseExit (const juce::MouseEvent&)
{
    // Rendering afresh is what removes the column outline.
    updateContent (true);
}

juce::PopupMenu ZIRKStepSeqEditor::buildContextMenu (int step) const
{
    juce::PopupMenu menu;
    // Off the steps there is no bar to type a value for.
    if (step >= 0)
        menu.addItem (1, "Type in y value", true, false);
    return menu;
}

void ZIRKStepSeqEditor::showContextMenu (int step, juce::Point<int> at)
{
    auto menu = buildContextMenu (step);
    if (menu.getNumItems() == 0)
        return;
    menu.setLookAndFeel (&getLookAndFeel());
    juce::Component::SafePointer<ZIRKStepSeqEditor> self (this);
    // The menu returns at once and the callback runs later, perhaps after the editor has been
    // deleted, hence the safe pointer and the captured copies of step and position. A dismissed
    // menu reports 0.
    menu.showMenuAsync (juce::PopupMenu::Options()
                            .withTargetComponent (this)
                            .withTargetScreenArea (juce::Rectangle<int> (1, 1).withPosition (
                                juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt())),
                        [self, step, at] (int result)
                        {
                            if (result != 1 || self == nullptr)
                                return;
                            self->openValueEditor (step, at);
                            self->updateContent (false);
                        });
}

void ZIRKStepSeqEditor::openValueEditor (int step, juce::Point<int> at)
{
    // The step is tested again because the number of steps may have changed while the menu was
    // open.
    if (m_data == nullptr || step < 0 || step >= stepCount())
        return;
    // The box keeps a safe pointer to this editor: once it is gone, OK writes nothing.
    ZIRKPositionEditor::launch (std::make_unique<ZIRKPositionEditor> (m_processor, m_data->getBarHeight (step), this, m_data, step),
                                *this, at, m_processor);
}

// Renders the whole picture. Without force it works only when a render is due and the editor is
// showing. The early returns leave m_bNeedsRender set, so a hidden or still tiny editor is
// rendered on a later call.
void ZIRKStepSeqEditor::updateContent (bool force)
{
    if (m_data == nullptr || m_dataAudio == nullptr)
        return;
    if (! (force || (isShowing() && m_bNeedsRender)))
        return;
    if (getWidth() <= 1 || getHeight() <= 1)
        return;

    m_metrics = ZIRKModDisplayMetrics::of (*this);
    const auto& m = m_metrics;
    const float scale = lineScale();
    const float top = m.marginTop, bottom = m.marginTop + m.drawHeight;

    ZIRKModDisplay::resetImages (m, colour (ZIRKColours::displayBackgroundColourId), m_envelopeImage, m_overlayImage);
    juce::Graphics g (m_envelopeImage);
    const auto font = ZIRKModDisplay::font (m_processor, m);
    g.setFont (font);

    // The points, copied under the data's lock: the engine's parameter handler may rebuild them.
    int n;
    {
        const juce::ScopedLock sl (m_data->getDataLock());
        m_points = m_data->getControlPoints();
        n = m_data->getNumSteps();
    }

    // Timing of this sequencer.
    const auto k = juce::String (stepSeqNumber() + 1);
    const bool synced = plainValue (m_processor, "m_bStepSeqSynch_STEPSEQ" + k) != 0.0f;
    const int division = (int) plainValue (m_processor, "m_uStepSeqTimeBeats_STEPSEQ" + k);
    const float speed = plainValue (m_processor, "m_fStepSeqSpeed_STEPSEQ" + k);
    const double factor = m_processor != nullptr ? m_processor->getEngine().getSettings().getTimeBeatsFactor (division) : 0.0;

    const auto grid = colour (ZIRKColours::gridColourId);
    m_gridLines.clear();
    const double length = synced ? (double) n * factor : (double) n * (double) speed * 0.001;
    if (length > 0.0)
    {
        const int lines = (int) std::min ((double) maxGridLines, length);
        for (int i = 0; i <= lines; ++i)
        {
            const float x = m.marginLeft + (float) ((double) i * m.drawWidth / length);
            // When synced, each fourth line is drawn at full strength.
            const int alpha = synced ? (i % 4 == 0 ? 255 : 102) : 153;
            g.setColour (grid.withAlpha ((juce::uint8) alpha));
            g.drawLine (x, top, x, bottom, 1.0f);
            m_gridLines.emplace_back (x, alpha);
        }
    }

    // Flags, segments and the fill outline.
    const auto flagColour = colour (ZIRKColours::stepSeqEditorFill1ColourId);
    const auto letterColour = colour (ZIRKColours::stepSeqEditorFill3ColourId);
    const auto curveColour = colour (ZIRKColours::stepSeqEditorFill2ColourId);
    juce::Path fillPath;
    fillPath.setUsingNonZeroWinding (true);
    const juce::PathStrokeType stroke (scale, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    float xp = 0.0f, yp = 0.0f;
    for (size_t i = 0; i < m_points.size(); ++i)
    {
        const auto& p = m_points[i];
        const float x = m.marginLeft + (float) p.xVal * m.drawWidth;
        const float y = m.marginTop + (1.0f - (float) p.yVal) * m.drawHeight;
        if (p.isDecay || p.isSustain || p.isLoopStart)
        {
            g.setColour (flagColour);
            g.drawLine (x, top, x, bottom, 2.0f * scale);
            const float s = 18.0f * scale;
            juce::Path triangle;
            triangle.addTriangle (x, top, x, top + s, x + s, top + s * 0.5f);
            g.fillPath (triangle);
            g.setColour (letterColour);
            const float side = 14.0f * scale;
            // A point with several roles shows one letter: loop start wins over sustain, and
            // sustain over decay.
            g.drawText (p.isLoopStart ? "L" : (p.isSustain ? "S" : "D"), juce::Rectangle<float> (x + 2.0f, top + 2.0f, side, side),
                        juce::Justification::centredLeft, false);
        }
        if (i == 0)
        {
            fillPath.startNewSubPath (m.marginLeft, bottom);
            fillPath.lineTo (x, y);
        }
        else
        {
            // The curve value bends the segment from the previous point. At 0.5 the control point
            // lies halfway and the line is straight; towards 0 or 1 it moves into one of the two
            // corners.
            const float c = p.curvy;
            const bool rises = y < yp;
            juce::Path segment;
            segment.startNewSubPath (xp, yp);
            // Draws a right-angled step through the given corner. Stroke and fill outline get the
            // same points, so they cannot drift apart.
            auto lineVia = [&] (float cx, float cy)
            {
                segment.lineTo (cx, cy);
                segment.lineTo (x, y);
                fillPath.lineTo (cx, cy);
                fillPath.lineTo (x, y);
            };
            if (c > 1e-6f && c < 0.999999f)
            {
                // A segment rising from (0, 200) to (100, 100) with c = 0.25 gets cy = 100 + 100 *
                // 0.75 = 175 and cx = 75, towards the lower right corner. The limits below use
                // exactly that corner, (x, yp), so the shape does not jump at the threshold.
                const float cy = std::min (y, yp) + std::abs (y - yp) * (1.0f - c);
                const float cx = rises ? xp + (1.0f - c) * (x - xp) : x - (1.0f - c) * (x - xp);
                segment.cubicTo (cx, cy, cx, cy, x, y);
                fillPath.cubicTo (cx, cy, cx, cy, x, y);
            }
            else if (c <= 1e-6f)
                rises ? lineVia (x, yp) : lineVia (xp, y);
            else
                rises ? lineVia (xp, y) : lineVia (x, yp);
            g.setColour (curveColour);
            g.strokePath (segment, stroke);
        }
        xp = x;
        yp = y;
    }
    // Brings the outline down to the baseline and back to its start, so that the area under the
    // curve can be filled.
    fillPath.lineTo (m.marginLeft + m.drawWidth, bottom);
    fillPath.closeSubPath();
    g.setGradientFill (juce::ColourGradient (curveColour.withAlpha ((juce::uint8) 0), m.marginLeft, bottom,
                                             curveColour.withAlpha ((juce::uint8) 128), m.marginLeft, top, false));
    g.fillPath (fillPath);
    // Kept for drawVoicePositions, which looks up the curve's height in it and is called further
    // down.
    m_curvePath = fillPath;

    // Length of the whole sequence.
    const int p = (int) font.getHeight();
    // Beats are rounded to the nearest whole number; seconds are turned into whole milliseconds,
    // so 2.0 reads as 2000 ms.
    m_lengthText = synced ? juce::String ((int) (length + 0.5)) + " beats" : juce::String ((int) (length * 1000.0)) + " ms";
    g.setColour (colour (ZIRKColours::textColourId));
    g.drawText (m_lengthText, juce::Rectangle<int> ((int) (0.8f * (float) m.imageW), (int) ((float) m.imageH - (float) p - 2.0f),
                                                    (int) (0.2f * (float) m.imageW - m.marginLeft), p + 2),
                juce::Justification::centredRight, false);

    drawVoicePositions();
    // Cleared only now that the picture is complete and has the current size.
    m_bNeedsRender = false;
    m_bNeedsRescale = false;
    ++m_renderCount;
    repaint();
}

// Puts the playback line and dot of voice 0 on the overlay alone, so m_envelopeImage stays free of
// them and can serve again for the next position. m_playbackX stays at -1 when no line is drawn.
void ZIRKStepSeqEditor::drawVoicePositions()
{
    m_playbackX = -1.0f;
    if (m_dataAudio == nullptr || m_data == nullptr || ! m_envelopeImage.isValid())
        return;
    if (! m_overlayImage.isValid() || m_overlayImage.getBounds() != m_envelopeImage.getBounds())
        m_overlayImage = m_envelopeImage.createCopy();
    juce::Graphics g (m_overlayImage);
    g.drawImageAt (m_envelopeImage, 0, 0);

    const auto& m = m_metrics;
    const int s = m_data->getVoiceSegment (0);
    const int last = (int) m_points.size() - 1;
    // The segment runs from point s to s + 1, so the last point cannot start one.
    if (m.drawWidth <= 0.0f || s < 0 || s >= last)
        return;
    const double played = m_dataAudio->getVoicePosition (0);
    const double len = m_dataAudio->getVoiceSegmentLength (0);
    const double x0 = m_points[(size_t) s].xVal, x1 = m_points[(size_t) s + 1].xVal;
    // Interpolates between the segment's two points. With x from 0.25 to 0.5 and 100 played out of
    // 200, the result is 0.375, or 300 in a drawWidth of 800. A segment without length is placed
    // at its end, which avoids dividing by zero.
    const double x = (len > 0.0 ? x0 + (x1 - x0) * played / len : x1) * m.drawWidth;
    const float lineX = m.marginLeft + (float) x;
    m_playbackX = lineX;

    const float scale = lineScale();
    const auto indicator = colour (ZIRKColours::playPositionColourId);
    g.setColour (ZIRKModDisplay::dimmed (indicator, 0.6666667f, 102));
    g.drawLine (lineX, m.marginTop, lineX, m.marginTop + m.drawHeight, scale);

    // The dot sits where the line first crosses the curve's outline.
    for (juce::PathFlatteningIterator it (m_curvePath); it.next();)
    {
        const float ax = it.x1, bx = it.x2;
        // Pieces may run left or right, so both directions are tested; a vertical piece takes its
        // starting y. The baseline closes the outline and comes last, so the curve is found before
        // it.
        if ((ax <= lineX && lineX <= bx) || (bx <= lineX && lineX <= ax))
        {
            const float t = bx != ax ? (lineX - ax) / (bx - ax) : 0.0f;
            const float y = it.y1 + (it.y2 - it.y1) * t;
            const float d = 8.0f * scale;
            g.setColour (indicator.withAlpha ((juce::uint8) 178));
            g.fillEllipse (lineX - d * 0.5f, y - d * 0.5f, d, d);
            break;
        }
    }
}

void ZIRKStepSeqEditor::paint (juce::Graphics& g)
{
    if (! m_overlayImage.isValid() && m_envelopeImage.isValid())
        m_overlayImage = m_envelopeImage.createCopy();
    // m_bNeedsRescale stays set until the next render, and the size test keeps an already
    // stretched picture from being stretched again on each paint.
    if (m_bNeedsRescale && m_envelopeImage.isValid()
        && (m_envelopeImage.getWidth() != getWidth() || m_envelopeImage.getHeight() != getHeight()))
    {
        // Resized and not yet rendered: the old picture, stretched.
        m_envelopeImage = m_envelopeImage.rescaled (std::max (1, getWidth()), std::max (1, getHeight()), juce::Graphics::highResamplingQuality);
        m_overlayImage = m_envelopeImage.createCopy();
        drawVoicePositions();
    }
    else if (m_bVoiceDisplayChanged)
    {
        m_bVoiceDisplayChanged = false;
        drawVoicePositions();
    }
    drawPicture (g, m_overlayImage);
}

// Only sets flags: the costly render is left to the timer, and paint bridges the time with the
// stretched picture.
void ZIRKStepSeqEditor::resized()
{
    m_bNeedsRender = true;
    m_bNeedsRescale = true;
}

void ZIRKStepSeqEditor::timerCallback()
{
    if (m_dataAudio == nullptr)
        return;
    // Brings in what has changed on the audio side. The render flag is used just below, while the
    // voice flag waits for paint, which then moves only the playback line.
    ZIRKModDisplay::takeAudioSideFlags (*m_dataAudio, *this, m_bNeedsRender, m_bVoiceDisplayChanged);
    if (m_bNeedsRender)
        updateContent (false);
}
