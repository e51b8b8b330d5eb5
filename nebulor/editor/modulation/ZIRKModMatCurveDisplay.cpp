/*
 * Draws a matrix slot's transfer curve into a cached image that paint() merely stretches over the
 * component. A timer polls the slot's settings and the last source values per voice, and a new
 * image is rendered only when one of these differs from the last rendering or when forced.
 * Resizing and theme changes rebuild the background images first and then force a rendering.
 * Drawing is done in component units under a transform to screen pixels, so the curve stays sharp
 * when the editor is zoomed.
 */
#include "nebulor/editor/modulation/ZIRKModMatCurveDisplay.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/shell/ZIRKLookAndFeel.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "nebulor/editor/shell/ZIRKThemeColours.h"

namespace
{
juce::Colour scaled (juce::Colour c, float factor)
{
    return juce::Colour ((juce::uint8) (int) ((float) c.getRed() * factor), (juce::uint8) (int) ((float) c.getGreen() * factor),
                         (juce::uint8) (int) ((float) c.getBlue() * factor), c.getAlpha());
}

// Shrinks each channel's distance to white by about 5.7 %, then truncates: 100 becomes 108, 0
// becomes 14 and 255 stays 255.
juce::Colour lightened (juce::Colour c)
{
    auto up = [] (juce::uint8 x) { return (juce::uint8) (int) (255.0f - (255.0f - (float) x) * 0.9433963f); };
    return juce::Colour (up (c.getRed()), up (c.getGreen()), up (c.getBlue()), c.getAlpha());
}

juce::Colour halved (juce::Colour c)
{
    return juce::Colour ((juce::uint8) (c.getRed() / 2), (juce::uint8) (c.getGreen() / 2), (juce::uint8) (c.getBlue() / 2),
                         c.getAlpha());
}
} // namespace

ZIRKModMatCurveDisplay::ZIRKModMatCurveDisplay (int slot, ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor)
    : m_processor (processor), m_editor (editor), m_iSlot (slot)
{
    setComponentID ("curveDisplay");
    setOpaque (true);
    startTimer (timerPeriodMs);
    // Called by hand so that the images exist, at least 1 x 1, before the component has bounds;
    // the forced update inside it returns early at that size.
    resized();
}

ZIRKModMatCurveDisplay::~ZIRKModMatCurveDisplay()
{
    stopTimer();
}

// The editor's theme takes precedence, and the processor's is consulted only when there is no
// editor, not when the editor has no theme.
juce::Colour ZIRKModMatCurveDisplay::colour (int id) const
{
    const ZIRKLookAndFeel* theme = nullptr;
    if (m_editor != nullptr)
        theme = m_editor->getCurrentTheme();
    else if (m_processor != nullptr)
        theme = m_processor->getCurrentZIRKLookAndFeel();
    return ZIRKAudioProcessorEditor::themeColour (theme, id);
}

// Clamped to 1 because an image cannot be created with a zero width or height.
juce::Rectangle<int> ZIRKModMatCurveDisplay::screenSize() const
{
    const auto screen = getScreenBounds();
    return { juce::jmax (1, screen.getWidth()), juce::jmax (1, screen.getHeight()) };
}

void ZIRKModMatCurveDisplay::resized()
{
    const auto c = colour (ZIRKColours::displayBackgroundColourId);
    const auto size = screenSize();
    const int w = size.getWidth(), h = size.getHeight();

    m_backgroundImage = juce::Image (juce::Image::RGB, w, h, true);
    {
        juce::Graphics g (m_backgroundImage);
        g.fillAll (c);
        g.setGradientFill (juce::ColourGradient (lightened (c), 0.0f, 0.0f, halved (c), (float) w, (float) h, false));
        g.fillAll();
        g.setColour (juce::Colour (0xff000000));
        g.drawRect (0, 0, w, h, 1);
    }
    // juce::Image shares its pixels on plain assignment, so a real copy is needed; otherwise the
    // drawing below would also alter the background image.
    m_inactiveImage = m_backgroundImage.createCopy();
    {
        juce::Graphics g (m_inactiveImage);
        g.setGradientFill (juce::ColourGradient (scaled (c, 0.625f), 0.0f, 0.0f, halved (c), (float) w, (float) h, false));
        g.fillAll();
    }
    m_displayImage = m_backgroundImage.createCopy();
    // The picture that is shown must be drawn again on the new images.
    m_bShowsInactive = false;
    if (m_processor != nullptr)
        updateContent (true);
}

void ZIRKModMatCurveDisplay::lookAndFeelChanged()
{
    resized();
}

void ZIRKModMatCurveDisplay::paint (juce::Graphics& g)
{
    if (m_displayImage.isValid())
        g.drawImage (m_displayImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void ZIRKModMatCurveDisplay::timerCallback()
{
    updateContent (false);
}

// Forcing skips the visibility test and the comparison with the last values, but not the checks on
// size, processor and slot index.
void ZIRKModMatCurveDisplay::updateContent (bool force)
{
    if (force)
        ++forcedUpdates;
    if (! (force || isShowing()) || getWidth() <= 1 || getHeight() <= 1 || m_processor == nullptr
        || ! m_processor->isInitialised() || m_iSlot < 0 || m_iSlot >= CZIRKSettings::numMatrixSlots)
        return;

    const auto screen = getScreenBounds();
    m_fImageScaleW = (float) screen.getWidth() / (float) getWidth();
    m_fImageScaleH = (float) screen.getHeight() / (float) getHeight();

    auto& settings = m_processor->getEngine().getSettings();
    if (! settings.slotActive[(size_t) m_iSlot].load())
    {
        // This returns even for a forced update, so whoever replaces the images must clear the
        // flag first, as resized() does.
        if (m_bShowsInactive)
            return;
        m_displayImage = m_inactiveImage.createCopy();
        m_bShowsInactive = true;
        repaint();
        return;
    }
    const bool wasInactive = m_bShowsInactive;
    m_bShowsInactive = false;

    const auto& slot = settings.modMatrixSlots[(size_t) m_iSlot];
    const float value = slot.getValue();
    const float curve = slot.getCurve();
    const int source = slot.getSource();
    // Stays all zero when the slot's source is outside the valid range, which puts the dots at the
    // middle of the curve.
    std::array<float, 32> voices {};
    if (source >= 0 && source < CZIRKSettings::numMatrixSources)
        for (size_t j = 0; j < voices.size(); ++j)
            voices[j] = settings.lastSourceValues[m_iSlot][source][j];

    // A curve of 0 gives the neutral bias 0.5, 100 gives 0 and -100 gives 1. The amount is scaled
    // from percent, so 50 becomes 0.5.
    const double b = 0.5 - (double) curve * 0.005;
    const float a = value * 0.01f;
    // Coming back from the inactive picture must render even if no value changed, because the
    // image still shows the empty slot.
    if (! force && ! wasInactive && b == m_dLastBias && a == m_fLastValue && voices == m_fVoiceValues)
        return;

    m_fVoiceValues = voices;
    m_displayImage = m_backgroundImage.createCopy();
    juce::Graphics g (m_displayImage);
    g.addTransform (juce::AffineTransform::scale (m_fImageScaleW, m_fImageScaleH));

    const float w = (float) getWidth(), h = (float) getHeight();
    const float pw = m_processor->getPluginScaleWidth(), ph = m_processor->getPluginScaleHeight();
    // y grows downwards, so a positive amount starts low and ends high. With h = 44, ph = 1 and a
    // = 0.5, u is 0.25, ys is 40 * 0.75 + 2 = 32 and ye is 40 * 0.25 + 2 = 12. A negative amount
    // swaps the two, and 0 gives a level line in the middle.
    const float u = a / 2.0f;
    const float xl = 2.0f * pw, xr = w - 2.0f * pw;
    const float ys = (h - 4.0f * ph) * (0.5f + u) + 2.0f * ph;
    const float ye = (h - 4.0f * ph) * (0.5f - u) + 2.0f * ph;

    // Mirrored for amounts from 0 up, so that a given curve setting bends towards the same side
    // for both signs. At a curve of 100, b is 0: a positive amount gets bf = 1 and a negative one
    // bf = 0, and both branches below choose the jump at the left edge.
    const double bf = a >= 0.0f ? 1.0 - b : b;
    juce::Path main, step;
    // At the ends of the bias range the engine's curve is a step: level, then a jump at the right
    // edge, or a jump at the left edge, then level.
    auto jumpAtRight = [&]
    {
        main.startNewSubPath (xl, ys);
        main.lineTo (xr, ys);
        step.startNewSubPath (xr, ys);
        step.lineTo (xr, ye);
    };
    auto jumpAtLeft = [&]
    {
        step.startNewSubPath (xl, ys);
        step.lineTo (xl, ye);
        main.startNewSubPath (xl, ye);
        main.lineTo (xr, ye);
    };
    float stepThickness = 0.0f;
    if (bf <= 1e-6)
    {
        (a >= 0.0f) ? jumpAtRight() : jumpAtLeft();
        stepThickness = 2.0f * pw;
    }
    else if (bf >= 0.999999)
    {
        (a >= 0.0f) ? jumpAtLeft() : jumpAtRight();
        stepThickness = 1.5f * pw;
    }
    else
    {
        // Both control points coincide, and a bias of 0.5 puts them at the centre, which makes the
        // line straight. With xl = 2, xr = 102, ys = 32, ye = 12 and b = 0.25, bf is 0.75, m is
        // 25, cx is 27 and cy is 20 * 0.25 + 12 = 17, so the curve rises early.
        const float m = (xr - xl) * (float) (1.0 - bf);
        const float cx = ys > ye ? xl + m : xr - m;
        const float cy = std::abs (ys - ye) * (float) (1.0 - bf) + juce::jmin (ys, ye);
        main.startNewSubPath (xl, ys);
        main.cubicTo (cx, cy, cx, cy, xr, ye);
    }

    const auto line = colour (ZIRKColours::waveformFillColourId);
    g.setColour (line);
    if (! step.isEmpty())
        g.strokePath (step, juce::PathStrokeType (stepThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.strokePath (main, juce::PathStrokeType (1.5f * pw, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    const auto dots = colour (ZIRKColours::waveformLineColourId);
    const float length = main.getLength();
    const auto& synth = m_processor->getEngine().getPoly().getSynthesiser();
    for (int j = 0; j < 32; ++j)
    {
        if (! synth.isVoiceSounding (j))
            continue;
        // Source values outside -1..1 are drawn at the curve's ends.
        const float v = juce::jlimit (-1.0f, 1.0f, voices[(size_t) j]);
        // The position is measured along the path's length, not along x: -1 is the start, 0 is
        // half the length and 0.5 is three quarters. On a stepped curve the dots stay on the level
        // part, as the jump is a separate path.
        const auto p = main.getPointAlongPath ((1.0f + v) * length * 0.5f);
        g.setColour (dots.contrasting ((float) j / 32.0f));
        g.fillRect (p.x - 2.0f * pw, p.y - 2.0f * ph, 3.5f * pw, 3.5f * ph);
    }

    lastCurve = main;
    m_dLastBias = b;
    m_fLastValue = a;
    ++renders;
    repaint();
}
