/*
 * Declares the call-out form for typing one bin's magnitude and phase. The form listens to its own
 * text fields and buttons, and the setters and accessors let the opener fill in the current values
 * before the user edits them. The processor and the wavetable editor are borrowed and must outlive
 * the form, while the child controls are owned by it.
 */
#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKWaveTableEditorComponent;

// "Magnitude" / "Phase": typed display values (0..1) for one bin of the current position,
// applied through the frequency-domain editor's worker job.
class ZIRKManualFreqdomainValueEditor : public juce::Component,
                                        public juce::TextEditor::Listener,
                                        public juce::Button::Listener
{
public:
    ZIRKManualFreqdomainValueEditor (ZIRKAudioProcessor* processor, ZIRKWaveTableEditorComponent* editorComponent, int bin);
    ~ZIRKManualFreqdomainValueEditor() override;

    // Replaces the shown text only; nothing reaches the table until apply runs.
    void setMagnitudeText (const juce::String& text);
    void setPhaseText (const juce::String& text);
    // The accessors dereference the owned controls, which exist from the end of the constructor
    // until the destructor, so a reference must not be kept longer than the form.
    juce::TextEditor& getMagnitudeEditor() noexcept { return *magnitudeEditor; }
    juce::TextEditor& getPhaseEditor() noexcept { return *phaseEditor; }
    juce::TextButton& getOKButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

    // OK's action without closing the box: false when nothing was started.
    bool apply();

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    // Not owned. Either pointer may be null, in which case apply returns false.
    ZIRKAudioProcessor* processor;
    ZIRKWaveTableEditorComponent* editorComponent;
    // Fixed at construction without a check; apply rejects a value outside 0 to cycleLength - 1.
    int bin;
    std::unique_ptr<juce::TextEditor> magnitudeEditor;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextEditor> phaseEditor;
    std::unique_ptr<juce::Label> magnitudeLabel;
    std::unique_ptr<juce::Label> phaseLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKManualFreqdomainValueEditor)
};
