/*
 * Keeps coeff, the share of the distance to the target that remains after one sample, in step with
 * the sample rate and time constant, and applies it on each process() call.
 */
#pragma once

// One-pole smoother towards a target, with its time constant in milliseconds.
class RcSmoother
{
public:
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

    void setState (double value) noexcept { y = value; }
    double getState() const noexcept { return y; }

    double process (double target) noexcept
    {
        // With coeff 0.9, state 0 and target 1 this gives 0.1; a coeff of 0 lands on the target at
        // once.
        y = (y - target) * coeff + target;
        return y;
    }

    double coeff = 0.0;

private:
    double y = 0.0;
    double sampleRate = 44100.0;
    double timeConstant = 0.0;
};
