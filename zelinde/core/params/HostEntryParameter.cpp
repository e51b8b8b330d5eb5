/*
 * Forwards a host parameter object's calls to the processor functions that take an entry number,
 * keeping no value of its own. The constructor already asks the processor for the entry's name, so
 * names must be available before these objects are made.
 */
#include "zelinde/core/params/HostEntryParameter.h"

#include "zelinde/core/ZelindeAudioProcessor.h"

// JUCE marks the processor's index-based parameter functions as deprecated; the warning is
// silenced down to the matching end macro.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

HostEntryParameter::HostEntryParameter (ZelindeAudioProcessor& p, int index)
    : AudioProcessorParameterWithID (juce::ParameterID (juce::String (index), 1), p.getParameterName (index)),
      processor (p),
      entry (index)
{
}

float HostEntryParameter::getValue() const { return processor.getParameter (entry); }
void HostEntryParameter::setValue (float v) { processor.setParameter (entry, v); }
float HostEntryParameter::getDefaultValue() const { return processor.getParameterDefaultValue (entry); }
juce::String HostEntryParameter::getName (int length) const { return processor.getParameterName (entry).substring (0, length); }
juce::String HostEntryParameter::getLabel() const { return processor.getParameterLabel (entry); }
int HostEntryParameter::getNumSteps() const { return processor.getParameterNumSteps (entry); }
bool HostEntryParameter::isAutomatable() const { return processor.isParameterAutomatable (entry); }
bool HostEntryParameter::isMetaParameter() const { return processor.isMetaParameter (entry); }
juce::String HostEntryParameter::getCurrentValueAsText() const { return processor.getParameterText (entry); }

// Formats the v passed in, not the current value, so a host can show text for a value it has not
// set.
juce::String HostEntryParameter::getText (float v, int length) const
{
    return processor.get_entry_text (entry, v).substring (0, length);
}

float HostEntryParameter::getValueForText (const juce::String& text) const { return processor.get_entry_value_for_text (entry, text); }

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
