/*
 * Carries notes both ways between an on-screen keyboard on the message thread and the audio
 * thread's MIDI blocks. A click reaches the listener callbacks, which update userNotes and queue
 * the raw bytes; the next block drains the queue into its buffer. In the other direction a block
 * turns its own notes into atomic bits, and the timer compares these with shownNotes and replays
 * the differences into the display state. That replay triggers the same listener callbacks, so
 * showingPlayedNotes is set meanwhile to keep played notes out of the queue.
 */
#include "KeyboardHandover.h"

namespace platform
{
KeyboardHandover::KeyboardHandover()
{
    for (auto& word : playedNotes)
        word.store (0);
    display.addListener (this);
    startTimer (activeIntervalMs);
}

KeyboardHandover::~KeyboardHandover()
{
    stopTimer();
    display.removeListener (this);
}

void KeyboardHandover::push (const juce::MidiMessage& message)
{
    // In a full queue the block size is 0 and the event is dropped. Otherwise the slot becomes
    // visible to the reader when the scope ends, after the bytes and time below are written.
    const auto scope = fifo.write (1);
    if (scope.blockSize1 < 1)
        return;
    auto& event = events[(size_t) scope.startIndex1];
    const auto* raw = message.getRawData();
    for (int i = 0; i < 3; ++i)
        event.bytes[i] = i < message.getRawDataSize() ? raw[i] : 0;
    event.timeMs = juce::Time::getMillisecondCounter();
}

void KeyboardHandover::handleNoteOn (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    if (showingPlayedNotes || midiChannel < 1 || midiChannel > 16)
        return;
    // Channel 2, note 60 gives bit 188, which is bit 60 of word 2.
    const int bit = bitIndex (midiChannel, midiNoteNumber);
    userNotes[(size_t) bit / 64] |= std::uint64_t { 1 } << (bit % 64);
    push (juce::MidiMessage::noteOn (midiChannel, midiNoteNumber, velocity));
}

void KeyboardHandover::handleNoteOff (juce::MidiKeyboardState*, int midiChannel, int midiNoteNumber, float velocity)
{
    if (showingPlayedNotes || midiChannel < 1 || midiChannel > 16)
        return;
    const int bit = bitIndex (midiChannel, midiNoteNumber);
    userNotes[(size_t) bit / 64] &= ~(std::uint64_t { 1 } << (bit % 64));
    push (juce::MidiMessage::noteOff (midiChannel, midiNoteNumber, velocity));
}

void KeyboardHandover::processNextMidiBuffer (juce::MidiBuffer& buffer, int startSample, int numSamples,
                                              bool injectKeyboardEvents) noexcept
{
    blockCount.fetch_add (1, std::memory_order_relaxed);
    for (const auto metadata : buffer)
    {
        if (metadata.numBytes < 3)
            continue;
        const auto message = metadata.getMessage();
        const int channel = message.getChannel();
        if (channel < 1 || channel > 16)
            continue;
        if (message.isNoteOn() || message.isNoteOff())
        {
            const int bit = bitIndex (channel, message.getNoteNumber());
            const auto mask = std::uint64_t { 1 } << (bit % 64);
            auto& word = playedNotes[(size_t) bit / 64];
            if (message.isNoteOn())
                word.fetch_or (mask);
            else
                word.fetch_and (~mask);
        }
        else if (message.isAllNotesOff())
        {
            // Each channel owns two words of 64 notes: channel 3 clears words 4 and 5.
            playedNotes[(size_t) (channel - 1) * 2].store (0);
            playedNotes[(size_t) (channel - 1) * 2 + 1].store (0);
        }
    }

    // The queue is read after the scan above, so the keyboard's own notes from this block do not
    // enter playedNotes.
    const int ready = fifo.getNumReady();
    if (ready == 0)
        return;
    // Waiting events are consumed even when they are not injected, so they do not pile up and
    // sound in a later block.
    const auto scope = fifo.read (ready);
    if (injectKeyboardEvents && numSamples > 0)
    {
        // As juce::MidiKeyboardState: events older than half a second before the latest are
        // dropped, the rest spread over the block by their times.
        auto at = [&] (int i) -> const Event& {
            // The waiting events may wrap round the end of the array; an index past the first run
            // continues in the second.
            return events[(size_t) (i < scope.blockSize1 ? scope.startIndex1 + i : scope.startIndex2 + i - scope.blockSize1)];
        };
        const int count = scope.blockSize1 + scope.blockSize2;
        const auto last = at (count - 1).timeMs;
        int first = 0;
        while (first < count - 1 && (int) (last - at (first).timeMs) > 500)
            ++first;
        const auto firstTime = at (first).timeMs;
        // The + 1 keeps the divisor above zero when the events share one millisecond. With 480
        // samples and events at 100 and 109 ms the scale is 48, which places them at samples 0 and
        // 432.
        const double scale = numSamples / (double) (last + 1 - firstTime);
        for (int i = first; i < count; ++i)
        {
            const auto& event = at (i);
            const int position = juce::jlimit (0, numSamples - 1, juce::roundToInt ((event.timeMs - firstTime) * scale));
            buffer.addEvent (event.bytes, 3, startSample + position);
        }
    }
}

void KeyboardHandover::tick()
{
    updateDisplay();
    const auto blocks = blockCount.load (std::memory_order_relaxed);
    if (blocks != lastBlockCount)
    {
        lastBlockCount = blocks;
        idleTicks = 0;
        if (getTimerInterval() != activeIntervalMs)
            startTimer (activeIntervalMs);
    }
    else if (++idleTicks == idleTicksBeforeResting)
    {
        // Equality makes this run once per idle stretch, as the count then moves on past 25.
        startTimer (restingIntervalMs);
    }
}

void KeyboardHandover::updateDisplay()
{
    const juce::ScopedValueSetter<bool> showing (showingPlayedNotes, true);
    for (int w = 0; w < numWords; ++w)
    {
        const auto played = playedNotes[(size_t) w].load();
        auto changed = played ^ shownNotes[(size_t) w];
        if (changed == 0)
            continue;
        shownNotes[(size_t) w] = played;
        for (int b = 0; b < 64; ++b)
        {
            const auto mask = std::uint64_t { 1 } << b;
            // A key the user holds keeps the user's state, so a note-off from the blocks does not
            // release it on screen.
            if ((changed & mask) == 0 || (userNotes[(size_t) w] & mask) != 0)
                continue;
            // Undoes bitIndex: word 3, bit 5 is bit 197, so channel 2, note 69.
            const int channel = (w * 64 + b) / 128 + 1, note = (w * 64 + b) % 128;
            if ((played & mask) != 0)
                display.processNextMidiEvent (juce::MidiMessage::noteOn (channel, note, 1.0f));
            else
                display.processNextMidiEvent (juce::MidiMessage::noteOff (channel, note));
        }
    }
}
} // namespace platform
