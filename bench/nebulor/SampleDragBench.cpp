// The sample editor's drag: every mouse move rewrites the selection and estimates its
// fundamental with a 65536-point transform before the overlay is redrawn; and the resampling
// of a selection into one position a cycle that follows it.
#include <benchmark/benchmark.h>

#include "nebulor/editor/wavetable/ZIRKSamplerEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKSamplerViewport.h"
#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/engine/ZIRKSynthesiserSound.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <cmath>

namespace
{
constexpr int rate = 48000;

// A sample of the given seconds (220 Hz with a slow vibrato, so the transform has work) as the
// editor's sound, the sample editor laid out as on a 1000 x 575 editor page.
struct SampleRig
{
    explicit SampleRig (int seconds)
    {
        processor.setRateAndBufferSizeDetails (rate, 512);
        processor.prepareToPlay (rate, 512);
        hub = std::make_unique<ZIRKWaveTableEditorComponent> (nullptr, &processor);
        hub->setSize (1000, 575);
        hub->getSampleEditor().setBounds (0, 0, 800, 220);
        const int n = seconds * rate;
        juce::AudioBuffer<float> audio (1, n);
        auto* x = audio.getWritePointer (0);
        double phase = 0.0;
        for (int i = 0; i < n; ++i)
        {
            phase += 2.0 * juce::MathConstants<double>::pi * (220.0 + 3.0 * std::sin (i * 1.0e-4)) / rate;
            x[i] = (float) (0.5 * std::sin (phase));
        }
        juce::BigInteger notes;
        notes.setRange (0, 128, true);
        sound = new ZIRKSamplerSound ("bench.wav", audio, n, rate, notes, 60);
        processor.getEngine().getPoly().getSynthSound()->addSamplerSoundChanged (sound.get());
    }

    ZIRKSamplerViewport& view() { return *hub->getSamplerViewport(); }

    ZIRKAudioProcessor processor;
    std::unique_ptr<ZIRKWaveTableEditorComponent> hub;
    ZIRKSamplerSound::Ptr sound;
};

juce::MouseEvent dragTo (juce::Component& c, float from, float to)
{
    const auto t = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { to, 50.0f },
                             juce::ModifierKeys::leftButtonModifier, juce::MouseInputSource::defaultPressure, 0.0f, 0.0f,
                             0.0f, 0.0f, &c, &c, t, { from, 50.0f }, t, 1, true);
}
} // namespace

// range(0): sample seconds; the drag sweeps the selection's end over the second half of the view,
// so the selection holds between half and all of the sample.
static void BM_SampleViewDrag (benchmark::State& state)
{
    SampleRig rig ((int) state.range (0));
    auto& view = rig.view();
    const float width = (float) view.getWidth();
    view.mouseDown (dragTo (view, 0.0f, 0.0f));
    int step = 0;
    for (auto _ : state)
    {
        const float to = width * (0.5f + 0.5f * (float) (step++ % 64) / 64.0f);
        view.mouseDrag (dragTo (view, 0.0f, to));
    }
    state.counters["selected s"] = (double) (view.getSelectionEnd() - view.getSelectionStart() + 1) / rate;
    state.counters["Hz"] = view.getEstimatedFrequency();
}
BENCHMARK (BM_SampleViewDrag)->Arg (1)->Arg (10)->Arg (60)->Arg (599)->Unit (benchmark::kMillisecond);

// The estimate alone over a selection of range(0) ms of a 10-second sample.
static void BM_SampleFrequencyEstimate (benchmark::State& state)
{
    SampleRig rig (10);
    const int length = (int) (state.range (0) * rate / 1000);
    rig.sound->setLoopPending (1000, 1000 + length - 1);
    float hz = 0.0f;
    for (auto _ : state)
        benchmark::DoNotOptimize (hz = rig.hub->estimateFrequency (1000, 1000 + length - 1));
    state.counters["Hz"] = hz;
}
BENCHMARK (BM_SampleFrequencyEstimate)->Arg (50)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);

// The selection of range(0) ms cut into its cycles (about 220 a second, 256 at the most) as
// positions of a table, as the header's resample icon does.
static void BM_SampleResampleSelection (benchmark::State& state)
{
    SampleRig rig (10);
    const int length = (int) (state.range (0) * rate / 1000);
    rig.sound->setLoopPending (0, length);
    rig.processor.setParameterText ("m_iWavWTPos", juce::String (juce::jlimit (1, 256, (int) (state.range (0) * 220 / 1000))), true);
    auto table = std::make_shared<CZIRKWaveTable> (rig.processor.getEngine().getSettings());
    for (auto _ : state)
        rig.hub->resampleSelectionToPositions (0, table);
    state.counters["positions"] = table->getNumPositions();
}
BENCHMARK (BM_SampleResampleSelection)->Arg (100)->Arg (1000)->Unit (benchmark::kMillisecond);
