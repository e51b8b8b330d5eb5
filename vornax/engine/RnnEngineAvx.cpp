// The 8-lane build of the recurrent models for plain AVX (no fused multiply-add). Only the code
// between the target pragmas is compiled for these instructions, and it runs only after the
// processor has been asked whether it has them. The headers are included before them, so inline
// library code shared with other files keeps the baseline instruction set.

#include "vornax/engine/RnnEngine.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>

#if defined(__clang__) // clang takes no target pragma: the same as an attribute on each function
#pragma clang attribute push (__attribute__ ((target ("avx"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx")
#endif

namespace
{
#include "vornax/engine/RnnEngineOps8.h"
using Ops = Ops8<false>;
} // namespace

#include "vornax/engine/RnnEngineBuild.h"

std::unique_ptr<RnnEngine> makeRnnEngineAvx (int numInputs);
std::unique_ptr<RnnEngine> makeRnnEngineAvx (int numInputs)
{
    if (numInputs == 2)
        return std::make_unique<RnnEngineBuild<Ops, 2>>();
    return std::make_unique<RnnEngineBuild<Ops, 1>>();
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
