// The editor's costs on the message thread: the 50 ms refresh of every control while the voice
// plays, a full repaint of the main window, and the idle process's share of a core.
#include <benchmark/benchmark.h>

#include "IdleCpu.h"
#include "bench/nebulor/EditorWindow.h"

#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/params/ZelindeSynthData.h"
#include "zelinde/ui/mainwindow/MainwindowPanels.h"
#include "zelinde/ui/mainwindow/Zelinde_Ui_Mainwindow.h"

#include <chrono>
#include <memory>

namespace
{
struct OpenEditor
{
    OpenEditor()
    {
        processor.setPlayConfigDetails (0, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        window.reset (dynamic_cast<Zelinde_Ui_Mainwindow*> (processor.createEditor()));
        // Values shown everywhere: the refresh then builds every text it can.
        processor.look_and_feel.show_values_always.set_value (1.0f);
        processor.get_synth_data()->slot->animate_sliders->set_value (1.0f);
        buffer.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
        midi.clear();
    }

    ~OpenEditor()
    {
        window.reset();
        processor.releaseResources();
    }

    // 50 ms of audio at 512 samples a block: what the voice renders between two ticks.
    void play_50_ms()
    {
        for (int i = 0; i < 5; ++i)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    }

    ZelindeAudioProcessor processor;
    std::unique_ptr<Zelinde_Ui_Mainwindow> window;
    juce::AudioBuffer<float> buffer { 2, 512 };
    juce::MidiBuffer midi;
};
} // namespace

// One tick of the refresher over the window and its 103 dual sliders with a note playing.
// "core_percent" is the share of one core the tick takes at its 50 ms period.
static void ZelindeEditorRefreshTick (benchmark::State& state)
{
    OpenEditor editor;
    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        editor.play_50_ms();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        editor.window->refresher->timerCallback();
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
    state.counters["core_percent"] = seconds / (double) state.iterations() / 0.05 * 100.0;
}
BENCHMARK (ZelindeEditorRefreshTick)->Unit (benchmark::kMicrosecond)->MinTime (1.0);

// Painting the whole window (every child) into an image, at the first size (scale 0.7) and at
// twice that (1.4).
static void ZelindeEditorFullRepaint (benchmark::State& state)
{
    OpenEditor editor;
    const float scale = (float) state.range (0) / 100.0f;
    editor.window->setSize ((int) (1465 * scale), (int) (1210 * scale));
    juce::Image image (juce::Image::ARGB, editor.window->getWidth(), editor.window->getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.window->paintEntireComponent (g, true);
    }
    state.counters["width"] = editor.window->getWidth();
}
BENCHMARK (ZelindeEditorFullRepaint)->Arg (70)->Arg (140)->Unit (benchmark::kMillisecond)->MinTime (1.0);

// What a popup's timer asks for: its curve area (and a pixel around it) painted again.
template <typename Popup>
static void redraw_curves (benchmark::State& state, Popup& popup)
{
    juce::Image image (juce::Image::ARGB, popup.getWidth(), popup.getHeight(), true);
    const auto area = popup.curve_area->getBounds().expanded (1);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        popup.paintEntireComponent (g, true);
    }
    state.counters["samples"] = popup.curve_samples.size();
}

// One timer redraw of the envelope popup's curve (ten follow every change of the envelope): the
// curve computed at one value per host sample and drawn into the curve area. Arg 0: the default
// envelope; arg 1: the longest one (5 s attack, decay and release, about 16 s of samples).
static void ZelindeEnvelopePopupCurveRedraw (benchmark::State& state)
{
    OpenEditor editor;
    auto& window = *editor.window;
    auto& env = *editor.processor.get_synth_data()->filters[0]->input_envs[0];
    if (state.range (0) == 1)
        for (auto* p : { env.attack, env.decay, env.release })
            p->set_value (1.0f);
    window.buttonClicked (window.input_env_popup_button_1_1.get());
    redraw_curves (state, *window.env_popup);
}
BENCHMARK (ZelindeEnvelopePopupCurveRedraw)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->MinTime (1.0);

// The same for the LFO popup's two-second preview.
static void ZelindeLfoPopupCurveRedraw (benchmark::State& state)
{
    OpenEditor editor;
    auto& window = *editor.window;
    window.buttonClicked (window.lfo_popup_button_1.get());
    redraw_curves (state, *window.mfo_popup);
}
BENCHMARK (ZelindeLfoPopupCurveRedraw)->Unit (benchmark::kMillisecond)->MinTime (1.0);

// The oscilloscope while a note plays: what one repaint of its trace area costs the message
// thread. A frame first renders 1/60 s of audio (the rings fill), then paints the area the
// panel's timer repaints. "frame_percent" is the share of a 60 fps frame (16.7 ms). Arguments:
// window scale in percent, drawn time in ms, and whether all twelve traces are shown (else the
// default seven).
static void ZelindeScopeFrame (benchmark::State& state)
{
    struct Transport : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override
        {
            PositionInfo info;
            info.setBpm (120.0);
            info.setIsPlaying (true);
            return info;
        }
    } transport;
    OpenEditor editor;
    editor.processor.setPlayHead (&transport);
    auto& slot = *editor.processor.get_synth_data()->slot;
    slot.arp_OFF_always->set_value (1.0f);
    slot.osci_show_range->set_value ((float) state.range (1) / 1000.0f);
    if (state.range (2) != 0)
        for (auto* p : { slot.osci_show_eq, slot.osci_show_out_env, slot.osci_show_flt_env[0], slot.osci_show_flt_env[1],
                         slot.osci_show_flt_env[2] })
            p->set_value (1.0f);
    const float scale = (float) state.range (0) / 100.0f;
    editor.window->setSize ((int) (1465 * scale), (int) (1210 * scale));
    editor.window->buttonClicked (editor.window->oscilloscope_button.get());
    auto& scope = *editor.window->oscilloscope;
    scope.stopTimer();
    editor.midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
    for (int i = 0; i < 100; ++i)
    {
        editor.buffer.clear();
        editor.processor.processBlock (editor.buffer, editor.midi);
        editor.midi.clear();
    }
    juce::Image image (juce::Image::ARGB, scope.getWidth(), scope.getHeight(), true);
    double seconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < 2; ++i)
        {
            editor.buffer.clear();
            editor.processor.processBlock (editor.buffer, editor.midi);
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        {
            juce::Graphics g (image);
            g.reduceClipRegion (scope.screen->getBounds());
            scope.paintEntireComponent (g, false);
        }
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
    state.counters["frame_percent"] = seconds / (double) state.iterations() / (1.0 / 60.0) * 100.0;
}
BENCHMARK (ZelindeScopeFrame)
    ->Args ({ 70, 50, 0 })
    ->Args ({ 70, 50, 1 })
    ->Args ({ 140, 50, 1 })
    ->Args ({ 70, 500, 1 })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (1.0);

// Share of one core that the whole process takes over 3 s of the message loop: the instance
// alone (arg 0), and with its idle editor shown on a display (1). No audio runs.
static void ZelindeEditorIdleCpu (benchmark::State& state)
{
    ZelindeAudioProcessor processor;
    processor.setPlayConfigDetails (0, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    std::unique_ptr<Zelinde_Ui_Mainwindow> window;
    if (state.range (0) != 0)
    {
        window.reset (dynamic_cast<Zelinde_Ui_Mainwindow*> (processor.createEditor()));
        if (! benchwindow::putOnScreen (*window))
        {
            state.SkipWithError ("no X display; run under xvfb-run");
            return;
        }
    }
    // The first paints and glyph caching are not idle work.
    bench::runMessageLoopCorePercent (1.5);
    double percent = 0.0;
    for (auto _ : state)
        percent = bench::runMessageLoopCorePercent (3.0);
    state.counters["core_percent"] = percent;
    if (window != nullptr)
        window->removeFromDesktop();
    window.reset();
    processor.releaseResources();
}
BENCHMARK (ZelindeEditorIdleCpu)->Arg (0)->Arg (1)->Iterations (1)->Unit (benchmark::kMillisecond);
