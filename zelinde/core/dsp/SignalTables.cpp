/*
 * Maps shuffle settings to step fractions and fills the tables that table_lookup() reads with x *
 * 1000 as the index.
 */
#include "zelinde/core/dsp/SignalTables.h"

#include <cmath>

float shuffle_to_step_fraction (int index) noexcept
{
    static constexpr float fractions[] = { 0.0f,         1.0f / 128.0f, 1.0f / 96.0f, 1.0f / 64.0f,
                                           1.0f / 48.0f, 1.0f / 32.0f,  1.0f / 24.0f, 1.0f / 16.0f,
                                           1.0f / 12.0f, 1.0f / 8.0f,   1.0f / 4.0f,  3.0f / 8.0f,
                                           1.0f / 2.0f,  5.0f / 8.0f,   3.0f / 4.0f,  7.0f / 8.0f };
    return (index >= 0 && index < 16) ? fractions[index] : 1.0f;
}

LookupTables::LookupTables()
{
    // Dividing by e to the power of pi makes the exponential table 1 near x = pi; it runs from
    // about 0.043 at 0 to about 23.1 at 6.283.
    const double e_to_pi = (double) 23.14069938659668f;
    for (int i = 0; i < size; ++i)
    {
        const double x = i / 1000.0;
        sine[(size_t) i] = (float) std::sin (x);
        cosine[(size_t) i] = (float) std::cos (x);
        exponential[(size_t) i] = (float) (std::exp (x) / e_to_pi);
    }
}
