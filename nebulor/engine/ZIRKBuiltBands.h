#pragma once

#include "ZIRKRealFFT.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Band tables built from effect-processed cycles, newest last, shared by every wavetable of an
// engine. Voices that share a band but play it at other increments or amounts, and banks
// playing the same cycles, keep asking for the same few builds; a build depends only on the
// cycle after the effect, the harmonic limit and the roll-off mode. Audio thread only.
class ZIRKBuiltBands
{
public:
    static constexpr int capacity = 64;
    static constexpr int length = 2048;

    struct Key
    {
        uint64_t cycleHashA = 0, cycleHashB = 0;
        int harmonics = -1;
        int wtMode = -1;

        bool operator== (const Key& o) const noexcept
        {
            return cycleHashA == o.cycleHashA && cycleHashB == o.cycleHashB && harmonics == o.harmonics && wtMode == o.wtMode;
        }
    };

    ZIRKBuiltBands() : slots ((size_t) capacity)
    {
        for (auto& s : slots)
            s.samples = ZIRKRealFFT::allocateReal();
    }

    // Two independent 64-bit hashes of a cycle's sample bits.
    static void hashCycle (const float* cycle, uint64_t& a, uint64_t& b) noexcept
    {
        uint64_t h1 = 0x243F6A8885A308D3ull, h2 = 0x13198A2E03707344ull;
        for (int i = 0; i < length; ++i)
        {
            uint32_t w;
            std::memcpy (&w, cycle + i, sizeof (w));
            h1 = (h1 ^ w) * 0x9E3779B97F4A7C15ull;
            h1 ^= h1 >> 29;
            h2 = (h2 ^ (w + (uint32_t) i)) * 0xC2B2AE3D27D4EB4Full;
            h2 ^= h2 >> 31;
        }
        a = h1 ^ (h1 >> 32);
        b = h2 ^ (h2 >> 33);
    }

    const float* find (const Key& key) const noexcept
    {
        for (const auto& s : slots)
            if (s.key == key)
                return s.samples.get();
        return nullptr;
    }

    // The slot for a new build (the oldest one), already named by the key.
    float* store (const Key& key) noexcept
    {
        auto& s = slots[(size_t) next];
        next = (next + 1) % capacity;
        ++built;
        s.key = key;
        return s.samples.get();
    }

    // Builds stored so far.
    int64_t getNumBuilt() const noexcept { return built; }

private:
    struct Slot
    {
        Key key;
        ZIRKRealFFT::RealBuffer samples;
    };
    std::vector<Slot> slots;
    int next = 0;
    int64_t built = 0;
};
