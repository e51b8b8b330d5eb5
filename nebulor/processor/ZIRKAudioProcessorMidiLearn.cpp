/*
 * Maps MIDI controllers to plugin parameters or to interface components known only by an id text,
 * and lets the user teach such a mapping by moving a controller. Arming stores an id and a target
 * index, and the next controller message takes the index and writes the entry. When that message
 * comes through handleMidiController, the id text and the settings write are left to
 * completePendingMidiLearn. Indexes and flags are atomics, with -1 for no target.
 */
#include "nebulor/processor/ZIRKAudioProcessor.h"

// The processor's MIDI mapping and learn.

//==============================================================================
// MIDI mapping and learn

void ZIRKAudioProcessor::setMidiLearnParameter (int parameterIndex, const juce::String& componentId)
{
    // A learn the audio thread completed still takes the id it was armed with.
    completePendingMidiLearn();
    // The id goes in before the index arms the learn, so a controller that completes it at once
    // finds the matching text.
    m_midiLearnId = componentId;
    m_midiLearnParameterIndex.store (parameterIndex);
}

// Indexes the table unchecked, so callers must range-check the controller first.
void ZIRKAudioProcessor::applyMidiMappingEntry (int controller, int parameterIndex)
{
    auto& entry = m_midiMapping[(size_t) controller];
    entry.isParameter.store (parameterIndex != MidiMappingEntry::NoParameterTarget);
    entry.parameterIndex.store (parameterIndex);
}

void ZIRKAudioProcessor::assignMidiLearnToController (int controller)
{
    if (controller < 0 || controller >= numMidiControllers)
        return;

    // The exchange reads and disarms in one step, so a single learn can't be taken by two
    // controllers.
    const int learned = m_midiLearnParameterIndex.exchange (-1);
    if (learned < 0)
        return;

    applyMidiMappingEntry (controller, learned);
    m_midiMapping[(size_t) controller].idText = m_midiLearnId;
    m_learnTextPending[(size_t) controller].store (false);
    m_midiLearnId = {};
    requestUIUpdate (true, true, true, -1, -1);
    writeSettingsToFileAsync();
}

void ZIRKAudioProcessor::handleMidiController (int controller, int value) noexcept
{
    if (controller < 0 || controller >= numMidiControllers)
        return;

    // A learn completes here; its id text and the settings write follow on the message thread.
    const int learned = m_midiLearnParameterIndex.exchange (-1);
    if (learned >= 0)
    {
        applyMidiMappingEntry (controller, learned);
        // The flag for this controller is set before the general one: completePendingMidiLearn
        // tests the general flag first and then scans for this one.
        m_learnTextPending[(size_t) controller].store (true);
        m_learnCompletionPending.store (true);
        requestUIUpdate (true, true, true, -1, -1);
        return;
    }

    const int index = m_midiMapping[(size_t) controller].parameterIndex.load();
    if (index < 0)
        return;

    // Maps 0..127 to the 0..1 range a parameter expects: 127 gives 1.0 and 64 about 0.504.
    const float scaled = (float) value * (1.0f / 127.0f);

    if (index == MidiMappingEntry::NoParameterTarget)
    {
        m_midiControlController.store (controller);
        m_midiControlValue.store (scaled);
        // Raised last, once the controller and value it announces are in place.
        m_midiControlPending.store (true);
        return;
    }

    // getUnchecked does no bounds check, so the size test must stay.
    const auto& parameters = getParameters();
    if (index < parameters.size())
        parameters.getUnchecked (index)->setValueNotifyingHost (scaled);
}

void ZIRKAudioProcessor::completePendingMidiLearn()
{
    // Clearing the flag before the scan means a learn that finishes during it raises the flag
    // again and is picked up by the next call.
    if (! m_learnCompletionPending.exchange (false))
        return;

    for (int c = 0; c < numMidiControllers; ++c)
        if (m_learnTextPending[(size_t) c].exchange (false))
            m_midiMapping[(size_t) c].idText = m_midiLearnId;

    m_midiLearnId = {};
    writeSettingsToFileAsync();
}

void ZIRKAudioProcessor::forgetMidiMapping (const juce::String& id)
{
    // A learn the audio thread has just completed gets its id text first, or it would stay mapped.
    completePendingMidiLearn();
    for (auto& entry : m_midiMapping)
        if (entry.idText == id)
            entry.parameterIndex.store (-1);

    // Also cancels a learn that is armed but has not yet met a controller.
    m_midiLearnParameterIndex.store (-1);
    m_midiLearnId = {};
    requestUIUpdate (true, true, true, -1, -1);
    writeSettingsToFileAsync();
}

void ZIRKAudioProcessor::clearMidiMapping()
{
    // Changes the table only; unlike forgetMidiMapping, it neither saves the settings nor requests
    // an interface update.
    for (auto& entry : m_midiMapping)
    {
        entry.isParameter.store (false);
        entry.parameterIndex.store (-1);
        entry.idText = {};
    }
}

void ZIRKAudioProcessor::loadDefaultMidiMapping()
{
    for (auto& entry : m_midiMapping)
        entry.parameterIndex.store (-1);

    // Targets are named by id and looked up, so they don't depend on parameter order; an id that
    // isn't found leaves its controller at -1.
    const std::pair<int, const char*> defaults[] = { { 5, "m_fPortamento" }, { 111, "m_fMasterVolumedB" } };
    const auto& parameters = getParameters();
    for (auto& [controller, id] : defaults)
        for (int i = 0; i < parameters.size(); ++i)
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]))
                if (ranged->paramID == id)
                    m_midiMapping[(size_t) controller].parameterIndex.store (i);
}

int ZIRKAudioProcessor::getMidiMappingController (int parameterIndex) const
{
    // The lowest controller wins: if 7 and 20 both hold the index, 7 is returned.
    for (int c = 0; c < numMidiControllers; ++c)
        if (m_midiMapping[(size_t) c].parameterIndex.load() == parameterIndex)
            return c;
    return -1;
}

int ZIRKAudioProcessor::getMidiMappingParameterIndex (int controller) const
{
    return controller >= 0 && controller < numMidiControllers ? m_midiMapping[(size_t) controller].parameterIndex.load() : -1;
}

juce::String ZIRKAudioProcessor::getMidiMappingParameterId (int controller) const
{
    return controller >= 0 && controller < numMidiControllers ? m_midiMapping[(size_t) controller].idText : juce::String();
}

void ZIRKAudioProcessor::setMidiControlledComponent (const juce::String& componentId, float value)
{
    {
        const juce::ScopedLock sl (m_textLock);
        m_midiControlId = componentId;
    }
    // With -1 here, getMidiControlTargetId returns the id stored above instead of a mapping's
    // text.
    m_midiControlController.store (-1);
    m_midiControlValue.store (value);
    m_midiControlPending.store (true);
}

juce::String ZIRKAudioProcessor::getMidiControlTargetId() const
{
    const int controller = m_midiControlController.load();
    if (controller >= 0)
        return getMidiMappingParameterId (controller);

    // A string can't be read atomically, so this shares the lock with setMidiControlledComponent.
    const juce::ScopedLock sl (m_textLock);
    return m_midiControlId;
}
