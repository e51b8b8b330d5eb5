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
            button->setAudioProcessor (&processor);
            button->bindParameter (nullptr, name, 0);
        }
    }
}
