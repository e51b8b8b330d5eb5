/*
 * Sums seven random rows that alternate between redrawing and holding: row k is redrawn while bit
 * k of the counter is set, then keeps its value for 2^k samples.
 */
#pragma once

#include "platform/Random15.h"

#include <array>
#include <cstddef>
#include <cstdint>

// Voss-style pink noise from seven rows of 15-bit random values, 0 to just under 1.
class PinkNoiseSource
{
public:
    void reset() noexcept
    {
        counter = 0;
        rows.fill (0.0);
    }

    double next (platform::Random15& random) noexcept
    {
        // Each weight is half the one before: a draw of 32767 adds 0.5 in row 0 and 0.25 in row 1,
        // so the sum peaks at about 0.992.
        static constexpr double scale[7] = { 1.5259254737998596e-05, 7.629627368999298e-06, 3.814813684499649e-06,
                                             1.9074068422498245e-06, 9.537034211249123e-07, 4.768517105624561e-07,
                                             2.3842585528122806e-07 };
        ++counter;
        double sum = 0.0;
        for (int k = 0; k < 7; ++k)
        {
            if ((counter >> k) & 1u)
                rows[(size_t) k] = (double) random.next() * scale[k];
            sum += rows[(size_t) k];
        }
        return sum;
    }

private:
    uint32_t counter = 0;
    std::array<double, 7> rows {};
};
