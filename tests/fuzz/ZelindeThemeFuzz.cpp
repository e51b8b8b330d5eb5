// Zelinde's theme files.
#include "ZelindeFilesFuzz.h"

// A theme saved by the slot gives the seed, if saving works; each input then overwrites that theme
// file and is loaded by name.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto& s = zelindefuzz::slot();
    if (s.master->save_theme ("FUZZ"))
        fuzzsupport::writeSeed ("default.mcol", s.master->get_theme_file ("FUZZ"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& s = zelindefuzz::slot();
    if (fuzzsupport::writeInput (s.master->get_theme_file ("FUZZ"), data, size))
        s.master->load_theme ("FUZZ");
    return 0;
}
