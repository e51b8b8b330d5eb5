// Level meter source and the oscilloscope FIFO fed at every block end.
#include <gtest/gtest.h>

#include "nebulor/engine/CZIRKRingBuffer.h"
#include "nebulor/processor/ZIRKVUMeterSource.h"

namespace
{
juce::AudioBuffer<float> constantBlock (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, samples);
    return buffer;
}
} // namespace

TEST (NebulorLevelMeter, PeaksHoldOverloadsStickAndRmsAveragesEightBlocks)
{
    // The third constructor argument is the block's constant sample value, so each channel's peak
    // and mean square are known exactly.
    ZIRKVUMeterSource meter;
    meter.measureLevels (constantBlock (2, 64, 1.2f), 1000);
    EXPECT_EQ (meter.getNumChannels(), 2);
    EXPECT_FLOAT_EQ (meter.getPeak (0), 1.0f);
    EXPECT_FLOAT_EQ (meter.getOverallPeak (0), 1.2f);
    EXPECT_TRUE (meter.getOverload (0));
    // A 1.2 block counts as 1.0 here and the seven slots not yet written count as zero, giving
    // sqrt (1 / 8), about 0.354; the overall peak above still reports the unclipped 1.2.
    EXPECT_NEAR (meter.getRMS (0), std::sqrt (1.0 / 8.0), 1.0e-6);

    // The peak was set at time 1000: a silent block 400 later leaves it standing, one 501 later
    // drops it to zero. The overload flag outlasts both.
    meter.measureLevels (constantBlock (2, 64, 0.0f), 1400);
    EXPECT_FLOAT_EQ (meter.getPeak (0), 1.0f);      // still held
    meter.measureLevels (constantBlock (2, 64, 0.0f), 1501);
    EXPECT_FLOAT_EQ (meter.getPeak (0), 0.0f);      // hold over: straight down
    EXPECT_TRUE (meter.getOverload (0));

    // Eight blocks push the earlier 1.0 and silent ones out of the average, leaving exactly 0.5.
    for (int i = 0; i < 8; ++i)
        meter.measureLevels (constantBlock (2, 64, 0.5f), 2000 + i);
    EXPECT_NEAR (meter.getRMS (1), 0.5, 1.0e-6);

    juce::AudioBuffer<float> clear (2, 64);
    clear.clear();
    // One silent block replaces one of the eight: sqrt (7 * 0.25 / 8) is about 0.468.
    meter.measureLevels (clear, 3000);
    EXPECT_NEAR (meter.getRMS (1), std::sqrt (7.0 * 0.25 / 8.0), 1.0e-6);

    juce::AudioBuffer<float> none (0, 64);
    meter.measureLevels (none, 3100);
    EXPECT_EQ (meter.getNumChannels(), 0);
}

TEST (NebulorLevelMeter, OscilloscopeFifoWrapsAndKeepsTheNewestSamples)
{
    CZIRKRingBuffer fifo (1, 10);
    juce::AudioBuffer<float> block (2, 6);
    for (int i = 0; i < 6; ++i)
        block.setSample (0, i, (float) (i + 1));

    // Twelve samples into ten slots: the second write starts at 6, so 1 to 4 land in slots 6 to 9
    // and 5 and 6 wrap to slots 0 and 1.
    fifo.writeSamples (block, 6);
    fifo.writeSamples (block, 6);
    EXPECT_EQ (fifo.getWritePosition(), 2);
    EXPECT_EQ (fifo.getBuffer().getSample (0, 9), 4.0f);
    EXPECT_EQ (fifo.getBuffer().getSample (0, 0), 5.0f);
    EXPECT_EQ (fifo.getBuffer().getSample (0, 1), 6.0f);

    juce::AudioBuffer<float> noChannels (0, 6);
    // Without a channel to read from, the write position must stay put.
    fifo.writeSamples (noChannels, 6);
    EXPECT_EQ (fifo.getWritePosition(), 2);

    juce::AudioBuffer<float> longBlock (1, 25);
    for (int i = 0; i < 25; ++i)
        longBlock.setSample (0, i, (float) i);
    // The block is longer than the ring. From position 2 it ends at 27 % 10 = 7, and the newest
    // sample, 24, sits just behind that in slot 6.
    fifo.writeSamples (longBlock, 25);
    EXPECT_EQ (fifo.getWritePosition(), (2 + 25) % 10);
    EXPECT_EQ (fifo.getBuffer().getSample (0, (fifo.getWritePosition() + 9) % 10), 24.0f);
}
