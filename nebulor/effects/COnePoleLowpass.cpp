/*
 * Smooths a signal sample by sample; a larger coefficient keeps more of the previous output.
 */
#include "nebulor/effects/COnePoleLowpass.h"

void COnePoleLowpass::processSample (const float* in, float* out)
{
    float y = (1.0f - coefficient) * *in + coefficient * z;
    if (y > -1.175494351e-38f && y < 1.175494351e-38f)
        y = 0.0f;
    z = y;
    *out = y;
}
