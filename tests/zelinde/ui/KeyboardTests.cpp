// The on-screen keyboard while a host plays: clicked keys are heard, the host's notes are shown,
// and the audio thread never waits for the keyboard's lock, which the message thread holds
// while its listeners (the component, the editor) run.
#include "EditorTestSupport.h"
#include "WindowFixture.h"

#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

namespace
{
// A listener that takes its time on the message thread (a busy editor), inside the keyboard's lock.
struct SlowKeyboardListener : juce::MidiKeyboardState::Listener
{
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { dwell(); }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { dwell(); }
    static void dwell()
    {
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
};

class KeyboardWindow : public zelindeuitest::WindowFixture
{
protected:
    // Pumps the message thread until `done` or two seconds passed.
    template <typename Fn>
    bool pumpUntil (Fn done)
    {
        for (int i = 0; i < 400 && ! done(); ++i)
        {
            zelindeuitest::pump();
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
        return done();
    }
};
} // namespace

TEST_F (KeyboardWindow, ClickedKeysPlayAndHostNotesShowWithoutTheAudioThreadWaitingForTheKeyboard)
{
    head.playing = true;
    // The state the window's keyboard draws and plays.
    auto& state = processor->get_keyboard_state();
    SlowKeyboardListener slow;
    state.addListener (&slow);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 }, hostNote { -1 };
    std::atomic<float> peak { 0.0f };
    size_t waits = 0, allocations = 0;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.ensureSize (4096);
        processor->processBlock (buffer, midi);
        testsupport::ScopedAllocationCounter counter;
        while (! stop)
        {
            midi.clear();
            if (const int note = hostNote.exchange (-1); note >= 0)
                midi.addEvent (note < 128 ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                          : juce::MidiMessage::noteOff (1, note - 128),
                               0);
            processor->processBlock (buffer, midi);
            peak = juce::jmax (peak.load(), buffer.getMagnitude (0, 256));
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        waits = counter.lockWaits();
        allocations = counter.allocations();
    });
    auto blocksPass = [&] (int count) {
        const int until = blocks + count;
        return pumpUntil ([&] { return blocks >= until; });
    };

    // Clicked keys (what a click on the keyboard does): each press and release holds the
    // keyboard's lock while blocks run.
    for (const int note : { 57, 59, 60, 62 })
    {
        peak = 0.0f;
        state.noteOn (1, note, 0.8f);
        EXPECT_TRUE (blocksPass (30));
        EXPECT_GT (peak.load(), 0.01f) << "the clicked key is heard";
        state.noteOff (1, note, 0.0f);
        EXPECT_TRUE (blocksPass (10));
    }

    // The host's notes are shown on the keyboard, and taken off it again.
    hostNote = 48;
    EXPECT_TRUE (pumpUntil ([&] { return state.isNoteOn (1, 48); })) << "the host's note is shown";
    hostNote = 128 + 48;
    EXPECT_TRUE (pumpUntil ([&] { return ! state.isNoteOn (1, 48); }));

    stop = true;
    audio.join();
    state.removeListener (&slow);
    if (testsupport::ScopedAllocationCounter::countsLocks())
        EXPECT_EQ (waits, 0u) << "the audio thread waited for the keyboard";
    EXPECT_EQ (allocations, 0u);
}
