#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"

#include <atomic>
#include <cstdint>

class ArpSequencerData;
struct RuntimeInfo;

// Step clock of the 16-step arpeggiator: how many samples remain until the next step fires,
// following the host position, tempo, speed multiplier, fine offset and shuffle.
class ArpSequencer : public RuntimeListener
{
public:
    ArpSequencer (RuntimeNotifyer* notifier, RuntimeInfo* info, ArpSequencerData* data);

    void sample_rate_or_block_changed() override {}

    int samples_to_next_step (int t, int count) noexcept;
    void reset() noexcept;
    // A key starts the steps: the first one fires on the key's own sample (an absolute
    // effective position), the others follow a step apart.
    void start_at (int64_t position) noexcept;

    RuntimeInfo* runtime_info;
    ArpSequencerData* data;
    std::atomic<int> fired_step { 0 }; // the editor lights it
    int step_counter = 0;
    int boundary = -1;
    int shuffle_countdown = 0;
    bool step_pending = false;
    int64_t start_position = 0;
};
