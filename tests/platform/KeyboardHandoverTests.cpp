// The on-screen keyboard's hand-over to and from the audio thread, as a block start sees it.
#include <gtest/gtest.h>

#include "platform/KeyboardHandover.h"
#include "support/AllocationCounter.h"

#include <thread>
#include <vector>

namespace
{
struct Seen
{
    int position;
    juce::String text;
};

// One block start on a thread of its own: what the block holds afterwards, and what the
// audio thread allocated or locked meanwhile.
std::vector<Seen> blockStart (platform::KeyboardHandover& keyboard, std::vector<juce::MidiMessage> hostEvents,
                              size_t& locksAndAllocations)
{
    juce::MidiBuffer midi;
    midi.ensureSize (2048);
    for (const auto& m : hostEvents)
        midi.addEvent (m, 10);
    std::thread audio ([&] {
        testsupport::ScopedAllocationCounter counter;
        keyboard.processNextMidiBuffer (midi, 0, 256, true);
        locksAndAllocations = counter.locks() + counter.allocations() + counter.frees();
    });
    audio.join();
    std::vector<Seen> seen;
    for (const auto m : midi)
        seen.push_back ({ m.samplePosition, m.getMessage().getDescription() });
    return seen;
}
} // namespace

TEST (KeyboardHandover, KeysReachTheNextBlockInOrderAndTheBlocksNotesAreShown)
{
    platform::KeyboardHandover keyboard;
    auto& state = keyboard.getDisplayState();
    state.noteOn (2, 60, 0.5f);
    state.noteOff (2, 60, 0.0f);
    state.noteOn (2, 64, 1.0f);

    size_t touched = 99;
    const auto first = blockStart (keyboard, { juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90) }, touched);
    if (testsupport::ScopedAllocationCounter::countsLocks())
        EXPECT_EQ (touched, 0u);
    ASSERT_EQ (first.size(), 4u);
    const auto keyboardNotes = [&] {
        std::vector<juce::String> texts;
        for (const auto& s : first)
            if (! s.text.contains ("Channel 1"))
                texts.push_back (s.text);
        return texts;
    }();
    EXPECT_EQ (keyboardNotes, (std::vector<juce::String> { juce::MidiMessage::noteOn (2, 60, 0.5f).getDescription(),
                                                           juce::MidiMessage::noteOff (2, 60, 0.0f).getDescription(),
                                                           juce::MidiMessage::noteOn (2, 64, 1.0f).getDescription() }));
    for (const auto& s : first)
        EXPECT_TRUE (s.position >= 0 && s.position < 256) << s.position;

    // Each key is played once; what the display shows of the blocks' notes is not sent back.
    EXPECT_FALSE (state.isNoteOn (1, 48));
    keyboard.updateDisplay();
    EXPECT_TRUE (state.isNoteOn (1, 48));
    EXPECT_TRUE (state.isNoteOn (2, 64));
    EXPECT_TRUE (blockStart (keyboard, {}, touched).empty());

    // A note off and an all-notes-off from the host take the notes off the keyboard; the key the
    // user still holds stays down.
    blockStart (keyboard, { juce::MidiMessage::noteOn (3, 70, (juce::uint8) 90) }, touched);
    keyboard.updateDisplay();
    EXPECT_TRUE (state.isNoteOn (3, 70));
    blockStart (keyboard, { juce::MidiMessage::noteOff (1, 48), juce::MidiMessage::allNotesOff (3) }, touched);
    keyboard.updateDisplay();
    EXPECT_FALSE (state.isNoteOnForChannels (0xffff, 48));
    EXPECT_FALSE (state.isNoteOn (3, 70));
    EXPECT_TRUE (state.isNoteOn (2, 64));
    EXPECT_TRUE (blockStart (keyboard, {}, touched).empty());
}

// With no blocks the timer slows down; the first tick after a block shows its notes and runs it
// at full pace again.
TEST (KeyboardHandover, TimerRestsWithoutBlocksAndTheFirstTickAfterABlockShowsItsNotes)
{
    platform::KeyboardHandover keyboard;
    auto& state = keyboard.getDisplayState();
    EXPECT_EQ (keyboard.getTickInterval(), platform::KeyboardHandover::activeIntervalMs);
    for (int i = 0; i < platform::KeyboardHandover::idleTicksBeforeResting; ++i)
        keyboard.tick();
    EXPECT_EQ (keyboard.getTickInterval(), platform::KeyboardHandover::restingIntervalMs);

    size_t touched = 0;
    blockStart (keyboard, { juce::MidiMessage::noteOn (1, 36, (juce::uint8) 90) }, touched);
    keyboard.tick();
    EXPECT_TRUE (state.isNoteOn (1, 36));
    EXPECT_EQ (keyboard.getTickInterval(), platform::KeyboardHandover::activeIntervalMs);

    // Blocks that keep coming keep the pace, notes or not.
    for (int i = 0; i < 2 * platform::KeyboardHandover::idleTicksBeforeResting; ++i)
    {
        blockStart (keyboard, {}, touched);
        keyboard.tick();
    }
    EXPECT_EQ (keyboard.getTickInterval(), platform::KeyboardHandover::activeIntervalMs);
}
