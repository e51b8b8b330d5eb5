#pragma once

#include "zelinde/core/dsp/RuntimeListener.h"

#include <vector>

// Eight combs into four all-passes; the right-side instance spreads its tunings by 23.
class zel_Reverb : public RuntimeListener
{
public:
    zel_Reverb (RuntimeNotifyer* n, bool spread);

    void sample_rate_or_block_changed() override { build_lines(); }

    void set (float room, float dry, float width) noexcept;
    float process (float x) noexcept;
    // The same as process() on n samples at once, n at most block_limit, with the feedback of
    // each sample given: every line is longer than the block, so each sample reads cells
    // written before the block and the samples of a block run side by side. Writes the
    // all-pass output (before the wet and dry gains) to `out`.
    void process_block (const float* x, const float* feedbacks, float* out, int n) noexcept;
    void clear() noexcept;

    static constexpr int max_block = 64;
    // Where the processor has AVX, process_block's lines eight samples at a time.
    static inline bool wide_lanes = true;
    int block_limit = 1;

    struct Line
    {
        std::vector<float> data;
        int position = 0;
    };

    bool spread;
    Line combs[8];
    Line allpasses[4];
    float room = 0.5f, dry = 0.4f, wet = 0.33f, width = 1.0f;
    float wet1 = 0.0f, wet2 = 0.0f;
    float feedback = 0.84f;

private:
    void build_lines();
};
