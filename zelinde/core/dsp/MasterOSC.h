#pragma once

#include "zelinde/core/dsp/OscillatorCore.h"
#include "zelinde/core/dsp/zel_SineWaveAutonom.h"

// Oscillator 1: also makes the FM modulator shared by all three oscillators and the
// cycle-start flags the second oscillators hard-sync to.
class MasterOSC : public OscillatorCore
{
public:
    MasterOSC (RuntimeNotifyer* n, ZelindeSynthData* synth_data, DataBuffer* buffer);

    void sample_rate_or_block_changed() override;

    void process (int count) noexcept;
    void reset() noexcept;

    float last_modulator = 0.0f;
    float fade_from_modulator = 0.0f;
    float last_fm_multi = -1.0f;
    int modulator_multiple = 1;
    int modulator_cycles = 0;
    zel_SineWaveAutonom modulator;
    zel_SineWaveAutonom swing;
    float drift = 0.0f;
    juce::Random drift_random;
    int hold_length = 660;
    int hold_counter = 0;
    float drift_value = 0.0f;

private:
    void update_modulator_rate (float fm_multi) noexcept;
};
