/*
 * Reads once per sample, which steps a running crossfade, and tests the indices only afterwards
 * because that read can move them.
 */
#include "nebulor/effects/CDelayLineAPF.h"

void CDelayLineAPF::processSample (const double* in, double* out)
{
    const double x = *in;
    const double y = readInterpolated();

    if (indicesEqual())
    {
        *out = x;
        writeSample (x);
        return;
    }

    const double w = y * (double) feedback + x;
    double o = y - (double) feedback * w;
    if (o > -1.175494351e-38 && o < 1.175494351e-38)
        o = 0.0;
    *out = o;
    writeSample (w);
}
