#pragma once

#include "nebulor/dsp/CBiQuad.h"

// CBiQuad with the coefficient calculator for the seven response types.
class CZIRKBiQuad : public CBiQuad
{
public:
    enum Type
    {
        lowPass = 0,
        highPass = 1,
        bandPass = 2,
        notch = 3,
        peak = 4,
        lowShelf = 5,
        highShelf = 6
    };

    // Sets b0..a2 for type 0..6; any other type leaves them as they were. State is untouched.
    // q is not used by the shelves; gainDb only by peak and shelves.
    void calcBiquad (int type, double frequency, double sampleRate, double q, double gainDb);

    // tan (pi f / fs) of a bilinear corner, the corner held below 0.49 fs (at or above half the
    // rate the section turns unstable).
    static double cornerTan (double frequency, double sampleRate);
    // Second-order high- and low-pass from K = cornerTan (...) and the damping term c (sqrt 2 K
    // for Butterworth, with each effect's own constant). State is untouched.
    void setSecondOrderHighPass (double K, double c);
    void setSecondOrderLowPass (double K, double c);
};
