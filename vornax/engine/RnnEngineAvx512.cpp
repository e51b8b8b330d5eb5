// The AVX-512 build of the recurrent models: the recurrent product in 16 lanes (twenty
// accumulators hold all 160 gate rows twice), the unit-wise part in 8 lanes with fused multiply-add.
// Only the code between the target pragmas is compiled for these instructions, and it runs
// only after the processor has been asked whether it has them. The headers are included
// before them, so inline library code shared with other files keeps the baseline instruction set.

#include "vornax/engine/RnnEngine.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>

#pragma GCC push_options
#pragma GCC target("avx512f,avx2,fma")

namespace
{
#include "vornax/engine/RnnEngineOps8.h"
using Ops = Ops8<true>;

struct Ops16
{
    using V = __m512;
    static constexpr int lanes = 16;

    static V zero() noexcept { return _mm512_setzero_ps(); }
    static V set1 (float x) noexcept { return _mm512_set1_ps (x); }
    static V add (V a, V b) noexcept { return _mm512_add_ps (a, b); }
    static V load (const float* p) noexcept { return _mm512_load_ps (p); }
    static void store (float* p, V x) noexcept { _mm512_store_ps (p, x); }
    static V fma (V a, V b, V c) noexcept { return _mm512_fmadd_ps (a, b, c); }
};
} // namespace

#include "vornax/engine/RnnEngineBuild.h"

std::unique_ptr<RnnEngine> makeRnnEngineAvx512 (int numInputs);
std::unique_ptr<RnnEngine> makeRnnEngineAvx512 (int numInputs)
{
    if (numInputs == 2)
        return std::make_unique<RnnEngineBuild<Ops, Ops16, 2>>();
    return std::make_unique<RnnEngineBuild<Ops, Ops16, 1>>();
}

#pragma GCC pop_options
