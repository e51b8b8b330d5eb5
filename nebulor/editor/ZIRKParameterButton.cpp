/*
 * A button that follows one processor parameter: it is built unbound, is then given its processor,
 * and bindParameter looks up the id in the parameter tree and attaches the button to what it
 * finds.
 */
#include "nebulor/editor/ZIRKParameterButton.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

ZIRKParameterButton::ZIRKParameterButton (const juce::String& name)
{
    setComponentID ({});
    setName (name);
    popupHandler.setComponentName (name);
    addMouseListener (&popupHandler, true);
    setRepaintsOnMouseActivity (true);
    setBufferedToImage (true);
}

ZIRKParameterButton::~ZIRKParameterButton()
{
    setLookAndFeel (nullptr);
    // The attachment refers to this button, so it is released while the button is still whole.
    attachment.reset();
    removeMouseListener (&popupHandler);
}

void ZIRKParameterButton::bindParameter (ZIRKAudioProcessorEditor*, const juce::String& parameterId, int)
{
    setComponentID (parameterId);
    if (audioProcessor == nullptr)
        return;

    auto* parameter = audioProcessor->getParameterTree().getParameter (parameterId);
    // An unknown id still stores a holder, an empty one, which replaces and so ends any earlier
    // attachment.
    auto holder = std::make_unique<AttachmentHolder>();
    if (parameter != nullptr)
        holder->attachment = std::make_unique<juce::ButtonParameterAttachment> (
            *parameter, *this, audioProcessor->getParameterTree().undoManager);
    attachment = std::move (holder);

    if (parameter != nullptr)
        setTooltip (parameter->getName (1024));
}
