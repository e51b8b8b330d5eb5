/*
 * Turns parameter values into text and back, either through a name table or as numbers. The table
 * converters at the end are generated in pairs over tableIndexToText and textToTableIndex, so they
 * share one rounding rule and one answer for unknown input. A value there is a position in its
 * table, so inserting a name shifts the values of those after it.
 */
#include "nebulor/engine/ZIRKConverters.h"

#include "nebulor/engine/ZIRKNameTables.h"
#include "platform/NumberText.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

juce::String tableIndexToText (const juce::StringArray& table, float value)
{
    // 2.5 gives entry 3 and -0.5 entry 0, while -0.6 rounds to -1 and yields the empty text.
    const float rounded = std::floor (value + 0.5f);
    // NaN and huge values fail both comparisons and fall outside the table.
    if (! (rounded >= 0.0f && rounded < (float) table.size()))
        return {};
    // The cast comes after the range check because converting NaN or a huge float to int is
    // undefined.
    return table[(int) rounded];
}

float textToTableIndex (const juce::StringArray& table, const juce::String& text)
{
    // The match is case-sensitive, and with duplicate names the lowest index wins. The -1 for no
    // match turns back into the empty text.
    for (int i = 0; i < table.size(); ++i)
        if (table[i] == text)
            return (float) i;
    return -1.0f;
}

juce::String floatToText (float value)
{
    return juce::String ((double) value);
}

float textToFloat (const juce::String& text)
{
    return platform::NumberText::toFloat (text, 0.0f);
}

juce::String floatValueToText (float value) { return floatToText (value); }
float textToFloatValue (const juce::String& text) { return textToFloat (text); }

juce::String intToText (float value)
{
    return juce::String ((double) std::floor (value + 0.5f));
}

// "12.7" gives 12 and text without leading digits gives 0; strtoll clamps on overflow.
float textToInt (const juce::String& text)
{
    // atol semantics (blanks, sign, digits up to the first other character) without its overflow UB.
    return (float) std::strtoll (text.toRawUTF8(), nullptr, 10);
}

juce::String onOffToText (float value)
{
    return value >= 0.5f ? "On" : "Off";
}

float textToOnOff (const juce::String& text)
{
    // Any other text, "on" included, counts as off.
    return (text == "On" || text == "1" || text == "SWITCH_ON") ? 1.0f : 0.0f;
}

juce::String grainInteronsetToText (float value)
{
    // A value within float rounding of 1 is the off position. Others are shown mirrored: 31 reads
    // as 70, and 101 - 70 leads back to 31.
    const float diff = std::abs (value - 1.0f);
    const float scale = juce::jmax (std::abs (value), 1.0f);
    if (diff <= FLT_EPSILON * scale || diff < FLT_MIN)
        return "Off";
    return floatToText (101.0f - value);
}

float textToGrainInteronset (const juce::String& text)
{
    if (text == "Off")
        return 1.0f;
    // "100" also gives 1, the same value as "Off".
    return 101.0f - textToFloat (text);
}

// Defines both directions from one table argument, so a pair cannot end up using different tables.
#define ZIRK_TABLE_CONVERTERS(toText, toValue, table)                                   \
    juce::String toText (float value) { return tableIndexToText (table, value); }     \
    float toValue (const juce::String& text) { return textToTableIndex (table, text); }

ZIRK_TABLE_CONVERTERS (wtfxTypeToText, textToWtfxType, wtfxTypeNames)
ZIRK_TABLE_CONVERTERS (timeBeatsToText, textToTimeBeats, timeBeatsNames)
ZIRK_TABLE_CONVERTERS (midiNoteToText, textToMidiNote, midiNoteNames)
ZIRK_TABLE_CONVERTERS (filterTypeToText, textToFilterType, filterTypeNames)
ZIRK_TABLE_CONVERTERS (msegWithNoneToText, textToMsegWithNone, msegNamesWithNone)
ZIRK_TABLE_CONVERTERS (msegToText, textToMseg, msegNames)
ZIRK_TABLE_CONVERTERS (noiseTypeToText, textToNoiseType, noiseTypeNames)
ZIRK_TABLE_CONVERTERS (arpModeToText, textToArpMode, arpModeNames)
ZIRK_TABLE_CONVERTERS (fxBusRoutingToText, textToFxBusRouting, fxBusRoutingNames)
ZIRK_TABLE_CONVERTERS (filter3RoutingToText, textToFilter3Routing, filter3RoutingNames)
ZIRK_TABLE_CONVERTERS (filter2RoutingToText, textToFilter2Routing, filter2RoutingNames)
ZIRK_TABLE_CONVERTERS (filter1RoutingToText, textToFilter1Routing, filter1RoutingNames)
ZIRK_TABLE_CONVERTERS (oscRoutingToText, textToOscRouting, oscRoutingNames)
ZIRK_TABLE_CONVERTERS (modMatrixPolarityToText, textToModMatrixPolarity, polarityNames)
ZIRK_TABLE_CONVERTERS (polyModeToText, textToPolyMode, polyModeNames)
ZIRK_TABLE_CONVERTERS (modMatrixDestinationToText, textToModMatrixDestination, modMatrixDestinationNames)
ZIRK_TABLE_CONVERTERS (lfoWaveToText, textToLfoWave, lfoWaveNames)
ZIRK_TABLE_CONVERTERS (modMatrixSourceToText, textToModMatrixSource, modMatrixSourceNames)

#undef ZIRK_TABLE_CONVERTERS
