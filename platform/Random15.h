#pragma once

#include <cstdint>

namespace platform
{
// The classic 15-bit linear congruential generator (0..32767). Formulas written for a
// 15-bit rand() need exactly this range; glibc's rand() has 31 bits.
class Random15
{
public:
    static constexpr int maxValue = 32767;

    explicit Random15 (uint32_t seed = 1) noexcept : state (seed) {}

    void seed (uint32_t newSeed) noexcept { state = newSeed; }

    int next() noexcept
    {
        state = state * 214013u + 2531011u;
        return (int) ((state >> 16) & 0x7FFFu);
    }

    // Uniform in [0, 1].
    float nextUnit() noexcept { return (float) next() / (float) maxValue; }

    uint32_t getState() const noexcept { return state; }

private:
    uint32_t state;
};
} // namespace platform
