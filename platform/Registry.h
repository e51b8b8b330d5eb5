#pragma once

#include <juce_core/juce_core.h>
#include <optional>

namespace platform
{
// Stand-in for the Windows registry values an installer would write. On Linux nothing is
// installed there, so every lookup answers "absent" and the callers' defaults apply; tests
// can feed values to exercise the "present" paths.
class Registry
{
public:
    static std::optional<juce::String> getString (const juce::String& key);

    static void setForTesting (const juce::String& key, const juce::String& value);
    static void clearForTesting();
};
} // namespace platform
