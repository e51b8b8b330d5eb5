// Cost of the overdrive's recurrent model per sample, per vector build and rate.
#include <benchmark/benchmark.h>

#include "vornax/engine/ModelLoader.h"
#include "vornax/engine/NeuralAmp.h"
#include "vornax/engine/OverdriveModelCatalogue.h"
#include "vornax/engine/RnnModel1.h"

#include <cmath>
#include <vector>

namespace
{
// args: build (0 = SSE, 1 = AVX, 2 = AVX2 with FMA, 3 = AVX-512), rate multiple of the
// model's own rate (1, 2 or 8)
void OverdriveLstm40 (benchmark::State& state)
{
    const auto build = (RnnBuild) state.range (0);
    if (! RnnEngine::isBuildSupported (build))
    {
        state.SkipWithError ("build not supported here");
        return;
    }
    static const auto model = ModelLoader::readModel (OverdriveModelCatalogue::readBuiltInModel (1));
    RnnModel1 rnn (build);
    rnn.loadWeights (model);
    rnn.prepare ((float) state.range (1));

    std::vector<float> block (512);
    long pos = 0;
    for (auto _ : state)
    {
        for (auto& x : block)
            x = 0.3f * std::sin (0.01f * (float) (pos++ % 6283));
        rnn.process (block.data(), (int) block.size());
        benchmark::DoNotOptimize (block.data());
    }
    state.counters["s_per_sample"] = benchmark::Counter ((double) block.size(),
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The whole amp block (input gain, model, correction shelf, DC blocker) at 48 kHz.
void OverdriveNeuralAmpBlock (benchmark::State& state)
{
    NeuralAmp amp;
    amp.selectOverdriveModel ((int) state.range (0));
    amp.prepareProcessing (48000.0, 512);
    juce::AudioBuffer<float> buffer (1, 512);
    long pos = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 512; ++i)
            buffer.setSample (0, i, 0.3f * std::sin (0.01f * (float) (pos++ % 6283)));
        amp.processAudioBlock (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    state.counters["s_per_sample"] = benchmark::Counter (512.0,
                                                          benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (OverdriveLstm40)->ArgNames ({ "build", "rateX" })->ArgsProduct ({ { 0, 1, 2, 3 }, { 1, 2, 8 } });
BENCHMARK (OverdriveNeuralAmpBlock)->ArgName ("model")->Arg (0)->Arg (1);
