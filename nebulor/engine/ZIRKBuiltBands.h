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
    // 32 voices of four banks ask for a band for every note pitch, both positions they blend
    // and the amount before and after a change: about 250 builds in one 64-sample block, most
    // of which the same voices ask for again within the next thousand. Slot memory is not
    // cleared, so only slots that were ever built become resident.
    static constexpr int capacity = 1024;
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

    ZIRKBuiltBands() : storage (ZIRKRealFFT::allocateRealBlocks (capacity)), slots ((size_t) capacity), buckets ((size_t) numBuckets, -1)
    {
        for (size_t i = 0; i < slots.size(); ++i)
            slots[i].samples = storage.get() + i * (size_t) length;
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
        for (int i = buckets[bucketOf (key)]; i >= 0; i = slots[(size_t) i].nextInBucket)
            if (slots[(size_t) i].key == key)
                return slots[(size_t) i].samples;
        return nullptr;
    }

    // The slot for a new build (the oldest one), already named by the key.
    float* store (const Key& key) noexcept
    {
        const int index = next;
        auto& s = slots[(size_t) index];
        next = (next + 1) % capacity;
        ++built;
        if (s.key.harmonics >= 0)
            unlink (index);
        s.key = key;
        auto& head = buckets[bucketOf (key)];
        s.nextInBucket = head;
        head = index;
        return s.samples;
    }

    // Builds stored so far.
    int64_t getNumBuilt() const noexcept { return built; }

private:
    static constexpr int numBuckets = 2 * capacity;

    struct Slot
    {
        Key key;
        int nextInBucket = -1;
        float* samples = nullptr;
    };

    static size_t bucketOf (const Key& key) noexcept
    {
        const auto h = (key.cycleHashA ^ (key.cycleHashB >> 7)) + (uint64_t) key.harmonics * 0x9E3779B97F4A7C15ull
                       + (uint64_t) key.wtMode * 0xC2B2AE3D27D4EB4Full;
        return (size_t) ((h ^ (h >> 31)) & (uint64_t) (numBuckets - 1));
    }

    void unlink (int index) noexcept
    {
        auto* link = &buckets[bucketOf (slots[(size_t) index].key)];
        while (*link >= 0 && *link != index)
            link = &slots[(size_t) *link].nextInBucket;
        if (*link == index)
            *link = slots[(size_t) index].nextInBucket;
        slots[(size_t) index].nextInBucket = -1;
    }

    ZIRKRealFFT::RealBuffer storage; // capacity bands back to back
    std::vector<Slot> slots;
    std::vector<int> buckets; // first slot of each bucket's chain, -1 when empty
    int next = 0;
    int64_t built = 0;
};
