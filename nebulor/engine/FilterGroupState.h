#pragma once

#include "FilterUnitState.h"

// Lane-interleaved state of one group of four voices of one filter slot. Scratch: the filter
// block loads it from the voices' CZIRKVcf before each chunk and stores it back afterwards.
struct alignas (16) FilterGroupState
{
    static constexpr int maxSamples = 128; // 32 samples at four times the rate

    enum { stage1L, stage1R, stage2L, stage2R, stage3L, stage3R, numUnits };
    FilterUnitState units[numUnits];

    enum { gain, feedback, mix1, mix2, drive, numChain };
    alignas (16) float chain[numChain][4];
    alignas (16) float chainInc[numChain][4];
    alignas (16) float shaperLp[4];
    alignas (16) float feedbackL[4];
    alignas (16) float feedbackR[4];

    alignas (16) float inL[maxSamples][4];
    alignas (16) float inR[maxSamples][4];

    enum { outL, outR, outLInc, outRInc, out2L, out2R, out2LInc, out2RInc, numOutMix };
    alignas (16) float outMix[numOutMix][4];
};
