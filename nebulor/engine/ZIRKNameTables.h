#pragma once

#include <juce_core/juce_core.h>

// Texts of the choice parameters; entry i is the text of choice index i. The texts are
// stored in patches, so they must never change. Shared by every processor instance.
extern const juce::StringArray lfoWaveNames;
extern const juce::StringArray modMatrixSourceNames;
extern const juce::StringArray oscRoutingNames;
extern const juce::StringArray filter1RoutingNames;
extern const juce::StringArray filter2RoutingNames;
extern const juce::StringArray filter3RoutingNames;
extern const juce::StringArray fxBusRoutingNames;
extern const juce::StringArray arpModeNames;
extern const juce::StringArray timeBeatsNames;
extern const juce::StringArray noiseTypeNames;
extern const juce::StringArray msegNames;
extern const juce::StringArray msegNamesWithNone;
extern const juce::StringArray polarityNames;
extern const juce::StringArray polyModeNames;
extern const juce::StringArray wtfxTypeNames;
extern const juce::StringArray filterTypeNames;
extern const juce::StringArray midiNoteNames;
extern const juce::StringArray modMatrixDestinationNames;
