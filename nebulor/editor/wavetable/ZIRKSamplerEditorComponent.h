/*
 * Declares the panel that joins the header strip to the scrolling sample view and gives callers
 * access to both. It owns the header and the viewport, while the processor and the two editor
 * pointers are borrowed.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "nebulor/editor/shell/ZIRKViewport.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKSamplerEditorComponentHeader;
class ZIRKSamplerViewport;
class ZIRKWaveTableEditorComponent;

// The lower panel of the WT EDITOR page: the header strip over the horizontally scrolling view
// of the sampler's sample.
class ZIRKSamplerEditorComponent : public juce::Component
{
public:
    ZIRKSamplerEditorComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor,
                                ZIRKWaveTableEditorComponent* editorComponent);
    ~ZIRKSamplerEditorComponent() override;

    void resized() override;
    void paint (juce::Graphics&) override;
    void visibilityChanged() override {}

    ZIRKViewport* getViewport() const noexcept { return viewport.get(); }
    // Null when there is no viewport or it shows something other than a sample view, so test the
    // result.
    ZIRKSamplerViewport* getSamplerViewport() const noexcept;
    ZIRKSamplerEditorComponentHeader* getHeader() const noexcept { return header.get(); }

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    ZIRKWaveTableEditorComponent* editorComponent;
    std::unique_ptr<ZIRKViewport> viewport;
    std::unique_ptr<ZIRKSamplerEditorComponentHeader> header;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKSamplerEditorComponent)
};
