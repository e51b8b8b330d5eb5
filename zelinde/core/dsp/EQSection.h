#pragma once

#include "zelinde/core/dsp/ENV.h"
#include "zelinde/core/dsp/EQProcessor.h"

#include <memory>

// The equalizer between the filter sections and the effect chain: band levels with their
// envelopes, and one processor per side (the right one only in stereo).
class EQSection
{
public:
    EQSection (RuntimeNotifyer* n, ZelindeSynthData* synth_data, DataBuffer* buffer);

    void process (int count) noexcept;
    // The bands' levels alone (process() without its processors), for a caller that runs them.
    void process_levels (int count) noexcept;
    void release() noexcept;
    void retrigger() noexcept;
    void reset() noexcept;
    void clear_bands() noexcept;

    ZelindeSynthData* synth_data;
    std::unique_ptr<EQProcessor> left;
    std::unique_ptr<EQProcessor> right;
    EQData* data;
    DataBuffer* data_buffer;
    std::unique_ptr<ENV> envs[EQProcessor::num_bands];
};
