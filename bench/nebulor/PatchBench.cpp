// Storing and restoring the patch: the host's state chunk of the Init patch and of a patch
// with a full 256-position bank, written and read back.
#include <benchmark/benchmark.h>

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "tests/support/ScratchHome.h"

namespace
{
// The processor writes its settings and scans presets: keep the benchmark's out of the real home.
const testsupport::ScratchHome benchHome ("NEBULOR_HOME");

void fillBank (ZIRKAudioProcessor& p, int bank, int positions)
{
    auto table = std::make_shared<CZIRKWaveTable> (p.getEngine().getSettings());
    table->addPositions (positions);
    for (int pos = 0; pos < positions; ++pos)
    {
        auto& cycle = table->getNaiveTable (pos);
        for (size_t i = 0; i < cycle.size(); ++i)
            cycle[i] = std::sin ((float) i * 0.003f * (float) (pos + 1));
        table->markPositionChanged (pos, false, 0);
    }
    p.getEngine().getPoly().getOscillatorBank (bank).replaceWavetable (table);
}

void BM_PatchStateSave (benchmark::State& state)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    if (state.range (0) > 0)
        fillBank (*p, 0, (int) state.range (0));

    juce::MemoryBlock block;
    for (auto _ : state)
    {
        p->getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
    state.counters["bytes"] = (double) block.getSize();
}
BENCHMARK (BM_PatchStateSave)->Arg (0)->Arg (256)->Unit (benchmark::kMillisecond);

void BM_PatchStateRestore (benchmark::State& state)
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    if (state.range (0) > 0)
        fillBank (*p, 0, (int) state.range (0));

    juce::MemoryBlock block;
    p->getStateInformation (block);
    for (auto _ : state)
        p->setStateInformation (block.getData(), (int) block.getSize());
}
BENCHMARK (BM_PatchStateRestore)->Arg (0)->Arg (256)->Unit (benchmark::kMillisecond);
} // namespace
