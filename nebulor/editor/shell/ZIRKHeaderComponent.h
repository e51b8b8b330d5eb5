#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKFileChooser;
class ZIRKComboPreset;

// The strip at the top of the editor that acts on the patch as a whole: the current preset's
// box, reload, save, next/previous, undo/redo, Init and Random, and a dropped preset file loads.
class ZIRKHeaderComponent : public juce::Component,
                            public juce::FileDragAndDropTarget,
                            public juce::ComboBox::Listener,
                            public juce::Button::Listener
{
public:
    ZIRKHeaderComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    ~ZIRKHeaderComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override {}
    void buttonClicked (juce::Button* button) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // What the Save dialog starts from, and what it does with the chosen file (called when the
    // dialog completes; an empty file means cancelled).
    juce::File getSaveDialogInitialFile() const;
    void saveChosenFile (const juce::File& file);

    // Reload's wait for the audio thread: checks and the pause between them.
    static constexpr int reloadWaitChecks = 30;
    static constexpr int reloadWaitMs = 100;

    ZIRKComboPreset& getPresetBox() noexcept { return *presetBox; }
    juce::Label& getMessageLine() noexcept { return *messageLine; }

private:
    void endWavetableRecording();
    void refreshAllPanels();
    void reload();
    void save();
    void step (bool up);
    void undoOrRedo (bool undo, juce::Component* associated);
    static bool isPresetFile (const juce::StringArray& files);

    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::unique_ptr<ZIRKFileChooser> saveChooser;
    std::unique_ptr<ZIRKComboPreset> presetBox;
    std::unique_ptr<juce::TextButton> reloadButton, saveButton, upButton, downButton, undoButton, redoButton;
    std::unique_ptr<juce::Label> messageLine;
    std::unique_ptr<juce::TextButton> initButton, randomButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKHeaderComponent)
};
