/*
 * The setters truncate and clamp; three of them also skip an unchanged value and differ in how
 * they notify.
 */
#include "zelinde/core/params/IntParameter.h"

IntParameter::IntParameter (int min, int max, int init, const juce::String& name, const juce::String& short_name)
    : Parameter ((float) min, (float) max, (float) init, max - min, name, short_name, no_modulation,
                 ParameterInfo::int_type)
{
}

void IntParameter::set_value (float x)
{
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2, so with 2 stored, an input of
    // 2.9 ends here without a notification.
    const float v = (float) (int) x;
    if (v == value)
        return;
    value = clamp (v);
    notify_value_changed();
}

void IntParameter::set_value_notify_slot2 (float x)
{
    const float v = (float) (int) x;
    if (v == value)
        return;
    value = clamp (v);
    notify_by_blend();
}

void IntParameter::set_value_notify_slot1 (float x)
{
    const float v = (float) (int) x;
    if (v == value)
        return;
    value = clamp (v);
    notify_by_ramp();
}

void IntParameter::set_value_silent (float x)
{
    value = clamp ((float) (int) x);
}
