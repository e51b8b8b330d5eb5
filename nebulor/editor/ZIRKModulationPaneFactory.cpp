/*
 * Picks the pane class from kind: the exact, case-sensitive text "LFO" gives an LFO editor, and
 * other text gives an empty pane that receives just the name. An unknown kind therefore still
 * yields a pane, and callers need no null check.
 */
#include "nebulor/editor/ZIRKModulationPaneFactory.h"

#include "nebulor/editor/ZIRKLFOEditorPane.h"
#include "nebulor/editor/ZIRKModulationTabPage.h"

std::unique_ptr<ZIRKModulationPane> zirkMakeModulationPane (const juce::String& kind, int index, const juce::String& name,
                                                            ZIRKAudioProcessorEditor* editor,
                                                            ZIRKAudioProcessor* processor)
{
    juce::ignoreUnused (editor, processor);
    // MSEG panes

    // LFO panes
    if (kind == "LFO")
        return std::make_unique<ZIRKLFOEditorPane> (editor, processor, name, index);

    // step-sequencer panes

    // arpeggiator pane

    return std::make_unique<ZIRKEmptyModulationPane> (name);
}
