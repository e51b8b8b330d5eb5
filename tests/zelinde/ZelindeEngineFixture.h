#pragma once

#include "MasterSlotFixture.h"

#include "zelinde/core/DataBuffer.h"
#include "zelinde/core/RuntimeInfo.h"
#include "zelinde/core/SmoothManager.h"
#include "zelinde/core/SmoothedParameter.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace zelindetest
{
// A host transport that a test sets by hand.
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeInSamples (time_in_samples);
        info.setIsPlaying (playing);
        return info;
    }

    double bpm = 120.0;
    juce::int64 time_in_samples = 0;
    bool playing = false;
};

// A master slot prepared at a sample rate, with the voice engine's shared buffers.
class EngineSlot : public MasterSlot
{
protected:
    static constexpr double rate = 44100.0;
    static constexpr int block = 4096;

    void SetUp() override
    {
        notifier->set_sample_rate (rate);
        notifier->set_block_size (block);
        MasterSlot::SetUp();
    }

    // What the voice does at the start of every segment.
    void run_smoothers (int count)
    {
        for (auto* s : master->smooth_manager->smoothed_parameters)
            s->process_plain (master->slot->smooth_motor_time->get_int_value(), count);
    }

    // Runs the ramps out, so that every buffer holds the parameters' values.
    void settle()
    {
        run_smoothers (block);
        run_smoothers (block);
    }

    RuntimeInfo runtime_info;
    DataBuffer data_buffer { block };
};
} // namespace zelindetest
