#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ZIRKAudioProcessor;
class ZIRKAudioProcessorEditor;
class ZIRKDragFX;
class ZIRKGUINotifier;

// The effect list of a bus: one row per effect, placed top to bottom in the bus's processing order.
class ZIRKGenericSelector : public juce::Component
{
public:
    ZIRKGenericSelector (ZIRKAudioProcessorEditor* editor, ZIRKAudioProcessor* processor, int busNumber, ZIRKGUINotifier* notifier);
    ~ZIRKGenericSelector() override;

    void resized() override;
    void arrangeRows();

    int getNumRows() const noexcept { return rows.size(); }
    // The row of an effect number (its index in the bus's effect array), or null.
    ZIRKDragFX* getRow (int effectNumber) const noexcept { return rows[effectNumber]; }

private:
    ZIRKAudioProcessor* processor;
    ZIRKAudioProcessorEditor* editor;
    ZIRKGUINotifier* notifier;
    int busNumber;
    juce::OwnedArray<ZIRKDragFX> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKGenericSelector)
};
