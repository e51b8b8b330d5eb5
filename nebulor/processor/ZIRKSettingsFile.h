#pragma once

#include <memory>

#include <juce_core/juce_core.h>

class ZIRKAudioProcessor;

// The settings file shared by every instance ("ZIRKnebulorSettings.xml"): where it lives, and
// how the processor's settings, the preset library's favourites, stars and program-change
// banks and the MIDI mapping are read from and written to it.
class ZIRKSettingsFile
{
public:
    static constexpr const char* rootTag = "ZIRKNebulorSettingsV1.000";

    // The user-folder file; with checkFallback and no file there, the installation folder's.
    static juce::String getSettingsFilePath (bool checkFallback, bool& usedFallback);

    static bool read (ZIRKAudioProcessor& processor);
    // Written beside the old file and swapped in; a failure keeps the old file (error 12).
    static bool write (ZIRKAudioProcessor& processor);
    static std::unique_ptr<juce::XmlElement> createXml (ZIRKAudioProcessor& processor);

private:
    static void applyAttribute (ZIRKAudioProcessor& processor, const juce::String& name, const juce::String& value);
};
