#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKGenericEditor;

// The editor column of a bus page: one generated editor per effect, of which those of
// switched-on effects are stacked top to bottom in the bus's processing order.
class ZIRKFXEffectPane : public juce::Component
{
public:
    ZIRKFXEffectPane (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, int busNumber);
    ~ZIRKFXEffectPane() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void createEditors();
    // Lays the editors out; the effect whose on/off id is parameterId is shown when on is 1 and
    // hidden when 0, whatever its flags say yet. An empty id follows every effect's flags.
    void arrangeEditors (const juce::String& parameterId, int on);

    int getNumEditors() const noexcept { return editors.size(); }
    // The editor of an effect number (its index in the bus's effect array), or null.
    ZIRKGenericEditor* getEditor (int effectNumber) const noexcept { return editors[effectNumber]; }

private:
    bool editorsCreated = false;
    ZIRKAudioProcessorEditor* editor;
    ZIRKAudioProcessor* processor;
    int busNumber;
    juce::OwnedArray<ZIRKGenericEditor> editors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKFXEffectPane)
};
