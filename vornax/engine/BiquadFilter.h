/*
 * Filters one sample at a time, with two past inputs and two past outputs as state. Each setter
 * recomputes the coefficients at once and leaves that state alone, so a change does not restart
 * the filter; reset clears it.
 */
#pragma once

// Direct-form biquad; a1 and a2 carry the sign (negated denominator coefficients).
class BiquadFilter
{
public:
    enum Mode
    {
        bypass = 0,
        lowpass12 = 2,
        bandReject = 6
    };

    static constexpr double antiDenormal = 1.1754943508222875e-38;

    void setSampleRate (double newSampleRate);
    void setMode (int newMode) { mode = newMode; updateCoefficients(); }
    void setFrequency (double f) { frequency = f; updateCoefficients(); }
    void setGain (double dB) { gain = dB; updateCoefficients(); }
    void setBandwidth (double octaves) { bandwidth = octaves; updateCoefficients(); }
    void updateCoefficients();
    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0; }

    double process (double x) noexcept
    {
        // The tiny constant keeps the feedback from decaying into denormal numbers, which are slow
        // on many processors, during silence.
        const double y = b0 * x + b1 * x1 + b2 * x2 + a1 * y1 + a2 * y2 + antiDenormal;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;

private:
    double frequency = 1000.0;
    double gain = 0.0;
    double bandwidth = 1.8999686269529914;
    double sampleRate = 44100.0;
    int mode = bypass;
};
