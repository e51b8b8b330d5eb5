/*
 * Draws an LFO's curve with its time grid and marks the current LFO values on top. The timer
 * compares the live parameters with the settings last drawn and renders the curve again only when
 * they differ. Rendering fills the wave image; drawVoicePositions() then puts that image and the
 * markers into the overlay image, which is what paint() shows. This split lets the markers move
 * without the curve being computed again. The settings and metrics stored by a render are reused
 * by the marker code, so both layers agree on mode and scale.
 */
#include "nebulor/editor/modulation/ZIRKLFOEditor.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
// Never more grid lines than this, whatever tempo and ramp ask for.
constexpr int maxGridLines = 4096;

// Index into a cycle for any position, negative phases included.
int wrapIndex (double position)
{
    // Converting an infinite or undefined number to int has no defined result, so such positions
    // read entry 0.
    if (! std::isfinite (position))
        return 0;
    // The remainder keeps the sign of the position, so a negative one gets a full cycle added:
    // -0.5 floors to -1 and reads the last entry.
    const double wrapped = std::fmod (std::floor (position), (double) ZIRKLFOEditor::tableSize);
    const int i = (int) (wrapped < 0.0 ? wrapped + ZIRKLFOEditor::tableSize : wrapped);
    return juce::jlimit (0, ZIRKLFOEditor::tableSize - 1, i);
}
} // namespace

ZIRKLFOEditor::ZIRKLFOEditor (ZIRKAudioProcessor* processor, const juce::String& lfoName)
    : ZIRKModDisplayComponent (processor), m_lfoName (lfoName)
{
    // Voices start hidden and appear only once updateVoiceValues() finds them sounding.
    m_bVoiceHidden.fill (true);
    // The name sets the index: "LFO3" gives 2, and the parameter ids below add the one back to end
    // in "_LFO3".
    for (int i = 0; i < CZIRKSettings::numLFOs; ++i)
        if (lfoName == "LFO" + juce::String (i + 1))
            m_lfoIndex = i;

    if (m_processor != nullptr && m_lfoIndex >= 0)
    {
        auto& tree = m_processor->getParameterTree();
        const auto n = juce::String (m_lfoIndex + 1);
        // The tree owns these atomics and returns null for an id it does not know, which
        // readSettings() reads as zero.
        m_pPerVoice = tree.getRawParameterValue ("m_bLFOPerVoice_LFO" + n);
        m_pWave = tree.getRawParameterValue ("m_uLFOWave_LFO" + n);
        m_pRamp = tree.getRawParameterValue ("m_fLFORamp_LFO" + n);
        m_pFreq = tree.getRawParameterValue ("m_fLFOFreq_LFO" + n);
        m_pPolarity = tree.getRawParameterValue ("m_uLFOPolarity_LFO" + n);
        m_pSynch = tree.getRawParameterValue ("m_bLFOSynch_LFO" + n);
        m_pTimeBeats = tree.getRawParameterValue ("m_uLFOTimeBeats_LFO" + n);
        m_pPhase = tree.getRawParameterValue ("m_fLFOPhase_LFO" + n);
    }

    // The noise and sample-and-hold pictures differ per instance but stay still while it lives.
    juce::Random random (juce::Time::currentTimeMillis() / 1000);
    for (int i = 0; i < tableSize; ++i)
    {
        m_noiseTable[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
        const float value = random.nextFloat() * 2.0f - 1.0f;
        // Each pair is a hold length from 0 to 1023, in units of a 1024-step cycle, and a level
        // from -1 up to 1.
        m_sampleHoldTable[(size_t) i] = { (int) (random.nextFloat() * 1024.0f), value };
    }
    setOpaque (true);
}

ZIRKLFOEditor::~ZIRKLFOEditor() = default;

ZIRKLFOSettings ZIRKLFOEditor::readSettings() const
{
    ZIRKLFOSettings s;
    if (m_processor == nullptr || m_lfoIndex < 0)
        return s;
    // The values are loaded one by one, so a snapshot can mix old and new ones while parameters
    // change; the next timer tick compares again.
    auto load = [] (std::atomic<float>* p) { return p != nullptr ? p->load() : 0.0f; };
    s.index = m_lfoIndex;
    s.perVoice = load (m_pPerVoice) == 1.0f;
    s.wave = (int) load (m_pWave);
    s.ramp = load (m_pRamp);
    s.frequency = load (m_pFreq);
    s.polarity = (int) load (m_pPolarity);
    s.synch = load (m_pSynch) == 1.0f;
    s.timeBeats = (int) load (m_pTimeBeats);
    s.phase = load (m_pPhase);
    const auto& settings = m_processor->getEngine().getSettings();
    double bpm = settings.getHostBpm();
    // Written as a negation so that an undefined tempo falls back to 120 as well. At 120 a beat
    // lasts 0.5 seconds, so a division factor of 4 gives a period of 2 seconds.
    if (! (bpm >= 3.0))
        bpm = 120.0;
    // The current division, so a changed division draws right at the first render.
    s.period = settings.getTimeBeatsFactor (s.timeBeats) * 60000.0 / bpm * 0.001;
    return s;
}

int ZIRKLFOEditor::voiceCount() const
{
    if (m_processor == nullptr)
        return 0;
    // The per-voice arrays have maxVoices entries, so the count is clamped before it is used as a
    // loop limit.
    return juce::jlimit (0, maxVoices, m_processor->getEngine().getSettings().numberOfVoices.load());
}

bool ZIRKLFOEditor::voicePlays (int voice) const
{
    return m_processor != nullptr && m_processor->getEngine().getPoly().getSynthesiser().isVoiceSounding (voice);
}

void ZIRKLFOEditor::updateContent (bool force)
{
    // A forced call draws even while the component is hidden. Otherwise a pending change waits
    // until it is showing.
    if (! (force || (isShowing() && m_bNeedsRender)))
        return;
    // Returning here leaves m_bNeedsRender as it was, so a pending render is tried again once
    // there is room.
    if (getWidth() < 2 || getHeight() < 2)
        return;

    m_metrics = ZIRKModDisplayMetrics::of (*this);
    const auto& m = m_metrics;
    const float mid = m.drawHeight * 0.5f;

    ZIRKModDisplay::resetImages (m, colour (ZIRKColours::displayBackgroundColourId), m_waveImage, m_overlayImage);
    juce::Graphics g (m_waveImage);
    const auto font = ZIRKModDisplay::font (m_processor, m);
    g.setFont (font);

    // Kept as a member because timerCallback() compares later readings with what was drawn here.
    m_settings = readSettings();
    const auto& s = m_settings;

    if (s.wave == 4)
        m_cycle = m_noiseTable;
    else
    {
        // Clearing first removes the previous wave, so entries the generator does not write are
        // flat.
        m_cycle.fill (0.0f);
        CZIRKWaveTable::generateWaveform (m_cycle.data(), s.wave);
    }

    // Span in seconds: 10, or 16 beats when synced; widened or narrowed once so that between one
    // and 64 cycles show, and stretched so that at least twice the ramp shows.
    const double factor = m_processor != nullptr ? m_processor->getEngine().getSettings().getTimeBeatsFactor (s.timeBeats) : 0.0;
    const double period = s.period;
    double frequency = s.frequency;
    double span = 10.0;
    // With a factor of 4 at 120 beats per minute the period is 2 seconds, so the span is 16 * 2 /
    // 4 = 8 seconds and shows 4 cycles.
    const bool synced = s.synch && period > 0.0 && factor > 0.0;
    if (synced)
    {
        frequency = 1.0 / period;
        span = 16.0 * period / factor;
    }
    double cycles = span * frequency;
    // A free LFO at 0.05 Hz has half a cycle in 10 seconds, so the span grows to 40 seconds and 2
    // cycles. At 10 Hz the 100 cycles shrink to 25 in 2.5 seconds.
    if (cycles < 1.0)
        span *= 4.0;
    else if (cycles > 64.0)
        span *= 0.25;
    cycles = span * frequency;
    // Period divided by factor is the length of one beat, so this is the span in beats. It is
    // needed without sync too, because the ramp is measured in beats.
    double beats = period > 0.0 ? span / period * factor : 0.0;
    // A ramp of 12 beats does not fit twice into 16, so 24 beats are shown. Span and cycles must
    // follow, or the curve would no longer match the grid.
    if (s.ramp > 0.0f && beats < 2.0 * s.ramp && factor > 0.0)
    {
        span = 2.0 * s.ramp / factor * period;
        beats = 2.0 * s.ramp;
        cycles = span * frequency;
    }
    m_span = span;
    m_beats = beats;

    // Time grid.
    const float gridThickness = lineScale();
    const auto grid = colour (ZIRKColours::gridColourId);
    if (! synced)
    {
        // One line per second, both ends included. The cap is applied before the cast so that a
        // huge span cannot overflow int, and -1 skips the loop when there is no span to divide by.
        const int lines = span > 0.0 ? (int) std::min ((double) maxGridLines, span) : -1;
        g.setColour (grid.withAlpha ((juce::uint8) 153));
        for (int i = 0; i <= lines; ++i)
        {
            const float x = m.marginLeft + (float) i * m.drawWidth / (float) span;
            g.drawLine (x, m.marginTop, x, m.marginTop + m.drawHeight, gridThickness);
        }
    }
    else
    {
        const int lines = beats > 0.0 ? (int) std::min ((double) maxGridLines, beats) : -1;
        for (int i = 0; i <= lines; ++i)
        {
            const float x = m.marginLeft + (float) i * m.drawWidth / (float) beats;
            // Each fourth beat, starting with the first, is drawn at full strength and the others
            // at alpha 102.
            g.setColour (grid.withAlpha ((juce::uint8) (i % 4 == 0 ? 255 : 102)));
            g.drawLine (x, m.marginTop, x, m.marginTop + m.drawHeight, gridThickness);
        }
    }

    // Wave: one filled column per pixel from the wave to the base, and the outline.
    const auto fill = colour (ZIRKColours::lfoCurveFillColourId);
    // Polarity 0 fills down to the bottom edge and other values to the middle line; the curve
    // itself is placed the same way in both cases.
    const float base = s.polarity == 0 ? m.marginTop + m.drawHeight : m.marginTop + mid;
    // The ramp's share of the width in pixels: 4 beats out of 16 on 400 pixels make 100.
    const double rampWidth = beats > 0.0 ? (double) s.ramp / beats * m.drawWidth : 0.0;
    juce::Path outline;
    int holdCounter = 0, holdIndex = 0;
    float holdValue = 0.0f;
    for (int x = 0; (float) x < m.drawWidth; ++x)
    {
        float value;
        if (s.wave == 6)
        {
            if (holdCounter < 1)
            {
                const auto& pair = m_sampleHoldTable[(size_t) holdIndex];
                holdIndex = (holdIndex + 1) % tableSize;
                holdValue = pair.second;
                const double steps = cycles > 0.0 ? (double) pair.first / cycles : (double) m.drawWidth;
                // A hold of 512 at 4 cycles lasts 128 columns. One that comes out below a pixel
                // still takes one column, and the limit keeps very few cycles from overflowing the
                // counter.
                holdCounter = (int) std::min ((double) m.drawWidth + 1.0, steps);
            }
            value = holdValue;
            --holdCounter;
        }
        else
        {
            // Phase is a percentage of the table, so 25 starts a quarter cycle in. The second term
            // moves through the table once per cycle shown across the width.
            const double position = tableSize * (double) s.phase * 0.01 + (double) x * tableSize / m.drawWidth * cycles;
            // The factor 0.98 keeps peaks slightly inside the drawing area so that the outline is
            // not cut at its edge.
            value = m_cycle[(size_t) wrapIndex (position)] * 0.98f;
        }
        if (s.ramp > 0.0f && rampWidth > 0.0)
        {
            // The ramp rises in a straight line from zero, so halfway through it the wave has half
            // its height.
            const double r = (double) x / rampWidth;
            if (r < 1.0)
                value *= (float) r;
        }
        const float y = m.marginTop + mid - value * mid;
        const float px = (float) x + m.marginLeft;
        // Where the curve lies within half a pixel of the base there is nothing visible to fill,
        // and the gradient's end points would nearly coincide.
        if (std::abs (base - y) >= 0.5f)
        {
            g.setGradientFill (juce::ColourGradient (fill, px, y, fill.withAlpha (0.0f), px, base, false));
            g.fillRect (juce::Rectangle<float> (px, std::min (y, base), 1.0f, std::abs (base - y)));
        }
        if (x == 0)
            outline.startNewSubPath (px, y);
        else
            outline.lineTo (px, y);
    }
    g.setColour (colour (ZIRKColours::lfoCurveColourId));
    g.strokePath (outline, juce::PathStrokeType (lineScale()));

    // Span label at the bottom right.
    m_spanLabel = synced ? juce::String ((int) (beats + 0.5)) + " beats" : juce::String ((int) span) + " s";
    g.setColour (colour (ZIRKColours::textColourId));
    const float cellX = (float) m.imageW * 0.8f;
    const float cellW = (float) m.imageW - m.marginLeft - cellX;
    const float fontHeight = font.getHeight();
    g.drawText (m_spanLabel, juce::Rectangle<float> (cellX, (float) m.imageH - fontHeight, cellW, fontHeight),
                juce::Justification::centredRight, false);

    // The overlay is rebuilt right away, since paint() shows the overlay and not the wave image.
    drawVoicePositions();
    m_bNeedsRender = false;
    ++m_renderCount;
    repaint();
}

void ZIRKLFOEditor::drawVoicePositions()
{
    if (! m_waveImage.isValid())
        return;
    if (! m_overlayImage.isValid() || m_overlayImage.getBounds() != m_waveImage.getBounds())
        m_overlayImage = m_waveImage.createCopy();

    juce::Graphics g (m_overlayImage);
    // The wave goes down first, over what the last pass left, and the markers follow on top.
    g.drawImageAt (m_waveImage, 0, 0);
    const auto& m = m_metrics;
    const float scale = lineScale();
    const auto indicator = colour (ZIRKColours::playPositionColourId);
    const auto line = ZIRKModDisplay::dimmed (indicator, 0.6666667f, 102);
    const auto dot = indicator.withAlpha ((juce::uint8) 178);
    const float diameter = 8.0f * scale;
    // Without per-voice mode one marker is enough, and there is none when the voice count is zero.
    const int count = m_settings.perVoice ? voiceCount() : std::min (1, voiceCount());
    for (int v = 0; v < count; ++v)
    {
        if (m_bVoiceHidden[(size_t) v])
            continue;
        // A value of 1 lands on the top edge, 0 in the middle and -1 on the bottom edge.
        const float y = (0.5f - 0.5f * m_fVoiceValue[(size_t) v]) * m.drawHeight + m.marginTop;
        g.setColour (line);
        g.drawLine (m.marginLeft, y, (float) m.imageW - m.marginLeft, y, scale);
        g.setColour (dot);
        g.fillEllipse (m.marginLeft - diameter * 0.5f, y - diameter * 0.5f, diameter, diameter);
    }
}

bool ZIRKLFOEditor::updateVoiceValues()
{
    if (m_processor == nullptr || m_lfoIndex < 0)
        return false;
    auto& poly = m_processor->getEngine().getPoly();
    bool changed = false;
    const int voices = voiceCount();
    // The mode comes from the last render, so the markers match the curve on screen even if the
    // parameter has just changed.
    if (m_settings.perVoice)
    {
        for (int v = 0; v < voices; ++v)
        {
            auto& hidden = m_bVoiceHidden[(size_t) v];
            if (voicePlays (v))
            {
                // The values lie in one row per LFO: index 1 and voice 3 read entry maxVoices + 3.
                // Relaxed loads suffice because no other data depends on their order.
                const float value = juce::jlimit (-1.0f, 1.0f, poly.lfoDisplay[m_lfoIndex * CZIRKPoly::maxVoices + v].load (std::memory_order_relaxed));
                if (value != m_fVoiceValue[(size_t) v] || hidden)
                {
                    m_fVoiceValue[(size_t) v] = value;
                    hidden = false;
                    changed = true;
                }
            }
            else if (! hidden)
            {
                // Only the step from shown to hidden counts as a change, so silent voices cause no
                // further repaints.
                hidden = true;
                changed = true;
            }
        }
        return changed;
    }

    // A global LFO shows entry 0 only; what per-voice display left behind goes.
    for (int v = 1; v < maxVoices; ++v)
        if (! m_bVoiceHidden[(size_t) v])
        {
            m_bVoiceHidden[(size_t) v] = true;
            changed = true;
        }
    // Remembered because entry 0 may be hidden below without changed being set; the return value
    // compares the two states to catch that.
    const bool wasHidden = m_bVoiceHidden[0];
    const float value = juce::jlimit (-1.0f, 1.0f, poly.globalLfoDisplay[m_lfoIndex].load (std::memory_order_relaxed));
    if (value != m_fVoiceValue[0])
    {
        m_bVoiceHidden.fill (true);
        m_fVoiceValue.fill (value);
        for (int v = 0; v < voices; ++v)
            if (voicePlays (v))
            {
                // One sounding voice is enough to show the shared marker, so the search stops at
                // the first.
                m_bVoiceHidden[0] = false;
                changed = true;
                break;
            }
    }
    return changed || wasHidden != m_bVoiceHidden[0];
}

void ZIRKLFOEditor::timerCallback()
{
    // A render already pending makes the comparison needless.
    if (! m_bNeedsRender && ! readSettings().drawsLike (m_settings))
        m_bNeedsRender = true;
    // Values are updated before a render, so the markers drawn with the new curve are current.
    if (updateVoiceValues())
    {
        m_bVoiceDisplayChanged = true;
        repaint();
    }
    if (m_bNeedsRender)
        updateContent (false);
}

void ZIRKLFOEditor::paint (juce::Graphics& g)
{
    if (! m_overlayImage.isValid() && m_waveImage.isValid())
        m_overlayImage = m_waveImage.createCopy();
    // Markers are redrawn here and not in the timer, so several ticks between two paints cost a
    // single redraw.
    if (m_bVoiceDisplayChanged)
    {
        m_bVoiceDisplayChanged = false;
        drawVoicePositions();
    }
    drawPicture (g, m_overlayImage);
}

void ZIRKLFOEditor::resized()
{
    // Only flags the work, so a run of size changes leads to one render at the next timer tick
    // while the component is showing.
    m_bNeedsRender = true;
}

