/*
 * Forwards changes of a slot's six MIDI envelope parameters to whichever envelope target points
 * at, one way only. The link listens from construction to destruction, so the slot's parameters
 * must outlive it.
 */
#include "zelinde/core/ENVMirrorLink.h"

#include "zelinde/core/ENVData.h"
#include "zelinde/core/SlotParameters.h"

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

ENVMirrorLink::~ENVMirrorLink()
{
    for (auto* p : { attack, decay, sustain, sustain_time, release, shape })
    {
        // Both lists are purged, so that neither keeps a pointer to the destroyed link.
        p->listeners.removeAllInstancesOf (this);
        p->always_listeners.removeAllInstancesOf (this);
    }
}

void ENVMirrorLink::parameter_value_changed (Parameter* changed)
{
    // Loaded once, so the whole call works on one envelope; with no target the change is dropped.
    auto* env = target.load();
    if (env == nullptr)
        return;
    // The names differ in one pair: sustain_time drives the envelope's retrigger.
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
