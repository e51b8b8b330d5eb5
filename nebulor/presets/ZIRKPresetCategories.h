#pragma once

#include <juce_core/juce_core.h>

// The 28 preset categories: a two-letter code, a space and the name. The category boxes of the
// preset editor and the rename dialog show these texts as they stand, "AR Arpeggio " and
// "BR Brass " with their trailing space; the browser's category tree lists them trimmed.
namespace ZIRKPresetCategories
{
inline const juce::StringArray& boxItems()
{
    static const juce::StringArray items { "AR Arpeggio ", "AT Atmosphere", "BA Bass", "BR Brass ", "BL Bell", "CH Chord",
                                           "DK Drum kit", "DR Drum", "DL Drum loop", "FX Effect", "GT Guitar",
                                           "IN Instrument", "KB Keyboard", "LD Lead", "MA Mallet", "OR Organ",
                                           "OC Orchestral", "PD Pad", "PN Piano", "PL Plucked", "RI Riser", "RD Reed",
                                           "ST String", "SY Synth", "SQ Sequence / Split", "TG Trancegate",
                                           "VC Vocal / Voice", "WW Woodwind" };
    return items;
}

inline const juce::StringArray& treeNames()
{
    static const juce::StringArray names = []
    {
        juce::StringArray trimmed;
        for (auto& item : boxItems())
            trimmed.add (item.trimEnd());
        return trimmed;
    }();
    return names;
}
} // namespace ZIRKPresetCategories
