// Wavetable files of 256 positions: saving one, reading it, and the whole load the editor does
// (read plus building the table's spectra and bands).
#include <benchmark/benchmark.h>

#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"
#include "nebulor/engine/CZIRKWaveTable.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <cmath>

namespace
{
constexpr int N = CZIRKWaveTable::cycleLength;

// Shared fixture of the three benchmarks. Members initialise in declaration order before the
// constructor body runs, so file can be derived from folder, and both paths exist when the body
// writes the table. The destructor removes the folder with everything saved in it.
struct Files
{
    Files()
    {
        table = std::make_shared<CZIRKWaveTable> (processor.getEngine().getSettings());
        table->addPositions (256);
        for (int p = 0; p < 256; ++p)
        {
            std::vector<float> cycle ((size_t) N);
            // Position p holds 1 + p % 9 whole sine periods: one at p = 0, nine at p = 8, and one
            // again at p = 9.
            for (int i = 0; i < N; ++i)
                cycle[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / N * (1 + p % 9));
            table->setNaiveTable (p, cycle, false, processor.getWTmode());
        }
        folder.createDirectory();
        ZIRKWavetableFile::write (file, *table);
    }
    ~Files() { folder.deleteRecursively(); }

    ZIRKAudioProcessor processor;
    std::shared_ptr<CZIRKWaveTable> table;
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("zirk-bench-wt", "", false);
    juce::File file = folder.getChildFile ("table.wav");
};

Files& files()
{
    // Built on the first call, so the processor and table cost nothing until one of these
    // benchmarks runs, and later ones reuse them.
    static Files f;
    return f;
}
} // namespace

static void BM_WavetableFileSave256 (benchmark::State& state)
{
    auto& f = files();
    // A separate name keeps the saves from overwriting table.wav, which the read benchmarks load.
    const auto target = f.folder.getChildFile ("saved.wav");
    for (auto _ : state)
        benchmark::DoNotOptimize (ZIRKWavetableFile::write (target, *f.table));
    // The size is read after the loop, once the file has been written.
    state.SetBytesProcessed ((int64_t) state.iterations() * target.getSize());
}
BENCHMARK (BM_WavetableFileSave256)->Unit (benchmark::kMillisecond);

static void BM_WavetableFileRead256 (benchmark::State& state)
{
    auto& f = files();
    for (auto _ : state)
    {
        auto result = ZIRKWavetableFile::read (f.file);
        benchmark::DoNotOptimize (result.source);
    }
}
BENCHMARK (BM_WavetableFileRead256)->Unit (benchmark::kMillisecond);

static void BM_WavetableFileLoadIntoTable256 (benchmark::State& state)
{
    auto& f = files();
    for (auto _ : state)
    {
        auto result = ZIRKWavetableFile::read (f.file);
        // A fresh table each time, so its construction and destruction are part of the measured
        // load.
        CZIRKWaveTable loaded (f.processor.getEngine().getSettings());
        loaded.setFromSampleArrays (*result.source, f.processor.getWTmode());
        benchmark::DoNotOptimize (loaded.getNumPositions());
    }
}
BENCHMARK (BM_WavetableFileLoadIntoTable256)->Unit (benchmark::kMillisecond);
