#pragma once

#include "nebulor/effects/CZIRKEffect.h"
#include "nebulor/engine/ZIRKModulationContext.h"

class CZIRKSettings;

// An effect of an FX bus: built switched off, its parameters in the given tree, its modulatable
// values read through the settings' matrix.
class CZIRKBusEffect : public CZIRKEffect
{
protected:
    CZIRKBusEffect (ZIRKEffectHost* host, juce::AudioProcessorValueTreeState* tree, CZIRKSettings* settings, int busIndex,
                    const juce::String& name, const char* onOffId)
        : CZIRKEffect (host, tree, busIndex, name, onOffId), m_settings (settings)
    {
    }

    CZIRKSettings* m_settings = nullptr;
    ZIRKModulationContext m_modContext; // of the sample being processed
};
