#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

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

    // A flag the audio thread reads while a load on another thread writes the current preset:
    // relaxed atomic, copied and compared like a bool.
    class SharedFlag
    {
    public:
        SharedFlag (bool v = false) noexcept : value (v) {}
        SharedFlag (const SharedFlag& other) noexcept : value (other.get()) {}
        SharedFlag& operator= (const SharedFlag& other) noexcept { return *this = other.get(); }
        SharedFlag& operator= (bool v) noexcept { value.store (v, std::memory_order_relaxed); return *this; }
        operator bool() const noexcept { return get(); }
        bool get() const noexcept { return value.load (std::memory_order_relaxed); }

    private:
        std::atomic<bool> value;
    };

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
    SharedFlag mpePreset;
    int mpeBendRange = defaultMpeBendRange;
    juce::String customModulator1;
    juce::String customModulator2;
    juce::String customModulator3;
    juce::String customModulator4;
    int stars = 0;
    bool invalid = false;
};
