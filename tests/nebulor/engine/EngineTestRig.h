#pragma once

// A prepared processor with direct reach into the engine, for the engine's own tests.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "nebulor/engine/CZIRKPoly.h"
#include "nebulor/engine/CZIRKSingleNote.h"
#include "nebulor/engine/ZIRKSynthesiser.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"
#include "support/AllocationCounter.h"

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

// Blocks of 256 rendered on a fresh thread, a note at the first when asked: the loudest sample
// and the lock waits of that thread.
struct CountedRender
{
    float peak = 0.0f;
    size_t lockWaits = 0;
};

inline CountedRender renderCounted (Rig& rig, int blocks, bool noteOn)
{
    CountedRender result;
    onFreshThread ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        testsupport::ScopedAllocationCounter counter;
        for (int block = 0; block < blocks; ++block)
        {
            midi.clear();
            if (noteOn && block == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 57, (juce::uint8) 100), 0);
            buffer.clear();
            rig.processor->processBlock (buffer, midi);
            result.peak = juce::jmax (result.peak, buffer.getMagnitude (0, 256));
        }
        result.lockWaits = counter.lockWaits();
    });
    return result;
}

// Holds a lock on a thread of its own, as a state save or the editor does, until released (at
// most 400 ms); whileHeld runs last before the lock is let go.
class LockHeldElsewhere
{
public:
    explicit LockHeldElsewhere (const juce::CriticalSection& lock, std::function<void()> whileHeld = {})
        : holder ([this, &lock, whileHeld] {
              const juce::ScopedLock sl (lock);
              held = true;
              for (int i = 0; i < 200 && ! done; ++i)
                  std::this_thread::sleep_for (std::chrono::milliseconds (2));
              if (whileHeld)
                  whileHeld();
          })
    {
        while (! held)
            std::this_thread::yield();
    }

    ~LockHeldElsewhere() { release(); }

    void release()
    {
        done = true;
        if (holder.joinable())
            holder.join();
    }

private:
    std::atomic<bool> held { false }, done { false };
    std::thread holder;
};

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
