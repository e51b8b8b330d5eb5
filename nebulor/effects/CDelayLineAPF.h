#pragma once

#include "nebulor/effects/CDelayLine.h"

// All-pass on CDelayLine; g is set by the owner.
class CDelayLineAPF : public CDelayLine
{
public:
    CDelayLineAPF() = default;
    ~CDelayLineAPF() override = default;

    void setFeedback (float g) { feedback = g; }
    float getFeedback() const noexcept { return feedback; }

    // y = readInterpolated(); at zero delay out = x and x is stored, otherwise w = y g + x is
    // stored and out = y - g w.
    void processSample (const double* in, double* out);

private:
    float feedback = 0.0f;
};
