#pragma once

#include "FactoryWaves.h"

class ZIRKAudioProcessor;

namespace factory
{
// Writes every factory preset as "<category> <name>.znp" into folder, each designed on the
// processor's own parameters and wavetable banks and levelled with the audition. Returns the
// number written, or -1 when a sketch names a parameter or value the engine does not have.
int writeFactoryPresets (ZIRKAudioProcessor& processor, const std::vector<TableDesign>& tables,
                         const juce::File& folder);
} // namespace factory
