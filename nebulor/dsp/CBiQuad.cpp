/*
 * Clears a biquad's sample history and copies coefficients from another one.
 */
#include "nebulor/dsp/CBiQuad.h"

#include <cmath>

void CBiQuad::clearState()
{
    x1 = x2 = y1 = y2 = 0.0;
}

// The history is left alone, so a running filter keeps its state.
void CBiQuad::copyCoefficients (const CBiQuad& other)
{
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
    a1 = other.a1;
    a2 = other.a2;
}
