#pragma once

#include "vornax/engine/OnePoleFilter.h"

#include <algorithm>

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
    // Inline: the voice runs it for nearly every sample.
    void calculateCoefficientsApprox (double newCutoff) noexcept
    {
        cutoff = std::clamp (newCutoff, minCutoff, maxCutoff);
        const double wc = twoPiOverSampleRate * cutoff;
        const double r = resonanceSkewed;

        b0 = (0.696869463610801 * wc + 0.00045522346)
             / (0.05592466425899282 * wc * wc + 1.3908034683806798 * wc + 1.0);

        const double kk = ((((((0.012665147955292225 * wc + 810.1383493781582) * wc - 5837.7917) * wc * 0.012665147955292225
                               - 53.62206101670377) * wc + 614.95611) * wc * 0.012665147955292225
                             + 24.068973116884834) * wc) + 16.998792;

        g = (r + 1.0) * ((kk * 0.058823529411764705 - 1.0) * r + 1.0);
        k = kk * r;
    }

    void reset() noexcept;

    // What the step reads besides the state, so a caller can compute it ahead.
    struct Coefficients
    {
        double b0 = 0.0, k = 0.0, g = 1.0;
    };

    Coefficients getCoefficients() const noexcept { return { b0, k, g }; }

    double process (double x) noexcept { return process (x, getCoefficients()); }

    // Each stage's update is split into what the previous states give and what the stage
    // before adds, the feedback high-pass likewise: the loop from y4 back to y4 then runs
    // through one product and one sum per stage instead of four operations.
    double process (double x, const Coefficients& c) noexcept
    {
        auto& hp = feedbackHighpass;
        const double held = hp.b1 * hp.x1 + hp.a1 * hp.y1 + OnePoleFilter::antiDenormal;
        const double b = c.b0, twoB = 2.0 * c.b0;
        const double p1 = y1 + twoB * (y2 - y1) + twoB * (x - held);
        const double p2 = y2 + b * (y3 - 2.0 * y2);
        const double p3 = y3 + b * (y4 - 2.0 * y3);
        const double p4 = y4 - twoB * y4 + OnePoleFilter::antiDenormal;

        const double feedback = c.k * y4;
        hp.x1 = feedback;
        hp.y1 = hp.b0 * feedback + held;

        y1 = p1 - twoB * hp.b0 * c.k * y4;
        y2 = p2 + b * y1;
        y3 = p3 + b * y2;
        y4 = p4 + b * y3;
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
