#pragma once

#include <memory>

#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/modulation/ZIRKTabbedModulationComponents.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKComboBox;
class ZIRKMSEGData;
class ZIRKMSEGEditor;
class ZIRKParameterComboBox;
class ZIRKParameterSlider;

// The page of one MSEG tab: templates, polarity, the time knobs (or, while synced, the step
// knobs in their place), per voice, sync and its division above the drawn envelope.
class ZIRKMSEGEditorPane : public ZIRKModulationPane,
                           public juce::ComboBox::Listener,
                           public juce::Slider::Listener,
                           public juce::Button::Listener
{
public:
    static constexpr int panelCode = 7;

    // The sync switch: tells a click of the user from a state taken over from its parameter
    // (a patch load, undo, automation), which must not convert times and steps.
    class SyncSwitch : public ZIRKParameterButton
    {
    public:
        using ZIRKParameterButton::ZIRKParameterButton;
        bool isUserAction() const noexcept { return userAction; }
        void mouseUp (const juce::MouseEvent& e) override;
        void handleCommandMessage (int commandId) override;

    private:
        bool userAction = false;
    };

    ZIRKMSEGEditorPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, ZIRKMSEGData* editorSideData,
                        ZIRKMSEGData* audioSideData, const juce::String& suffix, int msegNo);
    ~ZIRKMSEGEditorPane() override;

    juce::Timer& getEditorTimer() override;
    void startAutoUpdate();
    void stopAutoUpdate();
    void updateSyncVisibility();

    ZIRKMSEGEditor& getMSEGEditor() noexcept { return *msegEditor; }
    juce::ComboBox& getTemplateSelector() noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider*) override {}
    void buttonClicked (juce::Button* button) override;

private:
    void convertTimesForSync();

    ZIRKAudioProcessorEditor* m_editor;
    ZIRKAudioProcessor* m_processor;
    ZIRKMSEGData* m_data;
    ZIRKMSEGData* m_dataAudio;
    juce::String m_suffix;
    int m_iMSEGNo;

    std::unique_ptr<ZIRKMSEGEditor> msegEditor;
    std::unique_ptr<ZIRKComboBox> loadEnv;
    std::unique_ptr<juce::Label> attackLabel, decayLabel, sustainLabel, releaseLabel;
    std::unique_ptr<ZIRKParameterComboBox> polarity;
    std::unique_ptr<ZIRKParameterSlider> attackTime, decayTime, sustainLevel, releaseTime;
    std::unique_ptr<juce::Label> beatsLabel, syncLabel;
    std::unique_ptr<ZIRKParameterComboBox> timeBeats;
    std::unique_ptr<SyncSwitch> synch;
    std::unique_ptr<juce::Label> perVoiceLabel;
    std::unique_ptr<ZIRKParameterButton> perVoice;
    std::unique_ptr<ZIRKParameterSlider> attackSteps, decaySteps, releaseSteps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKMSEGEditorPane)
};
