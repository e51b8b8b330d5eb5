#pragma once

#include "nebulor/effects/CDelay.h"

// Feedback comb on CDelay: stores input + g x delayed, outputs the delayed sample.
class CCombFilter : public CDelay
{
public:
    CCombFilter() = default;
    ~CCombFilter() override = default;

    void setFeedback (float g) { feedback = g; }
    float getFeedback() const noexcept { return feedback; }

    // The feedback that lowers a recirculating sample by 60 dB over decayMs; 0 when decayMs <= 0.
    void setFeedbackFromDecay (float decayMs);

    void processSample (const float* in, float* out);

private:
    float feedback = 0.0f;
};
