#include "nebulor/engine/ZIRKModMatrixSlot.h"

bool ZIRKModMatrixSlot::bind (juce::AudioProcessorValueTreeState& tree, int n)
{
    value = tree.getRawParameterValue (valueId (n));
    curve = tree.getRawParameterValue (curveId (n));
    source = tree.getRawParameterValue (sourceId (n));
    destination = tree.getRawParameterValue (destinationId (n));
    polarity = tree.getRawParameterValue (polarityId (n));

    // A half-bound slot would evaluate with made-up values; treat it as absent.
    if (! isBound())
    {
        unbind();
        return false;
    }
    return true;
}

void ZIRKModMatrixSlot::unbind() noexcept
{
    value = curve = source = destination = polarity = nullptr;
}
