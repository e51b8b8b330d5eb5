/*
 * Hands parameter changes to setValue, at once on the message thread and through an asynchronous
 * update from other threads.
 */
#include "nebulor/editor/ZIRKAttachedControlBase.h"

void ZIRKAttachedControlBase::parameterChanged (const juce::String&, float newValue)
{
    lastValue.store (newValue);
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Drops an update still queued from another thread, which would only repeat the value set
        // here.
        cancelPendingUpdate();
        setValue (newValue);
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void ZIRKAttachedControlBase::handleAsyncUpdate()
{
    setValue (lastValue.load());
}
