#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace platform
{
// An on-screen keyboard's state, handed to and from the audio thread without a lock.
// juce::MidiKeyboardState merges the keyboard's notes into a block under a lock that the
// message thread holds while a key is clicked; here the keyboard component draws and edits
// getDisplayState() on the message thread alone. Its notes reach the audio thread through a
// fixed single-producer FIFO read at the block start, and the notes of the blocks are shown on
// the keyboard through atomic note bits that a timer reads.
class KeyboardHandover : private juce::MidiKeyboardState::Listener, private juce::Timer
{
public:
    KeyboardHandover();
    ~KeyboardHandover() override;

    // For the keyboard component and the editor: message thread only.
    juce::MidiKeyboardState& getDisplayState() noexcept { return display; }

    // Audio thread, at the block start, as juce::MidiKeyboardState::processNextMidiBuffer: the
    // block's notes are shown on the keyboard, and the keyboard's notes since the last block are
    // added to it, spread over the block as they were played in time. Neither locks nor
    // allocates (the buffer's room aside).
    void processNextMidiBuffer (juce::MidiBuffer& buffer, int startSample, int numSamples,
                                bool injectKeyboardEvents) noexcept;

    // Message thread: brings the keyboard up to the notes the blocks played (the timer does
    // this every 40 ms).
    void updateDisplay();

    // One tick of the timer: the display brought up to date, and the pace set. The played notes
    // change only while blocks come: once none came for a second the timer ticks every 100 ms,
    // and the first tick that finds a new block returns it to 40 ms.
    void tick();
    static constexpr int activeIntervalMs = 40;
    static constexpr int restingIntervalMs = 100;
    static constexpr int idleTicksBeforeResting = 25;
    int getTickInterval() const noexcept { return getTimerInterval(); }
    // Blocks seen so far, for a clock on another thread that rests while none come.
    juce::uint32 getBlockCount() const noexcept { return blockCount.load (std::memory_order_relaxed); }

    // Keyboard events that can wait for a block; further ones are dropped while no block comes.
    static constexpr int capacity = 512;

private:
    struct Event
    {
        juce::uint8 bytes[3];
        juce::uint32 timeMs;
    };

    void handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity) override;
    void timerCallback() override { tick(); }
    void push (const juce::MidiMessage& message);

    static constexpr int numWords = 16 * 128 / 64;
    static int bitIndex (int channel, int note) noexcept { return (channel - 1) * 128 + note; }

    juce::MidiKeyboardState display;
    juce::AbstractFifo fifo { capacity };
    std::array<Event, (size_t) capacity> events {};
    // Notes held by the blocks' own MIDI (the host's), per channel and note: written by the
    // audio thread, read by the timer.
    std::array<std::atomic<std::uint64_t>, numWords> playedNotes {};
    // Blocks seen by the audio thread, so the timer knows whether any came since its last tick.
    std::atomic<juce::uint32> blockCount { 0 };
    juce::uint32 lastBlockCount = 0;
    int idleTicks = 0;
    // Message thread: notes the user holds on the keyboard, and what the display shows of the
    // played ones.
    std::array<std::uint64_t, numWords> userNotes {}, shownNotes {};
    bool showingPlayedNotes = false;
};
} // namespace platform
