/*
 * Keeps a mono ring buffer with two indices that move in step, and offers read, write and advance
 * steps to derived sections. A slot is read before it is overwritten. setSampleRate() and
 * resizeBuffer() leave the delay in samples unchanged, so reset() or updateDelay() must follow
 * them.
 */
#include "nebulor/effects/CDelay.h"

#include <cmath>

CDelay::CDelay()
    : buffer (1, 88200)
{
    reset();
}

float CDelay::flushDenormal (float x) noexcept
{
    // Values under the smallest normal float become 0, since denormals decaying in a feedback loop
    // can be slow to compute.
    return (x > -1.175494351e-38f && x < 1.175494351e-38f) ? 0.0f : x;
}

void CDelay::resizeBuffer (int numSamples)
{
    buffer.setSize (1, juce::jmax (1, numSamples), false, true, false);
    buffer.clear();
    readIndex = juce::jlimit (0, buffer.getNumSamples() - 1, readIndex);
    writeIndex = juce::jlimit (0, buffer.getNumSamples() - 1, writeIndex);
}

void CDelay::reset()
{
    buffer.clear();
    writeIndex = 0;
    // 0.05 is 1/20, the amplitude form of dB: -20 dB gives 0.1.
    outputGain = std::pow (10.0f, outputGainDb * 0.05f);
    delayInSamples = (float) sampleRate * 0.001f * delayMs;

    const int length = buffer.getNumSamples();
    // A delay longer than the buffer would index outside it: keep it one sample short.
    delayInSamples = juce::jlimit (0.0f, (float) (length - 1), delayInSamples);
    readIndex = -(int) delayInSamples;
    if (readIndex < 0)
        readIndex += length;
}

void CDelay::updateDelay()
{
    outputGain = std::pow (10.0f, outputGainDb * 0.05f);
    delayInSamples = (float) sampleRate * 0.001f * delayMs;

    const int length = buffer.getNumSamples();
    delayInSamples = juce::jlimit (0.0f, (float) (length - 1), delayInSamples);
    readIndex = writeIndex - (int) delayInSamples;
    if (readIndex < 0)
        readIndex += length;
}

void CDelay::setDelayMs (float ms)
{
    delayMs = ms;
    updateDelay();
}

void CDelay::setGainDb (float dB)
{
    outputGainDb = dB;
    updateDelay();
}

float CDelay::readInterpolated() const
{
    const float* data = buffer.getReadPointer (0);
    const int length = buffer.getNumSamples();
    const float frac = delayInSamples - (float) (int) delayInSamples;

    // A delay of 2.25 gives 0.75 of the sample two back and 0.25 of the one three back.
    const float y0 = data[readIndex];
    const float y1 = data[readIndex > 0 ? readIndex - 1 : length - 1];
    return (1.0f - frac) * y0 + frac * y1;
}

void CDelay::writeSample (float x)
{
    buffer.getWritePointer (0)[writeIndex] = x;
    advance();
}

void CDelay::advance() noexcept
{
    const int length = buffer.getNumSamples();
    if (++writeIndex >= length)
        writeIndex = 0;
    if (++readIndex >= length)
        readIndex = 0;
}

void CDelay::processSample (const float* in, float* out)
{
    const float x = *in;
    // At delay 0 the slot under the read index is not yet written, so the input is used directly.
    const float y = delayInSamples == 0.0f ? x : readInterpolated();
    writeSample (x);
    *out = y * outputGain;
}
