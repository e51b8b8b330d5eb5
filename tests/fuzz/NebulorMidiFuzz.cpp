// MIDI files dropped on Nebulor2's arpeggiator editor.
#include "FuzzSupport.h"

#include "nebulor/editor/modulation/ZIRKARPEditor.h"
#include "nebulor/engine/ZIRKARPData.h"

namespace
{
// Built once and reused, so whatever one input changes in them is still there for the next.
ZIRKARPData* pattern = nullptr;
ZIRKARPData* audioPattern = nullptr;
ZIRKARPEditor* editor = nullptr;
juce::File input;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // makeHome comes before the objects are built, so the environment variable is already set when
    // their constructors run.
    input = fuzzsupport::makeHome ("NEBULOR_HOME").getChildFile ("Input.mid");
    pattern = new ZIRKARPData();
    audioPattern = new ZIRKARPData();
    editor = new ZIRKARPEditor (nullptr, pattern, audioPattern);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Skipped if writing fails, as the file might not hold this input.
    if (fuzzsupport::writeInput (input, data, size))
        editor->importMidiFile (input);
    return 0;
}
