#pragma once

#include <array>

// Fraction of an arpeggiator step by which a shuffled step is delayed; 1 outside 0..15.
float shuffle_to_step_fraction (int index) noexcept;

// Sine, cosine and exponential tables over 0..6.283 in steps of 0.001, built once per master.
struct LookupTables
{
    static constexpr int size = 6284;

    LookupTables();

    std::array<float, size> sine;
    std::array<float, size> cosine;
    std::array<float, size> exponential;
};
