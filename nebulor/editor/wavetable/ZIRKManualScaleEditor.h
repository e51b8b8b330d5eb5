#pragma once

#include "nebulor/editor/controls/ZIRKManualTwoValueEditor.h"

class ZIRKAudioProcessor;
class ZIRKSamplerViewport;
class ZIRKWaveTableEditorComponent;

// "Scale into #cycles" / "Chop after #samples": the sample selection resampled into a new
// table of a typed number of positions, each from a typed number of source samples.
class ZIRKManualScaleEditor : public ZIRKManualTwoValueEditor
{
public:
    ZIRKManualScaleEditor (ZIRKAudioProcessor* processor, ZIRKWaveTableEditorComponent* editorComponent,
                           ZIRKSamplerViewport* samplerViewport);

    void setCyclesText (const juce::String& text) { putText (firstField(), text); }
    void setSamplesText (const juce::String& text) { putText (secondField(), text); }
    juce::TextEditor& getCyclesEditor() noexcept { return firstField(); }
    juce::TextEditor& getSamplesEditor() noexcept { return secondField(); }

    // OK's action without closing the box: false when nothing was resampled.
    bool apply() override;

private:
    ZIRKAudioProcessor* processor;
    ZIRKSamplerViewport* samplerViewport;
    ZIRKWaveTableEditorComponent* editorComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKManualScaleEditor)
};
