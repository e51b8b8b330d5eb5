#pragma once

#include "ZIRKRealFFT.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// Band tables built from effect-processed cycles, newest last, shared by every wavetable of an
// engine. Voices that share a band but play it at other increments or amounts, and banks
// playing the same cycles, keep asking for the same few builds; a build depends only on the
// cycle after the effect, the harmonic limit and the roll-off mode. Audio thread only, except
// that a band holding a slot may let go of it from any thread.
//
// Bands play a slot where it lies instead of copying it: while a band holds a slot (pinned) no
// new build takes it. When every slot is held, a build gets no slot and is copied into the band
// as before.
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

    explicit ZIRKBuiltBands (int numSlotsToUse = capacity)
        : numSlots (numSlotsToUse < 1 ? 1 : numSlotsToUse),
          numBuckets (bucketCountFor (numSlots)),
          storage (ZIRKRealFFT::allocateRealBlocks (numSlots)),
          slots ((size_t) numSlots),
          pins (new std::atomic<int>[(size_t) numSlots]),
          buckets ((size_t) numBuckets, -1)
    {
        for (size_t i = 0; i < slots.size(); ++i)
        {
            slots[i].samples = storage.get() + i * (size_t) length;
            pins[i].store (0, std::memory_order_relaxed);
        }
    }

    // Two independent 64-bit hashes of a cycle's sample bits. Each runs as four chains over every
    // fourth sample, folded together at the end: one chain's multiplies wait on each other, four
    // keep the multiplier busy.
    static void hashCycle (const float* cycle, uint64_t& a, uint64_t& b) noexcept
    {
        constexpr int lanes = 4;
        uint64_t h1[lanes], h2[lanes];
        for (int l = 0; l < lanes; ++l)
        {
            h1[l] = 0x243F6A8885A308D3ull + 0x9E3779B97F4A7C15ull * (uint64_t) l;
            h2[l] = 0x13198A2E03707344ull + 0xC2B2AE3D27D4EB4Full * (uint64_t) l;
        }
        for (int i = 0; i < length; i += lanes)
            for (int l = 0; l < lanes; ++l)
            {
                uint32_t w;
                std::memcpy (&w, cycle + i + l, sizeof (w));
                h1[l] = (h1[l] ^ w) * 0x9E3779B97F4A7C15ull;
                h1[l] ^= h1[l] >> 29;
                h2[l] = (h2[l] ^ (w + (uint32_t) (i + l))) * 0xC2B2AE3D27D4EB4Full;
                h2[l] ^= h2[l] >> 31;
            }
        uint64_t x = h1[0], y = h2[0];
        for (int l = 1; l < lanes; ++l)
        {
            x = (x ^ h1[l]) * 0x9E3779B97F4A7C15ull;
            x ^= x >> 29;
            y = (y ^ h2[l]) * 0xC2B2AE3D27D4EB4Full;
            y ^= y >> 31;
        }
        a = x ^ (x >> 32);
        b = y ^ (y >> 33);
    }

    // The slot holding the key's build, or -1.
    int findSlot (const Key& key) const noexcept
    {
        for (int i = buckets[bucketOf (key)]; i >= 0; i = slots[(size_t) i].nextInBucket)
            if (slots[(size_t) i].key == key)
                return i;
        return -1;
    }

    const float* find (const Key& key) const noexcept
    {
        const int i = findSlot (key);
        return i >= 0 ? slots[(size_t) i].samples : nullptr;
    }

    // The slot for a new build (the oldest one nobody holds), already named by the key; -1 when
    // every slot is held.
    int storeSlot (const Key& key) noexcept
    {
        int index = next;
        for (int probes = 0; pins[(size_t) index].load (std::memory_order_acquire) > 0; ++probes)
        {
            if (probes >= numSlots || pinnedSlots.load (std::memory_order_acquire) >= numSlots)
            {
                ++refused;
                return -1;
            }
            index = (index + 1) % numSlots;
        }
        auto& s = slots[(size_t) index];
        next = (index + 1) % numSlots;
        ++built;
        ++s.generation;
        if (s.key.harmonics >= 0)
            unlink (index);
        s.key = key;
        auto& head = buckets[bucketOf (key)];
        s.nextInBucket = head;
        head = index;
        return index;
    }

    float* store (const Key& key) noexcept
    {
        const int i = storeSlot (key);
        return i >= 0 ? slots[(size_t) i].samples : nullptr;
    }

    const float* samplesOf (int slot) const noexcept { return slots[(size_t) slot].samples; }
    // Counts the builds a slot has held: a band that remembers it can tell its slot was taken.
    uint32_t generationOf (int slot) const noexcept { return slots[(size_t) slot].generation; }

    void pin (int slot) noexcept
    {
        if (pins[(size_t) slot].fetch_add (1, std::memory_order_acq_rel) == 0)
            pinnedSlots.fetch_add (1, std::memory_order_acq_rel);
    }
    void unpin (int slot) noexcept
    {
        if (pins[(size_t) slot].fetch_sub (1, std::memory_order_acq_rel) == 1)
            pinnedSlots.fetch_sub (1, std::memory_order_acq_rel);
    }
    bool isPinned (int slot) const noexcept { return pins[(size_t) slot].load (std::memory_order_acquire) > 0; }
    int getNumPinned() const noexcept { return pinnedSlots.load (std::memory_order_acquire); }

    int getNumSlots() const noexcept { return numSlots; }
    // Builds stored so far, and builds that found every slot held.
    int64_t getNumBuilt() const noexcept { return built; }
    int64_t getNumRefused() const noexcept { return refused; }

private:
    struct Slot
    {
        Key key;
        int nextInBucket = -1;
        uint32_t generation = 0;
        float* samples = nullptr;
    };

    static int bucketCountFor (int slotCount) noexcept
    {
        int n = 1;
        while (n < 2 * slotCount)
            n <<= 1;
        return n;
    }

    size_t bucketOf (const Key& key) const noexcept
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

    const int numSlots;
    const int numBuckets;
    ZIRKRealFFT::RealBuffer storage; // numSlots bands back to back
    std::vector<Slot> slots;
    std::unique_ptr<std::atomic<int>[]> pins; // bands holding each slot
    std::atomic<int> pinnedSlots { 0 };
    std::vector<int> buckets; // first slot of each bucket's chain, -1 when empty
    int next = 0;
    int64_t built = 0;
    int64_t refused = 0;
};
