#include "nebulor/effects/CCombFilter.h"

#include <cmath>

void CCombFilter::setFeedbackFromDecay (float decayMs)
{
    if (decayMs <= 0.0f || sampleRate <= 0)
    {
        feedback = 0.0f;
        return;
    }

    // 60 dB of fall per recirculation path over the decay time (999.99994 is 1 / 0.001 as a float).
    const float exponent = -3.0f * delayInSamples / (float) sampleRate * 999.99994f / decayMs;
    feedback = std::pow (10.0f, exponent);
}

void CCombFilter::processSample (const float* in, float* out)
{
    const float x = *in;
    const float y = indicesEqual() ? 0.0f : readInterpolated();
    buffer.getWritePointer (0)[writeIndex] = flushDenormal (x + feedback * y);
    advance();
    *out = indicesEqual() ? x : y;
}
