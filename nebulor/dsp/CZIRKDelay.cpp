/*
 * Keeps past samples in a ring and reads them back with a blend of two neighbouring slots. In a
 * read-then-write cycle, the read moves the delay one step towards its target and the write
 * advances both indices together, which holds their distance. A pending reset is carried out by
 * whichever of the two comes first, and one is pending from construction.
 */
#include "nebulor/dsp/CZIRKDelay.h"

#include <cmath>

namespace
{
    // NaN needs its own test because comparisons with it are false. The bounds are uneven: -10
    // counts as runaway, 10 does not.
    bool isRunaway (float x) noexcept
    {
        return std::isnan (x) || x <= -10.0f || x > 10.0f;
    }
}

CZIRKDelay::CZIRKDelay()
    : buffer (1, 88200)
{
    buffer.clear();
}

void CZIRKDelay::resizeBuffer (int numSamples)
{
    // At least one slot, so index 0 exists and the delay limit of length - 1 is never negative.
    buffer.setSize (1, juce::jmax (1, numSamples), false, true, false);
    buffer.clear();
    readIndex = 0;
    writeIndex = 0;
}

// data must stay valid for as long as this object uses it.
void CZIRKDelay::useMemory (float* data, int numSamples) noexcept
{
    float* channels[1] = { data };
    buffer.setDataToReferTo (channels, 1, numSamples);
    buffer.clear();
    readIndex = 0;
    writeIndex = 0;
}

// Write index 3 and delay 10 in a ring of 100 give -7, wrapped to 93. Adding length once is enough
// because callers first hold the delay to length - 1.
void CZIRKDelay::placeReadIndex() noexcept
{
    const int length = buffer.getNumSamples();
    readIndex = writeIndex - (int) delayInSamples;
    if (readIndex < 0)
        readIndex += length;
}

void CZIRKDelay::reset()
{
    resetPending = false;
    buffer.clear();
    readIndex = 0;
    writeIndex = 0;
    outputGain = std::pow (10.0f, outputGainDb * 0.05f);
    // Only a delay of 0 jumps to the set time; a running one keeps its length.
    if (delayInSamples == 0.0f)
        delayInSamples = (float) sampleRate * 0.001f * delayMs;

    // Keep the read position behind the write position by the delay; left at the write
    // position, a delay that already sits on its target would never move and read as zero delay.
    delayInSamples = juce::jlimit (0.0f, (float) (buffer.getNumSamples() - 1), delayInSamples);
    placeReadIndex();
}

void CZIRKDelay::setDelayMs (float ms)
{
    delayMs = ms;
    outputGain = std::pow (10.0f, outputGainDb * 0.05f);
    // From 0, 10 ms at 44100 becomes 441 samples at once; later changes are left to stepDelay.
    if (delayInSamples == 0.0f)
    {
        delayInSamples = juce::jlimit (0.0f, (float) (buffer.getNumSamples() - 1), (float) sampleRate * 0.001f * ms);
        placeReadIndex();
    }
}

void CZIRKDelay::stepDelay()
{
    // A target beyond the buffer would index outside it.
    const double target = juce::jlimit (0.0, (double) (buffer.getNumSamples() - 1), (double) sampleRate * 0.001 * (double) delayMs);

    if ((double) delayInSamples < target)
        delayInSamples += 1.0f;
    else if ((double) delayInSamples > target)
        delayInSamples -= 1.0f;
    else
        return;

    delayInSamples = juce::jlimit (0.0f, (float) (buffer.getNumSamples() - 1), delayInSamples);
    placeReadIndex();
}

float CZIRKDelay::readInterpolated()
{
    if (resetPending)
        reset();

    stepDelay();

    const int length = buffer.getNumSamples();
    const float* data = buffer.getReadPointer (0);
    const float y0 = data[readIndex];
    // The next older sample. A delay of 2.25 gives 0.75 * y0 + 0.25 * y1.
    const float y1 = data[readIndex > 0 ? readIndex - 1 : length - 1];
    if (isRunaway (y0) || isRunaway (y1))
    {
        reset();
        return 0.0f;
    }

    const float frac = delayInSamples - std::floor (delayInSamples);
    return (1.0f - frac) * y0 + frac * y1;
}

void CZIRKDelay::writeSample (float x)
{
    if (resetPending)
        reset();

    const int length = buffer.getNumSamples();
    buffer.getWritePointer (0)[writeIndex] = x;
    if (++writeIndex >= length)
        writeIndex = 0;
    // Moves with writeIndex to keep the delay unchanged.
    if (++readIndex >= length)
        readIndex = 0;
}

void CZIRKDelay::refreshGain()
{
    // setGainDb only stores the dB value; -6 dB becomes about 0.501 here.
    outputGain = std::pow (10.0f, outputGainDb * 0.05f);
    if (delayInSamples == 0.0f)
    {
        delayInSamples = juce::jlimit (0.0f, (float) (buffer.getNumSamples() - 1), (float) sampleRate * 0.001f * delayMs);
        placeReadIndex();
    }
}

void CZIRKDelay::resetGain()
{
    outputGainDb = 0.0f;
    outputGain = 1.0f;
    if (delayInSamples == 0.0f)
    {
        delayInSamples = juce::jlimit (0.0f, (float) (buffer.getNumSamples() - 1), (float) sampleRate * 0.001f * delayMs);
        placeReadIndex();
    }
}
