/*
 * Produces a decaying control value that trigger starts and each process call multiplies by a
 * fixed factor.
 */
#pragma once

// Exponential decay from 1 with a time constant in milliseconds (the filter envelope).
class DecayEnvelope
{
public:
    DecayEnvelope() { updateCoefficient(); }

    void setSampleRate (double newSampleRate)
    {
        if (newSampleRate > 0.0)
            sampleRate = newSampleRate;
        updateCoefficient();
    }

    void setTimeConstant (double ms)
    {
        timeConstant = ms;
        updateCoefficient();
    }

    double getTimeConstant() const noexcept { return timeConstant; }

    void updateCoefficient();

    // Without normalizeSum the start value is 1 / coeff, because process multiplies before it
    // returns and the first sample should be 1.
    void trigger() noexcept { output = startValue; }
    void reset() noexcept { output = 0.0; }

    double process() noexcept
    {
        output *= coeff;
        return output;
    }

    // When set, the outputs after a trigger start at 1 - coeff and sum to 1. Read only when the
    // coefficient is updated.
    bool normalizeSum = false;

private:
    double coeff = 0.0, output = 0.0, startValue = 1.0;
    double timeConstant = 200.0;
    double sampleRate = 44100.0;
};
