/*
 * Declares a slider that remembers a default value and can be sent back to it by the mouse; unlike
 * a parameter control it has no binding of its own to a parameter.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/ZIRKPopupHandler.h"

class ZIRKAudioProcessor;

// A slider the panel interprets itself; a double-click (or Alt-click) returns it to its default.
class ZIRKSlider : public juce::Slider
{
public:
    explicit ZIRKSlider (const juce::String& name);
    ~ZIRKSlider() override;

    void setDefaultValue (float value);
    float getDefaultValue() const noexcept { return defaultValue; }
    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }

    void mouseDown (const juce::MouseEvent& e) override;

private:
    ZIRKPopupHandler popupHandler;
    // True from construction on, since the constructor sets a first default, the slider's minimum
    // at that moment.
    bool returnToDefaultEnabled = false;
    // Kept as a float and widened to double when it is set, so a default such as 0.1 comes back as
    // the nearest float.
    float defaultValue = 0.0f;
    // Not owned; null until setAudioProcessor is called.
    ZIRKAudioProcessor* audioProcessor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKSlider)
};
