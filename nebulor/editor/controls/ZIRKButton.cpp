/*
 * Hooks the popup handler to the button on construction and unhooks it on destruction.
 */
#include "nebulor/editor/controls/ZIRKButton.h"

#include "nebulor/editor/controls/ZIRKControlSetup.h"

ZIRKButton::ZIRKButton (const juce::String& name)
{
    ZIRKControlSetup::attach (*this, popupHandler, name, name);
}

ZIRKButton::~ZIRKButton()
{
    ZIRKControlSetup::detach (*this, popupHandler);
}
