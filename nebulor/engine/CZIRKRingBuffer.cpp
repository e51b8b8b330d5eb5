/*
 * Copies audio blocks into a circular store, wrapping at its end, and moves the write position
 * once the samples of all channels are in place, so the position never points past unwritten data.
 */
#include "nebulor/engine/CZIRKRingBuffer.h"

CZIRKRingBuffer::CZIRKRingBuffer (int numChannels, int numSamples)
    : size (juce::jmax (1, numSamples)), channels (juce::jmax (0, numChannels)),
      storage (juce::jmax (0, numChannels), juce::jmax (1, numSamples))
{
    storage.clear();
}

void CZIRKRingBuffer::writeSamples (const juce::AudioBuffer<float>& buffer, int n) noexcept
{
    if (buffer.getNumChannels() < channels || n <= 0)
        return;

    const int fifoSize = size.load();
    n = juce::jmin (n, buffer.getNumSamples());
    int sourceStart = 0;
    int p = writePosition.load();

    // Only the newest fifoSize samples of an over-long block can be kept.
    if (n > fifoSize)
    {
        // With a size of 8, position 6 and 11 samples, the oldest 3 are skipped, the position
        // moves to 1 and 8 samples are written. It ends at 1 again, where writing all 11 would
        // have left it.
        sourceStart = n - fifoSize;
        p = (p + sourceStart) % fifoSize;
        n = fifoSize;
    }

    for (int ch = 0; ch < channels; ++ch)
    {
        if (p + n > fifoSize)
        {
            const int first = fifoSize - p;
            if (first > 0)
                storage.copyFrom (ch, p, buffer, ch, sourceStart, first);
            const int rest = n - first;
            if (rest > 0)
                storage.copyFrom (ch, 0, buffer, ch, sourceStart + first, rest);
        }
        else
        {
            storage.copyFrom (ch, p, buffer, ch, sourceStart, n);
        }
    }

    writePosition.store ((p + n) % fifoSize);
}
