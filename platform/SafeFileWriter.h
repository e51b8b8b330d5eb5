#pragma once

#include <juce_core/juce_core.h>

namespace platform
{
// Writes a user file without ever leaving it half written: the data goes to a temporary
// file beside the target, is read back and compared, and only then replaces the target.
// On any failure the old file stays as it was and false is returned.
class SafeFileWriter
{
public:
    static bool write (const juce::File& target, const void* data, size_t numBytes);
    static bool write (const juce::File& target, const juce::MemoryBlock& data);
    static bool writeText (const juce::File& target, const juce::String& text);
};
} // namespace platform
