#pragma once

#include <algorithm>

#include <juce_gui_basics/juce_gui_basics.h>

// Where a modulation display draws: its cached image has the component's size on screen (so the
// editor zoom sharpens it), with a drawing area inset by 2 % of the width left and right and 5 %
// of the height at top and bottom.
struct ZIRKModDisplayMetrics
{
    int imageW = 1, imageH = 1;
    float scaleW = 1.0f, scaleH = 1.0f; // image pixels per component pixel
    float marginLeft = 0.0f, marginTop = 0.0f, drawWidth = 0.0f, drawHeight = 0.0f;

    static ZIRKModDisplayMetrics of (const juce::Component& c)
    {
        ZIRKModDisplayMetrics m;
        auto screen = c.isOnDesktop() || c.getParentComponent() != nullptr ? c.getScreenBounds() : c.getLocalBounds();
        if (screen.isEmpty())
            screen = c.getLocalBounds();
        m.imageW = std::max (1, screen.getWidth());
        m.imageH = std::max (1, screen.getHeight());
        m.scaleW = c.getWidth() > 0 ? (float) m.imageW / (float) c.getWidth() : 1.0f;
        m.scaleH = c.getHeight() > 0 ? (float) m.imageH / (float) c.getHeight() : 1.0f;
        m.marginLeft = (float) m.imageW * 0.02f;
        m.marginTop = (float) m.imageH * 0.05f;
        m.drawWidth = (float) m.imageW - 2.0f * m.marginLeft;
        m.drawHeight = (float) m.imageH - 2.0f * m.marginTop;
        return m;
    }
};

class ZIRKAudioProcessor;
class ZIRKMSEGData;

// What the modulation displays share of the processor's theme and scale.
namespace ZIRKModDisplay
{
    // The current theme's colour of an id (grey without a theme).
    juce::Colour colour (ZIRKAudioProcessor* processor, int id);
    // Line widths, dots and radii: the plug-in scale times the image's own scale.
    float lineScale (ZIRKAudioProcessor* processor, const ZIRKModDisplayMetrics& metrics);
    // Red, green and blue multiplied (and truncated), with a new alpha.
    juce::Colour dimmed (juce::Colour c, float factor, juce::uint8 alpha);
    // The theme's font at 1.6 % of the drawing width.
    juce::Font font (ZIRKAudioProcessor* processor, const ZIRKModDisplayMetrics& metrics);
    // A display's timer reading what the audio-side copy of its data reports: a take-over asks for a
    // render, moved voices for a repaint of their positions.
    void takeAudioSideFlags (ZIRKMSEGData& audioSide, juce::Component& display, bool& needsRender, bool& voicesChanged);
    // Both pictures new, at the metrics' size, in the background colour.
    void resetImages (const ZIRKModDisplayMetrics& metrics, juce::Colour background, juce::Image& picture, juce::Image& overlay);
}

// A modulation display: a component with a refresh timer, drawn from cached pictures in the
// processor's theme at the image's scale.
class ZIRKModDisplayComponent : public juce::Component,
                                public juce::Timer
{
public:
    ~ZIRKModDisplayComponent() override { stopTimer(); }

    const ZIRKModDisplayMetrics& getMetrics() const noexcept { return m_metrics; }
    // Renders the pictures: when forced, or when one is due and the display shows.
    virtual void updateContent (bool force) = 0;
    // A new theme renders at once, once the editor is up.
    void lookAndFeelChanged() override;

protected:
    // paint: the cached picture stretched over the component (the background before the first render).
    void drawPicture (juce::Graphics& g, const juce::Image& picture) const;

    explicit ZIRKModDisplayComponent (ZIRKAudioProcessor* processor) : m_processor (processor) {}

    juce::Colour colour (int id) const { return ZIRKModDisplay::colour (m_processor, id); }
    float lineScale() const { return ZIRKModDisplay::lineScale (m_processor, m_metrics); }

    ZIRKAudioProcessor* m_processor;
    ZIRKModDisplayMetrics m_metrics;
};
