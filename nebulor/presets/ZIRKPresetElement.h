#pragma once

#include <juce_core/juce_core.h>

// One preset: where its file lies, what its header says and how the library shows it.
// A plain value, copied freely between the library's lists, the current preset record
// and background loads.
class ZIRKPresetElement
{
public:
    ZIRKPresetElement();
    ZIRKPresetElement (const ZIRKPresetElement&) = default;
    ZIRKPresetElement& operator= (const ZIRKPresetElement&) = default;
    ~ZIRKPresetElement() = default;

    // Back to the defaults, whatever the element held.
    void init();

    // "INIT" for the built-in element, otherwise "USR" and userNumber + 1 in at least three digits.
    void calcInternalID();

    static constexpr int defaultMpeBendRange = 64;

    int listIndex = 0;
    int userNumber = 0;
    bool isInit = false;
    juce::String path;
    juce::String internalID;
    juce::String name;
    juce::String date;
    juce::String category;
    juce::String tags;
    juce::String author;
    juce::String folder;
    juce::String fileName;
    juce::String version;
    juce::String comments;
    bool mpePreset = false;
    int mpeBendRange = defaultMpeBendRange;
    juce::String customModulator1;
    juce::String customModulator2;
    juce::String customModulator3;
    juce::String customModulator4;
    int stars = 0;
    bool invalid = false;
};
