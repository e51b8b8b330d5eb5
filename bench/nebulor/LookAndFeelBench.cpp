// Repainting one knob as the editor does on every modulation refresh: cached body, value arcs and
// pointer, at 100 % and 200 % zoom, plain and with a routed modulation showing 32 voice arcs.
#include <benchmark/benchmark.h>

#include "nebulor/editor/shell/ZIRKLookAndFeelThemes.h"
#include "nebulor/editor/controls/ZIRKModulationTarget.h"

namespace
{
// A slider that is also a modulation target. The benchmark fills arcs by hand, and
// getModulationArcs() returns a copy of it, so no engine has to run to supply voice positions.
struct BenchKnob : juce::Slider, ZIRKModulationTarget
{
    ZIRKModulationArcs getModulationArcs() const override { return arcs; }
    ZIRKModulationArcs arcs;
};

void BM_KnobRepaint (benchmark::State& state)
{
    const int zoom = (int) state.range (0);
    const bool modulated = state.range (1) != 0;
    ZIRKLookAndFeelThemeDark lf (nullptr);
    lf.setScaleFactors ((float) zoom / 100.0f, (float) zoom / 100.0f);

    BenchKnob knob;
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    knob.setLookAndFeel (&lf);
    // Multiplying first keeps the integer division exact: 48 * 200 / 100 = 96. The look's scale
    // factors come from the same zoom and must agree with this size.
    const int side = 48 * zoom / 100;
    knob.setSize (side, side);
    knob.setValue (0.6, juce::dontSendNotification);
    if (modulated)
    {
        knob.arcs.modulatable = knob.arcs.modulated = knob.arcs.showVoices = true;
        knob.arcs.lo = 0.3f;
        knob.arcs.hi = 0.9f;
        // Spreads the voices evenly from lo towards hi: voice 0 at 0.3, voice 16 at 0.6, voice 31
        // at about 0.88, still below 0.9.
        for (int i = 0; i < ZIRKModulationArcs::numVoices; ++i)
        {
            knob.arcs.voiceSounding[(size_t) i] = true;
            knob.arcs.voicePosition[(size_t) i] = 0.3f + 0.6f * (float) i / 32.0f;
        }
    }

    juce::Image target (juce::Image::ARGB, side, side, true);
    for (auto _ : state)
    {
        juce::Graphics g (target);
        // Paints synchronously into the image, with no window or message loop. The image is not
        // cleared between iterations, so each frame is drawn over the last.
        knob.paintEntireComponent (g, false);
        benchmark::DoNotOptimize (target.getPixelAt (side / 2, side / 2));
    }
    knob.setLookAndFeel (nullptr);
    state.SetLabel (juce::String (zoom).toStdString() + " % " + (modulated ? "modulated, 32 voices" : "plain"));
}
BENCHMARK (BM_KnobRepaint)->Args ({ 100, 0 })->Args ({ 200, 0 })->Args ({ 100, 1 })->Args ({ 200, 1 })->Unit (benchmark::kMicrosecond);
} // namespace
