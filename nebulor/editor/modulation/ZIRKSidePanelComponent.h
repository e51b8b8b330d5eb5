#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDragSource;
class ZIRKParameterSlider;

// The slide-in list of modulation sources: one drag box per source, to be dropped on the knob it
// shall modulate, and the four custom-modulator knobs with their nameable boxes.
class ZIRKSidePanelComponent : public juce::Component,
                               public juce::Slider::Listener
{
public:
    static constexpr int numDragSources = 27;
    static constexpr int numCustomModulators = 4;

    ZIRKSidePanelComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKSidePanelComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // The knobs act through their parameters.
    void sliderValueChanged (juce::Slider*) override {}

    // In creation order (the panel's table order).
    ZIRKDragSource* getDragSource (int index) const noexcept;
    // Custom modulator 0..3.
    ZIRKDragSource* getCustomModulatorSource (int index) const noexcept;
    ZIRKParameterSlider* getCustomModulatorKnob (int index) const noexcept;
    // The captions of the custom modulators from the current preset, without notification.
    void updateCustomModulatorNames();

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::array<std::unique_ptr<ZIRKDragSource>, numDragSources> sources;
    std::array<std::unique_ptr<ZIRKParameterSlider>, numCustomModulators> knobs;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKSidePanelComponent)
};
