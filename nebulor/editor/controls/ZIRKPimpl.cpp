#include "nebulor/editor/controls/ZIRKPimpl.h"

#include "nebulor/editor/controls/ZIRKParameterComboBox.h"

ZIRKPimpl::ZIRKPimpl (juce::AudioProcessorValueTreeState& s, const juce::String& id, ZIRKParameterComboBox& box)
    : state (s), parameterId (id), combo (box)
{
    followParameter (state, parameterId);
    combo.addListener (this);
}

ZIRKPimpl::~ZIRKPimpl()
{
    combo.removeListener (this);
}

void ZIRKPimpl::setValue (float newValue)
{
    const juce::ScopedLock sl (lock);
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    const float normalised = parameter->convertTo0to1 (newValue);
    const int n = combo.getNumItems();
    const int id = juce::roundToInt ((float) (n - 1) * normalised) + 1;
    if (id != combo.getSelectedId())
    {
        const juce::ScopedValueSetter<bool> svs (ignoreCallbacks, true);
        combo.setSelectedId (id, juce::sendNotificationSync);
    }
}

void ZIRKPimpl::comboBoxChanged (juce::ComboBox*)
{
    juce::RangedAudioParameter* parameter = nullptr;
    float normalised = 0.0f;
    {
        const juce::ScopedLock sl (lock);
        if (ignoreCallbacks)
            return;
        parameter = state.getParameter (parameterId);
        if (parameter == nullptr)
            return;

        // A single item would give 0/0 and no selection a negative value: neither is written.
        const int n = combo.getNumItems();
        const int selected = combo.getSelectedId();
        if (n < 2 || selected < 1)
            return;
        normalised = (float) (selected - 1) / (float) (n - 1);
        if (normalised == parameter->getValue())
            return;
    }

    // Outside the lock: the host and the tree's listeners are told under the tree's own lock,
    // which a change arriving from the parameter takes before this one.
    if (state.undoManager != nullptr)
        state.undoManager->beginNewTransaction();
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
}
