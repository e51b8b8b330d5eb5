/*
 * Sizes the averaging window and, on a resize, refills it with the current average so that the
 * output does not jump.
 */
#include "zelinde/core/dsp/Smoother.h"

Smoother::Smoother (RuntimeNotifyer* n, int ms) : RuntimeListener (n), size_in_ms (ms)
{
    size_in_samples = samples_for (ms);
    window.setSize (1, size_in_samples);
    window.clear();
}

void Smoother::set_size_in_ms (int ms, bool force)
{
    if (ms == size_in_ms && ! force)
        return;

    // Must be taken while size_in_samples still matches sum: 30 over 10 samples gives 3, and a new
    // window of 20 then sums to 60.
    const float fill = (1.0f / (float) size_in_samples) * sum;
    size_in_ms = ms;
    size_in_samples = samples_for (ms);
    if (window.getNumSamples() != size_in_samples)
        window.setSize (1, size_in_samples);
    if (position >= size_in_samples)
        position = 0;

    sum = 0.0f;
    auto* w = window.getWritePointer (0);
    for (int i = 0; i < size_in_samples; ++i)
    {
        w[i] = fill;
        sum += fill;
    }
}
