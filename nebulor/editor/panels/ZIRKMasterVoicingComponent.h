#pragma once

#include "platform/ViewRest.h"
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDrawableButton;
class ZIRKOscilloscopeOGL2D;
class ZIRKParameterButton;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;
class ZIRKVUMeter;

// The right end of the editor's top strip: master volume and tune, voice mode, velocity gain,
// pitch modulation and legato, the output meter and scope, the voices read-out (written by the
// editor's timer) and the button that slides the modulation sources in and out.
class ZIRKMasterVoicingComponent : public juce::Component,
                                   public juce::Slider::Listener,
                                   public juce::ComboBox::Listener,
                                   public juce::Button::Listener
{
public:
    // The registry's code for controls on this panel.
    static constexpr int locationCode = 1;

    ZIRKMasterVoicingComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKMasterVoicingComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override {}
    void comboBoxChanged (juce::ComboBox*) override {}
    void buttonClicked (juce::Button* button) override;

    // Set by the main component once the editor's start-up is over; lets paint show the scope.
    void setStartupDone (bool done) noexcept { startupDone = done; }
    bool isStartupDone() const noexcept { return startupDone; }
    bool areAllTabsBuilt() const noexcept { return tabsBuilt; }

    juce::Button& getSidePanelButton() noexcept;
    ZIRKOscilloscopeOGL2D& getOscilloscope() noexcept { return *oscilloscope; }

private:
    void buildAllTabs();

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::unique_ptr<juce::Label> voicesLabel;
    bool startupDone = false;
    bool tabsBuilt = false;

    std::unique_ptr<ZIRKParameterSlider> volumeSlider, tuneSlider;
    std::unique_ptr<juce::Label> volumeLabel, tuneLabel;
    std::unique_ptr<ZIRKParameterComboBox> polyModeBox;
    std::unique_ptr<ZIRKParameterSlider> voiceGainSlider, pitchModSlider;
    std::unique_ptr<juce::Label> gainLabel, pitchLabel, legatoLabel;
    std::unique_ptr<ZIRKParameterButton> legatoToggle;
    std::unique_ptr<juce::Label> versionLabel;
    std::unique_ptr<ZIRKDrawableButton> sidePanelButton;
    std::unique_ptr<ZIRKVUMeter> levelMeter;
    platform::ViewRest::LateRegistration levelMeterRest;
    std::unique_ptr<juce::GroupComponent> voicingGroup;
    std::unique_ptr<ZIRKOscilloscopeOGL2D> oscilloscope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKMasterVoicingComponent)
};
