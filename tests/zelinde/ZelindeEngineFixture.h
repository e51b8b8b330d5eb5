#pragma once

#include "MasterSlotFixture.h"
#include "ZelindeTestHome.h"

#include "zelinde/core/dsp/DataBuffer.h"
#include "zelinde/core/dsp/RuntimeInfo.h"
#include "zelinde/core/params/SmoothManager.h"
#include "zelinde/core/params/SmoothedParameter.h"
#include "zelinde/core/ZelindeAudioProcessor.h"
#include "zelinde/core/dsp/ZelindeSynthesiserVoice.h"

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
// A processor prepared at 44.1 kHz in blocks of 512, with a transport the test drives.
class PlayingProcessor : public zelindetest::WithHome
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<ZelindeAudioProcessor>();
        processor->setPlayHead (&head);
        processor->setRateAndBufferSizeDetails (44100.0, 512);
        processor->prepareToPlay (44100.0, 512);
        // Plain keyboard play: the arpeggiator of the default program would hold the notes.
        processor->get_synth_data()->arp->is_on->set_value (0.0f);
    }
    void TearDown() override { processor.reset(); }

    // Renders blocks (the MIDI goes with the first); the peak of the left side.
    float render (juce::MidiBuffer midi = {}, int blocks = 1)
    {
        float peak = 0.0f;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            processor->processBlock (buffer, midi);
            midi.clear();
            peak = juce::jmax (peak, buffer.getMagnitude (0, 512));
            head.time_in_samples += 512;
        }
        return peak;
    }

    static juce::MidiBuffer event (const juce::MidiMessage& m)
    {
        juce::MidiBuffer midi;
        midi.addEvent (m, 0);
        return midi;
    }

    ZelindeSynthesiserVoice& voice() { return *processor->get_voice(); }

    zelindetest::TestPlayHead head;
    std::unique_ptr<ZelindeAudioProcessor> processor;
    juce::AudioBuffer<float> buffer { 2, 512 };
};

} // namespace zelindetest
