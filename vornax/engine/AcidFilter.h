#pragma once

#include "vornax/engine/OnePoleFilter.h"

// The "TeeBee" model: four cascaded one-pole stages with resonance feedback through a
// high-pass; runs at four times the host rate.
class AcidFilter
{
public:
    static constexpr double minCutoff = 200.0;
    static constexpr double maxCutoff = 20000.0;

    AcidFilter();

    void setSampleRate (double newSampleRate);
    void setResonance (double raw);
    void setDrive (double dB, double gain) noexcept { drive = dB; driveGain = gain; }
    void setFeedbackHighpassCutoff (double hz);

    void calculateCoefficientsExact();
    void calculateCoefficientsApprox (double newCutoff);

    void reset() noexcept;

    // What the step reads besides the state, so a caller can compute it ahead.
    struct Coefficients
    {
        double b0 = 0.0, k = 0.0, g = 1.0;
    };

    Coefficients getCoefficients() const noexcept { return { b0, k, g }; }

    double process (double x) noexcept { return process (x, getCoefficients()); }

    double process (double x, const Coefficients& c) noexcept
    {
        const double f = feedbackHighpass.process (c.k * y4);
        const double y0 = x - f;
        y1 += 2.0 * c.b0 * (y0 - y1 + y2);
        y2 += c.b0 * (y1 - 2.0 * y2 + y3);
        y3 += c.b0 * (y2 - 2.0 * y3 + y4);
        y4 += c.b0 * (y3 - 2.0 * y4) + OnePoleFilter::antiDenormal;
        return 2.0 * c.g * y4;
    }

    double getCutoff() const noexcept { return cutoff; }
    double getResonanceRaw() const noexcept { return resonanceRaw; }
    double getResonanceSkewed() const noexcept { return resonanceSkewed; }
    const OnePoleFilter& getFeedbackHighpass() const noexcept { return feedbackHighpass; }

    double b0 = 0.0, a1 = 0.0;
    double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0;
    double k = 0.0, g = 1.0;

private:
    double cutoff = 1000.0;
    double resonanceRaw = 0.0;
    double resonanceSkewed = 0.0;
    double drive = 0.0, driveGain = 1.0;
    double sampleRate = 44100.0;
    double twoPiOverSampleRate = 2.0 * 3.14159265358979323846 / 44100.0;
    OnePoleFilter feedbackHighpass;
};
