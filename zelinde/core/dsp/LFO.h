#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/params/SharedFloat.h"

class DataBuffer;
class LFOData;
struct RuntimeInfo;

// Tempo-locked LFO: its cycle is a number of bars and its phase comes from the host position,
// so it stays locked to the song.
class LFO : public RuntimeListener
{
public:
    LFO (RuntimeNotifyer* notifier, const float* sine, DataBuffer* buffer, LFOData* data, RuntimeInfo* info);

    void sample_rate_or_block_changed() override {}

    // Values 0..1; `absolute` counts time from the effective host position.
    void process (float* out, int start, int count, bool absolute) noexcept;
    // Only the block's last value (into out[count - 1]) and the state after it, for an LFO
    // whose other values nobody reads.
    void process_last (float* out, int start, int count, bool absolute) noexcept;

    // True when process() would give exactly what `other`'s gave for the same block: the same
    // speed and position, and the same wave and phase, set values or per-sample ones, bit for bit.
    bool moves_as (const LFO& other, int start, int count, bool absolute) const noexcept;
    // This block as `other` worked it out (its values in `theirs`), with the state after it.
    void follow (const LFO& other, const float* theirs, float* out, int count) noexcept;

    // Processors with AVX work out eight samples at a time (same values); tests switch this
    // off to run the four-lane form.
    static inline bool wide_lanes = true;

    const float* sine;
    float phase = 0.0f;
    SharedFloat last_output { 0.0f }; // also shown by the editor
    DataBuffer* data_buffer;
    LFOData* data;
    RuntimeInfo* runtime_info;
    // A preview off the audio thread reads the set values, not the audio thread's smoothed buffers.
    bool use_set_values = false;

private:
    struct Block
    {
        double position;
        float gain, increment;
        const float* wave;
        const float* offsets;
    };
    Block begin (int start, bool absolute, int count) const noexcept;
    float sample (const Block& b, double position, int n) noexcept;
};
