/*
 * Lets the user type one value for a parameter, or for a slider that has no parameter id. Return
 * and Escape click OK and Cancel; OK runs apply(), and either button then closes the box. The
 * parameter id alone decides which of the two targets apply() writes to.
 */
#include "nebulor/editor/controls/ZIRKManualValueEditor.h"

#include "nebulor/editor/controls/ZIRKSlider.h"
#include "nebulor/editor/controls/ZIRKValueEditorParts.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKManualValueEditor::ZIRKManualValueEditor (ZIRKAudioProcessor* p, const juce::String& id, juce::Component* c)
    : processor (p), parameterId (id), control (c)
{
    textEditor = ZIRKValueEditorParts::makeTextEditor (*this, *this, "c_textEditor");
    okButton = ZIRKValueEditorParts::makeButton (*this, *this, "c_OK", "OK");
    cancelButton = ZIRKValueEditorParts::makeButton (*this, *this, "c_Cancel", "Cancel");
    cancelButton->addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));
    // Triggers resized() at once, so the field and both buttons must exist by now.
    setSize (300, 30);
}

ZIRKManualValueEditor::~ZIRKManualValueEditor()
{
    textEditor.reset();
    okButton.reset();
    cancelButton.reset();
}

void ZIRKManualValueEditor::setText (const juce::String& text)
{
    ZIRKValueEditorParts::putText (*this, *textEditor, text);
}

void ZIRKManualValueEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (ZIRKValueEditorParts::background));
}

void ZIRKManualValueEditor::resized()
{
    ZIRKValueEditorParts::place (*textEditor, *this, 0.0267f, 0.2f, 0.5867f, 0.6f);
    ZIRKValueEditorParts::place (*okButton, *this, 0.64f, 0.2667f, 0.1667f, 0.5f);
    ZIRKValueEditorParts::place (*cancelButton, *this, 0.8267f, 0.2667f, 0.1667f, 0.5f);
}

void ZIRKManualValueEditor::textEditorReturnKeyPressed (juce::TextEditor&)
{
    okButton->triggerClick();
}

void ZIRKManualValueEditor::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    cancelButton->triggerClick();
}

void ZIRKManualValueEditor::apply()
{
    // With an id the text goes to the processor, which converts it, and the slider is left alone
    // even when the id is unknown or the processor is null.
    if (parameterId.isNotEmpty())
    {
        if (processor == nullptr)
            return;
        // A typed value is one undoable host gesture of its own.
        if (auto* parameter = processor->getParameterTree().getParameter (parameterId))
        {
            // The transaction opens before the change so that undo takes back this value alone,
            // and the begin and end calls must stay paired around the write for the host to see
            // one finished gesture.
            processor->beginUndoTransaction();
            parameter->beginChangeGesture();
            processor->setParameterText (parameterId, textEditor->getText(), false);
            parameter->endChangeGesture();
        }
        return;
    }

    // Without an id the text is read as a plain number, 0 if it does not start with one, and set
    // on the slider directly.
    const float value = (float) textEditor->getText().getDoubleValue();
    // A control that has been destroyed, or is not a ZIRKSlider, makes the cast null and the value
    // is dropped. The synchronous notification lets listeners run before the box closes.
    if (auto* slider = dynamic_cast<ZIRKSlider*> (control.getComponent()))
        slider->setValue ((double) value, juce::sendNotificationSync);
}

void ZIRKManualValueEditor::buttonClicked (juce::Button* button)
{
    if (button == okButton.get())
        apply();
    // Reached for OK and Cancel alike, and after apply(), which still needs the text field.
    close();
}

void ZIRKManualValueEditor::close()
{
    ZIRKValueEditorParts::closeCallOut (*this);
}
