/*
 * Reads the delayed sample, then stores and advances; with both indices equal the input passes
 * through unchanged and is still stored.
 */
#include "nebulor/effects/CDelayAPF.h"

void CDelayAPF::processSample (const float* in, float* out)
{
    const float x = *in;

    if (indicesEqual())
    {
        *out = x;
        buffer.getWritePointer (0)[writeIndex] = x;
    }
    else
    {
        const float y = readInterpolated();
        const float w = x + feedback * y;
        *out = flushDenormal (y - feedback * w);
        buffer.getWritePointer (0)[writeIndex] = w;
    }

    advance();
}
