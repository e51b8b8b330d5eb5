#pragma once

// Thirty-two held notes played on a thread of their own, as a host's audio callback plays them,
// with every allocation of that thread counted from the fifth block on.
#include <atomic>
#include <cstdlib>
#include <chrono>
#include <thread>

#include "ControlTestSupport.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "support/AllocationCounter.h"

namespace voicestest
{
struct CountedVoices
{
    explicit CountedVoices (ZIRKAudioProcessor& p) : processor (p)
    {
        audio = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            auto block = [&] (bool press)
            {
                midi.clear();
                if (press)
                    for (int k = 0; k < 32; ++k)
                        midi.addEvent (juce::MidiMessage::noteOn (1, 36 + k * 2, (juce::uint8) (40 + k * 2)), k);
                buffer.clear();
                processor.processBlock (buffer, midi);
            };
            for (int i = 0; i < 4; ++i)
                block (i == 0);
            testsupport::ScopedAllocationCounter counter;
            counting.store (true);
            while (running.load())
            {
                block (false);
                blocks.fetch_add (1);
                std::this_thread::sleep_for (std::chrono::microseconds (400));
            }
            allocations = counter.allocations();
            frees = counter.frees();
        });
        while (! counting.load())
            std::this_thread::yield();
    }

    ~CountedVoices() { stop(); }

    void stop()
    {
        running.store (false);
        if (audio.joinable())
            audio.join();
    }

    ZIRKAudioProcessor& processor;
    std::atomic<bool> running { true }, counting { false };
    std::atomic<int> blocks { 0 };
    size_t allocations = 0, frees = 0;
    std::thread audio;
};

// With ZIRK_SNAPSHOT_DIR set, the editor's picture in each theme is written there as
// name-<theme>.png; the first theme is active again afterwards.
inline void saveSnapshotIfAsked (ZIRKAudioProcessorEditor& editor, const char* name)
{
    auto* dir = std::getenv ("ZIRK_SNAPSHOT_DIR");
    if (dir == nullptr)
        return;
    const int themes = editor.getProcessor()->getNumThemes();
    for (int skin = themes - 1; skin >= 0; --skin)
    {
        editor.setActiveLookAndFeel (skin);
        controltest::pump (150);
        const auto file = juce::File (dir).getChildFile (juce::String (name) + "-" + juce::String (skin) + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat png;
        if (out.openedOk())
            png.writeImageToStream (editor.createComponentSnapshot (editor.getLocalBounds()), out);
    }
}
} // namespace voicestest
