// Zelinde's state chunk, as a host restores it.
#include "FuzzSupport.h"

#include "zelinde/core/ZelindeAudioProcessor.h"

namespace
{
// One processor is kept for the whole run: it first saves its untouched state as the seed, then
// takes each input on top of what the earlier ones left.
ZelindeAudioProcessor* processor = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzsupport::makeHome ("ZELINDE_HOME");
    processor = new ZelindeAudioProcessor();
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    fuzzsupport::writeSeed ("default.state", state.getData(), state.getSize());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzzsupport::setState (*processor, data, size);
    return 0;
}
