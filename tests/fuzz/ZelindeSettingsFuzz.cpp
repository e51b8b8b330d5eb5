// Zelinde's settings file (session.mcfg), read by every new instance.
#include "ZelindeFilesFuzz.h"

// Loads the settings before saving them, so the seed is written from a loaded slot; each input
// then replaces the same file and is loaded into that slot.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    auto& s = zelindefuzz::slot();
    s.master->load_settings();
    s.master->save_settings();
    fuzzsupport::writeSeed ("default.mcfg", get_data_root().getChildFile ("session.mcfg"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& s = zelindefuzz::slot();
    if (fuzzsupport::writeInput (get_data_root().getChildFile ("session.mcfg"), data, size))
        s.master->load_settings();
    return 0;
}
