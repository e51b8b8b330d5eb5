/*
 * Passes a buffer through take() sample by sample in order, four per turn, with the last 0 to 3
 * samples taken singly.
 */
#include "zelinde/core/dsp/PeakFinder.h"

void PeakFinder::process (const float* values, int count) noexcept
{
    int i = 0;
    for (; i + 4 <= count; i += 4)
    {
        take (values[i]);
        take (values[i + 1]);
        take (values[i + 2]);
        take (values[i + 3]);
    }
    for (; i < count; ++i)
        take (values[i]);
}
