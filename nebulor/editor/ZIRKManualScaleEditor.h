#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKSamplerViewport;
class ZIRKWaveTableEditorComponent;

// "Scale into #cycles" / "Chop after #samples": the sample selection resampled into a new
// table of a typed number of positions, each from a typed number of source samples.
class ZIRKManualScaleEditor : public juce::Component,
                              public juce::TextEditor::Listener,
                              public juce::Button::Listener
{
public:
    ZIRKManualScaleEditor (ZIRKAudioProcessor* processor, ZIRKWaveTableEditorComponent* editorComponent,
                           ZIRKSamplerViewport* samplerViewport);
    ~ZIRKManualScaleEditor() override;

    void setCyclesText (const juce::String& text);
    void setSamplesText (const juce::String& text);
    juce::TextEditor& getCyclesEditor() noexcept { return *cyclesEditor; }
    juce::TextEditor& getSamplesEditor() noexcept { return *samplesEditor; }
    juce::TextButton& getOKButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

    // OK's action without closing the box: false when nothing was resampled.
    bool apply();

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    ZIRKAudioProcessor* processor;
    ZIRKSamplerViewport* samplerViewport;
    ZIRKWaveTableEditorComponent* editorComponent;
    std::unique_ptr<juce::TextEditor> cyclesEditor;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextEditor> samplesEditor;
    std::unique_ptr<juce::Label> samplesLabel;
    std::unique_ptr<juce::Label> cyclesLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKManualScaleEditor)
};
