#pragma once

#include <atomic>

#include <juce_core/juce_core.h>

// One controller's target. The index and flag cross threads as atomics; the id text is only
// touched on the message thread (the audio thread never reads or writes it).
struct MidiMappingEntry
{
    static constexpr int NoParameterTarget = 9999;

    std::atomic<bool> isParameter { false };
    std::atomic<int> parameterIndex { -1 };
    juce::String idText;
};
