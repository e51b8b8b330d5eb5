/*
 * Draws level bars with peak-hold lines and clip boxes, polling a level source from a 100 ms
 * timer. The timer only requests repaints; paint reads the levels, draws them and then tells the
 * source to decay, so the fall of the levels is driven by painting. Geometry derives from one bar
 * width, shared by painting and by the partial repaints. The bar gradient is cached in the
 * look-and-feel, built by the first paint that needs it and cleared on resize. Once silence has
 * been painted, the timer stops asking for repaints until a level shows again.
 */
#include "nebulor/editor/panels/ZIRKVUMeter.h"

#include <cmath>

#include "nebulor/editor/shell/ZIRKLookAndFeel.h"

namespace
{
using namespace ZIRKColours;

// Amplitude to decibels with a floor of -80: 1.0 gives 0, 0.1 gives -20, and 0.00001 would give
// -100 but is held at -80. Zero and negative levels skip the logarithm, which has no finite value
// for them. There is no upper limit, so levels above 1.0 come out positive.
float toDecibels (float level)
{
    return level > 0.0f ? juce::jmax (-80.0f, 20.0f * std::log10 (level)) : -80.0f;
}
} // namespace

ZIRKVUMeter::ZIRKVUMeter()
{
    startTimer (100);
}

ZIRKVUMeter::~ZIRKVUMeter()
{
    stopTimer();
    source = nullptr;
}

void ZIRKVUMeter::setSource (ZIRKVUMeterSource* newSource)
{
    // Held as a weak reference, which turns null when the source is destroyed; hence the null
    // checks wherever it is used.
    source = newSource;
}

int ZIRKVUMeter::getNumChannelsShown() const
{
    // At least 1, even without a source, so an empty frame can be drawn and the divisor in
    // getBarWidth stays positive.
    return source != nullptr ? juce::jmax (1, source->getNumChannels()) : 1;
}

float ZIRKVUMeter::getBarWidth() const
{
    // n bars and n - 1 gaps of equal width: two channels at a width of 300 give three slots of
    // 100, with the bars at 0 and 200.
    return (float) getWidth() / (float) (2 * getNumChannelsShown() - 1);
}

juce::Rectangle<float> ZIRKVUMeter::getChannelArea (int channel) const
{
    const float w = getBarWidth();
    return { 2.0f * (float) channel * w, 0.0f, w, (float) getHeight() };
}

juce::Rectangle<float> ZIRKVUMeter::getBarBox (int channel) const
{
    const auto a = getChannelArea (channel);
    const float d = 0.05f * a.getWidth();
    // Margins scale with the bar's width, not its height. For a bar 100 wide and 200 high, the box
    // spans 5 to 95 across and 60 to 195 down; the clip box above it ends at 50.
    return { a.getX() + d, a.getY() + 0.6f * a.getWidth(), a.getWidth() - 2.0f * d, a.getHeight() - 0.65f * a.getWidth() };
}

juce::Rectangle<float> ZIRKVUMeter::getClipBox (int channel) const
{
    const auto a = getChannelArea (channel);
    const float d = 0.05f * a.getWidth();
    return { a.getX() + d, a.getY() + d, a.getWidth() - 2.0f * d, 0.45f * a.getWidth() };
}

juce::Rectangle<int> ZIRKVUMeter::getInnerRectangle (juce::Rectangle<float> b)
{
    // Whole pixels one inside the box on each side, so the level fill doesn't cover the outline: a
    // box from 5 to 95 gives x = 6 and width 88, ending at 94.
    const int x = (int) std::ceil (b.getX()) + 1;
    const int y = (int) std::ceil (b.getY()) + 1;
    const int w = (int) std::floor (b.getRight()) - (int) std::ceil (b.getX() + 2.0f);
    const int h = (int) std::floor (b.getBottom()) - ((int) std::ceil (b.getY()) + 2);
    return { x, y, w, h };
}

void ZIRKVUMeter::drawTicks (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, const juce::Font& font)
{
    const float x = area.getX(), y = area.getY(), tw = area.getWidth(), th = area.getHeight();
    // Ten steps of 8 dB each, matching the bar's 80 dB range; the eleven lines include both ends.
    const float e = (th - 2.0f) * 0.1f;
    g.setColour (colour);
    for (int k = 0; k <= 10; ++k)
        if (x + 4.0f < x + tw)
            g.fillRect (juce::Rectangle<float> (x + 4.0f, (float) (int) (y + (float) k * e + 1.0f), tw - 4.0f, 1.0f));

    // Labels need room, so small meters show lines only. They run from 0 to -72; the bottom line
    // has no number.
    if (e > 10.0f && tw > 20.0f)
    {
        g.setFont (font.withHeight (e * 0.5f));
        for (int j = 0; j <= 9; ++j)
            g.drawFittedText (juce::String (j * -8),
                              juce::Rectangle<float> (x, y + (float) j * e + 2.0f, tw, e * 0.6f).toNearestInt(),
                              juce::Justification::centredTop, 1);
    }
}

void ZIRKVUMeter::paint (juce::Graphics& g)
{
    auto* lf = ZIRKLookAndFeel::find (*this);
    if (lf == nullptr)
        return;

    const auto colour = [lf] (int id) { return lf->findColour (id); };
    const float thickness = lf->getHeightScale();
    const int n = getNumChannelsShown();

    g.fillAll (colour (meterBackgroundColourId));

    auto drawBox = [&] (juce::Rectangle<float> box, juce::Colour fill) {
        g.setColour (fill);
        g.fillRect (box);
        g.setColour (colour (meterOutlineColourId));
        g.drawRect (box, thickness);
    };

    const auto tickFont = lf->getRegularFont();
    auto ticksAfter = [&] (int channel) {
        const float w = getBarWidth();
        // The gap after channel c is slot 2c + 1; the box keeps its size and is only moved there,
        // so the ticks line up with the bars.
        const auto gapBar = getBarBox (channel).withX ((float) (2 * channel + 1) * w + 0.05f * w);
        drawTicks (g, { gapBar.getX() + 2.0f, gapBar.getY(), juce::jmax (gapBar.getWidth() - 4.0f, 0.0f), gapBar.getHeight() },
                   colour (meterTicksColourId), tickFont);
    };

    // The empty frame is drawn first, so the meter has its shape even without a source.
    for (int c = 0; c < n; ++c)
    {
        drawBox (getBarBox (c), colour (meterBoxBackgroundColourId));
        drawBox (getClipBox (c), colour (meterBoxBackgroundColourId));
        if (c < n - 1)
            ticksAfter (c);
    }

    // Taken before decayLevels below, so the flag describes the levels this paint draws.
    paintedSilence = showsSilence();
    if (source != nullptr)
    {
        auto& gradient = lf->getMeterBarGradient();
        for (int c = 0; c < n; ++c)
        {
            const auto inner = getInnerRectangle (getBarBox (c));
            const float levelDb = toDecibels (source->getRMS (c));
            const float holdDb = toDecibels (source->getPeak (c));
            const auto x = (float) inner.getX(), y = (float) inner.getY();
            const auto w = (float) inner.getWidth(), h = (float) inner.getHeight();

            // Built once and reused for all channels: the ramp is vertical and the bars share the
            // same top and height, so only y and h matter.
            if (gradient.getNumColours() < 2)
            {
                gradient = juce::ColourGradient (colour (meterGradientLowColourId), x, y + h,
                                                 colour (meterGradientHighColourId), x, y, false);
                // Positions count from the bottom: the low colour holds up to -40 dB, the mid
                // colour is reached at -20 dB and the high colour at 0 dB.
                gradient.addColour (0.5, colour (meterGradientLowColourId));
                gradient.addColour (0.75, colour (meterGradientMidColourId));
            }
            // Linear in decibels: empty at -80 dB, full at 0 dB.
            const float top = y + h * levelDb / -80.0f;
            g.setGradientFill (gradient);
            // At -20 dB, top lies a quarter of the way down, so three quarters of the bar are
            // filled.
            g.fillRect (juce::Rectangle<float> (x, top, w, y + h - top));

            if (holdDb > -49.0f)
            {
                const int id = holdDb > -0.3f ? meterHoldHighColourId : holdDb > -5.0f ? meterHoldMidColourId
                                                                                        : meterHoldLowColourId;
                g.setColour (colour (id));
                // A peak above 0 dB would give a negative offset; jmax keeps the line at the top
                // of the bar.
                g.drawHorizontalLine ((int) (y + juce::jmax (0.0f, h * holdDb / -80.0f)), x, x + w);
            }

            drawBox (getClipBox (c), colour (source->getOverload (c) ? meterClipOnColourId : meterBoxBackgroundColourId));
            if (c < n - 1)
                ticksAfter (c);
        }
        // Called once per paint, after all channels have been read, so they are drawn from the
        // same state.
        source->decayLevels();
    }
}

void ZIRKVUMeter::resized()
{
    // The cached gradient holds coordinates of the old size; the next paint with a source rebuilds
    // it.
    if (auto* lf = ZIRKLookAndFeel::find (*this))
        lf->clearMeterGradients();
}

bool ZIRKVUMeter::showsSilence() const
{
    if (source == nullptr)
        return false;
    // The thresholds mirror paint: a bar has height above -80 dB and a hold line appears above -49
    // dB. Change them together, or the timer may skip a visible change.
    for (int c = 0; c < getNumChannelsShown(); ++c)
        if (toDecibels (source->getRMS (c)) > -80.0f || toDecibels (source->getPeak (c)) > -49.0f || source->getOverload (c))
            return false;
    return true;
}

void ZIRKVUMeter::timerCallback()
{
    if (ZIRKLookAndFeel::find (*this) == nullptr)
    {
        repaint();
        return;
    }
    // An idle editor would otherwise redraw the same empty bars ten times a second.
    if (paintedSilence && showsSilence())
        return;
    // Only the bars and clip boxes change between full repaints.
    for (int c = 0; c < getNumChannelsShown(); ++c)
    {
        // Bar edges can fall between pixels; the smallest containing integer rectangle includes
        // the partly covered ones.
        repaint (getBarBox (c).getSmallestIntegerContainer());
        repaint (getClipBox (c).getSmallestIntegerContainer());
    }
}
