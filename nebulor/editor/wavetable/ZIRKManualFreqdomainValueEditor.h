#pragma once

#include "nebulor/editor/controls/ZIRKManualTwoValueEditor.h"

class ZIRKAudioProcessor;
class ZIRKWaveTableEditorComponent;

// "Magnitude" / "Phase": typed display values (0..1) for one bin of the current position,
// applied through the frequency-domain editor's worker job.
class ZIRKManualFreqdomainValueEditor : public ZIRKManualTwoValueEditor
{
public:
    ZIRKManualFreqdomainValueEditor (ZIRKAudioProcessor* processor, ZIRKWaveTableEditorComponent* editorComponent, int bin);

    void setMagnitudeText (const juce::String& text) { putText (firstField(), text); }
    void setPhaseText (const juce::String& text) { putText (secondField(), text); }
    juce::TextEditor& getMagnitudeEditor() noexcept { return firstField(); }
    juce::TextEditor& getPhaseEditor() noexcept { return secondField(); }

    // OK's action without closing the box: false when nothing was started.
    bool apply() override;

private:
    ZIRKAudioProcessor* processor;
    ZIRKWaveTableEditorComponent* editorComponent;
    int bin;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKManualFreqdomainValueEditor)
};
