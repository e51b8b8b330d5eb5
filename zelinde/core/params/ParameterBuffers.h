#pragma once

#include "zelinde/core/params/Parameter.h"
#include "zelinde/core/params/SmoothedParameter.h"

namespace zel
{
// The per-sample buffer of a smoothed parameter, or null for a plain one.
inline SmoothedParameter* smoother_of (const Parameter* p) noexcept { return p->get_runtime_info()->smoothed_parameter; }

inline const float* values_of (const Parameter* p) noexcept
{
    auto* s = smoother_of (p);
    return s != nullptr ? s->read_values() : nullptr;
}

inline float value_at (const float* values, const Parameter* p, int i) noexcept
{
    return values != nullptr ? values[i] : p->value.load();
}
} // namespace zel
