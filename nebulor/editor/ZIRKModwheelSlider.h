/*
 * Declares a slider that keeps its own default value beside the base class's double-click setting;
 * setDefaultValue updates both, so the default should be changed through it alone.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/ZIRKPopupHandler.h"

class ZIRKAudioProcessor;

// The keyboard's modulation wheel: a vertical slider without text box that a double-click
// returns to its default.
class ZIRKModwheelSlider : public juce::Slider
{
public:
    explicit ZIRKModwheelSlider (const juce::String& name);
    ~ZIRKModwheelSlider() override;

    void setDefaultValue (float value);
    // Stores the pointer without taking ownership; it stays null until this is called.
    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }

    void mouseDown (const juce::MouseEvent& e) override;

private:
    ZIRKPopupHandler popupHandler;
    // Turned on by the first setDefaultValue call, which the constructor makes, and not turned off
    // again by this class.
    bool returnToDefaultEnabled = false;
    float defaultValue = 0.0f;
    ZIRKAudioProcessor* audioProcessor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKModwheelSlider)
};
