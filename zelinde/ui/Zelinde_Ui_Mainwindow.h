#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZelindeAudioProcessor;

// The Zelinde main window. For now it shows the instrument's name; the sliders and panels
// arrive with the main window.
class Zelinde_Ui_Mainwindow : public juce::AudioProcessorEditor
{
public:
    explicit Zelinde_Ui_Mainwindow (ZelindeAudioProcessor& owner);

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Zelinde_Ui_Mainwindow)
};
