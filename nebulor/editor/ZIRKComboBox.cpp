#include "nebulor/editor/ZIRKComboBox.h"

#include "nebulor/editor/ZIRKPlainControlSetup.h"

ZIRKComboBox::ZIRKComboBox (const juce::String& name)
{
    ZIRKPlainControlSetup::attach (*this, popupHandler, name);
}

ZIRKComboBox::~ZIRKComboBox()
{
    ZIRKPlainControlSetup::detach (*this, popupHandler);
}
