#pragma once

// First-order zero-delay-feedback (trapezoidal) stage with low-pass and high-pass outputs.
// Three per channel make up the Korg-35 high-pass of the KRG filter types.
class CVAOnePoleFilter
{
public:
    CVAOnePoleFilter() = default;
    virtual ~CVAOnePoleFilter() = default;

    virtual void reset() noexcept { state = 0.0; }
    virtual void updateCoefficient() noexcept;
    virtual float processSample (float x) noexcept;

    double getFeedbackOutput() const noexcept { return state * beta; }

    double sampleRate = 44100.0;
    double cutoff = 1000.0;
    int type = 0;      // 1: high-pass output, anything else: low-pass output
    double alpha = 1.0;
    double beta = 1.0;
    double state = 0.0;
};
