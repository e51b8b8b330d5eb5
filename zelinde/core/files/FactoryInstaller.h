#pragma once

#include <juce_core/juce_core.h>

// Unpacks an embedded zip archive below a folder, keeping the paths inside the archive and
// leaving files that already exist untouched (a user may have changed them).
class FactoryInstaller
{
public:
    // False at the first entry that cannot be unpacked (or a damaged archive).
    static bool extract (const void* zip_data, size_t zip_size, const juce::File& root);
};
