#pragma once

#include <juce_events/juce_events.h>

class Parameter;

// Moves a parameter to a target in 20 ms steps on the message thread, then deletes itself.
// A parameter has at most one: a new ramp replaces the running one.
class ChangeParamOverTime : public juce::Timer
{
public:
    // Starts the ramp; the parameter's runtime record owns it from here on.
    static ChangeParamOverTime* start (Parameter& parameter, float target, int duration_ms);

    ~ChangeParamOverTime() override = default;
    void timerCallback() override;

    static constexpr int interval_ms = 20;

    Parameter& parameter;
    int steps_left;
    float current_value;
    float target_value;
    float step_delta;
    float min_value;
    float max_value;

private:
    ChangeParamOverTime (Parameter& parameter, float target, int duration_ms);
    void finish();
};
