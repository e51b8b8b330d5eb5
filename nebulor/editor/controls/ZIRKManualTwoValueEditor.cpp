/*
 * Builds, lays out and runs a two-field form whose names, labels, size and places come from a Form
 * given by the derived class. Return and Escape click OK and Cancel, and buttonClicked() calls the
 * derived apply() for OK before closing the box.
 */
#include "nebulor/editor/controls/ZIRKManualTwoValueEditor.h"

#include "nebulor/editor/controls/ZIRKValueEditorParts.h"

// The form is kept by reference and read again on each layout and Return key, so it must outlive
// the editor.
ZIRKManualTwoValueEditor::ZIRKManualTwoValueEditor (const Form& f) : form (f)
{
    using namespace ZIRKValueEditorParts;
    firstEditor = makeTextEditor (*this, *this, form.firstField);
    okButton = makeButton (*this, *this, "c_OK", "OK");
    cancelButton = makeButton (*this, *this, "c_Cancel", "Cancel");
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    secondEditor = makeTextEditor (*this, *this, form.secondField);
    firstLabel = makeLabel (*this, form.firstLabel);
    secondLabel = makeLabel (*this, form.secondLabel);
    // Comes last: it calls resized() at once, which needs all six controls.
    setSize (form.width, form.height);
}

ZIRKManualTwoValueEditor::~ZIRKManualTwoValueEditor()
{
    firstEditor.reset();
    okButton.reset();
    cancelButton.reset();
    secondEditor.reset();
    firstLabel.reset();
    secondLabel.reset();
}

void ZIRKManualTwoValueEditor::putText (juce::TextEditor& field, const juce::String& text)
{
    ZIRKValueEditorParts::putTextAtEnd (*this, field, text);
}

void ZIRKManualTwoValueEditor::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    // With returnInSecondField false, Return in the second field does nothing here.
    if (&editor == firstEditor.get() || form.returnInSecondField)
        okButton->triggerClick();
}

void ZIRKManualTwoValueEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancelButton->triggerClick();
}

void ZIRKManualTwoValueEditor::buttonClicked (juce::Button* button)
{
    // The result of apply() is not used, so the box closes even when nothing was done. Closing
    // comes last because it deletes this editor.
    if (button == okButton.get())
        apply();
    if (button == okButton.get() || button == cancelButton.get())
        ZIRKValueEditorParts::closeCallOut (*this);
}

void ZIRKManualTwoValueEditor::resized()
{
    // The order must match Form::places, since control i takes place i.
    juce::Component* controls[] = { firstEditor.get(), okButton.get(), cancelButton.get(),
                                    secondEditor.get(), firstLabel.get(), secondLabel.get() };
    for (size_t i = 0; i < std::size (controls); ++i)
    {
        const auto& p = form.places[i];
        ZIRKValueEditorParts::place (*controls[i], *this, p.x, p.y, p.w, p.h);
    }
}

void ZIRKManualTwoValueEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ZIRKValueEditorParts::background));
}
