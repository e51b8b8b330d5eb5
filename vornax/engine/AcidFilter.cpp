/*
 * Computes the coefficients for the filter step that the header runs inline. The exact and the
 * approximate calculation both write b0 and k, so the last one called decides them, while g comes
 * only from the approximate one.
 */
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
    // Bends the knob so that most of the rise comes early while 0 stays 0 and 1 stays 1: a raw 0.5
    // gives about 0.82.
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

void AcidFilter::reset() noexcept
{
    y1 = y2 = y3 = y4 = 0.0;
    feedbackHighpass.reset();
}
