#pragma once

#include <memory>

#include "nebulor/editor/controls/ZIRKManualValueEditor.h"

class ZIRKAudioProcessor;
class ZIRKMSEGData;
class ZIRKMSEGEditor;

// The call-out box in which an exact value is typed: the x or y of one MSEG control point, or
// the height of one step-sequencer bar. OK (or Return) writes into the owner's editor-side data;
// Cancel (or Escape) leaves it. The box keeps safe pointers: an owner closed meanwhile gets nothing.
class ZIRKPositionEditor : public ZIRKManualValueEditor
{
public:
    ZIRKPositionEditor (ZIRKAudioProcessor* processor, float value, ZIRKMSEGEditor* owner, bool isX, int pointIndex);
    // A step-sequencer owner hands over its editor-side data with itself.
    ZIRKPositionEditor (ZIRKAudioProcessor* processor, float value, juce::Component* stepSeqOwner,
                        ZIRKMSEGData* stepSeqData, int stepIndex);

    void setValueText (const juce::String& text) { setText (text); }
    float getOpeningValue() const noexcept { return m_fValue; }

    void buttonClicked (juce::Button* button) override;

    // Writes a typed value as OK does, with JUCE's text-to-number reading (0 without a number).
    static void commitPointValue (ZIRKMSEGData& data, int pointIndex, bool isX, const juce::String& text);
    static void commitStepHeight (ZIRKMSEGData& data, int stepIndex, const juce::String& text);

    // Sizes the box to the plug-in scale, gives it the theme, shows its value and launches the
    // call-out over the owner, pointing at a 1 x 1 area at target (owner coordinates).
    static void launch (std::unique_ptr<ZIRKPositionEditor> box, juce::Component& owner, juce::Point<int> target,
                        ZIRKAudioProcessor* processor);

private:
    void commit();

    ZIRKAudioProcessor* m_processor;
    float m_fValue;
    juce::Component::SafePointer<juce::Component> m_msegEditor;
    juce::Component::SafePointer<juce::Component> m_stepSeqEditor;
    ZIRKMSEGData* m_data;
    bool m_bIsX;
    int m_iIndex;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZIRKPositionEditor)
};
