#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ParameterControlRegistry;

// What the controls need of the editor and its theme, in one place: the controls reach the
// editor through the processor (it may be closed while a menu or call-out is still pending).
namespace ZIRKEditorAccess
{
    ZIRKAudioProcessorEditor* getEditor (ZIRKAudioProcessor* processor);
    // The drag-and-drop container that value bubbles and call-out boxes live in.
    juce::Component* getMainComponent (ZIRKAudioProcessorEditor* editor);
    juce::DragAndDropContainer* getDragContainer (ZIRKAudioProcessorEditor* editor);
    ParameterControlRegistry* getRegistry (ZIRKAudioProcessorEditor* editor);

    // The active theme; null when the processor has none for its skin index.
    juce::LookAndFeel* getTheme (ZIRKAudioProcessor* processor);
    juce::Colour getThemeColour (ZIRKAudioProcessor* processor, int colourId, juce::Colour fallback);
    juce::Font getTextEditorFont (juce::LookAndFeel* theme, juce::TextEditor& editor);
    // The theme's regular font at 0.75 of its last text-editor font height.
    juce::Font getBubbleFont (juce::LookAndFeel* theme);

    bool isSidePanelVisible (ZIRKAudioProcessorEditor* editor);
    // Colours the tabs that lead to a panel (by the panel code a slider was registered with).
    void colourTabsForPanel (ZIRKAudioProcessorEditor* editor, int panelCode, int panelIndex, juce::Colour colour);
    void restoreTabColours (ZIRKAudioProcessorEditor* editor);
}
