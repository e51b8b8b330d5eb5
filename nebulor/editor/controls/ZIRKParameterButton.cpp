/*
 * Ties a toggle button to a host parameter through an attachment made in bindParameter, which
 * needs setAudioProcessor to have been called before.
 */
#include "nebulor/editor/controls/ZIRKParameterButton.h"

#include "nebulor/editor/controls/ZIRKControlSetup.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKParameterButton::ZIRKParameterButton (const juce::String& name)
{
    ZIRKControlSetup::attach (*this, popupHandler, name, {});
}

ZIRKParameterButton::~ZIRKParameterButton()
{
    setLookAndFeel (nullptr);
    // The attachment was made with a reference to this button, so it goes before the button is
    // detached.
    attachment.reset();
    ZIRKControlSetup::detach (*this, popupHandler);
}

void ZIRKParameterButton::bindParameter (ZIRKAudioProcessorEditor*, const juce::String& parameterId, int)
{
    setComponentID (parameterId);
    if (audioProcessor == nullptr)
        return;

    auto& tree = audioProcessor->getParameterTree();
    auto* parameter = tree.getParameter (parameterId);
    // The holder exists whatever makeAttachment returns, so isBound checks both pointers.
    auto holder = std::make_unique<AttachmentHolder>();
    holder->attachment = ZIRKControlSetup::makeAttachment<platform::PolledButtonAttachment> (tree, parameter, *this);
    attachment = std::move (holder);

    if (parameter != nullptr)
        setTooltip (parameter->getName (1024));
}
