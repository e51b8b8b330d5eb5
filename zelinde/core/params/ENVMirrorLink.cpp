/*
 * Forwards a slot's MIDI envelope and LFO parameters to the envelope or LFO that `target` points
 * to. Each link registers itself with its mirror parameters on construction and removes itself on
 * destruction, so the slot's parameters must outlive it. Values travel one way, and only when a
 * mirror changes.
 */
#include "zelinde/core/params/ENVMirrorLink.h"

#include "zelinde/core/params/ENVData.h"
#include "zelinde/core/params/LFOData.h"
#include "zelinde/core/params/SlotParameters.h"

ENVMirrorLink::ENVMirrorLink (SlotParameters& slot)
    : attack (slot.midi_env_attack),
      decay (slot.midi_env_decay),
      sustain (slot.midi_env_sustain),
      sustain_time (slot.midi_env_sustain_time),
      release (slot.midi_env_release),
      shape (slot.midi_env_shape)
{
    for (auto* p : { attack, decay, sustain, sustain_time, release, shape })
        p->register_listener (this);
}

// Clears the listener from both lists, whichever of them holds it; an entry left behind would
// point to a destroyed link.
static void stop_listening (std::initializer_list<Parameter*> parameters, ParameterListener* listener)
{
    for (auto* p : parameters)
    {
        p->listeners.removeAllInstancesOf (listener);
        p->always_listeners.removeAllInstancesOf (listener);
    }
}

ENVMirrorLink::~ENVMirrorLink() { stop_listening ({ attack, decay, sustain, sustain_time, release, shape }, this); }

void ENVMirrorLink::parameter_value_changed (Parameter* changed)
{
    // Loaded once, so the null check and the writes below use the same envelope even if the target
    // is switched meanwhile.
    auto* env = target.load();
    if (env == nullptr)
        return;
    // The names differ in one row: sustain_time drives the envelope's retrigger.
    const std::pair<Parameter*, Parameter*> rows[] = { { attack, env->attack },   { decay, env->decay },
                                                       { sustain, env->sustain }, { sustain_time, env->retrigger },
                                                       { release, env->release }, { shape, env->shape } };
    for (auto [mirror, own] : rows)
        if (changed == mirror)
        {
            own->set_value (mirror->get_value());
            return;
        }
}

//==============================================================================
LFOMirrorLink::LFOMirrorLink (SlotParameters& slot)
    : wave (slot.midi_lfo_wave), speed (slot.midi_lfo_speed), offset (slot.midi_lfo_offset)
{
    for (auto* p : { wave, speed, offset })
        p->register_listener (this);
}

LFOMirrorLink::~LFOMirrorLink() { stop_listening ({ wave, speed, offset }, this); }

void LFOMirrorLink::parameter_value_changed (Parameter* changed)
{
    auto* lfo = target.load();
    if (lfo == nullptr)
        return;
    // The slot's offset drives the LFO's phase, and speed loses its fraction on the way: 3.7
    // arrives as 3.
    if (changed == wave)
        lfo->wave->set_value (wave->get_value());
    else if (changed == offset)
        lfo->phase->set_value (offset->get_value());
    else if (changed == speed)
        lfo->speed->set_value ((float) (int) speed->get_value());
}
