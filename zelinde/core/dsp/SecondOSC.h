#pragma once

#include "zelinde/core/dsp/OscillatorCore.h"

// Oscillators 2 and 3: tuned in semitones against oscillator 1, optionally hard-synced to
// its cycle starts.
class SecondOSC : public OscillatorCore
{
public:
    SecondOSC (RuntimeNotifyer* n, ZelindeSynthData* synth_data, DataBuffer* buffer, int index);

    void sample_rate_or_block_changed() override;

    void process (int ignored, int count) noexcept;
    void reset() noexcept;
    void restart_at_cycle_start() noexcept;

    int index;
    float last_tune = -25.0f;
    float locked_tune = -25.0f;
};
