/*
 * Connects a panel's controls to host parameters by using component names as parameter ids. Both
 * public functions walk the direct children, keep the names that start with "m_" and pass them to
 * bindChild, which finds the control's kind by cast and leaves other components alone.
 */
#include "nebulor/editor/controls/ZIRKParameterBinding.h"

#include "nebulor/editor/controls/ZIRKParameterButton.h"
#include "nebulor/editor/controls/ZIRKParameterComboBox.h"
#include "nebulor/editor/controls/ZIRKParameterSlider.h"

namespace
{
void bindChild (juce::Component& child, const juce::String& id, ZIRKAudioProcessor& processor,
                ZIRKAudioProcessorEditor* editor, int panelCode, int index, ZIRKAudioProcessorEditor* buttonEditor)
{
    if (auto* slider = dynamic_cast<ZIRKParameterSlider*> (&child))
    {
        // The processor has to be set first: bindParameter returns before it makes an attachment
        // while the control has no processor.
        slider->setAudioProcessor (&processor);
        slider->bindParameter (editor, id, panelCode, index);
    }
    else if (auto* combo = dynamic_cast<ZIRKParameterComboBox*> (&child))
    {
        combo->setAudioProcessor (&processor);
        combo->bindParameter (editor, id);
    }
    else if (auto* button = dynamic_cast<ZIRKParameterButton*> (&child))
    {
        button->setAudioProcessor (&processor);
        button->bindParameter (buttonEditor, id, 0);
    }
}
} // namespace

void zirkBindParameterControls (juce::Component& panel, ZIRKAudioProcessor& processor,
                                ZIRKAudioProcessorEditor* editor, int panelCode)
{
    for (auto* child : panel.getChildren())
        if (child->getName().startsWith ("m_"))
            bindChild (*child, child->getName(), processor, editor, panelCode, 0, nullptr);
}

void zirkBindSuffixedParameterControls (juce::Component& pane, ZIRKAudioProcessor& processor,
                                        ZIRKAudioProcessorEditor* editor, int panelCode,
                                        const juce::String& suffix, int index)
{
    // Works on a copy of the child list, so the loop stays valid even if binding a child alters
    // the pane's children.
    const auto children = pane.getChildren();
    for (auto* child : children)
        if (child->getName().startsWith ("m_"))
            bindChild (*child, child->getName() + "_" + suffix, processor, editor, panelCode, index, editor);
}
