#pragma once

#include <cmath>

// Second-order recursive section run sample by sample by the effects, the busses' mono cut and
// the noise colouring. Owners either use CZIRKBiQuad::calcBiquad or write the five coefficients
// themselves; the fields are public for that reason.
class CBiQuad
{
public:
    CBiQuad() = default;
    virtual ~CBiQuad() = default;

    // One output sample. Tiny results flush to 0, NaN becomes 0 and the output is held to -2..2,
    // so a runaway section recovers on its own. Inline: the effects call it for every sample.
    float processSample (double x)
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

    void clearState();                                 // history to 0, coefficients stay
    void copyCoefficients (const CBiQuad& other);      // coefficients only, history stays

    double x1 = 0.0, x2 = 0.0;                         // previous inputs
    double y1 = 0.0, y2 = 0.0;                         // previous outputs
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;               // feed-forward
    double a1 = 0.0, a2 = 0.0;                         // feedback
};
