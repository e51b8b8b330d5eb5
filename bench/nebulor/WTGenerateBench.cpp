// The wavetable editor's Generate options that write 256 positions, run as the worker job runs
// them: from the edited bank's table through its editable copy, each position's band-limited
// tables rebuilt as it is stored. Also the spectrum filters that rebuild 63 positions.
#include <benchmark/benchmark.h>

#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/engine/CZIRKOscillatorBank.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <cmath>

namespace
{
std::shared_ptr<CZIRKWaveTable> sawTable (ZIRKAudioProcessor& p)
{
    auto t = std::make_shared<CZIRKWaveTable> (p.getEngine().getSettings());
    t->addPosition();
    std::vector<float> c ((size_t) CZIRKWaveTable::cycleLength, 0.0f);
    for (int h = 1; h <= 100; ++h)
        for (size_t n = 0; n < c.size(); ++n)
            c[n] += (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * h * (double) n / (double) c.size()) / h);
    t->setNaiveTable (0, c, true, p.getWTmode());
    return t;
}
} // namespace

// range(0): the Generate mode (18 FM, 20 Bloat, 17 PWM: 256 positions; 26 Highpass: 63).
static void BM_WTGenerate (benchmark::State& state)
{
    ZIRKAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    ZIRKWaveTableEditorComponent editor (nullptr, &processor);
    auto& bank = processor.getEngine().getPoly().getOscillatorBank (0);
    const int mode = (int) state.range (0);
    int positions = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        bank.replaceWavetable (sawTable (processor));
        state.ResumeTiming();
        editor.applyOrGenerate (mode, 50.0, 0, 0, 0.0f, 0.0f, nullptr, true);
        positions = bank.getChangedWavetable()->getNumPositions();
    }
    state.counters["positions"] = positions;
}
BENCHMARK (BM_WTGenerate)->Arg (18)->Arg (20)->Arg (17)->Arg (26)->Unit (benchmark::kMillisecond)->MinTime (2.0);
