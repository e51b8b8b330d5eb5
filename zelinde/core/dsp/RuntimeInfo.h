#pragma once

#include <atomic>
#include <cstdint>

// Timing shared by the voice, the arpeggiator clock and the LFOs. The effective position
// follows the host while it plays and runs on by the block size otherwise.
struct RuntimeInfo
{
    int64_t host_position = 0;
    int64_t effective_position = 0;
    std::atomic<double> tempo { 120.0 }; // written by the audio thread, also shown by the editor
};
