#pragma once

#include "zelinde/core/dsp/ENV.h"
#include "zelinde/core/dsp/LinearRamp.h"
#include "zelinde/core/dsp/ZelDsp.h"
#include "zelinde/core/dsp/zel_Chorus.h"
#include "zelinde/core/dsp/zel_Delay.h"
#include "zelinde/core/dsp/zel_Reverb.h"

#include <juce_audio_basics/juce_audio_basics.h>

class DataBuffer;
class ZelindeSynthData;
class ZelindeAudioProcessor;
struct RuntimeInfo;

// Last stage of the voice: output envelope and smoothed velocity, chorus, delay with loop
// recorder, reverb and dry mix, master volume with the output fade, meter, scope and clip.
class FXProcessor
{
public:
    FXProcessor (RuntimeNotifyer* n, ZelindeSynthData* synth_data, LinearRamp* fade, DataBuffer* buffer,
                 ZelindeAudioProcessor* processor, RuntimeInfo* runtime_info);

    void process (juce::AudioBuffer<float>& output, int start, int count) noexcept;
    void reset() noexcept;
    void clear_loop() noexcept { delay.request_clear(); }
    int delay_length() const noexcept { return delay.current_length; }

    zel_Delay delay;
    zel_Reverb reverb_left;
    zel_Reverb reverb_right;
    zel_Chorus chorus;
    ENV output_env;
    // Samples of silent output in a row; a fresh or reset chain has nothing left to play.
    static constexpr int idle_silence = 1 << 30;
    int silence_count = idle_silence;
    zel::PanGains reverb_pan;

    // Velocity smoothing window; preallocated for the longest glide time.
    juce::AudioBuffer<float> velocity_ring;
    int velocity_window = 3;
    int velocity_position = 0;
    float velocity_sum = 0.0f;

    LinearRamp* fade;
    ZelindeSynthData* synth_data;
    DataBuffer* data_buffer;
    ZelindeAudioProcessor* processor;
    RuntimeInfo* runtime_info;

private:
    void set_velocity_window (int ms) noexcept;
};
