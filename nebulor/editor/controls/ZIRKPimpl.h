#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "nebulor/editor/controls/ZIRKAttachedControlBase.h"

class ZIRKParameterComboBox;

// The link between a parameter combo box and its choice parameter: item ids 1..n are spread
// evenly over the normalised range, in both directions.
class ZIRKPimpl : public ZIRKAttachedControlBase,
                  public juce::ComboBox::Listener
{
public:
    ZIRKPimpl (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, ZIRKParameterComboBox& combo);
    ~ZIRKPimpl() override;

    void setValue (float newValue) override;
    void comboBoxChanged (juce::ComboBox* box) override;

private:
    juce::AudioProcessorValueTreeState& state;
    juce::String parameterId;
    ZIRKParameterComboBox& combo;
    bool ignoreCallbacks = false;
    juce::CriticalSection lock;

    JUCE_DECLARE_NON_COPYABLE (ZIRKPimpl)
};

// Owns the combo box's link; one at a time per box.
struct ZIRKComboBoxAttachment
{
    std::unique_ptr<ZIRKPimpl> pimpl;
};
