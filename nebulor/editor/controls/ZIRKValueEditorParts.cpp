/*
 * Holds the construction, filling, layout and closing steps that value editors have in common.
 * Each maker adds the new child to its owner and returns the only owning pointer, so the caller
 * must store it: JUCE parents don't delete their children, and a dropped pointer takes the child
 * off the panel again.
 */
#include "nebulor/editor/controls/ZIRKValueEditorParts.h"

namespace ZIRKValueEditorParts
{
std::unique_ptr<juce::TextEditor> makeTextEditor (juce::Component& owner, juce::TextEditor::Listener& listener,
                                                  const juce::String& name)
{
    auto editor = std::make_unique<juce::TextEditor> (name);
    owner.addAndMakeVisible (*editor);
    // Every field gets order 1, which puts it ahead of children with no explicit order; several
    // fields in one owner are then visited by position.
    editor->setExplicitFocusOrder (1);
    editor->setMultiLine (false, false);
    editor->setReturnKeyStartsNewLine (false);
    editor->setReadOnly (false);
    editor->setScrollbarsShown (true);
    editor->setCaretVisible (true);
    editor->setPopupMenuEnabled (true);
    editor->setText ({});
    editor->addListener (&listener);
    return editor;
}

std::unique_ptr<juce::TextButton> makeButton (juce::Component& owner, juce::Button::Listener& listener,
                                              const juce::String& name, const juce::String& text)
{
    auto button = std::make_unique<juce::TextButton> (name);
    owner.addAndMakeVisible (*button);
    button->setButtonText (TRANS (text));
    button->addListener (&listener);
    return button;
}

std::unique_ptr<juce::Label> makeLabel (juce::Component& owner, const juce::String& text)
{
    auto label = std::make_unique<juce::Label> ("new label", TRANS (text));
    owner.addAndMakeVisible (*label);
    label->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label->setJustificationType (juce::Justification::centredLeft);
    label->setEditable (false, false, false);
    // The editors' background is the same dark grey in every theme, so the caption is light in all.
    label->setColour (juce::Label::textColourId, juce::Colour (0xffd0d4d8));
    label->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return label;
}

// The font comes from the owner's look-and-feel as it is at this call, so a theme has to be set
// before the text. Passing true to setText also notifies the field's listeners of the change.
void putText (juce::Component& owner, juce::TextEditor& editor, const juce::String& text)
{
    editor.setText (text, true);
    editor.applyFontToAllText (ZIRKEditorAccess::getTextEditorFont (&owner.getLookAndFeel(), editor));
    editor.selectAll();
}

void putTextAtEnd (juce::Component& owner, juce::TextEditor& editor, const juce::String& text)
{
    editor.setText (text, true);
    editor.applyFontToAllText (ZIRKEditorAccess::getTextEditorFont (&owner.getLookAndFeel(), editor));
    editor.moveCaretToEnd();
}

// Takes fractions of the owner's current size: with an owner 300 wide, an x of 0.1 gives 30. It
// must be repeated after each resize.
void place (juce::Component& child, const juce::Component& owner, float x, float y, float w, float h)
{
    const float width = (float) owner.getWidth(), height = (float) owner.getHeight();
    child.setBounds (juce::roundToInt (x * width), juce::roundToInt (y * height),
                     juce::roundToInt (w * width), juce::roundToInt (h * height));
}

// Without a CallOutBox as direct parent nothing happens.
void closeCallOut (juce::Component& owner)
{
    if (auto* box = dynamic_cast<juce::CallOutBox*> (owner.getParentComponent()))
    {
        box->exitModalState (0);
        // The box is deleted once its modal state has ended, and the editor with it.
        box->grabKeyboardFocus();
    }
}
}
