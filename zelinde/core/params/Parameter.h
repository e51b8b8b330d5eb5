#pragma once

#include "zelinde/core/params/ParameterInfo.h"
#include "zelinde/core/params/ParameterListener.h"
#include "zelinde/core/params/ParameterRuntimeInfo.h"
#include "zelinde/core/params/SharedFloat.h"

#include <atomic>
#include <memory>

class MIDIControl;

// One setting of the synth: a float inside a fixed range, an optional modulation amount
// (-9999 = none), its description and runtime records, listeners and a MIDI control.
// Setters never fail: out-of-range input is clamped, equal input is ignored.
class Parameter
{
public:
    static constexpr float no_modulation = -9999.0f;
    static constexpr float zero_snap = 0.00001f;

    Parameter (float min, float max, float init, int num_steps, const juce::String& name,
               const juce::String& short_name, float init_modulation = no_modulation,
               int type = ParameterInfo::float_type);
    virtual ~Parameter();

    virtual void set_value (float x);
    virtual void set_value_notify_slot2 (float x);
    virtual void set_value_notify_slot1 (float x);
    virtual void set_value_silent (float x);

    void set_modulation_amount (float x);
    float get_value() const noexcept { return value; }
    bool is_on() const noexcept { return value != 0.0f; }
    int get_int_value() const noexcept { return (int) value; }

    bool toggle();
    bool set_on (bool on);
    float set_and_get_value (float x);

    void register_listener (ParameterListener* listener);

    float get_normalized_value() const noexcept;
    void set_normalized_value (float x);

    bool is_modulatable() const noexcept { return modulation != no_modulation; }
    int get_type() const noexcept { return info->type; }
    ParameterRuntimeInfo* get_runtime_info() const noexcept { return runtime_info.get(); }
    const juce::String& get_name() const noexcept { return info->name; }

    static float snap_to_zero (float x) noexcept { return (x > -zero_snap && x < zero_snap) ? 0.0f : x; }

    SharedFloat value;
    SharedFloat modulation;
    std::unique_ptr<ParameterInfo> info;
    std::unique_ptr<ParameterRuntimeInfo> runtime_info;
    juce::Array<ParameterListener*> listeners;
    juce::Array<ParameterListener*> always_listeners;
    std::atomic<ParameterListener*> ignored_listener { nullptr };
    std::unique_ptr<MIDIControl> midi_control;

protected:
    float clamp (float x) const noexcept { return juce::jlimit (info->min_value, info->max_value, x); }

    // Lists are walked by index and re-read each step: a listener added from the audio
    // thread (MIDI learn) while the message thread notifies is then seen or not, never torn,
    // because the lists keep spare capacity and do not move when they grow a little.
    void notify_value_changed();
    void notify_by_ramp();
    void notify_by_blend();

private:
    JUCE_DECLARE_NON_COPYABLE (Parameter)
};
