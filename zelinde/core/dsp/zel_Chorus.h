#pragma once

#include "zelinde/core/dsp/Lanes4.h"
#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/dsp/zel_SineWaveAutonom.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

class ZelindeSynthData;
class ChorusData;

// Four taps on a line one 82.41 Hz period long, swept by five slow sines.
class zel_Chorus : public RuntimeListener
{
public:
    zel_Chorus (RuntimeNotifyer* n, ZelindeSynthData* synth_data);

    // Where the processor has AVX, the taps' positions eight samples at a time.
    static inline bool wide_lanes = true;

    void sample_rate_or_block_changed() override { build_line(); }

    // From the voice mix `inL/inR` into `outL/outR` (right only in stereo).
    void process (const float* in_left, const float* in_right, float* out_left, float* out_right, int count,
                  bool stereo) noexcept;
    void clear() noexcept { line.clear(); }

    ZelindeSynthData* synth_data;
    ChorusData* data;
    std::unique_ptr<zel_SineWaveAutonom> sines[5];
    int length = 1;
    int write_position = 0;
    juce::AudioBuffer<float> line;
    zel::PanGains pan_gains;

private:
    void build_line();
    static void tap_positions (int cells, float write_at, float t, zel::Lanes4 f, int* i, int* j, float* fraction) noexcept;
    static float taps (const float* l, const int* i, const int* j, const float* fraction) noexcept;
};
