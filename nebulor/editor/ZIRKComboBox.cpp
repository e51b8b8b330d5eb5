/*
 * Attaches the popup handler, passing name for both text arguments, and detaches it on
 * destruction.
 */
#include "nebulor/editor/ZIRKComboBox.h"

#include "nebulor/editor/ZIRKControlSetup.h"

ZIRKComboBox::ZIRKComboBox (const juce::String& name)
{
    ZIRKControlSetup::attach (*this, popupHandler, name, name);
}

ZIRKComboBox::~ZIRKComboBox()
{
    ZIRKControlSetup::detach (*this, popupHandler);
}
