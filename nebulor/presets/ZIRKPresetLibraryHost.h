#pragma once

#include <juce_core/juce_core.h>

// What the preset library needs of the processor that owns it.
class ZIRKPresetLibraryHost
{
public:
    virtual ~ZIRKPresetLibraryHost() = default;

    // The "PresetRootFolder" setting: folder paths separated by ";" (message thread).
    virtual juce::String getPresetRootFolderSetting() const = 0;

    // Raises an error code (6, 7) from the scan thread; must not block.
    virtual void reportPresetError (int errorCode) = 0;

    // True once the processor's constructor has started the first scan.
    virtual bool isInitCompleted() const = 0;

    // Schedules a settings write on the message thread and returns at once.
    virtual void writeSettingsToFileAsync() = 0;

    // Raises the editor's update and preset-browser refresh requests; returns the previous
    // update request. Callable from any thread without blocking.
    virtual bool requestUIPresetBrowserUpdate() = 0;
};
