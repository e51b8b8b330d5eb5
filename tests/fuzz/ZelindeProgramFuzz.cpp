// Zelinde's program files, in the bank folders.
#include "ZelindeFilesFuzz.h"

// A program saved from the defaults gives the seed, if saving works; each input then overwrites
// that file in bank A and is loaded through the shared slot.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto& s = zelindefuzz::slot();
    s.master->load_default();
    if (s.master->save_to_file ("A", "FUZZ"))
        fuzzsupport::writeSeed ("default.mlprog", get_program_file ("A", "FUZZ"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& s = zelindefuzz::slot();
    if (fuzzsupport::writeInput (get_program_file ("A", "FUZZ"), data, size))
        s.master->load_from_file ("A", "FUZZ");
    return 0;
}
