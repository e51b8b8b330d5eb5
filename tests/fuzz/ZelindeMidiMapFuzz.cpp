// Zelinde's MIDI map file (patch.midi).
#include "ZelindeFilesFuzz.h"

// The slot's own map file gives the seed, then each input overwrites that same file and is read
// back through the same slot.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto& s = zelindefuzz::slot();
    s.master->write_midi_map();
    fuzzsupport::writeSeed ("default.midi", get_data_root().getChildFile ("patch.midi"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& s = zelindefuzz::slot();
    if (fuzzsupport::writeInput (get_data_root().getChildFile ("patch.midi"), data, size))
        s.master->read_midi_map();
    return 0;
}
