/*
 * Finds libMTS at run time and answers tuning questions through its C functions. The first use of
 * library() loads it and fills one function table that all clients in the process share. Each
 * client then registers in its constructor, and the registered flag guards the later calls, so a
 * client without the library gives neutral answers.
 */
#include "platform/mtsesp/MtsEspClient.h"

#include <cmath>
#include <dlfcn.h>
#include <mutex>

namespace platform
{
namespace
{
// The C entry points of libMTS this client uses.
struct MtsLibrary
{
    void (*register_client)() = nullptr;
    void (*deregister_client)() = nullptr;
    bool (*has_master)() = nullptr;
    bool (*should_filter_note)(char, char) = nullptr;
    const double* (*tuning_table)() = nullptr;
    const double* (*multi_channel_tuning_table)(char) = nullptr;
    bool (*use_multi_channel_tuning)(char) = nullptr;
    bool loaded = false;
};

// A symbol the library lacks leaves fn null, so optional functions are tested before use.
template <typename Fn>
void bind (void* handle, Fn& fn, const char* name)
{
    fn = reinterpret_cast<Fn> (dlsym (handle, name));
}

const MtsLibrary& library()
{
    static MtsLibrary lib;
    static std::once_flag once;
    // Clients created on several threads at once still cause one load; the others wait until the
    // table is filled.
    std::call_once (once, [] {
        const char* candidates[] = { "/usr/local/lib/libMTS.so", "libMTS.so" };
        for (auto* path : candidates)
        {
            void* handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr)
                continue;

            bind (handle, lib.register_client, "MTS_RegisterClient");
            bind (handle, lib.deregister_client, "MTS_DeregisterClient");
            bind (handle, lib.has_master, "MTS_HasMaster");
            bind (handle, lib.should_filter_note, "MTS_ShouldFilterNote");
            bind (handle, lib.tuning_table, "MTS_GetTuningTable");
            bind (handle, lib.multi_channel_tuning_table, "MTS_GetMultiChannelTuningTable");
            bind (handle, lib.use_multi_channel_tuning, "MTS_UseMultiChannelTuning");

            // Without these three the library is of no use; it stays loaded (never unloaded
            // while code may still point into it) but is treated as absent.
            lib.loaded = lib.register_client != nullptr && lib.has_master != nullptr && lib.tuning_table != nullptr;
            // A candidate lacking a required function does not end the search: the next one that
            // opens rebinds every pointer.
            if (lib.loaded)
                break;
        }
    });
    return lib;
}
} // namespace

MtsEspClient::MtsEspClient()
{
    const auto& lib = library();
    if (lib.loaded)
    {
        lib.register_client();
        registered = true;
    }
}

MtsEspClient::~MtsEspClient()
{
    const auto& lib = library();
    if (registered && lib.deregister_client != nullptr)
        lib.deregister_client();
}

bool MtsEspClient::library_available()
{
    return library().loaded;
}

bool MtsEspClient::has_master() const
{
    const auto& lib = library();
    // Being registered implies that the library loaded, and loading required has_master, so the
    // pointer needs no test here.
    return registered && lib.has_master();
}

double MtsEspClient::retuning_in_semitones (int note, int channel) const
{
    const auto& lib = library();
    if (! registered || note < 0 || note > 127)
        return 0.0;

    const double* table = nullptr;
    // A channel outside 0 to 15, or one without its own tuning, falls through to the common table.
    if (channel >= 0 && channel < 16 && lib.use_multi_channel_tuning != nullptr
        && lib.multi_channel_tuning_table != nullptr && lib.use_multi_channel_tuning ((char) channel))
        table = lib.multi_channel_tuning_table ((char) channel);
    if (table == nullptr)
        table = lib.tuning_table();
    // Written as a negation so that zero, negative and NaN entries all give no retuning instead of
    // reaching the logarithm.
    if (table == nullptr || ! (table[note] > 0.0))
        return 0.0;

    const double equal = 440.0 * std::pow (2.0, (note - 69) / 12.0);
    // If the table holds 466.16 Hz for note 69, the ratio to 440 gives about +1 semitone.
    return 12.0 * std::log2 (table[note] / equal);
}

bool MtsEspClient::should_filter_note (int note, int channel) const
{
    const auto& lib = library();
    if (! registered || lib.should_filter_note == nullptr || note < 0 || note > 127)
        return false;
    // An out-of-range channel is asked about as channel 0.
    return lib.should_filter_note ((char) note, (char) (channel >= 0 && channel < 16 ? channel : 0));
}
} // namespace platform
