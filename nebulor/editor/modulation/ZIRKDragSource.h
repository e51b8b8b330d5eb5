#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/modulation/ZIRKImageButton.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// The box that stands for one modulation source: a move icon to drag onto a knob and the
// source's short name. Hovering it highlights the knobs it modulates and the tabs leading there.
class ZIRKDragSource : public juce::GroupComponent,
                       public juce::Label::Listener
{
public:
    // name: "c_dd_" + the source's modulation-source name; label text "n/a" shows the icon alone.
    ZIRKDragSource (int sourceId, const juce::String& name, const juce::String& labelText, const juce::String& tooltip);
    ~ZIRKDragSource() override;

    void setAudioProcessor (ZIRKAudioProcessor* processor, ZIRKAudioProcessorEditor* editor);
    void setLabelText (const juce::String& text);
    void setLabelTextAndEdit (const juce::String& text);

    void setHighlighted (bool h) noexcept { highlighted = h; }
    bool isHighlighted() const noexcept { return highlighted; }
    int getSourceId() const noexcept { return sourceId; }
    juce::Label& getLabel() noexcept { return *label; }
    ZIRKImageButton& getImageButton() noexcept { return *imageButton; }

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label* label, juce::TextEditor& editor) override;

private:
    void setIconImages (juce::Colour normal, juce::Colour over, juce::Colour down);
    void highlightModulatedControls (bool highlight);

    std::unique_ptr<ZIRKImageButton> imageButton;
    std::unique_ptr<juce::Label> label;
    bool noLabel = false;
    juce::String tooltip;
    int sourceId = 0;
    bool highlighted = false;
    ZIRKAudioProcessor* processor = nullptr;
    ZIRKAudioProcessorEditor* editor = nullptr;
    juce::uint32 glyphColour = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKDragSource)
};
