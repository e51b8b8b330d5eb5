// Nebulor2's settings file, read by every new instance.
#include "FuzzSupport.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

namespace
{
ZIRKAudioProcessor* processor = nullptr;
juce::File input;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The home variable must be set before the processor is constructed. The input sits at the
    // settings path, so each run replaces the file.
    input = fuzzsupport::makeHome ("NEBULOR_HOME").getChildFile ("AppData/Nebulor2/ZIRKnebulorSettings.xml");
    processor = new ZIRKAudioProcessor();
    // The processor's own settings serve as a well-formed starting seed.
    if (processor->writeSettingsToFile())
        fuzzsupport::writeSeed ("default.xml", input);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (fuzzsupport::writeInput (input, data, size))
        processor->readSettingsFromFile();
    return 0;
}
