#pragma once

#include "platform/ViewRest.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <optional>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKModwheelSlider;
class ZIRKParameterSlider;
class ZIRKPitchbendSlider;
class ZIRKSlider;

// The strip at the bottom of the editor: a piano over the whole MIDI range that plays into
// the processor's keyboard state (mouse or computer keys), pitch-bend and modulation wheels
// that drive the synthesiser, the bend range, a portamento knob and the hold mode.
class ZIRKKeyboardComponent : public juce::Component,
                              public juce::Slider::Listener,
                              private juce::Timer,
                              public juce::TooltipClient
{
public:
    static constexpr int keyboardChannel = 2;

    ZIRKKeyboardComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKKeyboardComponent() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider*) override {}
    void sliderDragEnded (juce::Slider*) override {}
    juce::String getTooltip() override;

    void updateKeyMapping();
    void updateKeyboardOctave();
    void updateFromProcessor();
    juce::MidiKeyboardComponent& getMidiKeyboard() noexcept { return *midiKeyboard; }
    juce::Slider& getPitchBendSlider() noexcept;
    juce::Slider& getModWheelSlider() noexcept;
    juce::Slider& getBendRangeSlider() noexcept;
    ZIRKParameterSlider& getPortamentoSlider() noexcept { return *portamentoSlider; }

    // Black or white, whichever stands out against the colour.
    static juce::Colour contrasting (juce::Colour colour);

private:
    void timerCallback() override;

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    platform::ViewRest::LateRegistration rest;
    std::unique_ptr<juce::MidiKeyboardComponent> midiKeyboard;
    std::unique_ptr<ZIRKPitchbendSlider> pitchBendSlider;
    std::unique_ptr<ZIRKModwheelSlider> modWheelSlider;
    std::unique_ptr<ZIRKSlider> bendRangeSlider;
    std::unique_ptr<juce::Label> bendRangeLabel, portamentoLabel;
    std::unique_ptr<ZIRKParameterSlider> portamentoSlider;
    juce::Path modWheelWedge, pitchUpWedge, pitchDownWedge;
    // The computer-key layout the piano's key mappings were made from.
    std::optional<juce::String> appliedLayout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKKeyboardComponent)
};
