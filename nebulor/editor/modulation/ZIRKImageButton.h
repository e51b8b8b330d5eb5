#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/controls/ZIRKPopupHandler.h"

class ZIRKAudioProcessor;

// The move icon of a modulation source: dragging it carries the button's name ("c_dd_...")
// to the editor's drag-and-drop container.
class ZIRKImageButton : public juce::ImageButton
{
public:
    explicit ZIRKImageButton (const juce::String& name);
    ~ZIRKImageButton() override;

    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }

    // The 32 x 32 picture shown under the mouse while dragging.
    juce::Image createDragImage() const;

    void mouseDrag (const juce::MouseEvent& e) override;

    // The four-way move arrow, drawn here: dark grey, or light grey with a dark outline.
    static juce::Image createMoveIcon (bool over);

private:
    ZIRKPopupHandler popupHandler;
    ZIRKAudioProcessor* audioProcessor = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKImageButton)
};
