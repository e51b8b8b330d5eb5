#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

// Band memory made off the audio thread and taken on it: a single-reader queue of float buffers
// of one length. Any number of other threads may top it up (they serialise among themselves);
// the audio thread takes buffers without locking or allocating, and the storage it gives back in
// exchange is freed by a later top-up.
class ZIRKSpareBuffers
{
public:
    static constexpr int capacity = 512;

    explicit ZIRKSpareBuffers (int bufferLength) : length ((size_t) bufferLength) {}

    // Off the audio thread: the length of later buffers; shorter ones still queued are skipped.
    void setLength (int bufferLength)
    {
        const juce::ScopedLock sl (writerLock);
        const auto n = (size_t) juce::jmax (1, bufferLength);
        // What is queued now may be too short: those are not counted as ready by later top-ups,
        // or a longer length (a higher sample rate) would leave the reader nothing to take.
        if (n > length.load())
        {
            staleMark = fifo.getNumReady();
            skippedAtMark = skipped.load();
        }
        length = n;
    }
    int getLength() const noexcept { return (int) length.load(); }

    // Off the audio thread: fills the queue up to `count` ready buffers.
    void topUp (int count)
    {
        const juce::ScopedLock sl (writerLock);
        count = juce::jmin (count, capacity - 1);
        // Short buffers lie ahead of every full one in the queue and the reader skips them all.
        const int staleLeft = juce::jmax (0, staleMark - (skipped.load() - skippedAtMark));
        const int missing = count - juce::jmax (0, fifo.getNumReady() - staleLeft);
        if (missing <= 0)
            return;
        const auto scope = fifo.write (missing);
        const size_t n = length.load();
        scope.forEach ([this, n] (int i)
        {
            auto& slot = slots[(size_t) i];
            std::vector<float> fresh;
            fresh.reserve (n);
            slot.swap (fresh); // what the audio thread left here is freed with `fresh`
        });
    }

    // Audio thread: gives `into` a buffer of the full length, or returns false when none is ready.
    bool take (std::vector<float>& into) noexcept
    {
        const size_t n = length.load();
        if (into.capacity() >= n)
            return true;
        while (fifo.getNumReady() > 0)
        {
            const auto scope = fifo.read (1);
            auto& slot = slots[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)];
            if (slot.capacity() >= n)
            {
                slot.swap (into);
                taken.fetch_add (1, std::memory_order_relaxed);
                return true;
            }
            skipped.fetch_add (1);
        }
        return false;
    }

    int available() const noexcept { return fifo.getNumReady(); }
    // Buffers the readers hold now: those taken, less those given back.
    int getTaken() const noexcept { return taken.load (std::memory_order_relaxed); }
    // A reader that goes away (off the audio thread) gives back the count it took; its storage
    // goes with it.
    void giveBack (int count) noexcept { taken.fetch_sub (count, std::memory_order_relaxed); }

private:
    std::atomic<size_t> length;
    juce::AbstractFifo fifo { capacity };
    std::vector<std::vector<float>> slots { (size_t) capacity };
    juce::CriticalSection writerLock;
    std::atomic<int> taken { 0 };
    std::atomic<int> skipped { 0 };
    int staleMark = 0, skippedAtMark = 0; // writers only
};
