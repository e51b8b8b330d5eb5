#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// The sampler oscillator (left half, "SAMPLER") and the noise oscillator (right half,
// "NOISE") of a voice: a fixed form of knobs, switches and choice boxes bound to their
// parameters. It keeps no state: every value lives in the parameters.
class ZIRKSamplerNoiseComponent : public juce::Component,
                                  public juce::Slider::Listener,
                                  public juce::Button::Listener,
                                  public juce::ComboBox::Listener
{
public:
    static constexpr int panelCode = 17;

    ZIRKSamplerNoiseComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKSamplerNoiseComponent() override;

    void resized() override;
    void paint (juce::Graphics& g) override;

    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

private:
    struct Child
    {
        std::unique_ptr<juce::Component> component;
        float x, y, w, h;
    };

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::vector<Child> children;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKSamplerNoiseComponent)
};
