/*
 * Keeps a running history of a signal in a ring that wraps at its current length. The audio side
 * advances position and stores there, while resizing swaps or refills the storage behind atomics.
 * The switch variant first lets the base class write the samples, then repeats the same walk over
 * its flags, so both rings must agree on their indices.
 */
#include "zelinde/core/dsp/EndlessBuffer.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

void EndlessBuffer::Ring::resize (int length, float fill_value)
{
    length = juce::jmax (1, length);
    // Only growth allocates. A smaller or larger length that still fits refills the block in
    // place, and an unchanged length leaves the contents alone.
    if (length > capacity)
    {
        auto fresh = std::make_unique<SharedFloat[]> ((size_t) length);
        std::fill (fresh.get(), fresh.get() + length, fill_value);
        block.store (fresh.get(), std::memory_order_release);
        blocks.push_back (std::move (fresh));
        capacity = length;
    }
    else if (length != size.load (std::memory_order_relaxed))
        std::fill (block.load (std::memory_order_relaxed), block.load (std::memory_order_relaxed) + length, fill_value);
    size.store (length, std::memory_order_release);
}

void EndlessBuffer::Ring::fill (float value) noexcept
{
    if (auto* d = data())
        std::fill (d, d + length(), value);
}

// At 48000 Hz with blocks of 512 this is 96512 slots.
EndlessBuffer::EndlessBuffer (RuntimeNotifyer* n) : RuntimeListener (n) { samples.resize (size_for_rate(), 0.0f); }

void EndlessBuffer::sample_rate_or_block_changed()
{
    position.store (0, std::memory_order_relaxed);
    samples.resize (size_for_rate(), 0.0f);
}

// One convention throughout: advance, then store; so no slot is skipped where a one-piece
// copy meets a wrapping write.
void EndlessBuffer::write (const float* source, int count) noexcept
{
    auto* ring = samples.data();
    const int n = samples.length();
    int p = position.load (std::memory_order_relaxed);
    // True only if the last index, p + count, stays inside the ring. With n = 10 and p = 6, three
    // samples fill 7 to 9 in one copy; four take the loop and end at 0.
    if (p + count < n)
    {
        std::copy (source, source + count, ring + p + 1);
        position.store (p + count, std::memory_order_relaxed);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        if (++p >= n)
            p = 0;
        ring[p] = source[i];
    }
    position.store (p, std::memory_order_relaxed);
}

void EndlessBuffer::write_sum (const float* first, const float* second, int count) noexcept
{
    auto* ring = samples.data();
    const int n = samples.length();
    int p = position.load (std::memory_order_relaxed);
    for (int i = 0; i < count; ++i)
    {
        if (++p >= n)
            p = 0;
        // Two samples of 0.5 are stored as 0.75, not 1.0.
        ring[p] = soft_sum (first[i], second[i]);
    }
    position.store (p, std::memory_order_relaxed);
}

//==============================================================================
EndlessSwitchBuffer::EndlessSwitchBuffer (RuntimeNotifyer* n) : EndlessBuffer (n)
{
    switch_samples.resize (size_for_rate(), 1.0f);
}

void EndlessSwitchBuffer::sample_rate_or_block_changed()
{
    EndlessBuffer::sample_rate_or_block_changed();
    switch_samples.resize (size_for_rate(), 1.0f);
    // Needed because resize keeps the old flags when the length has not changed.
    switch_samples.fill (1.0f);
}

void EndlessSwitchBuffer::write_with_switches (const float* source, const float* cycle_starts, int count) noexcept
{
    // Read before write() moves position, so that each flag lands on its sample's index.
    const int start = position.load (std::memory_order_relaxed);
    write (source, count);
    auto* flags = switch_samples.data();
    const int n = juce::jmin (switch_samples.length(), samples.length());
    int p = start;
    for (int i = 0; i < count; ++i)
    {
        if (++p >= n)
            p = 0;
        flags[p] = cycle_starts[i];
    }
}
