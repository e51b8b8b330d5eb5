// Loading the factory presets as a program change does, per preset: the file parsed, the four
// wavetables read from it, the whole load applied to a processor (parse included), and the same
// while blocks play in real time (from the request to the loaded patch: the fade-out, the
// hand-over to the loader and the load). The counters give the median and the slowest preset
// in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "platform/SafeXml.h"
#include "tests/support/ScratchHome.h"

namespace
{
const testsupport::ScratchHome benchHome ("NEBULOR_HOME");

juce::Array<juce::File> factoryPresets()
{
    const auto folder = juce::File (NEBULOR_BUILT_BUNDLE).getParentDirectory().getChildFile ("Presets");
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.znp");
    files.sort();
    return files;
}

enum Stage { parse = 0, wavetables = 1, apply = 2, live = 3 };

void BM_FactoryPresetLoad (benchmark::State& state)
{
    const auto stage = (Stage) state.range (0);
    const auto files = factoryPresets();
    if (files.isEmpty())
    {
        state.SkipWithError ("no factory presets beside the built bundle");
        return;
    }

    auto processor = std::make_unique<ZIRKAudioProcessor>();
    processor->prepareToPlay (48000.0, 512);
    auto& settings = processor->getEngine().getSettings();

    // The documents, parsed once, for the wavetable stage.
    std::vector<juce::ValueTree> trees;
    if (stage == wavetables)
        for (auto& file : files)
            if (auto xml = juce::XmlDocument (platform::SafeXml::readFile (file)).getDocumentElement())
                trees.push_back (juce::ValueTree::fromXml (*xml));

    // Blocks of 256 samples at 48 kHz, paced as a host's audio thread plays them.
    std::atomic<bool> stop { false };
    std::thread audio;
    if (stage == live)
        audio = std::thread ([&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            auto next = std::chrono::steady_clock::now();
            while (! stop.load())
            {
                buffer.clear();
                processor->processBlock (buffer, midi);
                next += std::chrono::microseconds (5333);
                std::this_thread::sleep_until (next);
            }
        });
    while (stage == live && ! processor->hasAudioStarted())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));

    std::vector<double> perPreset;
    for (auto _ : state)
    {
        perPreset.clear();
        for (int i = 0; i < files.size(); ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            switch (stage)
            {
                case parse:
                {
                    auto xml = juce::XmlDocument (platform::SafeXml::readFile (files[i])).getDocumentElement();
                    benchmark::DoNotOptimize (xml.get());
                    break;
                }
                case wavetables:
                {
                    const auto chunk = trees[(size_t) i].getChildWithName ("chunkData");
                    for (int bank = 0; bank < CZIRKPoly::numOscillatorBanks; ++bank)
                    {
                        CZIRKWaveTable table (settings);
                        benchmark::DoNotOptimize (table.readFromValueTree (chunk.getChildWithName ("oscBank" + juce::String (bank)),
                                                                           settings.wtMode));
                    }
                    break;
                }
                case apply:
                    // No audio has started: the load is complete when the call returns.
                    processor->loadPatchFromFile (files[i]);
                    break;
                case live:
                {
                    const int before = processor->getCompletedLoadCount();
                    processor->loadPatchFromFile (files[i]);
                    while (processor->getCompletedLoadCount() == before || processor->isBackgroundLoadBusy())
                        std::this_thread::sleep_for (std::chrono::microseconds (200));
                    break;
                }
            }
            perPreset.push_back (std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count());
        }
    }

    stop.store (true);
    if (audio.joinable())
        audio.join();

    std::sort (perPreset.begin(), perPreset.end());
    state.counters["presets"] = (double) perPreset.size();
    state.counters["median_ms"] = perPreset[perPreset.size() / 2];
    state.counters["max_ms"] = perPreset.back();
}
BENCHMARK (BM_FactoryPresetLoad)->Arg (parse)->Arg (wavetables)->Arg (apply)->Arg (live)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
