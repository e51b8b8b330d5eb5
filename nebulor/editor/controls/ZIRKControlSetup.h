#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/controls/ZIRKPopupHandler.h"

// The construction and teardown every control of the editor shares: a name, an id (a bound
// control gets its id when it is bound, a plain one carries its name), and a popup handler
// that hears the control and all its children.
namespace ZIRKControlSetup
{
    inline void attach (juce::Component& control, ZIRKPopupHandler& handler, const juce::String& name,
                        const juce::String& componentId)
    {
        control.setComponentID (componentId);
        control.setName (name);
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

    // The framework attachment for a bound control (with the tree's undo manager), or none
    // when the tree has no such parameter.
    template <typename Attachment, typename Control>
    std::unique_ptr<Attachment> makeAttachment (juce::AudioProcessorValueTreeState& tree,
                                                juce::RangedAudioParameter* parameter, Control& control)
    {
        if (parameter == nullptr)
            return nullptr;
        return std::make_unique<Attachment> (*parameter, control, tree.undoManager);
    }
}
