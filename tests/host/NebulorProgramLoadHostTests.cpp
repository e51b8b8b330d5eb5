// Nebulor2's program changes, preset loads and state restores as a host meets them: an instance
// closed while one is being applied, offline renders that play the new program from the first
// block after the change, and saves made right after a change.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "PlugHost.h"

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& plugin)
{
    for (auto* p : plugin.getParameters())
        if (p->getName (32) == "Program")
            return p;
    return nullptr;
}

void setProgramParameter (juce::AudioPluginInstance& plugin, int program)
{
    if (auto* p = programParameter (plugin))
        p->setValueNotifyingHost ((float) program / (float) juce::jmax (1, plugin.getNumPrograms() - 1));
    else
        ADD_FAILURE() << "no Program parameter";
}

// Factory presets installed for the test's instances (the scratch home's installation folder),
// so the host sees programs; removed again afterwards.
struct InstalledPresets
{
    InstalledPresets()
    {
        const auto shipped = juce::File (NEBULOR_BUNDLE).getParentDirectory().getChildFile ("Presets");
        auto files = shipped.findChildFiles (juce::File::findFiles, false, "*.znp");
        files.sort();
        EXPECT_GE (files.size(), 40);
        folder.createDirectory();
        for (int i = 0; i < juce::jmin (40, files.size()); ++i)
            EXPECT_TRUE (files[i].copyFileTo (folder.getChildFile (files[i].getFileName())));
    }
    ~InstalledPresets() { folder.deleteRecursively(); }

    const juce::File folder = juce::File (juce::SystemStats::getEnvironmentVariable ("NEBULOR_HOME", {}))
                                  .getChildFile ("Install/Presets");
};

std::unique_ptr<juce::AudioPluginInstance> load (plughost::Host& host)
{
    juce::String error;
    auto plugin = host.load (juce::File (NEBULOR_BUNDLE), rate, blockSize, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// A chord over the keyboard, held for the whole render.
juce::MidiMessageSequence chord()
{
    juce::MidiMessageSequence sequence;
    for (int note : { 28, 52, 64, 79, 96 })
        sequence.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0.0);
    return sequence;
}

// Blocks rendered on a thread of their own, paced near real time, as a host's audio thread.
struct AudioThread
{
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p)
    {
        thread = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            for (int block = 0; ! stop.load(); ++block)
            {
                buffer.clear();
                midi.clear();
                if (block % 40 == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 36 + (block / 40) % 60, (juce::uint8) 90), 0);
                plugin.processBlock (buffer, midi);
                std::this_thread::sleep_for (std::chrono::milliseconds (3));
            }
        });
    }

    ~AudioThread()
    {
        stop.store (true);
        thread.join();
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> stop { false };
    std::thread thread;
};

int envInt (const char* name, int fallback)
{
    const auto text = juce::SystemStats::getEnvironmentVariable (name, {});
    return text.isNotEmpty() ? text.getIntValue() : fallback;
}

double rms (const juce::AudioBuffer<float>& audio, int start, int length)
{
    double sum = 0.0;
    int count = 0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = start; i < juce::jmin (audio.getNumSamples(), start + length); ++i, ++count)
            sum += (double) audio.getSample (c, i) * audio.getSample (c, i);
    return count > 0 ? std::sqrt (sum / count) : 0.0;
}
} // namespace

// A host that closes an instance (or a project) while a program, preset or state load is being
// applied: the load's notifications must never meet the edit controller going away. Each way of
// changing the program, with and without audio running, closed 0-300 ms after the change.
TEST (HostedNebulorProgramLoads, ClosingTheInstanceWhileALoadIsAppliedIsSafe)
{
    const InstalledPresets presets;
    plughost::Host host;
    juce::MemoryBlock presetState;
    int programs = 0;
    {
        auto plugin = load (host);
        ASSERT_NE (plugin, nullptr);
        programs = plugin->getNumPrograms();
        ASSERT_GT (programs, 8);
        plugin->setCurrentProgram (3);
        presetState = plughost::saveState (*plugin);
    }

    juce::Random random (4401);
    const int trials = envInt ("ZIRK_CLOSE_TRIALS", 240);
    for (int trial = 0; trial < trials; ++trial)
    {
        auto plugin = load (host);
        ASSERT_NE (plugin, nullptr);
        const bool playing = trial % 4 != 3;
        std::unique_ptr<AudioThread> audio;
        if (playing)
        {
            plugin->prepareToPlay (rate, blockSize);
            audio = std::make_unique<AudioThread> (*plugin);
            juce::Thread::sleep (random.nextInt (30));
        }

        const int program = 1 + random.nextInt (programs - 1);
        juce::String error;
        switch (trial % 3)
        {
            case 0: setProgramParameter (*plugin, program); break;
            case 1: plugin->setCurrentProgram (program); break;
            default: ASSERT_TRUE (plughost::loadState (*plugin, presetState, error)) << error; break;
        }

        juce::MessageManager::getInstance()->runDispatchLoopUntil (random.nextInt (301));
        // As a host closes it: audio stops, the instance is made inactive and destroyed.
        audio.reset();
        plugin.reset();
    }
}

// Offline (isNonRealtime), the first block after a program change plays the new program: the
// render matches one of an instance that had the preset loaded before it rendered.
TEST (HostedNebulorProgramLoads, OfflineTheFirstBlockAfterAProgramChangePlaysTheNewProgram)
{
    const InstalledPresets presets;
    plughost::Host host;
    int programs = 0;
    {
        auto probe = load (host);
        ASSERT_NE (probe, nullptr);
        programs = probe->getNumPrograms();
    }
    ASSERT_GT (programs, 30);

    int checked = 0;
    for (int program : { 2, 9, 17, 30 })
    {
        auto reference = load (host);
        auto changed = load (host);
        ASSERT_NE (reference, nullptr);
        ASSERT_NE (changed, nullptr);
        for (auto* plugin : { reference.get(), changed.get() })
        {
            plugin->setNonRealtime (true);
            plugin->prepareToPlay (rate, blockSize);
        }

        reference->setCurrentProgram (program);
        const auto expected = plughost::render (*reference, chord(), rate, blockSize, 0.5);

        // Audio has run; then the change, and the next block at once, with no message-loop time.
        plughost::render (*changed, {}, rate, blockSize, 0.1);
        if (program % 2 == 0)
            setProgramParameter (*changed, program);
        else
            changed->setCurrentProgram (program);
        const auto got = plughost::render (*changed, chord(), rate, blockSize, 0.5);

        // The first 100 ms after the change, window by window, against the preset loaded before
        // (later on, free-running modulators of some presets part the two renders).
        const int window = 480, span = 4800;
        ASSERT_GT (rms (expected, 0, span), 1.0e-4) << "program " << program << " is silent";
        double worst = 0.0;
        for (int start = 0; start < span; start += window)
        {
            const double a = rms (expected, start, window), b = rms (got, start, window);
            double diff = 0.0;
            for (int c = 0; c < 2; ++c)
                for (int i = start; i < start + window; ++i)
                    diff += std::pow ((double) got.getSample (c, i) - expected.getSample (c, i), 2.0);
            worst = juce::jmax (worst, std::sqrt (diff / (2 * window)) / juce::jmax (1.0e-6, juce::jmax (a, b)));
        }
        EXPECT_LT (worst, 0.01) << "program " << program << ": the render after the change differs from the preset loaded beforehand";
        ++checked;
    }
    EXPECT_EQ (checked, 4);
}

// A host saving right after a program change saves the new program, live or offline.
TEST (HostedNebulorProgramLoads, ASaveRightAfterAProgramChangeHoldsTheNewProgram)
{
    const InstalledPresets presets;
    plughost::Host host;
    juce::MemoryBlock init;
    {
        auto fresh = load (host);
        ASSERT_NE (fresh, nullptr);
        init = plughost::saveState (*fresh);
    }
    for (int program : { 4, 11 })
    {
        juce::MemoryBlock expected;
        {
            // Given all the time a load could take.
            auto reference = load (host);
            ASSERT_NE (reference, nullptr);
            reference->setCurrentProgram (program);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1500);
            expected = plughost::saveState (*reference);
            ASSERT_FALSE (expected == init) << "program " << program << " saves as Init";
        }

        for (bool live : { true, false })
        {
            auto plugin = load (host);
            ASSERT_NE (plugin, nullptr);
            plugin->setNonRealtime (! live);
            plugin->prepareToPlay (rate, blockSize);
            juce::MemoryBlock saved;
            {
                AudioThread audio (*plugin);
                juce::Thread::sleep (50);
                plugin->setCurrentProgram (program);
                saved = plughost::saveState (*plugin);
            }

            // Restored into a fresh instance, it saves back as the preset itself does.
            auto restored = load (host);
            ASSERT_NE (restored, nullptr);
            juce::String error;
            ASSERT_TRUE (plughost::loadState (*restored, saved, error)) << error;
            const auto again = plughost::saveState (*restored);
            EXPECT_TRUE (saved == again) << "program " << program << (live ? " live" : " offline");
            EXPECT_TRUE (saved == expected) << "program " << program << (live ? " live" : " offline")
                                            << ": the save does not hold the new program";
        }
    }
}
