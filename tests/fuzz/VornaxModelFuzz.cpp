// Vornax's user overdrive models (JSON): read and checked as the menu's scan does, then played.
#include "FuzzSupport.h"

#include "vornax/engine/NeuralAmp.h"
#include "vornax/engine/OverdriveModelCatalogue.h"

namespace
{
// Each input goes to one file, is offered to a single long-lived amp as its only user model, and
// is then played for four blocks of 64 samples.
NeuralAmp* amp = nullptr;
juce::AudioBuffer<float>* buffer = nullptr;
juce::File input;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    input = fuzzsupport::makeHome ("VORNAX_HOME").getChildFile ("Input.json");
    amp = new NeuralAmp();
    amp->prepare (48000.0, 64);
    buffer = new juce::AudioBuffer<float> (1, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! fuzzsupport::writeInput (input, data, size))
        return 0;
    amp->setUserModels ({ input.getFullPathName() }, { "Input" });
    // The index just past the built-in models picks the user model set above.
    amp->requestOverdriveModel (OverdriveModelCatalogue::numBuiltInModels, true);
    for (int block = 0; block < 4; ++block)
    {
        // The sine runs on across blocks: block 1 starts at 0.05 * 64 = 3.2 radians.
        for (int i = 0; i < buffer->getNumSamples(); ++i)
            buffer->setSample (0, i, 0.5f * std::sin (0.05f * (float) (block * 64 + i)));
        amp->processAudio (*buffer);
    }
    return 0;
}
