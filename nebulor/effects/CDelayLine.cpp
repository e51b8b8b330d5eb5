/*
 * Delays a mono signal over a float ring buffer and crossfades between read positions when the
 * delay time jumps. setDelayMs() starts a fade or parks the value; readInterpolated() steps the
 * fade, settles the read index at its end and then picks up the parked value. Call
 * readInterpolated() once per sample and before writeSample(), because delays are measured from
 * the slot about to be written.
 */
#include "nebulor/effects/CDelayLine.h"

#include <cmath>

namespace
{
    bool isRunaway (float x) noexcept
    {
        // The range is half open: -10 itself is a runaway, 10 is not. NaN fails both comparisons
        // and needs its own test.
        return std::isnan (x) || x <= -10.0f || x > 10.0f;
    }
}

CDelayLine::CDelayLine()
    : buffer (1, 88200)
{
    buffer.clear();
}

void CDelayLine::resizeBuffer (int numSamples)
{
    buffer.setSize (1, juce::jmax (1, numSamples), false, true, false);
    buffer.clear();
    readIndex = juce::jlimit (0, buffer.getNumSamples() - 1, readIndex);
    writeIndex = juce::jlimit (0, buffer.getNumSamples() - 1, writeIndex);
}

void CDelayLine::reset()
{
    buffer.clear();
    readIndex = 0;
    writeIndex = 0;
    pendingDelayMs = 0.0;
    delayInSamples = 0.0;
    // A counter of 0 makes the next readInterpolated() settle at once, with no fade.
    transitionCounter = delayMs != 0.0 ? transitionLength : 0;
}

void CDelayLine::restartTransition()
{
    if (delayMs != 0.0)
    {
        delayInSamples = 0.0;
        transitionCounter = transitionLength;
    }
}

void CDelayLine::startTransition (double ms)
{
    delayMs = ms;
    pendingDelayMs = 0.0;
    // With no fraction, the old tap reads whole samples at readIndex, which stays on its path
    // until the fade ends.
    delayInSamples = 0.0;
    if (ms != 0.0)
        transitionCounter = transitionLength;
}

void CDelayLine::setDelayMs (double ms)
{
    if (ms == delayMs)
        return;

    if (transitionCounter > 0)
    {
        // Just the latest request is kept; a further one overwrites it.
        pendingDelayMs = ms;
        return;
    }

    // Small moves are ignored so that a wobbling time control does not retrigger crossfades.
    if (std::abs (ms - delayMs) >= minimumJumpMs)
        startTransition (ms);
}

double CDelayLine::readAtDelay (double delaySamples)
{
    const int length = buffer.getNumSamples();
    // A time longer than the buffer would index outside it.
    delaySamples = juce::jlimit (0.0, (double) (length - 1), delaySamples);

    const int whole = (int) delaySamples;
    const double frac = delaySamples - (double) whole;
    // The index is derived from writeIndex, so extra taps do not move readIndex; 250 ms at 44100
    // Hz is 11025 slots back.
    int index = writeIndex - whole;
    if (index < 0)
        index += length;

    const float* data = buffer.getReadPointer (0);
    const float y0 = data[index];
    const float y1 = data[index > 0 ? index - 1 : length - 1];
    if (isRunaway (y0) || isRunaway (y1))
    {
        reset();
        return 0.0;
    }
    return (1.0 - frac) * (double) y0 + frac * (double) y1;
}

double CDelayLine::readInterpolated()
{
    const int length = buffer.getNumSamples();
    const float* data = buffer.getReadPointer (0);

    const float y0 = data[readIndex];
    const float y1 = data[readIndex > 0 ? readIndex - 1 : length - 1];
    if (isRunaway (y0) || isRunaway (y1))
    {
        reset();
        return 0.0;
    }

    const double frac = delayInSamples - std::floor (delayInSamples);
    double y = (1.0 - frac) * (double) y0 + frac * (double) y1;

    if (transitionCounter > 0)
    {
        // Counting down first gives the new tap a weight of 1/441 on the first step and 441/441 on
        // the last, so the move of readIndex below causes no jump in the output.
        --transitionCounter;
        const double target = readAtDelay ((double) sampleRate * 0.001 * delayMs);
        if (transitionCounter < 0)   // the target read found a runaway sample and cleared the line
            return 0.0;

        // Linear crossfade from the old to the new position over the transition.
        const double newWeight = (double) (transitionLength - transitionCounter) / (double) transitionLength;
        y = (1.0 - newWeight) * y + newWeight * target;
    }

    if (transitionCounter == 0)
    {
        transitionCounter = -1;
        delayInSamples = juce::jlimit (0.0, (double) (length - 1), (double) sampleRate * 0.001 * delayMs);
        readIndex = writeIndex - (int) delayInSamples;
        if (readIndex < 0)
            readIndex += length;

        const double pending = pendingDelayMs;
        pendingDelayMs = 0.0;
        // A pending value of 0 means nothing waits; the threshold is applied anew against the time
        // just reached.
        if (pending != 0.0 && pending != delayMs && std::abs (pending - delayMs) >= minimumJumpMs)
            startTransition (pending);
    }

    return y;
}

double CDelayLine::readAtMs (double ms)
{
    return readAtDelay ((double) sampleRate * ms * 0.001);
}

void CDelayLine::writeSample (double x)
{
    buffer.getWritePointer (0)[writeIndex] = (float) x;
    advance();
}

void CDelayLine::advance() noexcept
{
    const int length = buffer.getNumSamples();
    if (++writeIndex >= length)
        writeIndex = 0;
    if (++readIndex >= length)
        readIndex = 0;
}
