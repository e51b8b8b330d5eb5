#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZIRKAudioProcessor;
class ZIRKPresetComponent;
class ZIRKComboBox;

// The browser's rename dialog: a new category and name for the preset of a table row; the file
// is rewritten with the current sound under the category-and-name file name.
class ZIRKManualRenameEditor : public juce::Component,
                               public juce::TextEditor::Listener,
                               public juce::Button::Listener,
                               public juce::ComboBox::Listener
{
public:
    ZIRKManualRenameEditor (ZIRKAudioProcessor* processor, const juce::String& presetPath, ZIRKPresetComponent* browser);
    ~ZIRKManualRenameEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox*) override {}

    // What "OK" does; true when the preset was renamed.
    bool rename();

    juce::TextEditor& getNameField() noexcept { return *nameField; }
    juce::ComboBox& getCategoryBox();
    juce::Button& getOKButton() noexcept { return *okButton; }
    juce::Button& getCancelButton() noexcept { return *cancelButton; }

private:
    void close();

    ZIRKAudioProcessor* processor;
    juce::String presetPath;
    ZIRKPresetComponent* browser;
    std::unique_ptr<juce::TextEditor> nameField;
    std::unique_ptr<juce::TextButton> okButton, cancelButton;
    std::unique_ptr<ZIRKComboBox> categoryBox;
};

// The browser's tags dialog: the tags text of a table row's preset, stored as typed.
class ZIRKManualTagsEditor : public juce::Component,
                             public juce::TextEditor::Listener,
                             public juce::Button::Listener
{
public:
    ZIRKManualTagsEditor (ZIRKAudioProcessor* processor, const juce::String& presetPath, ZIRKPresetComponent* browser);
    ~ZIRKManualTagsEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;

    bool storeTags();

    juce::TextEditor& getTagsField() noexcept { return *tagsField; }
    juce::Button& getOKButton() noexcept { return *okButton; }
    juce::Button& getCancelButton() noexcept { return *cancelButton; }

private:
    void close();

    ZIRKAudioProcessor* processor;
    juce::String presetPath;
    ZIRKPresetComponent* browser;
    std::unique_ptr<juce::TextEditor> tagsField;
    std::unique_ptr<juce::TextButton> okButton, cancelButton;
    std::unique_ptr<juce::Label> hintLabel;
};
