#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/ZIRKPopupHandler.h"

// The construction and teardown every plain control shares: its name is also its id (they are
// found and MIDI-learned by name), and its popup handler hears it and its children.
namespace ZIRKPlainControlSetup
{
    inline void attach (juce::Component& control, ZIRKPopupHandler& handler, const juce::String& name)
    {
        control.setName (name);
        control.setComponentID (name);
        handler.setComponentName (name);
        control.addMouseListener (&handler, true);
        control.setRepaintsOnMouseActivity (true);
        control.setBufferedToImage (true);
    }

    inline void detach (juce::Component& control, ZIRKPopupHandler& handler)
    {
        control.setLookAndFeel (nullptr);
        control.removeMouseListener (&handler);
    }
}
