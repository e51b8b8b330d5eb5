// Nebulor2's state chunk, as a host restores it.
#include "FuzzSupport.h"

#include "nebulor/processor/ZIRKAudioProcessor.h"

#include <chrono>
#include <thread>

namespace
{
ZIRKAudioProcessor* processor = nullptr;

void waitUntilIdle()
{
    // The cap of 5000 sleeps of 200 microseconds ends the wait after roughly a second or a little
    // more, even if the load is still busy.
    for (int i = 0; i < 5000 && processor->isBackgroundLoadBusy(); ++i)
        std::this_thread::sleep_for (std::chrono::microseconds (200));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzzsupport::makeHome ("NEBULOR_HOME");
    processor = new ZIRKAudioProcessor();
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    fuzzsupport::writeSeed ("default.state", state.getData(), state.getSize());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzzsupport::setState (*processor, data, size);
    // Gives background loading time to finish, so its work counts towards this input and not the
    // next.
    waitUntilIdle();
    return 0;
}
