#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/panels/ZIRKGUINotifier.h"

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKFXEffectPane;
class ZIRKFXSelectionPane;

// One effect bus page of the FX tab: on the left the bus's mono cut, routing and effect list
// ("c_fxselect"), on the right the editors of its switched-on effects ("c_fxviewport").
class ZIRKFXPane : public juce::Component,
                   public ZIRKGUINotifier
{
public:
    ZIRKFXPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, int busNumber);
    ~ZIRKFXPane() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    // After a preset load, an undo or a reorder: rows and editors follow the bus's order and flags.
    void updateAll();
    void onEffectSwitched (const juce::String& parameterId, int on) override;

    int getBusNumber() const noexcept { return busNumber; }
    juce::Viewport& getSelectionViewport() noexcept { return *selectionViewport; }
    juce::Viewport& getEffectViewport() noexcept { return *effectViewport; }
    ZIRKFXSelectionPane& getSelectionPane() const noexcept;
    ZIRKFXEffectPane& getEffectPane() const noexcept;

private:
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    int busNumber;
    std::unique_ptr<juce::Viewport> selectionViewport;
    std::unique_ptr<juce::Viewport> effectViewport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKFXPane)
};
