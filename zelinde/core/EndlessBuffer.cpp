/*
 * Writes a signal, or the soft sum of two, into a ring that is emptied and resized on every rate
 * or block change.
 */
#include "zelinde/core/EndlessBuffer.h"

EndlessBuffer::EndlessBuffer (RuntimeNotifyer* n) : RuntimeListener (n), ring_size (ring_size_for_rate())
{
    samples.setSize (1, ring_size);
    samples.clear();
}

void EndlessBuffer::sample_rate_or_block_changed()
{
    // Goes back to the start so that the position lies inside the new ring, whatever its size.
    write_position = 0;
    ring_size = ring_size_for_rate();
    samples.setSize (1, ring_size);
    samples.clear();
}

// One convention throughout: advance, then store; so no slot is skipped where a one-piece
// copy meets a wrapping write.
void EndlessBuffer::write (const float* source, int count) noexcept
{
    auto* ring = samples.getWritePointer (0);
    // With ring_size 10 and the position at 4, five samples fill slots 5 to 9 in one copy; six
    // would need slot 0, so they take the loop.
    if (write_position + count < ring_size)
    {
        juce::FloatVectorOperations::copy (ring + write_position + 1, source, count);
        write_position += count;
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        if (++write_position >= ring_size)
            write_position = 0;
        ring[write_position] = source[i];
    }
}

void EndlessBuffer::write_sum (const float* first, const float* second, int count) noexcept
{
    auto* ring = samples.getWritePointer (0);
    for (int i = 0; i < count; ++i)
    {
        if (++write_position >= ring_size)
            write_position = 0;
        ring[write_position] = soft_sum (first[i], second[i]);
    }
}
