#include "vornax/engine/AcidFilter.h"

#include <algorithm>
#include <cmath>

AcidFilter::AcidFilter()
{
    feedbackHighpass.setMode (OnePoleFilter::highpass);
    feedbackHighpass.setSampleRate (sampleRate);
    feedbackHighpass.setCutoff (150.0);
    calculateCoefficientsApprox (cutoff);
    calculateCoefficientsExact();
}

void AcidFilter::setSampleRate (double newSampleRate)
{
    if (newSampleRate > 0.0)
    {
        sampleRate = newSampleRate;
        twoPiOverSampleRate = 2.0 * M_PI / sampleRate;
    }
    feedbackHighpass.setSampleRate (sampleRate);
    calculateCoefficientsExact();
}

void AcidFilter::setResonance (double raw)
{
    resonanceRaw = raw;
    resonanceSkewed = (1.0 - std::exp (-3.0 * raw)) * 1.052395696491256;
    calculateCoefficientsApprox (cutoff);
}

void AcidFilter::setFeedbackHighpassCutoff (double hz)
{
    feedbackHighpass.setCutoff (hz);
}

void AcidFilter::calculateCoefficientsExact()
{
    const double r = resonanceSkewed;
    const double wc = twoPiOverSampleRate * cutoff;
    const double s = std::sin (wc);
    const double c = std::cos (wc);
    const double t = std::tan ((wc - M_PI) * 0.25);
    a1 = r * t / (s - c * t) - (1.0 - r) * std::exp (-wc);
    b0 = 1.0 + a1;
    const double gsq = b0 * b0 / (1.0 + a1 * a1 + 2.0 * a1 * c);
    k = 4.25 * r / (gsq * gsq);
}

void AcidFilter::calculateCoefficientsApprox (double newCutoff)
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

void AcidFilter::reset() noexcept
{
    y1 = y2 = y3 = y4 = 0.0;
    feedbackHighpass.reset();
}
