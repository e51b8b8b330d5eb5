#pragma once

// A per-sample linear ramp that reaches its target exactly on its last step.
struct LinearRamp
{
    float current = 0.001f;
    float target = 0.001f;
    float delta = 0.0f;
    float output = 0.001f;
    int counter = -1;
    int steps = 0;
    bool filled = false;

    void aim (float x) noexcept
    {
        if (target == x)
            return;
        target = x;
        if (steps <= 0)
        {
            // No length to ramp over: land on the target rather than divide by zero.
            current = output = x;
            counter = 0;
            delta = 0.0f;
            filled = false;
            return;
        }
        counter = steps;
        delta = (x - current) / (float) steps;
    }

    void tick() noexcept
    {
        if (counter <= 0)
            return;
        if (--counter >= 1)
            current += delta;
        else
            current = target;
        output = current;
    }

    bool is_running() const noexcept { return counter > 0; }
};
