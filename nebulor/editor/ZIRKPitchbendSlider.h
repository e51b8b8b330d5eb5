/*
 * Declares a slider that returns to a stored default as soon as the mouse lets go of it or leaves
 * it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/ZIRKPopupHandler.h"

class ZIRKAudioProcessor;

// The keyboard's pitch-bend wheel: springs back to its default when released or left.
class ZIRKPitchbendSlider : public juce::Slider
{
public:
    explicit ZIRKPitchbendSlider (const juce::String& name);
    ~ZIRKPitchbendSlider() override;

    void setDefaultValue (float value);
    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }

    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    // Registered as a mouse listener on this slider, so the destructor removes it before it is
    // destroyed.
    ZIRKPopupHandler popupHandler;
    // Becomes true with the first setDefaultValue, which the constructor already calls.
    bool returnToDefaultEnabled = false;
    float defaultValue = 0.0f;
    // Not owned, and null until setAudioProcessor is called; this class only stores it.
    ZIRKAudioProcessor* audioProcessor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKPitchbendSlider)
};
