// Audio files dropped on Nebulor2: as a wavetable (oscilloscope) and as the sampler's sample.
#include "FuzzSupport.h"

#include "nebulor/editor/wavetable/ZIRKWaveTableEditorComponent.h"
#include "nebulor/editor/wavetable/ZIRKWavetableFile.h"

namespace
{
ZIRKWaveTableEditorComponent* loader = nullptr;
juce::File input;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    input = fuzzsupport::makeHome ("NEBULOR_HOME").getChildFile ("Input.wav");
    loader = new ZIRKWaveTableEditorComponent (nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! fuzzsupport::writeInput (input, data, size))
        return 0;
    ZIRKWavetableFile::read (input);
    loader->loadSampleFile (input.getFullPathName());
    return 0;
}
