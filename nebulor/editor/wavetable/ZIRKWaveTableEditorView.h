#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKOscilloscope;
class ZIRKViewport;
class ZIRKWaveTableEditorComponent;
class ZIRKWaveTableEditorViewHeader;

// The upper panel of the WT EDITOR tab: the header toolbar, the position strip and the
// frequency-domain view in horizontally scrolling viewports, and the oscilloscope that edits
// the current cycle. It hands the editor component the views it works on.
class ZIRKWaveTableEditorView : public juce::Component
{
public:
    static constexpr int locationCode = 22;

    ZIRKWaveTableEditorView (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor,
                             ZIRKWaveTableEditorComponent* editorComponent);
    ~ZIRKWaveTableEditorView() override;

    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::unique_ptr<ZIRKOscilloscope> oscilloscope;
    std::unique_ptr<ZIRKViewport> viewportPositions;
    std::unique_ptr<ZIRKViewport> viewportFreqDomain;
    std::unique_ptr<ZIRKWaveTableEditorViewHeader> header;

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    ZIRKWaveTableEditorComponent* editorComponent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKWaveTableEditorView)
};
