#include "nebulor/effects/CBiQuad.h"

#include <cmath>

float CBiQuad::processSample (double x)
{
    double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;

    if (y > -1.0e-8 && y < 1.0e-8)
        y = 0.0;

    x2 = x1;
    x1 = x;
    y2 = y1;

    // A runaway or NaN section must not poison the chain; clamping keeps it recoverable.
    if (std::isnan (y))
        y = 0.0;
    y = y < -2.0 ? -2.0 : (y > 2.0 ? 2.0 : y);

    y1 = y;
    return (float) y;
}

void CBiQuad::clearState()
{
    x1 = x2 = y1 = y2 = 0.0;
}

void CBiQuad::copyCoefficients (const CBiQuad& other)
{
    b0 = other.b0;
    b1 = other.b1;
    b2 = other.b2;
    a1 = other.a1;
    a2 = other.a2;
}
