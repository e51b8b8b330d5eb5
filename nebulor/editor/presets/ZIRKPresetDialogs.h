#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ZIRKAudioProcessor;
class ZIRKPresetComponent;
class ZIRKComboBox;

// What the rename and tags dialogs share: a one-line field, "OK" and "Cancel" (Escape) on the
// right of it, Return in the field as "OK", on a 600 x 60 panel for a table row's preset.
class ZIRKPresetRowDialog : public juce::Component,
                            public juce::TextEditor::Listener,
                            public juce::Button::Listener
{
public:
    ~ZIRKPresetRowDialog() override;

    void paint (juce::Graphics& g) override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void textEditorEscapeKeyPressed (juce::TextEditor& editor) override;
    void buttonClicked (juce::Button* button) override;

    juce::Button& getOKButton() noexcept { return *okButton; }
    juce::Button& getCancelButton() noexcept { return *cancelButton; }

protected:
    ZIRKPresetRowDialog (ZIRKAudioProcessor* processor, const juce::String& presetPath, ZIRKPresetComponent* browser);

    // What "OK" does before the dialog closes.
    virtual void accept() = 0;
    // The field from x (a fraction of the width) up to the buttons, and the two buttons.
    void layoutFieldAndButtons (float fieldX, float fieldWidth);
    // The row's preset is the current one: only then may "OK" write the current sound into its file.
    bool isRowCurrent() const;

    ZIRKAudioProcessor* processor;
    juce::String presetPath;
    ZIRKPresetComponent* browser;
    std::unique_ptr<juce::TextEditor> field;
    std::unique_ptr<juce::TextButton> okButton, cancelButton;
};

// The browser's rename dialog: a new category and name for the preset of a table row; the file
// is rewritten with the current sound under the category-and-name file name.
class ZIRKManualRenameEditor : public ZIRKPresetRowDialog,
                               public juce::ComboBox::Listener
{
public:
    ZIRKManualRenameEditor (ZIRKAudioProcessor* processor, const juce::String& presetPath, ZIRKPresetComponent* browser);
    ~ZIRKManualRenameEditor() override;

    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override {}

    // What "OK" does; true when the preset was renamed.
    bool rename();

    juce::TextEditor& getNameField() noexcept { return *field; }
    juce::ComboBox& getCategoryBox();

private:
    void accept() override { rename(); }

    std::unique_ptr<ZIRKComboBox> categoryBox;
};

// The browser's tags dialog: the tags text of a table row's preset, stored as typed.
class ZIRKManualTagsEditor : public ZIRKPresetRowDialog
{
public:
    ZIRKManualTagsEditor (ZIRKAudioProcessor* processor, const juce::String& presetPath, ZIRKPresetComponent* browser);

    void resized() override;

    bool storeTags();

    juce::TextEditor& getTagsField() noexcept { return *field; }

private:
    void accept() override { storeTags(); }

    std::unique_ptr<juce::Label> hintLabel;
};
