/*
 * Reduces input to 0 or 1 in the three notifying setters, which return early when nothing changes
 * and differ only in whom they tell. The silent setter notifies nobody.
 */
#include "zelinde/core/params/BoolParameter.h"

BoolParameter::BoolParameter (bool init, const juce::String& name, const juce::String& short_name)
    : Parameter (0.0f, 1.0f, init ? 1.0f : 0.0f, 1, name, short_name, no_modulation, ParameterInfo::bool_type)
{
}

void BoolParameter::set_value (float x)
{
    const float v = x != 0.0f ? 1.0f : 0.0f;
    if (v == value)
        return;
    value = v;
    notify_value_changed();
}

void BoolParameter::set_value_notify_slot2 (float x)
{
    const float v = x != 0.0f ? 1.0f : 0.0f;
    if (v == value)
        return;
    value = v;
    notify_by_blend();
}

void BoolParameter::set_value_notify_slot1 (float x)
{
    const float v = x != 0.0f ? 1.0f : 0.0f;
    if (v == value)
        return;
    value = v;
    notify_by_ramp();
}

// Differs from the other setters for fractions: 0.7 becomes 0 here but 1 in set_value().
void BoolParameter::set_value_silent (float x)
{
    // Truncation without clamping, as stored files have always been read.
    value = (float) (int) x;
}
