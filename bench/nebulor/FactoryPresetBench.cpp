// Every factory preset playing an eight-note chord at 48 kHz in 64-sample blocks: the chord held
// for three seconds and released for one, through the whole processor (voices, filters, busses).
// FactoryPresetChord/<preset> reports each preset's real-time factor ("rtf");
// FactoryPresetChordAll plays them all and reports the slowest ("min_rtf", named in the label
// with the next slowest), the tenth percentile and the median. Each preset's figure is its best of
// NEBULOR_BENCH_PRESET_ROUNDS plays (default 3, the rounds going through the whole list in turn):
// a preset's work is the same each time, so the best play is the one least disturbed by the rest
// of the machine.
// NEBULOR_BENCH_PRESETS=<folder> plays the presets of another folder (e.g. one build's content
// with another build's engine).
#include "RealTimeBench.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "tests/support/ScratchHome.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 64;
constexpr double heldSeconds = 3.0, releaseSeconds = 1.0;
constexpr int chord[] = { 48, 52, 55, 59, 62, 64, 67, 71 };

juce::Array<juce::File> factoryPresets()
{
    juce::File folder;
    if (const char* dir = std::getenv ("NEBULOR_BENCH_PRESETS"))
        folder = juce::File (dir);
    else
        folder = juce::File (NEBULOR_BUILT_BUNDLE).getParentDirectory().getChildFile ("Presets");
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.znp");
    files.sort();
    return files;
}

// A fresh instance per preset, so nothing one preset left running reaches the next; no block
// has played yet when the preset is loaded, so the load is complete when the call returns.
class ChordPlayer
{
public:
    explicit ChordPlayer (const juce::File& preset)
    {
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
        processor->loadPatchFromFile (preset);
        midi.ensureSize (1024);
    }

    ~ChordPlayer() { processor->releaseResources(); }

    // One chord, held and released; returns the thread's CPU seconds spent in the blocks.
    double play()
    {
        const int held = (int) (heldSeconds * rate) / block, released = (int) (releaseSeconds * rate) / block;
        double cpu = 0.0;
        for (int b = 0; b < held + released; ++b)
        {
            buffer.clear();
            midi.clear();
            for (int note : chord)
            {
                if (b == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
                else if (b == held)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            }
            const double start = bench::threadCpuSeconds();
            processor->processBlock (buffer, midi);
            cpu += bench::threadCpuSeconds() - start;
            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }
        return cpu;
    }

    static double audioSeconds()
    {
        return (double) (((int) (heldSeconds * rate) / block + (int) (releaseSeconds * rate) / block) * block) / rate;
    }

private:
    std::unique_ptr<ZIRKAudioProcessor> processor = std::make_unique<ZIRKAudioProcessor>();
    juce::AudioBuffer<float> buffer { 2, block };
    juce::MidiBuffer midi;
};

const testsupport::ScratchHome& home()
{
    static const testsupport::ScratchHome scratch ("NEBULOR_HOME");
    return scratch;
}

void presetChord (benchmark::State& state, juce::File preset)
{
    home();
    ChordPlayer player (preset);
    double cpu = 0.0;
    for (auto _ : state)
        cpu += player.play();
    state.counters["rtf"] = (double) state.iterations() * ChordPlayer::audioSeconds() / juce::jmax (cpu, 1e-9);
}

void allPresetsChord (benchmark::State& state)
{
    home();
    const auto files = factoryPresets();
    if (files.isEmpty())
    {
        state.SkipWithError ("no factory presets beside the built bundle");
        return;
    }
    int rounds = 3;
    if (const char* text = std::getenv ("NEBULOR_BENCH_PRESET_ROUNDS"))
        rounds = juce::jmax (1, std::atoi (text));
    std::vector<std::pair<double, juce::String>> factors;
    for (auto _ : state)
    {
        factors.clear();
        for (const auto& file : files)
            factors.emplace_back (0.0, file.getFileNameWithoutExtension());
        for (int round = 0; round < rounds; ++round)
            for (int i = 0; i < files.size(); ++i)
            {
                ChordPlayer player (files[i]);
                auto& best = factors[(size_t) i].first;
                best = juce::jmax (best, ChordPlayer::audioSeconds() / juce::jmax (player.play(), 1e-9));
            }
    }
    std::sort (factors.begin(), factors.end());
    state.counters["presets"] = (double) factors.size();
    state.counters["min_rtf"] = factors.front().first;
    state.counters["p10_rtf"] = factors[factors.size() / 10].first;
    state.counters["median_rtf"] = factors[factors.size() / 2].first;
    juce::String label;
    for (size_t i = 0; i < std::min<size_t> (3, factors.size()); ++i)
        label << (i > 0 ? ", " : "") << factors[i].second << " " << juce::String (factors[i].first, 1);
    state.SetLabel (label.toStdString());
}

[[maybe_unused]] const bool registered = []
{
    benchmark::RegisterBenchmark ("FactoryPresetChordAll", allPresetsChord)->Iterations (1)->Unit (benchmark::kMillisecond);
    for (const auto& file : factoryPresets())
        benchmark::RegisterBenchmark (("FactoryPresetChord/" + file.getFileNameWithoutExtension()).toStdString().c_str(),
                                      [file] (benchmark::State& s) { presetChord (s, file); })
            ->Unit (benchmark::kMillisecond);
    return true;
}();
} // namespace
