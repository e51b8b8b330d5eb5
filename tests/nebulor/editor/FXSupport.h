/*
 * Opens a processor's editor, brings the tab at index 4 to the front and gives tests direct access
 * to the bus pages, rows and effect editors on screen and to the engine buses behind them. The
 * constructor does the whole set-up. After that the accessors walk down from the tab page or the
 * processor on every call and cache nothing, so they follow a page that rebuilds its rows. A test
 * typically acts through a row or editor and then compares the bus's effect sequence, read through
 * order(), with the one it expects.
 */
#pragma once

// The FX tab of an open editor: its bus pages, their rows and generated effect editors.
#include "EditorShellSupport.h"

#include "nebulor/editor/panels/ZIRKDragFX.h"
#include "nebulor/editor/panels/ZIRKFXComponent.h"
#include "nebulor/editor/panels/ZIRKFXEffectPane.h"
#include "nebulor/editor/panels/ZIRKFXPane.h"
#include "nebulor/editor/panels/ZIRKFXSelectionPane.h"
#include "nebulor/editor/panels/ZIRKGenericEditor.h"
#include "nebulor/editor/panels/ZIRKGenericSelector.h"
#include "nebulor/editor/modulation/ZIRKImageButton.h"
#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"
#include "nebulor/editor/shell/ZIRKTabbedComponent.h"
#include "nebulor/effects/CZIRKFXBus.h"

namespace fxtest
{
// The active editor of its processor (as a host opens it), shown, with the FX tab selected.
struct FXRig
{
    FXRig()
    {
        editortest::removeSettingsFile();
        processor = std::make_unique<ZIRKAudioProcessor>();
        editor = dynamic_cast<ZIRKAudioProcessorEditor*> (processor->createEditorIfNeeded());
        editor->setVisible (true);
        // The <= runs one tick more than warmUpTickCount, so the warm-up is over before the tab is
        // selected. Calling the timer callback directly means these ticks need no message loop.
        for (int i = 0; i <= ZIRKAudioProcessorEditor::warmUpTickCount; ++i)
            editor->timerCallback (ZIRKAudioProcessorEditor::refreshTimer);
        editor->getMainComponent()->getTabbedComponent()->setCurrentTabIndex (4);
        fx = dynamic_cast<ZIRKFXComponent*> (editor->getMainComponent()->getTabbedComponent()->getBuiltPage (4));
    }

    ~FXRig()
    {
        // The processor has to forget its active editor before the delete, and it has to outlive
        // the editor, which refers to it.
        if (editor != nullptr)
            processor->editorBeingDeleted (editor);
        delete editor;
        processor.reset();
        editortest::removeSettingsFile();
    }

    ZIRKFXPane& page (int bus) { return *dynamic_cast<ZIRKFXPane*> (fx->getTabs().getTabContentComponent (bus)); }
    ZIRKGenericSelector& list (int bus) { return page (bus).getSelectionPane().getSelector(); }
    ZIRKDragFX& row (int bus, int effect) { return *list (bus).getRow (effect); }
    ZIRKGenericEditor& effectEditor (int bus, int effect) { return *page (bus).getEffectPane().getEditor (effect); }
    CZIRKFXBus& bus (int index) { return processor->getEngine().getFXBus (index); }
    juce::RangedAudioParameter* parameter (const juce::String& id) { return processor->getParameterTree().getParameter (id); }

    // Drops the handle of one row on another row, as the drag-and-drop container delivers it.
    bool drop (int bus, int draggedEffect, int targetBus, int targetEffect)
    {
        auto& target = row (targetBus, targetEffect);
        const juce::DragAndDropTarget::SourceDetails details (row (bus, draggedEffect).getHandle().getName(),
                                                              &row (bus, draggedEffect).getHandle(), { 5, 5 });
        const bool interested = target.isInterestedInDragSource (details);
        // The drop is delivered whatever the target answered, so a test can check the answer and
        // the effect of the drop separately.
        target.itemDropped (details);
        return interested;
    }

    std::unique_ptr<ZIRKAudioProcessor> processor;
    // Deleted by the destructor. fx points into this editor's component tree and is not owned.
    ZIRKAudioProcessorEditor* editor = nullptr;
    ZIRKFXComponent* fx = nullptr;
};

inline std::vector<int> order (CZIRKFXBus& bus)
{
    const auto a = bus.getFXSequence();
    return std::vector<int> (a.begin(), a.end());
}
} // namespace fxtest
