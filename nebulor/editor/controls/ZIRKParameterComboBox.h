#pragma once

#include <memory>

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/controls/ZIRKPimpl.h"
#include "nebulor/editor/controls/ZIRKPopupHandler.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;

// A choice parameter's box: items from the parameter's own texts, long lists filed into
// sub-menus, a popup twice as wide as the box, and the parameter followed from any thread.
class ZIRKParameterComboBox : public juce::ComboBox
{
public:
    explicit ZIRKParameterComboBox (const juce::String& name);
    ~ZIRKParameterComboBox() override;

    void setAudioProcessor (ZIRKAudioProcessor* processor) { audioProcessor = processor; }
    ZIRKAudioProcessor* getAudioProcessor() const noexcept { return audioProcessor; }
    ZIRKPopupHandler& getPopupHandler() noexcept { return popupHandler; }

    // The editor is accepted for the panels' sake; combo boxes are not registered.
    void bindParameter (ZIRKAudioProcessorEditor* editor, const juce::String& parameterId);
    bool isBound() const noexcept { return attachment != nullptr && attachment->pimpl != nullptr; }

    // The menu the popup shows: the items with the selected one ticked, or the no-choices item.
    juce::PopupMenu createPopupMenu();
    void showPopup() override;

private:
    void fillItems (juce::RangedAudioParameter& parameter);
    void groupItems (const juce::String& parameterId);

    ZIRKPopupHandler popupHandler;
    ZIRKAudioProcessor* audioProcessor = nullptr;
    std::unique_ptr<ZIRKComboBoxAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKParameterComboBox)
};
