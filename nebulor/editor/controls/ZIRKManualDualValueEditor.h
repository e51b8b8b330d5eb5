#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;

// "Type in mod start and end values": start, end and polarity of the modulation range of a
// parameter slider, turned into its base value and the amount and polarity of the first
// matrix slot that targets it.
class ZIRKManualDualValueEditor : public juce::Component,
                                  public juce::TextEditor::Listener,
                                  public juce::Button::Listener
{
public:
    ZIRKManualDualValueEditor (ZIRKAudioProcessor* processor, const juce::String& parameterId, juce::Component* control);
    ~ZIRKManualDualValueEditor() override;

    void setStartText (const juce::String& text);
    void setEndText (const juce::String& text);
    void setPolarity (int polarity);

    juce::TextEditor& getStartEditor() noexcept { return *startEditor; }
    juce::TextEditor& getEndEditor() noexcept { return *endEditor; }
    juce::ToggleButton& getUnipolarToggle() noexcept { return *unipolarToggle; }
    juce::TextButton& getOKButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button* button) override;

    void apply();

private:
    void close();

    ZIRKAudioProcessor* processor;
    juce::String parameterId;
    juce::Component::SafePointer<juce::Component> control;
    std::unique_ptr<juce::TextEditor> startEditor;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextEditor> endEditor;
    std::unique_ptr<juce::Label> startLabel;
    std::unique_ptr<juce::Label> endLabel;
    std::unique_ptr<juce::ToggleButton> unipolarToggle;
    std::unique_ptr<juce::Label> unipolarLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKManualDualValueEditor)
};
