#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class CZIRKEffect;
class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKParameterButton;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;

// An effect's editor, generated from its parameter list: a knob for every "m_f"/"m_i"
// parameter, a switch for every "m_b", a choice box for every "m_u", each captioned with the
// parameter's label, left to right in the effect's parameter order inside a frame named after
// the effect.
class ZIRKGenericEditor : public juce::Component
{
public:
    ZIRKGenericEditor (CZIRKEffect* effect, ZIRKAudioProcessor* processor, ZIRKAudioProcessorEditor* editor, int busNumber);
    ~ZIRKGenericEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    // A theme switch recolours the frame and the captions.
    void lookAndFeelChanged() override;

    CZIRKEffect* getEffect() const noexcept { return effect; }
    int getBusNumber() const noexcept { return busNumber; }
    juce::GroupComponent& getFrame() noexcept { return *frame; }
    juce::Label& getNoParametersLabel() noexcept { return *noParameters; }
    // Every control in creation (and layout) order.
    const juce::Array<juce::Component*>& getControls() const noexcept { return allControls; }
    // The caption of a control, or null.
    juce::Label* getCaption (const juce::Component* control) const;

    static constexpr float heightPerKnob = 40.0f;

private:
    void applyThemeColours();

    float columnWidth = 80.0f;
    const float widthPart1 = 300.0f;
    const float widthPart2 = 80.0f;

    CZIRKEffect* effect;
    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;

    std::unique_ptr<juce::Label> noParameters;
    std::unique_ptr<juce::GroupComponent> frame;

    juce::OwnedArray<ZIRKParameterSlider> knobs;
    juce::OwnedArray<juce::Label> knobCaptions;
    juce::OwnedArray<juce::Label> switchCaptions;
    juce::OwnedArray<juce::Label> boxCaptions;
    juce::OwnedArray<ZIRKParameterButton> switches;
    juce::OwnedArray<ZIRKParameterComboBox> boxes;

    juce::Array<juce::Component*> allControls;
    juce::Array<juce::Label*> allCaptions;
    int busNumber;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKGenericEditor)
};
