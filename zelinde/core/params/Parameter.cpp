/*
 * Stores a value and a modulation amount, keeps both in range and tells listeners about changes.
 * Each setter snaps near-zero input to 0, then stores before it notifies, so a listener that reads
 * the parameter back sees the new value. The setters differ in whom they tell: set_value and the
 * slot1 setter walk listeners through different callbacks, the slot2 setter walks
 * always_listeners, and the silent one tells nobody.
 */
#include "zelinde/core/params/Parameter.h"

#include "zelinde/core/params/ChangeParamOverTime.h"
#include "zelinde/core/params/MIDIControl.h"

Parameter::Parameter (float min, float max, float init, int num_steps, const juce::String& name,
                      const juce::String& short_name, float init_modulation, int type)
    : value (init), modulation (init_modulation), info (std::make_unique<ParameterInfo>()),
      runtime_info (std::make_unique<ParameterRuntimeInfo>())
{
    info->type = type;
    info->min_value = min;
    info->max_value = max;
    info->init_value = init;
    info->init_modulation = init_modulation;
    info->num_steps = num_steps;
    info->name = name;
    info->short_name = short_name;

    listeners.ensureStorageAllocated (16);
    always_listeners.ensureStorageAllocated (8);
    midi_control = std::make_unique<MIDIControl> (this);
}

Parameter::~Parameter()
{
    // The MIDI control was built with a pointer to this parameter, so it goes while the other
    // members still exist.
    midi_control.reset();
    runtime_info->stop_value_ramp();
}

void Parameter::notify_value_changed()
{
    for (int i = 0; i < listeners.size(); ++i)
        if (auto* l = listeners[i]; l != nullptr && l != ignored_listener)
            l->parameter_value_changed (this);
}

void Parameter::notify_by_ramp()
{
    for (int i = 0; i < listeners.size(); ++i)
        if (auto* l = listeners[i]; l != nullptr && l != ignored_listener)
            l->parameter_value_changed_by_ramp (this);
}

void Parameter::notify_by_blend()
{
    for (int i = 0; i < always_listeners.size(); ++i)
        if (auto* l = always_listeners[i]; l != nullptr && l != ignored_listener)
            l->parameter_value_changed_by_blend (this);
}

void Parameter::set_value (float x)
{
    x = snap_to_zero (x);
    // Input within 0.00001 of a bound, or beyond it, becomes the bound before the comparison. With
    // a maximum of 1, both 0.999995 and 5 become 1, and a parameter already at 1 then stays quiet.
    if (x > info->max_value - zero_snap)
        x = info->max_value;
    if (x < info->min_value + zero_snap)
        x = info->min_value;
    if (x == value)
        return;
    value = clamp (x);
    notify_value_changed();
}

void Parameter::set_value_notify_slot2 (float x)
{
    x = snap_to_zero (x);
    if (x == value)
        return;
    value = clamp (x);
    notify_by_blend();
}

void Parameter::set_value_notify_slot1 (float x)
{
    x = snap_to_zero (x);
    if (x == value)
        return;
    value = clamp (x);
    notify_by_ramp();
}

void Parameter::set_value_silent (float x)
{
    value = clamp (snap_to_zero (x));
}

void Parameter::set_modulation_amount (float x)
{
    x = snap_to_zero (x);
    if (x == modulation)
        return;
    // A first amount replaces the -9999 marker, after which is_modulatable() is true.
    modulation = juce::jlimit (-1.0f, 1.0f, x);
    for (int i = 0; i < listeners.size(); ++i)
        if (auto* l = listeners[i]; l != nullptr && l != ignored_listener)
            l->parameter_modulation_changed (this);
}

bool Parameter::toggle()
{
    // The qualified call bypasses a subclass's set_value; set_and_get_value below goes through it.
    Parameter::set_value (value == 0.0f ? 1.0f : 0.0f);
    return value != 0.0f;
}

bool Parameter::set_on (bool on)
{
    Parameter::set_value (on ? 1.0f : 0.0f);
    return value != 0.0f;
}

float Parameter::set_and_get_value (float x)
{
    set_value (x);
    return value;
}

void Parameter::register_listener (ParameterListener* listener)
{
    // A listener registered twice is still called once per change.
    listeners.addIfNotAlreadyThere (listener);
}

float Parameter::get_normalized_value() const noexcept
{
    // Needs max above min, since the span is the divisor. In 20..1000, a value of 510 gives 490 /
    // 980 = 0.5.
    return (value - info->min_value) * (1.0f / (info->max_value - info->min_value));
}

void Parameter::set_normalized_value (float x)
{
    set_value (info->min_value + (info->max_value - info->min_value) * x);
}
