#pragma once

#include "nebulor/effects/CDelay.h"

// Schroeder all-pass on CDelay: w = x + g y is stored, out = y - g w.
class CDelayAPF : public CDelay
{
public:
    CDelayAPF() = default;
    ~CDelayAPF() override = default;

    void setFeedback (float g) { feedback = g; }
    float getFeedback() const noexcept { return feedback; }

    void processSample (const float* in, float* out);

private:
    float feedback = 0.0f;
};
