#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;

// "Type in value": one text box with OK and Cancel, shown in a call-out box that owns it.
class ZIRKManualValueEditor : public juce::Component,
                              public juce::TextEditor::Listener,
                              public juce::Button::Listener
{
public:
    // An empty parameter id means a plain slider: the text is read as a number.
    ZIRKManualValueEditor (ZIRKAudioProcessor* processor, const juce::String& parameterId, juce::Component* control);
    ~ZIRKManualValueEditor() override;

    void setText (const juce::String& text);
    juce::TextEditor& getTextEditor() noexcept { return *textEditor; }
    juce::TextButton& getOKButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button* button) override;

    // Writes the typed value (what OK does before the box closes).
    void apply();

private:
    void close();

    ZIRKAudioProcessor* processor;
    juce::String parameterId;
    juce::Component::SafePointer<juce::Component> control;
    std::unique_ptr<juce::TextEditor> textEditor;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKManualValueEditor)
};
