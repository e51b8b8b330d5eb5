/*
 * Uses one name as component name and id, and unhooks the popup handler on destruction.
 */
#include "nebulor/editor/controls/ZIRKComboBox.h"

#include "nebulor/editor/controls/ZIRKControlSetup.h"

ZIRKComboBox::ZIRKComboBox (const juce::String& name)
{
    ZIRKControlSetup::attach (*this, popupHandler, name, name);
}

ZIRKComboBox::~ZIRKComboBox()
{
    ZIRKControlSetup::detach (*this, popupHandler);
}
