#pragma once

// A prepared processor with direct reach into the engine, for the engine's own tests.
#include <memory>
#include <thread>
#include <vector>

#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace enginetest
{
struct Rig
{
    explicit Rig (double rate = 48000.0, int block = 512)
        : processor (std::make_unique<ZIRKAudioProcessor>())
    {
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
    }

    CZIRKXperience& engine() { return processor->getEngine(); }
    CZIRKPoly& poly() { return engine().getPoly(); }
    CZIRKSettings& settings() { return engine().getSettings(); }
    ZIRKBlockBuffers& pool() { return engine().getBlockBuffers(); }

    void set (const char* id, float value)
    {
        auto* parameter = processor->getParameterTree().getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    float get (const char* id)
    {
        return processor->getParameterTree().getRawParameterValue (id)->load();
    }

    std::unique_ptr<ZIRKAudioProcessor> processor;
};

// Runs fn on a thread that is not (and never was) the audio thread.
template <typename Fn>
void onFreshThread (Fn&& fn)
{
    std::thread t (std::forward<Fn> (fn));
    t.join();
}

struct NoteEvent
{
    bool on;
    int note;
    int channel;
    int velocity;
    int64_t time; // absolute sample
};

inline void collectNotes (const juce::MidiBuffer& midi, int64_t blockStart, std::vector<NoteEvent>& out)
{
    for (const auto m : midi)
    {
        const auto msg = m.getMessage();
        if (msg.isNoteOn())
            out.push_back ({ true, msg.getNoteNumber(), msg.getChannel(), msg.getVelocity(), blockStart + m.samplePosition });
        else if (msg.isNoteOff())
            out.push_back ({ false, msg.getNoteNumber(), msg.getChannel(), 0, blockStart + m.samplePosition });
    }
}
} // namespace enginetest
