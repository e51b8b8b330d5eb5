/*
 * Shows the credits component when the pointer enters and hides it on leaving.
 */
#include "zelinde/ui/panels/CreditsPoper.h"

#include "zelinde/core/params/Parameter.h"

CreditsPoper::CreditsPoper (juce::Component* c, Parameter* tips, bool always)
    : credits (c), show_tooltips (tips), always_show (always)
{
}

void CreditsPoper::mouseEnter (const juce::MouseEvent&)
{
    if (credits == nullptr)
        return;
    // A null tooltip parameter counts as tooltips being on.
    if (! always_show && show_tooltips != nullptr && show_tooltips->get_value() == 0.0f)
        return;
    credits->setAlwaysOnTop (true);
    credits->setVisible (true);
}

// Ignores the tooltip setting, so credits already showing still disappear.
void CreditsPoper::mouseExit (const juce::MouseEvent&)
{
    if (credits == nullptr)
        return;
    credits->setAlwaysOnTop (false);
    credits->setVisible (false);
}
