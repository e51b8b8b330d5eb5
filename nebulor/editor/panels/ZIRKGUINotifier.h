#pragma once

#include <juce_core/juce_core.h>

// Told by an effect row the moment its on/off switch is clicked, before the effect's own fade
// has changed its flags, so that the bus page can show or hide that effect's editor at once.
class ZIRKGUINotifier
{
public:
    virtual void onEffectSwitched (const juce::String& parameterId, int on) = 0;
    virtual ~ZIRKGUINotifier() = default;
};
