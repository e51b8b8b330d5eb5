#pragma once

#include <array>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKOscillatorComponent;
class ZIRKSamplerNoiseComponent;

// The upper area of the editor: the four oscillator bank panels, OSC A to OSC D, stacked
// above the sampler and noise panel.
class ZIRKGeneratorsComponent : public juce::Component
{
public:
    ZIRKGeneratorsComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKGeneratorsComponent() override;

    ZIRKOscillatorComponent& getOscillator (int bank) const;
    ZIRKSamplerNoiseComponent& getSamplerNoise() const noexcept { return *samplerNoise; }

    // The four oscilloscopes at once (forced), or at their next tick.
    void refreshOscilloscopes();
    void invalidateOscilloscopes();

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::array<std::unique_ptr<ZIRKOscillatorComponent>, 4> oscillators;
    std::unique_ptr<ZIRKSamplerNoiseComponent> samplerNoise;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKGeneratorsComponent)
};
