#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "nebulor/editor/controls/ZIRKDrawableButton.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKWaveTableEditorComponent;

// The strip above the sample view: the sample's name, the load / resample / clear / normalize /
// maximize / zero-loop icons (their commands are the wavetable editor component's), the SNAP
// switch of the sample view and the two number boxes for its zoom and the positions to create.
class ZIRKSamplerEditorComponentHeader : public juce::Component,
                                         public juce::Slider::Listener,
                                         public juce::Button::Listener
{
public:
    static constexpr int locationCode = 16;

    ZIRKSamplerEditorComponentHeader (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor,
                                      ZIRKWaveTableEditorComponent* editorComponent);
    ~ZIRKSamplerEditorComponentHeader() override;

    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    // In the order they are built.
    std::unique_ptr<ZIRKParameterSlider> wavScaleSlider;
    std::unique_ptr<juce::TextEditor> wavName;
    std::unique_ptr<juce::Label> wavLabel;
    std::unique_ptr<ZIRKParameterSlider> wavPosSlider;
    std::unique_ptr<juce::Label> fitLabel;
    std::unique_ptr<ZIRKDrawableButton> iconLoadWav, iconToEditor, iconClearWav, iconNormalizeWav, iconMaximizeSampler,
        iconZeroLoop;
    std::unique_ptr<juce::Label> snapLabel;
    std::unique_ptr<juce::ToggleButton> snapToggle;

private:
    void applyZoom();
    void applyNameFont();

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    ZIRKWaveTableEditorComponent* editorComponent;
    std::unique_ptr<juce::Drawable> zoomIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKSamplerEditorComponentHeader)
};
