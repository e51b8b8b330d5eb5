// The MSEG display while 32 voices play: one frame of the message thread's work when the voices
// moved (the timer's tick and the paint that draws their positions over the cached envelope),
// and a full re-render of the envelope for comparison; at 100 % and 200 % zoom.
#include <benchmark/benchmark.h>

#include "nebulor/editor/modulation/ZIRKMSEGEditor.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/engine/ZIRKMSEGData.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
struct PlayingDisplay
{
    explicit PlayingDisplay (float zoom)
        : display (&processor, nullptr, &settings().msegEditor[0], &settings().mseg[0], 0)
    {
        settings().msegEditor[0].initToAHDSR (0);
        settings().mseg[0].copyDataFrom (settings().msegEditor[0]);
        settings().numberOfVoices = 32;
        holder.setSize (3000, 1000);
        holder.addAndMakeVisible (display);
        display.setBounds (0, 0, 1400, 234);
        display.setTransform (juce::AffineTransform::scale (zoom));
        display.updateContent (true);
        // The window's own pixels: at 200 % the host's context is scaled as the display is.
        frame = juce::Image (juce::Image::RGB, juce::roundToInt (1400 * zoom), juce::roundToInt (234 * zoom), false);
        scale = zoom;
    }

    ~PlayingDisplay() { display.stopTimer(); }

    CZIRKSettings& settings() { return processor.getEngine().getSettings(); }

    // Every voice a little further along, somewhere in the envelope's five segments.
    void moveVoices()
    {
        ++tick;
        for (int v = 0; v < 32; ++v)
        {
            const int segment = (v + tick / 50) % 5;
            const int position = (tick * 37 + v * 101) % 4800;
            for (auto* d : { &settings().msegEditor[0], &settings().mseg[0] })
                d->setVoiceDisplayState (segment, position, 4800, v, true);
        }
    }

    ZIRKAudioProcessor processor;
    juce::Component holder;
    ZIRKMSEGEditor display;
    juce::Image frame;
    float scale = 1.0f;
    int tick = 0;
};
} // namespace

static void BM_MSEGDisplayVoiceFrame (benchmark::State& state)
{
    PlayingDisplay rig ((float) state.range (0) / 100.0f);
    for (auto _ : state)
    {
        rig.moveVoices();
        rig.display.timerCallback();
        juce::Graphics g (rig.frame);
        g.addTransform (juce::AffineTransform::scale (rig.scale));
        rig.display.paint (g);
    }
    state.counters["voices"] = 32;
}
BENCHMARK (BM_MSEGDisplayVoiceFrame)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond)->MinTime (2.0);

static void BM_MSEGDisplayFullRender (benchmark::State& state)
{
    PlayingDisplay rig ((float) state.range (0) / 100.0f);
    rig.moveVoices();
    for (auto _ : state)
        rig.display.updateContent (true);
}
BENCHMARK (BM_MSEGDisplayFullRender)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond)->MinTime (2.0);
