/*
 * Attaches the popup handler on construction and detaches it while both objects still exist.
 */
#include "nebulor/editor/ZIRKButton.h"

#include "nebulor/editor/ZIRKPlainControlSetup.h"

ZIRKButton::ZIRKButton (const juce::String& name)
{
    ZIRKPlainControlSetup::attach (*this, popupHandler, name);
}

ZIRKButton::~ZIRKButton()
{
    ZIRKPlainControlSetup::detach (*this, popupHandler);
}
