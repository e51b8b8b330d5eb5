/*
 * Chooses the editor pane for a tab from its kind and index. The MSEG, step-sequencer and
 * arpeggiator panes receive pointers to two data objects inside the engine's settings, one for the
 * editor side and one for the audio side, so they are built only with a processor and a valid
 * index. A request that fits none of the branches falls through to the empty pane, so the result
 * is never null.
 */
#include "nebulor/editor/modulation/ZIRKModulationPaneFactory.h"

#include "nebulor/editor/modulation/ZIRKLFOEditorPane.h"
#include "nebulor/editor/modulation/ZIRKModulationTabPage.h"
#include "nebulor/editor/modulation/ZIRKMSEGEditorPane.h"
#include "nebulor/editor/modulation/ZIRKStepSeqEditorPane.h"
#include "nebulor/engine/CZIRKSettings.h"
#include "nebulor/engine/CZIRKXperience.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include "nebulor/editor/modulation/ZIRKARPEditorPane.h"

std::unique_ptr<ZIRKModulationPane> zirkMakeModulationPane (const juce::String& kind, int index, const juce::String& name,
                                                            ZIRKAudioProcessorEditor* editor,
                                                            ZIRKAudioProcessor* processor)
{
    juce::ignoreUnused (editor, processor);
    // MSEG panes
    if (kind == "MSEG" && processor != nullptr && index >= 0 && index < CZIRKSettings::numMSEGs)
    {
        auto& settings = processor->getEngine().getSettings();
        // The pane gets addresses of array elements inside the settings and does not own them, so
        // the processor has to outlive it.
        auto pane = std::make_unique<ZIRKMSEGEditorPane> (editor, processor, &settings.msegEditor[(size_t) index],
                                                          &settings.mseg[(size_t) index], name, index);
        pane->setName (name);
        return pane;
    }

    // LFO panes
    if (kind == "LFO")
        return std::make_unique<ZIRKLFOEditorPane> (editor, processor, name, index);

    // step-sequencer panes
    if (kind == "STEPSEQ" && processor != nullptr && index >= 0 && index < CZIRKSettings::numStepSeqs)
    {
        auto& settings = processor->getEngine().getSettings();
        return std::make_unique<ZIRKStepSeqEditorPane> (editor, processor, &settings.stepSeqEditor[(size_t) index],
                                                        &settings.stepSeq[(size_t) index], name, index);
    }

    // arpeggiator pane
    if (kind == "ARP" && index == 0 && processor != nullptr)
    {
        auto& settings = processor->getEngine().getSettings();
        return std::make_unique<ZIRKARPEditorPane> (editor, processor, &settings.arpDataEditor, &settings.arpData);
    }

    // Also reached by a known kind whose conditions fail, such as "ARP" with index 1 or "MSEG"
    // without a processor.
    return std::make_unique<ZIRKEmptyModulationPane> (name);
}
