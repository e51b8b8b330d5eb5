// AnaMark .tun tuning files, as Nebulor2's settings load one.
#include "FuzzSupport.h"

#include "platform/anamark/CSingleScale.h"

namespace
{
juce::File input;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    input = fuzzsupport::makeHome ("NEBULOR_HOME").getChildFile ("Input.tun");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (! fuzzsupport::writeInput (input, data, size))
        return 0;
    TUN::CSingleScale scale;
    scale.Read (input);
    return 0;
}
