#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/processor/ZIRKVUMeterSource.h"

// The output level meter of the master voicing panel: per channel an RMS bar on a decibel scale,
// a peak-hold line and a clip box, with a tick scale in the gaps between the bars. It reads the
// processor's meter source when it paints and lets the source decay while it is shown.
class ZIRKVUMeter : public juce::Component,
                    private juce::Timer
{
public:
    // Bars side by side, a bar-wide gap between neighbours, clip boxes above, ticks in the gaps.
    static constexpr int horizontalBarsStyle = 32;

    ZIRKVUMeter();
    ~ZIRKVUMeter() override;

    void setSource (ZIRKVUMeterSource* source);
    void setStyleFlags (int newFlags) { styleFlags = newFlags; }
    int getStyleFlags() const noexcept { return styleFlags; }

    void paint (juce::Graphics&) override;
    void resized() override;

    // Layout, in component coordinates.
    int getNumChannelsShown() const;
    juce::Rectangle<float> getChannelArea (int channel) const;
    juce::Rectangle<float> getBarBox (int channel) const;
    juce::Rectangle<float> getClipBox (int channel) const;
    static juce::Rectangle<int> getInnerRectangle (juce::Rectangle<float> barBox);

    void timerCallback() override;
    // The meter's decay clock, for the editor's rest.
    juce::Timer& getClock() noexcept { return *this; }

    // True while every bar is empty, no hold line shows and no clip box is lit.
    bool showsSilence() const;

private:
    float getBarWidth() const;
    void drawTicks (juce::Graphics&, juce::Rectangle<float> tickArea, juce::Colour colour, const juce::Font& font);

    juce::WeakReference<ZIRKVUMeterSource> source;
    int styleFlags = 0;
    // The last paint drew empty bars: silence needs no repaint until something sounds.
    bool paintedSilence = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKVUMeter)
};
