// The generators page at work: the message thread's share of one core while the editor shows
// four live oscilloscopes and the level meter and the engine plays 32 voices on an audio
// thread of its own. Also the cost of one oscilloscope render, single cycle and stack.
#include <benchmark/benchmark.h>

#include "bench/RealTimeBench.h"
#include "bench/nebulor/EditorWindow.h"
#include "nebulor/editor/shell/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/panels/ZIRKGeneratorsComponent.h"
#include "nebulor/editor/panels/ZIRKOscillatorComponent.h"
#include "nebulor/editor/wavetable/ZIRKOscilloscope.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
void setParameter (ZIRKAudioProcessor& p, const juce::String& id, float plainValue)
{
    if (auto* parameter = p.getParameterTree().getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Bank C in the perspective view, written to the settings at once: they are read again later.
void setPerspective (ZIRKAudioProcessor& p)
{
    if (! p.getPerspectiveDisplay (2))
        p.togglePerspectiveDisplay (2);
    p.writeSettingsToFile();
}

// Every bank on with a 64-position table, bank C in the perspective view, 32 voices.
void prepareSound (ZIRKAudioProcessor& p)
{
    p.prepareToPlay (bench::sampleRate, 256);
    setParameter (p, "m_uPolyMode", 3.0f);
    const char* banks[] = { "OscA", "OscB", "OscC", "OscD" };
    for (int b = 0; b < 4; ++b)
    {
        setParameter (p, juce::String ("m_bOscOnOff_") + banks[b], 1.0f);
        auto table = std::make_shared<CZIRKWaveTable> (p.getEngine().getSettings());
        for (int pos = 0; pos < 64; ++pos)
        {
            table->addPosition();
            std::vector<float> cycle ((size_t) CZIRKWaveTable::cycleLength);
            for (int k = 0; k < CZIRKWaveTable::cycleLength; ++k)
                cycle[(size_t) k] = std::sin (juce::MathConstants<float>::twoPi * (float) k / 2048.0f * (float) (1 + pos % 7));
            table->setNaiveTable (pos, cycle, true, 0);
        }
        p.getEngine().getPoly().getOscillatorBank (b).replaceWavetable (table);
    }
    setPerspective (p);
}


// Blocks at the real-time pace; 32 notes held, one of them restarted every quarter second so
// the newest voice (which the oscilloscopes follow) keeps changing.
struct AudioThread
{
    explicit AudioThread (ZIRKAudioProcessor& processor) : p (processor)
    {
        thread = std::thread ([this] { run(); });
    }
    ~AudioThread()
    {
        running.store (false);
        thread.join();
    }

    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        const double blockMs = 256.0 / bench::sampleRate * 1000.0;
        auto next = juce::Time::getMillisecondCounterHiRes();
        for (int block = 0; running.load(); ++block)
        {
            juce::MidiBuffer midi;
            if (block == 0)
                for (int n = 0; n < 32; ++n)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 36 + n, (juce::uint8) 100), n);
            else if (block % 47 == 0)
            {
                const int note = 36 + (block / 47) % 32;
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 8);
            }
            buffer.clear();
            p.processBlock (buffer, midi);
            ++blocks;
            next += blockMs;
            const auto wait = next - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                std::this_thread::sleep_for (std::chrono::microseconds ((int) (wait * 1000.0)));
        }
    }

    ZIRKAudioProcessor& p;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    std::thread thread;
};
} // namespace

// Message-thread CPU per wall second with the editor showing at 100 % (Arg 100) or 200 %.
static void BM_GeneratorsPageLiveCpu (benchmark::State& state)
{
    const float zoom = (float) state.range (0) / 100.0f;
    ZIRKAudioProcessor processor;
    processor.setPluginSize ((int) (1420.0f * zoom), (int) (820.0f * zoom));
    prepareSound (processor);
    std::unique_ptr<ZIRKAudioProcessorEditor> editor (dynamic_cast<ZIRKAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    if (! benchwindow::putOnScreen (*editor))
    {
        state.SkipWithError ("no X display; run under xvfb-run");
        return;
    }
    setPerspective (processor);
    AudioThread audio (processor);
    // The message loop as a host runs it: blocked in the event queue between messages.
    auto share = [] (double ms)
    {
        const double cpuStart = bench::threadCpuSeconds();
        const auto wallStart = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() - wallStart < ms)
            juce::dispatchNextMessageOnSystemQueue (false);
        const double wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) * 0.001;
        return wall > 0.0 ? 100.0 * (bench::threadCpuSeconds() - cpuStart) / wall : 0.0;
    };
    share (1500.0); // warm-up, first renders
    double live = 0.0;
    for (auto _ : state)
        live = share (5000.0);

    // The same with the four oscilloscopes' timers stopped: what the rest of the editor takes.
    auto* generators = dynamic_cast<ZIRKGeneratorsComponent*> (
        ZIRKAudioProcessorEditor::findDescendantByName (editor.get(), "c_generators"));
    if (generators != nullptr)
        for (int b = 0; b < 4; ++b)
            generators->getOscillator (b).getOscilloscope().stopAutoUpdate();
    const double withoutScopes = share (5000.0);

    auto& synth = processor.getEngine().getPoly().getSynthesiser();
    state.counters["message_thread_core_percent"] = live;
    state.counters["without_scopes_core_percent"] = withoutScopes;
    state.counters["sounding_voices"] = (double) synth.soundingVoiceCount.load();
    state.counters["audio_blocks"] = (double) audio.blocks.load();
    editor->removeFromDesktop();
    processor.editorBeingDeleted (editor.get());
}
BENCHMARK (BM_GeneratorsPageLiveCpu)->Arg (100)->Arg (200)->Iterations (1)->Unit (benchmark::kMillisecond);

// One forced render of a panel oscilloscope (Arg 0 single cycle, 1 the 64-position stack).
static void BM_OscilloscopeRender (benchmark::State& state)
{
    ZIRKAudioProcessor processor;
    prepareSound (processor);
    if (state.range (0) == 0 && processor.getPerspectiveDisplay (2))
        processor.togglePerspectiveDisplay (2);
    juce::Component panel;
    panel.setComponentID ("OscC");
    ZIRKOscilloscope scope;
    panel.addAndMakeVisible (scope);
    scope.setProcessor (&processor);
    scope.setBounds (0, 0, 667, 138);
    for (auto _ : state)
        scope.updateContent (true);
}
BENCHMARK (BM_OscilloscopeRender)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond)->MinTime (1.0);
