#pragma once

// The 30 wavetable effect types: transforms of one 2048-sample cycle by an amount 0..100,
// applied before band-limiting. They run on the audio thread inside band rebuilds, so they
// work on stack copies and allocate nothing.
class CZIRKWaveTableEffects
{
public:
    static constexpr int numTypes = 30;
    static constexpr int fmFromNextType = 29;

    using Function = void (*) (float* table, float amount);

    // Types 0 and 29 give `wtfxNone`; other values outside 0..29 give no function.
    static Function getFunction (int type) noexcept;

    static void wtfxNone (float* table, float amount) noexcept;
};
