#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

// A float that one thread may write while others read it (host automation on the audio or the
// message thread, the editor, the program reader, the values the audio thread shows the
// editor): every access is one relaxed atomic load or store, so no reader ever sees a torn
// value, and it reads like a plain float.
class SharedFloat
{
public:
    SharedFloat (float x = 0.0f) noexcept : v (bits_of (x)) {}
    SharedFloat (const SharedFloat& other) noexcept : v (other.load()) {}
    SharedFloat& operator= (const SharedFloat& other) noexcept { store (other.load()); return *this; }
    SharedFloat& operator= (float x) noexcept { store (x); return *this; }

    operator float() const noexcept { return load(); }
    float load() const noexcept
    {
        const auto bits = v.load (std::memory_order_relaxed);
        float x;
        std::memcpy (&x, &bits, sizeof (x));
        return x;
    }
    void store (float x) noexcept { v.store (bits_of (x), std::memory_order_relaxed); }

    SharedFloat& operator+= (float x) noexcept { store (load() + x); return *this; }
    SharedFloat& operator-= (float x) noexcept { store (load() - x); return *this; }

private:
    // Held as its bits: GCC 12 warns falsely about std::atomic<float>::load.
    static std::uint32_t bits_of (float x) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof (bits));
        return bits;
    }

    std::atomic<std::uint32_t> v;
};
