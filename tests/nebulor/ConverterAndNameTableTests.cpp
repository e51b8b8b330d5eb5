/*
 * Checks the name tables and the functions that turn parameter values into text and back. Most
 * tests walk an array of rows, each row holding a table or converter by pointer next to its
 * expected result, so a new case needs just one more row. A table's index is the parameter's
 * value, which is why sizes, positions and both directions of conversion are pinned together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nebulor/engine/ZIRKConverters.h"
#include "nebulor/engine/ZIRKNameTables.h"

// Pins each table's size and at least one entry, mostly near its end, because inserting or
// removing a name shifts the index of those behind it. The last filter type, for example, has to
// sit at 61 in a table of 62.
TEST (NebulorNameTables, HaveTheirSizesAndKnownEntries)
{
    struct Case { const juce::StringArray* table; int size; int index; const char* text; };
    const Case cases[] = {
        { &lfoWaveNames, 7, 6, "Sample&Hold" },
        { &modMatrixSourceNames, 29, 28, "MPETimbreMin" },
        { &oscRoutingNames, 8, 7, "Master" },
        { &filter1RoutingNames, 8, 1, "---" },
        { &filter2RoutingNames, 8, 3, "Filter3" },
        { &filter3RoutingNames, 8, 4, "FXBus1" },
        { &fxBusRoutingNames, 4, 1, "FXBus2" },
        { &arpModeNames, 4, 3, "UpDown" },
        { &timeBeatsNames, 19, 11, "3/2" },
        { &noiseTypeNames, 3, 2, "Brown" },
        { &msegNames, 5, 0, "MSEG1" },
        { &msegNamesWithNone, 6, 0, "--" },
        { &polarityNames, 2, 1, "Bipolar" },
        { &polyModeNames, 4, 2, "Poly16" },
        { &wtfxTypeNames, 30, 29, "FM-from-Next" },
        { &filterTypeNames, 62, 61, "KRG HPFSAT 12" },
        { &filterTypeNames, 62, 17, "BQF LPF 6" },
        { &midiNoteNames, 128, 1, "c#-2" },
        { &midiNoteNames, 128, 59, "b/h2" },
        { &midiNoteNames, 128, 60, "c3" },
        { &midiNoteNames, 128, 127, "g8" },
        { &modMatrixDestinationNames, 212, 86, "Filter1Cutoff" },
        { &modMatrixDestinationNames, 212, 143, "CombFrequency" },
        { &modMatrixDestinationNames, 212, 211, "WaveshaperGain" },
    };
    // A wrong size does not stop the loop. StringArray returns an empty string for an index
    // outside the array, so a table that is too short fails the text check instead of reading out
    // of bounds.
    for (auto& c : cases)
    {
        EXPECT_EQ (c.table->size(), c.size) << c.text;
        EXPECT_EQ ((*c.table)[c.index], juce::String (c.text)) << c.index;
    }
}

// The nearest index is chosen with halves going up: 10.49 gives entry 10, 10.5 gives entry 11, and
// -0.4 still gives entry 0. 18.6 rounds to 19, one past the last of 19 entries, and yields empty
// text. NaN and 1e30 have no defined conversion to int, so they must be ruled out while still
// floats.
TEST (NebulorConverters, TableValueToTextRoundsHalfUpAndIsEmptyOutside)
{
    struct Case { float value; const char* text; };
    const Case cases[] = {
        { 10.49f, "1" }, { 10.5f, "3/2" }, { 18.0f, "64" }, { 18.6f, "" }, { -0.4f, "1/256" }, { -0.6f, "" },
        { std::numeric_limits<float>::quiet_NaN(), "" }, { 1.0e30f, "" }, { -1.0e30f, "" },
    };
    for (auto& c : cases)
        EXPECT_EQ (timeBeatsToText (c.value), juce::String (c.text)) << c.value;
}

// The lookup respects case, does not trim spaces, and answers -1 for a text the table lacks.
// "Filter2" is missing from filter 2's own table but stands at 2 in filter 1's, so each routing
// needs its own converter.
TEST (NebulorConverters, TextToTableIndexIsExactAndFirstMatch)
{
    EXPECT_EQ (textToModMatrixPolarity ("Bipolar"), 1.0f);
    EXPECT_EQ (textToModMatrixPolarity ("bipolar"), -1.0f);
    EXPECT_EQ (textToModMatrixPolarity (""), -1.0f);
    EXPECT_EQ (textToFilter3Routing ("---"), 0.0f);
    EXPECT_EQ (textToFilter2Routing ("Filter2"), -1.0f);
    EXPECT_EQ (textToFilter1Routing ("Filter2"), 2.0f);
    EXPECT_EQ (textToModMatrixDestination ("ArpSpeed"), 105.0f);
    EXPECT_EQ (textToMidiNote ("c#3"), 61.0f);
    EXPECT_EQ (textToPolyMode ("Poly32"), 3.0f);
    EXPECT_EQ (textToTimeBeats (" 1"), -1.0f);
}

// Every table pair turns each entry back into its index, except texts that stand twice.
TEST (NebulorConverters, EveryTablePairRoundTrips)
{
    // The three members of a row must belong to the same table, since the loop judges both
    // functions against it.
    struct Pair { const juce::StringArray* table; ZIRKValueToText toText; ZIRKTextToValue toValue; };
    const Pair pairs[] = {
        { &wtfxTypeNames, wtfxTypeToText, textToWtfxType }, { &timeBeatsNames, timeBeatsToText, textToTimeBeats },
        { &midiNoteNames, midiNoteToText, textToMidiNote }, { &filterTypeNames, filterTypeToText, textToFilterType },
        { &msegNamesWithNone, msegWithNoneToText, textToMsegWithNone }, { &msegNames, msegToText, textToMseg },
        { &noiseTypeNames, noiseTypeToText, textToNoiseType }, { &arpModeNames, arpModeToText, textToArpMode },
        { &fxBusRoutingNames, fxBusRoutingToText, textToFxBusRouting },
        { &filter3RoutingNames, filter3RoutingToText, textToFilter3Routing },
        { &filter2RoutingNames, filter2RoutingToText, textToFilter2Routing },
        { &filter1RoutingNames, filter1RoutingToText, textToFilter1Routing },
        { &oscRoutingNames, oscRoutingToText, textToOscRouting },
        { &polarityNames, modMatrixPolarityToText, textToModMatrixPolarity },
        { &polyModeNames, polyModeToText, textToPolyMode },
        { &modMatrixDestinationNames, modMatrixDestinationToText, textToModMatrixDestination },
        { &lfoWaveNames, lfoWaveToText, textToLfoWave },
        { &modMatrixSourceNames, modMatrixSourceToText, textToModMatrixSource },
    };
    for (auto& p : pairs)
        for (int i = 0; i < p.table->size(); ++i)
        {
            const auto text = p.toText ((float) i);
            EXPECT_EQ (text, (*p.table)[i]);
            // The expected index comes from indexOf rather than i, because a repeated text such as
            // "---" can only read back as its first position.
            EXPECT_EQ (p.toValue (text), (float) p.table->indexOf (text)) << text;
        }
}

TEST (NebulorConverters, NumberSwitchAndGrainPairs)
{
    struct TextCase { ZIRKValueToText f; float value; const char* text; };
    // Floats print with six significant digits, so 1234567 becomes 1.23457e+06. Integers round
    // halves up, which takes -2.5 to -2. NaN fails the comparison with 0.5 and reads as Off. The
    // grain text is 101 minus the value, so 1.5 shows 99.5, while exactly 1 shows "Off" instead of
    // 100.
    const TextCase texts[] = {
        { floatToText, 0.5f, "0.5" }, { floatToText, 100.0f, "100" }, { floatToText, 1234567.0f, "1.23457e+06" },
        { intToText, 3.4f, "3" }, { intToText, -2.5f, "-2" }, { intToText, 63.5f, "64" },
        { onOffToText, 0.5f, "On" }, { onOffToText, 0.49f, "Off" },
        { onOffToText, std::numeric_limits<float>::quiet_NaN(), "Off" },
        { grainInteronsetToText, 1.0f, "Off" }, { grainInteronsetToText, 1.5f, "99.5" },
        { grainInteronsetToText, 101.0f, "0" }, { grainInteronsetToText, 51.0f, "50" },
    };
    for (auto& c : texts)
        EXPECT_EQ (c.f (c.value), juce::String (c.text)) << c.value;

    struct ValueCase { ZIRKTextToValue f; const char* text; float value; };
    // Number parsing skips leading spaces, stops at the first character that does not fit, and
    // gives 0 when no number is found; "2.9" is cut to 2, not rounded. For grain, "Off" and "100"
    // both lead back to 1.
    const ValueCase values[] = {
        { textToFloat, " -2.5e1 dB", -25.0f }, { textToFloat, "abc", 0.0f }, { textToFloat, "", 0.0f },
        { textToInt, "2.9", 2.0f }, { textToInt, "  -7x", -7.0f }, { textToInt, "x7", 0.0f },
        { textToOnOff, "On", 1.0f }, { textToOnOff, "1", 1.0f }, { textToOnOff, "SWITCH_ON", 1.0f },
        { textToOnOff, "on", 0.0f }, { textToOnOff, "true", 0.0f }, { textToOnOff, "Off", 0.0f },
        { textToGrainInteronset, "Off", 1.0f }, { textToGrainInteronset, "0", 101.0f },
        { textToGrainInteronset, "100", 1.0f },
    };
    for (auto& c : values)
        EXPECT_EQ (c.f (c.text), c.value) << c.text;
}
