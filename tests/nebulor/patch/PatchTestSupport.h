/*
 * Gives each test a private home folder, a processor with its preset scan settled, and short ways
 * to read and change its state. The home works through a process-wide environment variable, so a
 * test creates it before its first processor and keeps it alive until the last one is gone. Loads
 * finish on a background thread, so tests call one of the bounded waits before they check the
 * result of a load.
 */
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>
#include <memory>
#include <thread>

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace patchtest
{
// A scratch NEBULOR_HOME for one test, so its settings and presets do not leak into others.
class ScopedHome
{
public:
    ScopedHome()
    {
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv ("NEBULOR_HOME"))
            saved = old;
        // createTempFile only picks an unused name; the folder itself has to be created.
        root = juce::File::createTempFile ("n6home");
        root.createDirectory();
        ::setenv ("NEBULOR_HOME", root.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        ::setenv ("NEBULOR_HOME", saved.c_str(), 1);
        root.deleteRecursively();
    }

    juce::File settingsFile() const { return root.getChildFile ("AppData/Nebulor2/ZIRKnebulorSettings.xml"); }
    juce::File factoryPresets() const { return root.getChildFile ("Install/Presets"); }

    juce::File root;

private:
    std::string saved;
};

// A fresh instance whose first folder scan has been taken over, so program counts are settled.
inline std::unique_ptr<ZIRKAudioProcessor> makeProcessor()
{
    auto p = std::make_unique<ZIRKAudioProcessor>();
    auto& library = p->getPresetData();
    // Polls for at least 4 s (2000 times 2 ms), then returns the instance even if the scan is
    // still outstanding.
    for (int i = 0; i < 2000 && library.isScanOutstanding(); ++i)
    {
        library.applyScannedPresetArray();
        library.completeScanTakeOver();
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return p;
}

// Waits (bounded) until a background load has completed or was dropped.
inline bool waitForLoads (ZIRKAudioProcessor& p, int completedCount)
{
    // The count is the total since construction, not since this call. A dropped load never raises
    // it, so waiting for one runs the full 10 s or so and returns false; use waitUntilIdle where a
    // drop is expected.
    for (int i = 0; i < 5000; ++i)
    {
        if (p.getCompletedLoadCount() >= completedCount && ! p.isBackgroundLoadBusy())
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return false;
}

// Gives up silently after about 10 s, so the caller's own checks must show whether the load took
// effect.
inline void waitUntilIdle (ZIRKAudioProcessor& p)
{
    for (int i = 0; i < 5000 && p.isBackgroundLoadBusy(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
}

inline juce::MemoryBlock stateOf (juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

// Null when the block is not a chunk JUCE can read back as XML.
inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

inline juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

inline void setParam (ZIRKAudioProcessor& p, const juce::String& id, float normalised)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    // A failed ASSERT returns from this helper, not from the test that called it.
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (normalised);
}

inline float paramValue (ZIRKAudioProcessor& p, const juce::String& id)
{
    auto* parameter = p.getParameterTree().getParameter (id);
    // -1 lies outside the normalised 0 to 1 range, so an unknown id cannot pass for a real value.
    return parameter != nullptr ? parameter->getValue() : -1.0f;
}
} // namespace patchtest
