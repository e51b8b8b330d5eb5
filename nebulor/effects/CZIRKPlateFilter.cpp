#include "nebulor/effects/CZIRKPlateFilter.h"

namespace
{
constexpr float maxCoefficient = 1.0f;
}

void CZIRKPlateFilter::setSampleRate (float rate)
{
    oversampledRate = rate * (float) iterations;
    setCutoff (cutoff);
}

void CZIRKPlateFilter::setCutoff (float cutoffHz)
{
    cutoff = cutoffHz;
    f = 2.0f * (float) iterations * cutoff / oversampledRate;
    // Above about 1.24 the iterated section diverges (an 18 kHz cutoff at 22.05 kHz would).
    f = f > maxCoefficient ? maxCoefficient : f;
}

void CZIRKPlateFilter::clearState()
{
    low = high = band = notch = 0.0f;
}
