/*
 * Shows the sampler's sample as a waveform, lets the user select a range with the mouse and runs
 * the menu's edit and resample commands. Drawing has two stages: updateContent renders the part
 * inside the enclosing viewport into waveformImage, and updateOverlay copies that and adds frame,
 * play positions, selection and read-outs, so hover and playback need no new waveform. Resizes and
 * theme changes only set a flag that the timer acts on. The selection is held in inclusive sample
 * indices, with -1 for none, and is read back from the sound's pending loop at each render with
 * audio.
 */
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/editor/wavetable/ZIRKManualScaleEditor.h"
#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponentHeader.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// createMenu and handleMenuResult share these ids. 0 is left out because JUCE reports a dismissed
// menu with it, and the four patch items must stay consecutive, since their flags are computed
// from the distance to the first.
enum MenuItems
{
    selectAllItem = 1,
    clearAllItem = 8,
    cutOutItem = 9,
    trimItem = 10,
    reverseItem = 11,
    resampleItem = 15,
    resampleToSelectedItem = 16,
    resampleExactItem = 17,
    resampleFixedItem = 18,
    findZeroLoopItem = 19,
    firstCreatePatchItem = 20,
    lastCreatePatchItem = 23
};

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway (double v)
{
    return (int) std::round (v);
}

// Scales the three colour channels and leaves alpha alone, so a factor of 0.5 darkens without
// making the colour more transparent.
juce::Colour scaled (juce::Colour c, float k)
{
    return juce::Colour::fromFloatRGBA (c.getFloatRed() * k, c.getFloatGreen() * k, c.getFloatBlue() * k, c.getFloatAlpha());
}
} // namespace

ZIRKSamplerViewport::ZIRKSamplerViewport()
{
    setOpaque (true);
    setPaintingIsUnclipped (true);
    setComponentID ("samplerViewport");
    waveformImage = juce::Image (juce::Image::RGB, 400, 500, true);
    backgroundImage = juce::Image (juce::Image::RGB, 400, 500, true);
}

ZIRKSamplerViewport::~ZIRKSamplerViewport()
{
    stopTimer();
}

// Asked for afresh by each method rather than cached, so a newly loaded sample is picked up at the
// next call. It can be null, and callers test for that.
ZIRKSamplerSound::Ptr ZIRKSamplerViewport::getSound() const
{
    return editorComponent != nullptr ? editorComponent->getCurSamplerSound() : nullptr;
}

juce::Viewport* ZIRKSamplerViewport::getViewport() const
{
    return findParentComponentOfClass<juce::Viewport>();
}

juce::Colour ZIRKSamplerViewport::colour (int id) const
{
    auto* theme = editor != nullptr ? editor->getCurrentTheme()
                                    : (processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr);
    return ZIRKAudioProcessorEditor::themeColour (theme, id);
}

bool ZIRKSamplerViewport::isSnapOn() const
{
    auto* header = editorComponent != nullptr ? editorComponent->getSampleEditorHeader() : nullptr;
    return header != nullptr && header->snapToggle->getToggleState();
}

// true gives the zoom box, false the box for the number of positions.
juce::Slider* ZIRKSamplerViewport::headerSlider (bool scale) const
{
    auto* header = editorComponent != nullptr ? editorComponent->getSampleEditorHeader() : nullptr;
    if (header == nullptr)
        return nullptr;
    return scale ? header->wavScaleSlider.get() : header->wavPosSlider.get();
}

// The width is the zoom times the viewport's width: 4 at 800 pixels makes a view 3200 wide, which
// the viewport scrolls. Outside a viewport only the number is stored. A changed size reaches
// resized, which asks for the render.
void ZIRKSamplerViewport::setZoomFactor (int n)
{
    zoomFactor = n;
    if (auto* viewport = getViewport())
        setBounds (getX(), getY(), n * viewport->getWidth(), viewport->getHeight());
}

void ZIRKSamplerViewport::writeSelection (ZIRKSamplerSound& sound)
{
    // The sound's own check keeps a loop inside the sample.
    sound.setLoopPending (selectionStart, selectionEnd);
}

// The order matters: the loop is written first, because updateContent reads the selection back
// from the sound's loop and updateSelectionInfo estimates the frequency over it. The indices are
// inclusive, so a sample of length 1000 gives 0 to 999.
void ZIRKSamplerViewport::selectAll()
{
    if (auto sound = getSound())
    {
        selectionStart = 0;
        selectionEnd = sound->getLengthPending() - 1;
        writeSelection (*sound);
    }
    updateContent();
    updateSelectionInfo();
}

// Here too the sound's loop is dealt with before the redraw; a loop left in place would bring the
// selection back in updateContent.
void ZIRKSamplerViewport::clearSelection()
{
    if (auto sound = getSound())
    {
        selectionStart = selectionEnd = -1;
        sound->clearLoopPending();
    }
    updateContent();
    updateSelectionInfo();
}

// Takes over a range without writing it to the sound or redrawing. The next render replaces it
// with the sound's loop, so a range that should last has to be in the sound as well.
void ZIRKSamplerViewport::setSelection (int start, int end)
{
    if (getSound() == nullptr)
        return;
    selectionStart = start;
    selectionEnd = end;
    updateSelectionInfo();
}

// Derives the read-outs and the suggested number of positions from the selection. The frequency is
// estimated over the sound's loop and not over the fields here, so a changed selection has to be
// written to the sound first.
void ZIRKSamplerViewport::updateSelectionInfo()
{
    auto sound = getSound();
    if (sound == nullptr)
        return;
    const int n = sound->getLengthPending();
    const int start = selectionStart, end = selectionEnd;
    zeroCrossings = 0;
    // A selection from a longer sample can end past this one; the crossing count then stays 0 and
    // the positions box is left alone.
    if (end > n)
        return;
    if (end > start)
    {
        // The list is ascending: a drag over a long sample counts without a scan.
        const auto& crossings = sound->getZeroCrossings();
        // Counts the crossings from start up to but not including end: with crossings at 90, 106
        // and 150, a selection of 100 to 150 gives 1.
        zeroCrossings = (int) (std::lower_bound (crossings.begin(), crossings.end(), end)
                               - std::lower_bound (crossings.begin(), crossings.end(), start));
    }

    const int rate = sound->getSourceSampleRate();
    const double f = editorComponent != nullptr
                         ? (double) editorComponent->estimateFrequency (sound->getLoopStartPending(), sound->getLoopEndPending())
                         : 0.0;
    estimatedFrequency = f;
    if (f > 0.0)
    {
        crossingsPerCycle = 0;
        if (end - start <= 0 || zeroCrossings <= 0)
            estimatedFrequency = 0.0;
        else
        {
            // Intervals between crossings divided by the cycles in the selection. At a rate of
            // 44100, a span of 4410 samples, 100 Hz and 21 crossings this is 44100 * 20 / (4410 *
            // 100) = 2. A result of 0 means the estimate does not fit the counted crossings, and
            // the frequency falls back to 0.
            crossingsPerCycle = roundHalfAway ((double) rate * (zeroCrossings - 1) / ((double) (end - start) * f));
            if (crossingsPerCycle == 0)
                estimatedFrequency = 0.0;
        }
    }

    // A sound without a rate has no periods to count.
    int positions = 1;
    // Suggests one position per cycle: 4410 * 100 / 44100 = 10. The limits below turn a frequency
    // of 0 into 1 position and cap a long selection at 256.
    if (rate > 0)
        positions = (int) std::trunc ((double) (end - start) * estimatedFrequency / rate);
    positions = juce::jlimit (1, 256, positions);
    if (processor != nullptr)
        processor->setParameterText ("m_iWavWTPos", juce::String (positions), false);
    if (editorComponent != nullptr)
        editorComponent->resetEditSliders();
}

// Takes and returns a view column, though the crossings are sample indices. With 1000 samples over
// 500 columns, column 50 is sample 100; of the crossings 90 and 106 the second is nearer, 3
// columns against 5, so 53 comes back. Equal distances go to the later crossing, and a sound
// without crossings gives column 0.
double ZIRKSamplerViewport::nearestCrossing (const ZIRKSamplerSound& sound, double p) const
{
    const auto& crossings = sound.getZeroCrossings();
    const double spp = (double) sound.getLengthPending() / juce::jmax (1, getWidth());
    const double ppv = spp > 0.0 ? 1.0 / spp : 0.0;
    if (crossings.isEmpty())
        return 0.0;
    const double position = p * spp;
    int i = 0;
    // Stops at the first crossing behind the position, so i - 1 and i are its two neighbours. This
    // relies on the list being ascending.
    while (i < crossings.size() && (double) crossings.getUnchecked (i) <= position)
        ++i;
    int chosen;
    if (i == crossings.size())
        chosen = crossings.getLast();
    else if (i == 0)
        chosen = crossings.getFirst();
    else
    {
        const double before = std::abs (crossings.getUnchecked (i - 1) * ppv - p);
        const double after = std::abs (crossings.getUnchecked (i) * ppv - p);
        chosen = before < after ? crossings.getUnchecked (i - 1) : crossings.getUnchecked (i);
    }
    return chosen * ppv;
}

void ZIRKSamplerViewport::mouseDrag (const juce::MouseEvent& e)
{
    auto sound = getSound();
    if (editorComponent == nullptr || sound == nullptr || getWidth() <= 0)
        return;
    const int n = sound->getLengthPending();
    if (n <= 0)
        return;
    // Samples per view column, and its inverse below. The drag is worked out in columns and turned
    // into sample indices at the end.
    const double spp = (double) n / getWidth();
    const double ppv = 1.0 / spp;
    const bool snap = isSnapOn();
    // The view's own width: a scaled editor's screen pixels must not reach past the sample.
    const double lastColumn = getWidth() - 1;

    double down = juce::roundToInt (e.getMouseDownX());
    double cur = juce::roundToInt ((double) e.getDistanceFromDragStartX() + down);
    double left, right;
    // Shift moves one edge of the selection: right of its middle the end follows the mouse,
    // otherwise the start. With no selection both ends are -1, so the middle lies left of column
    // 0, and a mouse inside the view selects from the start of the sample up to itself.
    if (e.mods.isShiftDown())
    {
        double m = snap ? nearestCrossing (*sound, cur) : cur;
        const double middle = (selectionStart + selectionEnd + 1) * ppv / 2.0;
        if (m > middle)
        {
            left = selectionStart * ppv;
            right = m;
        }
        else
        {
            left = m;
            right = (selectionEnd + 1) * ppv;
        }
        left = juce::jmax (0.0, left);
        right = juce::jmin (lastColumn, right);
    }
    else
    {
        if (snap)
        {
            down = nearestCrossing (*sound, down);
            cur = nearestCrossing (*sound, cur);
        }
        cur = juce::jlimit (0.0, lastColumn, cur);
        left = juce::jmin (down, cur);
        right = juce::jmax (down, cur);
    }

    // The right edge is exclusive, hence the - 1 below. With 2 samples per column, columns 100 to
    // 200 give samples 200 to 399. Equal columns would end before they start and are widened to
    // one sample.
    int start = roundHalfAway (left * spp);
    int end = roundHalfAway (right * spp) - 1;
    if (start > end)
        end = start;
    // Never a loop end past the sample.
    start = juce::jlimit (0, n - 1, start);
    end = juce::jlimit (start, n - 1, end);
    selectionStart = start;
    selectionEnd = end;

    // updateSelectionInfo needs the loop written here. After it only the overlay is rebuilt, which
    // keeps a drag from rendering the waveform for each mouse event.
    writeSelection (*sound);
    updateSelectionInfo();
    if (! overlayImage.isValid() && waveformImage.isValid())
        overlayImage = waveformImage.createCopy();
    updateOverlay();
    repaint();
}

void ZIRKSamplerViewport::mouseDoubleClick (const juce::MouseEvent&)
{
    auto sound = getSound();
    if (sound == nullptr)
        return;
    // Toggles on the sound's loop: a double click clears an existing one and otherwise selects the
    // whole sample.
    if (sound->getHasLoopPending())
        clearSelection();
    else
        selectAll();
    updateSelectionInfo();
    updateContent();
}

void ZIRKSamplerViewport::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* viewport = getViewport();
    auto* scale = headerSlider (true);
    if (wheel.deltaY == 0.0f || viewport == nullptr || scale == nullptr)
        return;
    const auto visible = viewport->getViewArea();
    // Where the mouse is within the visible part, as a fraction. With 800 visible from 600 and the
    // mouse at 1000 it is 0.5; growing the view from 3200 to 4000 moves that point to 1250 and the
    // left edge to 1250 - 400 = 850.
    const double rel = visible.getWidth() > 0 ? (e.position.x - visible.getX()) / visible.getWidth() : 0.0;
    const double oldWidth = juce::jmax (1, getWidth());
    // The synchronous notification runs the header's sliderValueChanged, which leads to
    // setZoomFactor, so getWidth below already returns the new width. With a later notification
    // old and new width would be equal and the scroll position would not follow.
    scale->setValue (scale->getValue() + 5.0 * wheel.deltaY, juce::sendNotificationSync);
    const double newWidth = getWidth();
    // The sample under the mouse stays under it.
    viewport->setViewPosition ((int) std::trunc (e.position.x * newWidth / oldWidth - visible.getWidth() * rel), 0);
    renderRequest = true;
}

// A plain tile of fixed size; updateContent stretches it when there is no sample to show.
void ZIRKSamplerViewport::createBackground()
{
    backgroundImage = juce::Image (juce::Image::RGB, 400, 500, false);
    backgroundImage.clear (backgroundImage.getBounds(), colour (ZIRKColours::waveformBackgroundColourId));
}

// Renders the visible part of the waveform, or the plain background without a sample. While the
// view cannot be drawn it returns before renderRequest is cleared, so a pending request stays for
// the timer to try again.
void ZIRKSamplerViewport::updateContent()
{
    auto* viewport = getViewport();
    if (! isVisible() || getWidth() <= 1 || getHeight() <= 1 || processor == nullptr || viewport == nullptr
        || viewport->getViewWidth() == 0 || viewport->getWidth() <= 0 || viewport->getHeight() <= 0)
        return;

    const float g = juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto screen = viewport->getScreenBounds();
    // Screen pixels per component unit, so that the image keeps its sharpness when the editor is
    // scaled.
    pixelScaleX = (float) screen.getWidth() * g / (float) viewport->getWidth();
    pixelScaleY = (float) screen.getHeight() * g / (float) viewport->getHeight();
    if (! backgroundImage.isValid())
        createBackground();
    renderRequest = false;

    const auto visible = viewport->getViewArea();
    auto sound = getSound();
    auto* audio = sound != nullptr ? sound->getAudioDataPending() : nullptr;
    if (audio == nullptr || audio->getNumChannels() < 1)
    {
        const int w = juce::jmax (1, juce::roundToInt ((float) visible.getWidth() * g));
        const int h = juce::jmax (1, juce::roundToInt ((float) visible.getHeight() * g));
        waveformImage = backgroundImage.rescaled (w, h, juce::Graphics::mediumResamplingQuality);
        overlayImage = waveformImage.createCopy();
        renderedX0 = 0;
        renderedWidth = w;
        renderedHeight = h;
        renderedFullWidth = w;
        markerCount = 0;
        updateOverlay();
        repaint();
        return;
    }

    // The sound's loop is the master: a change made to it elsewhere reaches the view here.
    if (sound->getHasLoopPending())
    {
        selectionStart = sound->getLoopStartPending();
        selectionEnd = sound->getLoopEndPending();
    }
    else
        selectionStart = selectionEnd = -1;

    const int x0 = juce::roundToInt ((float) visible.getX() * pixelScaleX);
    const int w = juce::jmax (1, juce::roundToInt ((float) visible.getWidth() * pixelScaleX));
    const int h = juce::jmax (1, juce::roundToInt ((float) visible.getHeight() * pixelScaleY));
    // Width of the whole sample in image pixels. Columns are counted over this width, and
    // renderedX0 is the column at the image's left edge; updateOverlay uses both to place its
    // lines.
    const int fullWidth = juce::jmax (1, juce::roundToInt ((float) getWidth() * pixelScaleX));
    waveformImage = juce::Image (juce::Image::RGB, w, h, false);
    waveformImage.clear (waveformImage.getBounds(), colour (ZIRKColours::displayBackgroundColourId));
    renderedX0 = x0;
    renderedWidth = w;
    renderedHeight = h;
    renderedFullWidth = fullWidth;

    // One sample per column. The buffer is read where it is: only this thread resizes it.
    const int n = audio->getNumSamples();
    const float* x = audio->getReadPointer (0);
    const double spp = (double) n / fullWidth;
    const bool snap = isSnapOn();
    const float scaleHeight = processor->getPluginScaleHeight();
    const float fh = (float) h;

    juce::Graphics gr (waveformImage);
    juce::Path outline, fill, half;
    fill.startNewSubPath (0.0f, fh / 2.0f);
    half.startNewSubPath (0.0f, fh / 2.0f);
    markerCount = 0;
    int columns = 0;
    const int endColumn = juce::jmin (x0 + w, fullWidth);
    for (int px = x0; px < endColumn && n > 0; ++px)
    {
        const float lx = (float) (px - x0);
        const int index = juce::jlimit (0, n - 1, (int) std::trunc (px * spp));
        const float v = x[index];
        // Marks a sign change between the sample of this column and that of the next, or two zeros
        // in a row. Two samples are compared per column, so the markers show crossings at the
        // resolution of the screen and not of the sample.
        if (snap && px != endColumn - 1)
        {
            const int ia = (int) std::trunc (px * spp) + 1;
            const int ib = (int) std::trunc ((px + 1) * spp) + 1;
            if (ia < n && ib < n)
            {
                const float a = x[ia], b = x[ib];
                if ((a >= 0.0f && b < 0.0f) || (a <= 0.0f && b > 0.0f) || (a == 0.0f && b == 0.0f))
                {
                    gr.setColour (juce::Colour (0xff555555).withAlpha (0.5f));
                    gr.drawLine (lx, 0.0f, lx, fh, scaleHeight * pixelScaleY);
                    ++markerCount;
                }
            }
        }
        // Maps -1 to 1 onto the full height, upside down because y grows downwards: at a height of
        // 200 a value of 0.5 lands at 200 - 0.75 * 200 = 50. The half path has half the swing and
        // gets 75.
        const float y = fh - (v * 0.5f + 0.5f) * fh;
        if (columns == 0)
            outline.startNewSubPath (lx, y);
        else
            outline.lineTo (lx, y);
        fill.lineTo (lx, y);
        half.lineTo (lx, fh - (v * 0.25f + 0.5f) * fh);
        ++columns;
    }

    const auto line = colour (ZIRKColours::samplerLoopColourId);
    gr.setColour (juce::Colour::fromFloatRGBA (line.getFloatRed() / 1.1f, line.getFloatGreen() / 1.1f, line.getFloatBlue() / 1.1f,
                                               line.getFloatAlpha()));
    gr.strokePath (outline, juce::PathStrokeType (1.9f * scaleHeight * pixelScaleY, juce::PathStrokeType::mitered,
                                                  juce::PathStrokeType::butt));
    fill.lineTo ((float) columns, fh / 2.0f);
    fill.closeSubPath();
    half.lineTo ((float) columns, fh / 2.0f);
    half.closeSubPath();
    gr.setColour (colour (ZIRKColours::samplerLinesColourId).withAlpha (0.4f));
    gr.fillPath (fill);
    gr.setColour (colour (ZIRKColours::samplerLinesColourId).withAlpha (1.0f));
    gr.fillPath (half);

    updateOverlay();
    sizeChanged = false;
    repaint();
}

// Builds the overlay anew from the waveform each time, so old play positions and selection lines
// vanish without a render. Callers other than paint follow it with repaint.
void ZIRKSamplerViewport::updateOverlay()
{
    if (! waveformImage.isValid())
        return;
    // juce::Image shares its pixels on assignment; createCopy keeps the lines drawn here out of
    // waveformImage.
    if (! overlayImage.isValid() || overlayImage.getBounds() != waveformImage.getBounds())
        overlayImage = waveformImage.createCopy();
    const float t = juce::Desktop::getInstance().getGlobalScaleFactor();
    const float w = (float) overlayImage.getWidth(), h = (float) overlayImage.getHeight();
    juce::Graphics g (overlayImage);
    g.drawImageAt (waveformImage, 0, 0);

    g.setColour (scaled (colour (ZIRKColours::displayFrameColourId), hover ? 0.625f : 0.5f));
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, w - 1.0f, h - 1.0f), t);

    infoTexts.clear();
    auto sound = getSound();
    const int n = sound != nullptr ? sound->getLengthPending() : 0;
    if (sound == nullptr || sound->getAudioDataPending() == nullptr || n <= 0)
        return;
    const double W = renderedFullWidth;
    const double x0 = renderedX0;

    if (processor != nullptr)
    {
        auto& poly = processor->getEngine().getPoly();
        g.setColour (colour (ZIRKColours::playPositionColourId));
        for (const auto& slot : poly.grainDisplay)
        {
            // From sample position to image column: scaled to the full width, then shifted by the
            // left edge. Positions outside the visible part are skipped, and so is one exactly on
            // the left edge.
            const double x = slot.load() * W / n - x0;
            if (x > 0.0 && x < w)
                g.drawLine ((float) x, 0.0f, (float) x, h - t, t);
        }
    }

    if (selectionStart >= 0)
    {
        // The + 1 below puts the right line behind the last selected sample. With 1000 samples on
        // 2000 pixels and the image starting at 500, a selection of 300 to 399 is drawn from 100
        // to 300.
        const float x1 = (float) juce::jmax (selectionStart * W / n - x0, 0.0);
        const float x2 = (float) juce::jmin ((selectionEnd + 1) * W / n - x0, (double) w);
        g.setColour (juce::Colours::white);
        g.drawLine (x1, 0.0f, x2, 0.0f, t);
        g.drawLine (x1, h - t, x2, h - t, t);
        g.drawLine (x1, 0.0f, x1, h - t, t);
        g.drawLine (x2, 0.0f, x2, h - t, t);
    }

    juce::String count (selectionEnd < 0 ? 0 : selectionEnd - selectionStart + 1);
    if (selectionStart >= 0 && selectionEnd >= 0)
        count << " (" << selectionStart << "-" << selectionEnd << ")";
    infoTexts.add ("Samples " + count);
    infoTexts.add ("Zero crossings " + juce::String (zeroCrossings));
    std::ostringstream frequency;
    // Six significant digits: 440.1234 shows as 440.123.
    frequency << std::setprecision (6) << estimatedFrequency;
    infoTexts.add ("Estimated freq " + juce::String (frequency.str()) + " Hz");

    auto* theme = editor != nullptr ? editor->getCurrentTheme() : nullptr;
    const float fh = w * 0.016f;
    g.setFont ((theme != nullptr ? theme->getRegularFont() : juce::Font()).withHeight (fh));
    g.setColour (colour (ZIRKColours::samplerZeroCrossingColourId));
    // At a visible width of 1000 the three texts start at 0, 330 and 660.
    const double vw = juce::jmin (W, x0 + w) - x0;
    const int cw = (int) std::trunc (vw * 0.33);
    const int rowY = (int) std::trunc (h - fh - 2.0f), rowH = (int) std::trunc (fh + 2.0f);
    const int xs[] = { 0, cw, (int) std::trunc (vw * 0.66) };
    for (int i = 0; i < 3; ++i)
        g.drawText (infoTexts[i], xs[i], rowY, cw, rowH, juce::Justification::centred, false);
}

// Draws the overlay over the visible part only. Playback updates set overlayRequest and are worked
// off here, so several of them between two paints cost one rebuild.
void ZIRKSamplerViewport::paint (juce::Graphics& g)
{
    auto* viewport = getViewport();
    const auto visible = viewport != nullptr ? viewport->getViewArea() : getLocalBounds();
    if (! overlayImage.isValid() && waveformImage.isValid())
        overlayImage = waveformImage.createCopy();
    if (sizeChanged && waveformImage.isValid())
    {
        // Stretched until the next render.
        const float s = juce::Desktop::getInstance().getGlobalScaleFactor();
        waveformImage = waveformImage.rescaled (juce::jmax (1, juce::roundToInt ((float) visible.getWidth() * s)),
                                                juce::jmax (1, juce::roundToInt ((float) visible.getHeight() * s)),
                                                juce::Graphics::highResamplingQuality);
        overlayImage = waveformImage.createCopy();
        updateOverlay();
    }
    else if (overlayRequest)
    {
        overlayRequest = false;
        updateOverlay();
    }
    if (overlayImage.isValid())
        g.drawImage (overlayImage, visible.toFloat(), juce::RectanglePlacement::stretchToFit);
    else
        g.fillAll (colour (ZIRKColours::waveformBackgroundColourId));
}

void ZIRKSamplerViewport::resized()
{
    // Only flags are set, so a series of resizes costs at most one render per timer tick.
    sizeChanged = true;
    renderRequest = true;
}

void ZIRKSamplerViewport::lookAndFeelChanged()
{
    // The tile holds the theme's colour, so a new theme needs a new tile.
    createBackground();
    renderRequest = true;
}

void ZIRKSamplerViewport::timerCallback()
{
    if (processor == nullptr || ! processor->isInitialised())
        return;
    if (renderRequest)
    {
        updateContent();
        return;
    }
    if (auto playing = processor->getEngine().getPoly().getSamplerSound())
        if (playing->takePlaybackActivity())
        {
            overlayRequest = true;
            repaint();
        }
}

void ZIRKSamplerViewport::mouseMove (const juce::MouseEvent&)
{
    hover = true;
    updateOverlay();
    repaint();
}

void ZIRKSamplerViewport::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    updateOverlay();
    repaint();
}

juce::String ZIRKSamplerViewport::getTooltip()
{
    return "Click and drag to change selected area. Rightclick for menu.";
}

bool ZIRKSamplerViewport::isInterestedInFileDrag (const juce::StringArray& files)
{
    return namesAudioFile (files);
}

bool ZIRKSamplerViewport::namesAudioFile (const juce::StringArray& files)
{
    // One matching name is enough, and the comparison ignores case.
    for (const auto& f : files)
        for (auto* extension : { ".wav", ".aif", ".flac", ".mp3" })
            if (f.endsWithIgnoreCase (extension))
                return true;
    return false;
}

void ZIRKSamplerViewport::filesDropped (const juce::StringArray& files, int, int)
{
    if (editorComponent == nullptr || processor == nullptr || files.isEmpty())
        return;
    // The sound is handed to the synthesiser before selectAll below, which works on whatever
    // getSound returns by then.
    if (auto sound = editorComponent->loadSampleFile (files[0]))
        if (auto* synthSound = processor->getEngine().getPoly().getSynthSound())
            synthSound->addSamplerSoundChanged (sound.get());
    selectAll();
    refresh();
}

//==============================================================================
void ZIRKSamplerViewport::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;
    // The menu runs asynchronously and the view may be gone when a choice arrives; the SafePointer
    // is then null and the choice is dropped.
    juce::Component::SafePointer<ZIRKSamplerViewport> safe (this);
    auto menu = createMenu();
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(), [safe] (int result)
    {
        if (auto* self = safe.getComponent())
            self->handleMenuResult (result);
    });
}

juce::PopupMenu ZIRKSamplerViewport::createMenu()
{
    juce::PopupMenu menu;
    if (editor != nullptr)
        menu.setLookAndFeel (editor->getCurrentTheme());
    menu.addSectionHeader ("Select");
    menu.addItem (selectAllItem, "Select all (Ctrl + a)");
    menu.addItem (findZeroLoopItem, "Find zero loop");
    menu.addSeparator();
    menu.addSectionHeader ("Edit");
    juce::PopupMenu edits;
    edits.addItem (clearAllItem, "Clear all");
    edits.addItem (cutOutItem, "Cut out selection");
    edits.addItem (trimItem, "Trim to selection");
    edits.addItem (reverseItem, "Reverse selection");
    menu.addSubMenu ("Edit types", edits);
    menu.addSeparator();
    menu.addSectionHeader ("Resample");
    juce::PopupMenu resample;
    resample.addItem (resampleItem, "Resample selection to wavetable position(s)");
    resample.addItem (resampleToSelectedItem, "Resample selection to selected wavetable position(s)");
    resample.addItem (resampleExactItem, "Resample selection to exact number of wavetable position");
    resample.addItem (resampleFixedItem, "Resample selection with fixed number of samples");
    menu.addSubMenu ("Resample types", resample);
    menu.addSeparator();
    menu.addSectionHeader ("Create patch");
    juce::PopupMenu patches;
    patches.addItem (20, "Create mono (left channel) wavetable patch from sample selection");
    patches.addItem (21, "Create stereo wavetable patch from sample selection");
    patches.addItem (22, "Create mono (left channel) wavetable patch from sample selection (with freerunning LFO)");
    patches.addItem (23, "Create stereo wavetable patch from sample selection (with freerunning LFO)");
    menu.addSubMenu ("Create patch types", patches);
    return menu;
}

void ZIRKSamplerViewport::refresh()
{
    if (editorComponent != nullptr)
        editorComponent->updateAll (false);
}

void ZIRKSamplerViewport::handleMenuResult (int itemId)
{
    // editSample uses processor without a test of its own and relies on this one.
    if (itemId == 0 || processor == nullptr)
        return;
    switch (itemId)
    {
        case selectAllItem:
            selectAll();
            updateContent();
            updateSelectionInfo();
            break;
        case clearAllItem:
            processor->getEngine().getPoly().clearSamplerSoundChanged();
            refresh();
            break;
        case cutOutItem:
        case trimItem:
        case reverseItem:
            editSample (itemId);
            break;
        case findZeroLoopItem:
            if (editorComponent != nullptr)
                editorComponent->findZeroLoop();
            refresh();
            break;
        case resampleItem:
            if (editorComponent != nullptr)
                editorComponent->resampleSelectionToPositions (0, nullptr);
            refresh();
            break;
        case resampleToSelectedItem:
            resampleIntoEditedBank (false);
            break;
        case resampleExactItem:
            resampleIntoEditedBank (true);
            break;
        case resampleFixedItem:
            openScaleEditor();
            break;
        default:
            if (itemId >= firstCreatePatchItem && itemId <= lastCreatePatchItem && editorComponent != nullptr)
            {
                // Odd distances pick stereo, and the upper two items the free-running LFO: item 22
                // gives 2, so mono with a free-running LFO.
                const int k = itemId - firstCreatePatchItem;
                editorComponent->createPatchFromSample ((k & 1) != 0, k >= 2);
                refresh();
            }
            break;
    }
}

void ZIRKSamplerViewport::openScaleEditor()
{
    auto* positions = headerSlider (false);
    if (editorComponent == nullptr || processor == nullptr)
        return;
    // At least 1, because the selection length is divided by it below: 2048 samples over 4 cycles
    // suggest 512.
    const int n = juce::jmax (1, positions != nullptr ? (int) positions->getValue() : 1);
    auto scaleEditor = std::make_unique<ZIRKManualScaleEditor> (processor, editorComponent, this);
    if (editor != nullptr)
        scaleEditor->setLookAndFeel (editor->getCurrentTheme());
    scaleEditor->setSize ((int) (400.0f * processor->getPluginScaleWidth()), (int) (60.0f * processor->getPluginScaleHeight()));
    scaleEditor->setOpaque (true);
    scaleEditor->setCyclesText (juce::String (n));
    scaleEditor->setSamplesText (juce::String ((selectionEnd - selectionStart + 1) / n));
    auto& area = editorComponent->getSampleEditor();
    juce::CallOutBox::launchAsynchronously (std::move (scaleEditor),
                                            { 0, 0, waveformImage.getWidth(), waveformImage.getHeight() }, &area);
}

void ZIRKSamplerViewport::resampleIntoEditedBank (bool replaceTable)
{
    auto sound = getSound();
    auto* bank = editorComponent != nullptr ? editorComponent->getEditedOscillatorBank() : nullptr;
    auto* positions = headerSlider (false);
    // A null editor component also gives a null bank, so this test covers the uses of
    // editorComponent below. It stands before beginBackgroundEdit, so no early return leaves the
    // edit open.
    if (sound == nullptr || bank == nullptr)
        return;
    const int wanted = positions != nullptr ? (int) positions->getValue() : 1;

    bank->beginBackgroundEdit();
    auto table = bank->getEditableWavetable (false, false);
    if (replaceTable)
        table->clearPositions();
    if (selectionStart < 0 || selectionEnd < 0)
        selectAll();
    auto* audio = sound->getAudioDataPending();
    const int n = audio != nullptr ? audio->getNumSamples() : 0;
    if (n > 0 && audio->getNumChannels() > 0)
    {
        // A selection left from a longer sample reads only what this one has.
        const int start = juce::jlimit (0, n - 1, selectionStart);
        const int end = juce::jlimit (start, n - 1, selectionEnd);
        int first = 0, count = wanted;
        // Without replacing, the targets are the selected positions or else the current one: 3 to
        // 6 means 4 positions from 3 on. The number box counts only when the table is replaced.
        if (! replaceTable)
        {
            first = table->isMultiSelect() ? table->getSelectionStart() : editorComponent->getWtPos();
            const int last = table->isMultiSelect() ? table->getSelectionEnd() : first;
            count = last - first + 1;
        }
        editorComponent->resampleIntoPositions (*table, first, count, audio->getReadPointer (0) + start, end - start + 1, 0);
    }
    if (replaceTable)
    {
        // The voices never get a table without positions.
        if (table->getNumPositions() == 0)
            table->addPosition();
        table->selectSinglePosition (0);
    }
    else
        refresh();
    // The table is set on the bank only once it is filled, and before the background edit ends.
    bank->setWavetable (table);
    bank->endBackgroundEdit();
    if (replaceTable)
        refresh();
}

void ZIRKSamplerViewport::editSample (int itemId)
{
    auto sound = getSound();
    auto* synthSound = processor->getEngine().getPoly().getSynthSound();
    if (sound == nullptr || synthSound == nullptr)
        return;
    if (selectionStart < 0 || selectionEnd < 0)
        selectAll();

    const bool edited = synthSound->editChangedSamplerSound ([&] (ZIRKSamplerSound& s)
    {
        auto* audio = s.getAudioDataPending();
        const int n = audio != nullptr ? audio->getNumSamples() : 0;
        if (n <= 0)
            return;
        // A selection left from a longer sample is kept inside this one.
        const int start = juce::jlimit (0, n - 1, selectionStart);
        const int end = juce::jlimit (start, n - 1, selectionEnd);
        const int channels = audio->getNumChannels();
        if (itemId == reverseItem)
        {
            // std::reverse wants an end behind the last element, hence the + 1.
            for (int c = 0; c < channels; ++c)
                std::reverse (audio->getWritePointer (c) + start, audio->getWritePointer (c) + end + 1);
        }
        else
        {
            // With 1000 samples and a selection of 200 to 299, cutting leaves 900, taken from 0 to
            // 199 and 300 to 999, and trimming leaves the 100 selected. The result goes through a
            // second buffer, because shrinking first would lose samples still to be copied.
            const int length = itemId == cutOutItem ? n - (end - start + 1) : end - start + 1;
            juce::AudioBuffer<float> kept (channels, length);
            for (int c = 0; c < channels; ++c)
            {
                if (itemId == cutOutItem)
                {
                    if (start > 0)
                        kept.copyFrom (c, 0, *audio, c, 0, start);
                    if (n - end - 1 > 0)
                        kept.copyFrom (c, start, *audio, c, end + 1, n - end - 1);
                }
                else
                    kept.copyFrom (c, 0, *audio, c, start, length);
            }
            audio->setSize (channels, length, true, true, false);
            for (int c = 0; c < channels && length > 0; ++c)
                audio->copyFrom (c, 0, kept, c, 0, length);
        }
        s.setAudioChanged();
    });
    if (! edited)
        return;

    // Reversing keeps the length, so the selection still fits. After a cut or trim the old indices
    // no longer match the audio, and the whole new sample is selected.
    if (itemId == reverseItem)
        updateContent();
    else
    {
        selectAll();
        updateContent();
        updateSelectionInfo();
    }
    refresh();
}

void ZIRKSamplerViewport::setProcessor (ZIRKAudioProcessor* p)
{
    processor = p;
    rest.set (p != nullptr ? &p->getViewRest() : nullptr, *this);
}
