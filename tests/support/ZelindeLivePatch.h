#pragma once

#include "zelinde/core/params/ChorusData.h"
#include "zelinde/core/params/EQData.h"
#include "zelinde/core/params/FilterData.h"
#include "zelinde/core/params/OSCData.h"
#include "zelinde/core/params/ReverbData.h"
#include "zelinde/core/params/SlotParameters.h"
#include "zelinde/core/params/ZelindeSynthData.h"

namespace testsupport
{
// Every stage of Zelinde busy: three filter types with all inputs and envelopes, equalizer,
// drive, chorus, delay with loop recording and reverb. rotateTypes shifts the filter types by one.
inline void makeZelindeEverythingLive (ZelindeSynthData& d, bool rotateTypes)
{
    auto set = [&d] (const char* name, float v) {
        if (auto* p = d.find_parameter (name))
            p->set_value (v);
    };
    for (int f = 0; f < 3; ++f)
    {
        d.filters[f]->filter_type->set_value ((float) (rotateTypes ? (f + 2) % 3 + 1 : f + 1));
        d.filters[f]->modulate_cutoff->set_value (1.0f);
        d.filters[f]->distortion->set_value (0.3f);
        d.filters[f]->resonance->set_value (0.6f);
        for (int i = 0; i < 3; ++i)
        {
            d.filters[f]->input_sustains[i]->set_value (0.8f);
            d.filters[f]->input_holds[i]->set_value (0.0f);
        }
    }
    for (int i = 0; i < 3; ++i)
    {
        d.oscs[i]->wave->set_value (0.7f * (float) (i + 1));
        d.oscs[i]->fm_power->set_value (0.5f);
    }
    for (int b = 0; b < EQData::num_bands; ++b)
        d.eq->holds[b]->set_value (0.0f);
    d.eq->mix->set_value (1.0f);
    d.chorus->modulation->set_value (0.6f);
    d.reverb->dry_wet->set_value (0.5f);
    set ("SD_2_delay", 0.5f);
    set ("SD_2_record", 1.0f);
    set ("SD_2_effect_bypass", 1.0f);
}

// The same, and the four morph groups follow their morph LFOs and the three oscillators
// their LFOs.
inline void makeZelindeEverythingMoving (ZelindeSynthData& d)
{
    makeZelindeEverythingLive (d, false);
    for (auto* m : d.slot->is_morph_modulated)
        m->set_value (1.0f);
    for (auto& o : d.oscs)
        o->is_lfo_mod->set_value (1.0f);
}
} // namespace testsupport
