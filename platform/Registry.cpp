/*
 * Keeps keys and values in one process-wide table, empty until setForTesting fills it, with a lock
 * held around each access.
 */
#include "platform/Registry.h"

namespace platform
{
namespace
{
    juce::CriticalSection& lock()
    {
        static juce::CriticalSection cs;
        return cs;
    }

    juce::StringPairArray& values()
    {
        // false makes keys case-sensitive.
        static juce::StringPairArray v (false);
        return v;
    }
}

std::optional<juce::String> Registry::getString (const juce::String& key)
{
    const juce::ScopedLock sl (lock());
    // Tested first because the lookup alone gives an empty string for a missing key.
    if (! values().containsKey (key))
        return std::nullopt;
    return values()[key];
}

void Registry::setForTesting (const juce::String& key, const juce::String& value)
{
    const juce::ScopedLock sl (lock());
    values().set (key, value);
}

void Registry::clearForTesting()
{
    const juce::ScopedLock sl (lock());
    values().clear();
}
} // namespace platform
