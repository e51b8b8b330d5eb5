/*
 * Stores the name that getName later reports to its callers.
 */
#include "vornax/engine/JuceProcWrapper.h"

JuceProcWrapper::JuceProcWrapper (const juce::String& processorName)
    : name (processorName)
{
}
