// Nebulor2's preset files: the header the preset browser reads, and the whole file as a dropped
// .znp or a chosen preset loads it.
#include "FuzzSupport.h"

#include "nebulor/presets/ZIRKPresetHeaderReader.h"
#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <chrono>
#include <thread>

namespace
{
ZIRKAudioProcessor* processor = nullptr;
juce::File input;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    input = fuzzsupport::makeHome ("NEBULOR_HOME").getChildFile ("Input.znp");
    processor = new ZIRKAudioProcessor();
    if (processor->savePatchXML (input))
        fuzzsupport::writeSeed ("default.znp", input);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! fuzzsupport::writeInput (input, data, size))
        return 0;
    ZIRKPresetElement source, target;
    ZIRKPresetHeaderReader::readHeader (input, source, target);
    processor->loadPatchFromFile (input);
    for (int i = 0; i < 5000 && processor->isBackgroundLoadBusy(); ++i)
        std::this_thread::sleep_for (std::chrono::microseconds (200));
    return 0;
}
