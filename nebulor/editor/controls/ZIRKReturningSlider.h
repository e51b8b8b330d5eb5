#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/controls/ZIRKPopupHandler.h"

class ZIRKAudioProcessor;

// A slider that the panel interprets itself and that a double-click (or Alt-click) returns to
// its default value; the base of the plain slider and the keyboard's two wheels.
class ZIRKReturningSlider : public juce::Slider
{
public:
    explicit ZIRKReturningSlider (const juce::String& name);
    ~ZIRKReturningSlider() override;

    void setDefaultValue (float value);
    float getDefaultValue() const noexcept { return defaultValue; }
    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }

protected:
    // Sets the default (heard asynchronously) on a double or faster click.
    void returnOnMultipleClicks (const juce::MouseEvent& e);
    void returnToDefault();

    bool returnToDefaultEnabled = false;
    float defaultValue = 0.0f;

private:
    ZIRKPopupHandler popupHandler;
    ZIRKAudioProcessor* audioProcessor = nullptr;

    JUCE_DECLARE_NON_COPYABLE (ZIRKReturningSlider)
};
