/*
 * Runs a mono sample at a time through a circular buffer whose read index trails the write index.
 * The setters only store ms and percents; prepare() or update() must convert them before they take
 * effect. prepare() also empties the line, so update() suits changes while audio runs.
 */
#include "nebulor/effects/CDDLModule.h"

#include <cmath>

namespace
{
    bool isRunaway (float x) noexcept
    {
        // NaN fails both comparisons, so it needs its own test; exactly -10 counts as runaway and
        // exactly 10 does not.
        return std::isnan (x) || x <= -10.0f || x > 10.0f;
    }
}

CDDLModule::CDDLModule (CZIRKSettings* settingsToUse)
    : buffer (1, 16), settings (settingsToUse)
{
    buffer.clear();
}

void CDDLModule::prepare (int newSampleRate, bool newFlag)
{
    sampleRate = newSampleRate;
    flag = newFlag;

    // 125 ms: the chorus reads at most 30 ms back.
    buffer.setSize (1, juce::jmax (16, newSampleRate / 8), false, true, false);
    buffer.clear();

    feedback = 0.01f * feedbackPercent;
    wet = 0.01f * wetPercent;
    writeIndex = 0;
    delayInSamples = juce::jlimit (0.0f, (float) (buffer.getNumSamples() - 1), (float) sampleRate * 0.001f * delayMs);
    // At 44100 Hz the buffer has 5512 samples, so 10 ms gives -441, which wraps to 5071.
    readIndex = -(int) delayInSamples;
    if (readIndex < 0)
        readIndex += buffer.getNumSamples();
    lastDelayedSample = 0.0f;
}

void CDDLModule::resizeBuffer (int numSamples)
{
    buffer.setSize (1, juce::jmax (1, numSamples), false, true, false);
    buffer.clear();
    readIndex = 0;
    writeIndex = juce::jlimit (0, buffer.getNumSamples() - 1, writeIndex);
    lastDelayedSample = 0.0f;
}

void CDDLModule::update()
{
    feedback = 0.01f * feedbackPercent;
    wet = 0.01f * wetPercent;
    delayInSamples = juce::jlimit (0.0f, (float) (buffer.getNumSamples() - 1), (float) sampleRate * 0.001f * delayMs);
    readIndex = writeIndex - (int) delayInSamples;
    if (readIndex < 0)
        readIndex += buffer.getNumSamples();
}

void CDDLModule::processSample (const float* in, float* out)
{
    const int length = buffer.getNumSamples();
    const float x = *in;

    if (readIndex < 1 || readIndex > length - 1)
        readIndex = 0;

    float* data = buffer.getWritePointer (0);
    float y0 = data[readIndex];
    float y1 = data[readIndex > 0 ? readIndex - 1 : length - 1];

    if (isRunaway (y0) || isRunaway (y1))
    {
        // Same size as before: clears without reallocating.
        prepare (sampleRate, flag);
        y0 = 0.0f;
        y1 = 0.0f;
    }

    // Below one sample of delay the slot about to be written still holds the oldest sample, so the
    // input stands in for it: a delay of 0.25 gives 0.75 x + 0.25 of the previous sample.
    if (readIndex == writeIndex && delayInSamples < 1.0f)
        y0 = x;

    const float frac = delayInSamples - std::floor (delayInSamples);
    const float y = (1.0f - frac) * y0 + frac * y1;
    lastDelayedSample = y;

    data[writeIndex] = x + feedback * y;
    *out = x + wet * y;

    if (++writeIndex >= length)
        writeIndex = 0;
    if (++readIndex >= length)
        readIndex = 0;
}
