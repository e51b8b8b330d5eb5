#pragma once

#include <functional>
#include <juce_core/juce_core.h>

// Value/text conversion that every parameter carries. The texts of switches, whole numbers
// and choices are written into patches, so these outputs are part of the patch format.
using ZIRKValueToText = std::function<juce::String (float)>;
using ZIRKTextToValue = std::function<float (const juce::String&)>;

// Rounds half up (floor of value + 0.5) and returns the entry, or the empty text outside the table.
juce::String tableIndexToText (const juce::StringArray& table, float value);
// Index of the first exactly equal entry, -1 when none matches.
float textToTableIndex (const juce::StringArray& table, const juce::String& text);

juce::String floatToText (float value);
float textToFloat (const juce::String& text);
juce::String intToText (float value);
float textToInt (const juce::String& text);
juce::String onOffToText (float value);
float textToOnOff (const juce::String& text);
juce::String grainInteronsetToText (float value);
float textToGrainInteronset (const juce::String& text);

// The effects' names for the shared numeric pair.
juce::String floatValueToText (float value);
float textToFloatValue (const juce::String& text);

juce::String wtfxTypeToText (float value);
float textToWtfxType (const juce::String& text);
juce::String timeBeatsToText (float value);
float textToTimeBeats (const juce::String& text);
juce::String midiNoteToText (float value);
float textToMidiNote (const juce::String& text);
juce::String filterTypeToText (float value);
float textToFilterType (const juce::String& text);
juce::String msegWithNoneToText (float value);
float textToMsegWithNone (const juce::String& text);
juce::String msegToText (float value);
float textToMseg (const juce::String& text);
juce::String noiseTypeToText (float value);
float textToNoiseType (const juce::String& text);
juce::String arpModeToText (float value);
float textToArpMode (const juce::String& text);
juce::String fxBusRoutingToText (float value);
float textToFxBusRouting (const juce::String& text);
juce::String filter3RoutingToText (float value);
float textToFilter3Routing (const juce::String& text);
juce::String filter2RoutingToText (float value);
float textToFilter2Routing (const juce::String& text);
juce::String filter1RoutingToText (float value);
float textToFilter1Routing (const juce::String& text);
juce::String oscRoutingToText (float value);
float textToOscRouting (const juce::String& text);
juce::String modMatrixPolarityToText (float value);
float textToModMatrixPolarity (const juce::String& text);
juce::String polyModeToText (float value);
float textToPolyMode (const juce::String& text);
juce::String modMatrixDestinationToText (float value);
float textToModMatrixDestination (const juce::String& text);
juce::String lfoWaveToText (float value);
float textToLfoWave (const juce::String& text);
juce::String modMatrixSourceToText (float value);
float textToModMatrixSource (const juce::String& text);
