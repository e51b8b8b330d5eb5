#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKOscilloscope;
class ZIRKParameterButton;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;

// The panel of one wavetable oscillator bank: its knobs, fields, switches and routing boxes,
// and the oscilloscope of what the bank plays. The bank is named by the suffix bindToBank
// gives ("OscA".."OscD"), which completes every control's parameter id.
class ZIRKOscillatorComponent : public juce::Component,
                                public juce::Slider::Listener,
                                public juce::ComboBox::Listener,
                                public juce::Button::Listener
{
public:
    // Registry code of the oscillator panels' knobs: hovering a source lights no tab for them.
    static constexpr int panelCode = 14;

    ZIRKOscillatorComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKOscillatorComponent() override;

    void bindToBank (const juce::String& suffix);
    void refreshOscilloscope();
    void invalidateOscilloscope();
    ZIRKOscilloscope& getOscilloscope() noexcept { return *oscilloscope; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    void lookAndFeelChanged() override;

    // Values travel through the controls' parameter attachments alone.
    void sliderValueChanged (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void buttonClicked (juce::Button*) override {}

private:
    template <typename T, typename... Args>
    T* make (Args&&... args);
    juce::Label* caption (const juce::String& text, juce::Justification justification, bool heading = false);
    ZIRKParameterSlider* knob (const juce::String& name);

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::vector<std::unique_ptr<juce::Component>> children;

    ZIRKOscilloscope* oscilloscope = nullptr;
    ZIRKParameterSlider *detune = nullptr, *gain = nullptr, *cents = nullptr, *wtPos = nullptr, *morph = nullptr,
                        *spread = nullptr, *pan = nullptr, *phase = nullptr, *octave = nullptr, *unison = nullptr,
                        *wtfxAmount = nullptr;
    ZIRKParameterComboBox *routing1 = nullptr, *routing2 = nullptr, *vcaEnvelope = nullptr, *wtfx = nullptr;
    ZIRKParameterButton *onOff = nullptr, *inverter = nullptr, *exciter = nullptr, *retrigger = nullptr;
    juce::Label *title = nullptr, *wtPosCaption = nullptr, *spreadCaption = nullptr, *morphCaption = nullptr,
                *detuneCaption = nullptr, *gainCaption = nullptr, *centsCaption = nullptr, *panCaption = nullptr,
                *phaseCaption = nullptr, *octCaption = nullptr, *unisonCaption = nullptr, *exciterCaption = nullptr,
                *retrigCaption = nullptr, *envCaption = nullptr, *routingCaption = nullptr, *routing2Caption = nullptr,
                *invertCaption = nullptr, *wtfxCaption = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKOscillatorComponent)
};
