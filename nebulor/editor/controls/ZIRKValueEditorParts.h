#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/shell/ZIRKEditorAccess.h"

// Children and behaviour the two value editors share.
namespace ZIRKValueEditorParts
{
    std::unique_ptr<juce::TextEditor> makeTextEditor (juce::Component& owner, juce::TextEditor::Listener& listener,
                                                      const juce::String& name);
    std::unique_ptr<juce::TextButton> makeButton (juce::Component& owner, juce::Button::Listener& listener,
                                                  const juce::String& name, const juce::String& text);
    std::unique_ptr<juce::Label> makeLabel (juce::Component& owner, const juce::String& text);
    // Text in the theme's text-editor font, all selected so typing replaces it.
    void putText (juce::Component& owner, juce::TextEditor& editor, const juce::String& text);
    // Text in the theme's text-editor font, the caret at its end.
    void putTextAtEnd (juce::Component& owner, juce::TextEditor& editor, const juce::String& text);
    void place (juce::Component& child, const juce::Component& owner, float x, float y, float w, float h);
    // Ends the call-out box that owns the editor; the box then deletes it.
    void closeCallOut (juce::Component& owner);

    constexpr juce::uint32 background = 0xff323e44;
}
