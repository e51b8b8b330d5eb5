// The LFO display while 32 voices play a per-voice LFO on an audio thread of their own: the
// message thread's time per frame, one display tick (the voices' values read) and one paint
// (the value indicators drawn over the cached wave), at the editor's 100 % and 200 % sizes.
#include <benchmark/benchmark.h>

#include "bench/RealTimeBench.h"
#include "bench/nebulor/EditorWindow.h"
#include "nebulor/editor/modulation/ZIRKLFOEditor.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
void setParameter (ZIRKAudioProcessor& p, const juce::String& id, float plainValue)
{
    if (auto* parameter = p.getParameterTree().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Plays 32 held notes in real time, block by block.
struct PlayingVoices
{
    explicit PlayingVoices (ZIRKAudioProcessor& p) : processor (p)
    {
        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            for (int k = 0; k < 32; ++k)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + 2 * k, (juce::uint8) 100), k);
            const auto blockTime = std::chrono::microseconds ((int) (256.0 / bench::sampleRate * 1e6));
            auto next = std::chrono::steady_clock::now();
            while (running.load())
            {
                buffer.clear();
                processor.processBlock (buffer, midi);
                midi.clear();
                next += blockTime;
                std::this_thread::sleep_until (next);
            }
        });
    }
    ~PlayingVoices()
    {
        running = false;
        thread.join();
    }

    ZIRKAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread;
};

void frames (benchmark::State& state, bool perVoice)
{
    const int scale = (int) state.range (0);
    ZIRKAudioProcessor processor;
    processor.prepareToPlay (bench::sampleRate, 256);
    setParameter (processor, "m_uPolyMode", 3.0f);
    setParameter (processor, "m_uModMatSrce1", 9.0f); // LFO1 onto the pitch: the engine runs it
    setParameter (processor, "m_uModMatDest1", 1.0f);
    setParameter (processor, "m_fModMatVal1", 10.0f);
    setParameter (processor, "m_bLFOPerVoice_LFO1", perVoice ? 1.0f : 0.0f);
    setParameter (processor, "m_fLFOFreq_LFO1", 3.0f);

    // The LFO pane's display in a 1420 x 820 editor.
    ZIRKLFOEditor display (&processor, "LFO1");
    display.setSize (1362 * scale, 226 * scale);
    benchwindow::putOnScreen (display);
    display.updateContent (true);
    juce::Image screen (juce::Image::RGB, display.getWidth(), display.getHeight(), true);

    PlayingVoices voices (processor);
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    for (auto _ : state)
    {
        display.timerCallback();
        juce::Graphics g (screen);
        display.paintEntireComponent (g, false);
        // Frames 35 ms apart, as the display's timer runs (outside the measured time).
        state.PauseTiming();
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        state.ResumeTiming();
    }
    state.counters["voicesShown"] = [&display]
    {
        int n = 0;
        for (int v = 0; v < 32; ++v)
            n += display.isValueShown (v) ? 1 : 0;
        return (double) n;
    }();
}
} // namespace

static void LFODisplayFramePerVoice (benchmark::State& state) { frames (state, true); }
static void LFODisplayFrameGlobal (benchmark::State& state) { frames (state, false); }
BENCHMARK (LFODisplayFramePerVoice)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond)->Iterations (300);
BENCHMARK (LFODisplayFrameGlobal)->Arg (1)->Unit (benchmark::kMicrosecond)->Iterations (300);
