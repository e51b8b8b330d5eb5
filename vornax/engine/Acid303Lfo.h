/*
 * Turns a phase that runs from 0 towards 1 into one modulation value per call of next(). Both rate
 * setters recompute the increment, so they may be called in either order. The random shapes draw
 * on randomSource: one holds a draw for a cycle, the other ignores the phase.
 */
#pragma once

#include "vornax/engine/PinkNoiseSource.h"

// The voice's modulation oscillator: six shapes giving values in 0..1 at the voice rate.
class Acid303Lfo
{
public:
    // setShape() checks its range against the first and last names here.
    enum Shape
    {
        triangle = 0,
        sawUp,
        sawDown,
        square,
        random,
        pinkNoise
    };

    void setSampleRate (double newSampleRate)
    {
        if (newSampleRate > 0.0)
            sampleRate = newSampleRate;
        increment = rate / sampleRate;
    }

    void setRate (double hz)
    {
        rate = hz;
        increment = rate / sampleRate;
    }

    // Values outside the six shapes are ignored.
    void setShape (int newShape)
    {
        if (newShape < triangle || newShape > pinkNoise)
            return;
        shape = newShape;
        // Draws at once, so a switch in mid-cycle does not hold an old value until the phase
        // wraps.
        if (shape == random)
            heldRandom = (double) randomSource.next() / 32767.0;
        else if (shape == pinkNoise)
            pink.reset();
    }

    int getShape() const noexcept { return shape; }
    double getRate() const noexcept { return rate; }
    double getIncrement() const noexcept { return increment; }

    double next() noexcept
    {
        double b = 0.0;
        switch (shape)
        {
            case triangle: b = phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase; break;
            case sawUp:    b = phase; break;
            case sawDown:  b = 1.0 - phase; break;
            case square:   b = phase < 0.5 ? 1.0 : 0.0; break;
            case random:
                // True on the first call after a wrap; 5 Hz at 44100 Hz gives one draw per 8820
                // calls.
                if (phase < increment)
                    heldRandom = (double) randomSource.next() * 3.051850947599719e-05;
                b = heldRandom;
                break;
            default: b = pink.next (randomSource); break;
        }

        phase += increment;
        // One subtraction is enough while the increment does not exceed 1.
        if (phase >= 1.0)
            phase -= 1.0;
        return b;
    }

    double phase = 0.0;
    double heldRandom = 0.0;

private:
    double sampleRate = 44100.0;
    double rate = 5.0;
    double increment = 5.0 / 44100.0;
    int shape = triangle;
    PinkNoiseSource pink;
    platform::Random15 randomSource;
};
