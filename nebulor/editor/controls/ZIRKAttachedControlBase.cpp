/*
 * Binds a control to one parameter through a polled attachment whose callback hands values to
 * setValue().
 */
#include "nebulor/editor/controls/ZIRKAttachedControlBase.h"

void ZIRKAttachedControlBase::followParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // The old attachment goes first, so an unknown id leaves the control following nothing.
    follower.reset();
    if (auto* parameter = state.getParameter (parameterId))
    {
        follower = std::make_unique<platform::PolledParameterAttachment> (*parameter, [this] (float v) { setValue (v); },
                                                                          state.undoManager);
        follower->sendInitialUpdate();
    }
}
