/*
 * Declares a settings page whose controls are built through small add helpers and kept in vectors
 * of unique_ptr, grouped by kind. Each helper hands back a reference to one control, and the plain
 * named pointers further down give single controls a name. User actions arrive through the four
 * JUCE listener interfaces, with one callback for each kind of control. File and folder choices
 * come back through chooserFinished, tagged with the request they answer.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKComboBox;
class ZIRKDrawableButton;
class ZIRKFileChooser;

// The PRESET tab: the current preset's header data (name, category, tags, author, comments,
// MPE) and the user settings (folders, size, theme, font size, graphics, wavetable mode, MPE
// mode, tuning file, mod wheel link, computer-keyboard layout), each written at once.
class ZIRKPresetEditorComponent : public juce::Component,
                                  public juce::TextEditor::Listener,
                                  public juce::Button::Listener,
                                  public juce::ComboBox::Listener,
                                  public juce::Slider::Listener
{
public:
    // The 23 characters are all different, so a character stands for one position in the layout.
    // The order is part of the value.
    static constexpr const char* defaultKeyLayout = "ysxdcvgbhnjmq2w3er5t6z7";

    ZIRKPresetEditorComponent (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor);
    // ZIRKFileChooser, ZIRKComboBox and ZIRKDrawableButton are only forward declared here, so the
    // destructor body belongs in a source file that sees their full definitions; unique_ptr cannot
    // delete an incomplete type.
    ~ZIRKPresetEditorComponent() override;

    void updateAll();

    void lookAndFeelChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void sliderValueChanged (juce::Slider* slider) override;

    // What a chooser's result does (an empty file: dismissed).
    enum class Chooser
    {
        presets,
        wavetables,
        samples,
        tuning
    };
    // The first argument lets one handler serve the four requests.
    void chooserFinished (Chooser which, const juce::File& result);

private:
    juce::Label& addLabel (const juce::String& text);
    // Leaving out the tooltip passes nullptr, so an implementation has to cope with a field that
    // has none.
    juce::TextEditor& addField (const char* name, bool readOnly, int focus, const char* tooltip = nullptr);
    juce::TextButton& addButton (const char* name, const char* text, int focus);
    ZIRKComboBox& addCombo (const char* name, const juce::StringArray& items, int focus, const char* tooltip);
    juce::ToggleButton& addToggle (const char* name, int focus, const char* tooltip);
    juce::Slider& addSlider (const char* name, double low, double high, int focus, const char* tooltip);
    void openChooser (Chooser which);
    void refreshMainComponent();

    // Plain pointers do not keep their targets alive, so the editor and the processor must outlive
    // any use made of them here.
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    std::unique_ptr<ZIRKFileChooser> fileChooser;

    std::unique_ptr<juce::GroupComponent> presetGroup, settingsGroup;
    // The vectors hold pointers rather than controls, so a control keeps its address when its
    // vector grows. Clearing or shrinking a vector destroys the controls in it.
    std::vector<std::unique_ptr<juce::Label>> labels;
    std::vector<std::unique_ptr<juce::TextEditor>> fields;
    std::vector<std::unique_ptr<juce::Button>> buttons;
    std::vector<std::unique_ptr<ZIRKComboBox>> combos;
    std::vector<std::unique_ptr<juce::Slider>> sliders;
    std::unique_ptr<ZIRKDrawableButton> maximizeButton;

    // These own nothing and start as null, so they must be set before use.
    juce::TextEditor *presetName = nullptr, *presetTag = nullptr, *presetAuthor = nullptr, *presetComments = nullptr,
                     *presetFolder = nullptr, *wavetableFolder = nullptr, *wavFolder = nullptr, *pluginWidth = nullptr,
                     *pluginHeight = nullptr, *tuning = nullptr, *keyLayout = nullptr;
    // Text and toggle buttons both derive from juce::Button, which lets them share one owning
    // vector while these pointers keep the exact type.
    juce::TextButton *folderSelect = nullptr, *folderWTSelect = nullptr, *folderWavSelect = nullptr, *currentSize = nullptr,
                     *defaultSize = nullptr, *tuningSelect = nullptr, *tuningRemove = nullptr, *keyboardReset = nullptr;
    juce::ToggleButton *presetMPE = nullptr, *disableGFX = nullptr;
    ZIRKComboBox *categoryBox = nullptr, *themeBox = nullptr, *fontSizeBox = nullptr, *wtModeBox = nullptr,
                 *mpeModeBox = nullptr, *permaLinkBox = nullptr;
    juce::Slider *bendRange = nullptr, *baseOctave = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKPresetEditorComponent)
};
