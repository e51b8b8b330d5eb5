/*
 * Gives controls null-tolerant lookups, from a processor to its open editor and theme, and from an
 * editor to its registry, main component and drag container. Colour and font queries return a
 * fixed fallback when the theme is missing or of another class, so callers can draw without
 * checking first.
 */
#include "nebulor/editor/ZIRKEditorAccess.h"

#include "nebulor/editor/ZIRKAudioProcessorEditor.h"
#include "nebulor/editor/ZIRKLookAndFeel.h"
#include "nebulor/editor/ZIRKNebulorComponent.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace ZIRKEditorAccess
{
ZIRKAudioProcessorEditor* getEditor (ZIRKAudioProcessor* processor)
{
    // Null also when no editor is open or the active one is of another class, so the result must
    // be checked.
    return processor != nullptr ? dynamic_cast<ZIRKAudioProcessorEditor*> (processor->getActiveEditor()) : nullptr;
}

juce::Component* getMainComponent (ZIRKAudioProcessorEditor* editor)
{
    return editor != nullptr ? editor->getMainComponent() : nullptr;
}

juce::DragAndDropContainer* getDragContainer (ZIRKAudioProcessorEditor* editor)
{
    // The cast passes a null component through as null, so a missing editor needs no separate
    // test.
    return dynamic_cast<juce::DragAndDropContainer*> (getMainComponent (editor));
}

ParameterControlRegistry* getRegistry (ZIRKAudioProcessorEditor* editor)
{
    return editor != nullptr ? &editor->getParameterControlRegistry() : nullptr;
}

juce::LookAndFeel* getTheme (ZIRKAudioProcessor* processor)
{
    return processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr;
}

juce::Colour getThemeColour (ZIRKAudioProcessor* processor, int colourId, juce::Colour fallback)
{
    if (auto* theme = processor != nullptr ? processor->getCurrentZIRKLookAndFeel() : nullptr)
        return theme->findZIRKColour (colourId);
    return fallback;
}

juce::Font getTextEditorFont (juce::LookAndFeel* theme, juce::TextEditor& editor)
{
    if (auto* zirk = dynamic_cast<ZIRKLookAndFeel*> (theme))
        return zirk->getTextEditorFont (editor);
    // Without the theme the font is 60% of the editor's height, but at least 10: a height of 30
    // gives 18, a height of 12 would give 7.2 and is raised to 10.
    return juce::Font (juce::jmax (10.0f, (float) editor.getHeight() * 0.6f));
}

juce::Font getBubbleFont (juce::LookAndFeel* theme)
{
    if (auto* zirk = dynamic_cast<ZIRKLookAndFeel*> (theme))
        return zirk->getRegularFont().withHeight (0.75f * zirk->getTextEditorFontHeight());
    // The same three-quarter ratio as above, applied to an assumed text height of 15, which gives
    // 11.25.
    return juce::Font (15.0f * 0.75f);
}

bool isSidePanelVisible (ZIRKAudioProcessorEditor*)
{
    return true;
}

void colourTabsForPanel (ZIRKAudioProcessorEditor*, int, int, juce::Colour)
{
}

void restoreTabColours (ZIRKAudioProcessorEditor*)
{
}
}
