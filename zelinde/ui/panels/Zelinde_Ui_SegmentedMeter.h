#pragma once

#include "zelinde/core/dsp/PeakFinder.h"
#include "zelinde/ui/lookandfeel/Zelinde_Ui_Refresher.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The output meter: nine segments of 3 dB, the seventh lit at full scale. The audio thread
// feeds the peaks (PeakFinder::process, under the processor's lock); each tick turns the peak
// into a segment count and lets it fall by 0.8. Painting blits two pre-rendered images.
class Zelinde_Ui_SegmentedMeter : public juce::Component, public Zelinde_Ui_Refreshable, public PeakFinder
{
public:
    static constexpr int num_segments = 9;

    explicit Zelinde_Ui_SegmentedMeter (Zelinde_Ui_Refresher* refresher);
    ~Zelinde_Ui_SegmentedMeter() override;

    void refresh() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;

    // The segments a peak level lights (1.0 = full scale).
    static int segments_for_level (float level) noexcept;

    juce::Image lit_image, unlit_image;
    int lit_segments = 0;
    int shown_segments = -1;
    juce::uint32 colour_1 = 0, colour_2 = 0, colour_3 = 0, background_colour = 0;
    bool needs_repaint = true;

private:
    bool colours_changed() const noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zelinde_Ui_SegmentedMeter)
};
