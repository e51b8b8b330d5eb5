#pragma once

#include <array>

// The voice's anti-alias filter: a 12th-order recursive elliptic low-pass at four times the
// host rate (pass band within 0.1 dB to 0.11 of that rate, below -96 dB from 0.125, the host's
// Nyquist), fed four samples and giving the filtered fourth: decimation by 4.
class DecimationFilter
{
public:
    static constexpr int order = 12;
    static const double a[order];     // recursive coefficients a1..a12 (a0 = 1)
    static const double b[order + 1]; // b0..b12

    void reset() noexcept { history.fill (0.0); }

    double process (const std::array<double, 4>& y) noexcept;

private:
    // The 12 previous values of the recursive part sit at [4..15], newest first; a host
    // sample's four new ones go in front of them, so one move per host sample replaces a shift
    // per pass.
    alignas (16) std::array<double, order + 4> history {};
};
