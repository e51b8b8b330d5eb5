/*
 * Provides a four-float value with arithmetic, comparisons and bitwise masks, and builds the
 * clipping, summing, arctangent and rounding laws on it. Values enter through a load, conditions
 * become masks that pick results lane by lane instead of branching, and a store writes the lanes
 * back. The preprocessor keeps one of two definitions of the type. The functions in the lanes
 * namespace use only operations that both definitions have, so a change to one usually needs its
 * twin in the other.
 */
#pragma once

// Four floats computed side by side: SSE2 where the target has it, plain arrays elsewhere.
// Every operation rounds as its scalar counterpart does, so a lane gives the same result as
// the scalar code written in the same order.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    #define ZEL_LANES_SSE2 1
    #include <emmintrin.h>
#else
    #define ZEL_LANES_SSE2 0
    #include <algorithm>
    #include <cstring>
#endif

namespace zel
{
#if ZEL_LANES_SSE2
struct Lanes4
{
    __m128 v;

    Lanes4() noexcept : v (_mm_setzero_ps()) {}
    // Implicit, so the operators below can return an intrinsic's result directly; the float
    // constructor is explicit, so a scalar is not spread over the lanes by accident.
    Lanes4 (__m128 x) noexcept : v (x) {}
    explicit Lanes4 (float x) noexcept : v (_mm_set1_ps (x)) {}
    // setr puts a in lane 0, the same order as load gives for p[0] to p[3].
    Lanes4 (float a, float b, float c, float d) noexcept : v (_mm_setr_ps (a, b, c, d)) {}

    static Lanes4 load (const float* p) noexcept { return _mm_load_ps (p); } // 16-byte aligned
    static Lanes4 load_unaligned (const float* p) noexcept { return _mm_loadu_ps (p); }
    // Needs the same 16-byte alignment as load. The plain-array form accepts any float address, so
    // a misaligned pointer would go unnoticed there.
    void store (float* p) const noexcept { _mm_store_ps (p, v); }
    void store_unaligned (float* p) const noexcept { _mm_storeu_ps (p, v); }

    friend Lanes4 operator+ (Lanes4 a, Lanes4 b) noexcept { return _mm_add_ps (a.v, b.v); }
    friend Lanes4 operator- (Lanes4 a, Lanes4 b) noexcept { return _mm_sub_ps (a.v, b.v); }
    friend Lanes4 operator* (Lanes4 a, Lanes4 b) noexcept { return _mm_mul_ps (a.v, b.v); }
    friend Lanes4 operator/ (Lanes4 a, Lanes4 b) noexcept { return _mm_div_ps (a.v, b.v); }

    // Comparisons give all-ones lanes where true.
    friend Lanes4 operator< (Lanes4 a, Lanes4 b) noexcept { return _mm_cmplt_ps (a.v, b.v); }
    friend Lanes4 operator<= (Lanes4 a, Lanes4 b) noexcept { return _mm_cmple_ps (a.v, b.v); }
    friend Lanes4 operator> (Lanes4 a, Lanes4 b) noexcept { return _mm_cmpgt_ps (a.v, b.v); }
    friend Lanes4 operator>= (Lanes4 a, Lanes4 b) noexcept { return _mm_cmpge_ps (a.v, b.v); }
    friend Lanes4 operator== (Lanes4 a, Lanes4 b) noexcept { return _mm_cmpeq_ps (a.v, b.v); }
    friend Lanes4 operator& (Lanes4 a, Lanes4 b) noexcept { return _mm_and_ps (a.v, b.v); }
    friend Lanes4 operator| (Lanes4 a, Lanes4 b) noexcept { return _mm_or_ps (a.v, b.v); }
    friend Lanes4 operator^ (Lanes4 a, Lanes4 b) noexcept { return _mm_xor_ps (a.v, b.v); }
    // a with the lanes of mask cleared.
    friend Lanes4 and_not (Lanes4 a, Lanes4 mask) noexcept { return _mm_andnot_ps (mask.v, a.v); }

    friend Lanes4 select (Lanes4 mask, Lanes4 if_true, Lanes4 if_false) noexcept
    {
        // A bitwise mix: each mask lane must be all ones or all zeros, or the bits of two numbers
        // blend. Both choices are computed beforehand, so a lane not taken still runs its
        // arithmetic.
        return _mm_or_ps (_mm_and_ps (mask.v, if_true.v), _mm_andnot_ps (mask.v, if_false.v));
    }
    // With a NaN in either operand, min and max return b, so the order of the arguments decides
    // whether a NaN survives.
    friend Lanes4 min (Lanes4 a, Lanes4 b) noexcept { return _mm_min_ps (a.v, b.v); }
    friend Lanes4 max (Lanes4 a, Lanes4 b) noexcept { return _mm_max_ps (a.v, b.v); }
    // any, all and bits look only at each lane's sign bit, so they are meant for comparison masks:
    // a plain positive number would count as false.
    friend bool any (Lanes4 mask) noexcept { return _mm_movemask_ps (mask.v) != 0; }
    friend bool all (Lanes4 mask) noexcept { return _mm_movemask_ps (mask.v) == 15; }
    friend int bits (Lanes4 mask) noexcept { return _mm_movemask_ps (mask.v); }

    // Only the top bit of each lane is set: xor with it flips a sign, and clearing it gives the
    // magnitude.
    static Lanes4 sign_bits() noexcept { return _mm_castsi128_ps (_mm_set1_epi32 ((int) 0x80000000u)); }
    // Towards zero; lanes of magnitude 2^31 or more give an undefined whole number.
    friend Lanes4 truncate_small (Lanes4 a) noexcept { return _mm_cvtepi32_ps (_mm_cvttps_epi32 (a.v)); }
    friend Lanes4 abs (Lanes4 a) noexcept { return and_not (a, sign_bits()); }

    float operator[] (int i) const noexcept
    {
        // The aligned store needs an aligned array. Each read spills all four lanes, and i must be
        // 0 to 3.
        alignas (16) float f[4];
        _mm_store_ps (f, v);
        return f[i];
    }
};

// Rows of four into columns of four: a[i] lane j becomes lane i of the j-th result.
inline void transpose (Lanes4& a, Lanes4& b, Lanes4& c, Lanes4& d) noexcept { _MM_TRANSPOSE4_PS (a.v, b.v, c.v, d.v); }
#else
struct Lanes4
{
    float f[4];

    Lanes4() noexcept : f { 0.0f, 0.0f, 0.0f, 0.0f } {}
    explicit Lanes4 (float x) noexcept : f { x, x, x, x } {}
    Lanes4 (float a, float b, float c, float d) noexcept : f { a, b, c, d } {}

    static Lanes4 load (const float* p) noexcept { return { p[0], p[1], p[2], p[3] }; }
    static Lanes4 load_unaligned (const float* p) noexcept { return load (p); }
    void store (float* p) const noexcept { std::memcpy (p, f, sizeof (f)); }
    void store_unaligned (float* p) const noexcept { store (p); }

    // Applies op to each pair of lanes. Comparisons and bitwise operators also return their bit
    // patterns as floats, so masks and numbers share one type as they do in the SSE2 form.
    template <typename Op>
    static Lanes4 map (Lanes4 a, Lanes4 b, Op op) noexcept
    {
        Lanes4 r;
        for (int i = 0; i < 4; ++i)
            r.f[i] = op (a.f[i], b.f[i]);
        return r;
    }
    // memcpy carries the bits over unchanged, where a cast would convert the value.
    static float from_bits (unsigned int u) noexcept
    {
        float x;
        std::memcpy (&x, &u, sizeof (x));
        return x;
    }
    static unsigned int to_bits (float x) noexcept
    {
        unsigned int u;
        std::memcpy (&u, &x, sizeof (u));
        return u;
    }
    // All ones reads as a NaN, so a mask belongs in bitwise operations, any, all or bits;
    // comparing it with == gives false even against itself.
    static float truth (bool b) noexcept { return from_bits (b ? 0xffffffffu : 0u); }

    friend Lanes4 operator+ (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return x + y; }); }
    friend Lanes4 operator- (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return x - y; }); }
    friend Lanes4 operator* (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return x * y; }); }
    friend Lanes4 operator/ (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return x / y; }); }
    friend Lanes4 operator< (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return truth (x < y); }); }
    friend Lanes4 operator<= (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return truth (x <= y); }); }
    friend Lanes4 operator> (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return truth (x > y); }); }
    friend Lanes4 operator>= (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return truth (x >= y); }); }
    friend Lanes4 operator== (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return truth (x == y); }); }
    friend Lanes4 operator& (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return from_bits (to_bits (x) & to_bits (y)); }); }
    friend Lanes4 operator| (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return from_bits (to_bits (x) | to_bits (y)); }); }
    friend Lanes4 operator^ (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return from_bits (to_bits (x) ^ to_bits (y)); }); }
    friend Lanes4 and_not (Lanes4 a, Lanes4 mask) noexcept { return map (a, mask, [] (float x, float m) { return from_bits (to_bits (x) & ~to_bits (m)); }); }
    friend Lanes4 select (Lanes4 mask, Lanes4 if_true, Lanes4 if_false) noexcept { return (mask & if_true) | and_not (if_false, mask); }
    // Written as x < y ? x : y, not std::min, because this returns y for a NaN in either operand,
    // as the SSE instruction does; max follows the same rule.
    friend Lanes4 min (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return x < y ? x : y; }); }
    friend Lanes4 max (Lanes4 a, Lanes4 b) noexcept { return map (a, b, [] (float x, float y) { return x > y ? x : y; }); }
    friend int bits (Lanes4 mask) noexcept
    {
        // Lane i's sign goes to bit i: a mask true in lanes 0 and 2 gives 1 + 4 = 5.
        int b = 0;
        for (int i = 0; i < 4; ++i)
            b |= (int) (to_bits (mask.f[i]) >> 31) << i;
        return b;
    }
    friend bool any (Lanes4 mask) noexcept { return bits (mask) != 0; }
    friend bool all (Lanes4 mask) noexcept { return bits (mask) == 15; }
    static Lanes4 sign_bits() noexcept { return Lanes4 (from_bits (0x80000000u)); }
    friend Lanes4 truncate_small (Lanes4 a) noexcept
    {
        Lanes4 r;
        // Converting a float outside int's range is undefined in C++, so such lanes give 0; a NaN
        // fails both tests and gives 0 too.
        for (int i = 0; i < 4; ++i)
            r.f[i] = a.f[i] > -2147483648.0f && a.f[i] < 2147483648.0f ? (float) (int) a.f[i] : 0.0f;
        return r;
    }
    friend Lanes4 abs (Lanes4 a) noexcept { return and_not (a, sign_bits()); }
    float operator[] (int i) const noexcept { return f[i]; }
};

inline void transpose (Lanes4& a, Lanes4& b, Lanes4& c, Lanes4& d) noexcept
{
    // All rows are copied out before any is overwritten, since the results go back into the same
    // four variables. With rows 1 2 3 4, 5 6 7 8 and so on, a becomes 1 5 9 13.
    Lanes4* rows[] = { &a, &b, &c, &d };
    float m[4][4];
    for (int i = 0; i < 4; ++i)
        rows[i]->store (m[i]);
    for (int i = 0; i < 4; ++i)
        *rows[i] = Lanes4 (m[0][i], m[1][i], m[2][i], m[3][i]);
}
#endif

// The shared laws of ZelDsp.h, lane by lane and in the same order of operations.
namespace lanes
{
// The mask keeps the sign bit only in chosen lanes, so xor leaves the others untouched.
inline Lanes4 negate_where (Lanes4 mask, Lanes4 x) noexcept { return x ^ (mask & Lanes4::sign_bits()); }

// |x| <= 1e-8 becomes 0: the equalizer's own flush (zel::flush keeps +-1e-8 itself).
inline Lanes4 flush (Lanes4 x) noexcept { return and_not (x, abs (x) <= Lanes4 (1e-8f)); }

// zel::flush: -1e-8 < x < 1e-8 becomes 0.
inline Lanes4 flush_open (Lanes4 x) noexcept { return and_not (x, abs (x) < Lanes4 (1e-8f)); }

// Same signs give a positive product: it is taken off for two positive values and added for
// two negative ones (x - y and x + -y round alike).
inline Lanes4 soft_sum (Lanes4 a, Lanes4 b) noexcept
{
    const Lanes4 ab = a * b;
    // The second factor gives ab a minus sign where a is positive; the first clears it where the
    // signs differ. So 0.5 and 0.5 give 1 - 0.25 = 0.75, -0.5 twice gives -0.75, and 0.5 with -0.5
    // stays a plain sum.
    const Lanes4 correction = (ab > Lanes4()) & (ab ^ and_not (Lanes4::sign_bits(), a));
    return a + b + correction;
}

inline Lanes4 atan_polynomial (Lanes4 z) noexcept
{
    // Odd powers of z only, evaluated from the innermost coefficient outwards. Regrouping the
    // terms would change the rounding and break the match with the eight-lane form. fast_atan
    // keeps z within 0 to 1.
    const Lanes4 z2 = z * z;
    return z * (Lanes4 (0.99997726f) + z2 * (Lanes4 (-0.33262347f) + z2 * (Lanes4 (0.19354346f) + z2 * (Lanes4 (-0.11643287f) + z2 * (Lanes4 (0.05265332f) + z2 * Lanes4 (-0.01172120f))))));
}

inline Lanes4 fast_atan (Lanes4 x) noexcept
{
    // Works on the magnitude and restores the sign last. Above 1 it uses pi/2 - atan (1/a): for x
    // = 2, z is 0.5 and the result about 1.5708 - 0.4636 = 1.1071.
    const Lanes4 a = abs (x);
    const Lanes4 inverted = a > Lanes4 (1.0f);
    // 1/a only where it is taken, so no lane divides by zero.
    const Lanes4 z = select (inverted, Lanes4 (1.0f) / select (inverted, a, Lanes4 (1.0f)), a);
    Lanes4 r = atan_polynomial (z);
    r = select (inverted, Lanes4 (1.5707964f) - r, r);
    return negate_where (x < Lanes4(), r);
}

// zel::soft_clip: beyond +-1 bent by atan, limited to +-1.2.
inline Lanes4 soft_clip (Lanes4 x) noexcept
{
    const Lanes4 one (1.0f);
    const Lanes4 above = x > one, below = x < Lanes4 (-1.0f);
    // The arctangent and its division are skipped when all four lanes lie within +-1.
    if (any (above | below))
    {
        // Only the excess over +-1 is bent, scaled by 1.5/pi, so the curve joins at 1: 1.2 gives
        // about 1.094, while 1.5 gives about 1.221 and is then limited to 1.2. Lanes within +-1
        // compute an unused value here.
        const Lanes4 t = fast_atan (select (above, x - one, x + one)) * Lanes4 (0.31830987f) * Lanes4 (1.5f);
        x = select (above, one + t, select (below, Lanes4 (-1.0f) + t, x));
    }
    return max (Lanes4 (-1.2f), min (Lanes4 (1.2f), x));
}

// std::floor; values of magnitude 2^23 and beyond are whole already.
inline Lanes4 floor (Lanes4 x) noexcept
{
    // Large lanes keep x itself, because truncate_small cannot represent magnitudes from 2^31 up.
    const Lanes4 t = select (abs (x) >= Lanes4 (8388608.0f), x, truncate_small (x));
    // Truncation moves negative fractions up, so those lanes lose 1 more: -2.5 becomes -2, then
    // -3, while 2.5 stays at 2.
    return t - (Lanes4 (1.0f) & (t > x));
}

// The first n (1 to 4) values; the lanes beyond hold 0 and are never stored.
inline Lanes4 load_n (const float* p, int n) noexcept
{
    if (n >= 4)
        return Lanes4::load_unaligned (p);
    // Copying through a zeroed array avoids reading past p[n - 1], which matters at the end of a
    // buffer.
    alignas (16) float t[4] = {};
    for (int k = 0; k < n; ++k)
        t[k] = p[k];
    return Lanes4::load (t);
}

inline void store_n (Lanes4 v, float* p, int n) noexcept
{
    if (n >= 4)
        return v.store_unaligned (p);
    // All four lanes go to the temporary, but only n reach p, so the memory after them keeps its
    // contents.
    alignas (16) float t[4];
    v.store (t);
    for (int k = 0; k < n; ++k)
        p[k] = t[k];
}

// x is the second operand both times, so a NaN passes through instead of turning into a limit.
inline Lanes4 clamp (Lanes4 x, float low, float high) noexcept { return max (Lanes4 (low), min (Lanes4 (high), x)); }
} // namespace lanes
} // namespace zel
