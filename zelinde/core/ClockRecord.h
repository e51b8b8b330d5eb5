#pragma once

#include <cstdint>
#include <memory>

// The processor's transport record; the standalone MIDI clock queue is not used in the plug-in.
struct ClockRecord
{
    int64_t position_samples = 0;
    int64_t position_ms = 0;
    double tempo_bpm = 120.0;
    int64_t last_beat = 0;
    std::shared_ptr<void> clock_queue;
};
