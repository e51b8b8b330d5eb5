#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/controls/ZIRKPopupHandler.h"
#include "platform/PolledParameterAttachment.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// A switch bound to one host parameter by id; clicks are undoable host gestures.
class ZIRKParameterButton : public juce::ToggleButton
{
public:
    explicit ZIRKParameterButton (const juce::String& name);
    ~ZIRKParameterButton() override;

    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }

    // The editor and the number are accepted for the panels' sake; buttons are not registered.
    void bindParameter (ZIRKAudioProcessorEditor* editor, const juce::String& parameterId, int unused);
    bool isBound() const noexcept { return attachment != nullptr && attachment->attachment != nullptr; }

private:
    struct AttachmentHolder
    {
        std::unique_ptr<platform::PolledButtonAttachment> attachment;
    };

    ZIRKPopupHandler popupHandler;
    ZIRKAudioProcessor* audioProcessor = nullptr;
    std::unique_ptr<AttachmentHolder> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKParameterButton)
};
