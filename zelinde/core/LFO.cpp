#include "zelinde/core/LFO.h"

#include "zelinde/core/LFOData.h"
#include "zelinde/core/RuntimeInfo.h"
#include "zelinde/core/SmoothedParameter.h"
#include "zelinde/core/ZelDsp.h"

#include <algorithm>
#include <cmath>

LFO::LFO (RuntimeNotifyer* n, const float* s, DataBuffer* b, LFOData* d, RuntimeInfo* r)
    : RuntimeListener (n), sine (s), data_buffer (b), data (d), runtime_info (r)
{
}

void LFO::process (float* out, int start, int count, bool absolute) noexcept
{
    if (count <= 0)
        return;
    const float bars = zel::lfo_speed_to_bars ((float) data->speed->get_int_value());
    double i = absolute ? (double) (runtime_info->effective_position + start) : (double) start;
    const float g = std::max (1.0f, bars);
    const double tempo = std::max (1.0, runtime_info->tempo);
    const auto increment = (float) (1.0 / ((1.0 / (tempo * 0.25 / 60.0)) * sample_rate * (double) bars));

    auto* ws = data->wave->get_runtime_info()->smoothed_parameter;
    auto* ps = data->phase->get_runtime_info()->smoothed_parameter;
    const float* wave = ws != nullptr && ws->values.getNumSamples() >= count ? ws->values.getReadPointer (0) : nullptr;
    const float* offs = ps != nullptr && ps->values.getNumSamples() >= count ? ps->values.getReadPointer (0) : nullptr;

    for (int n = 0; n < count; ++n)
    {
        const float x = (float) i * increment;
        phase = x - std::floor (x);
        const float p = offs != nullptr ? offs[n] : data->phase->value;
        const float w = wave != nullptr ? wave[n] : data->wave->value;
        const float s = zel::table_lookup (sine, p * zel::two_pi + phase * zel::two_pi);
        const float o = zel::clamp_bipolar (zel::fast_atan (s * 250.0f * g) * 0.6451612903225806f * w + (1.0f - w) * s);
        out[n] = (o + 1.0f) * 0.5f;
        i += 1.0;
    }
    last_output = out[count - 1];
}
