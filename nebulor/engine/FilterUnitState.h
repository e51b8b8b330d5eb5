#pragma once

#include <cstdint>

// One filter stage of one channel for four voices, one voice per SIMD lane. Every row of four
// is 16-byte aligned so the kernels load it as one register.
struct alignas (16) FilterUnitState
{
    alignas (16) float C[8][4];     // coefficients, advanced per sample by dC
    alignas (16) float dC[8][4];
    alignas (16) float R[5][4];     // registers
    float* line[4];                 // per-lane delay line (DQF comb), 2048 + 12 floats
    alignas (16) std::uint32_t mask[4];    // all bits set for a lane that carries a voice
    alignas (16) std::int32_t writePos[4]; // comb ring index; lane 0 selects the DQF ladder's tap
};
