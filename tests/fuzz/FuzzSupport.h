#pragma once

// Shared by the libFuzzer harnesses: one JUCE initialiser for the process, a home folder of its
// own below the temporary folder, and the input written where the reader looks for it.
#include <juce_events/juce_events.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace fuzzsupport
{
void prepareXDisplay();

// Call first in LLVMFuzzerInitialize: the instrument's folders move below the returned folder.
inline juce::File makeHome (const char* variable)
{
    static juce::ScopedJuceInitialiser_GUI* juce = []
    {
        prepareXDisplay();
        return new juce::ScopedJuceInitialiser_GUI();
    }();
    (void) juce;
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("zirk-fuzz")
                            .getChildFile (juce::String (variable) + "-" + juce::String ((int) getpid()));
    folder.deleteRecursively();
    folder.createDirectory();
    setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
    return folder;
}

inline bool writeInput (const juce::File& file, const uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (data, size);
}

// The input as a state chunk, as a host hands it over.
inline void setState (juce::AudioProcessor& processor, const uint8_t* data, size_t size)
{
    processor.setStateInformation (data, (int) juce::jmin (size, (size_t) 0x7fffffff));
}

// ZIRK_FUZZ_SEED_DIR names a folder to write the instrument's own output to, as a seed.
inline void writeSeed (const juce::String& name, const void* data, size_t size)
{
    if (const char* dir = std::getenv ("ZIRK_FUZZ_SEED_DIR"))
    {
        const juce::File folder (dir);
        folder.createDirectory();
        folder.getChildFile (name).replaceWithData (data, size);
    }
}

inline void writeSeed (const juce::String& name, const juce::File& file)
{
    juce::MemoryBlock block;
    if (file.loadFileAsData (block))
        writeSeed (name, block.getData(), block.getSize());
}
} // namespace fuzzsupport
