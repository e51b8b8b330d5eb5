#pragma once

#include "zelinde/core/dsp/EndlessBuffer.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class DataBuffer;

// What the oscilloscope shows of the voice: twelve rings that the audio thread fills segment
// by segment, all index-aligned with oscillator 1's cycle-start ring. The oscilloscope panel
// is one; the processor writes into it only while it is registered.
class ScopeRings
{
public:
    explicit ScopeRings (RuntimeNotifyer* notifier);
    virtual ~ScopeRings() = default;

    // The voice's stages of one segment: oscillators, filter outputs and modulation mixes, EQ.
    void write_voice (const DataBuffer& signals, int count) noexcept;
    // The segment's final output (right null for a one-channel output) and amplitude envelope.
    void write_output (const float* left, const float* right, const float* amp_envelope, int count) noexcept;
    // After the transport stopped: every ring but the three oscillator rings.
    void clear_after_stop() noexcept;

    // The index at which the writers of the current segment start (osc_1_buffer's position).
    std::atomic<int> write_start { 0 };
    juce::OwnedArray<EndlessBuffer> filter_out_buffers;
    juce::OwnedArray<EndlessBuffer> filter_mod_buffers;
    std::unique_ptr<EndlessBuffer> eq_buffer;
    std::unique_ptr<EndlessBuffer> amp_env_buffer;
    std::unique_ptr<EndlessBuffer> main_out_buffer;
    std::unique_ptr<EndlessSwitchBuffer> osc_1_buffer;
    juce::OwnedArray<EndlessBuffer> osc_buffers;

private:
    void aligned (EndlessBuffer& ring) noexcept { ring.position.store (write_start.load (std::memory_order_relaxed), std::memory_order_relaxed); }
};
