/*
 * Glides a parameter from its present value to a target. start() ends any running ramp, takes the
 * first step at once and leaves the others to the timer; finish() then deletes the object.
 */
#include "zelinde/core/params/ChangeParamOverTime.h"

#include "zelinde/core/params/Parameter.h"

ChangeParamOverTime::ChangeParamOverTime (Parameter& p, float target, int duration_ms)
    : parameter (p), steps_left (duration_ms / interval_ms), current_value (p.value), target_value (target),
      step_delta (0.0f), min_value (p.info->min_value), max_value (p.info->max_value)
{
    // Below one step the division would be by zero: the ramp then lands on the target at once.
    if (steps_left > 0)
        step_delta = (target_value - current_value) / (float) steps_left;
}

ChangeParamOverTime* ChangeParamOverTime::start (Parameter& parameter, float target, int duration_ms)
{
    auto* runtime = parameter.get_runtime_info();
    runtime->stop_value_ramp();
    // Cleared after the old ramp has stopped, so that a request meant for it does not end the new
    // one.
    runtime->ramp_stop_requested.store (false);

    auto* ramp = new ChangeParamOverTime (parameter, target, duration_ms);
    runtime->active_ramp = ramp;

    // A duration below 20 ms gives no steps. The object is already deleted here, hence the null
    // result.
    if (ramp->steps_left <= 0)
    {
        parameter.set_value_notify_slot1 (ramp->target_value);
        ramp->finish();
        return nullptr;
    }

    ramp->current_value = juce::jlimit (ramp->min_value, ramp->max_value, ramp->current_value + ramp->step_delta);
    parameter.set_value_notify_slot1 (ramp->current_value);
    ramp->startTimer (interval_ms);
    return ramp;
}

void ChangeParamOverTime::timerCallback()
{
    // Another thread set the parameter meanwhile: its value stands.
    if (parameter.get_runtime_info()->ramp_stop_requested.exchange (false))
    {
        finish();
        return;
    }
    // From 0 to 1 in 100 ms there are five steps of 0.2: start() sets 0.2, four callbacks add the
    // rest, and the fifth writes the exact target, removing rounding errors.
    if (--steps_left > 0)
    {
        current_value = juce::jlimit (min_value, max_value, current_value + step_delta);
        parameter.set_value_notify_slot1 (current_value);
        return;
    }

    parameter.set_value_notify_slot1 (target_value);
    finish();
}

void ChangeParamOverTime::finish()
{
    stopTimer();
    auto* runtime = parameter.get_runtime_info();
    // The record may already point to another ramp, which must stay. Nothing may touch this object
    // after finish().
    if (runtime->active_ramp == this)
        runtime->active_ramp = nullptr;
    delete this;
}
