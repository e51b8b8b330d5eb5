/*
 * Walks the direct children of a panel, picks out those whose component name begins with "m_", and
 * ties each parameter control to the processor parameter of that id. The second function does the
 * same for a pane that is one of several alike: the children keep their plain names and a suffix
 * makes the id unique. In both, a control is given its processor before it is bound.
 */
#include "nebulor/editor/ZIRKParameterBinding.h"

#include "nebulor/editor/ZIRKParameterButton.h"
#include "nebulor/editor/ZIRKParameterComboBox.h"
#include "nebulor/editor/ZIRKParameterSlider.h"

void zirkBindParameterControls (juce::Component& panel, ZIRKAudioProcessor& processor,
                                ZIRKAudioProcessorEditor* editor, int panelCode)
{
    for (auto* child : panel.getChildren())
    {
        const auto name = child->getName();
        if (! name.startsWith ("m_"))
            continue;

        // The casts are tried in turn and the first that fits wins; a child with the prefix but
        // none of these three types is passed over silently.
        if (auto* slider = dynamic_cast<ZIRKParameterSlider*> (child))
        {
            slider->setAudioProcessor (&processor);
            slider->bindParameter (editor, name, panelCode, 0);
        }
        else if (auto* combo = dynamic_cast<ZIRKParameterComboBox*> (child))
        {
            combo->setAudioProcessor (&processor);
            combo->bindParameter (editor, name);
        }
        else if (auto* button = dynamic_cast<ZIRKParameterButton*> (child))
        {
            // The processor must come first: the button's bindParameter returns before it creates
            // an attachment when it has none.
            button->setAudioProcessor (&processor);
            // The button ignores its editor argument, so null here and the editor in the suffixed
            // walk have the same effect.
            button->bindParameter (nullptr, name, 0);
        }
    }
}

void zirkBindSuffixedParameterControls (juce::Component& pane, ZIRKAudioProcessor& processor,
                                        ZIRKAudioProcessorEditor* editor, int panelCode,
                                        const juce::String& suffix, int index)
{
    // A copy: binding may reorder nothing today, but the walk must not depend on it.
    const auto children = pane.getChildren();
    for (auto* child : children)
    {
        const auto name = child->getName();
        if (! name.startsWith ("m_"))
            continue;
        // For example, a child named "m_x" with the suffix "2" is bound to "m_x_2".
        const auto id = name + "_" + suffix;

        if (auto* slider = dynamic_cast<ZIRKParameterSlider*> (child))
        {
            slider->setAudioProcessor (&processor);
            slider->bindParameter (editor, id, panelCode, index);
        }
        else if (auto* combo = dynamic_cast<ZIRKParameterComboBox*> (child))
        {
            combo->setAudioProcessor (&processor);
            combo->bindParameter (editor, id);
        }
        else if (auto* button = dynamic_cast<ZIRKParameterButton*> (child))
        {
            button->setAudioProcessor (&processor);
            button->bindParameter (editor, id, 0);
        }
    }
}
