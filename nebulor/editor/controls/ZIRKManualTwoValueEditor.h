#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

// The form of the two-number call-outs: two typed fields with a label each, OK and Cancel on a
// dark background. OK runs apply(); OK and Cancel close the box, which deletes the editor.
class ZIRKManualTwoValueEditor : public juce::Component,
                                 public juce::TextEditor::Listener,
                                 public juce::Button::Listener
{
public:
    // Fractions of the editor's width and height.
    struct Place
    {
        float x, y, w, h;
    };
    struct Form
    {
        const char* firstField;
        const char* secondField;
        const char* firstLabel;
        const char* secondLabel;
        int width, height;
        // Return in the second field clicks OK too (in the first it always does).
        bool returnInSecondField;
        // First field, OK, Cancel, second field, first label, second label.
        Place places[6];
    };

    ~ZIRKManualTwoValueEditor() override;

    juce::TextButton& getOKButton() noexcept { return *okButton; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton; }

    // OK's action without closing the box: false when nothing was done.
    virtual bool apply() = 0;

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void buttonClicked (juce::Button* button) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

protected:
    explicit ZIRKManualTwoValueEditor (const Form& form);

    juce::TextEditor& firstField() noexcept { return *firstEditor; }
    juce::TextEditor& secondField() noexcept { return *secondEditor; }
    // Text in the theme's text-editor font, the caret at its end.
    void putText (juce::TextEditor& field, const juce::String& text);

private:
    const Form& form;
    std::unique_ptr<juce::TextEditor> firstEditor;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextEditor> secondEditor;
    std::unique_ptr<juce::Label> firstLabel;
    std::unique_ptr<juce::Label> secondLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKManualTwoValueEditor)
};
