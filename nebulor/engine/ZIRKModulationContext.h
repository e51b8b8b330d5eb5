#pragma once

#include <cstdint>

// Where a modulatable value is evaluated: the voice and the sample within the current block.
struct ZIRKModulationContext
{
    int32_t voiceNo = 0;
    int32_t sampleIndex = 0;

    // Packed form, so the context of the voice being rendered fits one lock-free atomic.
    static uint64_t pack (const ZIRKModulationContext& c) noexcept
    {
        return ((uint64_t) (uint32_t) c.voiceNo << 32) | (uint64_t) (uint32_t) c.sampleIndex;
    }

    static ZIRKModulationContext unpack (uint64_t bits) noexcept
    {
        return { (int32_t) (uint32_t) (bits >> 32), (int32_t) (uint32_t) (bits & 0xffffffffu) };
    }
};
