/*
 * Runs one recursive step per sample: process() combines the new input with the previous input and
 * output, then stores both for the next call, so samples must arrive in order.
 */
#pragma once

// First-order filter y = b0 x + b1 x1 + a1 y1 in double precision.
class OnePoleFilter
{
public:
    enum Mode
    {
        bypass = 0,
        highpass = 2,
        allpass = 5
    };

    static constexpr double antiDenormal = 1.1754943508222875e-38;

    void setSampleRate (double newSampleRate);
    void setMode (int newMode);
    void setCutoff (double newCutoff);
    void updateCoefficients();
    void reset() noexcept { x1 = y1 = 0.0; }

    double getCutoff() const noexcept { return cutoff; }
    int getMode() const noexcept { return mode; }

    double process (double x) noexcept
    {
        // The tiny offset keeps the fed-back y1 from decaying into denormals once the input is
        // silent.
        const double y = b0 * x + b1 * x1 + a1 * y1 + antiDenormal;
        x1 = x;
        y1 = y;
        return y;
    }

    double x1 = 0.0, y1 = 0.0;
    double b0 = 1.0, b1 = 0.0, a1 = 0.0;

private:
    double cutoff = 20000.0;
    int mode = bypass;
    double sampleRate = 44100.0;
    double sampleRateReciprocal = 1.0 / 44100.0;
};
