#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"
#include "zelinde/core/params/SharedFloat.h"

#include <atomic>
#include <memory>
#include <vector>

// Ring of the last two seconds and one block of a signal, written by the audio thread and
// read backwards by the oscilloscope on the message thread. position is always the index of
// the newest sample.
class EndlessBuffer : public RuntimeListener
{
public:
    explicit EndlessBuffer (RuntimeNotifyer* notifier);

    void sample_rate_or_block_changed() override;

    // Stores count samples at position + 1, + 2, ... (wrapping) and leaves position on the last.
    void write (const float* source, int count) noexcept;
    void write_sum (const float* first, const float* second, int count) noexcept;
    void clear() noexcept { samples.fill (0.0f); }

    static float soft_sum (float a, float b) noexcept
    {
        if (a > 0.0f && b > 0.0f)
            return a + b - a * b;
        if (a < 0.0f && b < 0.0f)
            return a + b + a * b;
        return a + b;
    }

    // A ring's storage. A resize that needs more room takes a new block and keeps the old one
    // until the ring dies: a reader on another thread that still holds the old pointer with
    // the old length reads valid memory, and a new length is published only after its block.
    // The samples are relaxed atomics: the audio thread writes them while the editor reads.
    class Ring
    {
    public:
        void resize (int length, float fill_value);
        void fill (float value) noexcept;
        int length() const noexcept { return size.load (std::memory_order_acquire); }
        const SharedFloat* data() const noexcept { return block.load (std::memory_order_acquire); }
        SharedFloat* data() noexcept { return block.load (std::memory_order_relaxed); }
        // An index outside the ring reads 0.
        float at (int index) const noexcept
        {
            const int n = length();
            const SharedFloat* d = data();
            return index >= 0 && index < n ? d[index].load() : 0.0f;
        }

    private:
        std::atomic<SharedFloat*> block { nullptr };
        std::atomic<int> size { 0 };
        int capacity = 0;
        std::vector<std::unique_ptr<SharedFloat[]>> blocks;
    };

    int size() const noexcept { return samples.length(); }

    Ring samples;
    std::atomic<int> position { 0 };

protected:
    int size_for_rate() const noexcept { return (int) (sample_rate * 2.0) + block_size; }
};

// Oscillator 1's ring with a second ring at the same indices: 1.0 where the oscillator starts
// a new cycle, else 0.0. All 1.0 after construction and after every resize.
class EndlessSwitchBuffer : public EndlessBuffer
{
public:
    explicit EndlessSwitchBuffer (RuntimeNotifyer* notifier);

    void sample_rate_or_block_changed() override;

    void write_with_switches (const float* source, const float* cycle_starts, int count) noexcept;

    int switch_size() const noexcept { return switch_samples.length(); }

    Ring switch_samples;
};
