// Vornax's state chunk, as a host restores it.
#include "FuzzSupport.h"

#include "vornax/processor/Vornax.h"

namespace
{
// One processor serves the whole run, so whatever an input changes in it is still there for the
// next; its own saved state is the seed.
Vornax* processor = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzsupport::makeHome ("VORNAX_HOME");
    processor = new Vornax();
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
