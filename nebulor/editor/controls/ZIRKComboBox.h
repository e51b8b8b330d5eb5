/*
 * Declares a combo box that carries its own popup handler and stores a processor pointer for its
 * users without calling it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/controls/ZIRKPopupHandler.h"

class ZIRKAudioProcessor;

// A combo box the panel fills and interprets itself.
class ZIRKComboBox : public juce::ComboBox
{
public:
    explicit ZIRKComboBox (const juce::String& name);
    ~ZIRKComboBox() override;

    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }

private:
    ZIRKPopupHandler popupHandler;
    // Not owned, and null until setAudioProcessor() is called.
    ZIRKAudioProcessor* audioProcessor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKComboBox)
};
