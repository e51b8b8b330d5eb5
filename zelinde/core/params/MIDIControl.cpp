/*
 * Links one parameter to one controller number in both directions. Incoming values pass through
 * process_controller, which picks the target by view and pairing: the value, the modulation amount
 * or a paired parameter's value. Changes of the parameter arrive through the listener calls and go
 * out as controller feedback. learn_controller, set_controller and unassign change the link, which
 * lives in the fields here, the handler's assigned list and the parameter's listeners.
 */
#include "zelinde/core/params/MIDIControl.h"

#include "zelinde/core/params/MIDILearnHandler.h"
#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/zel_AudioDeviceManager.h"

#include <cmath>

void MIDIControl::add_to_assigned()
{
    if (audio_processor != nullptr)
        if (auto* handler = audio_processor->get_midi_learn_handler())
            handler->add_assigned_control (this);
}

void MIDIControl::remove_from_assigned()
{
    if (audio_processor != nullptr)
        if (auto* handler = audio_processor->get_midi_learn_handler())
            handler->remove_assigned_control (this);
}

bool MIDIControl::learn_controller (int number, Parameter* front, zel_AudioDeviceManager* processor)
{
    // Must run before the number changes: it sends 0 to the old controller, which would otherwise
    // be left at the last value sent.
    send_clear_feedback();
    audio_processor = processor;
    controller = number;
    // A name here makes this the back half of a pair that shares the front parameter's controller
    // number.
    paired_name = front != nullptr ? front->get_name() : juce::String();
    add_to_assigned();
    send_feedback();
    parameter->register_listener (this);
    return true;
}

bool MIDIControl::set_controller (int number, const juce::String& paired, zel_AudioDeviceManager* processor)
{
    send_clear_feedback();
    audio_processor = processor;
    controller = number;
    paired_name = paired;
    if (number != -1 && processor != nullptr)
    {
        add_to_assigned();
        send_feedback();
        parameter->register_listener (this);
    }
    else
    {
        remove_from_parameter();
        remove_from_assigned();
    }
    return true;
}

void MIDIControl::unassign()
{
    // The handler is reached through audio_processor and the clearing needs the old number, so
    // both fields are reset last.
    remove_from_assigned();
    remove_from_parameter();
    send_clear_feedback();
    audio_processor = nullptr;
    controller = -1;
    paired_name = {};
}

void MIDIControl::remove_from_parameter()
{
    parameter->always_listeners.removeFirstMatchingValue (this);
    parameter->listeners.removeFirstMatchingValue (this);
}

float MIDIControl::normalise_controller_value (int value) noexcept
{
    // 63 counts as the exact centre, since 63 / 127 is 0.496 and would give a modulation of -0.008
    // instead of 0; 62 is raised from 0.488 to 0.493, between its neighbours.
    if (value == 63)
        return 0.5f;
    if (value == 62)
        return 62.0f * 0.0079579819f;
    return (float) value * (1.0f / 127.0f);
}

// Returns true when the value was taken, which ends the handler's search; false lets the next
// control try.
bool MIDIControl::process_controller (int number, int value, float pickup)
{
    if (number != controller)
        return false;

    auto& p = *parameter;
    const float min = p.info->min_value, max = p.info->max_value;
    const bool is_switch = p.get_type() == ParameterInfo::bool_type;

    // Numbers from 128 up come from channel 2 and toggle a switch whatever the value sent; other
    // parameter types refuse them.
    if (number >= 128)
    {
        if (! is_switch)
            return false;
        p.set_value (p.value == 0.0f ? 1.0f : 0.0f);
    }
    else
    {
        const float v = normalise_controller_value (value);
        if (is_switch)
        {
            p.set_value (v > 0.5f ? 1.0f : 0.0f);
        }
        else if (alternate_view && paired_name.isEmpty())
        {
            if (! p.is_modulatable())
                return false;
            // Maps 0 to 1 onto -1 to 1, so the pick-up window is measured in modulation units.
            const float m = 2.0f * v - 1.0f;
            if (! (p.modulation + pickup > m && m > p.modulation - pickup))
                return false;
            p.set_modulation_amount (m);
        }
        else if (alternate_view)
        {
            if (audio_processor == nullptr)
                return false;
            auto* handler = audio_processor->get_midi_learn_handler();
            if (handler == nullptr)
                return false;
            MIDIControl* partner = nullptr;
            for (auto* c : handler->assigned_controls)
                if (c != nullptr && c->paired_name == paired_name)
                {
                    partner = c;
                    break;
                }
            if (partner == nullptr)
                return false;
            auto& target = *partner->parameter;
            const float tmin = target.info->min_value, tmax = target.info->max_value;
            const float c = (target.value - tmin) * (1.0f / (tmax - tmin));
            if (! (c + pickup >= v && v >= c - pickup))
                return false;
            target.set_value (tmin + (tmax - tmin) * v);
        }
        else if (paired_name.isNotEmpty())
        {
            // Outside the alternate view the back half refuses, so the search can go on to the
            // front parameter with the same number.
            return false;
        }
        else
        {
            // The controller takes hold only near the current position, which prevents a jump: at
            // c = 0.4 and a pickup of 0.1, a v of 0.45 is taken and 0.7 refused.
            const float c = (p.value - min) * (1.0f / (max - min));
            if (! (c + pickup >= v && v >= c - pickup))
                return false;
            p.set_value (min + (max - min) * v);
        }
    }

    send_value_feedback();
    return true;
}

void MIDIControl::set_alternate_view (bool on)
{
    alternate_view = on;
    send_feedback();
}

void MIDIControl::send_feedback()
{
    if (controller == -1 || audio_processor == nullptr)
        return;
    if (paired_name.isNotEmpty())
    {
        if (alternate_view)
            send_value_feedback();
        return;
    }
    if (alternate_view)
    {
        if (parameter->is_modulatable())
            send_modulation_feedback();
    }
    else
    {
        send_value_feedback();
    }
}

void MIDIControl::send_value_feedback()
{
    if (controller == -1 || audio_processor == nullptr)
        return;
    const auto& p = *parameter;
    int v;
    if (p.get_type() == ParameterInfo::bool_type)
    {
        if (p.info->reverse_feedback)
            v = p.value == 0.0f ? 127 : 0;
        else
            v = (int) (p.value * 127.0f);
    }
    else
    {
        // Rounding down matches the centre rule for input: a value halfway gives 63.5, sent as 63,
        // which is read back as 0.5.
        v = (int) std::floor ((1.0f / (p.info->max_value - p.info->min_value)) * (p.value - p.info->min_value) * 127.0f);
    }
    audio_processor->send_controller (controller, v);
}

void MIDIControl::send_modulation_feedback()
{
    if (controller == -1 || audio_processor == nullptr)
        return;
    audio_processor->send_controller (controller, (int) std::floor ((parameter->modulation + 1.0f) * 0.5f * 127.0f));
}

void MIDIControl::send_clear_feedback()
{
    if (controller == -1 || audio_processor == nullptr)
        return;
    audio_processor->send_controller (controller, 0);
}

void MIDIControl::parameter_value_changed (Parameter*)
{
    // Answers when the control stands for a parameter value in this view: paired in the alternate
    // view, unpaired in the normal one.
    if ((alternate_view && paired_name.isNotEmpty()) || (! alternate_view && paired_name.isEmpty()))
    {
        send_value_feedback();
        if (parameter->get_type() == ParameterInfo::bool_type)
            send_value_feedback();
    }
}

void MIDIControl::parameter_modulation_changed (Parameter*)
{
    if (alternate_view)
        send_modulation_feedback();
}
